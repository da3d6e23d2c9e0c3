#pragma once
// Display values of one battler on the battle stage, keyed by name.
#include <string>

#include "platform/math_types.h"
#include "util/ibinarizable.h"

namespace RPG {

class BattleGraphics : public IBinarizable {
 public:
  // Points are written x, then y.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::string name;
  platform::Point point_a{0, 0};
  platform::Point point_b{15, 12};
  platform::Point point_c{-2, -5};
  float float_a = 1.0f;
  float float_b = 1.0f;
};

}  // namespace RPG
