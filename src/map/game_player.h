#pragma once
// The character the player leads. The view follows it: it is centred on the player's tile when
// the player is placed, and scrolls while the player walks past the middle of the screen.
#include <cstdint>

#include "map/game_character.h"

class Game_Player : public Game_Character {
 public:
  // The view offset that puts the player's tile in the middle of the screen, in real units.
  static int32_t CENTER_X();
  static int32_t CENTER_Y();

  // Centres the view on tile (x, y), kept inside the map on axes that do not loop.
  void center(int32_t x, int32_t y);
  // Scrolls the view after a move from (last_real_x, last_real_y): only while the player is past
  // the middle of the screen in the direction of its motion.
  void update_scroll(int32_t last_real_x, int32_t last_real_y);
};
