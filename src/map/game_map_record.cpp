// The map's save record.
#include <stdexcept>

#include "app/globals.h"
#include "data/insights_pool.h"
#include "map/game_event.h"
#include "map/game_event_clone.h"
#include "map/game_map.h"
#include "map/game_vehicle.h"
#include "state/game_screen.h"
#include "util/binary_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace {

// Four 32-bit integers make 16 bytes, the size binary_read passes to ReadCount for the camera
// areas. read_rectangle must keep the same field order.
void write_rectangle(Common::BinaryWriter& writer, const platform::Rectangle& r) {
  for (int32_t v : {r.X, r.Y, r.Width, r.Height}) writer.WriteInt32(v);
}

platform::Rectangle read_rectangle(Common::BinaryReader& reader) {
  platform::Rectangle r;
  for (int* v : {&r.X, &r.Y, &r.Width, &r.Height}) *v = reader.ReadInt32();
  return r;
}

// A dictionary of records: the keys, then the values, each behind a presence flag.
template <class Map>
void write_records(Common::BinaryWriter& writer, const Map& records) {
  // The number of entries is written twice, before the keys and again before the values, because
  // read_records reads the two as separate lists.
  writer.WriteInt32(static_cast<int32_t>(records.size()));
  for (const auto& [id, record] : records) writer.WriteInt32(id);
  writer.WriteInt32(static_cast<int32_t>(records.size()));
  for (const auto& [id, record] : records) {
    // The flag lets a null record keep its place, so that values and keys still line up by
    // position.
    writer.WriteBoolean(record != nullptr);
    if (record) record->binary_write(writer);
  }
}

// Reads such a dictionary; absent values come back null.
template <class Record>
Common::OrderedMap<int32_t, std::shared_ptr<Record>> read_records(Common::BinaryReader& reader) {
  // Keys and values are paired by position: the first value belongs to the first key, and so on.
  std::vector<int32_t> keys = BinaryExtensions::ReadListInt32(reader);
  const int32_t count = reader.ReadCount();
  // Fewer values than keys would leave keys without a partner, so the record is refused.
  if (count < static_cast<int32_t>(keys.size())) throw Common::FormatError("dictionary has fewer values than keys");
  Common::OrderedMap<int32_t, std::shared_ptr<Record>> records;
  for (int32_t i = 0; i < count; ++i) {
    std::shared_ptr<Record> record;
    if (reader.ReadBoolean()) {
      record = std::make_shared<Record>();
      record->binary_read(reader);
    }
    // Values beyond the last key are still read, to keep the reader at the right place, and then
    // dropped. With 2 keys and 3 values, the third is read but not stored.
    if (i < static_cast<int32_t>(keys.size())) records.insert_or_assign(keys[static_cast<size_t>(i)], record);
  }
  return records;
}

}  // namespace

// The fields carry no names or tags, so binary_read must take them in exactly this order and with
// the same types. The map record is not written, only its id. The split into live and frozen
// events is not written either; it is rebuilt on reading.
void Game_Map::binary_write(Common::BinaryWriter& writer) const {
  screen->binary_write(writer);
  writer.WriteInt32(display_x);
  writer.WriteInt32(display_y);
  // A presence flag for the parallax name. This writer sets it each time, and the reader takes an
  // empty name where it is false.
  writer.WriteBoolean(true);
  writer.WriteString(parallax_name);
  write_records(writer, events);
  writer.WriteInt32(static_cast<int32_t>(vehicles.size()));
  for (const auto& vehicle : vehicles) {
    writer.WriteBoolean(vehicle != nullptr);
    if (vehicle) vehicle->binary_write(writer);
  }
  writer.WriteBoolean(need_refresh);
  for (int32_t v : {map_id, scroll_direction, scroll_rest, scroll_speed, margin_x, margin_y}) writer.WriteInt32(v);
  writer.WriteBoolean(parallax_loop_x);
  writer.WriteBoolean(parallax_loop_y);
  for (int32_t v : {parallax_sx, parallax_sy, parallax_x, parallax_y}) writer.WriteInt32(v);
  write_rectangle(writer, camera_bounds);
  write_records(writer, event_clones);
  writer.WriteInt32(static_cast<int32_t>(camera_areas.size()));
  for (const platform::Rectangle& area : camera_areas) write_rectangle(writer, area);
  writer.WriteInt32(temp_positions_map_id);
  writer.WriteInt32(static_cast<int32_t>(temp_positions.size()));
  for (const auto& [id, position] : temp_positions) {
    writer.WriteInt32(id);
    writer.WriteInt32(position[0]);
    writer.WriteInt32(position[1]);
  }
}

// Mirrors binary_write field by field. The events are first read into a local dictionary and
// placed only at the end, when the rest of the map's fields are known.
void Game_Map::binary_read(Common::BinaryReader& reader) {
  // Gives the map a fresh screen to read into and a new main interpreter. The vehicles made here
  // are replaced by the stored ones below.
  initialize();
  screen->binary_read(reader);
  display_x = reader.ReadInt32();
  display_y = reader.ReadInt32();
  parallax_name = reader.ReadBoolean() ? reader.ReadString() : std::string();
  const EventMap stored = read_records<Game_Event>(reader);
  const int32_t vehicle_count = reader.ReadCount();
  vehicles.clear();
  for (int32_t i = 0; i < vehicle_count; ++i) {
    // An absent vehicle becomes a default one instead of a null entry, so later entries keep their
    // index.
    auto vehicle = std::make_shared<Game_Vehicle>();
    if (reader.ReadBoolean()) vehicle->binary_read(reader);
    vehicles.push_back(vehicle);
  }
  need_refresh = reader.ReadBoolean();
  for (int32_t* v : {&map_id, &scroll_direction, &scroll_rest, &scroll_speed, &margin_x, &margin_y}) *v = reader.ReadInt32();
  parallax_loop_x = reader.ReadBoolean();
  parallax_loop_y = reader.ReadBoolean();
  for (int32_t* v : {&parallax_sx, &parallax_sy, &parallax_x, &parallax_y}) *v = reader.ReadInt32();
  camera_bounds = read_rectangle(reader);
  event_clones = read_records<Game_EventClone>(reader);
  camera_areas.resize(static_cast<size_t>(reader.ReadCount(16)));
  for (platform::Rectangle& area : camera_areas) area = read_rectangle(reader);
  temp_positions_map_id = reader.ReadInt32();
  temp_positions.clear();
  // Each remembered position is three 32-bit integers, 12 bytes: id, x and y.
  const int32_t positions = reader.ReadCount(12);
  for (int32_t i = 0; i < positions; ++i) {
    // The id is read before the call below because C++ does not fix the order in which the
    // arguments of a call are evaluated, and the stream order is id, x, y.
    const int32_t id = reader.ReadInt32();
    const int32_t x = reader.ReadInt32();
    temp_positions.insert_or_assign(id, {x, reader.ReadInt32()});
  }
  // A map id of 0 is reported, and reading goes on.
  if (map_id == 0) InsightsPool::AddMessage(std::make_exception_ptr(std::runtime_error("a saved map has map id 0")));
  // The tables are emptied so that only stored events remain. place_event then enters each one
  // that is present and has its event record; the others are skipped.
  events.clear();
  live_events.clear();
  frozen_events.clear();
  for (const auto& [id, event] : stored) {
    if (event && event->event) place_event(id, event);
  }
  // Clones find their source events now, before any lookup by position.
  for (const auto& [id, clone] : event_clones) {
    // read_records can leave null clones in the dictionary, hence the test.
    if (clone) clone->refresh(*this);
  }
}
