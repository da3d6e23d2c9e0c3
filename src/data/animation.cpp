/*
 * Stores animations as nested records: an Animation writes its own fields, then its lists of
 * frames and timings, each of which handles its own part. Fields are untagged, so every write and
 * read pair must keep the same order.
 */
#include "data/animation.h"

#include "data/record_lists.h"

namespace RPG {

void Frame::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(int_a);
  cell_data.binary_write(writer);
}

void Frame::binary_read(Common::BinaryReader& reader) {
  int_a = reader.ReadInt32();
  cell_data.binary_read(reader);
}

void Timing::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(frame);
  if (se) {
    se->binary_write(writer);
  } else {
    // An empty sound still fills its place in the record, because the reader expects one before
    // the flash fields.
    AudioFile::WriteEmpty(writer);
  }
  writer.WriteInt32(flash_scope);
  flash_color.binary_write(writer);
  writer.WriteInt32(flash_duration);
}

void Timing::binary_read(Common::BinaryReader& reader) {
  frame = reader.ReadInt32();
  // A sound object is built whatever was stored, so after reading se has a value even if the
  // timing was written without one.
  se.emplace(reader);
  flash_scope = reader.ReadInt32();
  flash_color.binary_read(reader);
  flash_duration = reader.ReadInt32();
}

std::vector<std::shared_ptr<Animation>> Animation::LoadArray(Common::BinaryReader& reader) {
  return RecordLists::ReadShared<Animation>(reader);
}

void Animation::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(id);
  writer.WriteString(name);
  writer.WriteString(animation1_name);
  writer.WriteInt32(animation1_hue);
  writer.WriteString(animation2_name);
  writer.WriteInt32(animation2_hue);
  writer.WriteInt32(position);
  // frame_max is stored separately from the frame list, and nothing here makes the two agree.
  writer.WriteInt32(frame_max);
  RecordLists::Write(writer, frames);
  RecordLists::Write(writer, timings);
}

void Animation::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  name = reader.ReadString();
  animation1_name = reader.ReadString();
  animation1_hue = reader.ReadInt32();
  animation2_name = reader.ReadString();
  animation2_hue = reader.ReadInt32();
  position = reader.ReadInt32();
  frame_max = reader.ReadInt32();
  frames = RecordLists::Read<Frame>(reader);
  timings = RecordLists::Read<Timing>(reader);
}

}  // namespace RPG
