#pragma once
// Runs one list of event commands with a program counter. The map has one (the main interpreter,
// which picks the next foreground event by itself); each parallel event page and parallel common
// event has its own; a called common event runs in a child one level deeper.
#include <cstdint>
#include <memory>
#include <vector>

#include "util/ordered_map.h"

namespace Common {
class BinaryReader;
class BinaryWriter;
}  // namespace Common

namespace RPG {
class EventCommand;
}

class Game_Character;

class Game_Interpreter {
 public:
  // Common-event calls nest at most this deep.
  static constexpr int32_t kMaxDepth = 100;

  Game_Interpreter() : Game_Interpreter(0, false) {}
  explicit Game_Interpreter(int32_t depth, bool main = false);
  // The saved record: depth, main flag, indent and branch results; nothing else runs yet.
  explicit Game_Interpreter(Common::BinaryReader& reader);
  ~Game_Interpreter();

  // A depth above kMaxDepth is refused with std::length_error.
  void initialize(int32_t depth, bool main);
  void clear();
  bool running() const { return list != nullptr; }

  void binary_write(Common::BinaryWriter& writer) const;

  // Outcome of the last branch, choice or battle opened at each indent.
  Common::OrderedMap<int32_t, int32_t> branch_results;
  std::shared_ptr<const std::vector<RPG::EventCommand>> list;
  std::shared_ptr<Game_Character> route_wait_character;
  std::unique_ptr<Game_Interpreter> child;
  int32_t depth = 0;
  bool main = false;
  int32_t indent = 0;
  int32_t map_id = 0;
  int32_t starting_event_id = 0;
  int32_t event_id = 0;
  int32_t index = 0;
  bool message_waiting = false;
  int32_t wait_frames = 0;
};
