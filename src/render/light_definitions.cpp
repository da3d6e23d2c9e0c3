// The lights and obstacles of a map: lights from the names of its events, obstacle segments from
// its wall-top tiles and obstacle events.
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "data/event.h"
#include "data/short_table.h"
#include "map/game_event.h"
#include "map/game_set.h"
#include "render/autolight_settings.h"
#include "render/light_map_generator.h"
#include "render/tilemap.h"
#include "util/ext_generic.h"
#include "util/ext_xna.h"

namespace {

// Wall tops: the first, third and fifth rows of the A4 sheet.
bool IsWallTop(int32_t id) {
  // Each range holds 384 ids, one row of the sheet, and the gaps between them are the rows left
  // out: 6272 to 6655 and 7040 to 7423.
  return (id >= 5888 && id <= 6271) || (id >= 6656 && id <= 7039) || (id >= 7424 && id <= 7807);
}

// Two blanks in a row give an empty part, which shifts the later parts by one place, and an empty
// text gives one empty part. The parts are views into the text, so it has to outlive them.
std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    const size_t blank = text.find(' ', from);
    // After the last blank the count is npos minus from, which is still far larger than the text,
    // and substr cuts it to what is left.
    parts.push_back(text.substr(from, blank - from));
    if (blank == std::string_view::npos) return parts;
    from = blank + 1;
  }
}

// The exception ends the whole scan: CreateLightSubTextures catches it and leaves the map without
// lights, not just without this one.
int32_t ParseInt(std::string_view text) {
  int value = 0;
  if (!Ext_Generic::TryParseInt(text, value))
    throw std::invalid_argument("a light definition needs a whole number: " + std::string(text));
  return value;
}

// The modes stand in the same order as kDecayKeywords, so the two must change together. An unknown
// keyword counts as no decay.
DecayMode DecayOf(std::string_view keyword) {
  constexpr DecayMode kModes[4] = {DecayMode::None, DecayMode::Smooth, DecayMode::Linear, DecayMode::Quadratic};
  for (int i = 0; i < 4; ++i)
    if (keyword == LightSource::kDecayKeywords[i]) return kModes[i];
  return DecayMode::None;
}

const std::string* NameOf(const Game_Event& event) { return event.event ? &event.event->name : nullptr; }

}  // namespace

// The parts of a name are read by position: prefix, decay keyword, then either a radius or the
// variable keyword and its number, then the colour. The colour is therefore part 3 after a plain
// radius and part 4 after a variable.
void TileMap2D::GenerateSources(const std::vector<std::unique_ptr<Sprite_Character>>&, int32_t scale,
                                std::vector<LightSource>& lights) {
  const platform::Color default_color =
      Globals::autolight_settings ? Globals::autolight_settings->light_color : platform::Color();
  for (const auto& [id, event] : Game_Set::current().events) {
    const std::string* name = event ? NameOf(*event) : nullptr;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (!name || name->rfind(LightSource::kLightPrefix, 0) != 0) continue;
    const std::vector<std::string_view> parts = SplitAtBlanks(*name);
    const DecayMode decay = parts.size() < 2 ? DecayMode::None : DecayOf(parts[1]);
    float radius = LightSource::kDefaultRadius;
    int32_t variable = -1;
    size_t color_part = 3;
    if (parts.size() > 2 && parts[2] == LightSource::kVariableKeyword) {
      // A missing number is handed on as empty text, so it goes through the same check as a
      // malformed one.
      variable = ParseInt(parts.size() > 3 ? parts[3] : std::string_view());
      radius = LightSource::RadiusOfVariable(variable);
      color_part = 4;
    } else if (parts.size() > 2) {
      // Radii count in cells; they are multiplied by the scale when the texture is made.
      radius = static_cast<float>(ParseInt(parts[2]));
    }
    platform::Color color = default_color;
    if (color_part < parts.size() && parts[color_part].rfind(LightSource::kColorPrefix, 0) == 0)
      color = Ext_Xna::Parse(parts[color_part]);
    // The half cell moves the light to the middle of its cell: x 3 at a scale of 32 gives 112.
    const platform::Vector2 position((static_cast<float>(event->x) + 0.5f) * static_cast<float>(scale),
                                     (static_cast<float>(event->y) + 0.5f) * static_cast<float>(scale));
    // The index is the light's place in the list, and the light layer uses it to find the light's
    // texture. Anything that reorders or removes lights later has to keep the two in step.
    lights.emplace_back(position, radius, decay, color, variable, static_cast<int32_t>(lights.size()), event.get());
  }
}

// Mode 1 takes wall tops and obstacle events, mode 2 the events alone. The shared list is emptied
// first, so mode 0 or a missing map leaves no segments from the map before.
void TileMap2D::GenerateObstacles(int32_t scale) {
  std::vector<Segment>& obstacles = LightMapGenerator::obstacles;
  obstacles.clear();
  const int32_t mode = Globals::autolight_settings ? Globals::autolight_settings->obstacle_mode : 0;
  if (mode == 0 || !map_data) return;
  const int32_t w = map_data->xsize(), h = map_data->ysize();
  std::vector<char> cells(static_cast<size_t>(w) * h, 0);
  const auto cell = [&](int32_t x, int32_t y) -> char& { return cells[static_cast<size_t>(y) * w + x]; };
  if (mode == 1)
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) cell(x, y) = IsWallTop(map_data->get(x, y, 0));
  if (mode == 1 || mode == 2)
    for (const auto& [id, event] : Game_Set::current().events) {
      const std::string* name = event ? NameOf(*event) : nullptr;
      // Events can stand outside the map, and without the bounds test they would write past the
      // cell grid.
      if (name && *name == LightSource::kObstacleName && event->x >= 0 && event->x < w && event->y >= 0 &&
          event->y < h)
        cell(event->x, event->y) = 1;
    }
  const auto add = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    obstacles.emplace_back(platform::Vector2(float(x0 * scale), float(y0 * scale)),
                           platform::Vector2(float(x1 * scale), float(y1 * scale)));
  };
  // Runs of set cells become one segment per side; the start cell joins a run each way.
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      if (!cell(x, y)) continue;
      // Take cells (0,0), (1,0), (2,0) and (0,1). The run to the right gives n 3, with sides from
      // x 0 to 3 and a cap at x 3; the run down gives m 2, with sides from y 0 to 2 and a cap at y
      // 2. Cells taken into a run are cleared so that they don't start another, while the start
      // cell stays set for both.
      int32_t n = 1;
      for (; x + n < w && cell(x + n, y); ++n) cell(x + n, y) = 0;
      add(x, y, x + n, y);
      add(x, y + 1, x + n, y + 1);
      add(x + n, y, x + n, y + 1);
      int32_t m = 1;
      for (; y + m < h && cell(x, y + m); ++m) cell(x, y + m) = 0;
      add(x, y, x, y + m);
      add(x + 1, y, x + 1, y + m);
      add(x, y + m, x + 1, y + m);
    }
  // Segments lying on others go.
  for (size_t i = 0; i < obstacles.size(); ++i)
    for (size_t j = 0; i < obstacles.size() && j < obstacles.size();) {
      // A lone cell adds its right and bottom sides twice, once per run, so overlaps arise even
      // without neighbours.
      if (j != i && obstacles[i].contains(obstacles[j])) {
        // The next segment moves into place j, so j must not advance here.
        obstacles.erase(obstacles.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
}
