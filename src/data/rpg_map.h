#pragma once
// A map of the game: size, scrolling and encounter settings, music and ambience, parallax, the tile
// layers, the events, the vibration sources and the camera areas.
//
// In the file the events are a transfer form: an array of ids and an array of events. The digest
// step moves them into `events`, indexed by id; writing takes them from `events` again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/audio_file.h"
#include "data/event.h"
#include "data/short_table.h"
#include "platform/math_types.h"
#include "util/ibinarizable.h"
#include "util/sdictionary.h"

namespace RPG {

// A vibration source: its strength is 1 - distance / radius from the event `event_id`.
class RumblePoint : public IBinarizable {
 public:
  RumblePoint() = default;
  RumblePoint(int32_t radius_, int32_t event_id_) : radius(radius_), event_id(event_id_) {}
  explicit RumblePoint(Common::BinaryReader& reader) { binary_read(reader); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t radius = 0;  // in tiles
  int32_t event_id = 0;
};

class Map : public IBinarizable {
 public:
  Map() = default;
  explicit Map(Common::BinaryReader& reader) { binary_read(reader); }
  // A random map of a seeded size whose ground layer holds random tiles.
  explicit Map(int32_t seed);
  // A serial map: the ground layer shows every tile id in order.
  Map(int32_t width, int32_t height);

  // Moves the transfer arrays into `events` and digests every event; nothing when already done.
  void DigestParameters();
  bool digested() const { return !transfer_.has_value(); }

  // The tile id at (x, y) on `layer`; -1 outside the table.
  int32_t getValue(int32_t x, int32_t y, int32_t layer) const { return data.get(x, y, layer); }

  void Dispose();

  // The events come from `events` once digested; a map not yet digested writes its transfer arrays.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t map_int = 0;  // kept and written back
  int32_t width = 0;
  int32_t height = 0;
  int32_t scroll_type = 0;  // 0 none, 1 vertical, 2 horizontal, 3 both
  bool autoplay_bgm = false;
  std::optional<BGM> bgm;  // absent is written as the empty reference
  bool autoplay_bgs = false;
  std::optional<BGS> bgs;
  bool disable_dash = false;
  std::vector<int32_t> encounter_list;  // troop ids
  int32_t encounter_step = 30;
  std::string parallax_name;
  bool parallax_loop_x = false;
  bool parallax_loop_y = false;
  int32_t parallax_sx = 0;
  int32_t parallax_sy = 0;
  bool parallax_flag = false;  // kept and written back
  ShortTable data;             // width x height x 3 layers of tile ids
  SDictionary<int32_t, Event> events;
  std::optional<std::vector<RumblePoint>> rumble_points;  // a stored count of 0 reads as absent
  std::vector<platform::Rectangle> camera_areas;           // in tiles

 private:
  struct TransferEvents {
    std::vector<int32_t> ids;
    std::vector<Event> events;
  };
  std::optional<TransferEvents> transfer_;
};

}  // namespace RPG
