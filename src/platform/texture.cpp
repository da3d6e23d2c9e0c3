/*
 * Wraps OpenGL textures and framebuffers as owned objects with checked pixel transfers. Images
 * pass from decoding through FromImage into SetData, and GetData reads them back through a
 * temporary framebuffer. Dispose and the destructors share one release path, the virtual
 * ReleaseResources, which deletes GL names just while the context they were made in still exists.
 * The calls that touch GL need that context current, and creating or filling a texture leaves it
 * bound.
 */
#include "platform/texture.h"

#include <epoxy/gl.h>

#include <stdexcept>

#include "platform/graphics_device.h"
#include "platform/image_io.h"

namespace platform {

// SetData and GetData hand Color arrays straight to OpenGL, so padding in Color would garble the
// pixels.
static_assert(sizeof(Color) == 4, "colours are uploaded as packed RGBA8");

Texture2D::Texture2D(GraphicsDevice& device, int width, int height)
    : device_(&device), context_generation_(GraphicsDevice::ContextGeneration()), width_(width), height_(height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Uploading zeros makes the texture start out transparent; a null pointer would leave its
  // contents undefined.
  const std::vector<uint8_t> zeros(size_t(width) * height * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
  // There is a single level; without this limit a mipmapping filter, OpenGL's default, would treat
  // the texture as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

Texture2D::~Texture2D() { Dispose(); }

// Premultiplying rounds down: red 200 with alpha 128 gives 200 * 128 / 255 = 100. The image must
// hold four bytes per pixel.
std::shared_ptr<Texture2D> Texture2D::FromImage(GraphicsDevice& device, const Image& image, bool premultiply) {
  auto texture = std::make_shared<Texture2D>(device, image.width, image.height);
  std::vector<Color> pixels(size_t(image.width) * image.height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* p = &image.rgba[i * 4];
    pixels[i] = premultiply ? Color(uint8_t(p[0] * p[3] / 255), uint8_t(p[1] * p[3] / 255),
                                    uint8_t(p[2] * p[3] / 255), p[3])
                            : Color(p[0], p[1], p[2], p[3]);
  }
  texture->SetData(pixels.data(), pixels.size());
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromMemory(GraphicsDevice& device, const std::vector<uint8_t>& bytes,
                                                 bool premultiply) {
  Image image;
  if (!DecodeImage(bytes.data(), bytes.size(), image)) return nullptr;
  return FromImage(device, image, premultiply);
}

void Texture2D::SetData(const Color* data, size_t count) { SetData(Bounds(), data, count); }

void Texture2D::SetData(const Rectangle& rect, const Color* data, size_t count) {
  if (disposed_) throw std::logic_error("texture is disposed");
  // The size tests come before the product, since a negative side would turn into a huge size_t. A
  // 4 by 3 rectangle needs a count of exactly 12, or OpenGL would read past the data.
  if (rect.X < 0 || rect.Y < 0 || rect.Right() > width_ || rect.Bottom() > height_ || rect.Width <= 0 ||
      rect.Height <= 0 || count != size_t(rect.Width) * rect.Height)
    throw std::invalid_argument("texture data does not match the rectangle");
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, rect.X, rect.Y, rect.Width, rect.Height, GL_RGBA, GL_UNSIGNED_BYTE, data);
}

std::vector<Color> Texture2D::GetData() const { return GetData(Bounds()); }

std::vector<Color> Texture2D::GetData(const Rectangle& rect) const {
  if (disposed_) throw std::logic_error("texture is disposed");
  if (rect.X < 0 || rect.Y < 0 || rect.Right() > width_ || rect.Bottom() > height_)
    throw std::invalid_argument("rectangle outside the texture");
  std::vector<Color> pixels(size_t(rect.Width) * rect.Height);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  GLint previous = 0;
  // The caller's read framebuffer is remembered and bound again below, so reading pixels does not
  // disturb its state.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glReadPixels(rect.X, rect.Y, rect.Width, rect.Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
  glDeleteFramebuffers(1, &framebuffer);
  return pixels;
}

bool Texture2D::SaveAsPng(const std::string& path) const {
  const std::vector<Color> pixels = GetData();
  return platform::SavePng(path, width_, height_, reinterpret_cast<const uint8_t*>(pixels.data()));
}

// After the context is recreated an old name may belong to some other texture, so it must not be
// deleted there.
bool Texture2D::OwnsLiveContext() const { return context_generation_ == GraphicsDevice::ContextGeneration(); }

// Runs the release once, however often it is called. The flag is set first, so a nested call
// returns at once. Size and bounds stay readable afterwards; transfers throw.
void Texture2D::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  ReleaseResources();
}

void Texture2D::ReleaseResources() {
  if (OwnsLiveContext()) glDeleteTextures(1, &texture_);
  texture_ = 0;
}

RenderTarget2D::RenderTarget2D(GraphicsDevice& device, int width, int height) : Texture2D(device, width, height) {
  glGenFramebuffers(1, &framebuffer_);
  GLint previous = 0;
  // Saved so that creating a target does not redirect drawing under way.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Handle(), 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("render target is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

// Must dispose here: by the time the base destructor runs, the virtual call no longer reaches this
// class's override and the framebuffer would stay behind.
RenderTarget2D::~RenderTarget2D() { Dispose(); }

void RenderTarget2D::ReleaseResources() {
  if (OwnsLiveContext()) {
    // The device has to let go of this target before its framebuffer is deleted; the texture
    // attached to it goes last, through the base class.
    if (Device().GetRenderTarget() == this) Device().SetRenderTarget(nullptr);
    glDeleteFramebuffers(1, &framebuffer_);
  }
  framebuffer_ = 0;
  Texture2D::ReleaseResources();
}

}  // namespace platform
