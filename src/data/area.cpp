/*
 * Loads, stores and tests map rectangles that carry encounter lists. The two binary methods share
 * one untagged field order and must change together.
 */
#include "data/area.h"

#include "data/record_lists.h"
#include "util/binary_extensions.h"

namespace RPG {

std::vector<std::shared_ptr<Area>> Area::LoadArray(Common::BinaryReader& reader) {
  return RecordLists::ReadShared<Area>(reader);
}

// The left and top edges belong to the area, the right and bottom ones do not: x 3 with width 2
// covers columns 3 and 4. A width or height of 0 or less contains no tile.
bool Area::contains(int32_t current_map_id, int32_t px, int32_t py) const {
  // 64-bit sums: a rectangle at the edge of the integer range must not wrap round.
  return current_map_id == map_id && rect.x <= px && px < int64_t{rect.x} + rect.width && rect.y <= py &&
         py < int64_t{rect.y} + rect.height;
}

void Area::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(id);
  writer.WriteString(name);
  writer.WriteInt32(map_id);
  for (int32_t value : {rect.x, rect.y, rect.width, rect.height}) writer.WriteInt32(value);
  BinaryExtensions::binary_write(encounter_list, writer);
  writer.WriteInt32(int_a);
  writer.WriteInt32(group);
}

void Area::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  name = reader.ReadString();
  map_id = reader.ReadInt32();
  for (int32_t* value : {&rect.x, &rect.y, &rect.width, &rect.height}) *value = reader.ReadInt32();
  encounter_list = BinaryExtensions::ReadListInt32(reader);
  int_a = reader.ReadInt32();
  group = reader.ReadInt32();
}

}  // namespace RPG
