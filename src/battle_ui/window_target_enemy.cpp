/*
 * Builds a list of battler names for one side and turns the highlighted row back into a battler.
 * Names and the enemy order are captured when initialize runs, while the lookup reads the side's
 * existing members anew each time, so the two can differ once a battler falls. Enemy rows go
 * through order, which holds member indices; party rows index the standing members directly.
 */
#include "battle_ui/window_target_enemy.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "app/globals.h"
#include "battle/game_enemy.h"
#include "battle_ui/battle_list_rows.h"
#include "battle_ui/sprite_battle_character.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/text_units.h"
#include "util/utf16.h"

namespace target_enemy_window {

// Where a battler stands: its sprite's place, else its own place on the stage.
platform::Point screen_place(const Game_Battler& b) {
  if (b.sprite) return {b.sprite->x, b.sprite->y};
  if (const auto* enemy = dynamic_cast<const Game_Enemy*>(&b)) return {enemy->x, enemy->y};
  // A battler with neither a sprite nor an enemy's own place sorts as if at the top left corner.
  return {0, 0};
}

}  // namespace target_enemy_window

Window_TargetEnemy::Window_TargetEnemy(Unit_Type t, Game_Unit* party, Game_Unit* troop)
    : party_(party), troop_(troop) {
  order.clear();
  column_max = 1;
  hold_moves = true;
  page_count = Game_Variables::current(kPageCountVariable);
  initialize(t);
}

Game_Unit* Window_TargetEnemy::party_unit() const { return party_ ? party_ : Globals::game_party.get(); }

Game_Unit* Window_TargetEnemy::enemy_unit() const { return troop_ ? troop_ : Globals::game_troop.get(); }

std::vector<Game_Battler*> Window_TargetEnemy::standing_party() const {
  const Game_Unit* party = party_unit();
  return party ? party->get_existing_members() : std::vector<Game_Battler*>();
}

void Window_TargetEnemy::initialize(Unit_Type t) {
  unit_type = t;
  std::vector<std::string> rows;
  order.clear();
  if (t == kParty) {
    for (const Game_Battler* b : standing_party()) rows.push_back(b->get_loc_name());
  } else {
    const Game_Unit* troop = enemy_unit();
    const std::vector<Game_Battler*> members = troop ? troop->get_existing_members() : std::vector<Game_Battler*>();
    order.resize(members.size());
    // order begins as 0, 1, 2 and is sorted by place on screen. Members at (300,200), (100,200)
    // and (50,120) give 2, 1, 0, so row 0 names member 2. The stable sort keeps battlers at the
    // same place in member order.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return xy_sorting(a, b, members) < 0; });
    for (const int32_t i : order) rows.push_back(members[size_t(i)]->get_loc_name());
  }
  // Four rows are requested however many names there are, so the window's size does not depend on
  // the side's size.
  initialize(kWidth, rows, 1, 4, 24);
  const platform::Point at = get_topLeftPoint();
  home_rect = platform::Rectangle(at.X, at.Y, kWidth, kHeight);
  update_base();
  // home_rect keeps the full size, which page_row_max relies on, while the current height follows
  // the opening: openness 128 gives 120 * 128 / 255 = 60.
  set_current_Height(kHeight * get_openness() / 255);
}

void Window_TargetEnemy::initialize(int32_t width, const std::vector<std::string>& rows, int32_t columns,
                                    int32_t row_count, int32_t row_spacing) {
  if (columns == 0) throw std::invalid_argument("a list of names needs at least one column");
  // A row count of 0 means as many as the names need, rounded up: 5 names in 2 columns take (5 +
  // 1) / 2 = 3 rows.
  if (row_count == 0) row_count = (int32_t(rows.size()) + columns - 1) / columns;
  Window_Selectable::initialize(platform::Rectangle(0, 0, width, line_height * row_count + 32), row_spacing);
  item_max = -1;
  column_max = 1;
  set_index(-1);
  init(rows, columns);
}

void Window_TargetEnemy::init(const std::vector<std::string>& rows, int32_t columns) {
  // names and enabled must stay the same length as item_max, because Draw indexes enabled by row
  // without a range check.
  names = rows;
  enabled.assign(rows.size(), true);
  item_max = int32_t(rows.size());
  column_max = columns;
  set_index(0);
}

int32_t Window_TargetEnemy::xy_sorting(int32_t a, int32_t b, const std::vector<Game_Battler*>& members) {
  const platform::Point pa = target_enemy_window::screen_place(*members.at(size_t(a)));
  const platform::Point pb = target_enemy_window::screen_place(*members.at(size_t(b)));
  if (pa.Y != pb.Y) return pa.Y < pb.Y ? -1 : 1;
  if (pa.X != pb.X) return pa.X < pb.X ? -1 : 1;
  return 0;
}

int32_t Window_TargetEnemy::get_retargeted_index() const {
  const int32_t index = get_index();
  if (index < 0 || size_t(index) >= order.size()) return 0;
  const Game_Unit* troop = enemy_unit();
  const int32_t existing = troop ? int32_t(troop->get_existing_members().size()) : 0;
  // The stored member index is held within the members that exist now: a stored 3 with three left
  // becomes 2. With none left the result is -1, which get_target_enemy turns into null.
  return std::min(std::max(order[size_t(index)], 0), existing - 1);
}

Game_Battler* Window_TargetEnemy::get_target_enemy() const {
  if (unit_type == kParty) {
    const std::vector<Game_Battler*> standing = standing_party();
    const int32_t index = get_index();
    return index >= 0 && size_t(index) < standing.size() ? standing[size_t(index)] : nullptr;
  }
  const Game_Unit* troop = enemy_unit();
  if (!troop) return nullptr;
  const std::vector<Game_Battler*> members = troop->get_existing_members();
  const int32_t i = get_retargeted_index();
  return i >= 0 && size_t(i) < members.size() ? members[size_t(i)] : nullptr;
}

void Window_TargetEnemy::Update() {
  // The page is reset before the base update, so that update already runs with the list page
  // selected.
  if (last_chosen_command && !last_command_targets_one()) info_page = kListPage;
  Window_BattleTarget::Update();
}

platform::Rectangle Window_TargetEnemy::item_rect(int32_t i) const { return BattleListRows::rect(*this, i); }

void Window_TargetEnemy::Draw() {
  if (!visible) return;
  Window_BattleTarget::Draw();
  if (info_page != kListPage) return;
  create_contents();
  for (int32_t i = 0; i < item_max; ++i) draw_item(i, enabled[size_t(i)]);
}

void Window_TargetEnemy::draw_item(int32_t i, bool is_enabled) {
  const platform::Rectangle r = item_rect(i);
  if (!row_visible(r) || i < 0 || size_t(i) >= names.size()) return;
  const int32_t x = r.X + 4;
  const platform::Color normal = normal_color();
  const uint8_t alpha = is_enabled ? 255 : 128;
  // The colour channels are scaled along with the alpha, giving a premultiplied colour: a channel
  // of 200 on a disabled row becomes 200 * 128 / 255 = 100.
  font_color = platform::Color(uint8_t(normal.R * alpha / 255), uint8_t(normal.G * alpha / 255),
                               uint8_t(normal.B * alpha / 255), alpha);
  draw_text_now(x, r.Y, r.Width, line_height, row_text(i), alignment);
}

std::string Window_TargetEnemy::row_text(int32_t i) const {
  if (i < 0 || size_t(i) >= names.size()) return {};
  const std::string& name = names[size_t(i)];
  // Each character is reckoned at 10 pixels, so a row 240 wide fits 24. Names of up to 26 UTF-16
  // units are still shown whole, since 24 plus the three dots would be longer than the name
  // itself.
  const int32_t fitting = item_rect(i).Width / 10;
  if (int32_t(Common::Utf16Length(name)) <= fitting + 2) return name;
  if (i == get_index())
    return scrolling_text(name, selection_frames, kScrollStart, kScrollFramesPerChar, fitting);
  return TextUnits::Piece(name, 0, fitting) + kEllipsis;
}
