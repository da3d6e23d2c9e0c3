#pragma once
// Textures and render targets. Pixel data is RGBA8, top row first; colours drawn with the default
// blend are taken as premultiplied by alpha.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math_types.h"

namespace platform {

class GraphicsDevice;
struct Image;

class Texture2D {
 public:
  Texture2D(GraphicsDevice& device, int width, int height);
  virtual ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  // Straight-alpha image data; premultiply converts it to the premultiplied form the blend states expect.
  static std::shared_ptr<Texture2D> FromImage(GraphicsDevice& device, const Image& image, bool premultiply);
  // Decodes PNG bytes. Returns null on undecodable data.
  static std::shared_ptr<Texture2D> FromMemory(GraphicsDevice& device, const std::vector<uint8_t>& bytes,
                                               bool premultiply);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rectangle Bounds() const { return {0, 0, width_, height_}; }

  // Replaces the whole texture (count must be Width * Height) or one rectangle of it.
  void SetData(const Color* data, size_t count);
  void SetData(const Rectangle& rect, const Color* data, size_t count);
  std::vector<Color> GetData() const;
  std::vector<Color> GetData(const Rectangle& rect) const;
  bool SaveAsPng(const std::string& path) const;

  void Dispose();
  bool IsDisposed() const { return disposed_; }

  unsigned Handle() const { return texture_; }
  GraphicsDevice& Device() const { return *device_; }

  std::string Name;

 protected:
  virtual void ReleaseResources();
  bool OwnsLiveContext() const;

 private:
  GraphicsDevice* device_;
  uint64_t context_generation_;
  unsigned texture_ = 0;
  int width_;
  int height_;
  bool disposed_ = false;
};

// A texture that can be drawn into: pass it to GraphicsDevice::SetRenderTarget. Its contents are
// kept between uses.
class RenderTarget2D : public Texture2D {
 public:
  RenderTarget2D(GraphicsDevice& device, int width, int height);
  ~RenderTarget2D() override;

  unsigned Framebuffer() const { return framebuffer_; }

 protected:
  void ReleaseResources() override;

 private:
  unsigned framebuffer_ = 0;
};

}  // namespace platform
