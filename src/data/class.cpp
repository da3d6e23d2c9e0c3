/*
 * Turns class records and their learnings into a flat run of binary fields and back. No field name
 * or version goes with the values, so each write method and its read method must handle the same
 * fields in the same order.
 */
#include "data/class.h"

#include "data/record_lists.h"
#include "util/binary_extensions.h"

namespace RPG {

void Learning::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(level);
  writer.WriteInt32(skill_id);
}

void Learning::binary_read(Common::BinaryReader& reader) {
  level = reader.ReadInt32();
  skill_id = reader.ReadInt32();
}

std::vector<std::shared_ptr<Class>> Class::LoadArray(Common::BinaryReader& reader) {
  return RecordLists::ReadShared<Class>(reader);
}

void Class::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(id);
  writer.WriteString(name);
  writer.WriteInt32(int_a);
  BinaryExtensions::binary_write(int_list_a, writer);
  BinaryExtensions::binary_write(int_list_b, writer);
  element_ranks.binary_write(writer);
  table_b.binary_write(writer);
  RecordLists::Write(writer, learnings);
  writer.WriteBoolean(flag_a);
  writer.WriteString(text_a);
}

// The lists and learnings are replaced by newly read ones, while the two tables read themselves in
// place. A field added here needs its twin at the same position in binary_write.
void Class::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  name = reader.ReadString();
  int_a = reader.ReadInt32();
  int_list_a = BinaryExtensions::ReadListInt32(reader);
  int_list_b = BinaryExtensions::ReadListInt32(reader);
  element_ranks.binary_read(reader);
  table_b.binary_read(reader);
  learnings = RecordLists::Read<Learning>(reader);
  flag_a = reader.ReadBoolean();
  text_a = reader.ReadString();
}

}  // namespace RPG
