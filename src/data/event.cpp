/*
 * Stores map events in a binary stream and passes digest calls down to their commands. An event
 * writes its own fields and its pages; each page in turn writes its command list, move route,
 * graphic and condition. The stream carries no field names, so every read method must take the
 * same types in the same order as its write method. Digesting changes the pages in place and
 * travels the same tree, from event to page to route and commands.
 */
#include "data/event.h"

#include "data/record_lists.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

void Event_Page_Graphic::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(tile_id);
  writer.WriteString(character_name);
  writer.WriteInt32(character_index);
  writer.WriteInt32(direction);
  writer.WriteInt32(pattern);
}

void Event_Page_Graphic::binary_read(Common::BinaryReader& reader) {
  tile_id = reader.ReadInt32();
  character_name = reader.ReadString();
  character_index = reader.ReadInt32();
  direction = reader.ReadInt32();
  pattern = reader.ReadInt32();
}

void Event_Page_Condition::binary_write(Common::BinaryWriter& writer) const {
  // The six flags go out as consecutive booleans ahead of the ids. The order inside the braces is
  // the stream order and must match the loop in binary_read.
  for (bool flag : {switch1_valid, switch2_valid, variable_valid, self_switch_valid, item_valid, actor_valid}) {
    writer.WriteBoolean(flag);
  }
  writer.WriteInt32(switch1_id);
  writer.WriteInt32(switch2_id);
  writer.WriteInt32(variable_id);
  writer.WriteInt32(variable_value);
  writer.WriteChar(self_switch_ch);
  writer.WriteInt32(item_id);
  writer.WriteInt32(actor_id);
}

void Event_Page_Condition::binary_read(Common::BinaryReader& reader) {
  // Pointers are needed here: a braced list of bools would hold copies, and the values read would
  // never reach the members.
  for (bool* flag : {&switch1_valid, &switch2_valid, &variable_valid, &self_switch_valid, &item_valid, &actor_valid}) {
    *flag = reader.ReadBoolean();
  }
  switch1_id = reader.ReadInt32();
  switch2_id = reader.ReadInt32();
  variable_id = reader.ReadInt32();
  variable_value = reader.ReadInt32();
  self_switch_ch = reader.ReadChar();
  item_id = reader.ReadInt32();
  actor_id = reader.ReadInt32();
}

void Event_Page::DigestParameters() {
  move_route.DigestParameters();
  // The qualifier is required, because inside this class the plain name finds the member function
  // without parameters and hides the overload that takes a list.
  RPG::DigestParameters(list);
}

void Event_Page::ReverseDigest() {
  move_route.ReverseDigest();
  RPG::ReverseDigest(list);
}

void Event_Page::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(trigger);
  writer.WriteBoolean(step_anime);
  writer.WriteInt32(move_frequency);
  writer.WriteInt32(priority_type);
  writer.WriteBoolean(walk_anime);
  writer.WriteInt32(move_speed);
  writer.WriteBoolean(through);
  writer.WriteInt32(move_type);
  writer.WriteBoolean(direction_fix);
  RecordLists::Write(writer, list);
  move_route.binary_write(writer);
  graphic.binary_write(writer);
  condition.binary_write(writer);
}

void Event_Page::binary_read(Common::BinaryReader& reader) {
  trigger = reader.ReadInt32();
  step_anime = reader.ReadBoolean();
  move_frequency = reader.ReadInt32();
  priority_type = reader.ReadInt32();
  walk_anime = reader.ReadBoolean();
  move_speed = reader.ReadInt32();
  through = reader.ReadBoolean();
  move_type = reader.ReadInt32();
  direction_fix = reader.ReadBoolean();
  list = RecordLists::Read<EventCommand>(reader);
  move_route.binary_read(reader);
  graphic.binary_read(reader);
  condition.binary_read(reader);
}

Event::Event() : pages(1) {}

void Event::DigestParameters() {
  for (Event_Page& page : pages) page.DigestParameters();
}

void Event::ReverseDigest() {
  for (Event_Page& page : pages) page.ReverseDigest();
}

void Event::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(id);
  writer.WriteInt32(x);
  writer.WriteInt32(y);
  writer.WriteBoolean(static_event);
  writer.WriteBoolean(needs_update);
  RecordLists::Write(writer, pages);
  writer.WriteString(name);
}

void Event::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  x = reader.ReadInt32();
  y = reader.ReadInt32();
  static_event = reader.ReadBoolean();
  needs_update = reader.ReadBoolean();
  // The list read replaces the default page made by the constructor, so that page does not remain
  // in front of the loaded ones.
  pages = RecordLists::Read<Event_Page>(reader);
  name = reader.ReadString();
}

}  // namespace RPG
