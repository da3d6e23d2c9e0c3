#pragma once
// Equipment: weapons and armours. An armour adds nothing to the equipment fields.
#include <cstdint>
#include <string>
#include <vector>

#include "data/base_item.h"

namespace RPG {

class Equip : public BaseItem {
 public:
  using BaseItem::BaseItem;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t price = 0;  // in gold
  // Kept and written back.
  int32_t int_b = 0;
  int32_t int_c = 0;
  int32_t int_d = 0;
  std::vector<int32_t> element_set;
  std::vector<int32_t> state_set;
};

class Weapon : public Equip {
 public:
  // The battle clip of a plain attack when the weapon names none.
  static constexpr const char* kDefaultClip = "attack";

  using Equip::Equip;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t animation_id = 0;  // battle animation of a plain attack
  int32_t animation_param = 0;
  std::string clip_name = kDefaultClip;
};

class Armor : public Equip {
 public:
  using Equip::Equip;
};

}  // namespace RPG
