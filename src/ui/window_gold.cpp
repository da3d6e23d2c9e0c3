#include "ui/window_gold.h"

#include <algorithm>
#include <string>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "data/base_item.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/game_variables.h"

Window_Gold::Window_Gold() {
  initialize(platform::Rectangle(kMenuWidth - kWidth, 0, kWidth, line_height + 32));
  set_openness(0);
}

void Window_Gold::open() {
  hide_timer = -1;
  if (get_openness() <= 254) opening = true;
  closing = false;
}

void Window_Gold::close() { hide_timer = Globals::graphics ? Globals::graphics->frame_rate : 60; }

void Window_Gold::add(int32_t n) {
  if (std::find(requested.begin(), requested.end(), n) == requested.end()) requested.push_back(n);
}

void Window_Gold::Update() {
  if (hide_timer > 0 && --hide_timer == 0) requested.clear();
  if (Globals::game_variables) {
    for (size_t i = 0; i < watched.size(); ++i) {
      const int32_t value = Globals::game_variables->get_Item(kFirstWatchVariable + int32_t(i));
      if (watched[i] != 0 && value == 0) --watched_count;
      if (watched[i] == 0 && value != 0) {
        ++watched_count;
        if (watched_count == 1 && hide_timer == 0) {
          if (get_openness() <= 254) opening = true;
          closing = false;
        }
      }
      watched[i] = value;
    }
  }
  if (Globals::game_temp && Globals::game_temp->get_in_battle()) watched_count = 0;
  if (!closing) {
    if (get_openness() != 255 || watched_count != 0 || hide_timer != 0) {
      const int32_t height = (int32_t(requested.size()) + watched_count) * kRowHeight + 12;
      set_current_Height(height);
      home_rect.Height = height;
    } else {
      if (get_openness() > 0) closing = true;
      opening = false;
    }
  }
  visible = true;
  Window_Base::Update();
}

void Window_Gold::Draw() {
  if (!visible || get_openness() <= 0) return;
  DrawBackGround();
  DrawText();
  int32_t y = 4;
  for (int32_t n : requested) y = drawMode(y, n);
  for (int32_t n : watched) y = drawMode(y, n);
}

int32_t Window_Gold::drawMode(int32_t y, int32_t n) {
  if (n <= 0 || n > 1000) return y;
  // The party keeps only its gold as a count of its own; other resources count 0 until it keeps them.
  const int32_t count = n == kGoldResource && Globals::game_party ? Globals::game_party->gold : 0;
  font_color = normal_color();
  try {
    if (const RPG::BaseItem* item = Globals::data_baseitem(1, n)) {
      draw_icon(item->icon_index, 16, y);
      draw_text_now(16 + kIconSide + 4, y, window_width - 80, line_height, item->name);
    }
  } catch (const std::out_of_range&) {
    // No record for this resource: the count alone.
  }
  draw_text_now(0, y, window_width - line_height - 16, line_height, std::to_string(count), 2);
  return y + line_height + 4;
}
