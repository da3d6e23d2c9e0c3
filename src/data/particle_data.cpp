/*
 * Stores one kind of particle as a flat run of fields, with five distributions between the name
 * and the graphic name.
 */
#include "data/particle_data.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

void Particle_Data::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(id);
  writer.WriteString(name);
  // The order of this list is the order in the stream; binary_read walks the same list, so a
  // change here must be made there too.
  for (const Dist* dist : {&life, &acceleration_x, &acceleration_y, &opacity, &opacity_change}) {
    dist->binary_write(writer);
  }
  writer.WriteString(graphic_name);
  writer.WriteInt32(floor_y);
  writer.WriteInt32(icon_index);
  writer.WriteInt32(int_a);
}

void Particle_Data::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  name = reader.ReadString();
  for (Dist* dist : {&life, &acceleration_x, &acceleration_y, &opacity, &opacity_change}) dist->binary_read(reader);
  graphic_name = reader.ReadString();
  floor_y = reader.ReadInt32();
  icon_index = reader.ReadInt32();
  int_a = reader.ReadInt32();
}

}  // namespace RPG
