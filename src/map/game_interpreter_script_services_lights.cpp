// The script line that changes the automatic light settings of the game.
#include <string>
#include <vector>

#include "app/globals.h"
#include "map/game_interpreter.h"
#include "map/script_keywords.h"
#include "platform/math_types.h"
#include "render/autolight_settings.h"

namespace {

namespace Keywords = ScriptKeywords;

// The first four integers of the text as red, green, blue and alpha from 0 to 255.
platform::Color color_of(const std::string& text) {
  // Numbers after the fourth are ignored, while fewer than four raise a ContentError that quotes
  // the text.
  const std::vector<int32_t> values = Game_Interpreter::parse_int_params(text);
  if (values.size() < 4) throw Game_Interpreter::ContentError("a light colour needs four numbers: " + text);
  // Dividing by 255 maps each channel to the float range the colour takes: 255 gives 1.0, 51 gives
  // 0.2 and 0 gives 0.0.
  return platform::Color::FromFloats(static_cast<float>(values[0]) / 255.0f, static_cast<float>(values[1]) / 255.0f,
                                     static_cast<float>(values[2]) / 255.0f, static_cast<float>(values[3]) / 255.0f);
}

}  // namespace

// Tests the line against the keywords in turn, and the first match changes one setting. The colour
// keywords are matched as prefixes because their numbers follow in the same text; the obstacle,
// player light and mode keywords must be the whole line. A line that matches nothing leaves the
// settings as they were. Globals::autolight_settings must exist before the call.
void Game_Interpreter::ParseAutolight(const std::string& text) {
  Autolight_Settings& settings = *Globals::autolight_settings;
  if (text.starts_with(Keywords::kLightOn) || text.starts_with(Keywords::kLightEnable)) {
    settings.enabled = true;
  } else if (text == Keywords::kLightOff || text == Keywords::kLightDisable) {
    settings.enabled = false;
  } else if (text.starts_with(Keywords::kLightColor)) {
    // color_of throws before the assignment takes place, so a faulty line keeps the previous
    // colour.
    settings.light_color = color_of(text);
  } else if (text.starts_with(Keywords::kAmbientColor)) {
    settings.ambient_color = color_of(text);
  } else if (text == Keywords::kObstaclesWalls) {
    settings.obstacle_mode = 1;
  } else if (text == Keywords::kObstaclesNone) {
    settings.obstacle_mode = 0;
  } else if (text == Keywords::kObstaclesMarked) {
    settings.obstacle_mode = 2;
  } else if (text == Keywords::kPlayerLightOn || text == Keywords::kPlayerLightOff) {
    settings.player_light = text == Keywords::kPlayerLightOn;
  } else if (text == Keywords::kModeOn || text == Keywords::kModeOff) {
    settings.mode_flag = text == Keywords::kModeOn ? 1 : 0;
  }
}
