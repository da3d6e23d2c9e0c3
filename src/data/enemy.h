#pragma once
// A monster: names and graphic, base values, resistances, conditional actions, drops and tags.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/enemy_action.h"
#include "data/table.h"
#include "util/ibinarizable.h"

namespace RPG {

// An item, weapon or armour the enemy may leave behind.
class Enemy_DropItem : public IBinarizable {
 public:
  enum Kind : int32_t { Nothing = 0, Item = 1, Weapon = 2, Armor = 3 };

  Enemy_DropItem() = default;
  explicit Enemy_DropItem(Common::BinaryReader& reader) { binary_read(reader); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t kind = Nothing;
  int32_t item_id = 1;
  // Copies added for each successful roll.
  int32_t quantity = 1;
  // Percent: a roll succeeds when a random integer from 0 to 99 is below it.
  int32_t chance = 100;
  int32_t rolls = 1;
};

class Enemy : public IBinarizable {
 public:
  // A first int32 above this is a version marker, not an id.
  static constexpr int32_t kLastPlainId = 999;
  // The marker written before an id above the plain ids.
  static constexpr int32_t kVersionMarker = 1000;
  // The tag that carries `level`, followed by the level as a whole number.
  static constexpr const char* kLevelTagPrefix = "LVL:";

  Enemy() = default;
  explicit Enemy(Common::BinaryReader& reader) { binary_read(reader); }

  // A deep copy through the file form: `level` keeps only its whole part.
  std::unique_ptr<Enemy> binary_clone() const;
  // The battler's level.
  int32_t level_int() const;

  // The id alone, or behind the version marker when it is above the plain ids, and the level as
  // an extra tag.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t id = 0;
  std::string name;
  // The name shown to the player.
  std::string display_name;
  std::string battler_name;
  // 0 copied into the battler when set up or transformed; 1 to 8 the bases of mig, luk, cha, ski,
  // hea, cons, rfx and agi (3 also of MP, 5 of HP); 9 experience; 10 gold.
  std::array<int32_t, 11> stats{0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
  std::vector<Enemy_DropItem> drop_items;
  // Starts a battle with 0 MP instead of its maximum.
  bool no_initial_mp = false;
  bool flag_b = false;
  bool flag_c = false;
  // Rank by element id; ids beyond the table have rank 3.
  Table element_ranks{1};
  // A state id occurs once per point of resistance to it.
  std::vector<int32_t> state_resist;
  std::vector<Enemy_Action> actions;
  std::string text_d;
  // Weapons are indexed by id - 1; below 1 means none.
  int32_t weapon_id = -1;
  bool hidden_hp = false;
  int32_t int_b = 0;
  std::vector<std::string> tags;
  // Stored in the file as a tag, as a whole number.
  float level = 0;

 private:
  void write_tags(Common::BinaryWriter& writer) const;
  void read_tags(Common::BinaryReader& reader);
};

}  // namespace RPG
