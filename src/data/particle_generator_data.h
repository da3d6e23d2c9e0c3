#pragma once
// A particle emitter: where around its sprite particles appear, how fast and in which direction
// they leave, and how many start per update.
#include <cstdint>
#include <string>

#include "data/dist.h"
#include "util/ibinarizable.h"

namespace RPG {

class Particle_Generator_Data : public IBinarizable {
 public:
  // The only kind that can be built from data.
  static constexpr int32_t kPointGenerator = 0;

  const std::string& ToString() const { return name; }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t id = 0;
  std::string name;
  int32_t kind = kPointGenerator;
  // Offsets of a new particle from the emitter, as fractions of the emitter sprite's size.
  Dist x_offset;
  Dist y_offset;
  Dist speed;
  // Direction of the starting velocity in radians.
  Dist angle;
  // Particles started per update.
  Dist rate{0.34f, 0};
};

}  // namespace RPG
