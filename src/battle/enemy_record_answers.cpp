/*
 * Answers questions about an enemy straight from the record it is handed and keeps nothing between
 * calls; weapons and skills are looked up by the ids the record holds.
 */
#include "battle/enemy_record_answers.h"

#include "battle/battle_records.h"
#include "data/enemy.h"
#include "data/equip.h"

namespace EnemyRecordAnswers {

// The record's stats start one place later than the caller's numbering: stat 0 reads stats[1]. The
// stat is not range-checked here.
int32_t base_stat(const RPG::Enemy& record, int32_t stat) { return record.stats[static_cast<size_t>(stat) + 1]; }

int32_t element_rank(const RPG::Enemy& record, int32_t element) {
  const RPG::Table& table = record.element_ranks;
  if (element < 0 || element >= table.xsize()) return kNeutralRank;
  return table.get(element, 0, 0);
}

const RPG::Weapon* weapon(const RPG::Enemy& record) {
  return record.weapon_id >= 1 ? BattleRecords::find_weapon(record.weapon_id) : nullptr;
}

std::vector<int32_t> element_set(const RPG::Enemy& record) {
  if (const RPG::Weapon* held = weapon(record)) return held->element_set;
  return {1};
}

std::vector<const RPG::Skill*> skills(const RPG::Enemy& record) {
  std::vector<const RPG::Skill*> list;
  for (const RPG::Enemy_Action& listed : record.actions) {
    if (listed.kind == 1) list.push_back(&BattleRecords::skill(listed.skill_id));
  }
  return list;
}

}  // namespace EnemyRecordAnswers
