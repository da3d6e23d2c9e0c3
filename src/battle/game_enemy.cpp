/*
 * Builds a battler from a database record and keeps its hate table, which decides whom it attacks.
 * The record is never copied whole: enemy_id selects it, and level, rewards, resistances and base
 * maxima are read through get_enemy when asked, so changing the id changes them at once. Damage
 * and healing feed the table through execute_damage and add_hate, and targetWithHate reads it
 * back. Positions in the table are unit indexes of the opposing side, so
 * setup_opponentDependantData needs the opposing unit to be known before it can size the table.
 */
#include "battle/game_enemy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/game_options.h"
#include "app/globals.h"
#include "battle/battle_rules.h"
#include "battle/game_battle_action.h"
#include "battle/wrap32.h"
#include "data/enemy.h"
#include "data/sound_manager.h"
#include "map/game_enemy_character.h"
#include "state/actor_stats.h"
#include "state/game_actor.h"
#include "state/game_troop.h"
#include "state/game_unit.h"
#include "util/ext_enumerable.h"
#include "util/ext_generic.h"
#include "util/kept_lists.h"
#include "util/random.h"

namespace {

// The database's enemy record of an id; std::out_of_range when there is none.
const RPG::Enemy& enemy_record_of(int32_t id) {
  const auto& table = Globals::data_enemies;
  // Ids count from 1 while the table counts from 0, so id 1 is slot 0. A slot inside the table can
  // also be null, which counts as no record.
  if (id < 1 || static_cast<size_t>(id) > table.size() || !table[static_cast<size_t>(id) - 1]) {
    throw std::out_of_range("no enemy record with id " + std::to_string(id));
  }
  return *table[static_cast<size_t>(id) - 1];
}

// Visits the unit's existing members (not hidden, standing or immortal) in member order, each with
// their count: every hit on an enemy shares hate with them. They are found in one walk, into a list
// kept from hit to hit; sharing hate changes nobody's existence.
template <class Visit>
void share_among_existing(const Game_Unit& unit, Visit visit) {
  static thread_local KeptLists<Game_Battler*> member_lists;
  const auto kept = member_lists.take();
  std::vector<Game_Battler*>& existing = *kept;
  for (int32_t i = 0, members = unit.member_count(); i < members; ++i) {
    Game_Battler* member = unit.member(i);
    if (member && member->get_exist()) existing.push_back(member);
  }
  // Counted once before the first visit, so every member is given the same divisor.
  const auto count = static_cast<int32_t>(existing.size());
  for (Game_Battler* member : existing) visit(*member, count);
}

}  // namespace

Game_Enemy::Game_Enemy(int32_t unit_index, int32_t id, Game_Unit* unit)
    : Game_Enemy(unit_index, id, unit, dynamic_cast<Game_Troop*>(unit) != nullptr) {}

// The side, or the unit, has to be set before initialize runs, because initialize asks for the
// friends unit to decide whether the hate table can be built. On side 1 the unit argument is not
// stored here.
Game_Enemy::Game_Enemy(int32_t unit_index, int32_t id, Game_Unit* unit, bool troop_side) {
  if (troop_side) {
    side = 1;
  } else {
    set_friends_unit(unit);
  }
  initialize(unit_index, id);
}

Game_Enemy::~Game_Enemy() = default;

void Game_Enemy::initialize(int32_t unit_index, int32_t id) {
  Game_Battler::initialize();
  set_index(unit_index);
  const RPG::Enemy& record = enemy_record_of(id);
  // Set before hp and mp are filled: their maxima come from the record this id selects. The lookup
  // above throws on an unknown id, so a bad id is never stored.
  enemy_id = id;
  take_names(record);
  take_graphic(record);
  hate.reset();
  // Full hp and mp: set_hp and set_mp cap at the maxima they work out themselves, so these are
  // not worked out twice for every enemy of every battle.
  set_hp(std::numeric_limits<int32_t>::max());
  set_mp(record.no_initial_mp ? 0 : std::numeric_limits<int32_t>::max());
  Game_Unit* unit = get_friends_unit();
  // Without an opposing unit the enemy stays without a hate table until
  // setup_opponentDependantData is called later.
  if (unit && unit->get_opponent()) setup_opponentDependantData();
  cache_stats();
}

void Game_Enemy::take_names(const RPG::Enemy& record) {
  base_name = record.name;
  // A record without a display name shows its plain name in both places.
  base_loc_name = record.display_name.empty() ? record.name : record.display_name;
  name_suffix.clear();
  use_suffix = false;
}

void Game_Enemy::take_graphic(const RPG::Enemy& record) {
  graphic_name = record.battler_name;
  graphic_param = record.stats[0];
}

void Game_Enemy::setup_opponentDependantData() {
  Game_Unit* opponents = get_opponents_unit();
  if (!opponents) return;
  // Asked again by every battle's set-up after the enemy was made: a table there is refilled.
  const auto places = static_cast<size_t>(opponents->member_count());
  // Hate gathered earlier is wiped in either branch: with four opponents the table becomes 100,
  // 100, 100, 100.
  if (hate) {
    hate->assign(places, kInitialHate);
  } else {
    hate.emplace(places, kInitialHate);
  }
  challenge_level = calcChallengeLevel(opponents->get_avg_level());
}

const RPG::Enemy& Game_Enemy::get_enemy() const {
  // Asked at every stat and action choice: the record is looked up here, and only a missing one
  // goes on to the lookup that throws.
  const auto& table = Globals::data_enemies;
  // An enemy_id of 0, as before initialize, fails this test and ends in the exception below.
  if (enemy_id >= 1 && static_cast<size_t>(enemy_id) <= table.size()) {
    if (const RPG::Enemy* record = table[static_cast<size_t>(enemy_id) - 1].get()) return *record;
  }
  return enemy_record_of(enemy_id);
}

int32_t Game_Enemy::get_level() const { return Ext_Generic::truncate_to_int(get_enemy().level); }

bool Game_Enemy::get_hiddenHp() const { return get_enemy().hidden_hp; }

std::string Game_Enemy::get_name() const { return use_suffix ? base_name + name_suffix : base_name; }

std::string Game_Enemy::get_loc_name() const { return use_suffix ? base_loc_name + name_suffix : base_loc_name; }

// Counts how often the state is listed, so repeats add up: a list of 3, 3, 5 gives 2 for state 3
// and 0 for state 4.
int32_t Game_Enemy::state_resist(int32_t id) const {
  const std::vector<int32_t>& list = get_enemy().state_resist;
  return static_cast<int32_t>(std::count(list.begin(), list.end(), id));
}

const std::vector<RPG::Enemy_DropItem>& Game_Enemy::get_drop_items() const { return get_enemy().drop_items; }

int32_t Game_Enemy::get_exp() const { return get_enemy().stats[9]; }

int32_t Game_Enemy::get_gold() const { return get_enemy().stats[10]; }

void Game_Enemy::perform_collapse() {
  // Needs a sprite to collapse, a dead enemy and a running battle; otherwise neither the flag nor
  // the sound is touched.
  if (!sprite || !get_dead() || !battle_provider_of(rules).in_battle()) return;
  collapse = true;
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_enemy_collapse();
  battle_listener_of(rules).sprite_collapsing(*this);
}

// Worked in double and truncated once at the end. With a curve power of 2 and difficulty 1, growth
// is 1.25 and the result is (100 - 40) * 5 * 1.25 = 375. Without game options the difficulty
// counts as 0, so growth is 1.
int32_t Game_Enemy::scaled_max(int32_t stat) const {
  const int32_t difficulty = Globals::game_options ? Globals::game_options->get_Difficulty() : 0;
  const float growth = static_cast<float>(difficulty) * 0.25f + 1.0f;
  const double power = curve_power(static_cast<float>(base_stat(stat)));
  return Ext_Generic::truncate_to_int((power * 50.0 - 40.0) * 5.0 * static_cast<double>(growth));
}

int32_t Game_Enemy::get_base_maxhp() const { return scaled_max(kHea); }
int32_t Game_Enemy::get_base_maxmp() const { return scaled_max(kCha); }

// ---- Hate ----

void Game_Enemy::fixHate(int32_t place) {
  // A negative place names no opposing battler; a missing table starts empty.
  if (place < 0) return;
  if (!hate) hate.emplace();
  const auto wanted = static_cast<size_t>(place) + 1;
  // The table only grows here; a place it already holds keeps its hate.
  if (hate->size() >= wanted) return;
  // From a size of 2, place 4 makes the size 5: places 2 and 3 get 0 and place 4 gets 100.
  hate->resize(wanted, 0.0f);
  hate->back() = kInitialHate;
}

void Game_Enemy::add_hate(int32_t place, int32_t amount) {
  if (place < 0) return;
  // Makes the index below valid. A place new to the table starts at 100, so adding 30 to it gives
  // 130.
  fixHate(place);
  (*hate)[static_cast<size_t>(place)] += static_cast<float>(amount);
  // Zero and negative amounts change the table but not the actor's statistic of hate drawn.
  if (amount < 1) return;
  Game_Unit* opponents = get_opponents_unit();
  Game_Battler* target = opponents ? opponents->member(place) : nullptr;
  Game_Actor* actor = target ? target->get_actor() : nullptr;
  if (actor && actor->stats) actor->stats->set_hate_generated(Wrap32::add(actor->stats->get_hate_generated(), amount));
}

void Game_Enemy::set_hate(int32_t place, int32_t value) {
  if (place < 0) return;
  fixHate(place);
  (*hate)[static_cast<size_t>(place)] = static_cast<float>(value);
}

// Removing place 1 from 100, 40, 70 leaves 100, 70, so the table matches the unit only if the same
// member leaves it too.
void Game_Enemy::removeHate(int32_t place) {
  if (!hate || place < 0 || static_cast<size_t>(place) >= hate->size()) return;
  hate->erase(hate->begin() + place);
}

float Game_Enemy::hate_toward(int32_t place) const {
  if (!hate || place < 0 || static_cast<size_t>(place) >= hate->size()) return 0.0f;
  return (*hate)[static_cast<size_t>(place)];
}

Game_Battler* Game_Enemy::targetWithHate(const std::vector<Game_Battler*>& candidates) const {
  if (!hate || candidates.empty()) return nullptr;
  Random& random = battle_random(rules);
  // An empty table differs from a missing one, which has already returned null.
  if (hate->empty()) {
    // Nobody is hated yet: any candidate that can still be hit.
    std::vector<Game_Battler*> living;
    for (Game_Battler* candidate : candidates) {
      if (candidate && !candidate->get_dead()) living.push_back(candidate);
    }
    return Ext_Enumerable::random(living, &random);
  }
  // Candidates beyond the table's end are not considered. Both sizes are above 0 here, so the
  // remainder below is defined.
  const auto n = static_cast<int32_t>(std::min(candidates.size(), hate->size()));
  const int32_t start = random.Next() % n;
  Game_Battler* best = nullptr;
  // Lower than any stored hate, so a living candidate with zero or negative hate can still be
  // chosen.
  float best_hate = -std::numeric_limits<float>::infinity();
  for (int32_t k = 0; k < n; ++k) {
    const auto u = static_cast<size_t>((start + k) % n);
    Game_Battler* candidate = candidates[u];
    // The strict comparison keeps the first of equals met from the start. With hate 100, 50, 100,
    // a start of 0 picks place 0, while starts of 1 and 2 pick place 2.
    if (candidate && !candidate->get_dead() && (*hate)[u] > best_hate) {
      best = candidate;
      best_hate = (*hate)[u];
    }
  }
  return best;
}

bool Game_Enemy::causes_no_hate(const Game_Battler& user) { return user.action && user.action->get_no_hate(); }

// The base call comes last, so hp still holds the value from before the hit while hate is worked
// out. Previews and actions without hate skip straight to it.
void Game_Enemy::execute_damage(Game_Battler* user) {
  if (user && !previewing && !causes_no_hate(*user)) {
    const int32_t toward = user->get_index();
    if (hp_damage > 0) {
      add_hate(toward, hp_damage);
      if (Game_Unit* own = get_friends_unit()) {
        share_among_existing(*own, [&](Game_Battler& member, int32_t n) {
          // This enemy has already taken the full amount. With three existing members and 90
          // damage it gains 90 and the two others 30 each; the division drops remainders.
          if (&member != this && member.as_enemy()) member.add_hate(toward, hp_damage / n);
        });
      }
    } else if (hp_damage < 0) {
      // Healing is negative damage, and only what fits under the maximum counts: at 180 of 200 hp,
      // a heal of 50 restores 20. The 64-bit sum keeps large values from overflowing.
      const int64_t restored = std::min<int64_t>(get_maxhp(), int64_t{hp} - hp_damage) - hp;
      const auto healed = static_cast<int32_t>(std::max<int64_t>(0, restored));
      if (Game_Unit* opponents = get_opponents_unit()) {
        share_among_existing(*opponents, [&](Game_Battler& member, int32_t n) {
          // The healer is hated by the enemies opposing the healed one. The divisor counts every
          // existing member there, though only enemies take a share.
          if (member.as_enemy()) member.add_hate(toward, healed / n);
        });
      }
    }
  }
  Game_Battler::execute_damage(user);
}

// ---- Other ----

void Game_Enemy::transform(int32_t id) {
  // Looked up first, so an unknown id throws before anything has changed.
  const RPG::Enemy& record = enemy_record_of(id);
  enemy_id = id;
  if (record.name != base_name) take_names(record);
  take_graphic(record);
}

namespace {

struct EnemyTagIcon {
  const char* tag;
  int32_t icon;
};

// The kinds and roles of enemies the bestiary and the target window show with an icon; the last
// two are known but shown without one.
constexpr EnemyTagIcon kEnemyTagIcons[] = {
    {"beast", 1980},  {"undead", 1981},  {"demon", 1982},     {"dragon", 1983}, {"human", 1993},
    {"ooze", 1994},   {"flying", 1995},  {"plant", 1996},     {"insect", 1997}, {"construct", 1998},
    {"spirit", 1999}, {"aquatic", 2000}, {"elemental", 2001}, {"giant", 2002},  {"caster", 2003},
    {"elite", 2004},  {"boss", 2005},    {"minion", 0},       {"unique", 0},
};

}  // namespace

int32_t Game_Enemy::getIconTag(const std::string& tag) {
  for (const EnemyTagIcon& entry : kEnemyTagIcons) {
    // The match is exact, including case: "boss" gives 2005, "minion" gives 0, and "Boss" falls
    // through to the unknown icon.
    if (tag == entry.tag) return entry.icon;
  }
  return kUnknownTagIcon;
}
