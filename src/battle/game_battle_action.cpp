/*
 * Keeps a battler's current choice and answers questions about it. Each setter writes the kind and
 * only the fields that kind needs, so an id from an earlier choice stays behind until clear; the
 * getters therefore test kind before they read an id. The questions about friends, elements and
 * hate all go through the same record lookup, and an id without a record counts as having no skill
 * or item.
 */
#include "battle/game_battle_action.h"

#include "battle/battle_records.h"
#include "battle/game_battle_event.h"
#include "battle/game_battler.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "state/game_unit.h"

// Leaves battler and target alone: the owner stays for the next turn, and decide_random_target
// sets target just before it may call this.
void Game_BattleAction::clear() {
  guard_length = 0;
  kind = kBasic;
  basic = kNothing;
  skill_id = 0;
  item_id = 0;
  target_index = -1;
  forcing = false;
  reaction = false;
  targets.clear();
  planned_events.clear();
  own_skill_id = 0;
}

void Game_BattleAction::set_attack() {
  kind = kBasic;
  basic = kAttack;
}

void Game_BattleAction::set_guard(int32_t length) {
  kind = kBasic;
  basic = kGuard;
  guard_length = length;
}

void Game_BattleAction::set_skill(int32_t id) {
  kind = kSkill;
  skill_id = id;
}

void Game_BattleAction::set_item(int32_t id) {
  kind = kItem;
  item_id = id;
}

const RPG::Skill* Game_BattleAction::get_skill() const {
  return kind == kSkill ? BattleRecords::find_skill(skill_id) : nullptr;
}

const RPG::Item* Game_BattleAction::get_item() const {
  return kind == kItem && item_id > 0 ? BattleRecords::find_item(item_id) : nullptr;
}

const RPG::UsableItem* Game_BattleAction::get_usable() const {
  if (const RPG::Skill* skill = get_skill()) return skill;
  return get_item();
}

bool Game_BattleAction::get_for_friend() const {
  const RPG::UsableItem* obj = get_usable();
  return obj && obj->for_friend();
}

bool Game_BattleAction::get_for_dead_friend() const {
  const RPG::UsableItem* obj = get_usable();
  return obj && obj->for_dead_friend();
}

Game_Unit* Game_BattleAction::get_friends_unit() const { return battler ? battler->get_friends_unit() : nullptr; }

Game_Unit* Game_BattleAction::get_opponents_unit() const {
  Game_Unit* unit = get_friends_unit();
  return unit ? unit->get_opponent() : nullptr;
}

std::vector<int32_t> Game_BattleAction::get_element_set() const {
  // A skill's own set wins even when it is empty; the weapon is asked only when there is no skill
  // record.
  if (const RPG::Skill* skill = get_skill()) return skill->element_set;
  if (battler) {
    if (const RPG::Weapon* weapon = battler->get_weapon()) return weapon->element_set;
  }
  return {};
}

bool Game_BattleAction::get_no_hate() const {
  const RPG::Skill* skill = get_skill();
  return skill && skill->get_no_hate();
}

void Game_BattleAction::prepare() {
  if (!battler || battler->hidden) return;
  const int32_t restriction = battler->get_restriction();
  if (restriction == 2 || restriction == 3) set_attack();
}

bool Game_BattleAction::get_valid() const {
  if (get_nothing()) return false;
  // Forcing skips the owner, hidden and restriction checks below, but an action of nothing has
  // already been refused.
  if (forcing) return true;
  if (!battler || battler->hidden || battler->get_restriction() >= 4) return false;
  if (kind != kSkill) return true;
  return battler->skill_can_use(get_skill());
}
