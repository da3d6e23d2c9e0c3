#include "state/game_class_slot.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"

void Game_Class_Slot::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(type);
  writer.WriteBoolean(is_open);
  writer.WriteInt32(open_level);
  writer.WriteInt32(skill_id);
}

void Game_Class_Slot::binary_read(Common::BinaryReader& reader) {
  type = static_cast<Type>(reader.ReadInt32());
  is_open = reader.ReadBoolean();
  open_level = reader.ReadInt32();
  skill_id = reader.ReadInt32();
}
