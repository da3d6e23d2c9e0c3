// The view of the map: scroll commands, scrolling that follows the player, and camera areas that
// bound the view.
#include <algorithm>
#include <cstdint>

#include "app/globals.h"
#include "data/rpg_map.h"
#include "map/game_map.h"
#include "map/game_player.h"

namespace {

// Where the view starts on one axis for a camera area: centred on an area smaller than the
// screen, else kept inside it. Worked out wide, so that an area read from a damaged save cannot
// overflow; the view is then clamped to what an int holds.
int32_t bounded_display(int32_t display, int32_t start, int32_t length, int32_t screen) {
  // Positions are in eighths of a pixel, hence the factor 8 on pixel lengths. If a tile were 32
  // pixels, an area of 10 tiles from tile 10 on a 640 pixel screen would give ((20 + 10) * 32 -
  // 640) * 8 / 2 = 1280, which is 160 pixels: the area's centre at 480 less half the screen.
  const int64_t tile = Game_Set::kTilePixels, from = start, size = length;
  int64_t wide = 0;
  if (length < screen / Game_Set::kTilePixels) {
    wide = (((2 * from + size) * tile - screen) * 8) / 2;
  } else {
    wide = std::max<int64_t>(display, from * Game_Set::kTile);
    // The far edge is applied after the near one, so it wins if the two limits disagree.
    wide = std::min<int64_t>(wide, ((from + size) * tile - screen) * 8);
  }
  return static_cast<int32_t>(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
}

}  // namespace

// Stops any running scroll and resets its direction and speed. The margins are half of what the
// map extends beyond the visible part, in display units. The camera areas are copied from the
// record, and there are none without one.
void Game_Map::setup_scroll() {
  scroll_direction = 2;
  scroll_rest = 0;
  scroll_speed = 4;
  margin_x = ((get_width() - get_scrollWidth()) * kTile) / 2;
  margin_y = ((get_height() - get_scrollHeight()) * kTile) / 2;
  camera_areas = map_record ? map_record->camera_areas : std::vector<platform::Rectangle>();
}

// The distance comes in tiles and is kept in display units. A new command replaces one still
// running.
void Game_Map::start_scroll(int32_t direction, int32_t distance, int32_t speed) {
  scroll_direction = direction;
  scroll_rest = distance * kTile;
  scroll_speed = speed;
}

void Game_Map::update_scroll() {
  if (scroll_rest <= 0) return;
  // The step doubles with each speed level: speed 4 moves 16 units per call. The cap of 29 keeps
  // the shift within 32 bits, and a negative speed gives a step of 0.
  const int32_t d = scroll_speed < 0 ? 0 : 1 << std::min(scroll_speed, 29);
  switch (scroll_direction) {
    case 2: scroll_down(d); break;
    case 4: scroll_left(d); break;
    case 6: scroll_right(d); break;
    case 8: scroll_up(d); break;
    default: break;
  }
  // The rest shrinks even when an edge or an unknown direction kept the view still, so a blocked
  // scroll ends too. It may fall below 0, which get_scrolling treats as finished.
  scroll_rest -= d;
}

// A map no taller than the view does not scroll. A looping map wraps around: at a height of 5120
// units, 5110 + 16 becomes 6, while the parallax still moves by the full step. Otherwise the view
// stops at the camera area or the map's end.
void Game_Map::scroll_down(int32_t d) {
  if (get_scrollHeight() >= get_height()) return;
  if (get_loop_vertical()) {
    display_y = (display_y + d) % (get_height() * kTile);
    parallax_y += d;
    return;
  }
  if (camera_bounds.Height >= 1 &&
      display_y + Globals::screen_height * 8 >= (camera_bounds.Y + camera_bounds.Height) * kTile)
    return;
  const int32_t last = display_y;
  display_y = std::min(display_y + d, (get_height() - get_scrollHeight()) * kTile);
  // The parallax follows the distance really moved, which is shorter than the step at the map's
  // edge.
  parallax_y += display_y - last;
}

void Game_Map::scroll_up(int32_t d) {
  if (get_scrollHeight() >= get_height()) return;
  if (get_loop_vertical()) {
    // The full height is added first because % keeps the sign of a negative dividend. At a height
    // of 5120 units, 5 - 16 wraps to 5109.
    display_y = (display_y + get_height() * kTile - d) % (get_height() * kTile);
    parallax_y -= d;
    return;
  }
  // With no camera area set, Y is 0 and this test simply stops the view at the top of the map.
  if (camera_bounds.Y >= 0 && camera_bounds.Y * kTile >= display_y) return;
  const int32_t last = display_y;
  display_y = std::max(0, display_y - d);
  parallax_y += display_y - last;
}

void Game_Map::scroll_right(int32_t d) {
  if (get_scrollWidth() >= get_width()) return;
  if (get_loop_horizontal()) {
    display_x = (display_x + d) % (get_width() * kTile);
    parallax_x += d;
    return;
  }
  // A right edge below 1 means that no camera area is set, and then only the map's own edge limits
  // the view.
  if (camera_bounds.X + camera_bounds.Width < 1) {
    if (get_width() - get_scrollWidth() < 1) return;
  } else if (display_x + Globals::screen_width * 8 >= (camera_bounds.X + camera_bounds.Width) * kTile) {
    return;
  }
  const int32_t last = display_x;
  display_x = std::min(display_x + d, (get_width() - get_scrollWidth()) * kTile);
  parallax_x += display_x - last;
}

void Game_Map::scroll_left(int32_t d) {
  if (get_scrollWidth() >= get_width()) return;
  if (get_loop_horizontal()) {
    display_x = (display_x + get_width() * kTile - d) % (get_width() * kTile);
    parallax_x -= d;
    return;
  }
  if (camera_bounds.X >= 0 && camera_bounds.X * kTile >= display_x) return;
  const int32_t last = display_x;
  display_x = std::max(0, display_x - d);
  parallax_x += display_x - last;
}

void Game_Map::set_camera_bounds(const platform::Rectangle& bounds) { camera_bounds = bounds; }

void Game_Map::set_player_area() {
  // Cleared first, so that a player outside all areas has an unbounded view. Where areas overlap,
  // the first in the list wins.
  set_camera_bounds({});
  const Game_Player& player = *Globals::game_player;
  for (const platform::Rectangle& area : camera_areas) {
    if (area.Contains(player.x, player.y)) {
      set_camera_bounds(area);
      break;
    }
  }
  // Each axis is adjusted only if the area has an extent on it.
  if (camera_bounds.Width > 0)
    display_x = bounded_display(display_x, camera_bounds.X, camera_bounds.Width, Globals::screen_width);
  if (camera_bounds.Height > 0)
    display_y = bounded_display(display_y, camera_bounds.Y, camera_bounds.Height, Globals::screen_height);
}
