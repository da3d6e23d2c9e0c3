/*
 * Draws textured sprites and coloured triangles through OpenGL with one shader program, one vertex
 * layout and one streamed vertex buffer. State setters apply at once and stay in force, while the
 * viewport and scissor are worked out again whenever the target, size or rasterizer state changes.
 * Sprites are uploaded first and then drawn in ranges by DrawSprites; DrawUserPrimitives reuses
 * the same buffer, so it replaces uploaded sprites. Render targets keep their top row first and
 * the back buffer its bottom row first, which is why projection, scissor and read-back treat them
 * differently. Every call needs the OpenGL context to be current.
 */
#include "platform/graphics_device.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/texture.h"

namespace platform {

namespace {

// Goes up when a device is made and again when it is destroyed (1, then 2, then 3), so a number
// remembered earlier no longer matches once the device has changed.
uint64_t g_context_generation = 1;

// The three locations must match the attribute numbers set up in the constructor, and the uniform
// names those it looks up.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 texcoord;
uniform mat4 transform;
out vec4 v_colour;
out vec2 v_texcoord;
void main() {
  gl_Position = transform * vec4(position, 1.0);
  v_colour = colour;
  v_texcoord = texcoord;
}
)";

// The three factors multiply, so a white one drops out: sprites are drawn with a white tint, and
// plain triangles with a white texture.
const char* kFragmentShader = R"(#version 330 core
in vec4 v_colour;
in vec2 v_texcoord;
uniform sampler2D image;
uniform vec4 tint;
out vec4 fragment;
void main() {
  fragment = texture(image, v_texcoord) * v_colour * tint;
}
)";

// Returns a shader the caller must delete, or throws with the driver's log, cut to fit 1024 bytes.
unsigned CompileShader(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shader compile failed: ") + log);
  }
  return shader;
}

// BlendFactor and its inverse read the constant colour that SetBlendState sets with glBlendColor.
// The return after the switch covers a value outside the enumeration.
GLenum ToGl(Blend blend) {
  switch (blend) {
    case Blend::One: return GL_ONE;
    case Blend::Zero: return GL_ZERO;
    case Blend::SourceColor: return GL_SRC_COLOR;
    case Blend::InverseSourceColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SourceAlpha: return GL_SRC_ALPHA;
    case Blend::InverseSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestinationColor: return GL_DST_COLOR;
    case Blend::InverseDestinationColor: return GL_ONE_MINUS_DST_COLOR;
    case Blend::DestinationAlpha: return GL_DST_ALPHA;
    case Blend::InverseDestinationAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::BlendFactor: return GL_CONSTANT_COLOR;
    case Blend::InverseBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    case Blend::SourceAlphaSaturation: return GL_SRC_ALPHA_SATURATE;
  }
  return GL_ONE;
}

GLenum ToGl(BlendFunction function) {
  switch (function) {
    case BlendFunction::Add: return GL_FUNC_ADD;
    case BlendFunction::Subtract: return GL_FUNC_SUBTRACT;
    case BlendFunction::ReverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendFunction::Min: return GL_MIN;
    case BlendFunction::Max: return GL_MAX;
  }
  return GL_FUNC_ADD;
}

GLint ToGl(TextureAddressMode mode) {
  switch (mode) {
    case TextureAddressMode::Wrap: return GL_REPEAT;
    case TextureAddressMode::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureAddressMode::Mirror: return GL_MIRRORED_REPEAT;
  }
  return GL_CLAMP_TO_EDGE;
}

}  // namespace

uint64_t GraphicsDevice::ContextGeneration() { return g_context_generation; }

GraphicsDevice::GraphicsDevice(int back_buffer_width, int back_buffer_height)
    : back_width_(back_buffer_width), back_height_(back_buffer_height) {
  // Raised before any OpenGL object is made, so everything made below belongs to the new
  // generation.
  ++g_context_generation;
  const GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // A shader attached to a program is only marked for deletion here and goes away with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) throw std::runtime_error("shader link failed");
  transform_location_ = glGetUniformLocation(program_, "transform");
  tint_location_ = glGetUniformLocation(program_, "tint");
  // glUniform calls act on the program in use, so this must come first.
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "image"), 0);
  // The uniforms get explicit starting values because UseProgram later skips any value equal to
  // the one it remembers.
  glUniformMatrix4fv(transform_location_, 1, GL_FALSE, bound_transform_.M);
  glUniform4f(tint_location_, 1, 1, 1, 1);

  glGenVertexArrays(1, &vertex_array_);
  // The vertex array records the attribute layout and the index buffer binding made below, so
  // binding it again later brings both back. The GL_ARRAY_BUFFER binding is not part of it, which
  // is why UploadVertices binds that buffer itself.
  glBindVertexArray(vertex_array_);
  glGenBuffers(1, &vertex_buffer_);
  glGenBuffers(1, &index_buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  const GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
  glEnableVertexAttribArray(1);
  // GL_TRUE scales the colour bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, colour)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, u)));

  // Makes all 3 * 3 * 2 = 18 combinations up front, so SetSamplerState only has to pick one. The
  // casts and indices rely on the address modes having the values 0 to 2 and the filters 0 and 1.
  for (int u = 0; u < 3; ++u)
    for (int v = 0; v < 3; ++v)
      for (int f = 0; f < 2; ++f) {
        GLuint& sampler = samplers_[u][v][f];
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, ToGl(TextureAddressMode(u)));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, ToGl(TextureAddressMode(v)));
        const GLint filter = f == int(TextureFilter::Point) ? GL_NEAREST : GL_LINEAR;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
      }

  // A single white texel lets untextured triangles go through the same shader as sprites.
  white_ = std::make_unique<Texture2D>(*this, 1, 1);
  const Color white = Color::White();
  white_->SetData(&white, 1);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Rows are packed without padding; the default alignment of 4 would misread rows whose byte
  // length is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  SetBlendState(BlendState::AlphaBlend());
  SetSamplerState(SamplerState::LinearClamp());
  SetRenderTarget(nullptr);
}

GraphicsDevice::~GraphicsDevice() {
  // The white texture is let go while the rest of the device still stands.
  white_.reset();
  if (own_framebuffer_) {
    glDeleteFramebuffers(1, &own_framebuffer_);
    glDeleteRenderbuffers(1, &own_colour_);
  }
  // The three-dimensional array is contiguous, so its 18 names go in one call from the first
  // element.
  glDeleteSamplers(18, &samplers_[0][0][0]);
  glDeleteBuffers(1, &vertex_buffer_);
  glDeleteBuffers(1, &index_buffer_);
  glDeleteVertexArrays(1, &vertex_array_);
  glDeleteProgram(program_);
  ++g_context_generation;
}

// New storage for the device's own back buffer does not keep the old pixels, so a frame still
// wanted must be read before this. With a render target bound the viewport is left alone;
// SetRenderTarget picks up the new size on the way back.
void GraphicsDevice::ResizeBackBuffer(int width, int height) {
  back_width_ = width;
  back_height_ = height;
  if (own_framebuffer_) SizeOwnBackBuffer();
  if (!target_) ApplyViewport();
}

// Replaces the window's surface with a framebuffer of the device's own, whose content survives
// presenting. A second call does nothing.
void GraphicsDevice::UseOwnBackBuffer() {
  if (own_framebuffer_) return;
  glGenFramebuffers(1, &own_framebuffer_);
  glGenRenderbuffers(1, &own_colour_);
  SizeOwnBackBuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, own_framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, own_colour_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the back buffer could not be made");
  // The binding above displaced the current target, so it is bound again along with its viewport.
  SetRenderTarget(target_);
}

void GraphicsDevice::SizeOwnBackBuffer() {
  // Colour without alpha, as the window's surface has: frames read back opaque.
  glBindRenderbuffer(GL_RENDERBUFFER, own_colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, back_width_, back_height_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

// Null selects the back buffer. The pointer is kept and used by later scissor, viewport and
// read-back calls, so the target must live until another one is set.
void GraphicsDevice::SetRenderTarget(RenderTarget2D* target) {
  target_ = target;
  glBindFramebuffer(GL_FRAMEBUFFER, target ? target->Framebuffer() : BackFramebuffer());
  ApplyViewport();
}

void GraphicsDevice::ApplyViewport() {
  viewport_ = target_ ? Viewport{0, 0, target_->Width(), target_->Height()}
                      : Viewport{0, 0, back_width_, back_height_};
  glViewport(0, 0, viewport_.Width, viewport_.Height);
  // The scissor's flipped y depends on the viewport height, so it must follow every viewport
  // change.
  ApplyScissor();
}

void GraphicsDevice::Clear(Color color) {
  // glClear obeys the scissor test, so the test is turned off to clear the whole target and then
  // restored.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(color.R / 255.0f, color.G / 255.0f, color.B / 255.0f, color.A / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ApplyScissor();
}

// Blocks until the graphics card has carried out all commands given so far.
void GraphicsDevice::Finish() { glFinish(); }

// Blending stays enabled for every state; an opaque state is expressed through its factors, One
// for the source and Zero for the destination.
void GraphicsDevice::SetBlendState(const BlendState& state) {
  blend_ = state;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(ToGl(state.ColorSourceBlend), ToGl(state.ColorDestinationBlend),
                      ToGl(state.AlphaSourceBlend), ToGl(state.AlphaDestinationBlend));
  glBlendEquationSeparate(ToGl(state.ColorBlendFunction), ToGl(state.AlphaBlendFunction));
  const Color f = state.BlendFactor;
  glBlendColor(f.R / 255.0f, f.G / 255.0f, f.B / 255.0f, f.A / 255.0f);
}

// A sampler bound to unit 0 overrides the texture's own filter and wrap settings, so textures need
// no changes of their own.
void GraphicsDevice::SetSamplerState(const SamplerState& state) {
  glBindSampler(0, samplers_[int(state.AddressU)][int(state.AddressV)][int(state.Filter)]);
}

void GraphicsDevice::SetRasterizerState(const RasterizerState& state) {
  rasterizer_ = state;
  if (state.Culling == CullMode::None) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Back faces are the ones culled, so the front is set to the opposite winding: culling
    // counter-clockwise faces means clockwise ones count as front.
    glFrontFace(state.Culling == CullMode::CullCounterClockwiseFace ? GL_CW : GL_CCW);
  }
  ApplyScissor();
}

void GraphicsDevice::SetScissorRectangle(const Rectangle& rect) {
  scissor_ = rect;
  ApplyScissor();
}

void GraphicsDevice::ApplyScissor() {
  if (!rasterizer_.ScissorTestEnable) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // Render targets are stored top row first; the back buffer bottom row first.
  const int y = target_ ? scissor_.Y : viewport_.Height - scissor_.Bottom();
  // On an 832-row back buffer, a rectangle at y = 100 with height 50 ends at 150 and starts at 832
  // - 150 = 682 counted from the bottom. Negative sizes are raised to 0 because glScissor rejects
  // them.
  glScissor(scissor_.X, y, std::max(scissor_.Width, 0), std::max(scissor_.Height, 0));
}

// Maps pixel coordinates of the current viewport to clip space, so it must be asked for again
// after the target or size changes. On the back buffer y = 0 lands at the top; on a render target
// it lands at row 0 of the texture.
Matrix GraphicsDevice::PixelProjection() const {
  // Render targets keep their top row at row 0, like uploaded textures, so they are drawn upside down.
  const float w = float(viewport_.Width), h = float(viewport_.Height);
  return target_ ? Matrix::CreateOrthographicOffCenter(0, w, 0, h, 0, -1)
                 : Matrix::CreateOrthographicOffCenter(0, w, h, 0, 0, -1);
}

std::vector<Color> GraphicsDevice::GetBackBufferData() const {
  std::vector<Color> pixels;
  ReadBackBuffer(pixels);
  return pixels;
}

static_assert(sizeof(Color) == 4, "a pixel is read as four bytes");

// Reads the back buffer even while a render target is bound, and resizes the caller's vector to
// fit, which lets its memory be reused between frames.
void GraphicsDevice::ReadBackBuffer(std::vector<Color>& pixels) const {
  // OpenGL reads the bottom row first: the rows are read as they come and copied top row first.
  const size_t row = size_t(back_width_) * sizeof(Color);
  std::vector<uint8_t> bottom_up(row * size_t(back_height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, BackFramebuffer());
  glReadPixels(0, 0, back_width_, back_height_, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  // Only the read binding was changed, so only that one is put back; drawing still goes to the
  // current target.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_ ? target_->Framebuffer() : BackFramebuffer());
  pixels.resize(size_t(back_width_) * size_t(back_height_));
  auto* out = reinterpret_cast<uint8_t*>(pixels.data());
  for (int y = 0; y < back_height_; ++y)
    std::memcpy(out + size_t(y) * row, bottom_up.data() + size_t(back_height_ - 1 - y) * row, row);
}

void GraphicsDevice::UseProgram(const Matrix& transform, Color tint) {
  glUseProgram(program_);
  glBindVertexArray(vertex_array_);
  // Unchanged uniforms are not sent again: every upload costs the software rasteriser a state change.
  if (!(transform == bound_transform_)) {
    glUniformMatrix4fv(transform_location_, 1, GL_FALSE, transform.M);
    bound_transform_ = transform;
  }
  if (!(tint == bound_tint_)) {
    glUniform4f(tint_location_, tint.R / 255.0f, tint.G / 255.0f, tint.B / 255.0f, tint.A / 255.0f);
    bound_tint_ = tint;
  }
}

// glBufferData replaces the whole store, so earlier vertices are gone for new draws, while draws
// already issued still see the old data.
void GraphicsDevice::UploadVertices(const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
}

void GraphicsDevice::UploadSprites(const SpriteVertex* vertices, int sprite_count) {
  if (sprite_count <= 0) return;
  // The index upload below goes to the buffer recorded in this vertex array, so the array must be
  // bound first.
  glBindVertexArray(vertex_array_);
  // Each sprite's index pattern is the same but for its offset, so the buffer only ever grows and
  // a smaller batch uses its first part.
  if (sprite_count > index_capacity_sprites_) {
    // Two triangles per sprite over its four corners: top left, top right, bottom left, bottom right.
    std::vector<uint32_t> indices(size_t(sprite_count) * 6);
    for (int i = 0; i < sprite_count; ++i) {
      const uint32_t b = uint32_t(i) * 4;
      // Sprite 1 starts at vertex 4 and gets 4, 5, 6 and 5, 7, 6; the two triangles share the edge
      // from top right to bottom left.
      const uint32_t quad[6] = {b, b + 1, b + 2, b + 1, b + 3, b + 2};
      std::copy(std::begin(quad), std::end(quad), indices.begin() + size_t(i) * 6);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    index_capacity_sprites_ = sprite_count;
  }
  UploadVertices(vertices, sizeof(SpriteVertex) * 4 * size_t(sprite_count));
}

// Draws a range of the sprites last given to UploadSprites, so one upload can serve several
// textures. The range must lie within that upload, and texture must not be null.
void GraphicsDevice::DrawSprites(const Texture2D* texture, int first_sprite, int sprite_count,
                                 const Matrix& transform) {
  if (sprite_count <= 0) return;
  UseProgram(transform, Color::White());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture->Handle());
  glDrawElements(GL_TRIANGLES, sprite_count * 6, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(size_t(first_sprite) * 6 * sizeof(uint32_t)));
}

void GraphicsDevice::DrawUserPrimitives(PrimitiveType type, const VertexPositionColor* vertices, int vertex_count,
                                        const Matrix& transform, Color tint) {
  if (vertex_count < 3) return;
  std::vector<SpriteVertex> converted(static_cast<size_t>(vertex_count));
  for (int i = 0; i < vertex_count; ++i) {
    const VertexPositionColor& in = vertices[i];
    // Vertices take the sprite layout so the same program and vertex array serve; 0.5, 0.5 is the
    // middle of the white texel.
    converted[size_t(i)] = {in.Position.X, in.Position.Y, in.Position.Z, in.Colour, 0.5f, 0.5f};
  }
  UseProgram(transform, tint);
  UploadVertices(converted.data(), converted.size() * sizeof(SpriteVertex));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, white_->Handle());
  // Any type other than TriangleList is drawn as a strip.
  glDrawArrays(type == PrimitiveType::TriangleList ? GL_TRIANGLES : GL_TRIANGLE_STRIP, 0, vertex_count);
}

}  // namespace platform
