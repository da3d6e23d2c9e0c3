/*
 * Keeps a short notice on screen for a counted number of frames. set_text starts the countdown and
 * puts the window on the global list; Update runs it down and hides the window, and Draw places
 * the text between two icons.
 */
#include "online/window_instant_message.h"

#include <algorithm>
#include <mutex>

#include "app/globals.h"
#include "data/cache.h"
#include "online/game_icon_log.h"

Window_InstantMessage::Window_InstantMessage() {
  // The flag is shared by all windows, so its old value is put back after initialize.
  const bool detached = Window::create_detached;
  Window::create_detached = true;
  initialize(platform::Rectangle(0, 0, 544, line_height + 32));
  Window::create_detached = detached;
  always_on_top = true;
  visible = false;
  active = false;
}

void Window_InstantMessage::join_hub() {
  std::lock_guard<std::recursive_mutex> guard(Globals::windows_lock);
  // Searching first keeps repeated calls from listing the window twice.
  if (std::find(Globals::windows.begin(), Globals::windows.end(), this) == Globals::windows.end()) {
    Globals::windows.push_back(this);
  }
}

void Window_InstantMessage::set_text(const std::string& text, int32_t align) {
  if (text != text_ || align != align_) {
    text_ = text;
    align_ = align;
    font_color = normal_color();
  }
  // The same text again restarts the countdown but leaves the colour alone.
  remaining_ = kDuration;
  visible = true;
  join_hub();
}

void Window_InstantMessage::Update() {
  scroll_tick_ = (scroll_tick_ + 1) % kTickPeriod;
  // After set_text, 180 updates keep it visible and the next one hides it.
  if (remaining_ < 1) {
    visible = false;
  } else {
    visible = true;
    --remaining_;
  }
  Window_Base::Update();
}

void Window_InstantMessage::Draw() {
  Window_Base::Draw();
  if (!visible) return;
  const int32_t l = line_height;
  const int32_t x = l / 2 + 28;
  const int32_t y = l / 2 + 4;
  // Leaves equal margins: with a line height of 24, x is 40 and the width 464, so 40 pixels remain
  // on the right.
  const int32_t width = home_rect.Width - l - 56;
  if (scrolls())
    draw_scrolling_text_now(x, y, width, l, text_, align_, scroll_tick_, kScrollStart, kFramesPerChar, kMaxChars);
  else
    draw_text_now(x, y, width, l, text_, align_);
  if (!icons_) icons_ = RPG::Cache::System(Game_IconLog::kIconSheetName);
  draw_icon(icons_.get(), kIconSide, kIconSide, kMailIcon, l / 2, l / 2, true);
  draw_icon(icons_.get(), kIconSide, kIconSide, kMailIcon, home_rect.Width - l / 2 - kIconSide, l / 2, true);
}
