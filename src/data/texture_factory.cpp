/*
 * Creates textures and render targets as shared objects, naming each right after construction, and
 * settles which settings fit a size. The plain render-target call trims its sides and passes on to
 * the overload with settings, which builds the target. Resolve relies on is_pow2 to decide whether
 * the compressed format can stay.
 */
#include "data/texture_factory.h"

#include <algorithm>
#include <cmath>

#include "platform/texture.h"

namespace RPG {

namespace {

// The exact test of the stored data: log2 of the side, in double precision, has no fraction.
bool IsPowerOfTwo(int32_t side) { return std::fmod(std::log(double(side)) / std::log(2.0), 1.0) == 0.0; }

}  // namespace

std::shared_ptr<platform::Texture2D> TextureFactory::MakeTexture(platform::GraphicsDevice& device, int32_t width,
                                                                 int32_t height, const std::string& name) {
  auto texture = std::make_shared<platform::Texture2D>(device, width, height);
  texture->Name = name;
  return texture;
}

std::shared_ptr<platform::RenderTarget2D> TextureFactory::MakeRenderTarget(platform::GraphicsDevice& device,
                                                                           int32_t width, int32_t height,
                                                                           const std::string& name) {
  // Each side is cut on its own, so the proportions can change: 4096 by 1024 becomes 2048 by 1024.
  return MakeRenderTarget(device, std::min(width, kMaxRenderTargetSide), std::min(height, kMaxRenderTargetSide),
                          RenderTargetSettings(), name);
}

std::shared_ptr<platform::RenderTarget2D> TextureFactory::MakeRenderTarget(platform::GraphicsDevice& device,
                                                                           int32_t width, int32_t height,
                                                                           const RenderTargetSettings& /*settings*/,
                                                                           const std::string& name) {
  auto target = std::make_shared<platform::RenderTarget2D>(device, width, height);
  target->Name = name;
  return target;
}

RenderTargetSettings TextureFactory::Resolve(const RenderTargetSettings& settings, int32_t width, int32_t height) {
  RenderTargetSettings resolved = settings;
  // At 512 by 300 the compressed format becomes Color, because 300 fails the test; at 512 by 256
  // it stays.
  if (resolved.format == SurfaceFormat::BlockCompressed && !is_pow2(width, height))
    resolved.format = SurfaceFormat::Color;
  if (resolved.multisample_count == 1) resolved.multisample_count = 0;
  return resolved;
}

// The logarithm of 0 is minus infinity and that of a negative side is NaN; the remainder is then
// NaN, which never equals 0, so both are refused without a separate check.
bool TextureFactory::is_pow2(int32_t width, int32_t height) { return IsPowerOfTwo(width) && IsPowerOfTwo(height); }

}  // namespace RPG
