#pragma once
// A page of the main menu (and of other node-tree scenes that declare pages, such as the arena
// hub): a titled row with an icon of the menu icon sheet, whose subtree is the page. A page's
// constructor adds its rows; content that changes while the menu is open hangs under nodes with a
// populate callback and is rebuilt through the scene's repopulate.
#include <cstdint>
#include <memory>
#include <string>

#include "menus/node_menu.h"

namespace platform {
class Texture2D;
}

class Node_Menu_MainMenu : public Node_Menu {
 public:
  // The menu icon sheet among the system pictures: 32 x 32 cells.
  static constexpr const char* kIconSheetName = "menu_icons";
  static constexpr int32_t kIconSide = 32;
  static constexpr int32_t kTitleWidth = 153;
  static constexpr int32_t kIconTextX = 44;
  static constexpr int32_t kPageHeight = 48;

  // A negative icon draws none.
  Node_Menu_MainMenu(const std::string& title, int32_t icon_index);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;

  // Loaded when the row is first drawn.
  std::shared_ptr<platform::Texture2D> icon_sheet;
  int32_t icon = -1;
};
