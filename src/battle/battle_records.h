#pragma once
// The database records the battle rules look up by id (table entry id - 1). An id that names no
// record is a broken database: the lookups throw std::out_of_range, except the find_ ones, which
// answer null for the callers that tolerate a missing record.
#include <cstdint>

namespace RPG {
class Item;
class Particle_Data;
class Particle_Generator_Data;
class Skill;
class State;
class Weapon;
}  // namespace RPG

namespace BattleRecords {

const RPG::State* find_state(int32_t id);
const RPG::Skill* find_skill(int32_t id);
const RPG::Item* find_item(int32_t id);
const RPG::Weapon* find_weapon(int32_t id);
const RPG::State& state(int32_t id);
const RPG::Skill& skill(int32_t id);
const RPG::Particle_Data& particle(int32_t id);
const RPG::Particle_Generator_Data& particle_generator(int32_t id);

}  // namespace BattleRecords
