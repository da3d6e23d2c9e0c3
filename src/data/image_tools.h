#pragma once
// Hue-shifted copies of textures, computed on the CPU with a 3 x 3 colour matrix.
#include <cstdint>
#include <memory>

namespace platform {
class RenderTarget2D;
class Texture2D;
}  // namespace platform

namespace RPG {

// Nine float32 entries m0 ... m8. As a colour matrix, m0, m3, m6 make the first channel, m1, m4, m7
// the second and m2, m5, m8 the third.
struct mat3 {
  float m0, m1, m2, m3, m4, m5, m6, m7, m8;

  friend mat3 operator+(const mat3& a, const mat3& b);
  mat3 Multiply(float factor) const;

  // The transformed packed pixel (bits 16-23 are the first channel, bits 0-7 the third). Pixels
  // with alpha below 64 become 0; the alpha byte is kept.
  uint32_t PreMultiply(uint32_t pixel) const;
  // The value truncated toward zero: negative values give 0, values above 255 give 255.
  static int32_t clamp(float value);
};

class ImageTools {
 public:
  // The luminance, cosine and sine parts of the hue-rotation colour matrix.
  static const mat3 A;
  static const mat3 B;
  static const mat3 C;

  // A new render target, on the texture's device, holding the picture with its hue turned by
  // `hue` degrees.
  static std::shared_ptr<platform::RenderTarget2D> ModifyHue(float hue, const platform::Texture2D& texture);
  // Fills the target (of the source's size) with the source's pixels turned by `hue` degrees.
  static void ModifyHue_Cpu2(float hue, const platform::Texture2D& source, platform::Texture2D& target);
  // The matrix that turns the hue by `hue` degrees: (A + cos * B) + sin * C, in float32.
  static mat3 HueMatrix(float hue);
  static bool isModifyHueSupported() { return true; }
};

}  // namespace RPG
