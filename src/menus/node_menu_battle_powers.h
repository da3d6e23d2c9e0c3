#pragma once
// The main menu's page of the skills each member takes into battle: per member a summary of the
// class's equipped skills; inside it the member's auto-battle rules, then for each slot kind a bar
// of the free slots and one row per slot. Entering a slot lists the skills that fit it; choosing one
// equips it, confirming a filled slot empties it. The arena hub builds member nodes of its own,
// with the member's name in place of the rules.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "menus/node_menu_main_menu.h"

class Game_Actor;
class Game_Class;
class Game_Class_Slot;
namespace RPG {
class Skill;
}

class Node_Menu_BattlePowers : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 3;
  static constexpr const char* kNotAnActorText = "battle powers page: a party member is not an actor: ";
  static constexpr const char* kMissingMemberText = "none";
  static constexpr const char* kSeparatorText = " / ";

  Node_Menu_BattlePowers();
};

class Node_ActorPowers : public Node_Menu {
 public:
  static constexpr int32_t kHeight = 96;
  static constexpr int32_t kClassNameWidth = 201;
  static constexpr int32_t kCaptionWidth = 78;
  static constexpr int32_t kIconsX = 82, kIconStep = 25;
  // The first slot row is selected at first.
  static constexpr int32_t kFirstSlotRow = 2;

  class Node_SlotBar;
  class Node_PowerConfig;

  Node_ActorPowers(Game_Actor* member, bool with_rules);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  int32_t get_height() override { return kHeight; }
  // The rule list (or name row), the bars and the slots of the member's current class. The rows
  // stay for the life of the node: a repopulate re-measures the bars and refills the slot lists.
  void build_rows();

  Game_Actor* actor = nullptr;
  bool with_rules = true;
};

class Node_ActorPowers::Node_SlotBar : public Node_Menu {
 public:
  static constexpr int32_t kCaptionWidth = 96;
  static constexpr int32_t kNumbersWidth = 44;
  static constexpr int32_t kGaugeColour1 = 20, kGaugeColour2 = 21;

  Node_SlotBar(const std::string& caption, int32_t slots, int32_t filled);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  int32_t free_slots() const { return total - used; }
  // The numbers at the right: the slots filled out of the slots of the kind.
  std::string numbers() const;

  int32_t used = 0;
  int32_t total = 0;
  // Counts the slots again; run each time the bar is measured.
  std::function<void(Node_SlotBar&)> recount;
};

class Node_ActorPowers::Node_PowerConfig : public Node_Menu {
 public:
  static constexpr int32_t kColumnHeight = 204;
  static constexpr int32_t kRowWidth = 233;
  static const platform::Color arrow_colour;

  Node_PowerConfig(Game_Actor* member, Game_Class* owner, const Game_Class_Slot* held);

  // Fills the slot's list with the skills that fit it.
  void on_populate_slot_node(ThreeNode& node);
  // One skill of the list; `free` when no slot of the class holds it.
  void AddSkill(Game_Actor* member, const RPG::Skill* skill, bool free);
  // The skill ids the list offers, in order (the held skill first).
  std::vector<int32_t> candidates() const;
  void on_action(ThreeNode& node, int32_t index) override { uneqipSkill(node, index); }
  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  void check_for_expansion_arrow(ThreeNode& node, int32_t x, int32_t y);
  void equipSkill(ThreeNode& choice, int32_t index);
  void uneqipSkill(ThreeNode& node, int32_t index);

  Game_Actor* actor = nullptr;
  Game_Class* game_class = nullptr;
  // One of the class's slots, read here and changed through the class.
  const Game_Class_Slot* slot = nullptr;
};
