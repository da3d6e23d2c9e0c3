#pragma once
// The small self-drawing rows pages build menus from: icon rows, on/off toggles, a multiple
// choice, a block of text lines (optionally scrolling by itself), a numeric up/down, a slider and a
// row that shows a live value.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/node_menu.h"

namespace platform {
class Texture2D;
}

// An icon at the left and the label to its right; the icon comes from the system icon sheet or
// from a sheet of its own with cells of any size.
class Node_Icon : public Node_Menu {
 public:
  static constexpr int32_t kTextX = 34;
  static constexpr int32_t kLabelWidth = 172;
  // A custom sheet's cell sits this much lower in the row.
  static constexpr int32_t kCustomCellTop = 2;

  Node_Icon(int32_t icon, const std::string& label, NodeActionHandler handler = nullptr);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  int32_t get_height() override { return row_height; }

  void set_icon_file_name(const std::string& name);
  // The cell width of a custom sheet; the text moves right of it.
  void set_ww(int32_t cell_width);
  // The cell height of a custom sheet; the row grows to hold it and the text centres beside it.
  void set_hh(int32_t cell_height);

  std::shared_ptr<platform::Texture2D> icon_sheet;
  std::string icon_file_name;
  int32_t row_height = kLineHeight;
  int32_t ww = 24, hh = 24;
  int32_t text_x = kTextX;
  int32_t text_y = 0;
  int32_t icon = 0;
  // The label greys with a disabled row only when this is set.
  bool dim_text = false;
};

// An on/off row: confirming flips the setting; the mark shows the state read last.
class Node_Toggle : public Node_Menu {
 public:
  static constexpr platform::Point kMarkOffset{185, 6};
  // Room between the end of the label and the mark.
  static constexpr int32_t kMarkGap = 6;

  Node_Toggle(const std::string& label, std::function<bool()> getter, std::function<void(bool)> setter);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  void on_action(ThreeNode& node, int32_t index) override;
  bool get_state() const { return state; }

  std::function<bool()> getter;
  std::function<void(bool)> setter;
  bool state = false;
};

// A row whose children are the options; the action runs as soon as the cursor reaches an option.
class Node_MultiChoice : public Node_Menu {
 public:
  using NameGenerator = std::function<std::string(int32_t)>;

  Node_MultiChoice(const std::string& label, const NameGenerator& namer, int32_t count, int32_t selected,
                   const NodeActionHandler& handler);

  // Fills the options: rows drawn by `draw` when given, else self-drawing rows.
  void generateListNodes(const NameGenerator& namer, int32_t count, const NodeActionHandler& handler,
                         const NodeDrawHandler& row_draw = nullptr, bool select_acts = true);
};

// A block of text lines. With auto_scroll and more than 15 lines, a 15-line window moves down by
// one line every 90 draws and starts over at the top.
class Node_Multiline : public Node_Menu {
 public:
  static constexpr int32_t kVisibleLines = 15;
  static constexpr int32_t kScrollFrames = 90;

  explicit Node_Multiline(std::vector<std::string> text_lines);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  int32_t get_height() override { return visible_lines() * kLineHeight; }
  void on_newly_shown() override;
  int32_t visible_lines() const { return std::min(static_cast<int32_t>(lines.size()), kVisibleLines); }

  std::vector<std::string> lines;
  bool auto_scroll = false;
  int32_t first_line = 0;
  int32_t end_line = kVisibleLines;
  int32_t scroll_timer = kScrollFrames;
};

// A value with two children that add 1 and -1 to it; the row's text shows the value.
class Node_NumericUpDown : public Node_Menu {
 public:
  Node_NumericUpDown(const std::string& label, std::function<float()> getter, std::function<void(float)> adder);

  // The text: the label and the current value.
  void refresh_text();

  std::string label;
  std::function<float()> getter;
  std::function<void(float)> adder;
};

// A gauge between a minimum and a maximum, moved by steps through its two children.
class Node_Slider : public Node_Menu {
 public:
  static constexpr int32_t kHeight = 48;
  static constexpr int32_t kGaugeColor1 = 22;
  static constexpr int32_t kGaugeColor2 = 23;

  Node_Slider(const std::string& label, std::function<void(int32_t)> on_change, int32_t minimum, int32_t maximum,
              int32_t step, int32_t value);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  int32_t get_height() override { return kHeight; }
  // Child 0 raises the value by a step, any other lowers it; both report it.
  void change(ThreeNode& node, int32_t index);

  std::function<void(int32_t)> on_change;
  // The slider's value (the node's own `value` is its label).
  int32_t current_value = 0;
  int32_t step = 1;
  int32_t minimum = 0;
  int32_t maximum = 100;
};

// A plain row whose text is the format filled with a live value at every draw.
class Node_Menu_DataVisualization : public Node_Menu {
 public:
  Node_Menu_DataVisualization(std::string format, std::function<std::string()> getter);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;

  std::function<std::string()> getter;
  std::string format;
};
