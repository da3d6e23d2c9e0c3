/*
 * Computes the point budget of a rank and stores a perk as its base item fields, its own numbers
 * and a counted list of effects.
 */
#include "data/perk.h"

#include "util/binary_extensions.h"

namespace RPG {

int32_t Perk::point_budget(int32_t rank) {
  // Integer division, with pieces that meet: ranks 10 and 11 both give 15, ranks 40 and 41 both
  // give 25.
  if (rank < 11) return rank / 2 + 10;
  if (rank <= 40) return (rank - 10) / 3 + 15;
  return (rank - 40) / 4 + 25;
}

void Perk::binary_write(Common::BinaryWriter& writer) const {
  BaseItem::binary_write(writer);
  writer.WriteInt32(required_rank);
  writer.WriteInt32(cost);
  writer.WriteInt32(static_cast<int32_t>(effects.size()));
  for (const Perk_PerkEffect& effect : effects) {
    writer.WriteInt32(effect.type);
    BinaryExtensions::binary_write(effect.params, writer);
  }
}

void Perk::binary_read(Common::BinaryReader& reader) {
  BaseItem::binary_read(reader);
  required_rank = reader.ReadInt32();
  cost = reader.ReadInt32();
  const int32_t count = reader.ReadCount(8);
  // Reading into a perk already in use replaces its effects instead of adding to them.
  effects.clear();
  for (int32_t i = 0; i < count; ++i) {
    Perk_PerkEffect& effect = effects.emplace_back();
    effect.type = reader.ReadInt32();
    effect.params = BinaryExtensions::ReadArrayInt32(reader);
  }
}

}  // namespace RPG
