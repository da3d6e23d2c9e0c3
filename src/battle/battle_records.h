#pragma once
// The database records the battle rules look up by id (table entry id - 1). An id that names no
// record is a broken database: the lookups throw std::out_of_range, except the find_ ones, which
// answer null for the callers that tolerate a missing record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace RPG {
class Item;
class Particle_Data;
class Particle_Generator_Data;
class Skill;
class State;
class Weapon;
}  // namespace RPG

namespace Globals {
// The skill table, as app/globals.h declares it (battle_records.cpp sees both, so the two cannot
// drift apart), for the lookup in place below.
extern std::vector<std::unique_ptr<RPG::Skill>>& data_skills;
}  // namespace Globals

namespace BattleRecords {

const RPG::State* find_state(int32_t id);
const RPG::Skill* find_skill(int32_t id);
const RPG::Item* find_item(int32_t id);
const RPG::Weapon* find_weapon(int32_t id);
const RPG::State& state(int32_t id);
const RPG::Skill& skill(int32_t id);

// The skill record of an id, looked up in place for the skill lists asked for at every reaction
// check; an id without a record goes on to skill(), which throws.
inline const RPG::Skill& skill_in_place(int32_t id) {
  const auto& table = Globals::data_skills;
  if (id >= 1 && static_cast<size_t>(id) <= table.size()) {
    if (const RPG::Skill* record = table[static_cast<size_t>(id) - 1].get()) return *record;
  }
  return skill(id);
}
const RPG::Particle_Data& particle(int32_t id);
const RPG::Particle_Generator_Data& particle_generator(int32_t id);

}  // namespace BattleRecords
