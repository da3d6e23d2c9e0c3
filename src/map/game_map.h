#pragma once
// The map the player is on: the loaded map record, its events, event clones, vehicles and the
// common events running in parallel, the main interpreter, texts queued to show when nothing else
// talks, remembered event positions, and the view (scrolling, camera areas, parallax).
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "map/game_set.h"
#include "platform/math_types.h"
#include "util/ibinarizable.h"

namespace RPG {
class Event;
}

class Game_CommonEvent;
class Game_Interpreter;
class Game_Vehicle;

class Game_Map : public Game_Set, public IBinarizable {
 public:
  // The overworld map.
  static constexpr int32_t kOverworldMapId = 17;
  // A text queued after the interpreter that starts with this plays the sound effect named by the
  // rest instead of showing.
  static constexpr const char* kSoundTextPrefix = "SE:";

  Game_Map();
  ~Game_Map() override;

  RPG::Map* get_map() const override { return map_record.get(); }

  // A new screen, main interpreter and vehicles, the view at (0, 0).
  void initialize();
  void create_vehicles();
  Game_Vehicle& get_boat() const { return *vehicles[0]; }
  Game_Vehicle& get_ship() const { return *vehicles[1]; }
  Game_Vehicle& get_airship() const { return *vehicles[2]; }
  void referesh_vehicles();

  // Loads map `map_id` through the resource cache and sets it up.
  void setup(int32_t map_id);
  // Sets up map `map_id` from a record already loaded (digested).
  void setup(int32_t map_id, std::shared_ptr<RPG::Map> record);
  void setup_event(const RPG::Event& event, bool added);
  // An event placed at run time (received from the network).
  void add_event(const RPG::Event& event);

  // Chooses every event's page again.
  void refresh();
  // One frame: scrolling, live events, vehicles, parallax and the screen.
  void update();
  void update_events();
  void update_vehicles();
  void autoplay();
  void add_texts_after_interpreter(const std::string& text);
  // Shows (or plays) one queued text while nothing runs on the main interpreter and no message
  // is up.
  void update_after_interpreter_texts();

  // --- Encounters ---
  const std::vector<int32_t>& get_encounter_list() const;
  // Replaces the list in the loaded record itself.
  void set_encounter_list(std::vector<int32_t> list);
  bool get_disable_dash() const;
  bool get_isOverworldMap() const { return map_id == kOverworldMapId; }
  int32_t get_map_id() const { return map_id; }

  // Remembers the tile of an event, kept while the map is set up again.
  void save_temp_pos(int32_t event_id);

  // --- View ---
  void setup_scroll();
  void start_scroll(int32_t direction, int32_t distance, int32_t speed);
  bool get_scrolling() const { return scroll_rest > 0; }
  void update_scroll();
  void scroll_down(int32_t distance);
  void scroll_left(int32_t distance);
  void scroll_right(int32_t distance);
  void scroll_up(int32_t distance);
  void set_camera_bounds(const platform::Rectangle& bounds);
  // Takes the camera area the player stands in and brings the view inside it.
  void set_player_area();

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::shared_ptr<RPG::Map> map_record;
  std::unique_ptr<Game_Interpreter> interpreter;
  std::vector<std::unique_ptr<Game_CommonEvent>> common_events;
  std::vector<std::shared_ptr<Game_Vehicle>> vehicles;
  std::deque<std::string> after_interpreter_texts;
  std::vector<platform::Rectangle> camera_areas;
  Common::OrderedMap<int32_t, std::array<int32_t, 2>> temp_positions;
  bool need_refresh = false;
  int32_t scroll_direction = 2;
  int32_t scroll_rest = 0;
  int32_t scroll_speed = 4;
  platform::Rectangle camera_bounds;
  int32_t temp_positions_map_id = -1;
  bool events_added = false;

 private:
  void CreateEventDictionaries();
  void setup_events();
};
