/*
 * Tracks the battler under the cursor and draws the pages about it. Update passes that battler to
 * set_current_battler, which decides once per change of battler which of the 13 values are
 * revealed; Draw then paints the page chosen by info_page from those flags. Turning pages depends
 * on last_chosen_command, which is static and so shared by all lists of battlers. Both pages
 * borrow the scroll position while they draw and put it back.
 */
#include "battle_ui/window_battle_target.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/vocab.h"
#include "battle/game_record_battler.h"
#include "battle/game_summon.h"
#include "data/enemy.h"
#include "data/sound_manager.h"
#include "data/usable_item.h"
#include "battle/game_enemy.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_unit.h"
#include "state/game_variables.h"
#include "state/party_unlocks.h"
#include "ui/actor_drawing.h"
#include "util/ext_enumerable.h"
#include "util/random.h"

using platform::Vector2;

// The position in this table is also the index into revealed, so reordering the rows changes which
// stat each flag uncovers. The flags of the elements follow from index 6.
const std::array<Window_BattleTarget::StatPlace, 6> Window_BattleTarget::stat_places = {{
    {Game_Battler::kMig, 12, 32},
    {Game_Battler::kLuk, 12, 58},
    {Game_Battler::kSki, 12, 84},
    {Game_Battler::kAgi, 140, 32},
    {Game_Battler::kRfx, 140, 58},
    {Game_Battler::kCons, 140, 84},
}};

// Holds ownership, so a command made for one list can outlast that list's next setup.
std::shared_ptr<const RPG::Skill> Window_BattleTarget::last_chosen_command;

bool Window_BattleTarget::last_command_targets_one() { return last_chosen_command && last_chosen_command->for_one(); }

Window_BattleTarget::Window_BattleTarget() {
  column_max = 1;
  hold_moves = true;
}

bool Window_BattleTarget::is_known(const Game_Battler* b) {
  if (!b) return false;
  const auto of_party = [](const Game_Battler* x) {
    return x->get_isActor() || dynamic_cast<const Game_Actor*>(x) != nullptr;
  };
  if (of_party(b)) return true;
  if (!dynamic_cast<const Game_Summon*>(b)) return false;
  const Game_Battler* summoner = b->get_summoner();
  // A summon is judged by its summoner alone, and one without a summoner counts as known.
  return !summoner || of_party(summoner);
}

int32_t Window_BattleTarget::kill_count(const RPG::Enemy& e) {
  const Game_Party* party = Globals::game_party.get();
  // Kills are looked up by name, so enemy kinds with the same name share a count. Without a party
  // or its unlocks the count is 0.
  return party && party->party_unlocks ? party->party_unlocks->get_kills(e.name) : 0;
}

void Window_BattleTarget::set_current_battler(Game_Battler* b) {
  if (b == current_battler) return;
  current_battler = b;
  // Everything starts hidden, so a battler that is neither known nor a record battler shows no
  // values.
  revealed.fill(false);
  if (!b) return;
  if (is_known(b)) {
    revealed.fill(true);
    return;
  }
  const auto* record = dynamic_cast<const Game_RecordBattler*>(b);
  if (!record) return;
  const RPG::Enemy& e = record->get_enemy();
  const int32_t kills = kill_count(e);
  // The same order for every battler of a kind: a generator seeded with the kind's id.
  std::vector<int32_t> numbers(kInfoValues);
  std::iota(numbers.begin(), numbers.end(), 1);
  Random order(e.id);
  const std::vector<int32_t> shuffled = Ext_Enumerable::shuffle(numbers, &order);
  // The numbers 1 to 13 are compared strictly with the kills: 1 kill reveals nothing, 2 reveal one
  // value and 14 reveal all. A revealed value stays revealed as kills rise because the order is
  // fixed.
  for (size_t j = 0; j < revealed.size(); ++j) revealed[j] = shuffled[j] < kills;
}

void Window_BattleTarget::Update() {
  if (!active || !visible) return;
  // Runs before the base class handles the cursor, so a move made in this update reaches
  // current_battler in the next one. At index -1 the last battler is kept.
  if (get_index() != -1) set_current_battler(battler_at_cursor());
  Window_Selectable::Update();
}

void Window_BattleTarget::cursor_left(bool) {}

void Window_BattleTarget::cursor_right(bool) {
  if (last_command_targets_one()) {
    // With page_count 2 this goes 0, 1, 2 and back to 0; with page_count 0 it stays on the list.
    info_page = (info_page + 1) % (page_count + 1);
    return;
  }
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_buzzer();
}

void Window_BattleTarget::Draw() {
  const bool on_page = info_page == kStatsPage || info_page == kResistancesPage;
  // Has to be set before the base class draws the window's back.
  set_back_opacity(on_page ? 0 : list_back_opacity);
  if (info_page == kStatsPage) draw_mod_Stats();
  if (info_page == kResistancesPage) draw_mod_ResWeak();
  // A page shows no cursor.
  const bool cursor_was_hidden = cursor_hidden;
  cursor_hidden = cursor_hidden || on_page;
  Window_Selectable::Draw();
  // The flag is changed for this one drawing only, so a cursor hidden for another reason stays
  // hidden.
  cursor_hidden = cursor_was_hidden;
  if (active && !cursor_locked && last_command_targets_one() && page_count > 0) draw_right_arrow(true);
}

platform::Color Window_BattleTarget::challengeColor() const {
  if (!current_battler) return normal_color();
  const Game_Unit* opponents = current_battler->get_opponents_unit();
  // Against an opposing unit the level is worked out from that unit's average; otherwise the
  // stored level serves.
  const int32_t level =
      opponents ? current_battler->calcChallengeLevel(opponents->get_avg_level()) : current_battler->challenge_level;
  switch (level) {
    case 1: return text_color(7);
    case 2: return text_color(3);
    case 3: return text_color(6);
    case 4: return text_color(5);
    case 5: return text_color(2);
    default: return normal_color();
  }
}

void Window_BattleTarget::draw_mod_Stats() {
  if (!current_battler) return;
  const Game_Battler& b = *current_battler;
  // The page stands still even if the list was scrolled. saved_offset is a single member, so the
  // two pages must not be drawn inside one another, and the end of the method has to be reached to
  // restore it.
  saved_offset = scroll_origin;
  scroll_origin.Y = 0;
  font_color = challengeColor();
  draw_text_now(12, 6, 130, line_height, std::string(kLevelLabel) + kLabelSuffix, 0);
  draw_text_now(12, 6, 75, line_height, std::to_string(b.get_level()), 2);
  font_color = normal_color();
  const std::vector<std::string> tags = b.get_tags();
  const auto has = [&](const char* tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); };
  // Both icons share one place, so the first tag wins when a battler has both.
  if (has(kFirstTag))
    draw_icon(kFirstTagIcon, 99, 6);
  else if (has(kSecondTag))
    draw_icon(kSecondTagIcon, 99, 6);
  // A tag with a picture of its own shows it; the others are written out after the pictures. The
  // tag icons' stand-in for a tag they do not know is a state's picture (the knocked-out skull),
  // which would read as a dead battler.
  int32_t at = kFirstTagX;
  std::string names;
  for (const std::string& tag : tags) {
    // Pictures advance the position by 24 and names are collected for one text behind them: two
    // pictures put that text at 140 + 48 = 188. A tag without a translated name is written as it
    // is.
    const int32_t icon = Game_Enemy::getIconTag(tag);
    if (icon == Game_Enemy::kUnknownTagIcon) {
      const auto name = Vocab::keyed_texts.find(std::string(kTagTextKeyPrefix) + tag);
      if (!names.empty()) names += ", ";
      names += name == Vocab::keyed_texts.end() ? tag : name->second;
      continue;
    }
    if (icon <= 0) continue;
    draw_icon(icon, at, 6);
    at += 24;
  }
  if (!names.empty() && at < home_rect.Width - 32)
    draw_text_now(at, 6, home_rect.Width - 32 - at, line_height, names, 0);
  for (size_t i = 0; i < stat_places.size(); ++i) {
    const StatPlace& place = stat_places[i];
    draw_Stat(Vector2(float(place.x), float(place.y)), place.stat, revealed[i]);
  }
  scroll_origin = saved_offset;
}

void Window_BattleTarget::draw_Stat(Vector2 pos, int32_t stat, bool shown) {
  if (!current_battler) return;
  const Game_Battler& b = *current_battler;
  const auto x = int32_t(pos.X), y = int32_t(pos.Y);
  font_color = normal_color();
  const std::string value = shown ? std::to_string(b.GetChar(stat)) : std::string(kHiddenValue);
  draw_text_now(x, y, label_room(kStatValueWidth, value), line_height, Game_Actor::parameter_name(stat) + kLabelSuffix,
                0);
  // Temporary changes set the colour and the icon beside the value even while the value itself is
  // a question mark.
  const int32_t change = b.param_change_states_battle(stat);
  if (change > 0) font_color = power_up_color();
  if (change < 0) font_color = power_down_color();
  draw_text_now(x, y, kStatValueWidth, line_height, value, 2);
  if (change != 0) ActorDrawing::draw_actor_state_Param(*this, b, x + kStatValueWidth, y, 48, stat);
}

void Window_BattleTarget::draw_mod_ResWeak() {
  if (!current_battler) return;
  saved_offset = scroll_origin;
  scroll_origin.Y = 0;
  for (int32_t e = 0; e < 7; ++e) draw_single_ResWeak(Vector2(6, 12), e);
  scroll_origin = saved_offset;
}

void Window_BattleTarget::draw_single_ResWeak(Vector2 p, int32_t e) {
  if (!current_battler) return;
  const Game_Battler& b = *current_battler;
  font_color = normal_color();
  // Element ids start at 1, while e, the icons and the flags count from 0.
  const int32_t initial = b.element_rate_initial(e + 1);
  const int32_t change = b.element_rate_battle(e + 1);
  // A lower rate means less damage taken, so the colours are the reverse of those for stats.
  if (change < 0) font_color = power_up_color();
  if (change > 0) font_color = power_down_color();
  const Vector2 q = generaCorrectPos(e, p);
  const auto x = int32_t(q.X), y = int32_t(q.Y);
  const bool shown = revealed[size_t(6 + e)];
  // Shows resistance, not the rate: an initial rate of 150 with a change of -20 gives 100 - 150 +
  // 20 = -30%.
  draw_text_now(x, y, 83, line_height, shown ? std::to_string(100 - initial - change) + kRateSuffix : kHiddenValue,
                2);
  draw_icon(kElementIconBase + e, x, y);
  if (change != 0) ActorDrawing::draw_actor_state_ResWeak(*this, b, x + 83, y, 48, e);
}

Vector2 Window_BattleTarget::generaCorrectPos(int32_t e, Vector2 p) const {
  // Elements 2, 3 and 4 go to the right column, the other four to the left. In a window 272 wide
  // half is 132, so from (6, 12) element 3 lands at (138, 48).
  const float half = float(home_rect.Width / 2 - 4);
  switch (e) {
    case 0: return {p.X, p.Y - 4};
    case 1: return {p.X, p.Y + 20};
    case 2: return {p.X + half, p.Y + 6};
    case 3: return {p.X + half, p.Y + 36};
    case 4: return {p.X + half, p.Y + 66};
    case 5: return {p.X, p.Y + 52};
    case 6: return {p.X, p.Y + 76};
    default: return {p.X, p.Y + 24.0f * float(e)};
  }
}
