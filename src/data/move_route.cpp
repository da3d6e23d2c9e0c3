/*
 * Stores move routes and their commands as untagged fields, so each read must mirror its write
 * step by step, and hands a route's digesting on to its commands.
 */
#include "data/move_route.h"

#include "data/record_lists.h"
#include "util/binary_extensions.h"

namespace RPG {

void MoveCommand::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(code);
  // The value lists, the move lists and the parameter types follow the code in this order, which
  // binary_read repeats.
  write_value_lists(writer);
  write_move_lists(writer);
  BinaryExtensions::binary_write(param_types, writer);
}

void MoveCommand::binary_read(Common::BinaryReader& reader) {
  code = reader.ReadInt32();
  read_value_lists(reader);
  read_move_lists(reader);
  param_types = BinaryExtensions::ReadArrayInt32(reader);
}

// The single command has code 0, so a new route ends at its first command.
MoveRoute::MoveRoute() : list(1) {}

void MoveRoute::DigestParameters() {
  for (MoveCommand& command : list) command.DigestParameters();
}

void MoveRoute::ReverseDigest() {
  for (MoveCommand& command : list) command.ReverseDigest();
}

void MoveRoute::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteBoolean(repeat);
  writer.WriteBoolean(skippable);
  writer.WriteBoolean(wait);
  RecordLists::Write(writer, list);
}

void MoveRoute::binary_read(Common::BinaryReader& reader) {
  repeat = reader.ReadBoolean();
  skippable = reader.ReadBoolean();
  wait = reader.ReadBoolean();
  list = RecordLists::Read<MoveCommand>(reader);
}

}  // namespace RPG
