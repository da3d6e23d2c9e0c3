/*
 * Builds menu rows that draw themselves and, where they hold a setting, change it. A draw_node
 * call without a point only asks for the row's height; with a point it paints and returns the y
 * where the next row starts. The toggle acts on its own row, while the numeric row and the slider
 * put their actions on two child nodes whose handlers capture the widget's address. Those handlers
 * change the value first, refresh or report it, and play the decision sound last.
 */
#include "menus/node_widgets.h"

#include <algorithm>
#include <sstream>

#include "app/vocab.h"
#include "data/cache.h"
#include "data/sound_manager.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "ui/actor_drawing.h"
#include "util/ext_generic.h"

namespace node_widgets {

void PlayDecision() {
  if (auto* sound = RPG::SoundManager::get_instance()) sound->play_decision();
}

// A float as the value text shows it: whole numbers without decimals.
std::string NumberText(float value) {
  // The stream's default formatting drops trailing zeros, so 2.0f becomes "2" and 2.5f becomes
  // "2.5".
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace node_widgets

// --- Node_Icon ---

Node_Icon::Node_Icon(int32_t icon_index, const std::string& label, NodeActionHandler handler)
    : Node_Menu(label, std::move(handler)), icon(icon_index) {}

// The sheet already loaded is dropped with the old name, because draw_node loads one only when
// icon_sheet is empty and would otherwise keep drawing from the old file.
void Node_Icon::set_icon_file_name(const std::string& name) {
  icon_file_name = name;
  icon_sheet.reset();
}

// The text only ever moves right: a width of 40 puts it at 44, while the default 24 gives 28 and
// leaves it at 34. A later, narrower width does not bring it back.
void Node_Icon::set_ww(int32_t cell_width) {
  ww = cell_width;
  text_x = std::max(text_x, ww + 4);
}

// The height includes 4 pixels of room, so a cell of 48 asks for a row of 52. Since the row never
// shrinks here, the text is centred on the resulting row height and not on the cell.
void Node_Icon::set_hh(int32_t cell_height) {
  hh = cell_height;
  row_height = std::max(row_height, hh + 4);
  text_y = (row_height - kLineHeight) / 2;
}

int32_t Node_Icon::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return row_height;
  if (Window_Smart* w = get_smart_window()) {
    const bool dim = dim_text && !node.enabled;
    // The font colour belongs to the window and outlives this row, so it is put back right after
    // the label; the icon gets the enabled flag instead.
    if (dim) w->font_color = Window::disabled_font_color;
    w->draw_text_now(point->X + text_x, point->Y + text_y, kLabelWidth, kLineHeight, node.text, 0);
    if (dim) w->font_color = Window::get_normalFontColor();
    if (icon_file_name.empty()) {
      w->draw_icon(icon, point->X, point->Y, node.enabled);
    } else {
      // The custom sheet is fetched on the first draw that needs it and then held by the node, so
      // later draws skip the cache lookup.
      if (!icon_sheet) icon_sheet = RPG::Cache::System(icon_file_name);
      w->draw_icon(icon_sheet.get(), ww, hh, icon, point->X, point->Y + kCustomCellTop, node.enabled);
    }
  }
  return point->Y + row_height;
}

// --- Node_Toggle ---

Node_Toggle::Node_Toggle(const std::string& label, std::function<bool()> get, std::function<void(bool)> set)
    : Node_Menu(label, true), getter(std::move(get)), setter(std::move(set)) {
  // Reads through the member, because the parameter has already been moved from. Without a getter
  // the mark starts as off.
  state = getter ? getter() : false;
}

// Flips the value the getter reports now, not the cached state, which may be stale if the setting
// was changed elsewhere. Reading it back afterwards makes the mark show what the setter really
// stored. With either callback absent, nothing changes and no sound plays.
void Node_Toggle::on_action(ThreeNode&, int32_t) {
  if (!getter || !setter) return;
  setter(!getter());
  state = getter();
  node_widgets::PlayDecision();
}

int32_t Node_Toggle::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return get_height();
  if (Window_Smart* w = get_smart_window()) {
    use_row_color(*w);
    // The label ends before the mark: a long one is shrunk rather than run into it.
    const int32_t label_width = std::min(column_width() - kLineHeight, kMarkOffset.X - kMarkGap);
    w->draw_text_now(point->X, point->Y, label_width, kLineHeight, node.text, 0);
    w->font_color = Window::get_normalFontColor();
    w->draw_toggle(point->X + kMarkOffset.X, point->Y + kMarkOffset.Y, state);
  }
  // With children, the row is handed on to the base draw, whose result then becomes the y of the
  // next row.
  if (node.has_children()) return Node_Menu::draw_node(node, point);
  return point->Y + get_height();
}

// --- Node_MultiChoice ---

Node_MultiChoice::Node_MultiChoice(const std::string& label, const NameGenerator& namer, int32_t count,
                                   int32_t selected, const NodeActionHandler& handler)
    : Node_Menu(label) {
  // The options must exist before the selection is set, since the index is checked against the
  // child count. An index outside the list, such as -1, leaves the cursor where the base class put
  // it.
  generateListNodes(namer, count, handler);
  if (selected >= 0 && selected < child_count()) set_sub_menu_index(selected);
}

void Node_MultiChoice::generateListNodes(const NameGenerator& namer, int32_t count, const NodeActionHandler& handler,
                                         const NodeDrawHandler& row_draw, bool select_acts) {
  for (int32_t i = 0; i < count; ++i) {
    if (row_draw)
      add_child(std::make_unique<ThreeNode>(namer(i), row_draw, handler));
    else
      add_new_child(namer(i), handler);
  }
  // Runs over the whole child list, so options added by an earlier call also take the flag of this
  // one.
  for (const auto& option : children) option->act_on_select = select_acts;
}

// --- Node_Multiline ---

Node_Multiline::Node_Multiline(std::vector<std::string> text_lines)
    : Node_Menu(std::string()), lines(std::move(text_lines)) {
  // The window's end is cut to the number of lines, so a block of 4 lines starts with an end of 4
  // instead of 15.
  end_line = visible_lines();
}

// A scrolling block starts again at its first line with a full wait each time it is shown. A block
// that does not scroll has no position to reset.
void Node_Multiline::on_newly_shown() {
  if (!auto_scroll) return;
  first_line = 0;
  end_line = visible_lines();
  scroll_timer = kScrollFrames;
}

int32_t Node_Multiline::draw_node(ThreeNode&, std::optional<platform::Point> point) {
  if (!point) return get_height();
  const auto count = static_cast<int32_t>(lines.size());
  Window_Smart* w = get_smart_window();
  const int32_t box = column_width() - kLineHeight;
  if (!auto_scroll || count <= kVisibleLines) {
    if (w && !auto_scroll) use_row_color(*w);
    for (int32_t i = 0; i < count; ++i)
      if (w) w->draw_text_now(point->X, point->Y + i * kLineHeight, box, kLineHeight, lines[size_t(i)], alignment);
    if (w) w->font_color = Window::get_normalFontColor();
    return point->Y + count * kLineHeight;
  }
  // Time is counted in draws: the timer runs down, and the draw that finds it at zero moves the
  // window and refills it. Measuring calls return earlier and do not count.
  if (scroll_timer < 1) {
    // Both ends wrap on the same draw, which keeps the window 15 lines long. With 20 lines the
    // start goes from 0 to 5 while the end goes from 15 to 20; the next move gives 0 and 15 again.
    first_line = first_line >= count - kVisibleLines ? 0 : first_line + 1;
    end_line = end_line >= count ? kVisibleLines : end_line + 1;
    scroll_timer = kScrollFrames;
  } else {
    --scroll_timer;
  }
  for (int32_t i = first_line; i < std::min(end_line, count); ++i)
    if (w) w->draw_text_now(point->X, point->Y + (i - first_line) * kLineHeight, box, kLineHeight, lines[size_t(i)],
                            alignment);
  return point->Y + visible_lines() * kLineHeight;
}

// --- Node_NumericUpDown ---

Node_NumericUpDown::Node_NumericUpDown(const std::string& text_label, std::function<float()> get,
                                       std::function<void(float)> add)
    : Node_Menu(text_label), label(text_label), getter(std::move(get)), adder(std::move(add)) {
  refresh_text();
  // Makes a handler for one fixed amount. It holds this node's address, so the node must stay
  // where it is for as long as its children can run.
  const auto step = [this](float amount) {
    return [this, amount](ThreeNode&, int32_t) {
      if (adder) adder(amount);
      refresh_text();
      node_widgets::PlayDecision();
    };
  };
  add_new_child(Vocab::increase_label, step(1.0f));
  add_new_child(Vocab::decrease_label, step(-1.0f));
}

// The stored label stays untouched and the row's text is built anew from it, so values do not pile
// up in the text. The value is read back through the getter, which shows any limit the adder
// applied.
void Node_NumericUpDown::refresh_text() {
  const std::string shown = getter ? node_widgets::NumberText(getter()) : std::string();
  text = Ext_Generic::Format(Vocab::numeric_up_down_format, {label, shown});
}

// --- Node_Slider ---

Node_Slider::Node_Slider(const std::string& label, std::function<void(int32_t)> changed, int32_t low, int32_t high,
                         int32_t step_size, int32_t start)
    : Node_Menu(label),
      on_change(std::move(changed)),
      current_value(start),
      step(step_size),
      minimum(low),
      maximum(high) {
  // One handler serves both children and tells them apart by index alone, so the increase entry
  // must be added first.
  const NodeActionHandler handler = [this](ThreeNode& node, int32_t index) { change(node, index); };
  add_new_child(Vocab::increase_label, handler);
  add_new_child(Vocab::decrease_label, handler);
}

// The result is held inside the limits: with a step of 10 and a maximum of 100, 95 goes to 100.
// The callback also runs when the value was already at its limit and did not move.
void Node_Slider::change(ThreeNode&, int32_t index) {
  current_value = index == 0 ? std::min(current_value + step, maximum) : std::max(current_value - step, minimum);
  if (on_change) on_change(current_value);
  node_widgets::PlayDecision();
}

int32_t Node_Slider::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return kHeight;
  if (Window_Smart* w = get_smart_window()) {
    use_row_color(*w);
    w->draw_text_now(point->X, point->Y, column_width() - kLineHeight, kLineHeight, node.text, alignment);
    w->font_color = Window::get_normalFontColor();
    w->draw_extended_arrow(platform::Vector2(float(point->X), float(point->Y)), Scene_NewInterface::arrow_grey);
    // The gauge counts from zero, so the minimum is taken off both numbers: a range of 20 to 120
    // with a value of 45 is passed as 100 and 25.
    ActorDrawing::draw_generic_gauge(*w, point->X, point->Y + kLineHeight / 2, column_width() - 32,
                                     maximum - minimum, current_value - minimum, kGaugeColor1, kGaugeColor2);
  }
  return point->Y + kHeight;
}

// --- Node_Menu_DataVisualization ---

Node_Menu_DataVisualization::Node_Menu_DataVisualization(std::string text_format, std::function<std::string()> get)
    : Node_Menu(std::string()), getter(std::move(get)), format(std::move(text_format)) {}

int32_t Node_Menu_DataVisualization::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  // The getter runs only for a real draw; measuring keeps the text of the draw before.
  if (point) text = Ext_Generic::Format(format, {getter ? getter() : std::string()});
  return Node_Menu::draw_node(node, point);
}
