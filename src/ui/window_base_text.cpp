// Text of the base window: drawn at once (shrunk to fit), sliding, or queued as laid-out items.
#include <algorithm>
#include <stdexcept>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "platform/sprite_font.h"
#include "ui/message_item.h"
#include "ui/window_base.h"
#include "ui/text_units.h"
#include "util/utf16.h"

using platform::Vector2;

namespace {

// The first font serves all text here. The pointer is borrowed from Globals::fonts, and callers
// must expect null.
platform::SpriteFont* GameFont() { return Globals::fonts.empty() ? nullptr : Globals::fonts.front().get(); }

}  // namespace

int32_t Window_Base::text_width(const std::string& text) {
  const platform::SpriteFont* font = GameFont();
  return font ? static_cast<int32_t>(font->MeasureString(text).X) : 0;
}

int32_t Window_Base::label_room(int32_t width, const std::string& value) {
  constexpr int32_t kGap = 6;
  // In a box of 120, a value 40 wide leaves 74 for the label. A value 100 wide would leave 14, so
  // the third, 40, is used and the label may reach under the value.
  return std::max(width / 3, width - text_width(value) - kGap);
}

float Window_Base::draw_text_now(int32_t x, int32_t y, int32_t width, int32_t, const std::string& text, int32_t align,
                                 float scale) {
  platform::SpriteFont* font = GameFont();
  if (!visible || !font) return 0;
  const float spacing = font->Spacing();
  auto w = static_cast<int32_t>(font->MeasureString(text).X);
  float k = scale;
  // A box no text can fit (a width below zero) stops shrinking once nothing is left to draw.
  while (w > width && k > 0) {
    // Letter spacing and scale shrink together, and the width is measured again on each pass. If
    // each step of spacing takes one pixel off a text 100 wide, a box of 95 is met on the third
    // pass, with widths 98, 96 and 94.
    font->SetSpacing(font->Spacing() - 0.1f);
    k -= 0.01f;
    w = static_cast<int32_t>(k * font->MeasureString(text).X);
  }
  // w is the width after shrinking, so the text lines up as it is drawn. For w = 60 in a box of
  // 100, 1 centres it with 20 added and 2 puts it at the right with 40; other values leave it at
  // the left.
  if (align == 1)
    x += (width - w) / 2;
  else if (align == 2)
    x += width - w;
  const Vector2 position(float(x + text_offset.X + home_rect.X) - scroll_origin.X,
                         float(y + text_offset.Y + home_rect.Y) - scroll_origin.Y);
  if (Globals::sprite_batch)
    Globals::sprite_batch->DrawString(font, text, position, font_color, 0, Vector2(), k, platform::SpriteEffects_None,
                                      layer_depths_[kTextLayer]);
  // The font is shared by every window: leave its spacing as it was found.
  font->SetSpacing(spacing);
  return position.X;
}

std::string Window_Base::scrolling_text(const std::string& text, int32_t now, int32_t start, int32_t frames_per_char,
                                        int32_t max_chars) {
  // The value is a divisor below, so zero has to be refused first.
  if (frames_per_char == 0) throw std::invalid_argument("a sliding text needs at least one update per character");
  const auto length = static_cast<int32_t>(Common::Utf16Length(text));
  const int32_t shown = std::min(length, max_chars);
  // The clamp holds the text at its beginning before start and at its end afterwards. With length
  // 20, 12 shown, start 60 and 15 updates per character, now = 90 gives offset 2, and from 180 on
  // it stays at 8.
  const int32_t offset = std::clamp((now - start) / frames_per_char, 0, std::max(length - shown, 0));
  const std::string piece = TextUnits::Piece(text, offset, shown);
  // In that example offset 0 has only "..." behind it, offset 2 has ".." on both sides, and offset
  // 8 has only "..." in front. A text no longer than max_chars would get "..." on both sides, so
  // callers should keep this for longer ones, as Window_Command::fit_of does.
  const char* prefix = offset + shown == length ? kEndMark : offset > 0 ? kMoreMark : "";
  const char* suffix = offset == 0 ? kEndMark : offset + shown < length ? kMoreMark : "";
  return prefix + piece + suffix;
}

void Window_Base::draw_scrolling_text_now(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text,
                                          int32_t align, int32_t now, int32_t start, int32_t frames_per_char,
                                          int32_t max_chars) {
  draw_text_now(x, y, width, height, scrolling_text(text, now, start, frames_per_char, max_chars), align, 1);
}

std::unique_ptr<MessageItem> Window_Base::make_ttd(int32_t x, int32_t y, int32_t, const std::string& text,
                                                   int32_t) const {
  // The position stays relative to the window; DrawText adds the window's origin and text_offset
  // when it draws.
  return std::make_unique<TextToDraw>(Vector2(float(x), float(y)), text, font_color);
}

void Window_Base::DrawText() {
  if (!visible) return;
  drawing_text = true;
  platform::SpriteFont* font = GameFont();
  for (const std::unique_ptr<MessageItem>& item : text_items) {
    // The item is read before its kind is known, so text_items must hold no null entries. A kind
    // that is neither text nor icon is passed over.
    const auto x = static_cast<int32_t>(item->position.X);
    const auto y = static_cast<int32_t>(item->position.Y);
    if (const auto* t = dynamic_cast<const TextToDraw*>(item.get())) {
      // After dropping the fraction, text sits one pixel left and one down. An item at (10, 20) in
      // a window at (100, 50) without text_offset is drawn at (109, 71).
      const Vector2 position(
          float(static_cast<int32_t>(item->position.X + float(text_offset.X + home_rect.X) + 1) - 2),
          float(static_cast<int32_t>(item->position.Y + float(text_offset.Y + home_rect.Y) + 1)));
      if (Globals::sprite_batch)
        Globals::sprite_batch->DrawString(font, t->text, position, t->color, 0, Vector2(), 1.0f,
                                          platform::SpriteEffects_None, layer_depths_[kTextLayer]);
    } else if (const auto* icon = dynamic_cast<const IconToDraw*>(item.get())) {
      if (icon->sheet)
        draw_icon(RPG::Cache::System(*icon->sheet).get(), kIconSide, kIconSide, icon->icon_index, x, y, true);
      else
        draw_icon(icon->icon_index, x, y);
    }
  }
  drawing_text = false;
}
