/*
 * Answers a battler's questions straight from the enemy record that `get_enemy` supplies, keeping
 * no copy of its own, so a change to the record shows in the next call. Skills come from walking
 * the record's actions and looking each id up in the skill table. Current stats are built from the
 * record's base, the battler's modifier and the change its states make.
 */
#include "battle/game_record_battler.h"

#include <algorithm>

#include "app/globals.h"
#include "battle/battle_records.h"
#include "battle/wrap32.h"
#include "data/enemy.h"
#include "data/equip.h"

std::vector<std::string> Game_RecordBattler::get_tags() const { return get_enemy().tags; }

bool Game_RecordBattler::has_tag(std::string_view tag) const {
  const std::vector<std::string>& tags = get_enemy().tags;
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Ids below 1 mean unarmed and never reach the lookup.
const RPG::Weapon* Game_RecordBattler::get_weapon() const {
  const int32_t id = get_enemy().weapon_id;
  return id >= 1 ? BattleRecords::find_weapon(id) : nullptr;
}

const std::vector<int32_t>& Game_RecordBattler::get_element_set() const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::vector<int32_t> unarmed = {1};
  if (const RPG::Weapon* held = get_weapon()) return held->element_set;
  return unarmed;
}

int32_t Game_RecordBattler::element_ranks(int32_t element) const {
  const RPG::Table& table = get_enemy().element_ranks;
  // The element is itself the column, so with 5 columns elements 0 to 4 are read from the table,
  // while -1 and 5 get the neutral rank.
  if (element < 0 || element >= table.xsize()) return kNeutralRank;
  return table.get(element, 0, 0);
}

std::vector<const RPG::Skill*> Game_RecordBattler::get_skills() const {
  std::vector<const RPG::Skill*> list;
  collect_skills(list);
  return list;
}

void Game_RecordBattler::collect_skills(std::vector<const RPG::Skill*>& out) const {
  out.clear();
  const BattleRecords::SkillTable records;
  for (const RPG::Enemy_Action& listed : get_enemy().actions) {
    // Actions of another kind carry no skill to list, so their `skill_id` is not looked up.
    if (listed.kind == 1) out.push_back(&records[listed.skill_id]);
  }
}

namespace {

// The passive skills of a record's skill actions, in action order, into `out`, emptied first.
inline void ListPassiveSkills(const RPG::Enemy& record, std::vector<const RPG::Skill*>& out) {
  out.clear();
  const BattleRecords::SkillTable records;
  for (const RPG::Enemy_Action& listed : record.actions) {
    if (listed.kind != 1) continue;
    const RPG::Skill& skill = records[listed.skill_id];
    if (skill.get_isPassive()) out.push_back(&skill);
  }
}

}  // namespace

void Game_RecordBattler::collect_passive_skills(std::vector<const RPG::Skill*>& out) const {
  ListPassiveSkills(get_enemy(), out);
}

// The list lives in `kept`, so the next call with the same `kept` rewrites what the returned
// reference shows.
const std::vector<const RPG::Skill*>& Game_RecordBattler::passive_skills(KeptPassiveSkills& kept) const {
  // Battle events may change a record's actions in place: they are walked every time, at every
  // reaction check.
  kept.mark = 0;
  ListPassiveSkills(get_enemy(), kept.skills);
  return kept.skills;
}

std::vector<RPG::Enemy_Action> Game_RecordBattler::get_all_actions() const { return get_enemy().actions; }

// Points into the record itself, unlike the copy from `get_all_actions`.
const std::vector<RPG::Enemy_Action>* Game_RecordBattler::kept_actions() const { return &get_enemy().actions; }

// Slot 0 of the record's stats holds no stat, so stat 0 is read from slot 1.
int32_t Game_RecordBattler::base_stat(int32_t stat) const { return get_enemy().stats[static_cast<size_t>(stat) + 1]; }

int32_t Game_RecordBattler::with_states(int32_t stat, int32_t modifier) const {
  return Wrap32::add(Wrap32::add(base_stat(stat), modifier), param_change_states(stat));
}

// The inverse of `with_states`. With base 20 and states adding 5, setting 30 stores a modifier of
// 5, and reading gives 20 + 5 + 5 = 30. Once the states end, the stat reads 25.
int32_t Game_RecordBattler::modifier_for(int32_t stat, int32_t value) const {
  return Wrap32::sub(Wrap32::sub(value, base_stat(stat)), param_change_states(stat));
}
