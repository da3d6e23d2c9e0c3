/*
 * Draws the chat entry line, shortened to the part around the caret when it is too wide for the
 * window. DrawTextInternal counts characters in the typed text and passes them to FitLine, which
 * picks the slice and marks cut ends with an ellipsis.
 */
#include "online/window_chat_input.h"

#include <algorithm>
#include <vector>

#include "app/globals.h"
#include "platform/sprite_font.h"
#include "ui/message_item.h"

namespace chat_input {

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Characters(const std::string& text) {
  // A byte of the form 10xxxxxx joins the character before it. The first byte is taken whatever it
  // is, so the loop moves on even in malformed text.
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string Join(const std::vector<std::string>& characters, size_t start, size_t length) {
  std::string out;
  // The end is held at the list's size, so a slice reaching past it is just shorter.
  for (size_t i = start; i < std::min(characters.size(), start + length); ++i) out += characters[i];
  return out;
}

}  // namespace chat_input

Window_ChatInput::Window_ChatInput() : Window_TextInput(platform::Rectangle(0, 0, kWidth, kHeight)) {
  // Nothing is drawn until `visible` is set.
  visible = false;
}

void Window_ChatInput::setup(const std::string& prompt_text, int32_t width) {
  Window_TextInput::setup(prompt_text, width);
  text_items.clear();
}

std::string Window_ChatInput::FitLine(const std::string& line, int32_t caret, int32_t text_length, int32_t room,
                                      const std::function<float(const std::string&)>& width_of) {
  const std::vector<std::string> characters = chat_input::Characters(line);
  std::string shown = line;
  size_t start = 0, length = characters.size();
  float measured = width_of(shown);
  while (measured > float(room) && length > 1) {
    // With 20 characters of width 10 and room 100, this gives 100 * 19 / 200 = 9.
    size_t slice = static_cast<size_t>(float(room) * float(chat_input::Characters(shown).size() - 1) / measured);
    // At least one character goes in each pass, so the loop ends.
    slice = std::clamp<size_t>(slice, 1, length - 1);
    const auto total = static_cast<int64_t>(characters.size());
    const auto n = static_cast<int64_t>(slice);
    // Signed, as the difference can be negative. In that example caret 3 starts at 2, and caret 20
    // shows the last nine.
    start = caret < total - n - 1 ? static_cast<size_t>(std::max<int64_t>(caret - 1, 0))
                                  : static_cast<size_t>(std::max<int64_t>(total - n, 0));
    length = slice;
    shown = chat_input::Join(characters, start, length);
    measured = width_of(shown);
  }
  if (start > 0) shown = kEllipsis + shown;
  if (static_cast<int64_t>(start + length) < text_length) shown += kEllipsis;
  return shown;
}

void Window_ChatInput::DrawTextInternal() {
  if (!visible) return;
  const platform::SpriteFont* font = Globals::fonts.empty() ? nullptr : Globals::fonts.front().get();
  const std::string line = shown_text();
  // The shown line is longer than the typed text only when it includes a caret.
  const bool caret_shown = line.size() != get_text().size();
  const auto caret = static_cast<int32_t>(
      caret_shown ? chat_input::Characters(get_text().substr(0, size_t(get_cursor_pos()))).size() : 0);
  // Counted without the caret mark, so that mark alone adds no ellipsis.
  const auto typed = static_cast<int32_t>(chat_input::Characters(get_text()).size());
  const std::string fitted =
      font ? FitLine(line, caret, typed, home_rect.Width - 2 * kMargin,
                     [font](const std::string& s) { return font->MeasureString(s).X; })
           : line;
  draw_text_now(6, 6, contents_rect.Width, line_height, fitted, 0);
}
