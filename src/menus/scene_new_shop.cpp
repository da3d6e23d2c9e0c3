/*
 * Lists the goods on offer as a node tree and sells them. Each good with a record becomes a row
 * with two children: a description comparing it with what the hero wears, and a price row that
 * buys it. The goods come from Game_Temp, and ItemCanBuy decides both how the rows look and
 * whether a purchase goes through. A purchase pays, adds the item and then asks for the root to be
 * refilled, so that every row reflects what the party now has.
 */
#include "menus/scene_new_shop.h"

#include <algorithm>
#include <memory>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/base_item.h"
#include "data/class.h"
#include "data/equip.h"
#include "data/sound_manager.h"
#include "data/usable_item.h"
#include "menus/window_smart.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/party_stats.h"
#include "ui/actor_drawing.h"
#include "ui/scene_registry.h"
#include "util/ext_generic.h"

namespace scene_new_shop {

constexpr int32_t kGoldGaugeX = 32, kGoldGaugeWidth = 163;
constexpr int32_t kCurrencyX = 34, kAmountX = 64, kAmountWidth = 133;
constexpr int32_t kGoldLineHeight = 36;
constexpr int32_t kPlainDescriptionHeight = 84;
constexpr int32_t kPreviewX = 24, kPreviewWidth = 157;

template <class Record>
const RPG::BaseItem* At(const std::vector<std::unique_ptr<Record>>& table, int32_t id) {
  // Record ids start at 1 while the tables start at 0, so id 1 reads entry 0. An id outside the
  // table gives null, as does an empty entry.
  return id >= 1 && size_t(id) <= table.size() ? table[size_t(id - 1)].get() : nullptr;
}

// The colour of a class's owner: a colour per hero group of ten classes.
int32_t OwnerColor(int32_t class_id) {
  // One is subtracted because class ids start at 1: with ten to a group, class 10 still belongs to
  // the first hero and class 11 to the second.
  switch ((class_id - 1) / Scene_NewShop::kIdsPerClass) {
    case 0: return 4;
    case 1: return 6;
    case 2: return 2;
    case 3: return 3;
    default: return 0;
  }
}

// Gives null for a node without a record. The value has to be stored as a pointer to const
// RPG::BaseItem, as repop does, not as a pointer to a derived type.
const RPG::BaseItem* RecordOf(const ThreeNode& node) {
  const auto* record = node.value_as<const RPG::BaseItem*>();
  return record ? *record : nullptr;
}

}  // namespace scene_new_shop

Scene_NewShop::Scene_NewShop() { build(); }

void Scene_NewShop::RegisterScene() {
  SceneRegistry::set_factory(SceneRequest::Shop, [] { return std::make_unique<Scene_NewShop>(); });
}

void Scene_NewShop::PopulateThreeStructure() {
  Scene_NewInterface::PopulateThreeStructure();
  // The goods are not added here: the root gets a callback, so that populating it again rebuilds
  // the list from the current state.
  root->populate_callback = [this](ThreeNode& node) { repop(node); };
}

// Kind 0 is an item, 1 a weapon and 2 an armour; any other kind gives null.
const RPG::BaseItem* Scene_NewShop::getItem(int32_t kind, int32_t id) {
  switch (kind) {
    case 0: return scene_new_shop::At(Globals::data_items, id);
    case 1: return scene_new_shop::At(Globals::data_weapons, id);
    case 2: return scene_new_shop::At(Globals::data_armors, id);
    default: return nullptr;
  }
}

// The price is kept in two unrelated branches of the record types, hence the two casts. A null
// item fails both and costs 0.
int32_t Scene_NewShop::getPrice(const RPG::BaseItem* item) {
  if (const auto* usable = dynamic_cast<const RPG::Item*>(item)) return usable->price;
  if (const auto* equip = dynamic_cast<const RPG::Equip*>(item)) return equip->price;
  return 0;
}

bool Scene_NewShop::ItemCanBuy(const RPG::BaseItem* item) {
  if (!item || !Globals::game_party) return false;
  Game_Party& party = *Globals::game_party;
  const int32_t owned = party.item_number(item);
  const int32_t price = getPrice(item);
  // A piece of equipment the party already has is refused here, whatever the limit on the number
  // owned.
  if (dynamic_cast<const RPG::Equip*>(item) && party.has_item(item, true)) return false;
  // A special price replaces the gold price, so gold is not looked at in that case. With a special
  // price of 3, two requirement items are too few and three are enough.
  if (item->special_price != 0) {
    if (item->special_price > party.items[kRequirementItem]) return false;
  } else if (price > party.gold) {
    return false;
  }
  // The limit is tested before the purchase adds one, so owning kMaxOwned already refuses.
  return owned < kMaxOwned;
}

Game_Class* Scene_NewShop::getEquippingClass(const RPG::BaseItem* item) {
  if (!Globals::game_classes || !item) return nullptr;
  // The class follows from the id alone: each block of kIdsPerClass ids belongs to one class, so
  // with blocks of ten, weapon 23 gives class 3. Armour blocks start again at class 1 after
  // kArmourClassCycle blocks.
  if (dynamic_cast<const RPG::Weapon*>(item)) return Globals::game_classes->get_Item(item->id / kIdsPerClass + 1);
  if (dynamic_cast<const RPG::Armor*>(item))
    return Globals::game_classes->get_Item((item->id / kIdsPerClass) % kArmourClassCycle + 1);
  return nullptr;
}

std::string Scene_NewShop::price_text(const RPG::BaseItem& item) {
  if (item.special_price != 0) {
    const RPG::BaseItem* token = getItem(0, kRequirementItem);
    // The fallback name covers both a missing requirement record and one with an empty name.
    const std::string name = token && !token->name.empty() ? token->name : std::string(kRequirementFallbackName);
    return Ext_Generic::Format(Vocab::shop_price_format, {std::to_string(item.special_price), name});
  }
  return Ext_Generic::Format(Vocab::shop_price_format, {std::to_string(getPrice(&item)), Vocab::currency_unit});
}

void Scene_NewShop::repop(ThreeNode& node) {
  // Clearing destroys the old rows, so no pointer to a goods row or its children may be kept
  // across a refill.
  node.clear();
  if (!Globals::game_temp) return;
  for (const auto& [kind, id] : Globals::game_temp->shop_goods) {
    const RPG::BaseItem* record = getItem(kind, id);
    const DrawHandler item_drawer = [this](ThreeNode& n, std::optional<platform::Point> p) { return h_drawItem(n, p); };
    // A good whose record is not found still gets a row, with an empty value; it is disabled and
    // has no children, so it cannot be bought.
    ThreeNode& row = node.add_child(std::make_unique<ThreeNode>(record ? std::any(record) : std::any(), item_drawer));
    const bool can = ItemCanBuy(record);
    // Only enabled is changed, not selectable, so being too expensive does not by itself keep the
    // cursor off the row and its description.
    row.enabled = can;
    if (!record) continue;
    auto description = std::make_unique<ThreeNode>(
        std::any(record), [this](ThreeNode& n, std::optional<platform::Point> p) { return h_drawItemDesc(n, p); });
    // The cursor passes over the description, which leaves the price as the one child that can be
    // selected.
    description->selectable = false;
    row.add_child(std::move(description));
    ThreeNode& price = row.add_child(std::make_unique<ThreeNode>(
        price_text(*record), drawer(&Scene_NewInterface::h_drawNodeName),
        [this](ThreeNode& n, int32_t i) { process_purchase(n, i); }));
    price.selectable = price.enabled = can;
  }
}

// The node is the price row, so the item is read from its parent, the goods row. ItemCanBuy is
// asked again before anything changes, because the row may have been built from an older state; a
// refusal sounds the buzzer and leaves the party untouched.
void Scene_NewShop::process_purchase(ThreeNode& node, int32_t) {
  const RPG::BaseItem* item = node.parent ? scene_new_shop::RecordOf(*node.parent) : nullptr;
  if (!item || !Globals::game_party || !ItemCanBuy(item)) {
    if (auto* sound = RPG::SoundManager::get_instance()) sound->play_buzzer();
    return;
  }
  Game_Party& party = *Globals::game_party;
  const int32_t price = getPrice(item);
  // If the requirement item has no record, there is nothing to hand to gain_item, so its count is
  // lowered directly. The check above has already made sure that the party can cover the amount.
  if (item->special_price != 0) {
    // Goods with a requirement are paid with the requirement item alone, as their price row says.
    if (const RPG::BaseItem* token = getItem(0, kRequirementItem))
      party.gain_item(token, -item->special_price, false);
    else
      party.items[kRequirementItem] -= item->special_price;
  } else {
    party.gain_gold(-price);
  }
  party.gain_item(item, 1, false);
  if (party.party_stats) party.party_stats->set_items_obtained(party.party_stats->get_items_obtained() + 1);
  if (auto* sound = RPG::SoundManager::get_instance()) sound->play_shop();
  // This stays last: the refill clears the goods rows and node with them, so node must not be used
  // afterwards.
  repopulate(root.get());
}

int32_t Scene_NewShop::h_drawItem(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return kRowHeight;
  ActorDrawing::draw_item_name(*smart_window, scene_new_shop::RecordOf(node), point->X, point->Y, node.enabled, 0,
                               ThreeNode::kDefaultWidth);
  // The window is shared with the other row drawers, so its colour is put back to normal.
  smart_window->font_color = Window::get_normalFontColor();
  return point->Y + kRowHeight;
}

// Measuring and drawing run through the same code: without a point, y is 0 and the returned bottom
// edge is the height. Every step that moves y2 or y3 must therefore stay outside the tests for
// point, or the measured height would differ from the drawn one.
int32_t Scene_NewShop::h_drawItemDesc(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_shop;
  const RPG::BaseItem* record = node.parent ? RecordOf(*node.parent) : nullptr;
  Window_Smart& w = *smart_window;
  const Game_Party* party = Globals::game_party.get();
  const int32_t x = point ? point->X : 0, y = point ? point->Y : 0;
  if (point && party) {
    ActorDrawing::draw_generic_gauge(w, x + kGoldGaugeX, y, kGoldGaugeWidth, party->get_max_gold(), party->gold,
                                     Game_Party::resource_colors1[5], Game_Party::resource_colors2[5]);
    // The gold record's icon; its name gives way to the currency text in the same place.
    if (const RPG::BaseItem* gold = getItem(0, Game_Party::kGoldItemId))
      ActorDrawing::draw_baseitem_icon(w, *gold, x, y, true);
    w.draw_text_now(x + kCurrencyX, y, kDescriptionWidth, kRowHeight, Vocab::currency_unit, 0);
    w.font_color = Window::get_normalFontColor();
    w.draw_text_now(x + kAmountX, y, kAmountWidth, kRowHeight, std::to_string(party->gold), 2);
  }
  int32_t y2 = y + kGoldLineHeight;
  Game_Class* cls = getEquippingClass(record);
  // Goods that no class equips show only the gold lines and take a fixed height.
  if (!cls) return y + kPlainDescriptionHeight;
  // A hero who has changed class wears the pieces of the class he is now: the comparison is with
  // those, under that class's name.
  if (Globals::game_actors) {
    // The hero's number comes from the class group: with ten to a group, classes 1 to 10 give hero
    // 1 and class 11 gives hero 2.
    const Game_Actor* hero = Globals::game_actors->get_Item((cls->class_id - 1) / kIdsPerClass + 1);
    Game_Class* now = hero ? hero->get_game_class() : nullptr;
    // The hero's present class is taken only if it lies in the same group; otherwise the class
    // found from the item id stays.
    if (now && (now->class_id - 1) / kIdsPerClass == (cls->class_id - 1) / kIdsPerClass) cls = now;
  }
  const auto* equip = dynamic_cast<const RPG::Equip*>(record);
  // The worn piece it would replace: the weapon for a weapon; for an armour the armour slot its kind
  // names (int_d, 1 to 3).
  const auto* armour = dynamic_cast<const RPG::Armor*>(record);
  const std::vector<const RPG::Equip*> worn = cls->get_equips();
  // Slot 0 is the weapon. The clamp keeps an armour in slots 1 to 3, so it is never compared with
  // the weapon; a slot beyond the worn list counts as nothing worn.
  const size_t slot = armour ? size_t(std::clamp(armour->int_d, 1, 3)) : 0;
  const RPG::Equip* old = slot < worn.size() ? worn[slot] : nullptr;
  const int32_t class_id = cls->class_id;
  const RPG::Class* data = class_id >= 1 && size_t(class_id) <= Globals::data_classes.size()
                               ? Globals::data_classes[size_t(class_id - 1)].get()
                               : nullptr;
  const std::string class_name = data ? data->name : std::string();
  if (point) {
    w.font_color = Window_Base::text_color(OwnerColor(class_id));
    if (!old) {
      w.draw_text_now(x, y2, kDescriptionWidth, kRowHeight, class_name, 2);
      w.font_color = Window::get_normalFontColor();
      w.draw_text_now(x, y2, kDescriptionWidth, kRowHeight, Vocab::shop_not_equipped, 0);
    } else {
      w.draw_text_now(x, y2, kDescriptionWidth, kRowHeight, class_name, 0);
      w.font_color = Window::get_normalFontColor();
      w.draw_text_now(x, y2, kDescriptionWidth, kRowHeight, Vocab::item_description_3, 2);
    }
  }
  if (old) {
    // The worn piece's name needs a line of its own, so what follows moves down from y + 36 to y +
    // 60.
    y2 = y + 60;
    if (point) ActorDrawing::draw_item_name(w, old, x, y2);
  }
  int32_t y3 = y2 + kRowHeight;
  // Pieces are ranked by id: against a worn piece 14, number 12 is called weaker and 14 the same,
  // while 15 gets no remark and takes no extra line.
  if (old && equip && equip->id <= old->id) {
    if (point)
      w.draw_text_now(x, y3, kDescriptionWidth, kRowHeight,
                      equip->id == old->id ? Vocab::shop_same_piece : Vocab::shop_weaker_piece, 1);
    y3 += kRowHeight;
  }
  if (point && Globals::game_actors) {
    if (Game_Actor* actor = Globals::game_actors->get_Item((class_id - 1) / kIdsPerClass + 1))
      w.draw_actor_equip_change(*actor, record, old, x + kPreviewX, y3 + 12, kPreviewWidth);
  }
  w.font_color = Window::get_normalFontColor();
  // Leaves room for the preview, which starts 12 below y3. The height is 84 plus one row with
  // nothing worn, 108 plus one row with a worn piece, and one row more with the remark.
  return y3 + 48;
}
