#pragma once
// Rows that put game records into node-tree menus: an item, weapon or armour row with an optional
// count and description block, and a row that leaves the menu and runs a common event on the map.
#include <cstdint>
#include <optional>
#include <string>

#include "menus/node_menu.h"

namespace RPG {
class BaseItem;
}

class Node_BaseItem : public Node_Menu {
 public:
  static constexpr int32_t kCountWidth = 201;
  static constexpr int32_t kNameWidthWithCount = 209;
  static constexpr int32_t kNameWidth = 233;
  // Description blocks wrap to this width.
  static constexpr int32_t kDescriptionWidth = 209;

  explicit Node_BaseItem(const RPG::BaseItem* record, NodeActionHandler handler = nullptr,
                         bool with_description = false);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;

  // A count above 1 turns the count on; nothing turns it off.
  void set_count(int32_t n);
  int32_t get_count() const { return count; }

  // The description block's drawer: wraps the item's description the first time it draws, keeps
  // the lines as the block's value and has the row measured again.
  static int32_t h_drawItemDescription(ThreeNode& node, std::optional<platform::Point> point);

  const RPG::BaseItem* item = nullptr;
  bool show_count = false;
  int32_t count = 0;
};

// Leaves the menu; the map then runs the common event.
class Node_CommonEvent : public Node_Menu {
 public:
  Node_CommonEvent(const std::string& label, int32_t event_id);
  void on_action(ThreeNode& node, int32_t index) override;

  int32_t common_event_id = 0;
};
