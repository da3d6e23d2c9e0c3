// Terrain queries: passability by layer and by tile events, bushes, counters, and the looping
// of coordinates.
#include <algorithm>

#include "app/globals.h"
#include "data/rpg_map.h"
#include "data/system.h"
#include "map/game_event.h"
#include "map/game_set.h"
#include "state/game_variables.h"

namespace {

// What a tile id outside the passage table reads as: blocked for every way of moving.
constexpr int32_t kUnknownTilePassage = 0x0F;

// Decides by one passage word: 1 passable, 0 blocked, -1 no decision (star tile, or only some
// bits of a multi-bit flag set).
int decide(int32_t word, uint8_t flag) {
  if (word & Passage::kStar) return -1;
  if ((word & flag) == 0) return 1;
  if ((word & flag) == flag) return 0;
  return -1;
}

}  // namespace

void Game_Set::setup_passages() {
  const int32_t index = std::max(0, Globals::game_variables->get_passages_index() - 1);
  passages = Globals::data_system->passages.at(static_cast<size_t>(index));
}

int32_t Game_Set::passage(int32_t tile_id) const {
  if (tile_id < 0 || tile_id >= passages.xsize()) return kUnknownTilePassage;
  return static_cast<uint16_t>(passages.get(tile_id));
}

bool Game_Set::passable(int32_t x, int32_t y, uint8_t flag) const {
  for (const Game_Event* event : events_xy(x, y)) {
    if (event->tile_id == 0 || event->priority_type > 0 || event->through) continue;
    const int decision = decide(passage(event->tile_id), flag);
    if (decision >= 0) return decision == 1;
  }
  const RPG::Map* map = get_map();
  if (!map) return false;
  for (int32_t layer = 2; layer >= 0; --layer) {
    const int decision = decide(passage(map->getValue(x, y, layer)), flag);
    if (decision >= 0) return decision == 1;
  }
  return false;
}

bool Game_Set::valid(int32_t x, int32_t y) const { return x >= 0 && x < get_width() && y >= 0 && y < get_height(); }

bool Game_Set::bush(int32_t x, int32_t y) const {
  const RPG::Map* map = get_map();
  return map && valid(x, y) && (passage(map->getValue(x, y, 1)) & Passage::kBush) != 0;
}

bool Game_Set::counter(int32_t x, int32_t y) const {
  const RPG::Map* map = get_map();
  return map && valid(x, y) && (passage(map->getValue(x, y, 0)) & Passage::kCounter) != 0;
}

bool Game_Set::visible(int32_t x, int32_t y) const {
  for (const Game_Event* event : events_xy(x, y)) {
    if (event->priority_type > 0) return false;
  }
  return passable(x, y);
}

int32_t Game_Set::round_x(int32_t x) const {
  if (!get_loop_horizontal()) return x;
  const int32_t width = get_width();
  return (x + width) % width;
}

int32_t Game_Set::round_y(int32_t y) const {
  if (!get_loop_vertical()) return y;
  const int32_t height = get_height();
  return (y + height) % height;
}

int32_t Game_Set::x_with_direction(int32_t x, int32_t d) const {
  return round_x(d == 6 ? x + 1 : d == 4 ? x - 1 : x);
}

int32_t Game_Set::y_with_direction(int32_t y, int32_t d) const {
  return round_y(d == 2 ? y + 1 : d == 8 ? y - 1 : y);
}
