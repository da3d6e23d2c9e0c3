#pragma once
// The main menu's page of the powers the party can cast outside battle: each skill with its cost
// and effect; inside it the party's resources and one target row per member (one row for the
// whole party when the skill hits everyone). Confirming a target row casts the skill on it.
#include <cstdint>
#include <optional>
#include <vector>

#include "menus/node_menu_main_menu.h"

class Game_Actor;
namespace RPG {
class Skill;
}

class Node_Menu_Powers : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 2;

  class Node_CastableSkill;

  Node_Menu_Powers();

  // Enables the skills the party can still cast; the cursor leaves a target list whose skill
  // became unusable.
  static void refreshCureSkillsEnabledState(ThreeNode& page);
};

class Node_Menu_Powers::Node_CastableSkill : public Node_Menu {
 public:
  static constexpr int32_t kHeight = 48;
  static constexpr int32_t kNameWidth = 233;
  static constexpr int32_t kCostIconX = 149;
  static constexpr int32_t kCostX = 10, kCostWidth = 191;
  static constexpr int32_t kMpIcon = 43;
  // A resource's icon is the resource item id plus this.
  static constexpr int32_t kResourceIconBase = 35;
  // The resources block: row pitches with few and with many resources in use.
  static constexpr int32_t kWidePitch = 36, kNarrowPitch = 24, kManyResources = 5;
  static constexpr int32_t kGaugeX = 32, kGaugeWidth = 171;
  static constexpr int32_t kCurrencyX = 34, kCurrencyWidth = 209;
  static constexpr int32_t kAmountX = 64, kAmountWidth = 141, kAmountHeight = 8;
  static constexpr int32_t kResourceKinds = 6;

  class Node_MenuSkillTarget;

  explicit Node_CastableSkill(const RPG::Skill* power);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  int32_t get_height() override { return kHeight; }
  // The resources block's drawer.
  static int32_t h_drawCompactResources(ThreeNode& node, std::optional<platform::Point> point);
  void refresh();
  // The effect line: the owner's damage (negated) in the damage or recovery format.
  std::string effect_text() const;

  const RPG::Skill* skill = nullptr;
  Game_Actor* owner = nullptr;
};

class Node_Menu_Powers::Node_CastableSkill::Node_MenuSkillTarget : public Node_Menu {
 public:
  static constexpr const char* kText = "targets";
  // Row pitches with up to four and with five or more members.
  static constexpr int32_t kWidePitch = 58, kNarrowPitch = 32, kManyMembers = 5;

  Node_MenuSkillTarget(Game_Actor* user, const RPG::Skill* power, std::vector<int32_t> target_ids);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  int32_t get_height() override;
  // Casts the skill on the targets.
  void on_action(ThreeNode& node, int32_t index) override;
  static int32_t pitch();

  std::vector<int32_t> targets;
  Game_Actor* user = nullptr;
  const RPG::Skill* skill = nullptr;
};
