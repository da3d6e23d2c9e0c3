/*
 * Draws item records as menu rows and hands a common event over to the game state. An item row may
 * own an unselectable description block, whose value starts as the record and becomes a list of
 * wrapped lines at its first draw; measuring reads that same value, so the row's height changes
 * once the text is wrapped.
 */
#include "menus/node_base_item.h"

#include <string>
#include <vector>

#include "app/globals.h"
#include "data/base_item.h"
#include "menus/scene_new_interface.h"
#include "menus/text_cache.h"
#include "menus/window_smart.h"
#include "state/game_temp.h"
#include "ui/actor_drawing.h"

Node_BaseItem::Node_BaseItem(const RPG::BaseItem* record, NodeActionHandler handler, bool with_description)
    : Node_Menu(record ? record->name : std::string(), std::move(handler)), item(record) {
  // A row with a description block opens the block rather than acting at a touch.
  if (with_description) has_action = false;
  if (with_description && record && !record->description.empty()) {
    // The value goes in typed as const RPG::BaseItem*, the exact type h_drawItemDescription asks
    // for later.
    auto block = std::make_unique<ThreeNode>(std::any(record), h_drawItemDescription);
    block->selectable = false;
    add_child(std::move(block));
  }
}

void Node_BaseItem::set_count(int32_t n) {
  count = n;
  if (n > 1) show_count = true;
}

int32_t Node_BaseItem::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return get_height();
  if (Window_Smart* w = get_smart_window()) {
    if (show_count) {
      w->font_color = Window::get_normalFontColor();
      w->draw_text_now(point->X, point->Y, kCountWidth, kLineHeight, std::to_string(count), 2);
    }
    ActorDrawing::draw_item_name(*w, item, point->X, point->Y, node.enabled, 0,
                                 show_count ? kNameWidthWithCount : kNameWidth);
    // Restores the normal colour, since the window's font colour is shared with the rows drawn
    // next.
    w->font_color = Window::get_normalFontColor();
  }
  return point->Y + kLineHeight;
}

int32_t Node_BaseItem::h_drawItemDescription(ThreeNode& node, std::optional<platform::Point> point) {
  const auto* lines = node.value_as<std::vector<std::string>>();
  // Until the text is wrapped the block measures as one line; a text wrapped to three lines then
  // measures 3 * kLineHeight.
  if (!point) return lines ? static_cast<int32_t>(lines->size()) * kLineHeight : kLineHeight;
  if (!lines) {
    const auto* record = node.value_as<const RPG::BaseItem*>();
    node.value = TextCache::Wrap(record && *record ? (*record)->description : std::string(), kDescriptionWidth);
    // Fetched again because the assignment replaced the value; a null record wraps an empty string
    // instead of being dereferenced.
    lines = node.value_as<std::vector<std::string>>();
    if (Scene_NewInterface* scene = get_scene(); scene && node.parent) scene->repopulate(node.parent);
  }
  Window_Smart* w = get_smart_window();
  int32_t y = point->Y;
  for (const std::string& line : *lines) {
    if (w) w->draw_text_now(point->X, y, kDescriptionWidth, kLineHeight, line, 0);
    y += kLineHeight;
  }
  return y;
}

Node_CommonEvent::Node_CommonEvent(const std::string& label, int32_t event_id)
    : Node_Menu(label, true), common_event_id(event_id) {}

void Node_CommonEvent::on_action(ThreeNode&, int32_t) {
  // The event is reserved before the scene is told to leave; without a game_temp the menu still
  // closes.
  if (Globals::game_temp) Globals::game_temp->reserved_common_event = common_event_id;
  if (Scene_NewInterface* scene = get_scene()) scene->Esci();
}
