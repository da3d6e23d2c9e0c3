/*
 * Stores one record as id, name, trigger, switch id and command list, leaving the list's own
 * layout to RecordLists; the write and read sequences must change together.
 */
#include "data/common_event.h"

#include "data/record_lists.h"

namespace RPG {

CommonEvent::CommonEvent() : list(1) {}

std::vector<CommonEvent> CommonEvent::LoadArray(Common::BinaryReader& reader) {
  return RecordLists::Read<CommonEvent>(reader);
}

void CommonEvent::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(id);
  writer.WriteString(name);
  writer.WriteInt32(trigger);
  writer.WriteInt32(switch_id);
  RecordLists::Write(writer, list);
}

void CommonEvent::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  name = reader.ReadString();
  trigger = reader.ReadInt32();
  switch_id = reader.ReadInt32();
  // Replaces the constructor's single empty command rather than appending to it.
  list = RecordLists::Read<EventCommand>(reader);
}

}  // namespace RPG
