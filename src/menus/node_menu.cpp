/*
 * Supplies the shared behaviour of self-drawing menu rows. The constructors bind the node's draw
 * and action handlers to virtual methods, so the tree calls plain handlers and still reaches a
 * subclass's override. Drawing goes through the current scene's window and is skipped when there
 * is none, while heights are still returned.
 */
#include "menus/node_menu.h"

#include <algorithm>

#include "app/globals.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"

Node_Menu::Node_Menu(std::any label) : ThreeNode(std::move(label)) {
  // The handler captures this, so a row must stay at its address; rows are therefore built on the
  // heap and handed to their parent.
  SetDraw([this](ThreeNode& node, std::optional<platform::Point> point) { return draw_node(node, point); });
}

Node_Menu::Node_Menu(std::any label, bool actionable) : Node_Menu(std::move(label)) {
  if (actionable) SetAction([this](ThreeNode& node, int32_t index) { on_action(node, index); });
}

Node_Menu::Node_Menu(std::any label, NodeActionHandler handler) : Node_Menu(std::move(label)) {
  SetAction(std::move(handler));
}

void Node_Menu::on_action(ThreeNode&, int32_t) {}

Scene_NewInterface* Node_Menu::get_scene() { return dynamic_cast<Scene_NewInterface*>(Globals::get_new_scene()); }

Window_Smart* Node_Menu::get_smart_window() {
  Scene_NewInterface* scene = get_scene();
  return scene ? scene->smart_window.get() : nullptr;
}

void Node_Menu::use_row_color(Window_Smart& w) const {
  w.font_color = enabled ? Window::get_normalFontColor() : Window::disabled_font_color;
}

int32_t Node_Menu::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return get_height();
  if (Window_Smart* w = get_smart_window()) {
    use_row_color(*w);
    // A row with children keeps its text clear of the expansion arrow.
    int32_t box = column_width() - kTextMargin;
    // In a column 300 wide the box is 252, cut further if the arrow's offset less the gap is
    // smaller.
    if (node.has_children()) box = std::min(box, Window_Smart::kArrowOffset.X - kArrowGap);
    w->draw_text_now(point->X, point->Y, box, kLineHeight, node.text, alignment);
    w->font_color = Window::get_normalFontColor();
    if (node.has_children())
      w->draw_extended_arrow(platform::Vector2(float(point->X), float(point->Y)), Scene_NewInterface::arrow_grey);
  }
  return point->Y + get_height();
}

Node_Menu& Node_Menu::add_new_child(const std::string& label, NodeActionHandler handler) {
  // Without a handler the one-argument constructor is used, which leaves the action unset.
  auto row = handler ? std::make_unique<Node_Menu>(label, std::move(handler)) : std::make_unique<Node_Menu>(label);
  return static_cast<Node_Menu&>(add_child(std::move(row)));
}

std::vector<Node_Menu*> Node_Menu::add_new_childs(const std::function<std::string(int32_t)>& namer, int32_t count,
                                                  const NodeActionHandler& handler, bool select_acts) {
  std::vector<Node_Menu*> rows;
  for (int32_t i = 0; i < count; ++i) {
    Node_Menu& row = add_new_child(namer(i), handler);
    // The handler is copied into each row; the returned pointers are borrowed, as this node owns
    // the rows.
    row.act_on_select = select_acts;
    rows.push_back(&row);
  }
  return rows;
}
