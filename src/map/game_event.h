#pragma once
// A map event at run time: a character whose look, movement and behaviour come from the one page
// of its record whose conditions hold. The page is chosen again on every refresh.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "map/game_character.h"

namespace RPG {
class Event;
class Event_Page;
class EventCommand;
}  // namespace RPG

class Game_Interpreter;

class Game_Event : public Game_Character {
 public:
  using CommandList = std::vector<RPG::EventCommand>;

  // An empty event, to read a saved record into.
  Game_Event();
  Game_Event(int32_t map_id, std::shared_ptr<RPG::Event> event);
  ~Game_Event() override;

  void initialize(int32_t map_id, std::shared_ptr<RPG::Event> event);

  // Chooses the page again: the last page whose conditions hold, none when erased.
  void refresh();
  bool conditions_met(const RPG::Event_Page& page);
  // Takes the look, movement and trigger of `page`, or clears them for no page.
  void setup(const RPG::Event_Page* page);
  void clear_starting() { starting = false; }
  // Asks the map's interpreter to run the page's list; events started by the player turn to face
  // the player until the list ends. A list of its end command alone never starts.
  void start();
  // Gone for the rest of the stay on the map.
  void erase();
  void check_event_trigger_auto();
  // The character update, then the autorun start and the parallel page's interpreter.
  void update() override;
  // The battle-background map moves its events but runs no trigger or interpreter.
  void battleUpdate() { Game_Character::update(); }
  // An event-touch event at the characters' level starts when its step is blocked by the player
  // or a follower standing at (x, y).
  bool check_event_trigger_touch(int32_t x, int32_t y) override;

  bool is_event() const override { return true; }
  const std::string& name() const;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::shared_ptr<const CommandList> list;
  std::shared_ptr<RPG::Event> event;
  // Shared so that a page change made by the running list itself keeps it alive until it returns.
  std::shared_ptr<Game_Interpreter> interpreter;
  const RPG::Event_Page* page = nullptr;
  // Entries 0..3: self switch A..D looked up; entries 4..7: their values.
  std::array<bool, 8> self_switch_cache{};
  int32_t trigger = 0;
  bool starting = false;
  int32_t map_id = 0;
  bool erased = false;
  bool added = false;

 protected:
  // The active page's route.
  std::shared_ptr<const RPG::MoveRoute> default_move_route() const override;
};
