#pragma once
// A short-lived text over the game: a speech balloon over a place or a sprite, or a line of
// numbers and letters (damage, healing, gold) animated character by character in one of the game
// fonts. Its owner keeps it in a list, updates it with the elapsed seconds, draws it inside an open
// sprite batch and drops it once it is no longer alive.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math_types.h"

namespace platform {
class GraphicsDevice;
class SpriteFont;
class Texture2D;
}  // namespace platform

class Sprite;

class GameplayMessage {
 public:
  // How the message moves: 0 grows and fades in; 1 rises; 3 and 4 bounce drifting left or
  // right; 5 (a balloon) stays over its sprite; 2 and any other rise and fade in (balloons fade
  // out).
  using MessageBehaviour = int32_t;
  // The balloon skin: a system picture 32 wide cut with a 4-pixel border, with the tail below.
  static constexpr const char* kBalloonSkin = "balloon_skin";
  // The skin as loaded at start-up; balloons read it from the cache while it is missing.
  static std::shared_ptr<platform::Texture2D> balloon_skin;
  static constexpr int32_t kBorder = 4;
  static const platform::Rectangle kTopLeft, kTopRight, kBottomLeft, kBottomRight;
  static const platform::Rectangle kTop, kLeft, kRight, kBottom, kCentre, kTail;
  static constexpr int32_t kIconSide = 24;
  static constexpr float kTextDepth = 0.96f;
  static constexpr float kSkinDepth = 0.95f;
  static constexpr float kGlyphDepth = 1.0f;
  // Number fonts keep their glyphs this many code points below the characters they show.
  static constexpr char32_t kGlyphShift = 16;

  // A balloon at a place; (0, 0) is the centre of the drawing surface.
  GameplayMessage(std::string text, int32_t size, float lifetime, platform::Color color, platform::Vector2 position);
  // A balloon over a sprite (not owned; `dispose` lets go of it).
  GameplayMessage(std::string text, int32_t size, float lifetime, platform::Color color, Sprite* sprite);
  // An animated text in game font `font_index`.
  GameplayMessage(std::string text, float lifetime, platform::Vector2 position, int32_t font_index,
                  MessageBehaviour behaviour);

  bool get_isBalloon() const { return font_index == -1; }
  void Update(float seconds);
  // With the application's device and its first font.
  void Draw();
  void Draw(const platform::GraphicsDevice& device, const platform::SpriteFont* font);
  void drawBalloon(const std::string& balloon_text, const platform::SpriteFont& font, platform::Vector2 anchor,
                   float scale, uint8_t alpha) const;
  void dispose() { sprite = nullptr; }

  // --- Layout (what Draw places where) ---
  using Measure = std::function<platform::Vector2(std::string_view)>;
  struct BalloonPlacement {
    platform::Vector2 anchor;
    uint8_t alpha = 255;
  };
  // Where the balloon's tail points and how opaque its text is, for a skin `skin_height` high.
  BalloonPlacement balloon_placement(platform::Point centre, int32_t skin_height) const;
  // The text box's top-left for a text of that size, kept on a screen `screen_width` wide.
  static platform::Point balloon_box(platform::Vector2 anchor, platform::Vector2 size, int32_t screen_width);
  struct Glyph {
    std::string text;
    // Where the glyph's bottom-right corner goes.
    platform::Vector2 point;
    uint8_t alpha = 255;
    float scale = 1;
  };
  // The characters of an animated text, shifted into the number font's range, with their places.
  std::vector<Glyph> layout_glyphs(const Measure& measure, platform::Point centre) const;
  // The text shifted into the number font's range.
  static std::string shifted(std::string_view text);
  // The icon sheet cell of an icon.
  static platform::Rectangle icon_rect(int32_t icon);

  std::string text;
  Sprite* sprite = nullptr;
  // Kept in double precision so that equal steps add up exactly (8 steps of 0.1 make 0.8).
  double elapsed = 0;
  float lifetime = 0.8f;
  // Drawn after an animated text; 0 = none.
  int32_t icon = 0;
  // Given to the balloon constructors; not used for drawing.
  int32_t size = 0;
  platform::Color color{0, 0, 139, 255};
  bool alive = true;
  MessageBehaviour behaviour = 5;
  // -1: a speech balloon.
  int32_t font_index = -1;
  platform::Vector2 position;

 private:
  // The part of its life gone by, 0 to 1 (beyond 1 once dead).
  float progress() const { return float(elapsed / lifetime); }
  // The position, or the centre when the position is (0, 0).
  platform::Vector2 base(platform::Point centre) const;
  void DrawAnimated(const platform::SpriteFont& font, platform::Point centre) const;
};
