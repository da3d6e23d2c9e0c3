#pragma once
// A skill row: the skill's icon and name and, when asked for, a description block beside it (a
// child the cursor cannot enter, shown in the next column while the row is selected). The full
// block tells what the skill does, whom it aims at, its description, cost, damage, elements and
// states; the compact block the same in less room, with a description that scrolls three lines at
// a time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menus/node_menu.h"

class Game_Battler;
namespace RPG {
class Skill;
}

class Node_Skill : public Node_Menu {
 public:
  // 0 no block; 1 the compact block (the arena's power set-up); 2 the full block (class change and
  // encyclopedia).
  enum SkillDescriptionMode : int32_t { NoDescription = 0, CompactDescription = 1, FullDescription = 2 };

  static constexpr int32_t kFullHeight = 348;
  static constexpr int32_t kCompactHeight = 172;
  static constexpr int32_t kDescriptionWidth = 209;
  static constexpr int32_t kRowWidth = 233;
  static constexpr int32_t kMpIcon = 43;
  static constexpr int32_t kHealIcon = 1991;
  static constexpr int32_t kMpHealIcon = 1992;
  static constexpr int32_t kMinElementIcons = 3;
  // What the cost line shows: the mp cost, and nothing to pay.
  static constexpr const char* kMpCostPattern = "{0}";
  static constexpr const char* kNoCostText = "-";
  // The compact block shows this many description lines, moving on by one every so many draws.
  static constexpr int32_t kCompactLines = 3;
  static constexpr int32_t kCompactScrollFrames = 91;
  static constexpr int32_t kCompactLineSpacing = 20;
  // The description's first line; the third must end inside the block's window.
  static constexpr int32_t kCompactTextTop = 118;

  // `actor`: the battler whose page the row is on; its damage is shown instead of the base damage.
  Node_Skill(const RPG::Skill* skill, NodeActionHandler action = nullptr,
             SkillDescriptionMode mode = NoDescription, const Game_Battler* actor = nullptr);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;

  // The two description drawers; the block's value is the skill.
  static int32_t h_drawSkillDescription(ThreeNode& node, std::optional<platform::Point> point);
  static int32_t h_drawSkillDescriptionCompact(ThreeNode& node, std::optional<platform::Point> point);

  // The damage a block shows: the holder's damage with the skill when the row has one, else the
  // skill's base damage (negative heals).
  static int32_t shown_damage(const ThreeNode& block);
  // The first line the compact block shows of a description of `line_count` lines at this draw;
  // every draw counts towards the next step of the window all compact blocks share.
  static int32_t compact_first_line(int32_t line_count);
  // The shared window back at the top.
  static void ResetCompactWindow();

  const RPG::Skill* skill = nullptr;
  const Game_Battler* actor = nullptr;

 private:
  static int32_t compact_top_;
  static int32_t compact_timer_;
};
