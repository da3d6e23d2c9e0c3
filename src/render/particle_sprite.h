#pragma once
// One particle: a small sprite that moves by its own velocity and acceleration in map pixels,
// fades by a fixed step every update and dies when its life runs out or it becomes transparent.
// Particles are built from a particle record and owned by the particle engine.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math_types.h"
#include "render/sprite.h"

namespace RPG {
class Particle_Data;
}

class Particle_Sprite : public Sprite {
 public:
  // Particle pictures live under this prefix in the pictures folder.
  static constexpr const char* kPicturePrefix = "particles/";
  // A record with this icon index is drawn from its picture.
  static constexpr int32_t kNoIcon = -1;

  // A 24 x 24 cell of the icon sheet, turning about its centre.
  explicit Particle_Sprite(int32_t icon_index);
  // The whole particle picture of that name, turning about its centre.
  explicit Particle_Sprite(const std::string& picture_name);

  // A particle with its life, acceleration, opacity, fade, blend and top line drawn from the
  // record's distributions, in that order.
  static std::unique_ptr<Particle_Sprite> from_data(const RPG::Particle_Data& d);

  // One step: velocity, position, opacity, screen place, life.
  void update() override;

  float get_local_opacity() const { return local_opacity_; }
  // Keeps the value as it is; the drawn opacity is the value clamped to 0..255 (0 for NaN).
  void set_local_opacity(float value);

  // Map pixels.
  platform::Vector2 map_pos;
  platform::Vector2 acceleration;
  platform::Vector2 velocity;
  // Added to the local opacity every update.
  float fade = 0;
  // Updates left.
  float life = 0;
  // The particle is never drawn above this map line.
  int32_t min_y = 0;

 private:
  float local_opacity_ = 255;
};
