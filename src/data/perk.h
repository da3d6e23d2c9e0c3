#pragma once
// A perk: a passive bonus a unit equips within a point budget that grows with its rank. The battle
// rules look its effects up by effect type.
#include <cstdint>
#include <vector>

#include "data/base_item.h"

namespace RPG {

// One effect of a perk, written by the perk as its type and its parameter list.
struct Perk_PerkEffect {
  int32_t type = 1;  // an RPG::Perk::EffectType; the numbering belongs to the battle rules
  std::vector<int32_t> params = std::vector<int32_t>(5, 0);
};

class Perk : public BaseItem {
 public:
  using EffectType = int32_t;

  using BaseItem::BaseItem;

  // The perk points of a unit of rank `rank`: r / 2 + 10 up to rank 10, (r - 10) / 3 + 15 up to
  // rank 40, (r - 40) / 4 + 25 above.
  static int32_t point_budget(int32_t rank);

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t required_rank = 0;  // lowest rank that can equip the perk
  int32_t cost = 0;           // perk points taken while equipped
  std::vector<Perk_PerkEffect> effects;
};

}  // namespace RPG
