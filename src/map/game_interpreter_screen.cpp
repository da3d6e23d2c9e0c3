// Waits and screen effects: fades, tone, flash, shake and weather.
#include "app/globals.h"
#include "app/graphics_management.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_message.h"
#include "state/game_screen.h"

namespace InterpreterCommands {

namespace {

// Frames of the fades of codes 221 and 222.
constexpr int32_t kFadeFrames = 30;

// With the wait flag at `flag_index` set, the next command runs once `frames` have passed.
void wait_if_flagged(Game_Interpreter& interpreter, const Params& params, size_t flag_index, int32_t frames) {
  if (bool_param(params, flag_index)) interpreter.wait_frames = frames;
}

}  // namespace

// Fade the whole screen out; waits while a message shows.
bool command_221(Game_Interpreter& interpreter, const Params&) {
  if (Globals::game_message->visible) return false;
  Globals::graphics->fadeout(kFadeFrames);
  interpreter.wait_frames = kFadeFrames;
  return true;
}

// Fade the whole screen in; waits while a message shows.
bool command_222(Game_Interpreter& interpreter, const Params&) {
  if (Globals::game_message->visible) return false;
  Globals::graphics->fadein(kFadeFrames);
  interpreter.wait_frames = kFadeFrames;
  return true;
}

// Tint the screen over a number of frames.
bool command_223(Game_Interpreter& interpreter, const Params& params) {
  const int32_t duration = int_param(params, 1);
  Game_Interpreter::get_screen().start_tone_change(tone_param(params, 0), duration);
  wait_if_flagged(interpreter, params, 2, duration);
  return true;
}

// Flash the screen in a colour that fades over a number of frames.
bool command_224(Game_Interpreter& interpreter, const Params& params) {
  const int32_t duration = int_param(params, 1);
  Game_Interpreter::get_screen().start_flash(color_param(params, 0), duration);
  wait_if_flagged(interpreter, params, 2, duration);
  return true;
}

// Shake the screen.
bool command_225(Game_Interpreter& interpreter, const Params& params) {
  const int32_t duration = int_param(params, 2);
  Game_Interpreter::get_screen().start_shake(int_param(params, 0), int_param(params, 1), duration);
  wait_if_flagged(interpreter, params, 3, duration);
  return true;
}

// The next command runs after this many updates; 0 waits none.
bool command_230(Game_Interpreter& interpreter, const Params& params) {
  interpreter.wait_frames = int_param(params, 0);
  return true;
}

// Set the weather: type 0 clears it; the change takes a number of frames.
bool command_236(Game_Interpreter& interpreter, const Params& params) {
  const int32_t duration = int_param(params, 2);
  Game_Interpreter::get_screen().weather(int_param(params, 0), int_param(params, 1), duration);
  wait_if_flagged(interpreter, params, 3, duration);
  return true;
}

}  // namespace InterpreterCommands
