/*
 * Works out how a short-lived text moves and fades. Update adds up the time, and progress, the
 * elapsed share of the lifetime, drives two calculations: balloon_placement for a balloon as a
 * whole and layout_glyphs for animated text, one character at a time. Both start from base and
 * change nothing in the message.
 */
#include "render/gameplay_message.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/sprite_font.h"
#include "render/sprite.h"
#include "ui/window_base.h"
#include "util/utf16.h"

using platform::Point;
using platform::Rectangle;
using platform::Vector2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The height of a bounce at time v: a damped sine, three half-waves over one unit.
float Bounce(float v) { return std::abs(std::exp(-5 * v) * std::sin(3 * kPi * v)); }

// Clamped first, because a cast of a value outside the byte's range is undefined; 0.5 gives 127.
uint8_t AlphaByte(float share) { return static_cast<uint8_t>(std::clamp(share, 0.0f, 1.0f) * 255); }

}  // namespace

const Rectangle GameplayMessage::kTopLeft{0, 0, 4, 4};
const Rectangle GameplayMessage::kTopRight{28, 0, 4, 4};
const Rectangle GameplayMessage::kBottomLeft{0, 18, 4, 4};
const Rectangle GameplayMessage::kBottomRight{28, 18, 4, 4};
const Rectangle GameplayMessage::kTop{4, 0, 4, 4};
const Rectangle GameplayMessage::kLeft{0, 4, 4, 4};
const Rectangle GameplayMessage::kRight{28, 4, 4, 4};
const Rectangle GameplayMessage::kBottom{4, 18, 4, 4};
const Rectangle GameplayMessage::kCentre{4, 4, 4, 4};
// Starts on row 18 like the bottom border, so the two share four rows, and reaches down to row 48.
const Rectangle GameplayMessage::kTail{11, 18, 12, 30};

// Leaves font_index at -1, which is what marks a balloon, and behaviour at 5.
GameplayMessage::GameplayMessage(std::string text_, int32_t size_, float lifetime_, platform::Color color_,
                                 Vector2 position_)
    : text(std::move(text_)), lifetime(lifetime_), size(size_), color(color_), position(position_) {}

GameplayMessage::GameplayMessage(std::string text_, int32_t size_, float lifetime_, platform::Color color_,
                                 Sprite* sprite_)
    : text(std::move(text_)), sprite(sprite_), lifetime(lifetime_), size(size_), color(color_) {}

GameplayMessage::GameplayMessage(std::string text_, float lifetime_, Vector2 position_, int32_t font_index_,
                                 MessageBehaviour behaviour_)
    : text(std::move(text_)),
      lifetime(lifetime_),
      behaviour(behaviour_),
      font_index(font_index_),
      position(position_) {}

void GameplayMessage::Update(float seconds) {
  elapsed += seconds;
  // At exactly the lifetime the message is still alive, so progress can reach 1.
  if (elapsed > lifetime) alive = false;
}

Vector2 GameplayMessage::base(Point centre) const {
  if (position.X == 0 && position.Y == 0) return {float(centre.X), float(centre.Y)};
  return position;
}

GameplayMessage::BalloonPlacement GameplayMessage::balloon_placement(Point centre, int32_t skin_height) const {
  const float t = progress();
  const bool at_centre = position.X == 0 && position.Y == 0;
  const float h = float(skin_height);
  BalloonPlacement placed{base(centre), 255};
  switch (behaviour) {
    case 1:
      // From the centre it climbs by 80% of the centre's height: from 240 to 48 at the end.
      placed.anchor = at_centre ? Vector2(float(centre.X), float(centre.Y) * (1 - 0.8f * t))
                                : Vector2(position.X, position.Y - 200 * t);
      break;
    case 3:
    case 4:
      if (!at_centre) placed.anchor = {position.X - t * (32 - 16 * t), position.Y - 32 * Bounce(t)};
      break;
    case 5:
      if (sprite)
        placed.anchor = {float(sprite->x), float(sprite->y) - h};
      else if (!at_centre)
        placed.anchor.Y -= h;
      break;
    default:
      if (!at_centre) placed.anchor.Y -= h;
      // Runs from sin(pi / 2) to sin(pi): alpha 255 at the start, 180 half way, 0 at the end.
      placed.alpha = AlphaByte(std::sin((0.5f * t + 0.5f) * kPi));
      break;
  }
  // Applies to each behaviour: a sprite 64 high gives k = 2, moving the anchor 12 right and 40 up.
  const float k = sprite ? float(sprite->get_height()) / 32 : 1.0f;
  placed.anchor.X += 6 * k;
  placed.anchor.Y -= 20 * k;
  return placed;
}

// Centres the box on the anchor, then keeps it on screen sideways: anchor 620, width 100 and
// screen 640 give 540 instead of 570. A box wider than the screen starts at 0. The height is not
// clamped.
Point GameplayMessage::balloon_box(Vector2 anchor, Vector2 size, int32_t screen_width) {
  const float left = std::clamp(anchor.X - size.X / 2, 0.0f, std::max(0.0f, float(screen_width) - size.X));
  return {static_cast<int32_t>(left), static_cast<int32_t>(anchor.Y - size.Y / 2)};
}

// '5' (53) becomes 37, which a font with a glyph shift of 16 draws as '5' again; codes below 16
// stay. AppendUtf8 gets one UTF-16 unit here, so larger codes turn into U+FFFD.
std::string GameplayMessage::shifted(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = platform::NextCodePoint(text, i);
    const char32_t moved = c >= kGlyphShift ? c - kGlyphShift : c;
    Common::AppendUtf8(out, moved < 0x10000 ? char16_t(moved) : u'\uFFFD');
  }
  return out;
}

std::vector<GameplayMessage::Glyph> GameplayMessage::layout_glyphs(const Measure& measure, Point centre) const {
  const float t = progress();
  const Vector2 at = base(centre);
  const std::string line = shifted(text);
  const float whole = measure(line).X;
  const float half = float(static_cast<int32_t>(whole / 2));
  std::vector<Glyph> glyphs;
  std::string before;
  for (size_t i = 0; i < line.size();) {
    const size_t start = i;
    platform::NextCodePoint(line, i);
    Glyph g;
    g.text = line.substr(start, i - start);
    // The width of the text before this character gives its place, so the font's spacing is
    // included.
    const float p = measure(before).X;
    const float j = float(glyphs.size());
    switch (behaviour) {
      case 0: {
        // Full size is reached after a quarter of the life, full opacity after an eighth.
        const float u = std::clamp(4 * t, 0.0f, 1.0f);
        g.scale = std::min(0.5f * u + 0.5f, 1.0f);
        g.point = {at.X + float(static_cast<int32_t>(1.3f * g.scale * p)) - half, at.Y};
        g.alpha = AlphaByte(std::min(2 * u, 1.0f));
        break;
      }
      case 3:
      case 4: {
        // Characters follow one another by 0.1 of the life; the first, with j = 0, runs 0.1 ahead.
        const float v = t - 0.1f * (j - 1);
        const float drift = v * (16 - 8 * v);
        g.point = behaviour == 3 ? Vector2(at.X + p - whole - drift + 8, at.Y - 32 * Bounce(v))
                                 : Vector2(at.X + p - 8 + drift, at.Y - 32 * Bounce(v));
        break;
      }
      default: {
        // A wave with steps of 0.05: at t = 0.5 the second character has c = 0.5, is about 34
        // pixels up and has alpha 127. Those whose turn has not come are clamped to 0 and
        // invisible.
        const float c = std::clamp(t - 0.05f * (j - 1), 0.0f, 1.0f);
        g.point = {at.X + p - half, at.Y - 48 * std::sin(kPi * c / 2)};
        g.alpha = AlphaByte(c);
        break;
      }
    }
    before += g.text;
    glyphs.push_back(std::move(g));
  }
  return glyphs;
}

Rectangle GameplayMessage::icon_rect(int32_t icon) { return Window_Base::icon_cell(icon); }
