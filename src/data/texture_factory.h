#pragma once
// Creation of named textures and render targets with the game's size and format rules.
//
// The platform draws into RGBA8 render targets that keep their contents between uses and have no
// depth buffer; the settings of a render target therefore do not change what is created. The
// surface-format rule is kept for code that stores or compares formats.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class GraphicsDevice;
class RenderTarget2D;
class Texture2D;
}  // namespace platform

namespace RPG {

// Surface formats by their stored numbers: 0 is plain colour; 6 is block-compressed and needs
// sides that are powers of two.
enum class SurfaceFormat : int32_t { Color = 0, BlockCompressed = 6 };

struct RenderTargetSettings {
  bool mipmap = false;
  SurfaceFormat format = SurfaceFormat::Color;
  bool depth_buffer = false;
  int32_t multisample_count = 0;
  bool preserve_contents = true;
};

class TextureFactory {
 public:
  // Sides above this are cut to it by the plain render-target call.
  static constexpr int32_t kMaxRenderTargetSide = 2048;

  // Any size.
  static std::shared_ptr<platform::Texture2D> MakeTexture(platform::GraphicsDevice& device, int32_t width,
                                                          int32_t height, const std::string& name);
  // Each side above kMaxRenderTargetSide becomes kMaxRenderTargetSide.
  static std::shared_ptr<platform::RenderTarget2D> MakeRenderTarget(platform::GraphicsDevice& device, int32_t width,
                                                                    int32_t height, const std::string& name);
  // Any size.
  static std::shared_ptr<platform::RenderTarget2D> MakeRenderTarget(platform::GraphicsDevice& device, int32_t width,
                                                                    int32_t height, const RenderTargetSettings& settings,
                                                                    const std::string& name);

  // The settings a render target of that size gets: the block-compressed format falls back to
  // plain colour unless both sides are powers of two, and a multisample count of 1 means none.
  static RenderTargetSettings Resolve(const RenderTargetSettings& settings, int32_t width, int32_t height);

  // Both sides are powers of two (1 included; 0 and negative sides are not).
  static bool is_pow2(int32_t width, int32_t height);
};

}  // namespace RPG
