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
  const float x = reader.ReadSingle();
  const float y = reader.ReadSingle();
  return {x, y, reader.ReadSingle()};
}

}  // namespace

AnimationEvent::AnimationEvent(std::string text, float start_time, float end_time, EventType event_type,
                               RelativeTo relative_from, RelativeTo relative_to, platform::Vector3 from_offset,
                               platform::Vector3 to_offset, float start_angle, float end_angle, int32_t index,
                               float float_c, int32_t position_slot, std::array<int32_t, 2> pair)
    : text(std::move(text)),
      event_type(event_type),
      start_time(start_time),
      end_time(end_time),
      relative_from(relative_from),
      relative_to(relative_to),
      from_offset(from_offset),
      to_offset(to_offset),
      start_angle(start_angle),
      end_angle(end_angle),
      index(index),
      float_c(float_c),
      position_slot(position_slot),
      pair(pair) {}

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
  for (int32_t& value : pair) value = reader.ReadInt32();
}

}  // namespace RPG
