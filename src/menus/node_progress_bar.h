#pragma once
// A labelled gauge: the label at the left, the gauge under the whole row and, at its right end, the
// progress as a percentage, as a count, or not at all.
#include <cstdint>
#include <optional>
#include <string>

#include "menus/node_menu.h"

class Node_ProgressBar : public Node_Menu {
 public:
  enum class ShowMode : int32_t { Percentage = 0, Count = 1, None = 2 };

  static constexpr const char* kPercentFormat = "{0}%";
  static constexpr const char* kCountFormat = "{0}/{1}";
  static constexpr int32_t kStatusWidth = 56;
  // The bar is this much narrower than the column, and narrower again by the arrow's room when the
  // row has children.
  static constexpr int32_t kBarMargin = 32;
  static constexpr int32_t kArrowRoom = 24;

  Node_ProgressBar(const std::string& label, int32_t minimum, int32_t maximum, int32_t current,
                   ShowMode mode = ShowMode::Percentage, int32_t colour1 = 0, int32_t colour2 = 0);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;

  int32_t get_current() const { return current; }
  // Stores the value and remakes the status text by the show mode.
  void set_current(int32_t value);
  ShowMode get_showMode() const { return show_mode; }
  // The bar's width in a column of the given width.
  int32_t bar_width() const { return column_width() - kBarMargin - (has_children() ? kArrowRoom : 0); }

  std::optional<std::string> status_text;
  int32_t colour1 = 0, colour2 = 0;
  int32_t maximum = 0, minimum = 0, current = 0;
  ShowMode show_mode = ShowMode::Percentage;
};
