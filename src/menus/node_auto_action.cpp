/*
 * Builds the editor for the automatic battle rules of an actor's class as a tree of menu nodes.
 * Node_AutoActionList makes one Node_AutoAction per rule, and that node holds two
 * Node_ActionCondition children, one for the user and one for the target. A choice writes straight
 * into the class's rule record and then has the whole list rebuilt, so captions and parameter rows
 * follow the new values. The nodes point into the vector of rules, so adding or erasing a rule
 * must be followed by a rebuild. Because the rebuild replaces the rows, the cursor is restored
 * from a path of positions and not from a node pointer.
 */
#include "menus/node_auto_action.h"

#include <algorithm>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/actor.h"
#include "data/enemy_action.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "menus/node_small_widgets.h"
#include "menus/node_widgets.h"
#include "menus/scene_new_interface.h"
#include "menus/traduci.h"
#include "menus/window_smart.h"
#include "state/comparers.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "ui/actor_drawing.h"

namespace node_auto_action {

// Condition kinds as stored.
constexpr int32_t kTurns = 1, kHp = 2, kMp = 3, kState = 4, kResource = 7, kStanding = 8, kFallen = 9, kActor = 10;
// Position of the resource entry in chooser_labels; build_chooser puts a special row there.
constexpr int32_t kResourcePosition = 3;
// A new rule: the attack, always and always, weight 5.
constexpr int32_t kNewRating = 5, kNewParam2 = 100;

// Skill numbers start at 1, so skill 1 is entry 0. A number outside the table gives null.
const RPG::Skill* SkillOf(int32_t number) {
  if (number < 1 || size_t(number) > Globals::data_skills.size()) return nullptr;
  return Globals::data_skills[size_t(number - 1)].get();
}

// Null stands for the plain attack in the callers, so skill_id is ignored unless the kind is 1; an
// attack rule carries skill_id 1 as a filler.
const RPG::Skill* RuleSkill(const RPG::Enemy_Action& rule) { return rule.kind == 1 ? SkillOf(rule.skill_id) : nullptr; }

// Both ends are included: from 0 to 100 by 10 gives 11 values. The step must be positive or the
// loop would not end.
std::vector<int32_t> Range(int32_t from, int32_t to, int32_t step) {
  std::vector<int32_t> values;
  for (int32_t v = from; v <= to; v += step) values.push_back(v);
  return values;
}

// Reads the number back from a row's text. Text that does not start with a number, or one too
// large for an int, gives 0.
int32_t Number(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (...) {
    return 0;
  }
}

// A list shorter than expected yields an empty label. The empty string is static because the
// function returns a reference.
const std::string& At(const std::vector<std::string>& list, size_t i) {
  static const std::string none;
  return i < list.size() ? list[i] : none;
}

Node_Menu& Label(ThreeNode& parent, const std::string& text, int32_t alignment = 0) {
  auto row = std::make_unique<Node_Menu>(text);
  row->selectable = false;
  row->alignment = alignment;
  return static_cast<Node_Menu&>(parent.add_child(std::move(row)));
}

void Spacer(ThreeNode& parent) { parent.add_child(std::make_unique<Node_Spacer>(Node_AutoAction::kSpacer)); }

// The path of positions from `list` down to `row`.
std::vector<int32_t> PathTo(const ThreeNode& list, const ThreeNode& row) {
  // Climbs from the row through its parents, putting each position in front, so the result reads
  // from the top down. The list itself is left out: child 1 of the list's child 2 gives {2, 1},
  // and the list alone gives an empty path.
  std::vector<int32_t> path;
  for (const ThreeNode* n = &row; n && n != &list; n = n->parent) path.insert(path.begin(), n->index_on_parent());
  return path;
}

}  // namespace node_auto_action

// --- Node_AutoActionList ---

Node_AutoActionList::Node_AutoActionList(Game_Actor* member, const std::string& label)
    : Node_Menu(label, true), actor(member) {
  // Selecting the entry is enough to fill it; on_action does this once, as the populated flag
  // stops later calls.
  act_on_select = true;
  alignment = 1;
  populate_callback = [this](ThreeNode& node) { on_populate_battleAutoconfig(node); };
}

void Node_AutoActionList::on_action(ThreeNode&, int32_t) {
  if (populated) return;
  if (Scene_NewInterface* scene = get_scene()) populate(*scene);
}

// Points at the class's own vector, so edits take effect there directly. Without an actor or a
// class there are no rules to edit and the result is null.
std::vector<RPG::Enemy_Action>* Node_AutoActionList::rules() const {
  Game_Class* game_class = actor ? actor->get_game_class() : nullptr;
  return game_class ? &game_class->auto_actions : nullptr;
}

// Collects the skills of the active slots, then those of the item slots, where -1 marks an empty
// slot. The sort is stable, so skills of equal priority keep their slot order. A skill held in two
// slots is listed twice.
std::vector<int32_t> Node_AutoActionList::offered_skill_ids() const {
  std::vector<int32_t> ids;
  const Game_Class* game_class = actor ? actor->get_game_class() : nullptr;
  if (!game_class) return ids;
  for (const Game_Class_Slot& slot : game_class->active_slots())
    if (slot.skill_id != -1) ids.push_back(slot.skill_id);
  for (const Game_Class_Slot& slot : game_class->item_slots())
    if (slot.skill_id != -1) ids.push_back(slot.skill_id);
  std::stable_sort(ids.begin(), ids.end(), Comparers::skillPriorityLess);
  return ids;
}

// The order of children is fixed: the title at 0, the rules from 1, the add row last.
// aggiungiAction counts on this when it selects a new rule.
void Node_AutoActionList::on_populate_battleAutoconfig(ThreeNode&) {
  populated = true;
  clear();
  node_auto_action::Label(*this, Vocab::auto_config_title, 1);
  if (std::vector<RPG::Enemy_Action>* list = rules()) {
    const std::vector<int32_t> ids = offered_skill_ids();
    // The loop must take each rule by reference, because the node keeps its address and writes its
    // changes there.
    for (RPG::Enemy_Action& rule : *list) add_child(std::make_unique<Node_AutoAction>(this, actor, &rule, ids));
  }
  add_new_child(Vocab::auto_config_2, [this](ThreeNode& node, int32_t index) { aggiungiAction(node, index); });
}

// Rebuilds the list and walks the given path through the new rows. The walk stops at the first
// position that no longer exists, so the cursor lands on the deepest row still found.
void Node_AutoActionList::rebuild_and_select(std::vector<int32_t> path) {
  Scene_NewInterface* scene = get_scene();
  if (!scene) return;
  // The path is moved into the callback, which therefore does not depend on the caller's local
  // variable.
  scene->repopulate(this, [scene, this, path = std::move(path)] {
    ThreeNode* node = this;
    for (int32_t index : path) {
      if (index < 0 || index >= node->child_count()) break;
      // Each level passed also records its selected child, so going back up lands on the same
      // branch.
      node->set_sub_menu_index(index);
      node = &node->get_child(index);
    }
    // Nothing on the path was found, or it was empty; the cursor stays where it is.
    if (node == this) return;
    scene->current = node;
    scene->set_index(node->index_on_parent());
  });
}

// Appends a plain attack rule without conditions and selects it. push_back may move the whole
// vector, which leaves the addresses held by the existing rows stale until the repopulate below.
void Node_AutoActionList::aggiungiAction(ThreeNode&, int32_t) {
  std::vector<RPG::Enemy_Action>* list = rules();
  if (!list) return;
  RPG::Enemy_Action rule;
  rule.kind = 0;
  rule.basic = 0;
  rule.skill_id = 1;
  rule.condition_type = 0;
  rule.condition_param1 = 0;
  rule.condition_param2 = node_auto_action::kNewParam2;
  rule.target_condition = 0;
  rule.int_c = 0;
  rule.int_d = node_auto_action::kNewParam2;
  rule.int_e = node_auto_action::kNewRating;
  list->push_back(rule);
  Scene_NewInterface* scene = get_scene();
  if (!scene) return;
  // The row that was just used is about to be replaced, so the cursor first moves to the list,
  // which stays.
  scene->current = this;
  scene->repopulate(this, [scene, this] {
    // The new rule is the last one, just before the add row. With two rules after the append there
    // are four children, and the new one is at 2.
    const int32_t at = child_count() - 2;
    if (at < 0) return;
    set_sub_menu_index(at);
    scene->current = &get_child(at);
    scene->set_index(at);
  });
}

// --- Node_AutoAction ---

const RPG::BaseItem* Node_AutoAction::item_of(const RPG::Enemy_Action& rule, const Game_Actor& member) {
  // Gives the item whose name and icon the row shows. A skill rule with a number outside the table
  // gives null; other kinds show the member's own attack skill.
  if (rule.kind == 1) return node_auto_action::SkillOf(rule.skill_id);
  return member.attack_skill.get();
}

// Lays out the rule from top to bottom: action, target, user condition, target condition, rating,
// delete. The record must not be null and must outlive the node, which edits it in place.
Node_AutoAction::Node_AutoAction(Node_AutoActionList* owner, Game_Actor* member, RPG::Enemy_Action* record,
                                 const std::vector<int32_t>& skill_ids)
    : Node_BaseItem(item_of(*record, *member), nullptr, false), rule(record), actor(member), list(owner) {
  using namespace node_auto_action;
  // A rule whose skill is no longer in the slots stays in the list but is shown disabled: with
  // skills 3 and 7 offered, a rule for skill 12 is off. Number 1 passes without the search because
  // attack rules carry it.
  enabled = rule->skill_id == 1 || std::find(skill_ids.begin(), skill_ids.end(), rule->skill_id) != skill_ids.end();
  const NodeActionHandler pick = [this](ThreeNode& choice, int32_t index) { changeActionSkill(choice, index); };

  auto action_row = std::make_unique<Node_BaseItem>(item, nullptr, false);
  // The attack must stay the first choice, since changeActionSkill takes position 0 for it and
  // later positions for skills.
  action_row->add_child(std::make_unique<Node_BaseItem>(actor->attack_skill.get(), pick, false));
  for (int32_t number : skill_ids)
    if (const RPG::Skill* skill = SkillOf(number))
      action_row->add_child(std::make_unique<Node_BaseItem>(skill, pick, false));
  add_child(std::move(action_row));
  Spacer(*this);
  const RPG::Skill* skill = RuleSkill(*rule);
  Label(*this, skill ? Traduci::Bersaglio(*skill) : Vocab::rule_attack_target);
  Spacer(*this);
  Label(*this, Vocab::rule_user_condition);
  add_child(std::make_unique<Node_ActionCondition>(list, actor, rule, false));
  Spacer(*this);
  Label(*this, Vocab::rule_target_condition);
  add_child(std::make_unique<Node_ActionCondition>(list, actor, rule, true));
  Spacer(*this);
  // The caption shows the stored rating, and the children offer the numbers from 0 to kMaxRating.
  Node_Menu& rating = add_new_child(Vocab::rule_rating + std::to_string(rule->int_e));
  for (int32_t r = 0; r <= kMaxRating; ++r)
    rating.add_new_child(std::to_string(r), [this](ThreeNode& choice, int32_t index) { changeRating(choice, index); });
  add_new_child(Vocab::rule_delete, [this](ThreeNode& choice, int32_t index) { eliminaAzione(choice, index); });
}

// Switches the rule between the attack and a skill. The path leads to the row that was opened, not
// to the choice in it, and is taken while the old rows still exist.
void Node_AutoAction::changeActionSkill(ThreeNode& choice, int32_t index) {
  const std::vector<int32_t> path = node_auto_action::PathTo(*list, *choice.parent);
  rule->kind = index > 0 ? 1 : 0;
  if (rule->kind == 1) {
    const auto* row = dynamic_cast<const Node_BaseItem*>(&choice);
    const auto* skill = row ? dynamic_cast<const RPG::Skill*>(row->item) : nullptr;
    if (skill) {
      rule->skill_id = skill->id;
      // A skill may bring a model rule, whose conditions and rating replace the current ones.
      // Without a model the rule keeps what it had.
      if (const RPG::Enemy_Action* model = skill->auto_action.get()) {
        rule->basic = model->basic;
        rule->condition_type = model->condition_type;
        rule->condition_param1 = model->condition_param1;
        rule->condition_param2 = model->condition_param2;
        rule->target_condition = model->target_condition;
        rule->int_c = model->int_c;
        rule->int_d = model->int_d;
        rule->int_e = model->int_e;
      }
    }
  } else {
    // Going back to the attack clears both conditions, because those left from a skill may not be
    // offered for it. Condition 0 has no parameter rows.
    rule->skill_id = 1;
    rule->basic = 0;
    rule->condition_type = rule->condition_param1 = rule->condition_param2 = 0;
    rule->target_condition = rule->int_c = rule->int_d = 0;
    rule->int_e = node_auto_action::kNewRating;
  }
  list->rebuild_and_select(path);
}

void Node_AutoAction::changeRating(ThreeNode& choice, int32_t) {
  const std::vector<int32_t> path = node_auto_action::PathTo(*list, *choice.parent);
  // The rating is taken from the text of the chosen row, so those rows must show the bare number.
  rule->int_e = node_auto_action::Number(choice.text);
  list->rebuild_and_select(path);
}

void Node_AutoAction::eliminaAzione(ThreeNode&, int32_t) {
  std::vector<RPG::Enemy_Action>* rules = list->rules();
  if (!rules) return;
  // Searches by address and not by content, since two rules can hold the same values. Erasing
  // moves the later rules down one place, so the other rows' pointers no longer match their rules
  // until the rebuild.
  const auto at = std::find_if(rules->begin(), rules->end(), [this](const RPG::Enemy_Action& r) { return &r == rule; });
  if (at != rules->end()) rules->erase(at);
  Scene_NewInterface* scene = get_scene();
  if (!scene) return;
  // The rebuild removes this node, so the callback holds the list in a local variable and must not
  // capture this.
  Node_AutoActionList* owner = list;
  scene->current = owner;
  scene->repopulate(owner, [scene, owner] {
    // The list remembers which child was selected, and the cursor returns there; without one it
    // stays on the list.
    ThreeNode* selected = owner->sub_menu_selected_node();
    if (!selected) return;
    scene->current = selected;
    scene->set_index(selected->index_on_parent());
  });
}

// Moves the cursor to the list's selected row without rebuilding. Without a scene, a list or a
// selected row it does nothing.
void Node_AutoAction::reposAfterRemoval() {
  Scene_NewInterface* scene = get_scene();
  ThreeNode* selected = list ? list->sub_menu_selected_node() : nullptr;
  if (!scene || !selected) return;
  scene->current = selected;
  scene->set_index(selected->index_on_parent());
}

// --- Node_ActionCondition ---

const platform::Color Node_AutoAction::Node_ActionCondition::actor_colours[4] = {
    platform::Color(64, 200, 255, 255), platform::Color(255, 255, 64, 255), platform::Color(255, 64, 64, 255),
    platform::Color(64, 255, 64, 255)};

// The first children are the title, a spacer, the label and the chooser at position 3; parameter
// rows start at 4. As the chooser keeps its place whatever the kind, reselect can find it again
// after the kind changes.
Node_AutoAction::Node_ActionCondition::Node_ActionCondition(Node_AutoActionList* owner, Game_Actor* member,
                                                            RPG::Enemy_Action* record, bool target)
    : Node_Menu(Traduci::Condizione(*record, target)), rule(record), actor(member), list(owner), is_target(target) {
  using namespace node_auto_action;
  alignment = 1;
  Label(*this, Vocab::rule_condition_title, 1);
  Spacer(*this);
  Label(*this, Vocab::rule_condition_kind);
  build_chooser();
  build_parameters();
}

// True when the action aims at one member: the plain attack, or a skill for one. Only then does
// the target side offer the choices that depend on a particular target. A skill rule whose skill
// is unknown gives false.
bool Node_AutoAction::Node_ActionCondition::gated() const {
  const RPG::Skill* skill = node_auto_action::RuleSkill(*rule);
  return rule->kind == 0 || (skill && skill->for_one());
}

// The order matters, as Traduci::Condition turns the chosen position back into a condition kind.
// Seven entries are common to both sides. The user side adds one at position 7, and a gated target
// side adds five, at 7 to 11.
std::vector<std::string> Node_AutoAction::Node_ActionCondition::chooser_labels() const {
  using node_auto_action::At;
  const RPG::Skill* skill = node_auto_action::RuleSkill(*rule);
  // Count conditions name the members counted: foes for a skill aimed at them, allies for one
  // aimed at friends, foes for the plain attack.
  const int32_t variant = skill ? (skill->for_opponent() ? 0 : 1) : 2;
  const std::string* standing[3] = {&Vocab::formula_text_5, &Vocab::formula_text_6, &Vocab::formula_text_7};
  const std::string* fallen[3] = {&Vocab::formula_text_8, &Vocab::formula_text_9, &Vocab::formula_text_10};
  std::vector<std::string> labels = {
      Vocab::hp_label,
      Vocab::mp_label,
      Vocab::status_description_1,
      Vocab::battle_resource_names.empty() ? std::string() : Vocab::battle_resource_names.front(),
      *standing[variant],
      *fallen[variant],
      Vocab::action_condition_1};
  if (!is_target) {
    labels.push_back(At(Vocab::formula_shared_list, 7));
  } else if (gated()) {
    // Entry 7 of the shared list belongs to the user side, so the target side takes 6 and then 8
    // to 11.
    labels.push_back(At(Vocab::formula_shared_list, 6));
    for (size_t i = 8; i <= 11; ++i) labels.push_back(At(Vocab::formula_shared_list, i));
  }
  return labels;
}

// The closed row shows the current condition in words, and its children are the kinds to choose
// from.
void Node_AutoAction::Node_ActionCondition::build_chooser() {
  Node_Menu& chooser = add_new_child(Traduci::Formula(*rule, is_target));
  const NodeActionHandler handler = [this](ThreeNode& choice, int32_t index) {
    if (is_target)
      changeTargetCondition(choice, index);
    else
      changeUserCondition(choice, index);
  };
  const std::vector<std::string> labels = chooser_labels();
  const RPG::Skill* skill = node_auto_action::RuleSkill(*rule);
  for (size_t position = 0; position < labels.size(); ++position) {
    if (position == size_t(node_auto_action::kResourcePosition)) {
      // A skill that uses an item shows that item here. Otherwise a disabled row holds the place,
      // because leaving it out would shift the later positions and select the wrong kind.
      if (skill && skill->resource_item_id != 0) {
        chooser.add_child(std::make_unique<ThreeNode>(skill->resource_item_id, h_drawResourceInLine, handler));
      } else {
        Node_Menu& none = chooser.add_new_child(labels[position]);
        none.enabled = none.selectable = false;
      }
      continue;
    }
    chooser.add_new_child(labels[position], handler);
  }
}

// Makes a row whose children are the given numbers. The handler picks one of four setters from the
// side and from the flag for the second parameter, and the setter reads the number back from the
// child's text.
ThreeNode& Node_AutoAction::Node_ActionCondition::add_value_row(const std::string& caption,
                                                                const std::vector<int32_t>& values, bool second) {
  Node_Menu& row = add_new_child(caption);
  for (int32_t v : values) {
    row.add_new_child(std::to_string(v), [this, second](ThreeNode& choice, int32_t index) {
      if (is_target)
        second ? changeTargetParam2(choice, index) : changeTargetParam1(choice, index);
      else
        second ? changeParam2(choice, index) : changeParam1(choice, index);
    });
  }
  return row;
}

// The same kinds serve both sides but live in different fields: int_c and int_d are the target's
// two parameters. A kind with no branch below gets no parameter rows.
void Node_AutoAction::Node_ActionCondition::build_parameters() {
  using namespace node_auto_action;
  const int32_t t = is_target ? rule->target_condition : rule->condition_type;
  const int32_t p1 = is_target ? rule->int_c : rule->condition_param1;
  const int32_t p2 = is_target ? rule->int_d : rule->condition_param2;
  const std::string first = At(Vocab::rule_param_captions, 0), second = At(Vocab::rule_param_captions, 1);
  const auto param1 = [this](ThreeNode& choice, int32_t index) {
    is_target ? changeTargetParam1(choice, index) : changeParam1(choice, index);
  };
  // These kinds take a pair of numbers from 0 to 100 in tens.
  if (t == kHp || t == kMp || t == kResource) {
    add_value_row(first + std::to_string(p1), Range(0, 100, 10), false);
    add_value_row(second + std::to_string(p2), Range(0, 100, 10), true);
  } else if (t == kTurns && !is_target) {
    // Turns apply to the user side alone and count from 1.
    add_value_row(first + std::to_string(p1), Range(1, 10, 1), false);
    add_value_row(second + std::to_string(p2), Range(1, 10, 1), true);
  } else if (t == kState) {
    // State ids start at 1. An id outside the table shows icon 0 and no name.
    const RPG::State* held =
        p1 >= 1 && size_t(p1) <= Globals::data_states.size() ? Globals::data_states[size_t(p1 - 1)].get() : nullptr;
    auto row = std::make_unique<Node_Icon>(held ? held->icon_index : 0, held ? held->display_name : std::string());
    for (const auto& state : Globals::data_states) {
      // Unnamed states are skipped, so a choice's position does not tell its state id. That is why
      // the choice carries the state itself as its value.
      if (!state || state->name.empty()) continue;
      auto choice = std::make_unique<Node_Icon>(state->icon_index, state->display_name, param1);
      // The cast stores the pointer as const, the exact type that changeParam1 and
      // changeTargetParam1 ask for.
      choice->SetValue(static_cast<const RPG::State*>(state.get()));
      choice->SetText(state->display_name);
      row->add_child(std::move(choice));
    }
    add_child(std::move(row));
    add_value_row(second + std::to_string(p2), Range(0, 10, 1), true);
  } else if (t == kStanding || t == kFallen) {
    // Counts of members need one number, from 0 to 10.
    add_value_row(first + std::to_string(p1), Range(0, 10, 1), false);
  } else if (t == kActor && is_target) {
    // Actors are numbered from 0 here, unlike states and skills: a parameter of 2 names the third
    // actor. A missing actor gives an empty name.
    const auto name_of = [](int32_t index) {
      if (index < 0 || size_t(index) >= Globals::data_actors.size() || !Globals::data_actors[size_t(index)])
        return std::string();
      return Globals::data_actors[size_t(index)]->name;
    };
    Node_Menu& row = add_new_child(first + name_of(p1));
    for (int32_t i = 0; i < 4; ++i)
      row.add_child(std::make_unique<ThreeNode>(name_of(i), h_drawNodeActorNameWithColor, param1));
  }
}

// Takes the row that was opened, so after the rebuild the cursor is back on it and shows the new
// value.
void Node_AutoAction::Node_ActionCondition::reselect(const ThreeNode& row) {
  list->rebuild_and_select(node_auto_action::PathTo(*list, row));
}

void Node_AutoAction::Node_ActionCondition::changeUserCondition(ThreeNode& choice, int32_t index) {
  rule->condition_type = Traduci::Condition(index, false);
  // The numbers left from another kind may not fit: state 0 does not exist and turns are offered
  // from 1. Both parameters therefore start at 1, while the remaining kinds keep the numbers they
  // had.
  if (rule->condition_type == node_auto_action::kState || rule->condition_type == node_auto_action::kTurns) {
    rule->condition_param1 = 1;
    rule->condition_param2 = 1;
  }
  reselect(*choice.parent);
}

void Node_AutoAction::Node_ActionCondition::changeTargetCondition(ThreeNode& choice, int32_t index) {
  rule->target_condition = Traduci::Condition(index, true);
  if (rule->target_condition == node_auto_action::kState) rule->int_c = rule->int_d = 1;
  // Starts at the first actor, whose index is 0. The second parameter is left alone because this
  // kind has no row for it.
  if (rule->target_condition == node_auto_action::kActor) rule->int_c = 0;
  reselect(*choice.parent);
}

void Node_AutoAction::Node_ActionCondition::changeParam1(ThreeNode& choice, int32_t) {
  // The stored value is itself a pointer, so value_as gives a pointer to a pointer. It is null for
  // the plain number rows, and both levels are tested before use.
  const RPG::State* const* state = choice.value_as<const RPG::State*>();
  if (rule->condition_type == node_auto_action::kState && state && *state)
    rule->condition_param1 = (*state)->id;
  else
    rule->condition_param1 = node_auto_action::Number(choice.text);
  reselect(*choice.parent);
}

void Node_AutoAction::Node_ActionCondition::changeParam2(ThreeNode& choice, int32_t) {
  rule->condition_param2 = node_auto_action::Number(choice.text);
  reselect(*choice.parent);
}

// Reads the choice in three ways: a state by its id, an actor by its position in the row, the rest
// by its text. An actor's text is a name, which Number would turn into 0.
void Node_AutoAction::Node_ActionCondition::changeTargetParam1(ThreeNode& choice, int32_t index) {
  const RPG::State* const* state = choice.value_as<const RPG::State*>();
  if (rule->target_condition == node_auto_action::kState && state && *state)
    rule->int_c = (*state)->id;
  else if (rule->target_condition == node_auto_action::kActor)
    rule->int_c = index;
  else
    rule->int_c = node_auto_action::Number(choice.text);
  reselect(*choice.parent);
}

void Node_AutoAction::Node_ActionCondition::changeTargetParam2(ThreeNode& choice, int32_t) {
  rule->int_d = node_auto_action::Number(choice.text);
  reselect(*choice.parent);
}

int32_t Node_AutoAction::Node_ActionCondition::h_drawResourceInLine(ThreeNode& node,
                                                                    std::optional<platform::Point> point) {
  // Without a point the call only reports the height of the line.
  if (!point) return kLineHeight;
  // The value is an item number counted from 1. If it is out of range nothing is drawn, but the
  // line keeps its height.
  const int32_t* number = node.value_as<int32_t>();
  Window_Smart* w = get_smart_window();
  if (w && number && *number >= 1 && size_t(*number) <= Globals::data_items.size())
    ActorDrawing::draw_item_name(*w, Globals::data_items[size_t(*number - 1)].get(), point->X, point->Y, true);
  return point->Y + kLineHeight;
}

int32_t Node_AutoAction::Node_ActionCondition::h_drawNodeActorNameWithColor(ThreeNode& node,
                                                                            std::optional<platform::Point> point) {
  if (!point) return kLineHeight;
  if (Window_Smart* w = get_smart_window()) {
    // The colour follows the position in the row, which is also the actor's index. Positions past
    // the four colours would keep the current one.
    const int32_t at = node.index_on_parent();
    if (at >= 0 && at < 4) w->font_color = actor_colours[at];
    w->draw_text_now(point->X, point->Y, kNameWidth, kLineHeight, node.text, 0, 1.0f);
    // The colour belongs to the window that other rows draw on too, so it must be put back after
    // the name.
    w->font_color = Window::get_normalFontColor();
  }
  return point->Y + kLineHeight;
}
