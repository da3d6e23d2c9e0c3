/*
 * Provides three small menu nodes: an empty gap, a centred user name between rank badges, and text
 * with embedded control codes. The formatted text does its work in two stages. The first real draw
 * parses the source lines into positioned text and icon pieces, and that draw and later ones paint
 * the stored pieces relative to the given point. The helpers at the top read from a position that
 * they move forward, which is how the parser gets through a line.
 */
#include "menus/node_small_widgets.h"

#include <cmath>

#include "data/cache.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "online/social_utilities.h"
#include "ui/message_item.h"

namespace node_small_widgets {

// The decimal value of `count` characters of `line` from `at` (fewer when the line ends first);
// characters that are not digits count as nothing.
int32_t Digits(const std::string& line, size_t& at, size_t count) {
  int32_t value = 0;
  for (size_t n = 0; n < count && at < line.size(); ++n, ++at) {
    const char c = line[at];
    // Other characters are passed over but still use up the count, so three characters of 1a2 give
    // 12 and move the position by three.
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return value;
}

// One character of UTF-8 text from `at`: its lead byte and the continuation bytes after it.
std::string Character(const std::string& line, size_t& at) {
  // At least one byte is taken whatever it is, so the parser's loop moves on even over malformed
  // text. A two-byte letter such as C3 A9 comes back whole.
  const size_t start = at++;
  while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
  return line.substr(start, at - start);
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Text of nothing but spaces must leave here, since substr throws when it starts at npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace node_small_widgets

// --- Node_Spacer ---

Node_Spacer::Node_Spacer(int32_t gap) : Node_Menu(gap), height_px(gap) { selectable = false; }

// Nothing is painted; the gap comes from moving the next node's top down by height_px.
int32_t Node_Spacer::draw_node(ThreeNode&, std::optional<platform::Point> point) {
  return point ? point->Y + height_px : height_px;
}

// --- Node_UserName ---

Node_UserName::Node_UserName(std::any shown) : Node_Menu(std::move(shown)) {}

// Ranks count from 1 and badges from 0, so rank 1 gives badge 0. A rank of 0 or less, or a hidden
// window, gives none; having no window at all does not prevent one.
std::optional<int32_t> Node_UserName::badge_index() {
  const int32_t rank = SocialUtilities::get_Rank();
  if (rank <= 0) return std::nullopt;
  const Window_Smart* w = get_smart_window();
  if (w && !w->visible) return std::nullopt;
  return rank - 1;
}

int32_t Node_UserName::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return kLineHeight;
  if (Window_Smart* w = get_smart_window()) {
    use_row_color(*w);
    w->draw_text_now(point->X, point->Y, kNameWidth, kLineHeight, node.text, 1);
    if (const std::optional<int32_t> badge = badge_index()) {
      w->draw_rank_device_Icon(*badge, point->X, point->Y, node.enabled);
      w->draw_rank_device_Icon(*badge, point->X + kRightBadgeX, point->Y, node.enabled);
    }
    if (node.has_children())
      w->draw_extended_arrow(platform::Vector2(float(point->X), float(point->Y)), Scene_NewInterface::arrow_grey);
    w->font_color = Window::get_normalFontColor();
  }
  return point->Y + kLineHeight;
}

// --- Node_Formatted_Text ---

Node_Formatted_Text::Node_Formatted_Text(std::vector<std::string> source_lines)
    : Node_Menu(source_lines.empty() ? std::string() : source_lines.front()),
      lines(std::move(source_lines)),
      colour(Window::get_normalFontColor()) {
  // Keeps at least one line, so an empty text still takes up one line's height.
  if (lines.empty()) lines.emplace_back();
  line_count = static_cast<int32_t>(lines.size());
  selectable = false;
}

Node_Formatted_Text::~Node_Formatted_Text() = default;

std::unique_ptr<MessageItem> Node_Formatted_Text::make_ttd(int32_t x, int32_t top, int32_t,
                                                           const std::string& piece) const {
  // The piece takes the colour in force at this moment, so a later colour code leaves earlier
  // pieces as they are.
  return std::make_unique<TextToDraw>(platform::Vector2(float(x), float(top)), piece, colour);
}

std::unique_ptr<MessageItem> Node_Formatted_Text::make_ttd(int32_t x, int32_t top, int32_t line_height,
                                                           const std::string& piece, int32_t) const {
  return make_ttd(x, top, line_height, piece);
}

void Node_Formatted_Text::layout() {
  // Parsing happens once. Changes made to lines after the first draw do not reach the pieces.
  if (laid_out) return;
  laid_out = true;
  using node_small_widgets::Digits;
  // Stays true through colour codes, so a line that opens with one still puts its first piece at 0
  // and without a gap.
  bool line_start = true;
  for (size_t line = 0; line < lines.size(); ++line) {
    const std::string& source = lines[line];
    const int32_t top = get_line_y(static_cast<int32_t>(line));
    // Where the next piece goes: the line's start, else the right edge of the piece before.
    const auto next_x = [&](float gap) {
      return line_start || pieces.empty() ? 0.0f : pieces.back()->get_right() + gap;
    };
    size_t at = 0;
    while (at < source.size()) {
      const auto code = static_cast<unsigned char>(source[at]);
      // The rest of this source line is dropped; parsing goes on with the next one.
      if (code == kLineEnd) break;
      if (code == kColour) {
        ++at;
        // The colour is a member and is not reset between lines, so it holds until the next colour
        // code, even across a line break.
        colour = Window_Base::text_color(Digits(source, at, kColourDigits));
        continue;
      }
      // Just the code byte is skipped. The line end and colour codes are tested above, so they
      // take effect before this range is looked at.
      if (code >= 2 && code <= 8) {
        ++at;
        continue;
      }
      if (code == kIcon || code == kNamedIcon) {
        ++at;
        const int32_t icon = Digits(source, at, kIconDigits);
        std::optional<std::string> sheet;
        if (code == kNamedIcon) {
          // The sheet name is a field of fixed length padded with spaces, hence the trimming. The
          // position then moves over the whole field, held to the line's end when the line is cut
          // short.
          sheet = node_small_widgets::Trimmed(source.substr(std::min(at, source.size()), kSheetNameLength));
          at = std::min(at + kSheetNameLength, source.size());
        }
        const float x = next_x(kIconGap);
        pieces.push_back(std::make_unique<IconToDraw>(platform::Vector2(x, float(top)), sheet, icon));
        line_start = false;
        continue;
      }
      // Each character becomes a piece of its own, placed at the right edge of the one before,
      // with the fraction of a pixel cut off.
      const std::string character = node_small_widgets::Character(source, at);
      pieces.push_back(make_ttd(static_cast<int32_t>(next_x(0)), top, kLineHeight, character));
      line_start = false;
    }
    // Without this the next line would start to the right of this line's last piece instead of at
    // 0.
    line_start = true;
  }
}

int32_t Node_Formatted_Text::draw_node(ThreeNode&, std::optional<platform::Point> point) {
  if (!point) return get_height();
  // Measuring returns before this, so the pieces are not made until the node is really drawn.
  layout();
  if (Window_Smart* w = get_smart_window()) {
    for (const auto& piece : pieces) {
      const int32_t x = point->X + static_cast<int32_t>(std::floor(piece->position.X));
      const int32_t top = point->Y + static_cast<int32_t>(std::floor(piece->position.Y));
      if (const auto* text_piece = dynamic_cast<const TextToDraw*>(piece.get())) {
        w->font_color = text_piece->color;
        w->draw_text_now(x, top, column_width(), kLineHeight, text_piece->text, 0);
      } else if (const auto* icon = dynamic_cast<const IconToDraw*>(piece.get())) {
        if (icon->sheet) {
          // The local handle stays alive through the draw call that uses its raw pointer.
          const RPG::Cache::Texture sheet = RPG::Cache::System(*icon->sheet);
          w->draw_icon(sheet.get(), 24, 24, icon->icon_index, x, top, true);
        } else {
          w->draw_icon(icon->icon_index, x, top);
        }
      }
    }
    // The text pieces have set their own colours, so the normal one is put back for what is drawn
    // next.
    w->font_color = Window::get_normalFontColor();
  }
  return point->Y + kLineHeight * static_cast<int32_t>(lines.size());
}
