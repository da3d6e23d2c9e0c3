/*
 * Turns database ids into records of the global tables. The find_ lookups answer null for an id
 * without a record, while the others build on the same search and throw.
 */
#include "battle/battle_records.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/equip.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/state.h"
#include "data/usable_item.h"

namespace BattleRecords {
namespace {

// Ids start at 1: in a table of 3, id 3 reads slot 2, while 0 and 4 give null. Testing for less
// than 1 first keeps a negative id from becoming a huge size_t. An empty slot gives null too.
template <class T>
const T* find(const std::vector<std::unique_ptr<T>>& table, int32_t id) {
  if (id < 1 || static_cast<size_t>(id) > table.size()) return nullptr;
  return table[static_cast<size_t>(id) - 1].get();
}

template <class T>
const T& get(const std::vector<std::unique_ptr<T>>& table, int32_t id, const char* kind) {
  const T* record = find(table, id);
  if (!record) throw std::out_of_range(std::string("no ") + kind + " record with id " + std::to_string(id));
  return *record;
}

}  // namespace

const RPG::State* find_state(int32_t id) { return find(Globals::data_states, id); }
const RPG::Skill* find_skill(int32_t id) { return find(Globals::data_skills, id); }
const RPG::Item* find_item(int32_t id) { return find(Globals::data_items, id); }
const RPG::Weapon* find_weapon(int32_t id) { return find(Globals::data_weapons, id); }
// The in-place lookups of the header end here and in skill() when they find nothing, so the throw
// is made in one place.
const RPG::State& state(int32_t id) { return get(Globals::data_states, id, "state"); }
const RPG::Skill& skill(int32_t id) { return get(Globals::data_skills, id, "skill"); }
const RPG::Particle_Data& particle(int32_t id) { return get(Globals::data_particles, id, "particle"); }
const RPG::Particle_Generator_Data& particle_generator(int32_t id) {
  return get(Globals::data_particle_generators, id, "particle generator");
}

}  // namespace BattleRecords
