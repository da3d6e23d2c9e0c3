/*
 * Shows one of three things in the bar: a text, a battler or a skill preview. Each setter clears
 * the other two, moves the bar and returns early when its content is unchanged; Draw then picks
 * the content by looking at which pointer is set. The skill's state counts and damage are worked
 * out when the skill is set, so drawing only reads them.
 */
#include "battle_ui/window_battle_help.h"

#include <algorithm>

#include "app/vocab.h"
#include "battle/battle_rules.h"
#include "battle/game_battler.h"
#include "data/usable_item.h"
#include "state/game_unit.h"
#include "util/ext_enumerable.h"

using ActorDrawing::StateCount;


namespace {

constexpr int32_t kLabelY = 3;
constexpr int32_t kSlotsX = 106;
constexpr int32_t kAddedX = 162, kAddedLabelWidth = 64;
constexpr int32_t kRemovedX = 282, kRemovedLabelWidth = 78;
constexpr int32_t kElementSlots = 2;
// A battler's line: its name, then its hp gauge; its state slots keep this far from the frame.
constexpr int32_t kNameX = 12, kHpX = 154;
constexpr int32_t kStateSlots = 2;
constexpr int32_t kFrameMargin = 4;

// Turns repeated ids into pairs of id and count: 3, 3, 5 gives (3, 2) and (5, 1).
std::vector<StateCount> Counted(const std::vector<int32_t>& ids) {
  std::vector<StateCount> pairs;
  for (const auto& [id, count] : Ext_Enumerable::CountEach(ids)) pairs.emplace_back(id, count);
  return pairs;
}

}  // namespace

Window_BattleHelp::Window_BattleHelp() = default;

void Window_BattleHelp::place(int32_t x) {
  home_rect.X = x;
  home_rect.Width = kWidth;
  update_base();
}

void Window_BattleHelp::set_text(const std::string& new_text, int32_t new_align) {
  // The battler and skill setters reset the text, so the same string set after them counts as new
  // and is shown again.
  if (text == new_text && align == new_align) return;
  font_color = get_normalFontColor();
  text = new_text;
  align = new_align;
  battler = nullptr;
  skill = nullptr;
  place(kTextX);
}

void Window_BattleHelp::set_battler(Game_Battler* b) {
  // The other setters clear battler when they change the content, so a match that is not null
  // means this battler is still on show.
  if (battler == b) return;
  battler = b;
  text.reset();
  skill = nullptr;
  place(0);
}

void Window_BattleHelp::set_skill(Game_Battler* user, const RPG::Skill* s) {
  if (skill_user == user && skill == s) return;
  skill_user = user;
  skill = s;
  text.reset();
  battler = nullptr;
  place(0);
  // Without a skill the old state lists and damage stay behind, but nothing draws them while skill
  // is null.
  if (!s) return;
  states_added = Counted(s->state_set);
  // The record's second state list holds the states the skill takes away.
  states_removed = Counted(s->minus_state_set);
  // Above 0 is damage and below 0 is healing. Without a user it is 0, which gives the third label
  // and no number.
  damage_preview = user ? user->calc_skill_damage(*s) : 0.0f;
}

void Window_BattleHelp::Draw() {
  if (!visible) return;
  Window_Help::Draw();
  if (skill)
    draw_skill_preview();
  else if (battler)
    draw_battler();
}

bool Window_BattleHelp::numbers_shown(const Game_Battler& b) {
  BattleProvider& provider = battle_provider(b.rules);
  // Outside an online battle the perk is not asked for. A battler without a unit also shows its
  // numbers.
  if (!provider.is_online_battle()) return true;
  Game_Unit* unit = b.get_friends_unit();
  return !(unit && provider.has_perk_effect(*unit, kHiddenNumbersPerk));
}

void Window_BattleHelp::draw_battler() {
  const Game_Battler& b = *battler;
  // The name the lists show (an enemy's display name), clear of the hp gauge.
  font_color = ActorDrawing::hp_color(b);
  draw_text_now(kNameX, 4, kHpX - kNameX - 4, line_height, b.get_loc_name());
  // layout is shared with the skill preview, which moves it, so its position is set again before
  // each use.
  layout.X = 150;
  layout.Y = 4;
  // The two state slots end inside the bar's frame.
  const int32_t states_x = std::min(layout.X + layout.Width,
                                    home_rect.Width - text_offset.X - kStateSlots * ActorDrawing::kStateSlot - kFrameMargin);
  ActorDrawing::draw_actor_state(*this, b, states_x, 4, kStateSlots * ActorDrawing::kStateSlot);
  const bool show = numbers_shown(b);
  draw_actor_hp_mod(b, kHpX, 4, 128, show);
  draw_actor_mp_mod(b, 286, 4, 72, show);
}

void Window_BattleHelp::draw_actor_hp_mod(const Game_Battler& b, int32_t x, int32_t y, int32_t width, bool show) {
  ActorDrawing::GaugeValues g = ActorDrawing::hp_values(b);
  ActorDrawing::draw_hp_gauge(*this, g, x, y, width);
  // Hiding is applied after the gauge is drawn: the bar keeps its true length and only the texts
  // change. A hidden flag already set by hp_values stays set.
  g.hidden = g.hidden || !show;
  const auto [current, maximum] = ActorDrawing::value_texts(g);
  font_color = ActorDrawing::hp_color(b);
  // The three boxes join without gaps. For x 154 and width 128 the current value takes 183 to 227,
  // the separator 227 to 238 and the maximum 238 to 282, just short of the mp icon at 286.
  draw_text_now(x + width - 99, y, 44, line_height, current, 2);
  font_color = normal_color();
  draw_text_now(x + width - 55, y, 11, line_height, ActorDrawing::kSeparatorMark, 2);
  draw_text_now(x + width - 44, y, 44, line_height, maximum, 2);
}

void Window_BattleHelp::draw_actor_mp_mod(const Game_Battler& b, int32_t x, int32_t y, int32_t width, bool show) {
  ActorDrawing::GaugeValues g = ActorDrawing::mp_values(b);
  ActorDrawing::draw_mp_gauge(*this, g, x, y, width);
  g.hidden = !show;
  font_color = ActorDrawing::mp_color(b);
  draw_icon(kMpIcon, x, y);
  draw_text_now(x + width - 44, y, 44, line_height, ActorDrawing::value_texts(g).first, 2);
}

void Window_BattleHelp::draw_skill_preview() {
  layout.X = 6;
  layout.Y = kLabelY;
  font_color = normal_color();
  // The sign is tested before the fraction is cut off, so -12.7 shows 12 under the second label.
  if (damage_preview > 0) {
    draw_text_now(10, kLabelY, 88, line_height, Vocab::skill_info_1);
    draw_text_now(10, kLabelY, 88, line_height, std::to_string(int32_t(damage_preview)), 2);
  } else if (damage_preview < 0) {
    draw_text_now(10, kLabelY, 88, line_height, Vocab::skill_info_2);
    draw_text_now(10, kLabelY, 88, line_height, std::to_string(int32_t(-damage_preview)), 2);
  } else {
    draw_text_now(10, kLabelY, 88, line_height, Vocab::skill_info_3);
  }
  // A skill without elements leaves this whole area blank, the healing icon included.
  if (!skill->element_set.empty()) {
    int32_t x = kSlotsX, used = 0;
    for (int32_t element : skill->element_set) {
      draw_icon(ActorDrawing::kElementIconBase + element, x, kLabelY);
      x += 24;
      ++used;
    }
    if (damage_preview < 0) {
      draw_icon(skill->damage_to_mp ? kMpHealingIcon : kHealingIcon, x, kLabelY);
      x += 24;
      ++used;
    }
    // Fills up to two slots: a damage skill with one element gets an empty slot at 130, while a
    // healing one has its healing icon there.
    for (; used < kElementSlots; ++used, x += 24) draw_icon(ActorDrawing::kEmptySlotIcon, x, kLabelY);
  }
  // Both lists are set with the skill: their labels and two slots each always show.
  draw_text_now(kAddedX, kLabelY, kAddedLabelWidth, line_height, Vocab::skill_info_4);
  // The added states start at 226 and two slots of 24 end at 274, before the next label at 282.
  // The removed ones run from 360 to 408, inside the 416 of the bar.
  layout.X = kAddedX + kAddedLabelWidth;
  ActorDrawing::draw_stateset(*this, layout, 24, states_added, 2);
  draw_text_now(kRemovedX, kLabelY, kRemovedLabelWidth, line_height, Vocab::skill_info_5);
  layout.X = kRemovedX + kRemovedLabelWidth;
  ActorDrawing::draw_stateset(*this, layout, 24, states_removed, 2);
}
