#pragma once
// A database common event while a map is loaded: a parallel one whose switch was on at the map's
// set-up gets an interpreter of its own and runs until the next set-up.
#include <cstdint>
#include <memory>
#include <vector>

namespace RPG {
class CommonEvent;
class EventCommand;
}  // namespace RPG

class Game_Interpreter;

class Game_CommonEvent {
 public:
  explicit Game_CommonEvent(int32_t common_event_id);
  ~Game_CommonEvent();

  // 1 autorun, 2 parallel; an empty slot reads as trigger 0, switch 0 and no list.
  int32_t get_trigger() const;
  int32_t get_switch_id() const;
  const std::vector<RPG::EventCommand>& get_list() const;
  // Makes the interpreter of a parallel common event whose switch is on.
  void refresh();

  std::unique_ptr<Game_Interpreter> interpreter;
  int32_t common_event_id = 0;

 private:
  // The database record; null for an empty slot.
  const RPG::CommonEvent* record() const;
};
