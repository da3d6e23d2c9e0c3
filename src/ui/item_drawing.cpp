// Item names with their icons: the plain, aligned and sliding forms, and the icon an item without
// one of its own borrows (the battle engine's record, or a skill's elements in the encyclopedia).
#include "app/globals.h"
#include "data/base_item.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "ui/actor_drawing.h"
#include "ui/window_base.h"

using platform::Color;

namespace ActorDrawing {

// When set, it answers for an item whose own icon_index is 0, and it takes precedence over
// skill_element_icons even when it returns null.
std::function<const RPG::BaseItem*()> icon_record_hook;
bool skill_element_icons = false;

namespace {

constexpr int32_t kScrollStart = 45;
constexpr int32_t kScrollFramesPerChar = 12;
constexpr int32_t kScrollMaxChars = 16;
constexpr float kElementIconStep = 0.0001f;

// A disabled name halves all four channels, alpha included, by integer division: 255 becomes 127.
Color name_color(bool enabled) {
  const Color c = Window_Base::normal_color();
  return enabled ? c : Color(c.R / 2, c.G / 2, c.B / 2, c.A / 2);
}

// The element icons of a skill, last first, each a little deeper; else its first state's icon.
void draw_skill_elements(Window_Base& w, const RPG::Skill& skill, int32_t x, int32_t y, bool enabled) {
  if (!skill.element_set.empty()) {
    // The window's icon depth is changed for each element, so the old value is kept here and put
    // back after the loop; without that, icons drawn later would inherit the shifted depth.
    const float kept = w.layer_depth(Window::kIconLayer);
    float depth = kept;
    for (auto id = skill.element_set.rbegin(); id != skill.element_set.rend(); ++id) {
      // All icons land on the same spot and differ only in depth. For the set {3, 7}, element 7 is
      // drawn at the kept depth and element 3 at that depth plus 0.0001.
      w.draw_icon(kElementIconBase + *id, x, y, enabled);
      depth += kElementIconStep;
      w.set_layer_depth(Window::kIconLayer, depth);
    }
    w.set_layer_depth(Window::kIconLayer, kept);
    return;
  }
  if (!skill.state_set.empty()) {
    // State ids count from 1, so id 1 reads entry 0. An id of 0 is refused by the test below,
    // before the wrapped index is used.
    const auto index = size_t(skill.state_set.front() - 1);
    if (skill.state_set.front() >= 1 && index < Globals::data_states.size() && Globals::data_states[index]) {
      w.draw_icon(Globals::data_states[index]->icon_index, x, y, enabled);
      return;
    }
  }
  // Reached when the skill has no elements and its first state is out of range or null; later
  // states are not tried.
  w.draw_icon(kNoElementIcon, x, y, enabled);
}

}  // namespace

// A short name that is present wins even when it is empty. The reference points into the item, so
// it lasts only as long as the item does.
const std::string& display_name(const RPG::BaseItem& item) { return item.short_name ? *item.short_name : item.name; }

void draw_item_name(Window_Base& w, const RPG::BaseItem* item, int32_t x, int32_t y, bool enabled) {
  if (!item || !w.visible) return;
  w.font_color = name_color(enabled);
  w.draw_text_now(x + kItemTextX, y, kItemNameWidth, Window_Base::line_height, display_name(*item));
  draw_baseitem_icon(w, *item, x, y, enabled);
}

// Unlike the plain form, a null item still draws the placeholder text, but no icon.
void draw_item_name(Window_Base& w, const RPG::BaseItem* item, int32_t x, int32_t y, bool enabled, int32_t align,
                    int32_t width) {
  if (!w.visible) return;
  w.font_color = name_color(enabled);
  const std::string& text = item ? display_name(*item) : std::string(kEmptyItemText);
  const float drawn_at = w.draw_text_now(x + kItemTextX, y, width - 64, Window_Base::line_height, text, align);
  if (!item) return;
  if (align == 0) {
    draw_baseitem_icon(w, *item, x, y, enabled);
    return;
  }
  // draw_text_now answers in screen pixels: back to the window's own coordinates.
  const int32_t text_x = int32_t(drawn_at) - w.home_rect.X - w.text_offset.X + int32_t(w.scroll_origin.X);
  // The icon goes kItemTextX left of where the aligned text really began. Scrolling was added back
  // into text_x because draw_baseitem_icon subtracts it: drawn_at 300, window X 100, text offset
  // 16 and scroll 20 give text_x 204.
  draw_baseitem_icon(w, *item, text_x - kItemTextX, y, enabled);
}

void draw_scrolling_item_name(Window_Base& w, const RPG::BaseItem& item, int32_t x, int32_t y, bool enabled,
                              int32_t now) {
  w.font_color = name_color(enabled);
  // The sliding form shows the full name, not the short one.
  w.draw_scrolling_text_now(x + kItemTextX, y, kItemNameWidth, Window_Base::line_height, item.name, 0, now,
                            kScrollStart, kScrollFramesPerChar, kScrollMaxChars);
  draw_baseitem_icon(w, item, x, y, enabled);
}

void draw_baseitem_icon(Window_Base& w, const RPG::BaseItem& item, int32_t x, int32_t y, bool enabled) {
  const int32_t ix = x - int32_t(w.scroll_origin.X), iy = y - int32_t(w.scroll_origin.Y);
  if (item.icon_index != 0) {
    w.draw_icon(item.icon_index, ix, iy, enabled);
  } else if (icon_record_hook) {
    // With a hook installed the chain stops here: a null record draws nothing and never falls
    // through to the element icons.
    if (const RPG::BaseItem* record = icon_record_hook()) w.draw_icon(record->icon_index, ix, iy, enabled);
  } else if (const auto* skill = dynamic_cast<const RPG::Skill*>(&item); skill && skill_element_icons) {
    draw_skill_elements(w, *skill, ix, iy, enabled);
  }
}

}  // namespace ActorDrawing
