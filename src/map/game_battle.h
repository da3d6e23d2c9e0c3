#pragma once
// The battle-background map: the map a battle is fought in front of, loaded by id, with its own
// screen, scroll margins and parallax, and its events as scenery. While a battle runs it is the
// set the characters live on. It has no vehicles, encounters, interpreter or camera areas, its
// events never start, and it is not saved.
#include <cstdint>
#include <memory>

#include "map/game_set.h"

namespace RPG {
class Event;
class Map;
class ShortTable;
}  // namespace RPG

class Game_Battle : public Game_Set {
 public:
  // An event of the battle map with this name shows only in online battles; in every other battle
  // it is erased when the map is set up.
  static constexpr const char* kOnlineEventName = "online only";

  Game_Battle();
  ~Game_Battle() override;

  RPG::Map* get_map() const override { return map.get(); }

  // A new, cleared screen and the view at (0, 0).
  void initialize();
  // Loads battle map `map_id` through the resource cache and sets it up. Erases the first picture
  // of the map's screen. A missing map record throws.
  void setup(int32_t map_id);
  // Sets battle map `map_id` up from a record already loaded (digested); null throws
  // std::invalid_argument.
  void setup(int32_t map_id, std::unique_ptr<RPG::Map> record);
  // As the map's: clone declarations become clones, events are live or frozen by their record's
  // flags, and a frozen event moves once now.
  void setup_event(const RPG::Event& record, bool added);
  // Margins for a view of the screen's size, which may be larger than the map.
  void setup_scroll();
  // Chooses every event's page again.
  void refresh();
  // One battle frame: pages chosen again, every event moved, the parallax scrolled, the screen.
  void update();
  // Moves every event, frozen ones too; nothing starts and no parallel page runs.
  void update_events();

  int32_t get_map_id() const { return map_id; }
  // The battle map's tile table; the map must be set up.
  const RPG::ShortTable& get_data() const;

  // The battle map's record; null before a set-up.
  std::unique_ptr<RPG::Map> map;

 private:
  // The steps of a set-up before and after its record is loaded.
  void begin_setup(int32_t id);
  void finish_setup();
  void setup_events();
};
