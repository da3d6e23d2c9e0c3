/*
 * Draws one line of help text over the window background, and nothing but the background while no
 * text is set.
 */
#include "ui/window_help.h"

Window_Help::Window_Help() { Window_Base::initialize(platform::Rectangle(0, 0, kMenuWidth, line_height + 32)); }

Window_Help::Window_Help(const platform::Rectangle& r) { Window_Base::initialize(r); }

void Window_Help::set_text(const std::string& new_text, int32_t new_align) {
  // Repeating the same text returns early and so keeps a font_color set since; new text resets it.
  if (text == new_text && align == new_align) return;
  font_color = get_normalFontColor();
  text = new_text;
  align = new_align;
}

void Window_Help::Draw() {
  DrawBackGround();
  DrawText();
  if (!text) return;
  const int32_t width = home_rect.Width - 40;
  const int32_t x = line_height / 2 + 4, y = line_height / 6;
  if (int32_t(text->size()) > help_text_limit + 8)
    draw_scrolling_text_now(x, y, width, line_height, *text, align, text_frames, 90, 10, help_text_limit);
  else
    draw_text_now(x, y, width, line_height, *text, align);
}
