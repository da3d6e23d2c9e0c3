#pragma once
// An event clone on the map: the original event's sprite drawn again a whole number of tiles away.
// It is not a sprite of its own.
#include <cstdint>

class Game_EventClone;
class Sprite_Character;

class Sprite_EventClone {
 public:
  // The clone and the original event's sprite outlive this object.
  Sprite_EventClone(Game_EventClone* clone, Sprite_Character* original);

  int32_t get_x() const;
  int32_t get_y() const;
  int32_t get_width() const;
  int32_t get_height() const;
  void Draw(int32_t offset_x);

  Game_EventClone* clone = nullptr;
  Sprite_Character* sprite = nullptr;
  int32_t dx = 0;
  int32_t dy = 0;
};
