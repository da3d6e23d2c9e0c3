/*
 * Computes an enemy's stats the way a hero's are computed: twice the level, plus a stored plus
 * value, plus changes from equipment, bonuses and states. Sums use wrapping 32-bit arithmetic, and
 * the base hp and mp maxima pass a stat through an exponential curve. The weapon and armor also
 * supply elements, inflicted states and resistances, and skill use is checked against the side's
 * resources.
 */
#include "arena/game_super_enemy.h"

#include <cmath>

#include "app/globals.h"
#include "battle/game_perks.h"
#include "battle/wrap32.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "state/game_unit.h"
#include "util/ext_generic.h"

namespace {

// Ids start at 1, so id 1 is the first entry. Id 0, a negative id or one past the end gives null.
template <class Record>
const Record* RecordOf(const std::vector<std::unique_ptr<Record>>& table, int32_t id) {
  if (id < 1 || static_cast<size_t>(id) > table.size()) return nullptr;
  return table[static_cast<size_t>(id) - 1].get();
}

}  // namespace

Game_SuperEnemy::Game_SuperEnemy(int32_t position, int32_t record_id, Game_Unit* unit)
    : Game_Enemy(position, record_id, unit), portrait_slot(position + 1), graphic_slot(position + 4) {}

// Each 100 points double the power term: 0 gives 50, 100 gives 300 and 200 gives 800. The division
// is done in float before widening, and changing that could shift a truncated result by one.
int32_t Game_SuperEnemy::curve(int32_t value) {
  const double power = std::pow(2.0, static_cast<double>(static_cast<float>(value) / 100.0f));
  return Ext_Generic::truncate_to_int(5.0 * (power * 50.0 - 40.0));
}

int32_t Game_SuperEnemy::get_base_maxhp() const { return curve(get_hea()); }
int32_t Game_SuperEnemy::get_base_maxmp() const { return curve(get_cha()); }

// The array order defines the stat numbers, 0 for mig_plus to 7 for agi_plus. `n` is not checked,
// so callers must stay in that range.
int32_t& Game_SuperEnemy::plus_of(int32_t n) {
  int32_t* fields[] = {&mig_plus, &luk_plus, &cha_plus, &ski_plus, &hea_plus, &cons_plus, &rfx_plus, &agi_plus};
  return *fields[n];
}

int32_t Game_SuperEnemy::plus_of(int32_t n) const { return const_cast<Game_SuperEnemy*>(this)->plus_of(n); }

// At level 10 with a plus of 5 and a change of 3 the result is 20 + 5 + 3 = 28.
int32_t Game_SuperEnemy::stat(int32_t n) const {
  return Wrap32::add(Wrap32::add(Wrap32::mul(2, get_level()), plus_of(n)), param_change(n));
}

// The inverse of stat(): it finds the plus that makes the stat equal `value`. For 28 at level 10
// with a change of 3 it returns 5.
int32_t Game_SuperEnemy::plus_for(int32_t n, int32_t value) const {
  // The same base the getters use: twice the level, as a hero's.
  return Wrap32::sub(Wrap32::sub(value, Wrap32::mul(2, get_level())), param_change(n));
}

int32_t Game_SuperEnemy::param_change(int32_t n) const {
  const int32_t bonus = n >= 0 && n < kStatCount ? stat_bonus[static_cast<size_t>(n)] : 0;
  return Wrap32::add(Wrap32::add(param_change_equip(n), bonus), param_change_states(n));
}

// An item adds its int_c only to the stat whose number is its int_b.
int32_t Game_SuperEnemy::param_change_equip(int32_t n) const {
  int32_t sum = 0;
  if (const RPG::Weapon* weapon = get_weapon(); weapon && weapon->int_b == n) sum = Wrap32::add(sum, weapon->int_c);
  for (const RPG::Armor* armor : get_armors()) {
    if (armor->int_b == n) sum = Wrap32::add(sum, armor->int_c);
  }
  return sum;
}

// Unknown ids are skipped, so the list may be shorter than armor_ids but holds no nulls; its
// callers dereference without checking.
std::vector<const RPG::Armor*> Game_SuperEnemy::get_armors() const {
  std::vector<const RPG::Armor*> list;
  for (int32_t id : armor_ids) {
    if (const RPG::Armor* armor = RecordOf(Globals::data_armors, id)) list.push_back(armor);
  }
  return list;
}

// Returns a reference, so the unarmed case needs a lasting empty list rather than a temporary.
const std::vector<int32_t>& Game_SuperEnemy::get_element_set() const {
  const RPG::Weapon* weapon = get_weapon();
  return weapon ? weapon->element_set : kNoIds;
}

const std::vector<int32_t>& Game_SuperEnemy::get_plus_state_set() const {
  const RPG::Weapon* weapon = get_weapon();
  return weapon ? weapon->state_set : kNoIds;
}

// Every listing of the state counts, so two armors that both name it give 2 before perks.
int32_t Game_SuperEnemy::state_resist(int32_t id) const {
  int32_t count = 0;
  for (const RPG::Armor* armor : get_armors()) {
    for (int32_t state : armor->state_set) count += state == id ? 1 : 0;
  }
  // The side's resistance perks; they answer 0 outside online battles.
  if (Game_Unit* unit = get_friends_unit()) count = Wrap32::add(count, unit->get_perks().getStateResistPlus(id));
  return count;
}

bool Game_SuperEnemy::skill_can_use(const RPG::Skill* skill) const {
  if (!skill) return false;
  // Id -1 is accepted before the cost and the base class's conditions are looked at.
  if (skill->id == -1) return true;
  const Game_Unit* unit = get_friends_unit();
  // A cost equal to what the side holds is still affordable.
  if (unit && calc_resource_cost(*skill) > unit->resource_count(skill->resource_item_id)) return false;
  return Game_Enemy::skill_can_use(skill);
}
