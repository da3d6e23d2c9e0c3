/*
 * Keeps a labelled gauge's value and its status text together and draws both in the node's column.
 * The constructor goes through set_current, which remakes the text, and draw_node reads the stored
 * text back. Writing straight to current moves the gauge but leaves the old text standing.
 */
#include "menus/node_progress_bar.h"

#include <algorithm>

#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "ui/actor_drawing.h"
#include "util/ext_generic.h"

Node_ProgressBar::Node_ProgressBar(const std::string& label, int32_t low, int32_t high, int32_t start, ShowMode mode,
                                   int32_t first_colour, int32_t second_colour)
    : Node_Menu(label), maximum(high), minimum(low), show_mode(mode) {
  // This reads maximum, minimum and show_mode, which the initialiser list has already filled.
  set_current(start);
  colour1 = first_colour;
  colour2 = second_colour;
}

void Node_ProgressBar::set_current(int32_t amount) {
  current = amount;
  const int32_t range = maximum - minimum;
  switch (show_mode) {
    case ShowMode::Percentage:
      // The product is taken in 64 bits so that a large value cannot overflow, and the divisor is
      // at least 1 for an empty range. With limits 0 and 8, a value of 3 gives 300 / 8 = 37, shown
      // as 37%.
      status_text = Ext_Generic::Format(kPercentFormat, {std::to_string(int64_t{current} * 100 / std::max(range, 1))});
      break;
    case ShowMode::Count:
      status_text = Ext_Generic::Format(kCountFormat, {std::to_string(current), std::to_string(range)});
      break;
    default:
      status_text.reset();
  }
}

int32_t Node_ProgressBar::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return get_height();
  if (Window_Smart* w = get_smart_window()) {
    const int32_t bar = bar_width();
    if (node.has_children())
      w->draw_extended_arrow(platform::Vector2(float(point->X), float(point->Y)), Scene_NewInterface::arrow_grey);
    ActorDrawing::draw_generic_gauge(*w, point->X, point->Y, bar, maximum - minimum, current - minimum, colour1,
                                     colour2);
    use_row_color(*w);
    if (status_text)
      w->draw_text_now(point->X + bar - kStatusWidth, point->Y, kStatusWidth, kLineHeight, *status_text, 2);
    w->draw_text_now(point->X, point->Y, bar - kStatusWidth, kLineHeight, node.text, 0);
    w->font_color = Window::get_normalFontColor();
  }
  return point->Y + get_height();
}
