/*
 * Builds the menu where party members' skills are put into and taken out of their class's slots.
 * Each member gets a node whose children are a rules or name row, then a usage bar and slot rows
 * for each of three skill kinds. A slot row holds a header and the skills that fit it. Equipping
 * and removing write to the Game_Class, refresh the party's passive states and repopulate the
 * member's node, so slot lists and bars follow the class, which holds the real state.
 */
#include "menus/node_menu_battle_powers.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/class.h"
#include "data/insights_pool.h"
#include "data/sound_manager.h"
#include "data/usable_item.h"
#include "menus/node_auto_action.h"
#include "menus/node_skill.h"
#include "menus/scene_new_menu.h"
#include "menus/window_smart.h"
#include "state/comparers.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "ui/actor_drawing.h"
#include "util/ext_generic.h"

namespace node_menu_battle_powers {

const RPG::Skill* SkillOf(int32_t number) {
  // Skill numbers start at 1, so number 1 reads index 0. Zero, negative and too large numbers give
  // null, which lets callers pass an empty slot's id; they must test the result.
  if (number < 1 || size_t(number) > Globals::data_skills.size()) return nullptr;
  return Globals::data_skills[size_t(number - 1)].get();
}

bool Holds(const Game_Class& game_class, int32_t number) {
  const std::vector<int32_t> held = game_class.get__skills();
  return std::find(held.begin(), held.end(), number) != held.end();
}

// The skill kind a slot type takes: 0 active, 1 passive, 2 item; -1 none.
int32_t KindFor(int32_t slot_type) {
  switch (slot_type) {
    case Game_Class_Slot::Active:
      return 0;
    case Game_Class_Slot::Passive:
      return 1;
    case Game_Class_Slot::Item:
      return 2;
    default:
      return -1;
  }
}

void RefreshPassives() {
  if (Globals::game_party) Globals::game_party->update_passive_skills_states();
}

}  // namespace node_menu_battle_powers

Node_Menu_BattlePowers::Node_Menu_BattlePowers() : Node_Menu_MainMenu(Vocab::battle_powers_title, kIcon) {
  if (!Globals::game_party || !Globals::game_actors) return;
  for (int32_t number : Globals::game_party->actors) {
    Game_Actor* actor = nullptr;
    try {
      // A lookup that throws leaves actor null, so it ends in the same message as a null result,
      // and the loop goes on to the next member.
      actor = Globals::game_actors->get_Item(number);
    } catch (const std::exception&) {
    }
    if (actor) {
      add_child(std::make_unique<Node_ActorPowers>(actor, true));
      continue;
    }
    InsightsPool::AddMessage(std::make_exception_ptr(std::runtime_error(
        std::string(kNotAnActorText) + kMissingMemberText + kSeparatorText + std::to_string(number))));
  }
}

// --- Node_ActorPowers ---

Node_ActorPowers::Node_ActorPowers(Game_Actor* member, bool rules)
    : Node_Menu(member ? member->get_name() : std::string()), actor(member), with_rules(rules) {
  build_rows();
  // Set after build_rows because the index refers to the children made there: row 0 is the rules
  // or name row, row 1 the first bar, and slots follow.
  set_sub_menu_index(kFirstSlotRow);
}

void Node_ActorPowers::build_rows() {
  clear();
  if (!actor) return;
  if (with_rules) {
    auto rules = std::make_unique<Node_AutoActionList>(actor, actor->get_name());
    add_child(std::move(rules));
  } else {
    Node_Menu& name = add_new_child(actor->get_name());
    name.alignment = 1;
  }
  Game_Class* game_class = actor->get_game_class();
  if (!game_class) return;
  using Count = int32_t (Game_Class::*)() const;
  // Adds one kind's bar and then its slot rows. Each row keeps a pointer to its Game_Class_Slot,
  // so the class's slot vectors must neither move nor shrink while the rows exist.
  const auto kind = [&](const std::string& caption, Count total, Count used, const std::vector<Game_Class_Slot>& slots) {
    auto bar = std::make_unique<Node_SlotBar>(caption, (game_class->*total)(), (game_class->*used)());
    // Counted again whenever the member's rows are measured, so an equip shows at once.
    bar->recount = [game_class, total, used](Node_SlotBar& counted) {
      counted.total = (game_class->*total)();
      counted.used = (game_class->*used)();
    };
    add_child(std::move(bar));
    for (const Game_Class_Slot& slot : slots) add_child(std::make_unique<Node_PowerConfig>(actor, game_class, &slot));
  };
  kind(Vocab::actor_powers_2, &Game_Class::get_power_slots_total_active, &Game_Class::get_power_slots_used_active,
       game_class->active_slots());
  kind(Vocab::actor_powers_3, &Game_Class::get_power_slots_total_passive, &Game_Class::get_power_slots_used_passive,
       game_class->passive_slots());
  kind(Vocab::power_item_caption, &Game_Class::get_power_slots_total_items, &Game_Class::get_power_slots_used_items,
       game_class->item_slots());
}

int32_t Node_ActorPowers::draw_node(ThreeNode&, std::optional<platform::Point> point) {
  if (!point) return kHeight;
  Window_Smart* w = get_smart_window();
  const Game_Class* game_class = actor ? actor->get_game_class() : nullptr;
  if (!w || !game_class) return point->Y + kHeight;
  const int32_t x = point->X, top = point->Y;
  w->font_color = Window::get_normalFontColor();
  w->draw_text_now(x, top, kClassNameWidth, kLineHeight, game_class->get_cName(), 1);
  const std::string* captions[3] = {&Vocab::actor_powers_2, &Vocab::actor_powers_3, &Vocab::power_item_caption};
  for (int32_t row = 0; row < 3; ++row)
    w->draw_text_now(x, top + 24 * (row + 1), kCaptionWidth, kLineHeight, *captions[row], 2);
  int32_t per_row[3] = {0, 0, 0};
  for (int32_t number : game_class->get__skills()) {
    const RPG::Skill* skill = node_menu_battle_powers::SkillOf(number);
    // The kind doubles as the index into per_row, so anything outside 0 to 2 has to be skipped
    // here.
    if (!skill || skill->skill_kind < 0 || skill->skill_kind > 2) continue;
    const int32_t row = skill->skill_kind;
    // Each kind has its own line and its own running count: a second passive skill (kind 1) lands
    // one kIconStep right of the first, at top + 48.
    w->draw_icon(skill->icon_index, x + kIconsX + kIconStep * per_row[row]++, top + 24 * (row + 1));
  }
  return top + kHeight;
}

// --- Node_SlotBar ---

Node_ActorPowers::Node_SlotBar::Node_SlotBar(const std::string& caption, int32_t slots, int32_t filled)
    : Node_Menu(caption), used(filled), total(slots) {
  selectable = false;
}

std::string Node_ActorPowers::Node_SlotBar::numbers() const {
  return Ext_Generic::Format(Vocab::power_bar_format, {std::to_string(used), std::to_string(total)});
}

int32_t Node_ActorPowers::Node_SlotBar::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) {
    // Measuring refreshes the counts, so the draw that follows uses current numbers without asking
    // the class again.
    if (recount) recount(*this);
    return kLineHeight;
  }
  if (Window_Smart* w = get_smart_window()) {
    // The layout hangs on the column's middle: at a width of 400, half is 200, the gauge is 176
    // wide and the numbers start at x + 224.
    const int32_t half = column_width() / 2;
    const int32_t x = point->X, top = point->Y;
    w->font_color = Window::get_normalFontColor();
    w->draw_text_now(x, top, kCaptionWidth, kLineHeight, node.text, 0);
    // The gauge fills with the slots in use, as the numbers beside it count them.
    ActorDrawing::draw_generic_gauge(*w, x + kCaptionWidth, top - 2, half - 24, total, used, kGaugeColour1,
                                     kGaugeColour2);
    w->draw_text_now(x + half + 24, top, kNumbersWidth, kLineHeight, numbers(), 2);
  }
  return point->Y + kLineHeight;
}

// --- Node_PowerConfig ---

const platform::Color Node_ActorPowers::Node_PowerConfig::arrow_colour(128, 128, 128, 128);

Node_ActorPowers::Node_PowerConfig::Node_PowerConfig(Game_Actor* member, Game_Class* owner,
                                                     const Game_Class_Slot* held)
    : Node_Menu(std::string(), true), actor(member), game_class(owner), slot(held) {
  // The slot is read straight away, so held must not be null. A closed slot can't be selected and
  // gets no list.
  selectable = enabled = slot->is_open;
  children_below = true;
  max_height = kColumnHeight;
  populate_callback = [this](ThreeNode& node) { on_populate_slot_node(node); };
  // Fills the list at once, so the row has children for its arrow before any repopulate; the
  // callback above serves later rebuilds.
  on_populate_slot_node(*this);
}

// Lists the skills offered for this slot: the party's item skills and the class's learned skills,
// cut down to the slot's kind and sorted by priority. The sort is stable, so equal priorities keep
// pool order, with item skills ahead of learned ones.
std::vector<int32_t> Node_ActorPowers::Node_PowerConfig::candidates() const {
  std::vector<int32_t> ids;
  const int32_t kind = node_menu_battle_powers::KindFor(slot->type);
  if (kind < 0) return ids;
  std::vector<int32_t> pool =
      Globals::game_party ? Globals::game_party->get__itemSkillsInventory() : std::vector<int32_t>{};
  pool.insert(pool.end(), game_class->learned_skills.begin(), game_class->learned_skills.end());
  for (int32_t number : pool) {
    const RPG::Skill* skill = node_menu_battle_powers::SkillOf(number);
    if (skill && skill->skill_kind == kind) ids.push_back(number);
  }
  std::stable_sort(ids.begin(), ids.end(), Comparers::skillPriorityLess);
  // The slot's own skill moves to the front, or is added there if the pool lacks it. With 7
  // equipped, 4, 7, 9 becomes 7, 4, 9. Other code relies on this place.
  if (slot->skill_id > 0) {
    if (auto at = std::find(ids.begin(), ids.end(), slot->skill_id); at != ids.end()) ids.erase(at);
    ids.insert(ids.begin(), slot->skill_id);
  }
  return ids;
}

void Node_ActorPowers::Node_PowerConfig::on_populate_slot_node(ThreeNode&) {
  clear();
  if (!slot->is_open) return;
  const std::vector<int32_t> ids = candidates();
  // The header takes row 0, so skills start at row 1 and an equipped skill sits exactly there. It
  // can't be selected, which uneqipSkill has to allow for.
  Node_Menu& header = add_new_child(ids.empty() ? Vocab::power_none_header : Vocab::power_choose_header);
  header.selectable = header.enabled = false;
  for (int32_t number : ids) {
    const RPG::Skill* skill = node_menu_battle_powers::SkillOf(number);
    // A skill the class already holds, this slot's own included, is listed but disabled, so
    // equipSkill refuses it and it can't be equipped twice from here.
    if (skill) AddSkill(actor, skill, !node_menu_battle_powers::Holds(*game_class, number));
  }
}

void Node_ActorPowers::Node_PowerConfig::AddSkill(Game_Actor* member, const RPG::Skill* skill, bool free) {
  auto row = std::make_unique<Node_Skill>(
      skill, [this](ThreeNode& choice, int32_t index) { equipSkill(choice, index); }, Node_Skill::CompactDescription,
      member);
  row->enabled = free;
  row->max_height = kColumnHeight;
  row->on_left_handler = [this](ThreeNode&, int32_t) {
    // Moving left off the list points the remembered row back at the equipped skill, at row 1
    // behind the header.
    if (slot->skill_id > 0) set_sub_menu_index(1);
    return false;
  };
  add_child(std::move(row));
}

int32_t Node_ActorPowers::Node_PowerConfig::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return kLineHeight;
  Window_Smart* w = get_smart_window();
  if (!w) return point->Y + kLineHeight;
  const int32_t x = point->X, top = point->Y;
  if (!slot->is_open) {
    w->font_color = Window::disabled_font_color;
    w->draw_text_now(x, top, kRowWidth, kLineHeight,
                     Ext_Generic::Format(Vocab::power_locked_format, {std::to_string(slot->open_level)}), 0);
    w->font_color = Window::get_normalFontColor();
  } else if (slot->skill_id <= 0) {
    w->font_color = Window::get_normalFontColor();
    w->draw_text_now(x, top, kRowWidth, kLineHeight, Vocab::power_config_2, 0);
    check_for_expansion_arrow(node, x, top);
  } else if (const RPG::Skill* skill = node_menu_battle_powers::SkillOf(slot->skill_id)) {
    // A filled slot shows its skill without an arrow. An id with no record draws nothing, but the
    // row keeps its height.
    ActorDrawing::draw_item_name(*w, skill, x, top, true, 0, kRowWidth);
  }
  return top + kLineHeight;
}

void Node_ActorPowers::Node_PowerConfig::check_for_expansion_arrow(ThreeNode& node, int32_t x, int32_t top) {
  if (!node.has_children()) return;
  Window_Smart* w = get_smart_window();
  Scene_NewInterface* scene = get_scene();
  if (!w) return;
  // The arrow is white while the cursor is on this very slot and translucent grey otherwise.
  const bool here = scene && scene->current == &node;
  w->draw_extended_arrow(platform::Vector2(float(x), float(top)), here ? platform::Color::White() : arrow_colour);
}

void Node_ActorPowers::Node_PowerConfig::equipSkill(ThreeNode& choice, int32_t) {
  if (!choice.enabled) {
    if (auto* sound = RPG::SoundManager::get_instance()) sound->play_buzzer();
    return;
  }
  const auto* row = dynamic_cast<const Node_Skill*>(&choice);
  if (!row || !row->skill) return;
  // The slot changes first, because the passive states and the rebuilt lists are both worked out
  // from what the class now holds.
  game_class->set_slot_skill(*slot, row->skill->id);
  node_menu_battle_powers::RefreshPassives();
  // The list is about to be reordered with the new skill in front, so the remembered row and
  // scroll position go back to the top.
  set_sub_menu_index(0);
  scroll_top = 0;
  if (auto* menu = dynamic_cast<Scene_NewMenu*>(get_scene())) {
    menu->repopulate(parent);
    // The cursor was on a skill row inside the list; it returns to the slot, which now shows the
    // choice.
    menu->current = this;
  }
}

// Acts in two ways: a filled slot is emptied and the cursor goes to the removed skill in the new
// list, while an empty slot sends the cursor into its list.
void Node_ActorPowers::Node_PowerConfig::uneqipSkill(ThreeNode&, int32_t) {
  auto* menu = dynamic_cast<Scene_NewMenu*>(get_scene());
  if (slot->skill_id > 0) {
    // Saved before the slot is cleared, since the callback below needs the id to find the skill
    // again.
    const int32_t removed = slot->skill_id;
    game_class->set_slot_skill(*slot, -1);
    // The member's rows stay; only this slot's list is made again.
    if (menu && parent) {
      // The removed skill no longer leads the list, so it is searched for by id. If 7, 4, 9 sorts
      // back to 4, 7, 9, the header at row 0 puts skill 7 at row 2. Without a match the callback
      // leaves the cursor alone.
      menu->repopulate(parent, [menu, this, removed] {
        for (int32_t i = 0; i < child_count(); ++i) {
          const auto* row = dynamic_cast<const Node_Skill*>(&get_child(i));
          if (!row || !row->skill || row->skill->id != removed) continue;
          set_sub_menu_index(i);
          // The cursor is put on the slot first, so that cursor_right steps from there into its
          // list; set_index then names the row.
          menu->current = this;
          menu->cursor_right();
          menu->set_index(i);
          return;
        }
      });
    }
  } else if (menu) {
    // Into the list, on a power that fits; with none (only the header) the cursor stays here.
    ThreeNode* first = sub_menu_selected_node();
    // The remembered row may be the header, as equipSkill resets the index to 0, so the first
    // selectable child is taken instead.
    if (first && !first->selectable) {
      for (int32_t i = 0; i < child_count(); ++i)
        if (get_child(i).selectable) {
          set_sub_menu_index(i);
          first = &get_child(i);
          break;
        }
    }
    if (first && first->selectable) {
      menu->current = first;
    } else if (auto* sound = RPG::SoundManager::get_instance()) {
      sound->play_buzzer();
    }
  }
  // Runs on both paths, after any change to the slot, so a removed passive skill stops counting.
  node_menu_battle_powers::RefreshPassives();
}
