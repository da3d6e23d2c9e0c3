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

  bool is_event() const override { return true; }
  const std::string& name() const;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::shared_ptr<const CommandList> list;
  std::shared_ptr<RPG::Event> event;
  std::unique_ptr<Game_Interpreter> interpreter;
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
