#pragma once
// The sprite of one numbered screen picture: its texture, place, level, zoom, opacity, blend type
// and angle, read from the picture every frame. Game switch 17 moves every picture by half the
// screen; switch 61 + number fixes that picture to the map.
#include <cstdint>
#include <string>

#include "render/sprite.h"

class Game_Picture;

class Sprite_Picture : public Sprite {
 public:
  // Pictures are placed from the screen centre while this switch is on.
  static constexpr int32_t kCentredSwitch = 17;
  // Picture n follows the map while switch kMapFixedSwitch + n is on.
  static constexpr int32_t kMapFixedSwitch = 61;
  // Picture n is drawn at level kBaseLevel + n.
  static constexpr int32_t kBaseLevel = 171;

  // The picture is the screen's; it outlives the sprite.
  Sprite_Picture(const platform::Rectangle& viewport, Game_Picture* p);

  void update() override;
  void dispose() override;

  Game_Picture* picture = nullptr;
  // The localised name loaded last; empty at first.
  std::string picture_name;
  // The picture's tone, copied every update; not applied when drawing.
  platform::Color picture_tone;
};
