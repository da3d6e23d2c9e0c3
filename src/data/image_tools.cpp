/*
 * Turns the hue of a texture on the CPU. The angle becomes one colour matrix, which is applied to
 * each pixel read from the source, and the result is uploaded to a target of the same size.
 */
#include "data/image_tools.h"

#include <cmath>
#include <vector>

#include "data/texture_factory.h"
#include "platform/texture.h"

namespace RPG {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
// Alpha 63 gives about 0.247 and the pixel is dropped; alpha 64 gives about 0.251 and it is kept.
constexpr float kMinimumAlpha = 0.25f;

}  // namespace

// A and B add up to the identity, so a hue of 0 (cosine 1, sine 0) leaves colours unchanged apart
// from rounding. For each output channel the three factors sum to 1 in A and to 0 in B and C,
// which keeps greys grey at any angle.
const mat3 ImageTools::A = {0.213f, 0.213f, 0.213f, 0.715f, 0.715f, 0.715f, 0.072f, 0.072f, 0.072f};
const mat3 ImageTools::B = {0.787f, -0.213f, -0.213f, -0.715f, 0.285f, -0.715f, -0.072f, -0.072f, 0.928f};
const mat3 ImageTools::C = {-0.213f, 0.143f, -0.787f, -0.715f, 0.140f, 0.715f, 0.928f, -0.283f, 0.072f};

mat3 operator+(const mat3& a, const mat3& b) {
  return {a.m0 + b.m0, a.m1 + b.m1, a.m2 + b.m2, a.m3 + b.m3, a.m4 + b.m4,
          a.m5 + b.m5, a.m6 + b.m6, a.m7 + b.m7, a.m8 + b.m8};
}

mat3 mat3::Multiply(float f) const { return {m0 * f, m1 * f, m2 * f, m3 * f, m4 * f, m5 * f, m6 * f, m7 * f, m8 * f}; }

int32_t mat3::clamp(float value) {
  // Every value a matrix makes from bytes is far inside the int range.
  const int32_t v = static_cast<int32_t>(value);
  return v < 0 ? 0 : v > 255 ? 255 : v;
}

uint32_t mat3::PreMultiply(uint32_t pixel) const {
  const float a = static_cast<float>(pixel >> 24) / 255.0f;
  if (a < kMinimumAlpha) return 0;
  const float p16 = static_cast<float>((pixel >> 16) & 0xFF);
  const float p8 = static_cast<float>((pixel >> 8) & 0xFF);
  const float p0 = static_cast<float>(pixel & 0xFF);
  // Each channel is clamped before packing, since a sum such as 300 would otherwise spill into the
  // neighbouring channel's bits.
  const uint32_t q16 = clamp((p16 * m0 + p8 * m3) + p0 * m6);
  const uint32_t q8 = clamp((p16 * m1 + p8 * m4) + p0 * m7);
  const uint32_t q0 = clamp((p16 * m2 + p8 * m5) + p0 * m8);
  return q16 << 16 | q8 << 8 | q0 | static_cast<uint32_t>(clamp(a * 255.0f)) << 24;
}

mat3 ImageTools::HueMatrix(float hue) {
  // The angle is negated: a hue of 90 gives a sine of -1 and a cosine near 0, so the matrix is
  // about A - C.
  const float theta = static_cast<float>(static_cast<double>(-hue) * kRadiansPerDegree);
  const float c = static_cast<float>(std::cos(static_cast<double>(theta)));
  const float s = static_cast<float>(std::sin(static_cast<double>(theta)));
  return (A + B.Multiply(c)) + C.Multiply(s);
}

std::shared_ptr<platform::RenderTarget2D> ImageTools::ModifyHue(float hue, const platform::Texture2D& texture) {
  // Taking the source's width and height makes the target fit the pixel array that ModifyHue_Cpu2
  // uploads.
  std::shared_ptr<platform::RenderTarget2D> target =
      TextureFactory::MakeRenderTarget(texture.Device(), texture.Width(), texture.Height(), RenderTargetSettings(),
                                       texture.Name);
  ModifyHue_Cpu2(hue, texture, *target);
  return target;
}

void ImageTools::ModifyHue_Cpu2(float hue, const platform::Texture2D& source, platform::Texture2D& target) {
  const mat3 matrix = HueMatrix(hue);
  std::vector<platform::Color> pixels = source.GetData();
  for (platform::Color& pixel : pixels) pixel = platform::Color::FromPacked(matrix.PreMultiply(pixel.PackedValue()));
  target.SetData(pixels.data(), pixels.size());
}

}  // namespace RPG
