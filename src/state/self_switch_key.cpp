/*
 * Stores a self switch key as three fields in a fixed order; binary_read must mirror binary_write,
 * or whatever follows in the stream is misread.
 */
#include "state/self_switch_key.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"

SelfSwitchKey::SelfSwitchKey(Common::BinaryReader& reader) { binary_read(reader); }

void SelfSwitchKey::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(map_id);
  writer.WriteInt32(event_id);
  writer.WriteChar(letter);
}

void SelfSwitchKey::binary_read(Common::BinaryReader& reader) {
  map_id = reader.ReadInt32();
  event_id = reader.ReadInt32();
  letter = reader.ReadChar();
}
