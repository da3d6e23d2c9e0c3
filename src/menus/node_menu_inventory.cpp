#include "menus/node_menu_inventory.h"

#include <algorithm>
#include <typeinfo>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/base_item.h"
#include "data/sound_manager.h"
#include "data/usable_item.h"
#include "menus/node_base_item.h"
#include "menus/scene_new_menu.h"
#include "menus/window_smart.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "ui/actor_drawing.h"
#include "util/ext_generic.h"
#include "util/local_dictionary.h"

namespace node_menu_inventory {

constexpr int32_t kCurrencyX = 34;
constexpr int32_t kCurrencyWidth = 209;
constexpr int32_t kAmountX = 64;
constexpr int32_t kAmountWidth = 141;

}  // namespace node_menu_inventory

Node_Menu_Inventory::Node_Menu_Inventory() : Node_Menu_MainMenu(Vocab::inventory_title, kIcon) {
  auto resources = std::make_unique<ThreeNode>(Vocab::resources_label, h_drawResources);
  resources->selectable = false;
  add_child(std::move(resources));
  for (const Category& category : categories()) generateItemListNodes(category);
  // A party with nothing in its bag is told so, rather than shown an empty column.
  if (child_count() == 1) {
    auto empty = std::make_unique<Node_Menu>(empty_text());
    empty->enabled = false;
    empty->selectable = false;
    add_child(std::move(empty));
  }
  set_sub_menu_index(1);
}

std::string Node_Menu_Inventory::empty_text() {
  if (Globals::item_dictionary) {
    const auto found = Globals::item_dictionary->find(kEmptyKey);
    if (found != Globals::item_dictionary->end() && !found->second.empty() && !found->second.front().empty())
      return found->second.front();
  }
  return kEmptyText;
}

std::vector<Node_Menu_Inventory::Category> Node_Menu_Inventory::categories() {
  // Made afresh for every page, so the names follow a change of language.
  std::vector<Category> table;
  if (!Globals::item_dictionary) return table;
  const std::string prefix = kCategoryPrefix;
  for (const auto& [key, texts] : *Globals::item_dictionary) {
    if (key.rfind(prefix, 0) != 0) continue;
    table.emplace_back(key.substr(prefix.size()), texts.empty() ? std::string() : texts.front());
  }
  return table;
}

bool Node_Menu_Inventory::IsResource(const RPG::BaseItem& record) {
  return typeid(record) == typeid(RPG::Item) && record.id <= kResourceKinds;
}

void Node_Menu_Inventory::generateItemListNodes(const Category& category) {
  if (!Globals::game_party) return;
  const Game_Party& party = *Globals::game_party;
  std::vector<const RPG::BaseItem*> records;
  // The resources (items 1 to 6) have the row above; a weapon or armour of a low id is a piece in
  // the bag like any other, and a category holding only resources gets no row that opens nothing.
  for (const RPG::BaseItem* record : party.get_items())
    if (record && record->category() == category.first && !IsResource(*record)) records.push_back(record);
  if (records.empty()) return;
  std::stable_sort(records.begin(), records.end(),
                   [](const RPG::BaseItem* a, const RPG::BaseItem* b) { return a->priority < b->priority; });
  Node_Menu& row = add_new_child(category.second);
  for (const RPG::BaseItem* record : records) {
    auto item = std::make_unique<Node_BaseItem>(record, combo_click, true);
    // Every row says how many the party holds, one included.
    item->set_count(party.item_number(record));
    item->show_count = true;
    row.add_child(std::move(item));
  }
}

void Node_Menu_Inventory::combo_click(ThreeNode& node, int32_t index) {
  const auto* row = dynamic_cast<const Node_BaseItem*>(&node);
  const auto* item = row ? dynamic_cast<const RPG::Item*>(row->item) : nullptr;
  auto* sound = RPG::SoundManager::get_instance();
  if (item && item->common_event_id > 0) {
    // Used: the menu closes and the map runs the item's event, which tells what it did.
    if (sound) sound->play_decision();
    if (Globals::game_temp) Globals::game_temp->reserved_common_event = item->common_event_id;
    if (Scene_NewInterface* scene = get_scene()) scene->Esci();
  } else if (sound) {
    // Nothing to use here: the menu stays, and says so.
    sound->play_buzzer();
  }
  if (dynamic_cast<Scene_NewMenu*>(Globals::get_scene())) Scene_NewMenu::clicked_item(node, index);
}

int32_t Node_Menu_Inventory::h_drawResources(ThreeNode&, std::optional<platform::Point> point) {
  const Game_Party* party = Globals::game_party.get();
  int32_t y = point ? point->Y : 0;
  if (!party) return y;
  Window_Smart* w = point ? get_smart_window() : nullptr;
  for (int32_t r = 1; r <= kResourceKinds; ++r) {
    const int32_t count = party->resource_count(r);
    // Gold always has its row, none included: the page's first line shows what the party has.
    if (count == 0 && r != Game_Party::kGoldItemId) continue;
    if (w) {
      const int32_t x = point->X;
      const int32_t maximum = party->resource_max(r);
      ActorDrawing::draw_generic_gauge(*w, x + kGaugeX, y, kGaugeWidth, maximum, count,
                                       Game_Party::resource_colors1[size_t(r - 1)],
                                       Game_Party::resource_colors2[size_t(r - 1)]);
      const RPG::BaseItem* record =
          r - 1 < int32_t(Globals::data_items.size()) ? Globals::data_items[size_t(r - 1)].get() : nullptr;
      if (r == Game_Party::kGoldItemId) {
        // Gold: the record's icon, with the currency text where its name would stand.
        if (record) ActorDrawing::draw_baseitem_icon(*w, *record, x, y, true);
        w->draw_text_now(x + node_menu_inventory::kCurrencyX, y, node_menu_inventory::kCurrencyWidth, kLineHeight,
                         Vocab::currency_unit, 0);
      } else if (record) {
        ActorDrawing::draw_item_name(*w, record, x, y);
      }
      w->font_color = Window::get_normalFontColor();
      w->draw_text_now(x + node_menu_inventory::kAmountX, y, node_menu_inventory::kAmountWidth, kLineHeight,
                       Ext_Generic::Format(Vocab::resource_amount_format,
                                           {std::to_string(maximum), std::to_string(count)}),
                       2);
    }
    y += kResourceRowHeight;
  }
  return y;
}
