#pragma once
// The achievements list of the journal: a progress bar of the achievements completed whose
// children, rebuilt at every populate, are a first row for the journal's own operation, one row per
// achievement with a goal (its medal, coloured once complete, and a description block beside it)
// and, in developer mode, a row for the journal's developer operation.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "menus/node_progress_bar.h"

namespace platform {
class Texture2D;
}
struct AchievementData;

class Node_Achievement : public Node_ProgressBar {
 public:
  // The medal sheet of the system pictures: 32 x 32 cells, cell id - 1 the medal of achievement id
  // and cell id + 79 the same medal locked.
  static constexpr const char* kIconSheet = "achievements";
  static constexpr int32_t kCellSide = 32;
  static constexpr int32_t kLockedOffset = 79;
  static constexpr int32_t kDescriptionHeight = 264;
  static constexpr int32_t kBoxWidth = 197;
  static constexpr int32_t kWrapWidth = 209;
  static constexpr int32_t kGaugeWidth = 185;
  static constexpr int32_t kGaugeColor1 = 10;
  static constexpr int32_t kGaugeColor2 = 3;
  static constexpr const char* kProgressSeparator = " / ";
  // The game switch that mirrors developer mode.
  static constexpr int32_t kDeveloperSwitch = 16;

  explicit Node_Achievement(const std::string& label);

  // The populate callback: rebuilds the rows from the current save's achievements.
  void populateAchiev(ThreeNode& node);
  // The description block of an achievement row; the block's value is the achievement.
  int32_t draw_description(ThreeNode& node, std::optional<platform::Point> point);
  // The medal cell of an achievement: its own when complete, else the locked one.
  static int32_t icon_cell(const AchievementData& achievement);

  // What the first row and the developer row do; the journal page sets them.
  NodeActionHandler first_row_action;
  NodeActionHandler developer_action;
  std::shared_ptr<platform::Texture2D> icon_sheet;
};
