// Movement primitives: passability and collisions, straight and diagonal steps, moves relative
// to the player, jumps, turns and the lock an event takes while it runs.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/globals.h"
#include "map/game_character.h"
#include "map/game_event.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "map/game_vehicle.h"
#include "util/random.h"

namespace {

// The facing opposite to d (2 <-> 8, 4 <-> 6).
int32_t opposite(int32_t d) { return 10 - d; }

// v taken round a map of `size` tiles, into 0 .. size - 1.
int32_t wrap(int32_t v, int32_t size) { return ((v % size) + size) % size; }

// The landing tile of a jump on one axis: round the seam on a looping axis, with the drawn
// position moved round by the same amount so the jump still goes the short way; else kept at the
// map's edge.
int32_t landing(int32_t target, int32_t& real, int32_t size, bool loop) {
  if (!loop) return std::clamp(target, 0, size - 1);
  const int32_t wrapped = wrap(target, size);
  real += (wrapped - target) * Game_Character::kTile;
  return wrapped;
}

}  // namespace

void Game_Character::moveto(int32_t px, int32_t py) {
  const Game_Set& set = Game_Set::current();
  // Wrapped into the map, so a character placed across the seam of a looping map stands on the
  // tile it is drawn on; the drawn position follows the tile, so nothing slides.
  x = wrap(px, set.get_width());
  y = wrap(py, set.get_height());
  real_x = x * kTile;
  real_y = y * kTile;
  prelock_direction = 0;
  straighten();
  update_bush_depth();
}

bool Game_Character::passable(int32_t px, int32_t py) const {
  const Game_Map& map = *Globals::game_map;
  px = map.round_x(px);
  py = map.round_y(py);
  if (!map.valid(px, py)) return false;
  if (through || get_debug_through()) return true;
  return map_passable(px, py) && !collide_with_characters(px, py);
}

bool Game_Character::map_passable(int32_t px, int32_t py) const { return Globals::game_map->passable(px, py, 0x01); }

bool Game_Character::collide_with_characters(int32_t px, int32_t py) const {
  const Game_Map& map = *Globals::game_map;
  for (const Game_Event* event : map.events_xy(px, py)) {
    if (event->through) continue;
    if (is_event() || event->priority_type == 1) return true;
  }
  if (priority_type != 1) return false;
  const Game_Player* player = Globals::game_player.get();
  if (player && player->pos(px, py) && !player->through) return true;
  return map.get_boat().pos(px, py) || map.get_ship().pos(px, py);
}

void Game_Character::move_straight(int32_t dx, int32_t dy, int32_t d, bool turn_ok) {
  const Game_Map& map = *Globals::game_map;
  if (passable(x + dx, y + dy)) {
    set_direction(d);
    // The drawn position starts one tile back from the new tile, so a step across the seam of a
    // looping map still slides one tile.
    if (dx != 0) {
      x = map.round_x(x + dx);
      real_x = (x - dx) * kTile;
    }
    if (dy != 0) {
      y = map.round_y(y + dy);
      real_y = (y - dy) * kTile;
    }
    increase_steps();
    move_failed = false;
  } else {
    if (turn_ok) set_direction(d);
    check_event_trigger_touch(x + dx, y + dy);
    move_failed = true;
  }
}

void Game_Character::move_down(bool turn_ok) { move_straight(0, 1, 2, turn_ok); }
void Game_Character::move_left(bool turn_ok) { move_straight(-1, 0, 4, turn_ok); }
void Game_Character::move_right(bool turn_ok) { move_straight(1, 0, 6, turn_ok); }
void Game_Character::move_up(bool turn_ok) { move_straight(0, -1, 8, turn_ok); }

void Game_Character::move_diagonal(int32_t dx, int32_t dy, int32_t horizontal, int32_t vertical) {
  if (!direction_fix) {
    if (direction == opposite(horizontal)) direction = horizontal;
    if (direction == opposite(vertical)) direction = vertical;
  }
  const bool allowed = (passable(x, y + dy) && passable(x + dx, y + dy)) ||
                       (passable(x + dx, y) && passable(x + dx, y + dy));
  if (!allowed) {
    move_failed = true;
    return;
  }
  // Wrapped like a straight step, and on both axes the drawn position starts one tile back.
  const Game_Map& map = *Globals::game_map;
  x = map.round_x(x + dx);
  y = map.round_y(y + dy);
  real_x = (x - dx) * kTile;
  real_y = (y - dy) * kTile;
  increase_steps();
  move_failed = false;
}

void Game_Character::move_lower_left() { move_diagonal(-1, 1, 4, 2); }
void Game_Character::move_lower_right() { move_diagonal(1, 1, 6, 2); }
void Game_Character::move_upper_left() { move_diagonal(-1, -1, 4, 8); }
void Game_Character::move_upper_right() { move_diagonal(1, -1, 6, 8); }

void Game_Character::move_in_direction(int32_t d, bool turn_ok) {
  switch (d) {
    case 2:
      move_down(turn_ok);
      break;
    case 4:
      move_left(turn_ok);
      break;
    case 6:
      move_right(turn_ok);
      break;
    case 8:
      move_up(turn_ok);
      break;
    default:
      break;
  }
}

void Game_Character::move_random() {
  static constexpr int32_t kDirections[4] = {2, 4, 6, 8};
  move_in_direction(kDirections[Globals::random->Next(4)], false);
}

void Game_Character::move_relative_to_player(bool away) {
  const int32_t sx = get_distance_x_from_player();
  const int32_t sy = get_distance_y_from_player();
  if (sx == 0 && sy == 0) return;
  // The facings toward the player; moving away takes their opposites.
  const int32_t horizontal = away ? opposite(sx > 0 ? 4 : 6) : (sx > 0 ? 4 : 6);
  const int32_t vertical = away ? opposite(sy > 0 ? 8 : 2) : (sy > 0 ? 8 : 2);
  const bool horizontal_first = std::abs(sy) < std::abs(sx);
  move_in_direction(horizontal_first ? horizontal : vertical, true);
  if (move_failed && (horizontal_first ? sy : sx) != 0) move_in_direction(horizontal_first ? vertical : horizontal, true);
}

void Game_Character::move_toward_player() { move_relative_to_player(false); }
void Game_Character::move_away_from_player() { move_relative_to_player(true); }

void Game_Character::move_forward() { move_in_direction(direction, false); }

void Game_Character::move_backward() {
  const bool last_direction_fix = direction_fix;
  direction_fix = true;
  if (direction == 2 || direction == 4 || direction == 6 || direction == 8) move_in_direction(opposite(direction), false);
  direction_fix = last_direction_fix;
}

namespace {

// The shorter signed distance round a looping axis: past half the map the other way is shorter.
int32_t short_way(int32_t s, int32_t size, bool loop) {
  if (!loop || std::abs(s) <= size / 2) return s;
  return s > 0 ? s - size : s + size;
}

}  // namespace

int32_t Game_Character::get_distance_x_from_player() const {
  const Game_Map& map = *Globals::game_map;
  return short_way(x - Globals::game_player->x, map.get_width(), map.get_loop_horizontal());
}

int32_t Game_Character::get_distance_y_from_player() const {
  const Game_Map& map = *Globals::game_map;
  return short_way(y - Globals::game_player->y, map.get_height(), map.get_loop_vertical());
}

void Game_Character::jump(int32_t x_plus, int32_t y_plus) {
  if (std::abs(x_plus) > std::abs(y_plus)) {
    set_direction(x_plus < 0 ? 4 : 6);
  } else if (std::abs(y_plus) > std::abs(x_plus)) {
    set_direction(y_plus < 0 ? 8 : 2);
  }
  const Game_Set& set = Game_Set::current();
  x = landing(x + x_plus, real_x, set.get_width(), set.get_loop_horizontal());
  y = landing(y + y_plus, real_y, set.get_height(), set.get_loop_vertical());
  const double length = std::sqrt(static_cast<double>(x_plus) * x_plus + static_cast<double>(y_plus) * y_plus);
  jump_peak = static_cast<int32_t>(std::lround(length)) + 10 - move_speed;
  jump_count = jump_peak * 2;
  stop_count = 0;
  straighten();
}

void Game_Character::increase_steps() {
  stop_count = 0;
  update_bush_depth();
}

bool Game_Character::check_event_trigger_touch(int32_t, int32_t) { return false; }

void Game_Character::set_direction(int32_t d) {
  if (direction_fix || d == 0) return;
  direction = d;
  stop_count = 0;
}

void Game_Character::turn_right_90() {
  static constexpr int32_t kTurn[10] = {0, 0, 4, 0, 8, 0, 2, 0, 6, 0};
  if (direction >= 0 && direction < 10) set_direction(kTurn[direction]);
}

void Game_Character::turn_left_90() {
  static constexpr int32_t kTurn[10] = {0, 0, 6, 0, 2, 0, 8, 0, 4, 0};
  if (direction >= 0 && direction < 10) set_direction(kTurn[direction]);
}

void Game_Character::turn_180() {
  if (direction == 2 || direction == 4 || direction == 6 || direction == 8) set_direction(opposite(direction));
}

void Game_Character::turn_right_or_left_90() {
  if (Globals::presentation_random->Next(2) == 0) {
    turn_right_90();
  } else {
    turn_left_90();
  }
}

void Game_Character::turn_random() {
  static constexpr int32_t kDirections[4] = {8, 6, 4, 2};
  set_direction(kDirections[Globals::presentation_random->Next(4)]);
}

void Game_Character::turn_relative_to_player(bool away) {
  const int32_t sx = get_distance_x_from_player();
  const int32_t sy = get_distance_y_from_player();
  int32_t d = 0;
  if (std::abs(sy) < std::abs(sx)) {
    d = sx > 0 ? 4 : 6;
  } else if (std::abs(sx) < std::abs(sy)) {
    d = sy > 0 ? 8 : 2;
  }
  if (d != 0) set_direction(away ? opposite(d) : d);
}

void Game_Character::turn_toward_player() { turn_relative_to_player(false); }
void Game_Character::turn_away_from_player() { turn_relative_to_player(true); }

void Game_Character::lock() {
  if (locked) return;
  prelock_direction = direction;
  turn_toward_player();
  locked = true;
}

void Game_Character::unlock() {
  if (!locked) return;
  locked = false;
  if (!direction_fix && prelock_direction != 0) set_direction(prelock_direction);
}
