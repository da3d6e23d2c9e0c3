/*
 * Looks up the worn pieces by id in the database tables and adds up what they give. An id of 0
 * means an empty slot and is passed over; an id past the end of its table throws. The lists handed
 * out cover the weapon and armour slots 2 to 4, while the bonuses and discard_equip also take in
 * armour slot 1.
 */
#include <stdexcept>

#include "app/globals.h"
#include "data/equip.h"
#include "state/game_class.h"

namespace {

// Kept out of EquipmentRecord, which every stat read asks for each piece worn: the message is
// made only here.
[[noreturn, gnu::cold, gnu::noinline]] void throw_missing_equipment(int32_t id) {
  throw std::out_of_range("equipment id " + std::to_string(id));
}

// The database record of an equipment id (ids start at 1).
template <class T>
const T* EquipmentRecord(const std::vector<std::unique_ptr<T>>& table, int32_t id) {
  // Without the first test, 0 would pass the second and wrap to a huge index.
  if (id < 1 || static_cast<size_t>(id) > table.size()) throw_missing_equipment(id);
  return table[static_cast<size_t>(id) - 1].get();
}

// Equipment raises one characteristic: int_b names it, int_c is the amount.
int32_t Bonus(const RPG::Equip* equip, int32_t stat) { return equip && equip->int_b == stat ? equip->int_c : 0; }

}  // namespace

const RPG::Weapon* Game_Class::get_weapon() const {
  return weapon_id < 1 ? nullptr : EquipmentRecord(Globals::data_weapons, weapon_id);
}

std::vector<const RPG::Weapon*> Game_Class::get_weapons() const { return {get_weapon()}; }

std::vector<const RPG::Armor*> Game_Class::get_armors() const {
  std::vector<const RPG::Armor*> armors;
  // Keeps three entries in slot order, so position i is armour slot i + 2.
  for (int32_t id : {armor2_id, armor3_id, armor4_id})
    armors.push_back(id == 0 ? nullptr : EquipmentRecord(Globals::data_armors, id));
  return armors;
}

std::vector<const RPG::Equip*> Game_Class::get_equips() const {
  std::vector<const RPG::Equip*> equips;
  for (const RPG::Weapon* weapon : get_weapons()) equips.push_back(weapon);
  for (const RPG::Armor* armor : get_armors()) equips.push_back(armor);
  return equips;
}

void Game_Class::discard_equip(const RPG::BaseItem& item) {
  // The kind is settled first because weapons and armours are numbered in separate tables: weapon
  // 5 must not take off armour 5.
  if (dynamic_cast<const RPG::Weapon*>(&item)) {
    if (weapon_id == item.id) weapon_id = 0;
    return;
  }
  if (!dynamic_cast<const RPG::Armor*>(&item)) return;
  for (int32_t* slot : {&armor1_id, &armor2_id, &armor3_id, &armor4_id}) {
    if (*slot == item.id) {
      *slot = 0;
      // One call takes off one piece; the same armour in a second slot stays.
      return;
    }
  }
}

int32_t Game_Class::param_change_equip(int32_t stat) const {
  int32_t sum = 0;
  if (weapon_id >= 1) sum += Bonus(EquipmentRecord(Globals::data_weapons, weapon_id), stat);
  for (int32_t id : {armor1_id, armor2_id, armor3_id, armor4_id}) {
    if (id > 0) sum += Bonus(EquipmentRecord(Globals::data_armors, id), stat);
  }
  return sum;
}

std::pair<int32_t, int32_t> Game_Class::param_change_equip(int32_t first, int32_t second) const {
  std::pair<int32_t, int32_t> sums{0, 0};
  // A piece counts in both sums only if first equals second. A weapon with int_b 2 and int_c 10,
  // asked for 2 and 3, adds 10 and 0.
  const auto add = [&](const RPG::Equip* equip) {
    sums.first += Bonus(equip, first);
    sums.second += Bonus(equip, second);
  };
  if (weapon_id >= 1) add(EquipmentRecord(Globals::data_weapons, weapon_id));
  for (int32_t id : {armor1_id, armor2_id, armor3_id, armor4_id}) {
    if (id > 0) add(EquipmentRecord(Globals::data_armors, id));
  }
  return sums;
}
