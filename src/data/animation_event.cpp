/*
 * Builds animation events and carries them to and from the binary data stream. Writer and reader
 * go through the fields in one fixed order with no field tags, so a change to one needs the same
 * change at the same place in the other. Both enums travel as int32 and each offset as three
 * singles. Reading leaves `started` as it was.
 */
#include "data/animation_event.h"

#include <utility>

#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

namespace {

void WriteVector(Common::BinaryWriter& writer, const platform::Vector3& vector) {
  for (float value : {vector.X, vector.Y, vector.Z}) writer.WriteSingle(value);
}

platform::Vector3 ReadVector(Common::BinaryReader& reader) {
  // The reads stand in statements of their own so that x leaves the stream before y; the last may
  // sit inside the braces because a braced list is evaluated from left to right.
  const float x = reader.ReadSingle();
  const float y = reader.ReadSingle();
  return {x, y, reader.ReadSingle()};
}

}  // namespace

// `name` is not among the arguments and stays empty, so an event built here has no registry key
// until one is assigned.
AnimationEvent::AnimationEvent(std::string text_, float start_time_, float end_time_, EventType event_type_,
                               RelativeTo relative_from_, RelativeTo relative_to_, platform::Vector3 from_offset_,
                               platform::Vector3 to_offset_, float start_angle_, float end_angle_, int32_t index_,
                               float float_c_, int32_t position_slot_, std::array<int32_t, 2> pair_)
    : text(std::move(text_)),
      event_type(event_type_),
      start_time(start_time_),
      end_time(end_time_),
      relative_from(relative_from_),
      relative_to(relative_to_),
      from_offset(from_offset_),
      to_offset(to_offset_),
      start_angle(start_angle_),
      end_angle(end_angle_),
      index(index_),
      float_c(float_c_),
      position_slot(position_slot_),
      pair(pair_) {}

void AnimationEvent::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteString(name);
  writer.WriteString(text);
  writer.WriteInt32(static_cast<int32_t>(event_type));
  writer.WriteSingle(start_time);
  writer.WriteSingle(end_time);
  writer.WriteInt32(static_cast<int32_t>(relative_from));
  writer.WriteInt32(static_cast<int32_t>(relative_to));
  WriteVector(writer, from_offset);
  WriteVector(writer, to_offset);
  writer.WriteSingle(start_angle);
  writer.WriteSingle(end_angle);
  writer.WriteInt32(index);
  writer.WriteSingle(float_c);
  writer.WriteInt32(position_slot);
  for (int32_t value : pair) writer.WriteInt32(value);
}

void AnimationEvent::binary_read(Common::BinaryReader& reader) {
  name = reader.ReadString();
  text = reader.ReadString();
  // The cast accepts every stored number: a value outside the named kinds is kept and goes back to
  // the stream unchanged.
  event_type = static_cast<EventType>(reader.ReadInt32());
  start_time = reader.ReadSingle();
  end_time = reader.ReadSingle();
  relative_from = static_cast<RelativeTo>(reader.ReadInt32());
  relative_to = static_cast<RelativeTo>(reader.ReadInt32());
  from_offset = ReadVector(reader);
  to_offset = ReadVector(reader);
  start_angle = reader.ReadSingle();
  end_angle = reader.ReadSingle();
  index = reader.ReadInt32();
  float_c = reader.ReadSingle();
  position_slot = reader.ReadInt32();
  // The array has a fixed length of two, so no count stands before its values.
  for (int32_t& value : pair) value = reader.ReadInt32();
}

}  // namespace RPG
