/*
 * Reads and writes the state record as a plain sequence of fields. Nothing in the stream names a
 * field, so binary_write and binary_read must keep the same order and types; a change to one alone
 * shifts whatever is read after it.
 */
#include "data/state.h"

#include "util/binary_extensions.h"

namespace RPG {

std::vector<std::unique_ptr<State>> State::LoadArray(Common::BinaryReader& reader) {
  return BinaryExtensions::ReadRecordList<State>(reader);
}

void State::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(id);
  writer.WriteString(name);
  writer.WriteInt32(icon_index);
  writer.WriteInt32(restriction);
  writer.WriteInt32(priority);
  writer.WriteString(display_name);
  BinaryExtensions::binary_write(param_list, writer);
  writer.WriteInt32(int_c);
  // The order inside the braces is the stored order, here and in the loops below, so sorting or
  // regrouping the names changes the format.
  for (bool flag : {flag_a, offset_enabled, battler_duration, flag_d, clear_removes, flag_f}) writer.WriteBoolean(flag);
  writer.WriteInt32(duration);
  writer.WriteInt32(int_e);
  for (const std::string* text : {&text_1, &text_2, &text_3, &text_4}) writer.WriteString(*text);
  BinaryExtensions::binary_write(element_list, writer);
  BinaryExtensions::binary_write(offset_states, writer);
  writer.WriteString(text_e);
  for (int32_t value : {int_f, hp_slip, int_h, mp_slip, int_j, int_k}) writer.WriteInt32(value);
}

void State::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  name = reader.ReadString();
  icon_index = reader.ReadInt32();
  restriction = reader.ReadInt32();
  priority = reader.ReadInt32();
  display_name = reader.ReadString();
  // The list is replaced, not appended to, so reading into a used record leaves no old entries.
  param_list = BinaryExtensions::ReadListInt32(reader);
  int_c = reader.ReadInt32();
  // Pointers let the loop assign to the members themselves; a list of plain values would hold
  // copies.
  for (bool* flag : {&flag_a, &offset_enabled, &battler_duration, &flag_d, &clear_removes, &flag_f}) {
    *flag = reader.ReadBoolean();
  }
  duration = reader.ReadInt32();
  int_e = reader.ReadInt32();
  for (std::string* text : {&text_1, &text_2, &text_3, &text_4}) *text = reader.ReadString();
  element_list = BinaryExtensions::ReadListInt32(reader);
  offset_states = BinaryExtensions::ReadListInt32(reader);
  text_e = reader.ReadString();
  for (int32_t* value : {&int_f, &hp_slip, &int_h, &mp_slip, &int_j, &int_k}) *value = reader.ReadInt32();
}

}  // namespace RPG
