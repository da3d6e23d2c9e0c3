/*
 * Turns Draw and DrawString calls into quads and hands them to the graphics device. The overloads
 * funnel into Queue, which computes the corners and texture coordinates and stores a Sprite. In
 * Immediate mode Queue flushes at once; in the other modes sprites gather until End, which applies
 * the states and then flushes. Flush sorts, writes the vertices, uploads them and issues one draw
 * per run of equal textures. Begin and End must alternate, and drawing outside the pair throws.
 */
#include "platform/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/graphics_device.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"

namespace platform {

SpriteBatch::SpriteBatch(GraphicsDevice& device) : device_(&device) {}

SpriteBatch::~SpriteBatch() = default;

void SpriteBatch::Begin() { Begin(SpriteSortMode::Deferred, BlendState::AlphaBlend()); }

void SpriteBatch::Begin(SpriteSortMode sort, const BlendState& blend) {
  Begin(sort, blend, SamplerState::LinearClamp(), DepthStencilState::None(), RasterizerState::CullNone(),
        Matrix::Identity());
}

void SpriteBatch::Begin(SpriteSortMode sort, const BlendState& blend, const SamplerState& sampler,
                        const DepthStencilState&, const RasterizerState& rasterizer, const Matrix& transform) {
  if (begun_) throw std::logic_error("Begin called twice without End");
  begun_ = true;
  sort_ = sort;
  blend_ = blend;
  sampler_ = sampler;
  rasterizer_ = rasterizer;
  transform_ = transform;
  sprites_.clear();
  // Immediate sprites are drawn during Draw, so their states must be on the device from the start.
  // The other modes wait for End, so states set on the device in between do not affect them.
  if (sort_ == SpriteSortMode::Immediate) ApplyStates();
}

void SpriteBatch::End() {
  if (!begun_) throw std::logic_error("End called without Begin");
  if (sort_ != SpriteSortMode::Immediate) {
    ApplyStates();
    Flush();
  }
  begun_ = false;
}

void SpriteBatch::ApplyStates() {
  device_->SetBlendState(blend_);
  device_->SetSamplerState(sampler_);
  device_->SetRasterizerState(rasterizer_);
}

void SpriteBatch::Draw(const Texture2D& texture, const Rectangle& destination, Color color) {
  Draw(texture, destination, std::nullopt, color, 0, Vector2(), SpriteEffects_None, 0);
}

void SpriteBatch::Draw(const Texture2D& texture, Vector2 position, Color color) {
  Draw(texture, position, std::nullopt, color, 0, Vector2(), Vector2::One(), SpriteEffects_None, 0);
}

void SpriteBatch::Draw(const Texture2D& texture, const Rectangle& destination, std::optional<Rectangle> source,
                       Color color) {
  Draw(texture, destination, source, color, 0, Vector2(), SpriteEffects_None, 0);
}

void SpriteBatch::Draw(const Texture2D& texture, Vector2 position, std::optional<Rectangle> source, Color color) {
  Draw(texture, position, source, color, 0, Vector2(), Vector2::One(), SpriteEffects_None, 0);
}

void SpriteBatch::Draw(const Texture2D& texture, const Rectangle& destination, std::optional<Rectangle> source,
                       Color color, float rotation, Vector2 origin, SpriteEffects effects, float layer_depth) {
  // Without a source rectangle the whole texture is drawn.
  const Rectangle src = source.value_or(texture.Bounds());
  // The origin is given in source pixels; it scales with the destination.
  const float sx = src.Width != 0 ? float(destination.Width) / float(src.Width) : 0.0f;
  // An empty source gives a factor of 0 instead of a division by zero.
  const float sy = src.Height != 0 ? float(destination.Height) / float(src.Height) : 0.0f;
  // A 32 pixel wide source drawn 64 wide has sx = 2, so an origin of 16 becomes 32, still the
  // middle of the quad.
  Queue(texture, float(destination.X), float(destination.Y), float(destination.Width), float(destination.Height),
        src, color, rotation, Vector2(origin.X * sx, origin.Y * sy), effects, layer_depth);
}

void SpriteBatch::Draw(const Texture2D& texture, Vector2 position, std::optional<Rectangle> source, Color color,
                       float rotation, Vector2 origin, float scale, SpriteEffects effects, float layer_depth) {
  Draw(texture, position, source, color, rotation, origin, Vector2(scale), effects, layer_depth);
}

void SpriteBatch::Draw(const Texture2D& texture, Vector2 position, std::optional<Rectangle> source, Color color,
                       float rotation, Vector2 origin, Vector2 scale, SpriteEffects effects, float layer_depth) {
  const Rectangle src = source.value_or(texture.Bounds());
  // Size and origin scale together, so the origin's pixel lands on position at any scale.
  Queue(texture, position.X, position.Y, float(src.Width) * scale.X, float(src.Height) * scale.Y, src, color,
        rotation, Vector2(origin.X * scale.X, origin.Y * scale.Y), effects, layer_depth);
}

void SpriteBatch::DrawString(const SpriteFont& font, std::string_view text, Vector2 position, Color color) {
  DrawString(font, text, position, color, 0, Vector2(), Vector2::One(), SpriteEffects_None, 0);
}

void SpriteBatch::DrawString(const SpriteFont& font, std::string_view text, Vector2 position, Color color,
                             float rotation, Vector2 origin, float scale, SpriteEffects effects, float layer_depth) {
  DrawString(font, text, position, color, rotation, origin, Vector2(scale), effects, layer_depth);
}

void SpriteBatch::DrawString(const SpriteFont& font, std::string_view text, Vector2 position, Color color,
                             float rotation, Vector2 origin, Vector2 scale, SpriteEffects effects,
                             float layer_depth) {
  const std::vector<SpriteFont::GlyphPlacement> glyphs = font.Layout(text);
  // Measured only for flipped text, since the size is used for nothing else.
  const Vector2 size = (effects & (FlipHorizontally | FlipVertically)) ? font.MeasureString(text) : Vector2();
  for (const SpriteFont::GlyphPlacement& g : glyphs) {
    // A flipped string mirrors the glyph positions within its measured box, and each glyph itself.
    Vector2 offset = g.offset;
    // In a string 100 wide, a glyph 20 wide at offset 10 moves to 100 - 10 - 20 = 70, as far from
    // the right edge as it was from the left.
    if (effects & FlipHorizontally) offset.X = size.X - offset.X - float(g.source.Width);
    if (effects & FlipVertically) offset.Y = size.Y - offset.Y - float(g.source.Height);
    // The offset goes into the origin, not the position, so all glyphs turn and scale around the
    // one point of the string. A glyph at offset 10 with origin 0 gets origin -10 and, at scale 2,
    // starts 20 from position.
    Draw(*g.page, position, g.source, color, rotation, origin - offset, scale, effects, layer_depth);
  }
}

void SpriteBatch::Queue(const Texture2D& texture, float x, float y, float width, float height,
                        const Rectangle& source, Color color, float rotation, Vector2 origin_pixels,
                        SpriteEffects effects, float depth) {
  if (!begun_) throw std::logic_error("Draw called outside Begin and End");
  if (texture.IsDisposed()) throw std::invalid_argument("texture is disposed");
  Sprite s;
  // Just the address is kept, so the texture must stay alive until the sprite is flushed, which is
  // at End in the sorted and deferred modes.
  s.texture = &texture;
  s.depth = depth;
  s.order = int(sprites_.size());
  s.color = color;
  const float c = rotation == 0 ? 1.0f : std::cos(rotation);
  const float n = rotation == 0 ? 0.0f : std::sin(rotation);
  // Bit 0 of i picks the right edge and bit 1 the bottom edge. Corners are taken relative to the
  // origin, rotated, then moved to x, y: a corner 10 along x from the origin, turned by pi/2, ends
  // 10 further along y.
  for (int i = 0; i < 4; ++i) {
    const float lx = (i & 1 ? width : 0.0f) - origin_pixels.X;
    const float ly = (i & 2 ? height : 0.0f) - origin_pixels.Y;
    s.corners[i][0] = x + lx * c - ly * n;
    s.corners[i][1] = y + lx * n + ly * c;
  }
  const float tw = float(texture.Width()), th = float(texture.Height());
  // Texels become fractions of the texture: X 64 with width 32 in a texture 256 wide gives 0.25 to
  // 0.375.
  float u0 = float(source.X) / tw, u1 = float(source.Right()) / tw;
  float v0 = float(source.Y) / th, v1 = float(source.Bottom()) / th;
  // Flipping swaps the texture coordinates and leaves the corners alone, so the quad stays where
  // it was.
  if (effects & FlipHorizontally) std::swap(u0, u1);
  if (effects & FlipVertically) std::swap(v0, v1);
  for (int i = 0; i < 4; ++i) {
    s.uv[i][0] = i & 1 ? u1 : u0;
    s.uv[i][1] = i & 2 ? v1 : v0;
  }
  sprites_.push_back(s);
  ++sprites_drawn_;
  if (sort_ == SpriteSortMode::Immediate) Flush();
}

void SpriteBatch::Flush() {
  if (sprites_.empty()) return;
  order_.clear();
  // The sort moves pointers, not whole sprites. They stay valid because nothing is added to
  // sprites_ during a flush.
  for (const Sprite& s : sprites_) order_.push_back(&s);
  switch (sort_) {
    case SpriteSortMode::Texture:
      // Comparing addresses brings equal textures together for fewer draw calls, but the order
      // between textures means nothing. Being stable, the sort keeps submission order within a
      // texture, and in the depth modes within equal depths.
      std::stable_sort(order_.begin(), order_.end(),
                       [](const Sprite* a, const Sprite* b) { return a->texture < b->texture; });
      break;
    case SpriteSortMode::BackToFront:
      std::stable_sort(order_.begin(), order_.end(), [](const Sprite* a, const Sprite* b) { return a->depth > b->depth; });
      break;
    case SpriteSortMode::FrontToBack:
      std::stable_sort(order_.begin(), order_.end(), [](const Sprite* a, const Sprite* b) { return a->depth < b->depth; });
      break;
    // Deferred and Immediate keep the order of submission.
    default:
      break;
  }

  // The projection is read at flush time, not at Begin.
  const Matrix transform = transform_ * device_->PixelProjection();
  using Vertex = GraphicsDevice::SpriteVertex;
  vertex_bytes_.resize(order_.size() * 4 * sizeof(Vertex));
  Vertex* vertices = reinterpret_cast<Vertex*>(vertex_bytes_.data());
  for (size_t i = 0; i < order_.size(); ++i) {
    const Sprite& s = *order_[i];
    for (int k = 0; k < 4; ++k)
      vertices[i * 4 + size_t(k)] = {s.corners[k][0], s.corners[k][1], s.depth, s.color, s.uv[k][0], s.uv[k][1]};
  }
  device_->UploadSprites(vertices, int(order_.size()));
  // One draw call per run of sprites sharing a texture.
  size_t start = 0;
  // Runs one step past the last sprite to close the final run. Textures A, A, B give two draws:
  // start 0 with 2 sprites, then start 2 with 1.
  for (size_t i = 1; i <= order_.size(); ++i) {
    if (i == order_.size() || order_[i]->texture != order_[start]->texture) {
      device_->DrawSprites(order_[start]->texture, int(start), int(i - start), transform);
      start = i;
    }
  }
  // Empties the list but keeps its capacity; in Immediate mode this also stops the next Draw from
  // drawing this sprite again.
  sprites_.clear();
}

}  // namespace platform
