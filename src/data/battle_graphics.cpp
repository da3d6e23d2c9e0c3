/*
 * Stores a battler's name, three integer points and two singles. Looping over the points'
 * addresses keeps the order a, b, c alike in both methods; a new field needs the same place in
 * each.
 */
#include "data/battle_graphics.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

void BattleGraphics::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteString(name);
  for (const platform::Point* point : {&point_a, &point_b, &point_c}) {
    writer.WriteInt32(point->X);
    writer.WriteInt32(point->Y);
  }
  writer.WriteSingle(float_a);
  writer.WriteSingle(float_b);
}

void BattleGraphics::binary_read(Common::BinaryReader& reader) {
  name = reader.ReadString();
  for (platform::Point* point : {&point_a, &point_b, &point_c}) {
    point->X = reader.ReadInt32();
    point->Y = reader.ReadInt32();
  }
  float_a = reader.ReadSingle();
  float_b = reader.ReadSingle();
}

}  // namespace RPG
