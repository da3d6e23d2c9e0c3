// Pictures of the base window: icons, faces, character graphics, marks and controls of the window
// skin, the scrollbar and small numbers.
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/globals.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "platform/texture.h"
#include "ui/window_base.h"

using platform::Color;
using platform::Rectangle;
using platform::Vector2;

namespace {

// The colour channels are halved along with alpha, the same way Window_Command::draw_item dims its
// disabled texts.
const Color kDisabledTint(128, 128, 128, 128);
const Rectangle kTickSource(20, 19, 13, 13);
const Rectangle kRightArrowSource(103, 24, 8, 16);
const Rectangle kFingerHintSource(20, 0, 10, 16);
const Rectangle kMouseHintSource(32, 0, 10, 16);
constexpr int32_t kFacesPerRow = 4;
// The input kind that shows the mouse hint instead of the finger.
constexpr int32_t kMouseInput = 1;
// Icons from this index on lie in a second block of columns, to the right of the first 16.
constexpr int32_t kSecondBlockStart = 1024;
constexpr int32_t kDigitWidth = 7;
constexpr int32_t kDigitHeight = 12;
constexpr int32_t kDigitPitch = 6;
constexpr float kNumberDepth = 0.5f;
// Above the icons: the touch hint and the scrollbar pieces.
constexpr float kHintLift = 0.01f;
// The lifts rise from track to thumb to thumb caps to end pieces, so overlapping parts of the
// scrollbar stack in that order. Keep the order when changing a value.
constexpr float kTrackLift = 0.01f;
constexpr float kThumbLift = 0.015f;
constexpr float kCapLift = 0.017f;
constexpr float kEndLift = 0.025f;

// Draws at the source's own size. Without a sprite batch nothing is drawn, so the callers need no
// check of their own.
void DrawCell(const platform::Texture2D* texture, Vector2 position, const Rectangle& source, Color tint, float depth,
          platform::SpriteEffects effects = platform::SpriteEffects_None) {
  if (Globals::sprite_batch)
    Globals::sprite_batch->Draw(texture, position, source, tint, 0, Vector2(), 1.0f, effects, depth);
}

void DrawStretched(const platform::Texture2D* texture, const Rectangle& dest, const Rectangle& source, float depth) {
  if (Globals::sprite_batch)
    Globals::sprite_batch->Draw(texture, dest, source, Color::White(), 0, Vector2(), platform::SpriteEffects_None,
                                depth);
}

}  // namespace

// The fractions are dropped, so icons shift by whole pixels: a scroll of 2.7 moves them by 2.
// draw_text_now subtracts the unrounded origin instead.
platform::Point Window_Base::scroll_point() const {
  return {static_cast<int32_t>(scroll_origin.X), static_cast<int32_t>(scroll_origin.Y)};
}

// Neither the window's origin nor text_offset is added here, so the caller has to pass a finished
// screen position.
void Window_Base::draw_skin(const Rectangle& source, Vector2 position, float depth, Color color) {
  DrawCell(get_windowskin().get(), position, source, color, depth);
}

void Window_Base::draw_skin(const Rectangle& source, const Rectangle& dest, float depth) {
  DrawStretched(get_windowskin().get(), dest, source, depth);
}

Rectangle Window_Base::icon_cell(int32_t index) {
  if (index < kSecondBlockStart)
    return {kIconSide * (index % kIconColumns), kIconSide * (index / kIconColumns), kIconSide, kIconSide};
  // The column needs no subtraction because 1024 is a multiple of 16. Index 1041 gives column 1
  // and row 17 / 16 = 1, so its cell starts at (384 + 24, 24) = (408, 24).
  return {kIconSide * kIconColumns + kIconSide * (index % kIconColumns),
          kIconSide * ((index - kSecondBlockStart) / kIconColumns), kIconSide, kIconSide};
}

// Takes the scroll off first and leaves the window origin and text_offset to the overload with the
// enabled flag. That overload ignores scrolling, so calling it directly pins an icon to the
// window.
void Window_Base::draw_icon(int32_t index, int32_t x, int32_t y) {
  const platform::Point o = scroll_point();
  draw_icon(index, x - o.X, y - o.Y, true);
}

void Window_Base::draw_resource_icon(int32_t index, int32_t x, int32_t y, bool enabled) {
  const platform::Point o = scroll_point();
  draw_icon(index, x - o.X, y - o.Y, enabled);
}

void Window_Base::draw_icon(int32_t index, int32_t x, int32_t y, bool enabled) {
  const Vector2 position(float(x + home_rect.X + text_offset.X), float(y + home_rect.Y + text_offset.Y));
  DrawCell(get_icon_sheet().get(), position, icon_cell(index), enabled ? Color::White() : kDisabledTint,
       layer_depths_[kIconLayer]);
}

void Window_Base::draw_icon(const platform::Texture2D* sheet, int32_t cell_width, int32_t cell_height, int32_t index,
                            int32_t x, int32_t y, bool enabled) {
  // Besides a missing sheet, this stops one narrower than a cell, which would give 0 columns and a
  // division by zero below.
  if (!sheet || cell_width <= 0 || sheet->Width() < cell_width) return;
  const int32_t columns = sheet->Width() / cell_width;
  const int32_t row = index / columns;
  // The column is the remainder of index / columns. On a sheet 240 wide with cells of 24 x 24
  // there are 10 columns, so index 23 is row 2, column 3, and its source starts at (72, 48).
  const Rectangle source(cell_width * (index - row * columns), row * cell_height, cell_width, cell_height);
  const Vector2 position(float(x + home_rect.X + text_offset.X), float(y + home_rect.Y + text_offset.Y));
  DrawCell(sheet, position, source, enabled ? Color::White() : kDisabledTint, layer_depths_[kIconLayer]);
}

void Window_Base::draw_face(const std::string& name, int32_t index, int32_t x, int32_t y, int32_t size, bool mirror) {
  const std::shared_ptr<platform::Texture2D> sheet = RPG::Cache::Face(name);
  if (!sheet) return;
  // A size below 96 crops the face around its centre instead of scaling it. Size 64 gives m = 16,
  // so the source starts 17 pixels into the cell and is 62 x 62. The extra pixel on each side
  // keeps the cell's border out of the picture.
  const int32_t m = (kFaceSide - size) / 2;
  const Rectangle source((index % kFacesPerRow) * kFaceSide + m + 1, (index / kFacesPerRow) * kFaceSide + m + 1,
                         size - 2, size - 2);
  DrawCell(sheet.get(), Vector2(float(x + home_rect.X), float(y + home_rect.Y)), source, Color::White(),
       layer_depths_[kFaceLayer], mirror ? platform::FlipHorizontally : platform::SpriteEffects_None);
}

// Here the whole face, less its one-pixel border, is stretched into dest. Unlike the overload
// above, dest is used as it stands, without the window's origin.
void Window_Base::draw_face(const std::string& name, int32_t index, const Rectangle& dest) {
  const std::shared_ptr<platform::Texture2D> sheet = RPG::Cache::Face(name);
  if (!sheet) return;
  const Rectangle source((index % kFacesPerRow) * kFaceSide + 1, (index / kFacesPerRow) * kFaceSide + 1,
                         kFaceSide - 2, kFaceSide - 2);
  DrawStretched(sheet.get(), dest, source, layer_depths_[kFaceLayer]);
}

void Window_Base::draw_classcharacter(const std::optional<std::string>& name, int32_t index, int32_t x, int32_t y) {
  if (!name) return;
  bool from_battlers = false;
  std::shared_ptr<platform::Texture2D> sheet = RPG::Cache::Character(kClassGraphicPrefix + *name, from_battlers);
  // A blank texture counts as missing too, so the numbered sheet is tried in both cases.
  if (!sheet || sheet == RPG::Cache::blank_texture()) sheet = sostituisciActorGraphicMancante(*name);
  if (!sheet) return;
  const int32_t cw = sheet->Width() / 3, ch = sheet->Height() / 4;
  const Rectangle source(cw * ((index % 4) * 3 + 1), ch * (index / 4) * 4, cw, ch);
  // x is the horizontal middle of the figure and y its bottom edge. A sheet of 96 x 128 has cells
  // of 32 x 32, so the picture goes 16 pixels left of x and 32 above y.
  const Vector2 position(float(x + home_rect.X - sheet->Width() / 6), float(y + home_rect.Y - ch));
  DrawCell(sheet.get(), position, source, Color::White(), layer_depths_[kCharacterLayer]);
}

std::shared_ptr<platform::Texture2D> Window_Base::sostituisciActorGraphicMancante(const std::string& name) {
  // A name without a number after its first three characters takes sheet 00.
  int32_t n = 0;
  // Reading stops at the first character that is not a digit, and n stays 0 if no number can be
  // read. A name such as "abc12" therefore selects sheet 12.
  if (name.size() > 3) std::from_chars(name.data() + 3, name.data() + name.size(), n);
  char number[4];
  // The remainder keeps the text within the buffer: two digits, a possible minus sign and the
  // terminator. 112 also ends up as sheet 12.
  std::snprintf(number, sizeof number, "%02d", static_cast<int>(n % 100));
  bool from_battlers = false;
  return RPG::Cache::Character(std::string(kFallbackGraphicPrefix) + number, from_battlers);
}

// Ranks count from 1 while the icons count from 0. A rank of 0 or below draws nothing.
void Window_Base::draw_rank(int32_t x, int32_t y, int32_t rank) {
  if (rank > 0) draw_rank_device_Icon(rank - 1, x, y, true);
}

void Window_Base::draw_battleResultIcon(int32_t x, int32_t y, int32_t n, bool won) {
  // Wins and losses share icons 100 to 103 for n from 1 to 4, but run in opposite directions: n =
  // 1 is 100 when won and 103 when lost, n = 4 is 103 when won and 100 when lost.
  draw_rank_device_Icon(100 + (won ? n - 1 : 4 - n), x, y, true);
}

void Window_Base::draw_segno_spunta(Vector2 pos, Color color) {
  if (!visible) return;
  draw_skin(kTickSource, Vector2(pos.X + float(home_rect.X + text_offset.X + 8), pos.Y + 5),
            layer_depths_[kBorderLayer], color);
}

void Window_Base::draw_right_arrow(bool) {
  const Rectangle& c = get_current_rectangle();
  // The arrow is 8 x 16, so these offsets leave 4 pixels to the right edge and centre it
  // vertically in the current rectangle.
  draw_skin(kRightArrowSource, Vector2(float(c.X + c.Width - 12), float(c.Center().Y - 8)),
            layer_depths_[kBorderLayer]);
}

void Window_Base::draw_continuation_arrow(int32_t flags) {
  const Rectangle& c = get_current_rectangle();
  const auto x = float(c.Center().X - 8);
  // The bits are tested separately, so 3 draws both arrows and 0 draws neither.
  if (flags & 2) draw_skin(arrow_down_source, Vector2(x, float(c.Y + c.Height - 12)), layer_depths_[kBorderLayer]);
  if (flags & 1) draw_skin(arrow_up_source, Vector2(x, float(c.Y + 2)), layer_depths_[kBorderLayer]);
}

void Window_Base::DisegnaIconaClick(int32_t x, int32_t y) {
  // The finger is also the choice when there is no input object.
  const bool mouse = Globals::input && Globals::input->inputKind == kMouseInput;
  draw_skin(mouse ? kMouseHintSource : kFingerHintSource, Vector2(float(x + 3), float(y + 4)),
            layer_depths_[kIconLayer] + kHintLift, hint_color);
}

void Window_Base::draw_scrollbar(int32_t x, int32_t y, int32_t total_rows, int32_t page_rows, int32_t top_row,
                                 int32_t height) {
  // A list that fits its page needs no bar. With page_rows at 0 or more, this also keeps a total
  // of 0 out of the divisions below.
  if (page_rows >= total_rows) return;
  const int32_t track = height - 6;
  // Thumb length and offset are shares of the track. With 20 rows, 10 to a page, top row 5 and
  // height 206, the track is 200, the thumb 100 and pos 50.
  const auto thumb = static_cast<int32_t>(float(page_rows * track) / float(total_rows));
  const auto pos = static_cast<int32_t>(float(track * top_row) / float(total_rows));
  const float icon = layer_depths_[kIconLayer];
  draw_skin(scrollbar_track_source, Rectangle(x - 3, y, 9, height), icon + kTrackLift);
  // The 6 added pixels put the thumb just below the top end piece, which reaches from y - 3 to y +
  // 6. The second value limits how far down it can go. In the example above, min(56, 112) places
  // the thumb at y + 56.
  const int32_t k = std::min(pos + 6, track - thumb + 12);
  const int32_t top = k >= 1 ? y + k : y;
  // Only the middle is stretched; the two 3-pixel caps drawn next fill the rest of the thumb's
  // length.
  draw_skin(scrollbar_thumb_source, Rectangle(x - 3, top + 3, 9, thumb - 6), icon + kThumbLift);
  draw_skin(scrollbar_thumb_top_source, Rectangle(x - 3, top, 9, 3), icon + kCapLift);
  draw_skin(scrollbar_thumb_bottom_source, Rectangle(x - 3, top + thumb - 3, 9, 3), icon + kCapLift);
  draw_skin(scrollbar_top_source, Rectangle(x - 3, y - 3, 9, 9), icon + kEndLift);
  draw_skin(scrollbar_bottom_source, Rectangle(x - 3, y + height - 2, 9, 9), icon + kEndLift);
}

Rectangle Window_Base::drawNumber(const Rectangle& r, int32_t n) {
  const platform::Texture2D* strip = get_digit_strip().get();
  const auto digit = [&](int32_t d, int32_t x) {
    // Cells start every 6 pixels but are 7 wide, so neighbours share one pixel column. Digit 3
    // covers columns 18 to 24.
    DrawCell(strip, Vector2(float(x), float(r.Y + home_rect.Y)), Rectangle(kDigitPitch * d, 0, kDigitWidth, kDigitHeight),
         Color::White(), kNumberDepth);
  };
  // n has to be 0 or more. For 42 the digits are 4 and 2; for 7 the tens place stays empty and the
  // 7 keeps its place on the right; for 100 the tens are capped at 9 and the units, min(10, 9), at
  // 9.
  const int32_t tens = n < 100 ? n / 10 : 9;
  if (tens > 0) digit(tens, r.X);
  const int32_t units = std::min(n - 10 * tens, 9);
  digit(units, r.X + kDigitWidth);
  return r;
}
