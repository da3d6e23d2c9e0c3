#pragma once
// The graphics device: the OpenGL context's state, the back buffer, render targets and the
// shared shader used by the sprite batch and vertex drawing.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics_states.h"
#include "platform/math_types.h"

namespace platform {

class RenderTarget2D;
class Texture2D;

struct Viewport {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  Rectangle Bounds() const { return {X, Y, Width, Height}; }
};

struct VertexPositionColor {
  Vector3 Position;
  Color Colour;
};

enum class PrimitiveType { TriangleList, TriangleStrip };

class GraphicsDevice {
 public:
  // Needs a current OpenGL 3.3 core context.
  GraphicsDevice(int back_buffer_width, int back_buffer_height);
  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  // Each device gets a new generation; resources of an older one are not released into a newer context.
  static uint64_t ContextGeneration();

  int BackBufferWidth() const { return back_width_; }
  int BackBufferHeight() const { return back_height_; }
  void ResizeBackBuffer(int width, int height);
  // Draws into a back buffer of the device's own, sized with the back buffer, instead of the
  // window's surface; frames are read from it. Headless, the surface keeps the size it was made
  // with, so a resized frame exists only here.
  void UseOwnBackBuffer();

  // Null draws to the back buffer. The viewport becomes the whole target.
  void SetRenderTarget(RenderTarget2D* target);
  RenderTarget2D* GetRenderTarget() const { return target_; }
  const Viewport& GetViewport() const { return viewport_; }

  void Clear(Color color);
  // Waits until every command given so far has been drawn. The presented frame does this by itself;
  // code that draws many frames without presenting (benchmarks) calls it once a frame, or the
  // driver queues their commands without bound and the timings measure only the queueing.
  void Finish();

  BlendState BlendStateValue() const { return blend_; }
  void SetBlendState(const BlendState& state);
  void SetSamplerState(const SamplerState& state);
  void SetRasterizerState(const RasterizerState& state);
  Rectangle ScissorRectangle() const { return scissor_; }
  void SetScissorRectangle(const Rectangle& rect);

  // Pixels of the back buffer as drawn so far this frame, top row first.
  std::vector<Color> GetBackBufferData() const;
  // The same into a vector kept by the caller, which a frame of the same size reuses.
  void ReadBackBuffer(std::vector<Color>& pixels) const;

  // Draws coloured vertices, transformed by the matrix (world x view x projection) and tinted.
  void DrawUserPrimitives(PrimitiveType type, const VertexPositionColor* vertices, int vertex_count,
                          const Matrix& transform, Color tint);

  // --- used by the sprite batch ---
  struct SpriteVertex {
    float x, y, z;
    Color colour;
    float u, v;
  };
  // Projection from target pixels (origin top left) to clip space, for the current target.
  Matrix PixelProjection() const;
  // Uploads four vertices per sprite, then draws runs of them by index.
  void UploadSprites(const SpriteVertex* vertices, int sprite_count);
  void DrawSprites(const Texture2D* texture, int first_sprite, int sprite_count, const Matrix& transform);
  Texture2D& WhiteTexture() { return *white_; }

 private:
  void ApplyViewport();
  void SizeOwnBackBuffer();
  // The framebuffer that stands for the back buffer: the device's own, or the window's (0).
  unsigned BackFramebuffer() const { return own_framebuffer_; }
  void UseProgram(const Matrix& transform, Color tint);
  void UploadVertices(const void* data, size_t bytes);
  void ApplyScissor();

  int back_width_;
  int back_height_;
  RenderTarget2D* target_ = nullptr;
  unsigned own_framebuffer_ = 0;
  unsigned own_colour_ = 0;
  Viewport viewport_;
  BlendState blend_;
  RasterizerState rasterizer_;
  Rectangle scissor_;
  unsigned program_ = 0;
  int transform_location_ = -1;
  int tint_location_ = -1;
  Matrix bound_transform_;
  Color bound_tint_ = Color::White();
  unsigned vertex_array_ = 0;
  unsigned vertex_buffer_ = 0;
  unsigned index_buffer_ = 0;
  int index_capacity_sprites_ = 0;
  unsigned samplers_[3][3][2] = {};
  std::unique_ptr<Texture2D> white_;
};

}  // namespace platform
