// Web addresses and callbacks the program registers for event content.
#include "app/application_utilities.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"

namespace InterpreterCommands {

bool command_801(Game_Interpreter&, const Params& params) {
  ApplicationUtilities::open_http(string_param(params, 0));
  return true;
}

// Runs registered callback number [0]; an index without one does nothing.
bool command_802(Game_Interpreter&, const Params& params) {
  const int32_t index = int_param(params, 0);
  const auto& callbacks = Game_Interpreter::custom_callbacks;
  if (index >= 0 && static_cast<size_t>(index) < callbacks.size() && callbacks[static_cast<size_t>(index)])
    callbacks[static_cast<size_t>(index)]();
  return true;
}

}  // namespace InterpreterCommands
