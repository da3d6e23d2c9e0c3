/*
 * Gives a new actor default parameter curves and moves actors to and from their binary form. The
 * records carry no field tags, so the write and read functions must list the same fields in the
 * same order. The parameter table reads and writes itself in the middle of the record.
 */
#include "data/actor.h"

#include "data/record_lists.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

// The curves rise in a straight line, rounded down by integer division. At level 10 kind 0 is 900,
// kind 1 is 180, kinds 2 and 3 are 15 + 50 / 4 = 27, and kinds 4 and 5 are 45.
Actor::Actor() : parameters(kParameterKinds, kLevels) {
  for (int32_t level = 0; level < kLevels; ++level) {
    parameters.set(0, level, 0, 400 + 50 * level);
    parameters.set(1, level, 0, 80 + 10 * level);
    for (int32_t kind : {2, 3}) parameters.set(kind, level, 0, 15 + 5 * level / 4);
    for (int32_t kind : {4, 5}) parameters.set(kind, level, 0, 20 + 5 * level / 2);
  }
}

std::vector<std::shared_ptr<Actor>> Actor::LoadArray(Common::BinaryReader& reader) {
  return RecordLists::ReadShared<Actor>(reader);
}

void Actor::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(id);
  writer.WriteString(name);
  writer.WriteInt32(class_id);
  writer.WriteInt32(initial_level);
  writer.WriteInt32(int_a);
  writer.WriteInt32(int_b);
  writer.WriteString(character_name);
  writer.WriteInt32(character_index);
  writer.WriteString(face_name);
  writer.WriteInt32(face_index);
  parameters.binary_write(writer);
  for (int32_t value : {int_c, int_d, int_e, int_f, int_g}) writer.WriteInt32(value);
  for (bool flag : {flag_a, flag_b, flag_c, flag_d, flag_e, flag_f}) writer.WriteBoolean(flag);
}

void Actor::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  name = reader.ReadString();
  class_id = reader.ReadInt32();
  initial_level = reader.ReadInt32();
  int_a = reader.ReadInt32();
  int_b = reader.ReadInt32();
  character_name = reader.ReadString();
  character_index = reader.ReadInt32();
  face_name = reader.ReadString();
  face_index = reader.ReadInt32();
  parameters.binary_read(reader);
  // The pointers let the loop fill the members in the order in which they were written.
  for (int32_t* value : {&int_c, &int_d, &int_e, &int_f, &int_g}) *value = reader.ReadInt32();
  for (bool* flag : {&flag_a, &flag_b, &flag_c, &flag_d, &flag_e, &flag_f}) *flag = reader.ReadBoolean();
}

}  // namespace RPG
