#pragma once
// A row that draws itself: its draw and action handlers are bound to its own virtual operations,
// so a kind of row only overrides draw_node, get_height and on_action. Every widget, every main
// menu page and the item, skill, achievement and common-event rows derive from it. (The virtual
// operations carry other names than the node's handler fields `draw` and `action` they fill.)
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menus/three_node.h"

class Scene_NewInterface;
class Window_Smart;

class Node_Menu : public ThreeNode {
 public:
  // Text boxes are this much narrower than the column.
  static constexpr int32_t kTextMargin = 48;
  // Pixels between a row's text and its expansion arrow.
  static constexpr int32_t kArrowGap = 8;

  explicit Node_Menu(std::any label);
  Node_Menu(std::any label, bool actionable);
  Node_Menu(std::any label, NodeActionHandler handler);

  // Measures (no point) or draws the row; the default draws the text and, with children, the arrow.
  virtual int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point);
  virtual int32_t get_height() { return kLineHeight; }
  virtual void on_action(ThreeNode& node, int32_t index);

  // The node-tree scene on top of the stack (or being built), else null, and its window.
  static Scene_NewInterface* get_scene();
  static Window_Smart* get_smart_window();

  // A plain row appended as a child.
  Node_Menu& add_new_child(const std::string& label, NodeActionHandler handler = nullptr);
  // `count` rows named by `namer` for 0 to count - 1, all with the same action (its index tells
  // which fired) and act-on-select as given.
  std::vector<Node_Menu*> add_new_childs(const std::function<std::string(int32_t)>& namer, int32_t count,
                                         const NodeActionHandler& handler, bool select_acts = true);

  // The width of the column the row is drawn in.
  int32_t column_width() const { return parent ? parent->width : kDefaultWidth; }

  // 0 left, 1 centred, 2 right.
  int32_t alignment = 0;

 protected:
  // The window's text colour for this row: normal, or the disabled colour.
  void use_row_color(Window_Smart& w) const;
};
