#pragma once
// The minimap overlay of the overworld map: a window of the minimap texture around the player
// (two pixels per tile), the player marker and the pins, sliding down from above the screen when
// the player opens it with the accept command.
#include <cstdint>
#include <memory>
#include <vector>

#include "render/sprite.h"

class Sprite_Minimap : public Sprite {
 public:
  // System textures.
  static constexpr const char* kMapTexture = "minimap";
  static constexpr const char* kPlayerTexture = "minimap_player";
  static constexpr const char* kMarkerTexture = "minimap_marker";
  // The map the minimap shows.
  static constexpr int32_t kMapId = 17;
  // The window shown, in texture pixels (128 x 96 tiles).
  static constexpr int32_t kWindowWidth = 256;
  static constexpr int32_t kWindowHeight = 192;

  Sprite_Minimap();

  void update() override;
  // The offset is not used.
  void Draw(int32_t offset_x) override;
  void dispose() override;
  // A pin at tile (x, y).
  void add_pin(int32_t x, int32_t y);

  // The corner of the window on the texture for the player at tile (px, py).
  platform::Point window_corner(int32_t px, int32_t py) const;

  // Pins, in tiles.
  std::vector<platform::Vector2> markers;
  std::shared_ptr<platform::Texture2D> map_bitmap;
  std::shared_ptr<platform::Texture2D> player_bitmap;
  std::shared_ptr<platform::Texture2D> marker_bitmap;
  // Toggled by the player.
  bool shown = false;
  // How far the overlay has slid in, 0 to 1.
  float alpha = 0;
};
