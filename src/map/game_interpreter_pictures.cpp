// Picture commands: show, move, rotate, tint and erase the screen's numbered pictures.
#include "app/globals.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_map.h"
#include "platform/math_types.h"
#include "state/game_picture.h"
#include "state/game_screen.h"
#include "state/game_variables.h"

namespace InterpreterCommands {

namespace {

// The picture numbered by parameter `index`; a number outside the screen's list ends the command.
Game_Picture& picture_param(const Params& params, size_t index) {
  const int32_t number = int_param(params, index);
  auto& pictures = Game_Interpreter::get_screen().pictures;
  if (number < 0 || static_cast<size_t>(number) >= pictures.size() || !pictures[static_cast<size_t>(number)])
    throw Game_Interpreter::ContentError("there is no picture " + std::to_string(number));
  return *pictures[static_cast<size_t>(number)];
}

// A picture position: the parameter itself, or the value of the variable it names.
int32_t coordinate(bool by_variables, int32_t param) {
  return by_variables ? Globals::game_variables->get_Item(param) : param;
}

// The screen offset of a map drawn from a negative view position, in pixels (0 otherwise).
int32_t negative_display_offset(int32_t display) { return display <= 0 ? display / 8 : 0; }

}  // namespace

// Show picture: name, origin, place (corrected for a map drawn left of or above the screen's
// corner), zoom, opacity and blend type.
bool command_231(Game_Interpreter&, const Params& params) {
  Game_Picture& picture = picture_param(params, 0);
  const bool by_variables = int_param(params, 3) != 0;
  int32_t x = coordinate(by_variables, int_param(params, 4));
  int32_t y = coordinate(by_variables, int_param(params, 5));
  if (!by_variables) {
    const Game_Map& map = *Globals::game_map;
    x -= negative_display_offset(map.display_x);
    y -= negative_display_offset(map.display_y);
  }
  picture.show(string_param(params, 1), int_param(params, 2), x, y, int_param(params, 6), int_param(params, 7),
               int_param(params, 8), int_param(params, 9));
  return true;
}

// Move picture towards a place, zoom and opacity over a number of frames.
bool command_232(Game_Interpreter& interpreter, const Params& params) {
  Game_Picture& picture = picture_param(params, 0);
  const bool by_variables = int_param(params, 2) != 0;
  const int32_t duration = int_param(params, 9);
  picture.move(int_param(params, 1), coordinate(by_variables, int_param(params, 3)),
               coordinate(by_variables, int_param(params, 4)), int_param(params, 5), int_param(params, 6),
               int_param(params, 7), int_param(params, 8), duration);
  if (bool_param(params, 10)) interpreter.wait_frames = duration;
  return true;
}

// Rotate picture: half degrees per frame.
bool command_233(Game_Interpreter&, const Params& params) {
  picture_param(params, 0).rotate(int_param(params, 1));
  return true;
}

// Tint picture over a number of frames.
bool command_234(Game_Interpreter& interpreter, const Params& params) {
  Game_Picture& picture = picture_param(params, 0);
  const auto tone = tone_param(params, 1).ToVector4();
  const int32_t duration = int_param(params, 2);
  picture.start_tone_change(platform::Color::FromFloats(tone[0], tone[1], tone[2], tone[3]), duration);
  if (bool_param(params, 3)) interpreter.wait_frames = duration;
  return true;
}

// Erase picture.
bool command_235(Game_Interpreter&, const Params& params) {
  picture_param(params, 0).erase();
  return true;
}

}  // namespace InterpreterCommands
