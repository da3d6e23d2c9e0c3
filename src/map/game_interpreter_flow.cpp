// Flow control: the else of a conditional branch, loops and their break, the
// end of the event, common-event calls, and labels with jumps. Blocks are
// marked by indent alone.
#include <stdexcept>
#include <variant>

#include "data/common_event.h"
#include "data/event_command.h"
#include "map/game_common_event.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"

namespace InterpreterCommands {

namespace {

constexpr int32_t kLabel = 118;
constexpr int32_t kRepeatAbove = 413;

const RPG::EventCommand& command_at(const Game_Interpreter& interpreter, int32_t position) {
  return (*interpreter.list)[static_cast<size_t>(position)];
}

int32_t last_position(const Game_Interpreter& interpreter) {
  return static_cast<int32_t>(interpreter.list->size()) - 1;
}

}  // namespace

// Loop start and label: markers only.
bool command_112(Game_Interpreter&, const Params&) { return true; }
bool command_118(Game_Interpreter&, const Params&) { return true; }

// Break loop: on to the end of the innermost loop around this command (or of
// the list).
bool command_113(Game_Interpreter& interpreter, const Params&) {
  while (interpreter.index < last_position(interpreter)) {
    ++interpreter.index;
    const RPG::EventCommand& command = command_at(interpreter, interpreter.index);
    if (command.code == kRepeatAbove && command.indent < interpreter.indent) break;
  }
  return true;
}

// Exit event processing.
bool command_115(Game_Interpreter& interpreter, const Params&) {
  interpreter.command_end();
  return false;
}

// Calls a common event in a child interpreter, which runs before this one goes
// on; an id that names no common event does nothing.
bool command_117(Game_Interpreter& interpreter, const Params& params) {
  const RPG::CommonEvent* event = Game_CommonEvent::find(int_param(params, 0));
  if (!event) return true;
  std::unique_ptr<Game_Interpreter> child;
  try {
    child = std::make_unique<Game_Interpreter>(interpreter.depth + 1, false);
  } catch (const std::length_error& error) {
    throw Game_Interpreter::ContentError(error.what());
  }
  child->setup(Game_Interpreter::borrowed_list(event->list), interpreter.event_id);
  interpreter.child = std::move(child);
  return true;
}

// Jumps to the first label of that name; without one, nothing happens.
bool command_119(Game_Interpreter& interpreter, const Params& params) {
  const std::string& name = string_param(params, 0);
  for (int32_t position = 0; position <= last_position(interpreter); ++position) {
    const RPG::EventCommand& command = command_at(interpreter, position);
    const Params& label = command.parameters;
    if (command.code != kLabel || label.empty()) continue;
    const auto* text = std::get_if<std::string>(&label[0]);
    if (text && *text == name) {
      interpreter.index = position;
      break;
    }
  }
  return true;
}

// Else: runs when the branch at this indent was false.
bool command_411(Game_Interpreter& interpreter, const Params&) {
  auto it = interpreter.branch_results.find(interpreter.indent);
  if (it == interpreter.branch_results.end() || it->second != 0) return interpreter.command_skip();
  interpreter.branch_results.erase(interpreter.indent);
  return true;
}

// Repeat above: back to the loop start at this indent; the command after it
// runs next.
bool command_413(Game_Interpreter& interpreter, const Params&) {
  while (interpreter.index > 0) {
    --interpreter.index;
    if (command_at(interpreter, interpreter.index).indent == interpreter.indent) break;
  }
  return true;
}

}  // namespace InterpreterCommands
