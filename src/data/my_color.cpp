/*
 * Stores a colour as four consecutive floats without clamping, so a component above 1.0 or below 0
 * is written and read as it is.
 */
#include "data/my_color.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

void MyColor::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteSingle(red);
  writer.WriteSingle(green);
  writer.WriteSingle(blue);
  writer.WriteSingle(alpha);
}

void MyColor::binary_read(Common::BinaryReader& reader) {
  red = reader.ReadSingle();
  green = reader.ReadSingle();
  blue = reader.ReadSingle();
  alpha = reader.ReadSingle();
}

}  // namespace RPG
