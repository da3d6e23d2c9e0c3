/*
 * Shows a list of text commands in a selectable window and picks for each row how its text fits.
 * The initialize overloads size the base window first and then pass the texts to init, which
 * rebuilds the flags and counts and resets the selection. On each Draw, draw_item asks fit_of
 * whether to draw a text whole, cut or sliding, and hands it to the text routines of Window_Base.
 * The suggestion arrow comes last, and its picture is loaded only when first needed.
 */
#include "ui/window_command.h"

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "platform/texture.h"
#include "ui/text_units.h"
#include "util/utf16.h"

using platform::Color;
using platform::Rectangle;

namespace {

constexpr uint8_t kDisabledAlpha = 128;

}  // namespace

Window_Command::Window_Command() = default;

Window_Command::Window_Command(int32_t width, std::vector<std::string> commands_, int32_t columns, int32_t rows,
                               int32_t spacing_, int32_t align_)
    : align(align_) {
  initialize(width, std::move(commands_), columns, rows, spacing_);
}

Window_Command::Window_Command(const Rectangle& r, std::vector<std::string> commands_, int32_t columns, int32_t rows,
                               int32_t spacing_) {
  initialize(r, std::move(commands_), columns, rows, spacing_);
}

void Window_Command::initialize(int32_t width, std::vector<std::string> commands_, int32_t columns, int32_t rows,
                                int32_t spacing_) {
  // Rounds up so that a partly filled last row counts: 7 commands in 2 columns need (7 + 1) / 2 =
  // 4 rows. columns must not be 0.
  if (rows == 0) rows = (static_cast<int32_t>(commands_.size()) + columns - 1) / columns;
  Window_Selectable::initialize(Rectangle(0, 0, width, rows * line_height + kPageMargin), spacing_);
  init(std::move(commands_), columns);
}

void Window_Command::initialize(const Rectangle& r, std::vector<std::string> commands_, int32_t columns, int32_t,
                                int32_t spacing_) {
  Window_Selectable::initialize(r, spacing_);
  init(std::move(commands_), columns);
}

void Window_Command::init(std::vector<std::string> commands_, int32_t columns) {
  commands = std::move(commands_);
  // Draw reads one flag per command, so both lists must keep the same length. New texts always
  // start enabled.
  enabled.assign(commands.size(), true);
  item_max = static_cast<int32_t>(commands.size());
  column_max = columns;
  set_index(0);
}

void Window_Command::setup(std::vector<std::string> commands_) {
  // Going through initialize also enables all commands again and returns the selection to the
  // first one.
  initialize(home_rect, std::move(commands_), column_max, row_max(), spacing);
}

void Window_Command::Draw() {
  Window_Selectable::Draw();
  for (size_t i = 0; i < commands.size(); ++i) draw_item(static_cast<int32_t>(i), enabled[i]);
  if (suggested_index >= 1) draw_suggestion_arrow(suggested_index);
}

void Window_Command::Dispose() {
  suggestion_arrow.reset();
  Window_Selectable::Dispose();
}

Window_Command::TextFit Window_Command::fit_of(const std::string& text, int32_t width, bool selected) const {
  const int32_t limit = width / kPixelsPerChar;
  // Two characters over the limit are tolerated, as draw_text_now can shrink them into the row. A
  // width of 100 gives a limit of 10, so 12 characters stay whole and 13 are cut or slide.
  if (static_cast<int32_t>(Common::Utf16Length(text)) <= limit + 2 || full_text) return TextFit::Whole;
  return selected ? TextFit::Sliding : TextFit::Cut;
}

void Window_Command::draw_item(int32_t index, bool enabled_) {
  Rectangle r = item_rect(index);
  r.X += 4;
  r.Width -= 8;
  if (!row_visible(r)) return;
  const uint8_t a = enabled_ ? 255 : kDisabledAlpha;
  const Color normal = get_normalFontColor();
  // Colour is scaled with alpha: a channel of 200 becomes 200 * 128 / 255 = 100 when disabled.
  font_color = Color(uint8_t(normal.R * a / 255), uint8_t(normal.G * a / 255), uint8_t(normal.B * a / 255), a);
  const std::string& text = commands[size_t(index)];
  const int32_t limit = r.Width / kPixelsPerChar;
  switch (fit_of(text, r.Width, index == get_index())) {
    case TextFit::Whole:
      draw_text_now(r.X, r.Y, r.Width, line_height, text, align, 1);
      break;
    case TextFit::Sliding:
      draw_scrolling_text_now(r.X, r.Y, r.Width, line_height, text, align, selection_frames, kSlideStart,
                              kSlideFramesPerChar, limit);
      break;
    case TextFit::Cut:
      // This matches what the sliding text shows at offset 0, so the row does not jump when it
      // gets selected.
      draw_text_now(r.X, r.Y, r.Width, line_height, TextUnits::Piece(text, 0, limit) + kEndMark, align, 1);
      break;
  }
}

void Window_Command::draw_suggestion_arrow(int32_t index) {
  if (!suggestion_arrow) suggestion_arrow = RPG::Cache::System(kSuggestionArrowName);
  if (!suggestion_arrow) return;
  const Rectangle r = item_rect(index);
  // The arrow lies inside the item's right edge, centred on its height.
  suggestion_position = platform::Vector2(
      float(r.X + r.Width + home_rect.X + text_offset.X - suggestion_arrow->Width()),
      float(r.Center().Y + home_rect.Y + text_offset.Y - suggestion_arrow->Height() / 2));
  if (Globals::sprite_batch)
    Globals::sprite_batch->Draw(suggestion_arrow.get(), suggestion_position, std::nullopt, Color::White(), 0,
                                platform::Vector2(), 1.0f, platform::SpriteEffects_None,
                                layer_depth(kIconLayer));
}
