#pragma once
// One row of a node-tree menu. A node carries a text and the value it was made from, a draw handler
// that both measures the row (called without a point) and draws it (called with one), an action run
// when the row is confirmed, optional up, down and left hooks, and an optional populate callback
// that refills its children whenever the node is populated again. The node-tree scene shows the
// children of every node on the selected path as side-by-side columns.
//
// A node owns its children. Trees are built, changed and drawn on the game thread only; a populate
// callback runs under the scene's tree lock.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math_types.h"

class ThreeNode;
class Scene_NewInterface;

// Measures (no point: returns the row's height) or draws the row with its top-left corner at the
// point (returns the y below the drawn row).
using NodeDrawHandler = std::function<int32_t(ThreeNode& node, std::optional<platform::Point> point)>;
// Runs when the row is confirmed: the node and its index in its parent.
using NodeActionHandler = std::function<void(ThreeNode& node, int32_t index)>;
// An up, down or left hook: true when it handled the move, so the scene does nothing more.
using NodeMoveHandler = std::function<bool(ThreeNode& node, int32_t index)>;
using NodePopulateCallback = std::function<void(ThreeNode& node)>;

// Where a column drew one of its rows, in menu-area pixels: the column's node and the row's index.
struct DrawnNodeRow {
  ThreeNode* column = nullptr;
  int32_t index = 0;
  platform::Rectangle rect;
};

class ThreeNode {
 public:
  // The width of a column unless a node says otherwise.
  static constexpr int32_t kDefaultWidth = 233;
  // The height of a row without a draw handler.
  static constexpr int32_t kLineHeight = 24;
  // The scrolling viewport of a column without a fixed height, and the part of a fixed height
  // that rows may fill.
  static constexpr int32_t kViewportHeight = 392;
  static constexpr int32_t kFixedHeightMargin = 24;
  // A row starting less than this below the top row counts as the top row when scrolling.
  static constexpr int32_t kScrollSlack = 12;
  // What the debugging dump indents each level with.
  static constexpr const char* kDumpIndent = "  ";

  explicit ThreeNode(std::any value, NodeDrawHandler draw = nullptr, NodeActionHandler action = nullptr);
  virtual ~ThreeNode();
  ThreeNode(const ThreeNode&) = delete;
  ThreeNode& operator=(const ThreeNode&) = delete;

  // A text becomes both the text and the value; another value is kept and its text shown (numbers
  // as digits, anything else with no text of its own as an empty text, which SetText may replace).
  void SetValue(std::any new_value);
  void SetText(std::string new_text) { text = std::move(new_text); }
  void SetDraw(NodeDrawHandler handler) { draw = std::move(handler); }
  void SetAction(NodeActionHandler handler);
  // The value as a T, or null when it holds something else.
  template <class T>
  const T* value_as() const {
    return std::any_cast<T>(&value);
  }

  // Children.
  ThreeNode& add_child(std::unique_ptr<ThreeNode> child);
  ThreeNode& get_child(int32_t i) const;
  int32_t get_child_index(const ThreeNode* child) const;
  int32_t index_on_parent() const;
  int32_t child_count() const { return static_cast<int32_t>(children.size()); }
  // Moves the child at `from` to `to`.
  void Swap(int32_t from, int32_t to);
  void clear();
  bool any_child_selectable() const;
  bool has_children() const { return !children.empty(); }

  // Runs the action with this node and its index; false when there is none.
  bool execute();
  bool on_up();
  bool on_down();
  bool on_left();
  // Called by the scene on a node that has just become selected and on its selected descendants.
  virtual void on_newly_shown() {}

  // The layout pass: refills the children through the populate callback, places and measures them.
  void populate(Scene_NewInterface& scene);

  int32_t get_sub_menu_index() const { return sub_menu_index_; }
  // Selects a child and scrolls the column so that it stays in view.
  void set_sub_menu_index(int32_t index);
  // The selected child, or null when the index is not below the child count.
  ThreeNode* sub_menu_selected_node() const;
  // The height of the scrolling viewport of this node's column.
  int32_t viewport_height() const { return max_height < 1 ? kViewportHeight : max_height - kFixedHeightMargin; }
  // True when `node` is this node or lies below it.
  bool is_ancestor_of(const ThreeNode* node) const;

  std::string ToString() const { return ToString(0); }
  std::string ToString(int32_t level) const;

  std::string text;
  std::any value;
  NodeDrawHandler draw;
  NodeActionHandler action;
  NodeMoveHandler on_up_handler, on_down_handler, on_left_handler;
  NodePopulateCallback populate_callback;
  std::vector<std::unique_ptr<ThreeNode>> children;
  ThreeNode* parent = nullptr;
  int32_t scroll_top = 0;
  int32_t height = 0;
  int32_t y = -1;
  int32_t children_height = 0;
  int32_t depth = 0;
  int32_t width = kDefaultWidth;
  bool act_on_select = false;
  bool selectable = true;
  bool enabled = true;
  // Unique in the process, increasing in creation order.
  int32_t id = 0;
  // The node's column is drawn below its own column instead of to its right.
  bool children_below = false;
  // 1 or more: the fixed height of the node's column; 0: as high as its rows.
  int32_t max_height = 0;
  // Set whenever an action is given; never cleared.
  bool has_action = false;

 private:
  // The scrolling rule, applied whenever the selection is set.
  void scroll_to_selection();

  int32_t sub_menu_index_ = 0;
};
