// Waits, screen effects, pictures, weather and audio.
#include "data/audio_file.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"

namespace InterpreterCommands {

// The next command runs after this many updates; 0 waits none.
bool command_230(Game_Interpreter& interpreter, const Params& params) {
  interpreter.wait_frames = int_param(params, 0);
  return true;
}

bool command_251(Game_Interpreter&, const Params&) {
  RPG::SE::Stop();
  return true;
}

}  // namespace InterpreterCommands
