/*
 * Derives size, looping and view offsets from the record that get_map() supplies, and files events
 * so they can be found by tile. make_event() sorts each record into a clone declaration or a real
 * event, and place_event() puts a real one into the full table and one of two update groups.
 * events_xy() reads the full table and then the clones, so a clone's tile answers with its source
 * event.
 */
#include "map/game_set.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "app/globals.h"
#include "data/insights_pool.h"
#include "data/rpg_map.h"
#include "map/game_event.h"
#include "map/game_event_clone.h"
#include "map/game_map.h"
#include "state/game_screen.h"

namespace {

// The size of the map without a record: one screen.
constexpr int32_t kDefaultWidth = 17;
constexpr int32_t kDefaultHeight = 13;

// An event named with this prefix declares a clone; the first number in the rest of its name is
// the id of the event it shows.
constexpr const char* kClonePrefix = "clone";
const std::regex& clone_pattern() {
  static const std::regex pattern("[0-9]+");
  return pattern;
}

// Faulty event declarations are reported to the crash and analytics service; the set-up goes on
// without them.
void report_event_error(const std::string& message) {
  // Wrapped as an exception object but not thrown, so the caller goes on to its own return.
  InsightsPool::AddMessage(std::make_exception_ptr(std::runtime_error(message)));
}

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

// A position further than the margin before the view is taken to lie past the seam. With 20
// looping tiles, display 4864 and margin 256, v = 0 is below 4608 and gives 0 - 4864 + 5120 = 256,
// one tile into the view.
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
  // On a map 20 tiles wide, x = 5376 becomes 256, while zero and negative values stay as given.
  // The parallax below keeps the unwrapped position.
  display_x = x < 1 ? x : (x + width) % width;
  display_y = y < 1 ? y : (y + height) % height;
  parallax_x = x;
  parallax_y = y;
}

// The pointers are borrowed from the tables. An event appears twice when it and a clone of it
// share the tile.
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

std::shared_ptr<Game_Event> Game_Set::make_event(const RPG::Event& record, bool added) {
  if (record.name.rfind(kClonePrefix, 0) == 0) {
    const std::string rest = record.name.substr(std::char_traits<char>::length(kClonePrefix));
    std::smatch number;
    if (!std::regex_search(rest, number, clone_pattern())) {
      report_event_error("the clone " + record.name + " names no event");
      return nullptr;
    }
    // Clone ids are checked only against other clones, since clones and events live in separate
    // tables.
    if (event_clones.contains(record.id)) {
      report_event_error("a second clone declaration has id " + std::to_string(record.id));
      return nullptr;
    }
    event_clones.add(record.id, std::make_shared<Game_EventClone>(std::stoi(number.str()), record.x, record.y));
    return nullptr;
  }
  if (events.contains(record.id)) {
    report_event_error("a second event has id " + std::to_string(record.id));
    return nullptr;
  }
  // The event gets its own copy of the record, apart from the caller's.
  auto event = std::make_shared<Game_Event>(map_id, std::make_shared<RPG::Event>(record));
  event->added = added;
  place_event(record.id, event);
  return event;
}

// The flags are read once, at filing: changing them later does not move the event between the
// groups.
void Game_Set::place_event(int32_t id, const std::shared_ptr<Game_Event>& event) {
  events.add(id, event);
  if (event->event->needs_update && !event->event->static_event) {
    live_events.add(id, event);
  } else {
    frozen_events.add(id, event);
  }
}
