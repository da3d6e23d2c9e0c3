#pragma once
// A screen tone: red, green and blue shifts from -255 to 255 and a grey amount. The tone whose four
// components are 0 is the neutral one; a new tone has all four at 1.
#include <array>

#include "util/ibinarizable.h"

namespace platform {
struct Color;
}

namespace RPG {

class MyTone : public IBinarizable {
 public:
  MyTone() = default;
  MyTone(float red_, float green_, float blue_, float gray_) : red(red_), green(green_), blue(blue_), gray(gray_) {}
  explicit MyTone(Common::BinaryReader& reader) { binary_read(reader); }

  // The four floats in the order red, green, blue, gray.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  void copy(const MyTone& other) { *this = other; }
  bool isDefault() const { return red == 0 && green == 0 && blue == 0 && gray == 0; }
  // Equal components, compared as floats.
  friend bool operator==(const MyTone& a, const MyTone& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.gray == b.gray;
  }

  // (red, green, blue, gray) / 255.
  std::array<float, 4> ToVector4() const;
  // The positive shifts as the colour to add and the negative ones as the colour to subtract; each
  // is opaque when it has any colour, fully transparent otherwise.
  void toColors(platform::Color& plus, platform::Color& minus) const;
  // The factors a drawn colour is multiplied by to darken it towards the tone (red, green, blue, alpha).
  std::array<float, 4> toAlphaMultiplyColor() const;

  float red = 1.0f;
  float green = 1.0f;
  float blue = 1.0f;
  float gray = 1.0f;
};

}  // namespace RPG
