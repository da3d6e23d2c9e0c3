/*
 * Stores an emitter as id, name and kind followed by five distributions, whose list order is the
 * stream order and must match in both methods.
 */
#include "data/particle_generator_data.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

void Particle_Generator_Data::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(id);
  writer.WriteString(name);
  writer.WriteInt32(kind);
  for (const Dist* dist : {&x_offset, &y_offset, &speed, &angle, &rate}) dist->binary_write(writer);
}

void Particle_Generator_Data::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  name = reader.ReadString();
  // Kept as read, without a check against kPointGenerator.
  kind = reader.ReadInt32();
  for (Dist* dist : {&x_offset, &y_offset, &speed, &angle, &rate}) dist->binary_read(reader);
}

}  // namespace RPG
