/*
 * Draws a node tree one column at a time through a single window that is moved and resized for
 * each. Draw places the frame, lets the visible rows' handlers draw themselves, then fits the
 * height, adds scrollbar and arrows, and flushes the queued text. It relies on the heights left by
 * ThreeNode::populate, so the tree must be laid out first. The remaining helpers are for row
 * handlers: skin icons, and an equipment preview whose numbers come from equip_change.
 */
#include "menus/window_smart.h"

#include <algorithm>
#include <array>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "data/base_item.h"
#include "data/equip.h"
#include "state/game_actor.h"
#include "ui/message_item.h"

namespace window_smart {

// The parameter names' colours, by parameter index (might, luck, charisma, skill, health,
// constitution, reflexes, agility).
constexpr std::array<int32_t, 8> kParameterColors = {10, 17, 23, 3, 11, 4, 6, 14};

bool BatchOpen() { return Globals::sprite_batch && Globals::sprite_batch->drawing(); }

}  // namespace window_smart

Window_Smart::Window_Smart() = default;

Window_Smart::Window_Smart(int32_t width) { initialize(width); }

void Window_Smart::initialize(int32_t width) {
  Window_Base::initialize(platform::Rectangle(0, 0, width, kDefaultHeight));
  set_back_opacity(kBackOpacity);
}

void Window_Smart::Update() { Window_Base::Update(); }

void Window_Smart::Dispose() { Window_Base::Dispose(); }

// An index outside the table, such as the -1 of an item that changes no parameter, gets the normal
// colour.
platform::Color Window_Smart::parameter_color(int32_t parameter) {
  if (parameter < 0 || parameter >= int32_t(window_smart::kParameterColors.size())) return normal_color();
  return text_color(window_smart::kParameterColors[size_t(parameter)]);
}

void Window_Smart::Draw(int32_t width, int32_t x, ThreeNode& node, std::vector<DrawnNodeRow>* rows) {
  constexpr int32_t L = line_height, H = line_height / 2;
  home_rect.Width = width;
  set_current_Width(width);
  const int32_t h = node.max_height >= 1 ? node.max_height : node.children_height;
  // Centres the column; one too tall for that gives a negative result and starts at 0 instead.
  int32_t y = std::max(0, (kScreenHeight - h - L) / 2);
  if (node.children_below) y = kSplitTop;
  // Comes after the children_below test so that it wins: a column in the lower half stays there
  // even if its own node splits again.
  if (node.parent && node.parent->children_below) y = kSplitLowerTop;
  set_current_X(x);
  set_current_Y(y);
  // Hides the cursor left by the previous column; it returns only if the selected row is
  // selectable and gets drawn below.
  set_cursor_Width(0);

  bool more_below = false;
  int32_t row_top = y + H;
  const int32_t n = node.child_count();
  for (int32_t i = std::max(0, node.scroll_top); i < n; ++i) {
    ThreeNode& c = node.get_child(i);
    const int32_t rel = row_top - y;
    // Rows are drawn whole or not at all. The measured height decides the fit, and a fixed-height
    // column also keeps H free at the bottom.
    if ((node.max_height < 1 && rel + c.height > kScreenHeight) ||
        (node.max_height >= 1 && rel + H + c.height > node.max_height)) {
      more_below = true;
      break;
    }
    // The handler's returned y places the next row, so it should agree with the height the same
    // handler reports when measuring.
    const int32_t next = c.draw ? c.draw(c, platform::Point(x + H + 4, row_top)) : row_top + L;
    if (c.has_action && c.enabled && c.selectable && !c.act_on_select && visible) DisegnaIconaClick(x, row_top);
    // The cursor rectangle is relative to the window, hence rel, while the recorded row rectangle
    // uses menu-area coordinates.
    if (i == node.get_sub_menu_index() && c.selectable) set_cursor_rect({H, rel, width - L, next - row_top});
    // The entry keeps a raw pointer to the column's node, so it must not be used after that node
    // is destroyed.
    if (rows) rows->push_back({&node, i, platform::Rectangle(x, row_top, width, next - row_top)});
    row_top = next;
  }
  const bool more_above = node.scroll_top > 0;
  // Without a fixed height the window shrinks to the rows actually drawn, which is why its height
  // is set only after the loop.
  const int32_t window_height = node.max_height >= 1 ? node.max_height : std::min(kScreenHeight, row_top - y + H);
  home_rect.Height = window_height;
  set_current_Height(window_height);
  if (visible) {
    // The top row's y is the scrolled distance in pixels; an empty column has no such row and uses
    // 0.
    const int32_t offset = node.scroll_top >= 0 && node.scroll_top < n ? node.get_child(node.scroll_top).y : 0;
    draw_scrollbar(x, y, node.children_height, window_height - H, offset, window_height - 6);
    draw_continuation_arrow((more_above ? 1 : 0) | (more_below ? 2 : 0));
  }
  DrawBackGround();
  DrawText();
  // The window is reused for the next column, which would otherwise draw this one's text again.
  text_items.clear();
}

void Window_Smart::draw_extended_arrow(platform::Vector2 position, platform::Color colour) {
  if (!visible || !window_smart::BatchOpen()) return;
  const platform::Vector2 at(position.X + float(kArrowOffset.X), position.Y + float(kArrowOffset.Y));
  draw_skin(extended_arrow_source, at, layer_depth(kIconLayer), colour);
}

// Takes coordinates relative to the window's text area, unlike draw_extended_arrow, which adds
// only its fixed offset to the position given.
void Window_Smart::draw_toggle(int32_t x, int32_t y, bool on) {
  if (!window_smart::BatchOpen() || !MySpriteBatch::checkTexture(get_windowskin().get())) return;
  const platform::Vector2 at(float(home_rect.X + text_offset.X + x), float(home_rect.Y + text_offset.Y + y));
  draw_skin(on ? toggle_on_source : toggle_off_source, at, layer_depth(kIconLayer));
}

// With a value of 18 now, an old piece giving 3 and a new one giving 5 to the same parameter, the
// result is 18 - 3 + 5 = 20. Anything that is not equipment, or whose parameter is outside 0 to 7,
// returns the default with parameter -1.
Window_Smart::EquipChange Window_Smart::equip_change(const Game_Actor& actor, const RPG::BaseItem* new_item,
                                                     const RPG::BaseItem* old_item) {
  EquipChange change;
  const auto* equip = dynamic_cast<const RPG::Equip*>(new_item);
  if (!equip || equip->int_b < 0 || equip->int_b >= int32_t(window_smart::kParameterColors.size())) return change;
  change.parameter = equip->int_b;
  change.now = actor.GetChar(change.parameter);
  const auto* old_equip = dynamic_cast<const RPG::Equip*>(old_item);
  // An old piece that raises a different parameter counts as 0, and the loss of its bonus is not
  // part of the result.
  const int32_t old_bonus = old_equip && old_equip->int_b == change.parameter ? old_equip->int_c : 0;
  change.after = change.now - old_bonus + equip->int_c;
  return change;
}

void Window_Smart::draw_actor_equip_change(const Game_Actor& actor, const RPG::BaseItem* new_item,
                                           const RPG::BaseItem* old_item, int32_t x, int32_t y, int32_t width) {
  // The value now is the hero's whole one (the status page's), not the level's base and the old
  // piece alone: a helm's health left out of a vest's comparison read 2 where the hero had 18.
  const auto [p, now, after] = equip_change(actor, new_item, old_item);
  if (p < 0) return;
  const int32_t d = after - now;
  const platform::Color change = d == 0 ? normal_color() : d > 0 ? power_up_color() : power_down_color();
  const std::string name = size_t(p) < Vocab::parameter_names.size() ? Vocab::parameter_names[size_t(p)] : "";
  font_color = parameter_color(p);
  // The label keeps clear of the value centred in the row.
  const int32_t label = std::max(width / 4, (width - text_width(std::to_string(now))) / 2 - 6);
  // For a width of 200 and a value 20 pixels wide the label gets 90 - 6 = 84 pixels; in a narrow
  // row it still gets a quarter of the width.
  draw_text_now(x, y, label, line_height, name, 0);
  font_color = normal_color();
  draw_text_now(x, y, width, line_height, std::to_string(now), 1);
  font_color = change;
  draw_text_now(x, y, width, line_height, kChangePrefix + std::to_string(after), 2);
  font_color = normal_color();
}
