#pragma once
// The game-wide state of one character class: class level (1 to 20) and class experience, the
// skills learned in it, its active, passive and item slots, the equipment worn while it is the
// actor's class, the auto-battle rules, the costume, and the hp and mp fractions the actor had
// when it last wore it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/enemy_action.h"
#include "state/game_class_slot.h"
#include "util/ibinarizable.h"

namespace RPG {
class Armor;
class BaseItem;
class Class;
class Equip;
class Weapon;
}  // namespace RPG

class Game_Class : public IBinarizable {
 public:
  static constexpr int32_t max_level = 20;
  // Records written from this game version on carry the hp and mp fractions.
  static constexpr int32_t kFractionsVersion = 2191;
  // The target condition of the rule every class starts with.
  static constexpr int32_t kDefaultRuleTargetCondition = 11;

  Game_Class();
  explicit Game_Class(int32_t class_id);
  void initialize(int32_t id) { setup(id); }

  // Class level 1 with the learnings of level 1, the default slots and no equipment.
  void setup(int32_t id);
  // Set up again, then raised to the class's maximum level.
  void reset_to_max_level();

  int32_t get_Level() const { return level; }
  const RPG::Class& get_class() const;
  std::string get_cName() const;
  int32_t get_costume_id() const { return costume_id; }
  void set_costume_id(int32_t value) { costume_id = value; }

  void make_cExp_list();
  // Moves to the class experience `value` (capped at the top level); learns the skills of levels
  // gained, forgets those of levels lost. True when the class level rose.
  bool change_cExp(int32_t value, bool show);
  bool change_cLevel(int32_t value, bool show);

  // The slots of each type, read where they are. Every change goes through a change_ call (or the
  // list of get_all_slots to change), which moves the slots' mark on: a list made from the slots
  // is right while the mark it was made at stays (see Game_Class_SlotLists).
  const std::vector<Game_Class_Slot>& active_slots() const { return slots_.active(); }
  const std::vector<Game_Class_Slot>& passive_slots() const { return slots_.passive(); }
  const std::vector<Game_Class_Slot>& item_slots() const { return slots_.item(); }
  std::vector<Game_Class_Slot>& change_active_slots() { return slots_.change_active(); }
  std::vector<Game_Class_Slot>& change_passive_slots() { return slots_.change_passive(); }
  std::vector<Game_Class_Slot>& change_item_slots() { return slots_.change_item(); }
  uint64_t slots_mark() const { return slots_.mark(); }
  // Active, then passive, then item slots; the first to be changed at once, like a change_ call.
  std::vector<Game_Class_Slot*> get_all_slots();
  std::vector<const Game_Class_Slot*> get_all_slots() const;
  // The skill ids held by the slots, in slot order.
  std::vector<int32_t> get__skills() const;
  // Puts a skill (-1: none) into one of the class's own slots, whatever the other slots hold.
  void set_slot_skill(const Game_Class_Slot& slot, int32_t skill_id);
  // Puts a skill into a slot, unless a slot holds it already.
  void equip_skill(int32_t skill_id, int32_t slot_index, Game_Class_Slot::Type type);
  void add_Skill(const std::vector<int32_t>& ids);
  // Fills open empty slots with learned skills and item slots with the party's item skills.
  void autoequip_skills();
  void setup_slots();
  // Opens and closes the slots for the current level; the types of the slots that opened.
  std::vector<Game_Class_Slot::Type> RefreshSlots();

  int32_t get_power_slots_total_active() const { return open_count(active_slots()); }
  int32_t get_power_slots_total_passive() const { return open_count(passive_slots()); }
  int32_t get_power_slots_total_items() const { return open_count(item_slots()); }
  int32_t get_power_slots_used_active() const { return used_count(active_slots()); }
  int32_t get_power_slots_used_passive() const { return used_count(passive_slots()); }
  int32_t get_power_slots_used_items() const { return used_count(item_slots()); }

  // One entry: the weapon, or null.
  std::vector<const RPG::Weapon*> get_weapons() const;
  // The one weapon slot's weapon; null when empty.
  const RPG::Weapon* get_weapon() const;
  // Armour slots 2 to 4, null where empty.
  std::vector<const RPG::Armor*> get_armors() const;
  // The weapon entry, then the three armour entries.
  std::vector<const RPG::Equip*> get_equips() const;
  // Takes off equipment that left the inventory.
  void discard_equip(const RPG::BaseItem& item);
  // The bonus of the worn weapon and four armours to one characteristic.
  int32_t param_change_equip(int32_t stat) const;
  // The bonuses to two characteristics in one walk over the worn pieces.
  std::pair<int32_t, int32_t> param_change_equip(int32_t first, int32_t second) const;

  // The text colour of a class's hero group.
  static int32_t color(int32_t class_id);
  std::vector<std::string> get_tags() const;
  bool has_tag(std::string_view tag) const;
  std::string ToString() const;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::array<int32_t, max_level + 2> exp_list{};
  std::vector<RPG::Enemy_Action> auto_actions;
  std::vector<int32_t> learned_skills;
  int32_t level = 1;
  int32_t exp = 0;
  int32_t class_id = 0;
  int32_t weapon_id = 0;
  int32_t armor1_id = 0;
  int32_t armor2_id = 0;
  int32_t armor3_id = 0;
  int32_t armor4_id = 0;
  float hp_ratio = 1.0f;
  float mp_ratio = 1.0f;
  int32_t costume_id = 0;

 private:
  Game_Class_SlotLists slots_;

  static int32_t open_count(const std::vector<Game_Class_Slot>& slots);
  static int32_t used_count(const std::vector<Game_Class_Slot>& slots);
  void add_default_rule();
  // Learnings of the database class up to `up_to` not learned yet, in database order.
  std::vector<int32_t> new_learnings(int32_t up_to) const;
  void forget_above_level();
  // Ids held by any item slot.
  std::vector<int32_t> item_slot_skills() const;
  // A random item skill that no item slot holds, -1 when none.
  int32_t random_item_skill(const std::vector<int32_t>& excluded) const;
  static bool fractions_in_record();
};
