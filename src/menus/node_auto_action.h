#pragma once
// The auto-battle rule editor: the ordered rules of a member's current class, each an action (the
// plain attack or a slotted skill), a condition on the user, a condition on the target and a weight.
// The nodes edit the class's rule records in place; every edit rebuilds the list (the texts that
// show values are made when a node is built) and puts the cursor back on the row it came from.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menus/node_base_item.h"
#include "menus/node_menu.h"

class Game_Actor;
namespace RPG {
class Enemy_Action;
class Skill;
}  // namespace RPG

class Node_AutoActionList : public Node_Menu {
 public:
  Node_AutoActionList(Game_Actor* member, const std::string& label);

  // Populates the list the first time the cursor reaches it.
  void on_action(ThreeNode& node, int32_t index) override;
  void on_populate_battleAutoconfig(ThreeNode& node);
  // The add-rule entry's handler: a new rule at the end, selected.
  void aggiungiAction(ThreeNode& node, int32_t index);
  // The rules' action choices: the skills of the class's active and item slots, by priority.
  std::vector<int32_t> offered_skill_ids() const;
  // The rule list the editor works on, or null.
  std::vector<RPG::Enemy_Action>* rules() const;
  // Rebuilds the list, then selects the rows along `path` from the list down and makes the last one
  // the scene's current node.
  void rebuild_and_select(std::vector<int32_t> path);

  Game_Actor* actor = nullptr;
  bool populated = false;
};

class Node_AutoAction : public Node_BaseItem {
 public:
  static constexpr int32_t kSpacer = 8;
  static constexpr int32_t kMaxRating = 10;

  class Node_ActionCondition;

  Node_AutoAction(Node_AutoActionList* owner, Game_Actor* member, RPG::Enemy_Action* record,
                  const std::vector<int32_t>& skill_ids);

  void changeActionSkill(ThreeNode& choice, int32_t index);
  void changeRating(ThreeNode& choice, int32_t index);
  void eliminaAzione(ThreeNode& choice, int32_t index);
  void reposAfterRemoval();
  // The item a rule shows: its skill, or the member's plain attack.
  static const RPG::BaseItem* item_of(const RPG::Enemy_Action& rule, const Game_Actor& member);

  RPG::Enemy_Action* rule = nullptr;
  Game_Actor* actor = nullptr;
  Node_AutoActionList* list = nullptr;
};

class Node_AutoAction::Node_ActionCondition : public Node_Menu {
 public:
  // The chooser's positions: 0 to 6 everywhere, then 7 the user's turns, or on the target side
  // (attack or single-target skill) 7 the actor and 8 to 11 the lowest and highest hp and mp.
  static constexpr int32_t kCommonChoices = 7, kTargetChoices = 12;
  static constexpr int32_t kNameWidth = 209;
  static const platform::Color actor_colours[4];

  Node_ActionCondition(Node_AutoActionList* owner, Game_Actor* member, RPG::Enemy_Action* record, bool target);

  // The chooser's labels, by position (position 3 is drawn as the skill's resource when it has one).
  std::vector<std::string> chooser_labels() const;
  // Whether the target chooser offers positions 7 to 11: the attack or a single-target skill.
  bool gated() const;

  void changeUserCondition(ThreeNode& choice, int32_t index);
  void changeTargetCondition(ThreeNode& choice, int32_t index);
  void changeParam1(ThreeNode& choice, int32_t index);
  void changeParam2(ThreeNode& choice, int32_t index);
  void changeTargetParam1(ThreeNode& choice, int32_t index);
  void changeTargetParam2(ThreeNode& choice, int32_t index);
  static int32_t h_drawResourceInLine(ThreeNode& node, std::optional<platform::Point> point);
  static int32_t h_drawNodeActorNameWithColor(ThreeNode& node, std::optional<platform::Point> point);

  RPG::Enemy_Action* rule = nullptr;
  Game_Actor* actor = nullptr;
  Node_AutoActionList* list = nullptr;
  bool is_target = false;

 private:
  void build_chooser();
  void build_parameters();
  // A row of the captioned value whose children are `values` as texts, all with `handler`.
  ThreeNode& add_value_row(const std::string& caption, const std::vector<int32_t>& values, bool second);
  // After an edit: rebuild and select this condition's row `row`.
  void reselect(const ThreeNode& row);
};
