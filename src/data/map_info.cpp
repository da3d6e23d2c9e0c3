/*
 * Stores a map info as an untagged run of fields: the name, two integers, a flag, two more
 * integers. Nothing marks where a field begins, so both methods must keep this order.
 */
#include "data/map_info.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

void MapInfo::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteString(name);
  writer.WriteInt32(info_int_a);
  writer.WriteInt32(info_int_b);
  writer.WriteBoolean(info_flag);
  writer.WriteInt32(info_int_c);
  writer.WriteInt32(info_int_d);
}

void MapInfo::binary_read(Common::BinaryReader& reader) {
  name = reader.ReadString();
  info_int_a = reader.ReadInt32();
  info_int_b = reader.ReadInt32();
  info_flag = reader.ReadBoolean();
  info_int_c = reader.ReadInt32();
  info_int_d = reader.ReadInt32();
}

}  // namespace RPG
