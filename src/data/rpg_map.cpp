/*
 * Builds maps from a seed or a size, and moves them to and from the binary form field by field, so
 * binary_write and binary_read must keep the same order. A map that was just built or read holds
 * its events in transfer_; DigestParameters has to run before events can be used. From then on
 * binary_write takes the events from there instead.
 */
#include "data/rpg_map.h"

#include "data/record_lists.h"
#include "util/binary_extensions.h"
#include "util/random.h"

namespace RPG {

void RumblePoint::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(radius);
  writer.WriteInt32(event_id);
}

void RumblePoint::binary_read(Common::BinaryReader& reader) {
  radius = reader.ReadInt32();
  event_id = reader.ReadInt32();
}

// Width, height and tiles are drawn from one generator in this order, so changing the order
// changes the map a seed gives. The empty transfer_ leaves the new map undigested, like one that
// was read.
Map::Map(int32_t seed) : encounter_step(0), transfer_(TransferEvents{}) {
  Random generator(seed);
  width = generator.Next(25, 100);
  height = generator.Next(15, 100);
  data = ShortTable::GenerateRandom(generator, width, height);
}

Map::Map(int32_t width_, int32_t height_)
    : width(width_), height(height_), encounter_step(0), data(ShortTable::GenerateSerial(width_, height_)),
      transfer_(TransferEvents{}) {}

void Map::DigestParameters() {
  if (!transfer_) return;
  // Checked before events is cleared, so a mismatch leaves the map as it was. Surplus ids are
  // ignored: three ids with two events use the first two ids.
  if (transfer_->ids.size() < transfer_->events.size()) throw Common::FormatError("map has more events than ids");
  events.clear();
  for (size_t i = 0; i < transfer_->events.size(); ++i) {
    Event& event = transfer_->events[i];
    event.DigestParameters();
    events.add(transfer_->ids[i], std::move(event));
  }
  // Makes digested() true and switches binary_write over to events; the entries left in transfer_
  // have been moved from.
  transfer_.reset();
}

void Map::Dispose() {
  events.clear();
  data = ShortTable();
  // Without transfer_ the map counts as digested, so writing it now stores zero events.
  transfer_.reset();
  bgm.reset();
  bgs.reset();
  encounter_list.clear();
}

namespace {

template <class Sound>
void WriteSound(Common::BinaryWriter& writer, const std::optional<Sound>& sound) {
  // An absent sound still has to fill its place, because binary_read reads a sound here
  // unconditionally.
  if (sound)
    sound->binary_write(writer);
  else
    AudioFile::WriteEmpty(writer);
}

}  // namespace

void Map::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(map_int);
  writer.WriteInt32(width);
  writer.WriteInt32(height);
  writer.WriteInt32(scroll_type);
  writer.WriteBoolean(autoplay_bgm);
  WriteSound(writer, bgm);
  writer.WriteBoolean(autoplay_bgs);
  WriteSound(writer, bgs);
  writer.WriteBoolean(disable_dash);
  BinaryExtensions::binary_write(encounter_list, writer);
  writer.WriteInt32(encounter_step);
  writer.WriteString(parallax_name);
  writer.WriteBoolean(parallax_loop_x);
  writer.WriteBoolean(parallax_loop_y);
  writer.WriteInt32(parallax_sx);
  writer.WriteInt32(parallax_sy);
  writer.WriteBoolean(parallax_flag);
  data.binary_write(writer);
  if (transfer_) {
    BinaryExtensions::binary_write(transfer_->ids, writer);
    RecordLists::Write(writer, transfer_->events);
  } else {
    writer.WriteInt32(static_cast<int32_t>(events.size()));
    // Both branches give the same layout: all ids, then all events, each with its own count.
    // Events 4 and 9 give 2, 4, 9, 2 and then the two records in that order.
    for (const auto& entry : events) writer.WriteInt32(entry.first);
    writer.WriteInt32(static_cast<int32_t>(events.size()));
    for (const auto& entry : events) entry.second.binary_write(writer);
  }
  RecordLists::Write(writer, rumble_points.value_or(std::vector<RumblePoint>()));
  writer.WriteInt32(static_cast<int32_t>(camera_areas.size()));
  for (const platform::Rectangle& area : camera_areas) {
    for (int32_t value : {area.X, area.Y, area.Width, area.Height}) writer.WriteInt32(value);
  }
}

void Map::binary_read(Common::BinaryReader& reader) {
  map_int = reader.ReadInt32();
  width = reader.ReadInt32();
  height = reader.ReadInt32();
  scroll_type = reader.ReadInt32();
  autoplay_bgm = reader.ReadBoolean();
  bgm.emplace(reader);
  autoplay_bgs = reader.ReadBoolean();
  bgs.emplace(reader);
  disable_dash = reader.ReadBoolean();
  encounter_list = BinaryExtensions::ReadArrayInt32(reader);
  encounter_step = reader.ReadInt32();
  parallax_name = reader.ReadString();
  parallax_loop_x = reader.ReadBoolean();
  parallax_loop_y = reader.ReadBoolean();
  parallax_sx = reader.ReadInt32();
  parallax_sy = reader.ReadInt32();
  parallax_flag = reader.ReadBoolean();
  data.binary_read(reader);
  TransferEvents transfer;
  transfer.ids = BinaryExtensions::ReadArrayInt32(reader);
  transfer.events = RecordLists::Read<Event>(reader);
  // Set only after both arrays were read. The old events are dropped next, so events stays empty
  // until DigestParameters runs.
  transfer_ = std::move(transfer);
  events.clear();
  std::vector<RumblePoint> points = RecordLists::Read<RumblePoint>(reader);
  rumble_points = points.empty() ? std::nullopt : std::optional(std::move(points));
  const int32_t areas = reader.ReadCount(16);
  camera_areas.clear();
  for (int32_t i = 0; i < areas; ++i) {
    // Read into locals because C++ does not fix the order in which arguments are evaluated; only
    // the height may be read inside the call.
    const int32_t x = reader.ReadInt32();
    const int32_t y = reader.ReadInt32();
    const int32_t w = reader.ReadInt32();
    camera_areas.emplace_back(x, y, w, reader.ReadInt32());
  }
}

}  // namespace RPG
