/*
 * Builds skill rows and draws the description blocks beside them. The constructor hangs a child
 * under the row that carries the same skill as its value and has the full or the compact drawer as
 * its handler. Both drawers place their parts at fixed offsets from the given point and share the
 * helpers for cost, elements, damage and states. To find the damage they go from the block back to
 * its parent row, which knows the battler. The compact drawer also advances a scroll position kept
 * in static members.
 */
#include "menus/node_skill.h"

#include <algorithm>
#include <memory>

#include "app/vocab.h"
#include "battle/battle_records.h"
#include "battle/game_battler.h"
#include "data/usable_item.h"
#include "menus/text_cache.h"
#include "menus/traduci.h"
#include "menus/window_smart.h"
#include "ui/actor_drawing.h"
#include "util/ext_enumerable.h"
#include "util/ext_generic.h"

namespace node_skill {

constexpr int32_t L = 24;

// Null when the block holds no skill pointer and also when the pointer it holds is null, so
// callers need a single test.
const RPG::Skill* SkillOf(const ThreeNode& block) {
  const auto* skill = block.value_as<const RPG::Skill*>();
  return skill ? *skill : nullptr;
}

std::vector<ActorDrawing::StateCount> Counted(const std::vector<int32_t>& ids) {
  std::vector<ActorDrawing::StateCount> pairs;
  for (const auto& [id, count] : Ext_Enumerable::CountEach(ids)) pairs.emplace_back(id, count);
  return pairs;
}

// The cost: the mp cost with the mp icon, the resource cost with the resource's icon, or nothing to
// pay. The value ends just before the icon at x + 150; it starts at text_x.
void DrawCost(Window_Smart& w, const RPG::Skill& skill, int32_t x, int32_t text_x, int32_t y) {
  constexpr int32_t kIconX = 150;
  // The value's right edge is x + 146 wherever the text starts: the width is 146 from x in the
  // full block and 98 from x + 48 in the compact one.
  const int32_t width = x + kIconX - 4 - text_x;
  // The mp cost comes first, so a skill with both costs shows just this one.
  if (skill.mp_cost > 0) {
    w.draw_text_now(text_x, y, width, L,
                    Ext_Generic::Format(Node_Skill::kMpCostPattern, {std::to_string(skill.mp_cost)}), 2);
    w.draw_icon(Node_Skill::kMpIcon, x + kIconX, y);
  } else if (skill.resource_cost != 0) {
    w.draw_text_now(text_x, y, width, L, std::to_string(skill.resource_cost), 2);
    // When the item is not found, the number stands without an icon.
    if (const RPG::Item* item = BattleRecords::find_item(skill.resource_item_id))
      w.draw_icon(static_cast<const RPG::BaseItem*>(item)->icon_index, x + kIconX, y);
  } else {
    w.draw_text_now(text_x, y, width, L, Node_Skill::kNoCostText, 2);
  }
}

// The element icons, then the healing icon of a healing skill, then empty slots up to three icons.
void DrawElements(Window_Smart& w, const RPG::Skill& skill, int32_t damage, int32_t x, int32_t y) {
  // The next free slot, carried through all three steps. A healing skill with one element fills
  // slots 0 and 1 and gets one empty slot at x + 48; with three or more icons no empty slot is
  // added.
  int32_t shown = 0;
  for (int32_t element : skill.element_set) w.draw_icon(ActorDrawing::kElementIconBase + element, x + L * shown++, y);
  if (damage < 0)
    w.draw_icon(skill.damage_to_mp ? Node_Skill::kMpHealIcon : Node_Skill::kHealIcon, x + L * shown++, y);
  for (; shown < Node_Skill::kMinElementIcons; ++shown) w.draw_icon(ActorDrawing::kEmptySlotIcon, x + L * shown, y);
}

void DrawDamage(Window_Smart& w, int32_t damage, int32_t x, int32_t y, int32_t label_width) {
  w.draw_text_now(x, y, label_width, L, damage < 0 ? Vocab::skill_info_2 : Vocab::skill_info_1);
  // The label tells healing from damage, so the number loses its sign: -40 is shown as 40 beside
  // the healing label, and 0 takes the damage label. It ends 28 pixels past the label, which is 4
  // short of the element icons in both blocks.
  w.draw_text_now(x, y, label_width + 28, L, std::to_string(damage < 0 ? -damage : damage), 2);
}

void DrawStates(Window_Smart& w, const std::string& label, const std::vector<int32_t>& ids, int32_t x, int32_t y,
                int32_t label_width) {
  w.draw_text_now(x, y, label_width, L, label);
  // The icons start where the label ends. Both drawers pass the offset of their element icons as
  // the label width, so states and elements share a left edge.
  platform::Rectangle r(x + label_width, y, L, L);
  ActorDrawing::draw_stateset(w, r, L, Counted(ids), 3);
}

}  // namespace node_skill

int32_t Node_Skill::compact_top_ = 0;
int32_t Node_Skill::compact_timer_ = 0;

Node_Skill::Node_Skill(const RPG::Skill* record, NodeActionHandler handler, SkillDescriptionMode mode,
                       const Game_Battler* holder)
    : Node_Menu(record, std::move(handler)), skill(record), actor(holder) {
  if (skill) SetText(skill->name);
  // A skill without description text gets no block, even when a mode asks for one.
  if (!skill || mode == NoDescription || skill->description.empty()) return;
  auto block = std::make_unique<ThreeNode>(
      record, mode == FullDescription ? NodeDrawHandler(&Node_Skill::h_drawSkillDescription)
                                      : NodeDrawHandler(&Node_Skill::h_drawSkillDescriptionCompact));
  // The block is there to be read, so the cursor must not enter it; the row takes ownership of it
  // on the next line.
  block->selectable = false;
  add_child(std::move(block));
}

int32_t Node_Skill::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return get_height();
  // A row without a skill or a window draws nothing but still takes up its height.
  if (Window_Smart* w = get_smart_window(); w && skill)
    ActorDrawing::draw_item_name(*w, skill, point->X, point->Y, node.enabled, 0, kRowWidth);
  return point->Y + get_height();
}

int32_t Node_Skill::shown_damage(const ThreeNode& block) {
  const RPG::Skill* skill = node_skill::SkillOf(block);
  if (!skill) return 0;
  // The cast gives null when the block hangs under some other kind of node or under none, and the
  // base damage is used then.
  const auto* row = dynamic_cast<const Node_Skill*>(block.parent);
  if (row && row->actor) return static_cast<int32_t>(row->actor->calc_skill_damage(*skill));
  return skill->base_damage;
}

int32_t Node_Skill::compact_first_line(int32_t line_count) {
  // A description that fits stays at the top and leaves the shared position and counter untouched.
  if (line_count <= kCompactLines) return 0;
  // The step comes on the 91st counted draw. Two long compact blocks drawn in one frame count
  // twice, so the text then moves twice as fast.
  if (++compact_timer_ >= kCompactScrollFrames) {
    compact_timer_ = 0;
    ++compact_top_;
  }
  // Goes back to the top once fewer than three lines would remain. With five lines the tops run 0,
  // 1, 2 and then 0, since 3 + 3 > 5. It also catches a position left over from a longer
  // description.
  if (compact_top_ + kCompactLines > line_count) compact_top_ = 0;
  return compact_top_;
}

void Node_Skill::ResetCompactWindow() { compact_top_ = compact_timer_ = 0; }

int32_t Node_Skill::h_drawSkillDescription(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace node_skill;
  if (!point) return kFullHeight;
  const RPG::Skill* skill = SkillOf(node);
  Window_Smart* w = Node_Menu::get_smart_window();
  if (!skill || !w) return point->Y + kFullHeight;
  const int32_t x = point->X, y = point->Y;
  w->font_color = Window::get_normalFontColor();
  w->draw_icon(skill->icon_index, x + 90, y);
  // The heading follows the sign of the skill's own base damage, not of the holder's damage shown
  // further down; at zero there is no heading.
  if (skill->base_damage != 0)
    w->draw_text_now(x, y + L, kDescriptionWidth, L,
                     skill->base_damage < 0 ? Vocab::skill_description_2 : Vocab::skill_description_1, 1);
  if (const std::string scope = Traduci::Bersaglio(*skill); !scope.empty())
    w->draw_text_now(x, y + 2 * L, kDescriptionWidth, L, Vocab::skill_details_2 + ": " + scope, 1);
  const TextCache::Lines& lines =
      TextCache::Wrapped(TextCache::skill_lines, skill->id, skill->description, kDescriptionWidth);
  // Room for six lines between the scope and the cost.
  for (size_t i = 0; i < std::min<size_t>(lines.size(), 6); ++i)
    w->draw_text_now(x, y + 84 + L * int32_t(i), kDescriptionWidth, L, lines[i]);
  // Label and cost share this row: the label is drawn from the left, and DrawCost sets its value
  // against the icon at the right.
  w->draw_text_now(x, y + 240, kDescriptionWidth, L, Vocab::skill_details_1);
  DrawCost(*w, *skill, x, x, y + 240);
  const int32_t damage = shown_damage(node);
  DrawDamage(*w, damage, x, y + 276, 100);
  DrawElements(*w, *skill, damage, x + 132, y + 276);
  // The two state rows close the block: the second starts at 324 and is 24 high, which makes up
  // kFullHeight. A row added below needs a larger constant.
  DrawStates(*w, Vocab::skill_info_4, skill->state_set, x, y + 300, 132);
  DrawStates(*w, Vocab::skill_info_5, skill->minus_state_set, x, y + 324, 132);
  return y + kFullHeight;
}

int32_t Node_Skill::h_drawSkillDescriptionCompact(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace node_skill;
  if (!point) return kCompactHeight;
  const RPG::Skill* skill = SkillOf(node);
  if (!skill) return point->Y + kCompactHeight;
  // Wrapped at every draw: the compact block is small and the window moves with each draw.
  const TextCache::Lines lines = TextCache::Wrap(skill->description, kDescriptionWidth);
  const auto count = static_cast<int32_t>(lines.size());
  // Called before the window is looked up, so a draw without a window still counts towards the
  // scroll, while a mere height request has returned earlier and does not.
  const int32_t top = compact_first_line(count);
  Window_Smart* w = Node_Menu::get_smart_window();
  if (!w) return point->Y + kCompactHeight;
  const int32_t x = point->X, y = point->Y;
  w->font_color = Window::get_normalFontColor();
  // The same icon stands on both sides of the name: 24 pixels of icon, 153 of name, then the
  // second icon at 177.
  w->draw_icon(skill->icon_index, x, y);
  w->draw_icon(skill->icon_index, x + 177, y);
  w->draw_text_now(x + L, y, 153, L, skill->name, 1);
  w->draw_text_now(x, y + L, 48, L, Vocab::skill_details_1);
  DrawCost(*w, *skill, x, x + 48, y + L);
  const int32_t damage = shown_damage(node);
  DrawDamage(*w, damage, x, y + 2 * L, 88);
  DrawElements(*w, *skill, damage, x + 120, y + 2 * L);
  DrawStates(*w, Vocab::skill_info_4, skill->state_set, x, y + 3 * L, 120);
  DrawStates(*w, Vocab::skill_info_5, skill->minus_state_set, x, y + 4 * L, 120);
  for (int32_t i = top; i < std::min(count, top + kCompactLines); ++i)
    w->draw_text_now(x, y + kCompactTextTop + kCompactLineSpacing * (i - top), kDescriptionWidth, L, lines[size_t(i)]);
  return y + kCompactHeight;
}
