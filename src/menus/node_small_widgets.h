#pragma once
// Small rows the pages put between their real rows: an empty gap, the player's name between two
// arena rank badges, and a block of text lines with inline colour and icon codes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menus/node_menu.h"
#include "platform/math_types.h"

class MessageItem;

// An empty gap of a fixed height; the cursor never stops on it.
class Node_Spacer : public Node_Menu {
 public:
  explicit Node_Spacer(int32_t gap);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  int32_t get_height() override { return height_px; }

  int32_t height_px = 0;
};

// A centred name with the player's arena rank badge left and right of it (no badge without a rank).
class Node_UserName : public Node_Menu {
 public:
  static constexpr int32_t kNameWidth = 197;
  static constexpr int32_t kRightBadgeX = 173;

  explicit Node_UserName(std::any shown);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  // The badge index drawn (rank - 1), or none when no badge shows.
  static std::optional<int32_t> badge_index();
};

// Lines of text with control characters: 0 ends the line, 1 and two digits change the colour to that
// palette entry, 9 and four digits put an icon of the icon sheet, 16, four digits and a sixteen-
// character sheet name put an icon of that sheet; 2 to 8 are dropped. The layout is made on the
// first draw and kept.
class Node_Formatted_Text : public Node_Menu {
 public:
  static constexpr char kLineEnd = 0, kColour = 1, kIcon = 9, kNamedIcon = 16;
  static constexpr size_t kColourDigits = 2, kIconDigits = 4, kSheetNameLength = 16;
  // An icon starts this far right of the piece before it.
  static constexpr float kIconGap = 4;

  explicit Node_Formatted_Text(std::vector<std::string> source_lines);
  ~Node_Formatted_Text() override;

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  int32_t get_height() override { return kLineHeight * line_count; }
  void on_newly_shown() override {}

  // Lays the lines out into `pieces` (once).
  void layout();
  // A text piece at (x, y) in the node's current colour.
  std::unique_ptr<MessageItem> make_ttd(int32_t x, int32_t y, int32_t line_height, const std::string& piece) const;
  std::unique_ptr<MessageItem> make_ttd(int32_t x, int32_t y, int32_t line_height, const std::string& piece,
                                        int32_t extra) const;
  static int32_t get_line_y(int32_t line) { return kLineHeight * line; }

  std::vector<std::string> lines;
  int32_t line_count = 1;
  platform::Color colour;
  std::vector<std::unique_ptr<MessageItem>> pieces;
  bool laid_out = false;
};
