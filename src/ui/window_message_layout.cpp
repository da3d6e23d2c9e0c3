// The message window's layout: pieces of typed text, measuring, choice rectangles and touch, the
// bubble over the player, and drawing.
#include <algorithm>

#include "app/globals.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "data/sound_manager.h"
#include "map/game_message.h"
#include "map/game_player.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "ui/message_item.h"
#include "ui/scene_base.h"
#include "ui/window_message.h"

using platform::Rectangle;
using platform::Vector2;

namespace {

// The number in the next `count` characters of `rest` (fewer when it is shorter), taken off it.
int32_t TakeNumber(std::string& rest, size_t count) {
  const std::string digits = rest.substr(0, std::min(count, rest.size()));
  rest.erase(0, digits.size());
  // Characters that are not digits are skipped but still used up, so "0a12" gives 12 and an empty
  // text gives 0.
  int32_t n = 0;
  for (char c : digits)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

// The bytes of the UTF-8 character that starts with `lead`.
size_t CharacterLength(unsigned char lead) {
  // A lead byte of 0xC3 means two bytes. A stray continuation byte counts as one, so broken text
  // still moves forward.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::string TrimSpaces(std::string s) {
  // For a string of spaces alone the search returns npos and everything is erased; the next line
  // then gets npos + 1 = 0 and erases from the start of an empty string.
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

float SpaceWidth() {
  // Gives 0 without a font; the centring loop checks for that, as padding of no width would never
  // end it.
  return Globals::fonts.empty() || !Globals::fonts[0] ? 0 : Globals::fonts[0]->MeasureString(Window_Message::kSpaceText).X;
}

}  // namespace

// `rest` must not be empty. Every path takes at least one byte off it, so loops that call this
// until the text is empty come to an end. Typing and measuring share it, which keeps their
// positions equal.
Window_Message::Piece Window_Message::take_piece(std::string& rest, const Layout& layout) {
  const auto c = static_cast<unsigned char>(rest.front());
  auto& items = *layout.items;
  // The formula of get_line_y(), repeated because a static function has no window to ask.
  const int32_t y = layout.large_lines ? *layout.line_count * int32_t(1.5 * line_height) + line_height / 4
                                       : *layout.line_count * line_height;
  // A line end only marks the next line as pending; the next glyph or icon starts it at x 0. Blank
  // lines therefore raise the line count without adding a piece.
  const bool line_start = items.empty() || *layout.new_line_pending;
  Piece piece{c < 17 ? int32_t(c) : 17, 0};
  // Takes off codes 0 to 8. Codes 9 and 16 remove theirs in their own case, and 10 to 15 stay in
  // place to be handled as characters below.
  if (c < 17 && c != 9 && c != 16 && (c < 10 || c > 15)) rest.erase(0, 1);
  switch (piece.code) {
    case 0:
      ++*layout.line_count;
      *layout.new_line_pending = true;
      return piece;
    case 1:
      *layout.color = text_color(TakeNumber(rest, 2));
      return piece;
    case 2:
      piece.value = TakeNumber(rest, 4);
      return piece;
    case 9:
    case 16: {
      rest.erase(0, 1);
      // Code 9 carries four characters of icon number. Code 16 adds a sheet name in a field of 16
      // characters padded with spaces, so "0012" and a padded "items" give icon 12 of that sheet.
      const int32_t icon = TakeNumber(rest, 4);
      std::optional<std::string> sheet;
      if (c == 16) {
        sheet = TrimSpaces(rest.substr(0, std::min<size_t>(16, rest.size())));
        rest.erase(0, std::min<size_t>(16, rest.size()));
      }
      const float x = line_start ? 0 : items.back()->get_right() + 4;
      *layout.new_line_pending = false;
      items.push_back(std::make_unique<IconToDraw>(Vector2(x, float(y)), sheet, icon));
      return piece;
    }
    default:
      // Codes 3 to 8 carry no data and place nothing; the caller acts on the returned code.
      if (c < 10) return piece;
  }
  // Limited to what is left, in case the text ends in the middle of a character.
  const size_t length = std::min(CharacterLength(c), rest.size());
  const std::string character = rest.substr(0, length);
  rest.erase(0, length);
  const int32_t x = line_start ? 0 : int32_t(items.back()->get_right());
  *layout.new_line_pending = false;
  items.push_back(std::make_unique<TextToDraw>(Vector2(float(x), float(y)), character, *layout.color));
  // Set again because bytes 10 to 15 arrive here with their own number though they were placed as
  // text.
  piece.code = 17;
  return piece;
}

Vector2 Window_Message::MeasureText(const std::string& source) const {
  std::vector<std::unique_ptr<MessageItem>> items;
  bool pending = false;
  int32_t lines = 0;
  platform::Color color;
  // A scratch layout stands in for the window's own, so measuring leaves the typed pieces, line
  // count and colour alone. Control codes add no width, and trailing blank lines add no height.
  const Layout scratch{&items, &pending, &lines, &color, large_lines};
  for (std::string rest = source; !rest.empty();) take_piece(rest, scratch);
  Vector2 size;
  for (const auto& item : items) {
    size.X = std::max(size.X, item->get_right());
    size.Y = std::max(size.Y, item->get_bottom());
  }
  return size;
}

void Window_Message::reset_window_small_over() {
  if (!text) text = kDefaultBubbleText;
  const float whole = MeasureText(*text).X;
  const float space = SpaceWidth();
  std::string centred;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find(kLineEndText, start);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    // Steps over the line end, which is a single character.
    start = end + 1;
    if (line.empty()) continue;
    // Pads with a space on both sides until the gap is at most two spaces. For a widest line of
    // 100, a line of 40 and a space of 5, the gap goes 60, 50, 40, 30, 20, 10: five spaces on each
    // side.
    for (float d = whole - MeasureText(line).X; space > 0 && d > 2 * space; d -= 2 * space)
      line = kSpaceText + line + kSpaceText;
    centred += line + kLineEndText;
  }
  text = centred;
  // Measured again because the lines were padded and empty ones dropped.
  const Vector2 size = MeasureText(*text);
  const int32_t width = line_height + int32_t(size.X);
  // A bubble that waits for the player keeps room under its text for the continue sign, which
  // otherwise hung over the bottom of the frame.
  const Game_Message* m = model();
  const int32_t sign_room = m && !m->closed_by_program ? kPauseSourceStart.Height + kSignInset : 0;
  const int32_t height = line_height + int32_t(size.Y) + sign_room;
  set_current_Width(width);
  set_current_Height(height);
  home_rect.Width = width;
  home_rect.Height = height;
  Scene_Base* scene = Globals::get_scene();
  if (scene && scene->get_scene_type() == 0 && Globals::game_player) {
    const platform::Point map = Globals::getMapSize();
    // Centred on the player but kept inside the map view. The inner max keeps the upper limit from
    // falling below 0 when the bubble is wider than the view, which std::clamp does not allow.
    int32_t x = std::clamp(Globals::game_player->get_screen_x() - width / 2, 0, std::max(0, map.X - width));
    // Changes from an x counted from the view's left edge to one counted from an area kMenuWidth
    // wide, centred in that view.
    x -= (map.X - kMenuWidth) / 2;
    const int32_t y =
        std::clamp(Globals::game_player->get_screen_y() - height - kBubbleGap, 0, std::max(0, map.Y - height));
    setXY(x, y);
  } else {
    center();
  }
  // The text stands inside the frame by half a line on every side.
  text_offset = {line_height / 2, line_height / 2};
}

Rectangle Window_Message::item_rect(int32_t i) const {
  const Game_Message* m = model();
  const int32_t start = m ? m->choice_start : 0;
  const bool face = m && !m->face_name.empty();
  Rectangle r(8, get_line_y(i + (m ? m->choice_row() : 0)) + line_height / 2, 0, line_height);
  if (position != 4 && start != 0) r.X = line_height / 2 + (face ? kFaceTextX : 16);
  if (large_lines) {
    r.X += 2;
    r.Width = contents_rect.Width;
    // Cancels the quarter line that get_line_y() adds, so the taller bar surrounds its text. For a
    // line height of 24 the bars are 36 high and 36 apart, without gaps.
    r.Y -= line_height / 4;
    r.Height += line_height / 2;
  } else {
    // A bubble leaves the same margin of 8 on both sides; elsewhere the bar runs from its indent
    // to the contents width.
    r.Width = position == 4 ? home_rect.Width - 2 * r.X : contents_rect.Width - r.X;
  }
  return r;
}

Rectangle Window_Message::screen_rect(int32_t i) const {
  Rectangle r = item_rect(i);
  r.X += home_rect.X;
  r.Y += home_rect.Y;
  return r;
}

void Window_Message::update_cursor() {
  // With no selection the cursor gets an empty rectangle.
  set_cursor_rect(get_index() < 0 ? Rectangle() : item_rect(get_index()));
}

int32_t Window_Message::get_page_row_max() const {
  // A box 128 high with a line height of 24 has (128 - 32) / 24 = 4 rows.
  return (home_rect.Height - (position == 4 ? 24 : 32)) / line_height;
}

void Window_Message::UpdateTouchScreen_Choice() {
  if (!Globals::input) return;
  bool over_any = false;
  for (const platform::TouchLocation& touch : Globals::input->touches) {
    const Vector2 p = platform::Transform(touch.Position, Globals::input_matrix);
    for (int32_t i = 0; i < item_max; ++i) {
      if (!screen_rect(i).Contains(int32_t(p.X), int32_t(p.Y))) continue;
      over_any = true;
      if (touch.State == platform::TouchLocationState::Pressed) {
        // Stores the choice selected at the press. Lifting the finger confirms only over that same
        // choice, so tapping another one does not confirm it.
        touch_presses[touch.Id] = get_index();
      } else if (touch.State == platform::TouchLocationState::Moved && i != get_index()) {
        // Moving onto another choice selects it and drops the press, so this finger cannot confirm
        // when lifted.
        touch_presses.erase(touch.Id);
        if (Globals::sound_manager) Globals::sound_manager->play_cursor();
        set_index(i);
        cursor_moved = true;
        break;
      } else if (touch.State == platform::TouchLocationState::Released && touch_presses.contains(touch.Id) &&
                 touch_presses[touch.Id] == i) {
        touch_confirmed = true;
      }
    }
  }
  if (!over_any) touch_presses.clear();
}

Vector2 Window_Message::pause_sign_position() const {
  // The sign stands in the frame's bottom-right corner; a bubble's in the middle of the room kept
  // for it under the text.
  const float y = float(home_rect.Y + home_rect.Height - kPauseSourceStart.Height - kSignInset);
  if (position == 4) return Vector2(float(home_rect.X + (home_rect.Width - kPauseSourceStart.Width) / 2), y);
  // A box 544 by 128 at y 288 puts the sign at x 544 - 14 - 12 = 518 and y 288 + 128 - 14 - 6 =
  // 396.
  return Vector2(float(home_rect.X + home_rect.Width - kPauseSourceStart.Width - 12), y);
}

void Window_Message::Draw() {
  if (!visible) return;
  if (background == 0) {
    Window_Selectable::Draw();
  } else if (background == 1) {
    DrawBackGround();
    // The dimmed band stretched over the window.
    const auto& band = dim_texture && !dim_texture->IsDisposed() ? dim_texture : Globals::shadow_texture;
    if (Globals::sprite_batch && Globals::sprite_batch->drawing() && band)
      Globals::sprite_batch->Draw(band.get(), get_current_rectangle(), platform::Color::White());
    DrawText();
  } else {
    DrawText();
  }
  const Game_Message* m = model();
  if (position != 4) {
    text_offset.Y = line_height / 2;
    const bool face = m && !m->face_name.empty();
    text_offset.X = face ? line_height / 2 + kFaceTextX : line_height;
    if (face && !opening && !closing) draw_face(m->face_name, m->face_index, line_height / 2, line_height / 2 + 4);
  }
  if (number_active) {
    // The digits of the number input, each centred in its place under the text.
    font_color = normal_color();
    const std::string digits = std::to_string(number_value);
    // Fills up with leading zeros so that every place has a digit: 7 in three digits shows as
    // "007".
    const std::string shown = std::string(size_t(std::max(0, number_digits - int32_t(digits.size()))), '0') + digits;
    const auto saved = text_offset;
    // number_rect() already includes the margin and the face's room, so the text offset is zeroed
    // for the digits and put back afterwards.
    text_offset = {0, 0};
    for (int32_t i = 0; i < number_digits && size_t(i) < shown.size(); ++i) {
      const Rectangle r = number_rect(i);
      draw_text_now(r.X, r.Y, r.Width, r.Height, shown.substr(size_t(i), 1), 1);
    }
    text_offset = saved;
  }
  // The continue sign sits in the frame's bottom-right corner, clear of the last line's letters.
  if (pause && !(m && m->closed_by_program)) draw_skin(pause_source, pause_sign_position(), layer_depth(kCursorLayer));
}
