/*
 * Turns a sprite's state into draws on the shared batch. Draw sends the sprite at once through
 * DrawPlaced, unless it is additive: then only its pointer is queued, and DrawAdditiveSprites
 * later draws the queue through the same DrawPlaced and empties it. DrawClone and the DrawAt
 * overloads go through DrawElsewhere instead. Both routes overwrite `position`, so it holds the
 * place of the latest draw, while x, y and z stay as set.
 */
#include "render/sprite.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "platform/texture.h"

using platform::Color;
using platform::Rectangle;
using platform::SpriteEffects;
using platform::Vector2;

namespace {

// The height of the drawing surface: sprites on one level are ordered by y / H.
float SurfaceHeight() { return float(Globals::sprite_batch->Device().BackBufferHeight()); }

// True when there is a batch to draw into.
bool CanDraw(const std::shared_ptr<platform::Texture2D>& bitmap) { return bitmap && Globals::sprite_batch; }

}  // namespace

Sprite::Sprite(const Rectangle& viewport_) { Sprite::initialize(viewport_); }

// The list holds bare pointers and may hold this one more than once; erasing each occurrence keeps
// the additive pass from reading a destroyed sprite.
Sprite::~Sprite() { std::erase(Globals::additive_sprites, this); }

// --- Properties ---

int32_t Sprite::get_angle() const { return int32_t(double(angle) * 180.0 / std::numbers::pi); }

void Sprite::set_angle(int32_t degrees) {
  angle = float(double(float(degrees) / 180.0f) * std::numbers::pi);
}

void Sprite::set_zoom_x(float percent) {
  zoom_x_ = percent;
  scale.X = percent / 100.0f;
}

void Sprite::set_zoom_y(float percent) {
  zoom_y_ = percent;
  scale.Y = percent / 100.0f;
}

void Sprite::set_mirror(bool value) {
  if (value == mirror_) return;
  mirror_ = value;
  spriteEffect_ = value ? platform::FlipHorizontally : platform::SpriteEffects_None;
}

Color Sprite::get_bitmapColor() const {
  const Color& tint = Globals::screen_tint;
  const float fade = float(opacity_) / 255.0f;
  // Opacity scales alpha and colours alike, as premultiplied blending needs: opacity 51 is a fade
  // of 0.2, so red 0.5 under a screen tint red of 255 becomes 0.1.
  return Color::FromFloats(color[0] * (tint.R / 255.0f) * fade, color[1] * (tint.G / 255.0f) * fade,
                           color[2] * (tint.B / 255.0f) * fade, color[3] * (tint.A / 255.0f) * fade);
}

void Sprite::set_bitmapColor(Color c) { color = {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, c.A / 255.0f}; }

int32_t Sprite::get_width() const {
  if (src_rect.Width != 0) return src_rect.Width;
  return bitmap ? bitmap->Width() : 0;
}

int32_t Sprite::get_height() const {
  if (src_rect.Height != 0) return src_rect.Height;
  return bitmap ? bitmap->Height() : 0;
}

// --- Drawing ---

void Sprite::createPos(float px, float py, float a) {
  if (a == 0) {
    position = {px, py};
    return;
  }
  // k is how far the origin lies below the middle of the height. The batch turns the texture about
  // the origin, so the origin is moved to keep the middle still: height 48, origin.Y 48 and a
  // quarter turn give k = 24 and a position 24 left of and 24 above (px, py).
  const float k = origin.Y - float(get_height() / 2);
  position.X = float(px - k * std::sin(double(a)));
  position.Y = float(py - k * (1.0 - std::cos(double(a))));
}

void Sprite::Draw(int32_t offset_x) {
  if (!visible || !bitmap) return;
  if (blend_type == 1) {
    // This call's offset_x is dropped; the additive pass supplies its own.
    Globals::additive_sprites.push_back(this);
    return;
  }
  DrawPlaced(offset_x, true);
}

// While y is at least 0 and below H, the y term stays under one level: z 100 and y 240 on a
// surface 480 high give (100 + 0.5) / 200 = 0.5025.
float Sprite::y_ordered_depth() const { return (float(z) + float(y) / SurfaceHeight()) / kLevelsPerDepth; }

void Sprite::DrawAdditiveSprites(int32_t offset_x) {
  for (Sprite* sprite : Globals::additive_sprites)
    if (sprite->bitmap) sprite->DrawAdditive(offset_x);
  Globals::additive_sprites.clear();
}

void Sprite::DrawAdditive(int32_t offset_x) { DrawPlaced(offset_x, false); }

void Sprite::DrawPlaced(int32_t offset_x, bool y_term) {
  if (!CanDraw(bitmap)) return;
  MySpriteBatch& batch = *Globals::sprite_batch;
  const auto effects = SpriteEffects(spriteEffect_);
  // Must come before the bush band shortens src_rect, because createPos reads the height from it.
  createPos(float(x + offset_x), float(y), angle);
  const Color colour = get_bitmapColor();
  if (bush_depth != 0) {
    // The dim copy covers the whole cell one level lower, and the full copy leaves out the last
    // bush_depth rows, so only the dim one shows there: height 48 and bush_depth 8 leave 40 full
    // rows.
    const Color dim(colour.R / 2, colour.G / 2, colour.B / 2, 128);
    batch.Draw(bitmap.get(), position, src_rect, dim, angle, origin, scale, effects, float(z - 1) / kLevelsPerDepth);
    src_rect.Height -= bush_depth;
    batch.Draw(bitmap.get(), position, src_rect, colour, angle, origin, scale, effects, float(z) / kLevelsPerDepth);
    // Undoes the cut, or the cell would shrink with each draw.
    src_rect.Height += bush_depth;
  } else if (has_src_rect()) {
    const float depth = y_term ? y_ordered_depth() : float(z) / kLevelsPerDepth;
    batch.Draw(bitmap.get(), position, src_rect, colour, angle, origin, scale, effects, depth);
  } else {
    batch.Draw(bitmap.get(), position, std::nullopt, colour, angle, origin, scale, effects,
               float(z) / kLevelsPerDepth);
  }
}

void Sprite::DrawInstant(Vector2 pos, float level, Color colour) {
  if (!CanDraw(bitmap)) return;
  // With pos at a tile's top left corner, unscaled and unturned, the cell is centred on the tile
  // and shares its bottom edge: a 32 x 48 cell gets the origin (0, 16).
  const Vector2 tile_origin(float(src_rect.Width / 2 - 16), float(src_rect.Height - 32));
  const auto effects = get_mirror() ? platform::FlipHorizontally : platform::SpriteEffects_None;
  Globals::sprite_batch->Draw(bitmap.get(), pos, src_rect, colour, angle, tile_origin, scale, effects,
                              level / kLevelsPerDepth);
}

void Sprite::DrawClone(Vector2 pos, float a, uint8_t alpha) {
  if (!CanDraw(bitmap)) return;
  // The colours keep the sprite's own opacity; only the alpha is replaced.
  const Color c = get_bitmapColor();
  DrawElsewhere(pos, a, src_rect, Color(c.R, c.G, c.B, alpha), scale, SpriteEffects(spriteEffect_),
                (float(z) + pos.Y / SurfaceHeight()) / kLevelsPerDepth);
}

void Sprite::DrawAt(Vector2 pos, float a, uint8_t alpha) {
  const Color c = get_bitmapColor();
  const std::optional<Rectangle> source = has_src_rect() ? std::optional(src_rect) : std::nullopt;
  DrawElsewhere(pos, a, source, Color(c.R, c.G, c.B, alpha), scale, SpriteEffects(spriteEffect_),
                float(z) / kLevelsPerDepth);
}

void Sprite::DrawAt(Vector2 pos, float a, bool flip, Color colour) {
  // The colour goes in as given, without tint or opacity, and `flip` replaces the sprite's own
  // mirror.
  DrawElsewhere(pos, a, src_rect, colour, scale, flip ? platform::FlipHorizontally : platform::SpriteEffects_None,
                float(z) / kLevelsPerDepth);
}

void Sprite::DrawAt(Vector2 pos, float a, bool flip, Color colour, float s, float depth) {
  DrawElsewhere(pos, a, src_rect, colour, Vector2(s), flip ? platform::FlipHorizontally : platform::SpriteEffects_None,
                depth);
}

void Sprite::DrawElsewhere(Vector2 pos, float a, std::optional<Rectangle> source, Color colour, Vector2 s,
                           SpriteEffects effects, float depth) {
  if (!CanDraw(bitmap)) return;
  createPos(pos.X, pos.Y, a);
  Globals::sprite_batch->Draw(bitmap.get(), position, source, colour, a, origin, s, effects, depth);
}
