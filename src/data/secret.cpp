/*
 * Turns seven integers into text or into seven int32 values in a row, with no count in front, so
 * writer and reader must list them in the same order.
 */
#include "data/secret.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

std::string Secret::ToString() const {
  // The first value goes in without a separator, giving "1, 2, 3" and so on.
  std::string text = std::to_string(value_1);
  for (int32_t value : {value_2, value_3, value_4, value_5, value_6, value_7}) text += ", " + std::to_string(value);
  return text;
}

void Secret::binary_write(Common::BinaryWriter& writer) const {
  for (int32_t value : {value_1, value_2, value_3, value_4, value_5, value_6, value_7}) writer.WriteInt32(value);
}

void Secret::binary_read(Common::BinaryReader& reader) {
  for (int32_t* value : {&value_1, &value_2, &value_3, &value_4, &value_5, &value_6, &value_7}) {
    *value = reader.ReadInt32();
  }
}

}  // namespace RPG
