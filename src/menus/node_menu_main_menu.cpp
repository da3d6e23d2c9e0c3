/*
 * Handles a row of the menu tree in two passes: without a point it only reports its height, with
 * one it paints the row and returns the y where the next begins. Rows directly under the root are
 * taller than nested ones.
 */
#include "menus/node_menu_main_menu.h"

#include "data/cache.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "platform/texture.h"

Node_Menu_MainMenu::Node_Menu_MainMenu(const std::string& title, int32_t icon_index)
    : Node_Menu(title), icon(icon_index) {}

int32_t Node_Menu_MainMenu::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  const bool top_level = node.parent && !node.parent->parent;
  const int32_t h = top_level ? kPageHeight : kLineHeight;
  if (!point) return h;
  Window_Smart* w = get_smart_window();
  if (!w) return point->Y + h;
  const platform::Color normal = Window::get_normalFontColor();
  // Scales by 128/255 in whole numbers: 255 gives 128 and 200 gives 100.
  const auto half = [](uint8_t v) { return static_cast<uint8_t>(v * 128 / 255); };
  w->font_color = node.enabled ? platform::Color(normal.R, normal.G, normal.B, 255)
                               : platform::Color(half(normal.R), half(normal.G), half(normal.B), 128);
  const int32_t text_y = point->Y + h / 2 - kLineHeight / 2;
  if (icon < 0) {
    w->draw_text_now(point->X, text_y, kTitleWidth, kLineHeight, node.text, 0);
  } else {
    w->draw_text_now(point->X + kIconTextX, text_y, kTitleWidth, kLineHeight, node.text, 0);
    if (!icon_sheet) icon_sheet = RPG::Cache::System(kIconSheetName);
    // The offset of 8 centres the icon in a page row: 8 + 32 + 8 = 48.
    w->draw_icon(icon_sheet.get(), kIconSide, kIconSide, icon, point->X, point->Y + 8, true);
  }
  w->font_color = normal;
  if (node.has_children())
    w->draw_extended_arrow(platform::Vector2(float(point->X), float(text_y)), Scene_NewInterface::arrow_grey);
  return point->Y + h;
}
