// The node-tree scene's drawing: one column per level of the selected path, and the generic row
// drawers pages hand to their nodes.
#include <algorithm>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "platform/graphics_device.h"
#include "ui/window_message.h"
#include "ui/window_text_input.h"

namespace scene_new_interface_draw {

// The colour at alpha 128 (each channel scaled alike).
platform::Color HalfAlpha(platform::Color c) {
  // The product is worked out as int, so it cannot overflow a byte; the division rounds down, so
  // 255 gives 128 and 100 gives 50.
  const auto scale = [](uint8_t v) { return static_cast<uint8_t>(v * 128 / 255); };
  return platform::Color(scale(c.R), scale(c.G), scale(c.B), scale(c.A));
}

}  // namespace scene_new_interface_draw

// Binds a member row drawer to this scene so that a node can hold it as a plain callback. The
// lambda keeps the bare this pointer, so a node holding it must not be drawn after the scene is
// gone.
Scene_NewInterface::DrawHandler Scene_NewInterface::drawer(
    int32_t (Scene_NewInterface::*handler)(ThreeNode&, std::optional<platform::Point>)) {
  return [this, handler](ThreeNode& node, std::optional<platform::Point> point) {
    return (this->*handler)(node, point);
  };
}

void Scene_NewInterface::draw() {
  if (Globals::graphics_device) Globals::graphics_device->Clear(platform::Color::Black());
}

// The tree is drawn in a sprite batch of its own under tree_lock, which is released before the two
// overlay windows are drawn. The windows come last so that they cover the columns.
void Scene_NewInterface::post_draw() {
  Scene_Base::post_draw();
  if (tree_ready) {
    std::lock_guard lock(tree_lock);
    Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::FrontToBack);
    draw_columns();
    if (Globals::sprite_batch && Globals::sprite_batch->drawing()) Globals::sprite_batch->End();
  }
  if (message_window->visible) DrawOverlayWindow(*message_window);
  if (text_input_window && text_input_window->visible) DrawOverlayWindow(*text_input_window);
}

// Walks from the root along the selected children and draws the children of each node as one
// column. The rows drawn are collected anew in drawn_rows, against which update_touches tests the
// fingers, so a row not drawn here cannot be tapped. Starting at -columns_x makes the slide: with
// columns_x at 100 and a first width of 200, the columns start at -100 and 100.
void Scene_NewInterface::draw_columns() {
  drawn_rows.clear();
  Window_Smart& w = *smart_window;
  const uint8_t own_cursor = transition_out ? 0 : w.get_cursor_alpha();
  const uint8_t remembered = w.get_cursor_alpha();
  // With no current node, or with the root as current, column is null and the window keeps its
  // opacities as they are.
  ThreeNode* column = current ? current->parent : nullptr;
  int32_t x = -columns_x;
  for (ThreeNode* node = root.get(); node && node->has_children(); node = node->sub_menu_selected_node()) {
    if (column) {
      if (node == column) {
        w.set_back_opacity(column_back_opacities[0]);
        w.set_cursor_alpha(own_cursor);
      } else if (node == current) {
        // This column previews the children of the row under the cursor; its back opacity depends
        // on whether the cursor could enter it.
        w.set_back_opacity(column_back_opacities[node->any_child_selectable() ? 2 : 1]);
        w.set_cursor_alpha(kChildCursorOpacity);
      } else {
        w.set_back_opacity(column_back_opacities[3]);
        // Columns left of the cursor's own keep a faint cursor marking the path taken; columns
        // deeper than the preview show none, and neither do any of these while the scene closes.
        w.set_cursor_alpha(node->depth < current->depth && !transition_out ? kAncestorCursorOpacity : 0);
      }
    }
    w.Draw(node->width, x, *node, &drawn_rows);
    // A node with children_below leaves x alone, so the next level starts at the same x as this
    // one.
    if (!node->children_below) x += node->width;
    // The window is shared by all columns, so the alpha read before the loop is put back after
    // each.
    w.set_cursor_alpha(remembered);
  }
}

// --- Generic drawers ---

int32_t Scene_NewInterface::h_drawNodeName(ThreeNode& node, std::optional<platform::Point> point) {
  // Row drawers have two uses: without a point they only measure and return the height, with one
  // they draw and return the y just below the row. Both must agree, or the rows would overlap or
  // gap.
  if (!point) return kRowHeight;
  Window_Smart& w = *smart_window;
  w.font_color = node.enabled ? Window::get_normalFontColor() : Window::disabled_font_color;
  w.draw_text_now(point->X, point->Y, kNameWidth, kRowHeight, node.text, 0);
  w.font_color = Window::get_normalFontColor();
  return point->Y + kRowHeight;
}

int32_t Scene_NewInterface::h_drawNodeNameCentered(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return kRowHeight;
  Window_Smart& w = *smart_window;
  w.font_color = node.enabled ? Window::get_normalFontColor() : Window::disabled_font_color;
  w.draw_text_now(point->X, point->Y, kNameWidth, kRowHeight, node.text, 1);
  w.font_color = Window::get_normalFontColor();
  return point->Y + kRowHeight;
}

int32_t Scene_NewInterface::h_drawNodeNameWithArrow(ThreeNode& node, std::optional<platform::Point> point) {
  // Rows directly under the root are pages and use their own height.
  const int32_t h = node.parent && node.parent == root.get() ? kPageRowHeight : kRowHeight;
  if (!point) return h;
  Window_Smart& w = *smart_window;
  const platform::Color normal = Window::get_normalFontColor();
  w.font_color = node.enabled ? normal : scene_new_interface_draw::HalfAlpha(normal);
  // Centres the text line within the row; for an ordinary row the two halves cancel and top is
  // point->Y.
  const int32_t top = point->Y + h / 2 - kRowHeight / 2;
  w.draw_text_now(point->X + 2, top, kArrowNameWidth, kRowHeight, node.text, 0);
  w.font_color = normal;
  check_for_expansion_arrow(node, point->X, top);
  return point->Y + h;
}

int32_t Scene_NewInterface::h_drawMultilineText(ThreeNode& node, std::optional<platform::Point> point) {
  const auto* list = node.value_as<std::vector<std::string>>();
  // The node's own text stands in when its value is not a list of strings. The one-line list is a
  // named local because lines refers to it until the end of the method. An empty list gives height
  // 0 and draws nothing.
  const std::vector<std::string> single = list ? std::vector<std::string>{} : std::vector<std::string>{node.text};
  const std::vector<std::string>& lines = list ? *list : single;
  const auto height = static_cast<int32_t>(lines.size()) * kRowHeight;
  if (!point) return height;
  Window_Smart& w = *smart_window;
  w.font_color = node.enabled ? Window::get_normalFontColor() : Window::disabled_font_color;
  int32_t y = point->Y;
  for (const std::string& line : lines) {
    w.draw_text_now(point->X, y, kNameWidth, kRowHeight, line, 0);
    y += kRowHeight;
  }
  w.font_color = Window::get_normalFontColor();
  return point->Y + height;
}

void Scene_NewInterface::check_for_expansion_arrow(ThreeNode& node, int32_t x, int32_t y) {
  if (!node.has_children()) return;
  smart_window->draw_extended_arrow(platform::Vector2(float(x), float(y)),
                                    &node == current ? platform::Color::White() : arrow_grey);
}
