#pragma once
// A colour of four floats (1.0 is full), stored in the database, in saves and in command parameters.
#include "util/ibinarizable.h"

namespace RPG {

class MyColor : public IBinarizable {
 public:
  MyColor() = default;
  MyColor(float red_, float green_, float blue_, float alpha_) : red(red_), green(green_), blue(blue_), alpha(alpha_) {}
  explicit MyColor(Common::BinaryReader& reader) { binary_read(reader); }

  MyColor Clone() const { return *this; }

  // The four floats in the order red, green, blue, alpha.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  float red = 1.0f;
  float green = 1.0f;
  float blue = 1.0f;
  float alpha = 1.0f;
};

}  // namespace RPG
