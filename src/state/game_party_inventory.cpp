// The party's possessions: item, weapon and armour counts with their maxima, gold, and what
// gaining or losing an item brings with it.
#include <algorithm>
#include <climits>
#include <memory>
#include <typeinfo>
#include <vector>

#include "app/globals.h"
#include "battle/wrap32.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_switches.h"
#include "state/party_stats.h"
#include "state/party_unlocks.h"
#include "state/sidequest_objective.h"
#include "ui/scene_map.h"

namespace {

// The count of a key, 0 when absent.
int32_t CountOf(const Game_Party::Counts& counts, int32_t id) {
  // Looking up with find keeps the map unchanged, where indexing would add an entry of 0 for each
  // id asked about.
  auto it = counts.find(id);
  return it == counts.end() ? 0 : it->second;
}

// Counters are kept per database id - 1; ids the table does not reach are not counted.
void CountGain(std::vector<int32_t>& counters, int32_t id) {
  if (id >= 1 && static_cast<size_t>(id) <= counters.size()) ++counters[static_cast<size_t>(id) - 1];
}

// The item's name, then the granted skill with its icon.
constexpr const char* kSkillItemTemplate = " teaches \\i[";

// An id of 0 becomes a huge index after the subtraction, and `at` throws for it just as for an id
// past the end. Callers get a reference to the table's own record.
template <class T>
const T& Record(const std::vector<std::unique_ptr<T>>& table, int32_t id) {
  return *table.at(static_cast<size_t>(id) - 1);
}

}  // namespace

// An item's role lives in three of its stored integers.
int32_t Game_Party::skill_code(const RPG::Item& item) { return item.int_m; }
int32_t Game_Party::max_increase_target(const RPG::Item& item) { return item.int_n; }
int32_t Game_Party::max_increase_amount(const RPG::Item& item) { return item.int_o; }

// Items, weapons and armour are numbered separately, so weapon 5 and armour 5 are different things
// and the type picks the map. Null or another type counts as 0.
int32_t Game_Party::item_number(const RPG::BaseItem* item) const {
  if (!item) return 0;
  if (typeid(*item) == typeid(RPG::Item)) return CountOf(items, item->id);
  if (dynamic_cast<const RPG::Weapon*>(item)) return CountOf(weapons, item->id);
  if (dynamic_cast<const RPG::Armor*>(item)) return CountOf(armors, item->id);
  return 0;
}

bool Game_Party::has_item(int32_t id) const { return CountOf(items, id) > 0; }

// Gains for positive n, loses for negative n. The wanted count is kept in 64 bits and may go below
// 0; the stored count is limited, and the shortfall can be taken from worn gear. Owning 2 and
// losing 5 with `include_equip` stores 0 and takes off up to three worn pieces.
void Game_Party::gain_item(const RPG::BaseItem* item, int32_t n, bool include_equip) {
  if (!item) return;
  const int32_t before = item_number(item);
  const int64_t wanted = static_cast<int64_t>(before) + n;
  const int32_t id = item->id;
  if (typeid(*item) == typeid(RPG::Item)) {
    // Gold is kept in its own field with its own limits, so its item gets no count here.
    if (id == kGoldItemId) {
      gain_gold(n);
    } else {
      const int64_t cap = max_counts.contains(id) ? max_counts.at(id) : kDefaultItemMax;
      // A maximum lowered below 0 still leaves no negative count.
      items[id] = static_cast<int32_t>(std::max<int64_t>(0, std::min(std::max<int64_t>(0, wanted), cap)));
    }
    // The count in the map has already changed, so the old one is passed along; the unlock step
    // needs both sides to see whether ownership began or ended.
    ProcessItemGainUnlock(static_cast<const RPG::Item&>(*item), before, n);
    // The counter records gains, not pieces: receiving 5 at once adds one.
    if (n >= 1) CountGain(party_unlocks->item_counters, id);
  } else if (const auto* equip = dynamic_cast<const RPG::Equip*>(item)) {
    const bool weapon = dynamic_cast<const RPG::Weapon*>(item) != nullptr;
    if (weapon || dynamic_cast<const RPG::Armor*>(item)) {
      (weapon ? weapons : armors)[id] = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, kDefaultItemMax));
      if (n >= 1) {
        CountGain(weapon ? party_unlocks->weapon_counters : party_unlocks->armor_counters, id);
        autoEquip(*equip);
      }
    }
  }
  if (include_equip && wanted < 0) discard_equipped(*item, static_cast<int32_t>(std::max<int64_t>(wanted, INT32_MIN)));
}

void Game_Party::lose_item(const RPG::BaseItem* item, int32_t n, bool include_equip) {
  // The negative of INT32_MIN does not fit in 32 bits, so the largest positive number stands in
  // for it.
  gain_item(item, n == INT32_MIN ? INT32_MAX : -n, include_equip);
}

// `remaining` is the shortfall as a negative number and climbs to 0 as pieces are taken off.
// Classes are visited in table order, so earlier ones lose their gear first.
void Game_Party::discard_equipped(const RPG::BaseItem& item, int32_t remaining) {
  if (!Globals::game_classes) return;
  for (const auto& game_class : Globals::game_classes->classes) {
    if (!game_class) continue;
    while (remaining < 0) {
      // The worn list is read again after each removal, because one class may wear the same piece
      // more than once. The search goes by address, so `item` must be the database's own record.
      const std::vector<const RPG::Equip*> worn = game_class->get_equips();
      if (std::find(worn.begin(), worn.end(), &item) == worn.end()) break;
      game_class->discard_equip(item);
      ++remaining;
    }
  }
}

// Applies what an item does beyond its count. Raised maxima follow every gain or loss: with an
// amount of 5, gaining 2 adds 10 to the target's maximum and losing 2 takes 10 away.
void Game_Party::ProcessItemGainUnlock(const RPG::Item& item, int32_t before, int32_t n) {
  if (max_increase_amount(item) >= 1)
    change_max_item(max_increase_target(item), Wrap32::mul(n, max_increase_amount(item)));
  const int32_t code = skill_code(item);
  // Skills change only when ownership begins or ends. Going from 0 to 1 or from 3 to 0 counts;
  // going from 1 to 2 or from 3 to 2 does not, so a second copy announces nothing.
  const bool crossed = before < 1 || static_cast<int64_t>(before) + n < 1;
  if (!crossed || code <= kSkillItemCode) return;
  if (n >= 1) {
    // The switch silences the message alone; the skill is still offered to autoEquip below.
    if (!(Globals::game_switches && Globals::game_switches->get_Item(kQuietEquipSwitch))) {
      const RPG::Skill& skill = Record(Globals::data_skills, code);
      addSkillItemText(item.name + kSkillItemTemplate + std::to_string(skill.icon_index) + "]" + skill.name);
    }
    autoEquip(item);
    return;
  }
  if (!Globals::game_classes) return;
  // The last copy is gone, so the skill is taken from the automatic actions and slots of every
  // class, not just those in use. A slot of -1 holds no skill.
  for (const auto& game_class : Globals::game_classes->classes) {
    if (!game_class) continue;
    std::erase_if(game_class->auto_actions,
                  [code](const RPG::Enemy_Action& action) { return action.skill_id == code; });
    for (Game_Class_Slot& slot : game_class->change_item_slots()) {
      if (slot.skill_id == code) slot.skill_id = -1;
    }
  }
}

void Game_Party::gain_gold(int32_t n) {
  // The sum is made in 64 bits so it cannot overflow before it is limited. The upper bound is
  // raised to at least 0 because clamp needs its bounds in order.
  gold = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(gold) + n, 0, std::max(0, get_max_gold())));
  if (n <= 0) {
    // n is 0 or negative here, so subtracting it raises the total spent. Both totals take n in
    // full, whatever the limits did: gaining 50 with 90 of at most 100 leaves 100 gold and adds 50
    // to the earned total.
    party_stats->set_gold_spent(Wrap32::sub(party_stats->get_gold_spent(), n));
  } else {
    if (auto* map_scene = dynamic_cast<Scene_Map*>(Globals::get_scene())) map_scene->show_gold_change(n);
    party_stats->set_gold_earned(Wrap32::add(party_stats->get_gold_earned(), n));
  }
}

void Game_Party::lose_gold(int32_t n) { gain_gold(n == INT32_MIN ? INT32_MAX : -n); }

// Gold's limit sits among the item maxima. Without an entry it is 0, unlike other items, which
// fall back to kDefaultItemMax, and no gold can be held.
int32_t Game_Party::get_max_gold() const { return CountOf(max_counts, kGoldItemId); }

void Game_Party::change_max_item(int32_t id, int32_t delta) {
  // The default is stored first so that the change builds on it rather than on 0.
  if (!max_counts.contains(id)) max_counts[id] = kDefaultItemMax;
  const int32_t maximum = max_counts[id] = Wrap32::add(max_counts[id], delta);
  // A lowered maximum trims what is already owned: 18 pieces under a maximum cut from 20 to 15
  // become 15.
  if (auto it = items.find(id); it != items.end()) it->second = std::min(std::max(it->second, 0), maximum);
}

// Lists each owned kind once, whatever its count: items first, then weapons, then armour. The
// pointers belong to the database tables.
std::vector<const RPG::BaseItem*> Game_Party::get_items() const {
  std::vector<const RPG::BaseItem*> owned;
  auto add = [&owned](const Counts& counts, auto& table) {
    for (const auto& [id, count] : counts) {
      if (count >= 1) owned.push_back(&Record(table, id));
    }
  };
  add(items, Globals::data_items);
  add(weapons, Globals::data_weapons);
  add(armors, Globals::data_armors);
  return owned;
}

// Indexing adds a missing entry with 0, which is why this and get_diamonds cannot be const.
int32_t Game_Party::get_tokens() { return items[kTokensItemId]; }
int32_t Game_Party::get_diamonds() { return items[kDiamondsItemId]; }

std::vector<int32_t> Game_Party::get__itemSkillsInventory() const {
  std::vector<int32_t> codes;
  for (const auto& [id, count] : items) {
    if (count < 1) continue;
    const int32_t code = skill_code(Record(Globals::data_items, id));
    // Codes at or below the limit teach no skill; the negative ones among them can mark costumes.
    if (code > kSkillItemCode) codes.push_back(code);
  }
  return codes;
}

// Hands rewards out in order through the same paths as other gains, so counters, unlocks and
// automatic equipping apply. An id outside its table throws, with the rewards before it already
// given.
void Game_Party::gain_rewards(const std::vector<Sidequest_Reward>& rewards) {
  using Type = Sidequest_Reward::RewardType;
  for (const Sidequest_Reward& reward : rewards) {
    switch (reward.type) {
      case Type::Gold:
        gain_gold(reward.amount);
        break;
      case Type::Item:
        gain_item(&Record(Globals::data_items, reward.id), reward.amount, false);
        break;
      case Type::Weapon:
        gain_item(&Record(Globals::data_weapons, reward.id), reward.amount, false);
        break;
      case Type::Armor:
        gain_item(&Record(Globals::data_armors, reward.id), reward.amount, false);
        break;
    }
  }
}
