/*
 * Lists a unit's members one per row and keeps the cursor on rows that suit the present choice.
 * Update counts the rows, lets the base class handle the cursor, then moves it past unsuitable
 * rows in its direction of travel, which is found by comparing it with last_index_. Rows are
 * looked up in the unit's current member list each time, so none are stored here.
 */
#include "battle_ui/window_battle_status.h"

#include <string>
#include <vector>

#include "battle/game_battler.h"
#include "battle_ui/battle_list_rows.h"
#include "state/game_unit.h"
#include "state/game_variables.h"
#include "ui/actor_drawing.h"

Window_BattleStatus::Window_BattleStatus(Game_Unit* unit_) {
  column_max = 1;
  hold_moves = true;
  // Must be set before initialize, whose Update counts the unit's members.
  unit = unit_;
  initialize();
}

void Window_BattleStatus::initialize() {
  page_count = Game_Variables::current(kPageCountVariable);
  Window_Selectable::initialize(platform::Rectangle(0, 0, kWidth, kHeight), kDefaultSpacing);
  // Replaces the default spacing just handed to the base, so it has to come after that call.
  spacing = 4;
  Update();
  active = false;
}

Game_Battler* Window_BattleStatus::member_at(int32_t i) const {
  if (!unit || i < 0) return nullptr;
  const std::vector<Game_Battler*> members = unit->members();
  return size_t(i) < members.size() ? members[size_t(i)] : nullptr;
}

void Window_BattleStatus::cursor_left(bool) { info_page = kListPage; }

void Window_BattleStatus::Update() {
  item_max = unit ? int32_t(unit->members().size()) : 0;
  Window_BattleTarget::Update();
  if (active) skip_invalid_rows();
  // Stored after the skipping, so the next update measures movement from the row where the cursor
  // came to rest.
  last_index_ = get_index();
}

void Window_BattleStatus::move_past(int32_t& previous) {
  const int32_t index = get_index();
  const bool last_row = index == item_max - 1;
  const bool plain = !for_dead_friend && !for_summon;
  // Keeps going the way the cursor came and turns round at the ends. If rows 2 and 3 of four have
  // fallen, a step from 1 to 2 goes on to 3, turns and ends on 1. When looking for a fallen member
  // or a summon, the last row instead wraps down to the first, unless the cursor had just come
  // from row 0. A cursor that has not moved goes down.
  const bool up = (index < previous && index != 0) || (last_row && (plain || previous == 0));
  previous = index;
  if (up)
    cursor_up(true);
  else
    cursor_down(true);
}

void Window_BattleStatus::skip_invalid_rows() {
  if (!unit) return;
  int32_t previous = last_index_;
  const auto valid_index = [&] { return get_index() >= 0 && get_index() < item_max; };
  if (!for_dead_friend && !for_summon) {
    // With everybody fallen there is no row to look for, so the cursor stays put.
    if (unit->get_all_dead()) return;
    // Every row is tried at most once: a list of fallen members and nothing else stops.
    for (int32_t moves = 0; moves < item_max && valid_index() && member_at(get_index())->get_dead(); ++moves)
      move_past(previous);
    return;
  }
  // for_dead_friend takes precedence when both flags are set. If the moves run out without a
  // match, the cursor stays on the row it has reached.
  const auto wanted = [&](const Game_Battler& b) { return for_dead_friend ? b.get_dead() : unit->is_summon(&b); };
  for (int32_t moves = 0; moves < kTargetSearchMoves && valid_index() && !wanted(*member_at(get_index())); ++moves)
    move_past(previous);
}

platform::Rectangle Window_BattleStatus::item_rect(int32_t i) const { return BattleListRows::rect(*this, i); }

void Window_BattleStatus::Draw() {
  if (!visible) return;
  if (cursor_locked) list_back_opacity = kIdleBackOpacity;
  Window_BattleTarget::Draw();
  // On an info page the base has already drawn the page, and the rows would cover it.
  if (info_page != kListPage) return;
  create_contents();
  for (int32_t i = 0; i < item_max; ++i) draw_item(i);
}

void Window_BattleStatus::draw_item(int32_t i) {
  const platform::Rectangle r = item_rect(i);
  if (!row_visible(r)) return;
  const Game_Battler* b = member_at(i);
  if (!b) return;
  font_color = normal_color();
  draw_text_now(r.X + 4, r.Y, ActorDrawing::kNameWidth, line_height, b->get_loc_name());
  ActorDrawing::draw_actor_state(*this, *b, r.X + r.Width - 50, r.Y, 48);
  // From the row's left edge, hp takes 4 to 132 and mp 136 to 208.
  draw_actor_hp_mod(*b, r.X + 4, r.Y, 128);
  draw_actor_mp_mod(*b, r.X + 136, r.Y, 72);
}

void Window_BattleStatus::draw_actor_hp_mod(const Game_Battler& b, int32_t x, int32_t y, int32_t width) {
  ActorDrawing::draw_actor_hp_gauge(*this, b, x, y, width);
  font_color = ActorDrawing::hp_color(b);
  draw_text_now(x + width - 44, y, 44, line_height, std::to_string(b.get_hp()), 2);
}

void Window_BattleStatus::draw_actor_mp_mod(const Game_Battler& b, int32_t x, int32_t y, int32_t width) {
  ActorDrawing::draw_actor_mp_gauge(*this, b, x, y, width);
  draw_icon(43, x, y);
  font_color = ActorDrawing::mp_color(b);
  draw_text_now(x + width - 44, y, 44, line_height, std::to_string(b.get_mp()), 2);
}
