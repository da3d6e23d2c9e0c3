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
// The skill and state tables, as app/globals.h declares them (battle_records.cpp sees both, so the
// two cannot drift apart), for the lookups in place below.
extern std::vector<std::unique_ptr<RPG::Skill>>& data_skills;
extern std::vector<std::unique_ptr<RPG::State>>& data_states;
}  // namespace Globals

namespace BattleRecords {

const RPG::State* find_state(int32_t id);
const RPG::Skill* find_skill(int32_t id);
const RPG::Item* find_item(int32_t id);
const RPG::Weapon* find_weapon(int32_t id);
const RPG::State& state(int32_t id);
const RPG::Skill& skill(int32_t id);
const RPG::Particle_Data& particle(int32_t id);
const RPG::Particle_Generator_Data& particle_generator(int32_t id);

namespace detail {
template <class T>
const T* in_table(const std::vector<std::unique_ptr<T>>& table, int32_t id) {
  if (id < 1 || static_cast<size_t>(id) > table.size()) return nullptr;
  return table[static_cast<size_t>(id) - 1].get();
}
}  // namespace detail

// The skill and state records of an id, looked up in place for the lists and state walks the
// rules go through at every reaction check and stat; an id without a record goes on to skill() or
// state(), which throw.
inline const RPG::Skill& skill_in_place(int32_t id) {
  if (const RPG::Skill* record = detail::in_table(Globals::data_skills, id)) return *record;
  return skill(id);
}
// The skill table read once for a walk over many ids (a class's slots, a record's actions), so that
// each id is only checked against its bounds; an id without a record goes on to skill(), which throws.
class SkillTable {
 public:
  SkillTable() : records_(Globals::data_skills.data()), count_(Globals::data_skills.size()) {}
  const RPG::Skill& operator[](int32_t id) const {
    if (id >= 1 && static_cast<size_t>(id) <= count_) {
      if (const RPG::Skill* record = records_[static_cast<size_t>(id) - 1].get()) return *record;
    }
    return skill(id);
  }

 private:
  const std::unique_ptr<RPG::Skill>* records_;
  size_t count_;
};
inline const RPG::State& state_in_place(int32_t id) {
  if (const RPG::State* record = detail::in_table(Globals::data_states, id)) return *record;
  return state(id);
}

}  // namespace BattleRecords
