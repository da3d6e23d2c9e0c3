#pragma once
// What the map and the battle-background map share: the map record in use, the screen, the
// passage flags of the tile set, the events and their clones, the view position, the scroll
// margins and the parallax; and the terrain queries (passability, bushes, counters, looping).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/short_table.h"
#include "util/ordered_map.h"

namespace RPG {
class Event;
class Map;
}  // namespace RPG
namespace platform {
class Texture2D;
}

class Game_Event;
class Game_EventClone;
class Game_Screen;

// Bits of a passage word. Walk, boat, ship and airship landing block when set.
namespace Passage {
inline constexpr uint8_t kWalk = 0x01;
inline constexpr uint8_t kBoat = 0x02;
inline constexpr uint8_t kShip = 0x04;
inline constexpr uint8_t kAirshipLanding = 0x08;
// A star tile is drawn above the characters and left out of passability: the layer below decides.
inline constexpr int32_t kStar = 0x10;
inline constexpr int32_t kBush = 0x40;
inline constexpr int32_t kCounter = 0x80;
}  // namespace Passage

class Game_Set {
 public:
  using EventMap = Common::OrderedMap<int32_t, std::shared_ptr<Game_Event>>;
  using CloneMap = Common::OrderedMap<int32_t, std::shared_ptr<Game_EventClone>>;

  // Real units and pixels per tile.
  static constexpr int32_t kTile = 256;
  static constexpr int32_t kTilePixels = 32;

  Game_Set();
  virtual ~Game_Set();
  Game_Set(const Game_Set&) = delete;
  Game_Set& operator=(const Game_Set&) = delete;

  // The map record in use; null before a set-up.
  virtual RPG::Map* get_map() const = 0;

  // The set characters stand on: Globals::game_set, or the map when that slot is empty.
  static Game_Set& current();

  // --- Size and looping (17 x 13, not looping, without a record) ---
  int32_t get_width() const;
  int32_t get_height() const;
  bool get_loop_horizontal() const;
  bool get_loop_vertical() const;
  // A real position relative to the view, taken round the seam on looping maps.
  int32_t adjust_x(int32_t x) const;
  int32_t adjust_y(int32_t y) const;
  // The visible part of the map in tiles.
  int32_t get_scrollWidth() const;
  int32_t get_scrollHeight() const;
  // Places the view; a position of 1 or more is taken round the map.
  void set_display_pos(int32_t x, int32_t y);

  // --- Parallax ---
  // The parallax of the record: name, loop flags and speeds, scrolled back to (0, 0).
  void setup_parallax();
  // The automatic scroll of a looping parallax, one frame.
  void update_parallax();
  // The parallax offset in pixels for a parallax texture; 0 without one.
  int32_t calc_parallax_x(const platform::Texture2D* texture) const;
  int32_t calc_parallax_y(const platform::Texture2D* texture) const;
  // The same for a texture of that width or height.
  int32_t calc_parallax_x(int32_t texture_width) const;
  int32_t calc_parallax_y(int32_t texture_height) const;

  // --- Terrain ---
  // The passage table that variable 49 selects (entry variable - 1, entry 0 when unset or <= 1).
  void setup_passages();
  // Whether the tile lets `flag` through: events with a tile graphic at the characters' level
  // count as a layer above the map's three; star tiles are skipped. Coordinates must be valid.
  bool passable(int32_t x, int32_t y, uint8_t flag) const;
  bool passable(int32_t x, int32_t y) const { return passable(x, y, Passage::kWalk); }
  bool boat_passable(int32_t x, int32_t y) const { return passable(x, y, Passage::kBoat); }
  bool ship_passable(int32_t x, int32_t y) const { return passable(x, y, Passage::kShip); }
  bool airship_land_ok(int32_t x, int32_t y) const { return passable(x, y, Passage::kAirshipLanding); }
  bool valid(int32_t x, int32_t y) const;
  bool bush(int32_t x, int32_t y) const;
  bool counter(int32_t x, int32_t y) const;
  // Passable and free of events drawn at or above the characters' level.
  bool visible(int32_t x, int32_t y) const;
  int32_t round_x(int32_t x) const;
  int32_t round_y(int32_t y) const;
  int32_t x_with_direction(int32_t x, int32_t d) const;
  int32_t y_with_direction(int32_t y, int32_t d) const;
  // The passage word of a tile id; an id outside the table blocks everything.
  int32_t passage(int32_t tile_id) const;

  // --- Events ---
  // The events at a tile: those standing there, then the source event of each clone there.
  std::vector<Game_Event*> events_xy(int32_t x, int32_t y) const;
  std::vector<Game_Event*> event_clones_xy(int32_t x, int32_t y) const;

  std::unique_ptr<Game_Screen> screen;
  std::string parallax_name;
  RPG::ShortTable passages;
  EventMap events;
  EventMap live_events;
  EventMap frozen_events;
  CloneMap event_clones;
  int32_t display_x = 0;
  int32_t display_y = 0;
  int32_t map_id = 0;
  int32_t margin_x = 0;
  int32_t margin_y = 0;
  bool parallax_loop_x = false;
  bool parallax_loop_y = false;
  int32_t parallax_sx = 0;
  int32_t parallax_sy = 0;
  int32_t parallax_x = 0;
  int32_t parallax_y = 0;

 protected:
  // The looping-aware shift of a position against the view.
  static int32_t adjust(int32_t v, int32_t display, int32_t margin, int32_t size, bool loop);
  // Makes the event of a record and files it among the events and the live or frozen ones; a
  // clone declaration becomes a clone instead. Null for a clone and for a faulty declaration or a
  // taken id (both reported).
  std::shared_ptr<Game_Event> make_event(const RPG::Event& record, bool added);
  // Puts an event into the events and into the live or frozen ones by its record's flags.
  void place_event(int32_t id, const std::shared_ptr<Game_Event>& event);
};
