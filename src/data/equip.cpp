/*
 * Saves and loads equipment and weapon records as a plain run of values without tags, each class
 * handing the shared part to its base first. Reads must therefore mirror writes exactly, base
 * fields included.
 */
#include "data/equip.h"

#include "util/binary_extensions.h"

namespace RPG {

void Equip::binary_write(Common::BinaryWriter& writer) const {
  BaseItem::binary_write(writer);
  writer.WriteInt32(price);
  writer.WriteInt32(int_b);
  writer.WriteInt32(int_c);
  writer.WriteInt32(int_d);
  BinaryExtensions::binary_write(element_set, writer);
  BinaryExtensions::binary_write(state_set, writer);
}

void Equip::binary_read(Common::BinaryReader& reader) {
  BaseItem::binary_read(reader);
  price = reader.ReadInt32();
  int_b = reader.ReadInt32();
  int_c = reader.ReadInt32();
  int_d = reader.ReadInt32();
  element_set = BinaryExtensions::ReadArrayInt32(reader);
  state_set = BinaryExtensions::ReadArrayInt32(reader);
}

void Weapon::binary_write(Common::BinaryWriter& writer) const {
  Equip::binary_write(writer);
  writer.WriteInt32(animation_id);
  writer.WriteInt32(animation_param);
  writer.WriteString(clip_name);
}

void Weapon::binary_read(Common::BinaryReader& reader) {
  // The base part has to be consumed first: animation_id comes straight after state_set in the
  // stream.
  Equip::binary_read(reader);
  animation_id = reader.ReadInt32();
  animation_param = reader.ReadInt32();
  clip_name = reader.ReadString();
}

}  // namespace RPG
