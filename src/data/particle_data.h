#pragma once
// One kind of particle: graphic, life, acceleration, opacity and its change, lowest drawing line.
#include <cstdint>
#include <string>

#include "data/dist.h"
#include "util/ibinarizable.h"

namespace RPG {

class Particle_Data : public IBinarizable {
 public:
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t id = 0;
  std::string name;
  // Updates a particle lives.
  Dist life;
  // Added to the velocity every update.
  Dist acceleration_x;
  Dist acceleration_y;
  // Starting opacity, and its change every update; both clamped to 0..255.
  Dist opacity;
  Dist opacity_change;
  // Used when `icon_index` is -1.
  std::string graphic_name;
  // The particle is drawn no higher on screen than this line.
  int32_t floor_y = 0;
  int32_t icon_index = -1;
  // Passed unchanged to the particle sprite.
  int32_t int_a = 0;
};

}  // namespace RPG
