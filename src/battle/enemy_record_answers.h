#pragma once
// What a battler built on an enemy record answers from that record: stats, element ranks, weapon,
// element set and skills. Enemies read the database's record, summons their own copy.
#include <cstdint>
#include <vector>

namespace RPG {
class Enemy;
class Skill;
class Weapon;
}  // namespace RPG

namespace EnemyRecordAnswers {

// The neutral element rank of an element the record does not list.
inline constexpr int32_t kNeutralRank = 3;

// The record's base value of a stat (Game_Battler::Stat order).
int32_t base_stat(const RPG::Enemy& record, int32_t stat);
// The record's rank for an element; the neutral rank beyond its table.
int32_t element_rank(const RPG::Enemy& record, int32_t element);
// The weapon of the record's weapon id; null for an id below 1 or without a weapon record.
const RPG::Weapon* weapon(const RPG::Enemy& record);
// The weapon's elements (possibly none); the single element 1 without a weapon.
std::vector<int32_t> element_set(const RPG::Enemy& record);
// The skills of the record's skill actions, in action order, repeats kept.
std::vector<const RPG::Skill*> skills(const RPG::Enemy& record);

}  // namespace EnemyRecordAnswers
