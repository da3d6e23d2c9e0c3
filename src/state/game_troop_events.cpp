// The troop's battle-event pages and turns, and the rewards of its defeated enemies.
#include <stdexcept>

#include "app/globals.h"
#include "battle/game_battler.h"
#include "battle/game_enemy.h"
#include "data/common_event.h"
#include "data/enemy.h"
#include "data/troop.h"
#include "map/game_interpreter.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_switches.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "util/random.h"

namespace {

// Hp in percent of the base maximum with its extra at most `percent`; never for a battler without
// a maximum.
bool HpAtMost(const Game_Battler& battler, int32_t percent) {
  // The sum is made in double, so a large maxhp_plus cannot overflow it, and the percentage keeps
  // its fraction: 101 of 200 hp is 50.5 and fails a limit of 50, while 100 of 200 passes.
  const double maximum = static_cast<double>(battler.get_base_maxhp()) + battler.maxhp_plus;
  if (maximum <= 0) return false;
  return static_cast<double>(battler.hp) * 100.0 / maximum <= percent;
}

// With b = 0 the page fits turn a alone. Otherwise it fits a and every b turns after it: a = 2, b
// = 3 gives turns 2, 5, 8. The test n >= 1 keeps a = 0, b = 3 from firing on turn 0, so it starts
// at 3.
bool TurnHolds(int32_t n, int32_t a, int32_t b) {
  if (b == 0) return n == a;
  return n >= 1 && n >= a && n % b == a % b;
}

}  // namespace

bool Game_Troop::conditions_met(const RPG::Page& page) const {
  const RPG::Page_Condition& c = page.condition;
  // The conditions a page sets must all hold together. A page that sets none is refused here,
  // since it would otherwise pass every test below.
  if (!c.turn_ending && !c.turn_valid && !c.enemy_valid && !c.actor_valid && !c.switch_valid) return false;
  // A page is known by its address, so a mark counts only while the troop's page list stays in
  // place. Using find leaves unmarked pages out of the map.
  if (auto it = event_flags.find(&page); it != event_flags.end() && it->second) return false;
  if (c.turn_ending && !turn_ending) return false;
  if (c.turn_valid && !TurnHolds(turn_count, c.turn_a, c.turn_b)) return false;
  if (c.enemy_valid) {
    const std::vector<Game_Battler*> list = members();
    if (c.enemy_index < 0 || static_cast<size_t>(c.enemy_index) >= list.size()) return false;
    // The index counts through members(), and a battler there that is not a Game_Enemy fails the
    // condition.
    const auto* enemy = dynamic_cast<const Game_Enemy*>(list[static_cast<size_t>(c.enemy_index)]);
    if (!enemy || !HpAtMost(*enemy, c.enemy_hp)) return false;
  }
  if (c.actor_valid) {
    const bool known =
        c.actor_id >= 1 && static_cast<size_t>(c.actor_id) <= Globals::data_actors.size() && Globals::game_actors;
    if (!known) return false;
    if (!HpAtMost(*Globals::game_actors->get_Item(c.actor_id), c.actor_hp)) return false;
  }
  if (c.switch_valid && !(Globals::game_switches && Globals::game_switches->get_Item(c.switch_id))) return false;
  return true;
}

void Game_Troop::setup_battle_event() {
  if (interpreter->running()) return;
  Game_Temp* temp = Globals::game_temp.get();
  if (temp && temp->reserved_common_event >= 1) {
    const int32_t id = temp->reserved_common_event;
    // Cleared before the lookup, so an id without a record is dropped instead of blocking the
    // pages on every later call.
    temp->reserved_common_event = 0;
    const auto& table = Globals::data_common_events;
    if (static_cast<size_t>(id) <= table.size() && table[static_cast<size_t>(id) - 1]) {
      interpreter->setup(Game_Interpreter::borrowed_list(table[static_cast<size_t>(id) - 1]->list));
    }
    return;
  }
  const RPG::Troop* troop = get_troop();
  if (!troop) return;
  for (const RPG::Page& page : troop->pages) {
    if (!conditions_met(page)) continue;
    interpreter->setup(Game_Interpreter::borrowed_list(page.list));
    // Spans 0 and 1 are marked as run; a page with a higher span stays unmarked and can start
    // again whenever the interpreter is free.
    if (page.span <= 1) event_flags[&page] = true;
    return;
  }
}

void Game_Troop::increase_turn() {
  if (const RPG::Troop* troop = get_troop()) {
    for (const RPG::Page& page : troop->pages) {
      // Only span 1 is released for the new turn; a span 0 page keeps its mark.
      if (page.span == 1) event_flags[&page] = false;
    }
  }
  ++turn_count;
}

// ---- Rewards ----

int32_t Game_Troop::get_exp_total() const {
  // Summed in 64 bits and clamped at the end, so a large total stops at the int32_t limit instead
  // of wrapping.
  int64_t total = 0;
  for (Game_Battler* battler : get_dead_members()) {
    if (const auto* enemy = dynamic_cast<const Game_Enemy*>(battler)) total += enemy->get_exp();
  }
  return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

int32_t Game_Troop::get_gold_total() const {
  int64_t total = 0;
  for (Game_Battler* battler : get_dead_members()) {
    if (const auto* enemy = dynamic_cast<const Game_Enemy*>(battler)) total += enemy->get_gold();
  }
  return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

std::vector<const RPG::BaseItem*> Game_Troop::make_drop_items(Random& random) const {
  std::vector<const RPG::BaseItem*> list;
  for (Game_Battler* battler : get_dead_members()) {
    const auto* enemy = dynamic_cast<const Game_Enemy*>(battler);
    if (!enemy) continue;
    for (const RPG::Enemy_DropItem& drop : enemy->get_drop_items()) {
      const bool equipment_or_item = drop.kind >= RPG::Enemy_DropItem::Item && drop.kind <= RPG::Enemy_DropItem::Armor;
      for (int32_t roll = 0; roll < drop.rolls; ++roll) {
        // The number is drawn before the kind is tested, so a drop of another kind still uses up
        // its rolls and later results do not shift. With chance 30, a 29 drops and a 30 does not.
        if (random.Next(100) >= drop.chance || !equipment_or_item) continue;
        const RPG::BaseItem* item = Globals::data_baseitem(drop.kind, drop.item_id);
        // Each successful roll adds the same pointer quantity times: 2 rolls of quantity 3 give 0,
        // 3 or 6 entries.
        for (int32_t copy = 0; copy < drop.quantity; ++copy) list.push_back(item);
      }
    }
  }
  return list;
}

std::vector<const RPG::BaseItem*> Game_Troop::make_drop_items() const {
  if (!Globals::random) throw std::logic_error("drops need the rules' generator");
  // Every call rolls afresh and advances the shared generator, so the result has to be kept, not
  // asked for twice.
  return make_drop_items(*Globals::random);
}
