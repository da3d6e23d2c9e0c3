#pragma once
// The base of everything drawn with a texture: a texture and the part of it to draw, a screen
// position and drawing level, zoom, angle, mirror, opacity, a tint and a bush band, drawn into the
// shared sprite batch that the current scene has opened.
//
// The level becomes the batch's layer depth (level / 200), so drawing order is carried by the
// depth alone. Every colour drawn is the tint times the screen tint, premultiplied by the opacity.
// Additive sprites (blend type 1) are not drawn in place: they wait in Globals::additive_sprites
// for the scene's additive pass. A sprite never owns its texture; disposing drops the reference.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/graphics_states.h"
#include "platform/math_types.h"

namespace platform {
class Texture2D;
}

class Sprite {
 public:
  Sprite() = default;
  // The defaults, then initialize(viewport).
  explicit Sprite(const platform::Rectangle& viewport);
  // Leaves the additive list, so that a sprite dropped before the additive pass is not drawn.
  virtual ~Sprite();

  // The layer depth of a drawing level.
  static constexpr float kLevelsPerDepth = 200.0f;

  // --- Life cycle ---
  virtual void Draw(int32_t offset_x);
  virtual void update() {}
  virtual void dispose() { bitmap = nullptr; }
  virtual void initialize(const platform::Rectangle& r) { viewport = r; }
  virtual void initialize() {}

  // --- Drawing ---
  // The additive pass: draws every sprite of Globals::additive_sprites that has a texture, then
  // clears the list. The caller opens the batch with additive blending.
  static void DrawAdditiveSprites(int32_t offset_x);
  // The draw of a sprite taken from the additive list: no visibility or blend test, and a source
  // rectangle is drawn at level z without the y term.
  void DrawAdditive(int32_t offset_x);
  // Computes `position`: a rotated sprite turns about the middle of its height.
  void createPos(float px, float py, float a);
  // At `pos` as given (no createPos), the origin moved to the bottom centre of a 32 x 32 tile, at
  // depth level / 200.
  void DrawInstant(platform::Vector2 pos, float level, platform::Color colour);
  // The sprite at another place with another alpha, ordered by that place's y.
  void DrawClone(platform::Vector2 pos, float a, uint8_t alpha);
  void DrawAt(platform::Vector2 pos, float a, uint8_t alpha);
  void DrawAt(platform::Vector2 pos, float a, bool flip, platform::Color colour);
  // `s` is the scale on both axes and `depth` the layer depth itself (not a level).
  void DrawAt(platform::Vector2 pos, float a, bool flip, platform::Color colour, float s, float depth);

  // --- Properties ---
  // Whole degrees, truncated toward zero; stored as single-precision radians.
  int32_t get_angle() const;
  void set_angle(int32_t degrees);
  float get_zoom_x() const { return zoom_x_; }
  void set_zoom_x(float percent);
  void set_zoom_y(float percent);
  bool get_mirror() const { return mirror_; }
  void set_mirror(bool value);
  int32_t get_spriteEffect() const { return spriteEffect_; }
  uint8_t get_opacity() const { return opacity_; }
  void set_opacity(uint8_t value) { opacity_ = value; }
  // The colour actually drawn: `color` times the screen tint, all four components times opacity / 255.
  platform::Color get_bitmapColor() const;
  void set_bitmapColor(platform::Color c);
  // The source rectangle's size when it has one, else the texture's, else 0; zoom not applied.
  int32_t get_width() const;
  int32_t get_height() const;

  // --- Fields ---
  std::shared_ptr<platform::Texture2D> bitmap;
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  int32_t bush_depth = 0;
  platform::Rectangle viewport;
  platform::Rectangle src_rect;
  bool visible = true;
  int32_t blend_type = 0;
  // Tint, red, green, blue, alpha from 0 to 1.
  std::array<float, 4> color{1, 1, 1, 1};
  platform::Vector2 origin;
  // zoom_x / 100, zoom_y / 100.
  platform::Vector2 scale{1, 1};
  platform::Vector2 position;
  // Radians, clockwise.
  float angle = 0;

 protected:
  // The source rectangle when it has a width and a height, else the whole texture.
  bool has_src_rect() const { return src_rect.Width != 0 && src_rect.Height != 0; }
  // (z + y / H) / 200, H the drawing surface's height: sprites on one level ordered by their y.
  // Needs the shared sprite batch.
  float y_ordered_depth() const;
  // Places the sprite and draws it: with its bush band, its source rectangle or the whole texture;
  // `y_term` orders a source rectangle by its screen y.
  void DrawPlaced(int32_t offset_x, bool y_term);

 private:
  // createPos at `pos` with angle `a`, then one draw with the rest as given.
  void DrawElsewhere(platform::Vector2 pos, float a, std::optional<platform::Rectangle> source,
                     platform::Color colour, platform::Vector2 s, platform::SpriteEffects effects, float depth);

  float zoom_x_ = 100;
  float zoom_y_ = 100;
  int32_t spriteEffect_ = 0;
  bool mirror_ = false;
  uint8_t opacity_ = 255;
};
