/*
 * Stores a tone and converts it for drawing into a vector, a pair of colours to add and subtract,
 * or multiply factors. Gray is part of the stored form and the vector, but has no effect on the
 * colour pair or the factors.
 */
#include "data/my_tone.h"

#include <algorithm>

#include "platform/math_types.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

namespace {

// With 256 rather than 255, a shift of -255 gives 1 - 255/256, about 0.004, so equal shifts in
// range do not reach a factor of 0.
constexpr float kMultiplyStep = 1.0f / 256.0f;

// The colour of the non-negative parts of the shifts; opaque only when some channel is not 0.
platform::Color ShiftColour(float red, float green, float blue) {
  platform::Color colour = platform::Color::FromFloats(std::max(red, 0.0f) / 255.0f, std::max(green, 0.0f) / 255.0f,
                                                       std::max(blue, 0.0f) / 255.0f, 0.0f);
  // Tested on the converted bytes, so a shift too small to give a non-zero byte leaves the colour
  // transparent.
  if (colour.R != 0 || colour.G != 0 || colour.B != 0) colour.A = 255;
  return colour;
}

}  // namespace

void MyTone::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteSingle(red);
  writer.WriteSingle(green);
  writer.WriteSingle(blue);
  writer.WriteSingle(gray);
}

void MyTone::binary_read(Common::BinaryReader& reader) {
  red = reader.ReadSingle();
  green = reader.ReadSingle();
  blue = reader.ReadSingle();
  gray = reader.ReadSingle();
}

std::array<float, 4> MyTone::ToVector4() const { return {red / 255.0f, green / 255.0f, blue / 255.0f, gray / 255.0f}; }

void MyTone::toColors(platform::Color& plus, platform::Color& minus) const {
  plus = ShiftColour(red, green, blue);
  // Negating swaps the halves: a red of -51 is cut to 0 in plus and gives 51/255 = 0.2 here.
  minus = ShiftColour(-red, -green, -blue);
}

std::array<float, 4> MyTone::toAlphaMultiplyColor() const {
  if (red == green && red == blue) {
    if (red > 0) return {1, 1, 1, 1};
    const float v = 1 + red * kMultiplyStep;
    return {v, v, v, 1};
  }
  const int strongest = red > green && red > blue ? 0 : green > blue ? 1 : 2;
  const std::array<float, 3> c = {red, green, blue};
  const float m = c[strongest];
  // A negative strongest channel means that all three are negative, so each is darkened by its own
  // shift.
  if (m < 0) return {1 + red * kMultiplyStep, 1 + green * kMultiplyStep, 1 + blue * kMultiplyStep, 1};
  std::array<float, 4> v = {1, 1, 1, 1};
  // The strongest channel keeps factor 1 and the others fall by their distance from it: (128, 0,
  // -128) gives green 1 - 128/256 = 0.5 and blue 1 - 256/256 = 0.
  for (int i = 0; i < 3; ++i)
    if (i != strongest) v[i] = 1 - (m - c[i]) * kMultiplyStep;
  return v;
}

}  // namespace RPG
