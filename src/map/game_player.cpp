#include "map/game_player.h"

#include <algorithm>

#include "app/globals.h"
#include "map/game_map.h"

int32_t Game_Player::CENTER_X() { return (Globals::screen_width / 2 - 16) * 8; }

int32_t Game_Player::CENTER_Y() { return (Globals::screen_height / 2 - 16) * 8; }

void Game_Player::center(int32_t px, int32_t py) {
  Game_Map& map = *Globals::game_map;
  int32_t dx = px * kTile - CENTER_X();
  int32_t dy = py * kTile - CENTER_Y();
  if (!map.get_loop_horizontal()) dx = std::max(0, std::min(dx, (map.get_width() - map.get_scrollWidth()) * kTile));
  if (!map.get_loop_vertical()) dy = std::max(0, std::min(dy, (map.get_height() - map.get_scrollHeight()) * kTile));
  map.set_display_pos(dx, dy);
}

void Game_Player::update_scroll(int32_t last_real_x, int32_t last_real_y) {
  Game_Map& map = *Globals::game_map;
  const int32_t ax1 = map.adjust_x(last_real_x);
  const int32_t ay1 = map.adjust_y(last_real_y);
  const int32_t ax2 = map.adjust_x(real_x);
  const int32_t ay2 = map.adjust_y(real_y);
  if (ay2 > ay1 && ay2 > CENTER_Y()) map.scroll_down(ay2 - ay1);
  if (ax2 < ax1 && ax2 < CENTER_X()) map.scroll_left(ax1 - ax2);
  if (ax2 > ax1 && ax2 > CENTER_X()) map.scroll_right(ax2 - ax1);
  if (ay2 < ay1 && ay2 < CENTER_Y()) map.scroll_up(ay1 - ay2);
}
