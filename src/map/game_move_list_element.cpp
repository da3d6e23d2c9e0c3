/*
 * Saves and loads one follower step; the code goes first and alone decides whether offsets, a flag
 * or nothing follows it.
 */
#include "map/game_move_list_element.h"

#include "util/binary_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

void Game_MoveListElement::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(code);
  if (code <= 0) return;
  if (code == kJump) {
    BinaryExtensions::binary_write(std::get<std::vector<int32_t>>(parameter), writer);
  } else if (code % 2 == 0) {
    writer.WriteBoolean(std::get<bool>(parameter));
  }
}

void Game_MoveListElement::binary_read(Common::BinaryReader& reader) {
  code = reader.ReadInt32();
  // Drops the parameter of an earlier read, since diagonal codes and codes of zero or less bring
  // none.
  parameter = std::monostate();
  if (code <= 0) return;
  if (code == kJump) {
    parameter = BinaryExtensions::ReadArrayInt32(reader);
  } else if (code % 2 == 0) {
    parameter = reader.ReadBoolean();
  }
}
