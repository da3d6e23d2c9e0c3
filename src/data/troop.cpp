/*
 * Reads and writes encounters as a flat run of fields with no names or tags. A troop writes its
 * own fields, then its lists of members and pages; a page nests its condition and its command list
 * in the same way. Each read must therefore take the fields in exactly the order and types of its
 * write. Reading does not digest the commands; that is a separate pass from the troop down to each
 * page.
 */
#include "data/troop.h"

#include "data/record_lists.h"

namespace RPG {

void Member::binary_write(Common::BinaryWriter& writer) const {
  for (int32_t value : {enemy_id, x, y}) writer.WriteInt32(value);
  writer.WriteBoolean(hidden);
  writer.WriteBoolean(immortal);
}

void Member::binary_read(Common::BinaryReader& reader) {
  // The list holds addresses, so the loop fills the fields themselves, in list order.
  for (int32_t* value : {&enemy_id, &x, &y}) *value = reader.ReadInt32();
  hidden = reader.ReadBoolean();
  immortal = reader.ReadBoolean();
}

void Page_Condition::binary_write(Common::BinaryWriter& writer) const {
  // The five flags are stored together ahead of the numbers they switch on.
  for (bool flag : {turn_ending, turn_valid, enemy_valid, actor_valid, switch_valid}) writer.WriteBoolean(flag);
  for (int32_t value : {turn_a, turn_b, enemy_index, enemy_hp, actor_id, actor_hp, switch_id}) {
    writer.WriteInt32(value);
  }
}

void Page_Condition::binary_read(Common::BinaryReader& reader) {
  for (bool* flag : {&turn_ending, &turn_valid, &enemy_valid, &actor_valid, &switch_valid}) {
    *flag = reader.ReadBoolean();
  }
  for (int32_t* value : {&turn_a, &turn_b, &enemy_index, &enemy_hp, &actor_id, &actor_hp, &switch_id}) {
    *value = reader.ReadInt32();
  }
}

// The qualifier is needed: inside the class the plain name would find this method, which takes no
// argument.
void Page::DigestParameters() { RPG::DigestParameters(list); }

void Page::binary_write(Common::BinaryWriter& writer) const {
  condition.binary_write(writer);
  writer.WriteInt32(span);
  RecordLists::Write(writer, list);
}

void Page::binary_read(Common::BinaryReader& reader) {
  condition.binary_read(reader);
  span = reader.ReadInt32();
  list = RecordLists::Read<EventCommand>(reader);
}

std::vector<std::shared_ptr<Troop>> Troop::LoadArray(Common::BinaryReader& reader) {
  return RecordLists::ReadShared<Troop>(reader);
}

void Troop::DigestParameters() {
  for (Page& page : pages) page.DigestParameters();
}

void Troop::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(id);
  writer.WriteString(name);
  RecordLists::Write(writer, members);
  RecordLists::Write(writer, pages);
}

void Troop::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  name = reader.ReadString();
  members = RecordLists::Read<Member>(reader);
  // The assignment replaces the one blank page a new troop starts with.
  pages = RecordLists::Read<Page>(reader);
}

}  // namespace RPG
