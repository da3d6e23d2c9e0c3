#pragma once
// The parallax background: one texture repeated to fill the visible part of the map, its grid
// shifted by the origin.
#include <cstdint>

#include "render/sprite.h"

class Sprite_Wrapped : public Sprite {
 public:
  explicit Sprite_Wrapped(const platform::Rectangle& viewport);

  void initialize(const platform::Rectangle& r) override;
  void Draw(int32_t offset_x) override;

  // The area the copies cover, from the screen's corner.
  static platform::Point covered_area();

 private:
  // Reused for every piece.
  platform::Rectangle destination_;
  platform::Rectangle source_;
};
