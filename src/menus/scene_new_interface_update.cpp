// The node-tree scene's frame step: waiting rebuilds, the columns' slide, popups and the text
// entry, then the player's input (taps on rows, confirm, back, held up and down with key repeat,
// left and right).
#include <algorithm>
#include <cmath>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "data/sound_manager.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "ui/messages_manager.h"
#include "ui/window_message.h"
#include "ui/window_text_input.h"

namespace scene_new_interface_update {

RPG::SoundManager* Sound() { return RPG::SoundManager::get_instance(); }

bool SameRow(const Scene_NewInterface::DrawnRow& a, const Scene_NewInterface::DrawnRow& b) {
  return a.column == b.column && a.index == b.index;
}

}  // namespace scene_new_interface_update

void Scene_NewInterface::update_columns_target() {
  if (!current || !current->parent) return;
  ThreeNode& p = *current->parent;
  int32_t target = -kMenuWidth;
  for (const ThreeNode* n = &p; n; n = n->parent) target += n->width;
  const bool siblings_open =
      std::any_of(p.children.begin(), p.children.end(), [](const auto& c) { return c->has_children(); });
  if (siblings_open && !p.children_below) target += current->width;
  columns_target_x = target;
}

void Scene_NewInterface::update_move_to(int32_t target) {
  if (columns_x == target) {
    scroll_speed = scroll_speed_base;
    return;
  }
  const int32_t step = std::min(std::abs(target - columns_x), static_cast<int32_t>(scroll_speed));
  columns_x += target > columns_x ? step : -step;
  scroll_speed += scroll_acceleration;
}

void Scene_NewInterface::Update() {
  update_columns_target();
  run_pending_repopulations();
  if (transitioning()) {
    Scene_Base::Update();
    if (transition_out)
      update_move_to((Globals::screen_width - kMenuWidth) / 2 - Globals::screen_width);
    else
      update_move_to(columns_target_x);
    return;
  }
  if (text_input_window && text_input_window->visible) {
    text_input_window->Update();
    return;
  }
  Window_Message* global_message = Globals::get_message_window();
  if (Messages_Manager::queued() > 0 || (global_message && global_message->visible)) {
    message_window->Update();
    return;
  }
  Scene_Base::Update();
  update_move_to(columns_target_x);
  if (repeat_countdown > 0) --repeat_countdown;
  if (transition_out) return;
  ThreeNode* column = current ? current->parent : nullptr;
  const int32_t index_before = column ? column->get_sub_menu_index() : 0;
  if (!get_paused()) update_input();
  // The reorder mode lasts while the cursor stays on the moving row.
  if (reorder_mode && current != reorder_row_) end_reorder();
  if (current && !current->parent) {
    Esci();
  } else if (column && in_tree(column) && column->get_sub_menu_index() != index_before) {
    if (auto* sound = scene_new_interface_update::Sound()) sound->play_cursor();
  }
  smart_window->Update();
  message_window->Update();
}

void Scene_NewInterface::update_input() {
  InputHelper* input = Globals::input.get();
  if (!input || !current) return;
  if (update_touches()) return;
  if (!navigation_locked && !reorder_mode && input->generic_back()) {
    if (auto* sound = scene_new_interface_update::Sound()) sound->play_cancel();
    Esci();
    return;
  }
  if (input->click(Command::ACCEPT)) {
    confirm();
    return;
  }
  const auto held_move = [&](bool down) {
    const Command& command = down ? Command::DOWN : Command::UP;
    // A fresh press acts at once (and wraps at the ends); a held key again after the repeat delay.
    const bool clicked = input->click(command);
    if (clicked || repeat_countdown == 0) {
      if (down)
        cursor_down(clicked);
      else
        cursor_up(clicked);
      repeat_count = !clicked && (down ? down_held : up_held) ? repeat_count + 1 : 0;
      repeat_delay = std::max(1, kRepeatDelay - repeat_count);
      repeat_countdown = repeat_delay;
    }
    down_held = down;
    up_held = !down;
  };
  if (input->press(Command::DOWN)) {
    held_move(true);
    return;
  }
  if (input->press(Command::UP)) {
    held_move(false);
    return;
  }
  down_held = up_held = false;
  // Sideways moves act once per press: a held key or a drag must not run through the columns.
  if (input->click(Command::RIGHT) && input->presses_consumed == 0) {
    ++input->presses_consumed;
    if (!navigation_locked) cursor_right();
  } else if (input->click(Command::LEFT) && input->presses_consumed == 0) {
    ++input->presses_consumed;
    if (!navigation_locked) cursor_left();
  }
}

bool Scene_NewInterface::update_touches() {
  InputHelper& input = *Globals::input;
  bool taken = false;
  for (const platform::TouchLocation& touch : input.touches) {
    const platform::Vector2 p = platform::Transform(touch.Position, Globals::input_matrix);
    const DrawnRow* hit = nullptr;
    for (const DrawnRow& row : drawn_rows)
      if (row.rect.Contains(p)) hit = &row;
    switch (touch.State) {
      case platform::TouchLocationState::Pressed:
        if (hit) touch_rows_[touch.Id] = *hit;
        break;
      case platform::TouchLocationState::Moved: {
        // A finger that slides off its row is a drag, not a tap.
        const auto found = touch_rows_.find(touch.Id);
        if (found != touch_rows_.end() && (!hit || !scene_new_interface_update::SameRow(*hit, found->second)))
          touch_rows_.erase(found);
        break;
      }
      case platform::TouchLocationState::Released: {
        const auto found = touch_rows_.find(touch.Id);
        if (found == touch_rows_.end()) break;
        const DrawnRow row = found->second;
        touch_rows_.erase(found);
        if (!taken && hit && scene_new_interface_update::SameRow(*hit, row) && in_tree(row.column)) {
          touch_row(row);
          taken = true;
        }
        break;
      }
      case platform::TouchLocationState::Invalid:
        break;
    }
  }
  if (taken) {
    // The same release is also the stick's tap: it must not confirm again.
    input.clear();
    down_held = up_held = false;
  }
  return taken;
}

void Scene_NewInterface::touch_row(const DrawnRow& row) {
  if (row.index < 0 || row.index >= row.column->child_count()) return;
  ThreeNode& target = row.column->get_child(row.index);
  if (&target == current) {
    confirm();
    return;
  }
  if (!target.selectable || navigation_locked) {
    if (auto* sound = scene_new_interface_update::Sound()) sound->play_buzzer();
    return;
  }
  if (auto* sound = scene_new_interface_update::Sound()) sound->play_cursor();
  if (row.column->get_sub_menu_index() == row.index) {
    // A row on the selected path: the cursor goes back (or on) to it, as with left and right.
    current = &target;
    if (target.act_on_select && target.action) target.execute();
    return;
  }
  current = &target;
  const int32_t before = row.column->get_sub_menu_index();
  row.column->set_sub_menu_index(row.index);
  if (row.index != before) newly_selected(target);
}
