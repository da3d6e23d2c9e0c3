// Audio commands: music, ambience, jingles and sound effects, and their fades.
#include <algorithm>
#include <cstdint>

#include "data/audio_file.h"
#include "map/game_interpreter_commands.h"

namespace InterpreterCommands {

namespace {

// A fade time given in seconds, in milliseconds (held within the range of the fades).
int32_t milliseconds(int32_t seconds) {
  constexpr int64_t kPerSecond = 1000;
  return static_cast<int32_t>(std::clamp<int64_t>(seconds * kPerSecond, INT32_MIN, INT32_MAX));
}

// Plays the sound reference of parameter 0, which must be of the command's kind.
template <class Sound>
bool play_sound(const Params& params) {
  sound_param<Sound>(params, 0).play();
  return true;
}

}  // namespace

bool command_241(Game_Interpreter&, const Params& params) { return play_sound<RPG::BGM>(params); }

// Fade out the music over a number of seconds.
bool command_242(Game_Interpreter&, const Params& params) {
  RPG::BGM::fade(milliseconds(int_param(params, 0)));
  return true;
}

bool command_245(Game_Interpreter&, const Params& params) { return play_sound<RPG::BGS>(params); }

// Fade out the ambience over a number of seconds.
bool command_246(Game_Interpreter&, const Params& params) {
  RPG::BGS::fade(milliseconds(int_param(params, 0)));
  return true;
}

bool command_249(Game_Interpreter&, const Params& params) { return play_sound<RPG::ME>(params); }

bool command_250(Game_Interpreter&, const Params& params) { return play_sound<RPG::SE>(params); }

bool command_251(Game_Interpreter&, const Params&) {
  RPG::SE::Stop();
  return true;
}

}  // namespace InterpreterCommands
