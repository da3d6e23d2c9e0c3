// Drawing gameplay messages into the open sprite batch: the balloon skin in nine slices with its
// tail, the balloon text, and animated texts glyph by glyph with an optional icon.
#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "platform/graphics_device.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "render/gameplay_message.h"
#include "ui/window_base.h"

using platform::Color;
using platform::Point;
using platform::Rectangle;
using platform::Vector2;

namespace {

// The bottom edge stops this far on either side of the tail's middle.
constexpr int32_t kTailGap = 5;

// A colour premultiplied by an alpha.
Color Faded(Color c, uint8_t alpha) {
  // The products are worked out as int, so they don't overflow, and the division rounds down: R
  // 200 at alpha 128 gives 25600 / 255 = 100. The alpha of the colour passed in is dropped.
  return Color(uint8_t(c.R * alpha / 255), uint8_t(c.G * alpha / 255), uint8_t(c.B * alpha / 255), alpha);
}

// Every slice shares one depth, so nothing in the depth value separates border, centre and tail.
// They are cut so as not to rely on it, except where the tail meets the bottom edge.
void Slice(const platform::Texture2D* skin, Rectangle destination, Rectangle source) {
  Globals::sprite_batch->Draw(skin, destination, source, Color::White(), 0, Vector2(), platform::SpriteEffects_None,
                              GameplayMessage::kSkinDepth);
}

// A stored skin that has been disposed counts as missing, and the picture then comes from the
// system cache. The static field is not updated here, so the lookup repeats on each call until
// someone sets it again.
std::shared_ptr<platform::Texture2D> BalloonSkin() {
  const auto& loaded = GameplayMessage::balloon_skin;
  return loaded && !loaded->IsDisposed() ? loaded : RPG::Cache::System(GameplayMessage::kBalloonSkin);
}

}  // namespace

std::shared_ptr<platform::Texture2D> GameplayMessage::balloon_skin;

void GameplayMessage::Draw() {
  if (!Globals::graphics_device || Globals::fonts.empty()) return;
  Draw(*Globals::graphics_device, Globals::fonts.front().get());
}

// Two separate paths: a balloon uses the font passed in, while any other message takes its font
// from the font table by font_index and ignores the parameter.
void GameplayMessage::Draw(const platform::GraphicsDevice& device, const platform::SpriteFont* font) {
  if (text.empty() || !Globals::sprite_batch) return;
  const platform::Viewport& view = device.GetViewport();
  const Point centre(view.Width / 2, view.Height / 2);
  if (!get_isBalloon()) {
    // A negative font_index turns into a huge unsigned number here, so the one size check below
    // rejects it as well.
    const auto index = static_cast<size_t>(font_index);
    if (index < Globals::font_table.size() && Globals::font_table[index])
      DrawAnimated(*Globals::font_table[index], centre);
    return;
  }
  if (!font) return;
  const auto skin = BalloonSkin();
  // The placement takes the skin's height into account; with no skin it works with 0.
  const BalloonPlacement placed = balloon_placement(centre, skin ? skin->Height() : 0);
  drawBalloon(text, *font, placed.anchor, 1, placed.alpha);
}

// The box is the text area alone; the border is drawn kBorder pixels outside it on each side. The
// box is measured from the unscaled text, and scale reaches only the string itself.
void GameplayMessage::drawBalloon(const std::string& balloon_text, const platform::SpriteFont& font, Vector2 anchor,
                                  float scale, uint8_t alpha) const {
  const Vector2 text_size = font.MeasureString(balloon_text);
  const Point box = balloon_box(anchor, text_size, Globals::screen_width);
  // Slices need whole pixels, so the text size is cut down here, while the string below is centred
  // with the exact size.
  const int32_t w = static_cast<int32_t>(text_size.X), h = static_cast<int32_t>(text_size.Y);
  const int32_t tip = static_cast<int32_t>(anchor.X);
  const auto skin = BalloonSkin();
  const platform::Texture2D* s = skin.get();
  const int32_t b = kBorder;
  // Corners keep their size. The edges after them stretch along one axis and the centre along
  // both, so the skin fits a text of any size.
  Slice(s, {box.X - b, box.Y - b, b, b}, kTopLeft);
  Slice(s, {box.X + w, box.Y - b, b, b}, kTopRight);
  Slice(s, {box.X - b, box.Y + h, b, b}, kBottomLeft);
  Slice(s, {box.X + w, box.Y + h, b, b}, kBottomRight);
  Slice(s, {box.X, box.Y - b, w, b}, kTop);
  Slice(s, {box.X - b, box.Y, b, h}, kLeft);
  Slice(s, {box.X + w, box.Y, b, h}, kRight);
  Slice(s, {box.X, box.Y, w, h}, kCentre);
  // The bottom edge leaves a gap where the tail joins the box.
  Slice(s, {box.X, box.Y + h, std::max(0, tip - kTailGap - box.X), b}, kBottom);
  // With box.X 100, w 80 and tip 130, the left piece runs from 100 to 125 and this one from 135 to
  // 180. A tip near a corner would give a negative width, which the clamp turns into 0.
  Slice(s, {tip + kTailGap, box.Y + h, std::max(0, box.X + w - (tip + kTailGap)), b}, kBottom);
  Slice(s, {tip - kTail.Width / 2, box.Y + h, kTail.Width, kTail.Height}, kTail);
  // The text follows the box sideways, not the anchor, so it stays inside when the box is not
  // centred on the tip. The origin of half the text size makes this point the middle of the
  // string.
  const Vector2 middle(float(box.X) + text_size.X / 2, anchor.Y);
  Globals::sprite_batch->DrawString(&font, balloon_text, middle, Faded(color, alpha), 0,
                                    Vector2(text_size.X / 2, text_size.Y / 2), scale, platform::SpriteEffects_None,
                                    kTextDepth);
}

// Behaviour 1 draws the text as one string that rises; the other behaviours get their glyphs, with
// place, scale and alpha, from layout_glyphs.
void GameplayMessage::DrawAnimated(const platform::SpriteFont& font, Point centre) const {
  MySpriteBatch& batch = *Globals::sprite_batch;
  if (behaviour == 1) {
    const Vector2 whole = font.MeasureString(text);
    const Vector2 at = base(centre);
    // The text climbs with progress: at 0.5 it stands 25 pixels above its base point.
    const Vector2 place(at.X - whole.X / 2, at.Y - 50 * progress() - whole.Y / 2);
    batch.DrawString(&font, text, place, color, 0, Vector2(), 1, platform::SpriteEffects_None, kTextDepth);
    return;
  }
  const auto measure = [&font](std::string_view part) { return font.MeasureString(part); };
  const std::vector<Glyph> glyphs = layout_glyphs(measure, centre);
  // The four equal channels are white premultiplied by the glyph's alpha. The origin is the full
  // glyph size, so g.point is the lower right corner and a growing glyph extends up and to the
  // left.
  for (const Glyph& g : glyphs)
    batch.DrawString(&font, g.text, g.point, Color(g.alpha, g.alpha, g.alpha, g.alpha), 0, font.MeasureString(g.text),
                     g.scale, platform::SpriteEffects_None, kGlyphDepth);
  // The icon hangs on the last glyph, so without glyphs there is nothing to place it by, and
  // back() must not be called on an empty list.
  if (icon == 0 || glyphs.empty()) return;
  const Glyph& last = glyphs.back();
  // A last glyph at (100.7, 50.2) puts the icon's upper left corner at (106, 38). It also takes
  // that glyph's alpha, so both fade together.
  const Vector2 at(std::trunc(last.point.X) + 6, std::trunc(last.point.Y) - 12);
  const auto sheet = RPG::Cache::System(Window_Base::kIconSheetName);
  batch.Draw(sheet.get(), at, icon_rect(icon), Color(last.alpha, last.alpha, last.alpha, last.alpha), 0, Vector2(), 1,
             platform::SpriteEffects_None, kTextDepth);
}
