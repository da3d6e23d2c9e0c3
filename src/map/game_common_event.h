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

  // Triggers of a common event.
  static constexpr int32_t kAutorun = 1;
  static constexpr int32_t kParallel = 2;

  // kAutorun or kParallel; an empty slot reads as trigger 0, switch 0 and no list.
  int32_t get_trigger() const;
  int32_t get_switch_id() const;
  const std::vector<RPG::EventCommand>& get_list() const;
  // Makes the interpreter of a parallel common event whose switch is on.
  void refresh();
  // Runs the parallel list again and again; the switch is not looked at after the set-up.
  void update();

  std::unique_ptr<Game_Interpreter> interpreter;
  int32_t common_event_id = 0;

  // The database common event `id`; null for an empty slot or an id outside the table.
  static const RPG::CommonEvent* find(int32_t id);

 private:
  const RPG::CommonEvent* record() const { return find(common_event_id); }
};
