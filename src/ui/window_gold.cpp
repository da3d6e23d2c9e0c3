/*
 * Keeps a list of resource rows and decides when the window opens, resizes and closes. add()
 * collects requested numbers, open() holds them on screen and close() starts a countdown, after
 * which Update() drops them. Update() also reads the watched variables, which can open the window
 * by themselves. Draw() passes requested and then watched numbers to drawMode(), which returns
 * where the next row starts.
 */
#include "ui/window_gold.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "data/base_item.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "ui/actor_drawing.h"
#include "state/game_temp.h"
#include "state/game_variables.h"

Window_Gold::Window_Gold() {
  initialize(platform::Rectangle(kMenuWidth - kWidth, 0, kWidth, line_height + 32));
  set_openness(0);
}

void Window_Gold::open() {
  // -1 is neither counted down nor equal to 0, so Update() keeps the window up until close() is
  // called.
  hide_timer = -1;
  if (get_openness() <= 254) opening = true;
  closing = false;
}

// Nothing closes yet: the rows stay for as many updates as the frame rate, or 60 without graphics.
void Window_Gold::close() { hide_timer = Globals::graphics ? Globals::graphics->frame_rate : 60; }

void Window_Gold::add(int32_t n) {
  if (std::find(requested.begin(), requested.end(), n) == requested.end()) requested.push_back(n);
}

void Window_Gold::Update() {
  if (hide_timer > 0 && --hide_timer == 0) requested.clear();
  if (Globals::game_variables) {
    for (size_t i = 0; i < watched.size(); ++i) {
      const int32_t value = Globals::game_variables->get_Item(kFirstWatchVariable + int32_t(i));
      // Only a change between zero and nonzero moves the count; going from 3 to 5 just changes the
      // resource shown.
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
  // The height is left alone while closing, so the window does not shrink as its rows go. Two
  // requested rows and one watched give 3 * 28 + 12 = 96.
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
  // An idle watched variable holds 0 and takes up no row.
  if (n <= 0) return y;
  if (n > kActorRows) {
    const std::vector<Game_Actor*> members =
        Globals::game_party ? Globals::game_party->get_actor_members() : std::vector<Game_Actor*>{};
    // 1002 gives place 1, the second member. For 2000 the -1 wraps to a huge number, which the
    // size test rejects, though the row's space is still used.
    const size_t place = static_cast<size_t>(n % kActorRows - 1);
    if (place < members.size()) ActorDrawing::draw_actor_state_compact(*this, 0, y, *members[place]);
    return y + line_height + 4;
  }
  const Game_Party* party = Globals::game_party.get();
  const int32_t count = party ? party->resource_count(n) : 0;
  const int32_t capacity = party ? party->resource_max(n) : 0;
  const size_t colours = static_cast<size_t>(n - 1);
  if (capacity != 0 && colours < Game_Party::resource_colors1.size()) {
    ActorDrawing::draw_generic_gauge(*this, line_height / 2 + 32, y, window_width - line_height - 32, capacity, count,
                       Game_Party::resource_colors1[colours], Game_Party::resource_colors2[colours]);
  }
  try {
    ActorDrawing::draw_item_name(*this, Globals::data_baseitem(1, n), 16, y);
  } catch (const std::out_of_range&) {
    // No record for this resource: the count alone.
  }
  font_color = normal_color();
  draw_text_now(0, y, window_width - line_height - 16, line_height, std::to_string(count), 2);
  return y + line_height + 4;
}
