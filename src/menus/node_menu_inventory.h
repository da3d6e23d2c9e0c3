#pragma once
// The main menu's first page: the party's resources with their gauges, then the owned items in
// categories. The categories and their names come from the item dictionary of the game's data
// (keys with the category prefix); an item belongs to the category its category text names.
// Confirming an item with a common event leaves the menu and runs the event on the map.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "menus/node_menu_main_menu.h"

namespace RPG {
class BaseItem;
}

class Node_Menu_Inventory : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 0;
  // Item dictionary keys that name a category start with this.
  static constexpr const char* kCategoryPrefix = "category_";
  // The row of a party that owns no item: the item dictionary's text under this key, or the
  // built-in one.
  static constexpr const char* kEmptyKey = "inventory_empty";
  static constexpr const char* kEmptyText = "No items";
  // Records 1 to 6 are the party's resources (6 is gold).
  static constexpr int32_t kResourceKinds = 6;
  static constexpr int32_t kResourceRowHeight = 36;
  static constexpr int32_t kGaugeX = 32;
  static constexpr int32_t kGaugeWidth = 171;

  // A category: its key, and its name in the current language.
  using Category = std::pair<std::string, std::string>;

  Node_Menu_Inventory();

  // The categories of the item dictionary, in its order, named in the current language.
  static std::vector<Category> categories();
  static std::string empty_text();
  // Items 1 to 6 (not the weapons and armours of those ids): shown in the resource row.
  static bool IsResource(const RPG::BaseItem& record);
  // The category row and its item rows; nothing when the party owns nothing of it but resources.
  void generateItemListNodes(const Category& category);
  // The action of every item row.
  static void combo_click(ThreeNode& node, int32_t index);
  static int32_t h_drawResources(ThreeNode& node, std::optional<platform::Point> point);
};
