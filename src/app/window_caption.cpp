/*
 * Draws the window itself, then its text over it across the contents width.
 */
#include "app/window_caption.h"

Window_Caption::Window_Caption(int32_t x, int32_t y, int32_t width)
    : Window_Base(platform::Rectangle(x, y, width, kHeight)) {}

void Window_Caption::Draw() {
  Window_Base::Draw();
  draw_text_now(0, 0, contents_rect.Width, line_height, text_, 1);
}
