#pragma once
// A trail of small icon stars behind a moving sprite: every update a few stars break away behind
// it, spin, drift back at half its speed and fade out over 16 updates.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math_types.h"

class Moving_Sprite;

class StarTrailGenerator {
 public:
  static constexpr const char* kStarLabel = "star";
  static constexpr int32_t kDefaultIcon = 286;
  // Opacity lost per update, and the opacity below which a star goes.
  static constexpr int32_t kFadeStep = 15;
  static constexpr int32_t kMinOpacity = 20;

  // `source` is not owned; it owns the trail. The float is not used.
  StarTrailGenerator(Moving_Sprite* source, float unused, int32_t icon_index = kDefaultIcon);
  ~StarTrailGenerator();

  // Emits 0, 1 or 2 stars, drops the faded ones, fades and moves the others.
  void update(float t);
  void draw();
  void dispose();

  // The icon cell of the stars.
  platform::Rectangle star_rect() const;

  // Oldest first.
  std::vector<std::unique_ptr<Moving_Sprite>> stars;
  Moving_Sprite* source = nullptr;
  int32_t icon_index = kDefaultIcon;

 private:
  void emit(float t);
};
