/*
 * Builds the menu page for skills cast outside battle, as a tree: the page holds skill nodes, and
 * a skill node holds a resources block followed by target rows. Drawing follows one convention:
 * without a point a drawer returns the height it needs, and with a point it draws there and
 * returns the y below itself, so both paths must add up the same. Confirming a target row applies
 * the skill, charges the caster once, then has the page refresh its skills, since a cast can
 * change what is still usable. The rows keep plain pointers to the skill and its owner.
 */
#include "menus/node_menu_powers.h"

#include <algorithm>
#include <stdexcept>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/sound_manager.h"
#include "data/usable_item.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_party.h"
#include "state/party_stats.h"
#include "ui/actor_drawing.h"
#include "util/ext_generic.h"

namespace node_menu_powers {

// The actor of an number, or null when the number names none.
Game_Actor* ActorOf(int32_t number) {
  // Callers have to accept null: the drawers leave that member's row blank and on_action passes
  // over it.
  if (!Globals::game_actors) return nullptr;
  try {
    return Globals::game_actors->get_Item(number);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Record numbers start at 1 while the table starts at 0, so number 1 reads slot 0. The result is
// also null when the slot itself is empty.
const RPG::BaseItem* ItemRecord(int32_t number) {
  if (number < 1 || size_t(number) > Globals::data_items.size()) return nullptr;
  return Globals::data_items[size_t(number - 1)].get();
}

// Extra decimals are cut off, not rounded: 2.999 becomes "2.99", 12.5 becomes "12.5" and 3 becomes
// "3". A tiny negative such as -0.001 shrinks to "-0", which the last line turns into "0".
std::string Decimal(float value) {
  std::string text = std::to_string(value);
  // Whole numbers without the zeros after the point, others with at most two decimals.
  const size_t point = text.find('.');
  if (point != std::string::npos) {
    text = text.substr(0, std::min(text.size(), point + 3));
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

}  // namespace node_menu_powers

Node_Menu_Powers::Node_Menu_Powers() : Node_Menu_MainMenu(Vocab::powers_title, kIcon) {
  // Without a party or its actors the page stays a title with no skills under it.
  if (!Globals::game_party || !Globals::game_actors) return;
  std::vector<const RPG::Skill*> skills = Globals::game_party->get_menu_skills();
  // Lower priority values come first; the stable sort keeps the party's own order among skills of
  // equal priority.
  std::stable_sort(skills.begin(), skills.end(),
                   [](const RPG::Skill* a, const RPG::Skill* b) { return a->priority < b->priority; });
  for (const RPG::Skill* skill : skills) add_child(std::make_unique<Node_CastableSkill>(skill));
}

// Works on the page node it is given, so a target row can call it without a typed pointer.
// Children that are not castable skills are passed over.
void Node_Menu_Powers::refreshCureSkillsEnabledState(ThreeNode& page) {
  for (const auto& child : page.children)
    if (auto* skill = dynamic_cast<Node_CastableSkill*>(child.get())) skill->refresh();
}

// --- Node_CastableSkill ---

Node_Menu_Powers::Node_CastableSkill::Node_CastableSkill(const RPG::Skill* power)
    : Node_Menu(power->name), skill(power), owner(Game_Actor::actor_from_skill(*power)) {
  // A skill without an owner is listed but disabled, and the null test has to come before the call
  // on owner.
  enabled = owner && owner->skill_can_use_menu(skill);
  auto resources = std::make_unique<ThreeNode>(Vocab::resources_label, h_drawCompactResources);
  resources->selectable = false;
  add_child(std::move(resources));
  // The party's numbers are read once, here, so the target rows reflect the members present when
  // the page was built.
  std::vector<int32_t> ids = Globals::game_party ? Globals::game_party->actors : std::vector<int32_t>{};
  // A skill for everyone gets one row carrying the whole list; otherwise four members give four
  // rows with one number apiece.
  if (skill->for_all()) {
    add_child(std::make_unique<Node_MenuSkillTarget>(owner, skill, ids));
  } else {
    for (int32_t number : ids)
      add_child(std::make_unique<Node_MenuSkillTarget>(owner, skill, std::vector<int32_t>{number}));
  }
}

void Node_Menu_Powers::Node_CastableSkill::refresh() {
  enabled = owner && owner->skill_can_use_menu(skill);
  Scene_NewInterface* scene = get_scene();
  // Applies only while the cursor stands on a direct child, such as a target row. The cursor moves
  // up to the skill itself, and the scene's index is then set to the skill's place on the page to
  // match.
  if (!enabled && scene && scene->current && scene->current->parent == this) {
    scene->current = this;
    if (parent) scene->set_index(index_on_parent());
  }
}

std::string Node_Menu_Powers::Node_CastableSkill::effect_text() const {
  // The damage is negated for display, so a calculated -120 prints as 120. The format follows the
  // sign of base_damage, not of the calculated effect.
  const float effect = owner ? owner->calc_skill_damage(*skill) : 0.0f;
  const std::string& term = skill->damage_to_mp ? Vocab::mp_label : Vocab::hp_label;
  return Ext_Generic::Format(skill->base_damage > 0 ? Vocab::powers_damage_format : Vocab::powers_recovery_format,
                             {node_menu_powers::Decimal(-effect), term});
}

int32_t Node_Menu_Powers::Node_CastableSkill::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return kHeight;
  Window_Smart* w = get_smart_window();
  if (!w) return point->Y + kHeight;
  const int32_t x = point->X, top = point->Y;
  ActorDrawing::draw_item_name(*w, skill, x, top, node.enabled, 0, kNameWidth);
  w->font_color = Window::get_normalFontColor();
  // An item cost takes precedence over an MP cost, and a skill with neither shows no cost.
  // Resource 3, for example, uses icon 3 + 35 = 38.
  if (skill->resource_item_id > 0) {
    w->draw_icon(skill->resource_item_id + kResourceIconBase, x + kCostIconX, top + 24);
    w->draw_text_now(x + kCostX, top + 24, kCostWidth, kLineHeight, std::to_string(skill->resource_cost), 2);
  } else if (skill->mp_cost >= 1) {
    w->draw_icon(kMpIcon, x + kCostIconX, top + 24);
    // The MP figure is the one calculated for actor 1; the skill's plain mp_cost stands in when
    // that actor cannot be found.
    const Game_Actor* first = node_menu_powers::ActorOf(1);
    const int32_t cost = first ? first->calc_mp_cost(*skill) : skill->mp_cost;
    w->draw_text_now(x + kCostX, top + 24, kCostWidth, kLineHeight, std::to_string(cost), 2);
  }
  w->draw_text_now(x + kCostX, top + 24, kNameWidth, kLineHeight, effect_text(), 0);
  w->font_color = Window::get_normalFontColor();
  return top + kHeight;
}

int32_t Node_Menu_Powers::Node_CastableSkill::h_drawCompactResources(ThreeNode& node,
                                                                     std::optional<platform::Point> point) {
  const Game_Party* party = Globals::game_party.get();
  // When only measuring, the sum starts at 0, so the returned value is the block's height; when
  // drawing, it is the y below the block.
  int32_t top = point ? point->Y : 0;
  if (!party) return top;
  int32_t in_use = 0;
  // Counted before drawing because the pitch depends on the total: four resources in use take 4 *
  // 36 = 144, five take 5 * 24 = 120.
  for (int32_t k = 1; k <= kResourceKinds; ++k) in_use += party->resource_max(k) > 0;
  const int32_t step = in_use < kManyResources ? kWidePitch : kNarrowPitch;
  const auto* owner_node = dynamic_cast<const Node_CastableSkill*>(node.parent);
  Window_Smart* w = point ? get_smart_window() : nullptr;
  for (int32_t k = 1; k <= kResourceKinds; ++k) {
    const int32_t maximum = party->resource_max(k);
    if (maximum <= 0) continue;
    if (w) {
      const int32_t x = point->X;
      const int32_t amount = party->resource_count(k);
      int32_t cost = 0;
      if (owner_node && owner_node->skill->resource_item_id == k) cost = owner_node->skill->resource_cost;
      // The previewed cost cannot exceed what the party holds: a cost of 5 with 3 in stock is
      // passed to the gauge as -3. The inner max keeps the upper bound from dropping below 0,
      // which clamp requires.
      cost = std::clamp(cost, 0, std::max(amount, 0));
      ActorDrawing::draw_generic_gauge(*w, x + kGaugeX, top, kGaugeWidth, maximum, amount,
                                       Game_Party::resource_colors1[size_t(k - 1)],
                                       Game_Party::resource_colors2[size_t(k - 1)], false, -cost);
      const RPG::BaseItem* record = node_menu_powers::ItemRecord(k);
      if (k == Game_Party::kGoldItemId) {
        // The gold's icon, and the currency's name where the item's name would stand.
        if (record) ActorDrawing::draw_baseitem_icon(*w, *record, x, top, true);
        w->draw_text_now(x + kCurrencyX, top, kCurrencyWidth, kLineHeight, Vocab::currency_unit, 0);
      } else if (record) {
        ActorDrawing::draw_item_name(*w, record, x, top, true);
      }
      w->font_color = Window::get_normalFontColor();
      w->draw_text_now(x + kAmountX, top, kAmountWidth, kAmountHeight, std::to_string(amount), 2);
    }
    // Advances even without a window, so measuring and drawing agree on the height.
    top += step;
  }
  return top;
}

// --- Node_MenuSkillTarget ---

Node_Menu_Powers::Node_CastableSkill::Node_MenuSkillTarget::Node_MenuSkillTarget(Game_Actor* caster,
                                                                                 const RPG::Skill* power,
                                                                                 std::vector<int32_t> target_ids)
    : Node_Menu(std::string(kText), true), targets(std::move(target_ids)), user(caster), skill(power) {}

int32_t Node_Menu_Powers::Node_CastableSkill::Node_MenuSkillTarget::pitch() {
  // The pitch depends on the party's size, not on this row's targets, so single rows and the
  // whole-party row space members alike: 58 with four members, 32 with five.
  const size_t members = Globals::game_party ? Globals::game_party->actors.size() : 0;
  return members < size_t(kManyMembers) ? kWidePitch : kNarrowPitch;
}

int32_t Node_Menu_Powers::Node_CastableSkill::Node_MenuSkillTarget::get_height() {
  return static_cast<int32_t>(targets.size()) * pitch();
}

int32_t Node_Menu_Powers::Node_CastableSkill::Node_MenuSkillTarget::draw_node(ThreeNode&,
                                                                              std::optional<platform::Point> point) {
  if (!point) return get_height();
  const int32_t h = pitch();
  int32_t top = point->Y;
  Window_Smart* w = get_smart_window();
  for (int32_t number : targets) {
    Game_Actor* target = node_menu_powers::ActorOf(number);
    if (w && target && user) {
      // Only the caster's own row previews the MP cost. With an effect of -50 and a cost of 8,
      // another member shows +50 HP and 0 MP, while the caster shows +50 HP and -8 MP. When the
      // skill works on MP, an effect of -20 gives the caster -8 + 20 = 12 MP.
      const int32_t mp_cost = target == user ? skill->mp_cost : 0;
      const float effect = user->calc_skill_damage(*skill);
      const float hp_change = skill->damage_to_mp ? 0.0f : -effect;
      const float mp_change = skill->damage_to_mp ? float(-mp_cost) - effect : float(-mp_cost);
      ActorDrawing::draw_actor_state_small(*w, point->X, top, column_width(), h, *target,
                                           static_cast<int32_t>(hp_change), static_cast<int32_t>(mp_change));
    }
    top += h;
  }
  return top;
}

void Node_Menu_Powers::Node_CastableSkill::Node_MenuSkillTarget::on_action(ThreeNode&, int32_t) {
  RPG::SoundManager* sound = RPG::SoundManager::get_instance();
  // Usability is checked again at the moment of casting, before a target is touched; a refusal
  // only sounds the buzzer.
  if (!user || !user->skill_can_use_menu(skill)) {
    if (sound) sound->play_buzzer();
    return;
  }
  bool used = false;
  for (int32_t number : targets) {
    Game_Actor* target = node_menu_powers::ActorOf(number);
    if (!target) continue;
    // Part one runs before part two on the same target, and skipped is read after both. One target
    // that was not skipped is enough to count the cast as used.
    target->skill_effect_part1(*user, *skill);
    target->skill_effect_part2(*user, *skill);
    if (!target->skipped) used = true;
  }
  if (used) {
    if (sound) sound->play_use_skill();
    if (Party_Stats* stats = Globals::game_party->party_stats.get())
      stats->set_skills_used_map(stats->get_skills_used_map() + 1);
    // Charged once per cast, after the loop, however many targets were hit. If all were skipped,
    // nothing is charged and the use count stays as it was.
    user->apply_skill_cost(*skill, false);
  } else if (sound) {
    sound->play_buzzer();
  }
  // The row's parent is the skill and the skill's parent is the page. The refresh comes last so
  // that it sees the cost already paid, and it may move the cursor off this row.
  ThreeNode* page = parent ? parent->parent : nullptr;
  if (page && dynamic_cast<Node_Menu_Powers*>(page)) refreshCureSkillsEnabledState(*page);
}
