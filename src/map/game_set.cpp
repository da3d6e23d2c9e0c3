#include "map/game_set.h"

#include <algorithm>

#include "app/globals.h"
#include "data/rpg_map.h"
#include "map/game_event.h"
#include "map/game_event_clone.h"
#include "map/game_map.h"
#include "state/game_screen.h"

namespace {

// The size of the map without a record: one screen.
constexpr int32_t kDefaultWidth = 17;
constexpr int32_t kDefaultHeight = 13;

}  // namespace

Game_Set::Game_Set() = default;
Game_Set::~Game_Set() = default;

Game_Set& Game_Set::current() {
  if (Globals::game_set) return *Globals::game_set;
  return *Globals::game_map;
}

int32_t Game_Set::get_width() const {
  const RPG::Map* map = get_map();
  return map ? map->width : kDefaultWidth;
}

int32_t Game_Set::get_height() const {
  const RPG::Map* map = get_map();
  return map ? map->height : kDefaultHeight;
}

bool Game_Set::get_loop_horizontal() const {
  const RPG::Map* map = get_map();
  return map && (map->scroll_type == 2 || map->scroll_type == 3);
}

bool Game_Set::get_loop_vertical() const {
  const RPG::Map* map = get_map();
  return map && (map->scroll_type == 1 || map->scroll_type == 3);
}

int32_t Game_Set::adjust(int32_t v, int32_t display, int32_t margin, int32_t size, bool loop) {
  if (loop && v < display - margin) return v - display + size * kTile;
  return v - display;
}

int32_t Game_Set::adjust_x(int32_t x) const {
  return adjust(x, display_x, margin_x, get_width(), get_loop_horizontal());
}

int32_t Game_Set::adjust_y(int32_t y) const {
  return adjust(y, display_y, margin_y, get_height(), get_loop_vertical());
}

int32_t Game_Set::get_scrollWidth() const { return std::min(get_width(), Globals::screen_width / kTilePixels); }

int32_t Game_Set::get_scrollHeight() const { return std::min(get_height(), Globals::screen_height / kTilePixels); }

void Game_Set::set_display_pos(int32_t x, int32_t y) {
  const int32_t width = get_width() * kTile;
  const int32_t height = get_height() * kTile;
  display_x = x < 1 ? x : (x + width) % width;
  display_y = y < 1 ? y : (y + height) % height;
  parallax_x = x;
  parallax_y = y;
}

std::vector<Game_Event*> Game_Set::events_xy(int32_t x, int32_t y) const {
  std::vector<Game_Event*> found;
  for (const auto& [id, event] : events) {
    if (event && event->pos(x, y)) found.push_back(event.get());
  }
  std::vector<Game_Event*> sources = event_clones_xy(x, y);
  found.insert(found.end(), sources.begin(), sources.end());
  return found;
}

std::vector<Game_Event*> Game_Set::event_clones_xy(int32_t x, int32_t y) const {
  std::vector<Game_Event*> found;
  for (const auto& [id, clone] : event_clones) {
    if (clone && !clone->missing && clone->event && clone->pos(x, y)) found.push_back(clone->event.get());
  }
  return found;
}
