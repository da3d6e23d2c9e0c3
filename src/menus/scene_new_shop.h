#pragma once
// The shop: a node-tree scene called over the map once the shop command has filled the goods of
// the temporary state. One row per goods entry; opening a row shows the party's gold, how the
// piece compares with what its class wears, and the price, whose confirmation buys one piece.
// It only sells to the party.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "menus/scene_new_interface.h"

class Game_Class;
namespace RPG {
class BaseItem;
}

class Scene_NewShop : public Scene_NewInterface {
 public:
  // Goods that have a purchase requirement are paid with that many of this item, and cost no gold:
  // their price row names the item and its count, and a purchase charges exactly that.
  static constexpr int32_t kRequirementItem = 116;
  // The price row's word for the requirement item when its record has no name.
  static constexpr const char* kRequirementFallbackName = "tokens";
  static constexpr int32_t kMaxOwned = 999;
  // Equipment ids go ten to a class.
  static constexpr int32_t kIdsPerClass = 10;
  static constexpr int32_t kArmourClassCycle = 40;
  static constexpr int32_t kDescriptionWidth = 201;

  Scene_NewShop();

  void PopulateThreeStructure() override;
  int32_t get_scene_type() override { return 2; }

  // The populate callback of the root: one row per goods entry.
  void repop(ThreeNode& node);
  // The record of a goods entry: kind 0 item, 1 weapon, 2 armour; null for any other.
  static const RPG::BaseItem* getItem(int32_t kind, int32_t id);
  static int32_t getPrice(const RPG::BaseItem* item);
  static bool ItemCanBuy(const RPG::BaseItem* item);
  // The class that wears the piece (ten ids per class); null for anything else.
  static Game_Class* getEquippingClass(const RPG::BaseItem* item);
  // The price row's action: buys one piece and rebuilds every row.
  void process_purchase(ThreeNode& node, int32_t index);

  int32_t h_drawItem(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawItemDesc(ThreeNode& node, std::optional<platform::Point> point);
  // The price row's text.
  static std::string price_text(const RPG::BaseItem& item);

  // Registers the shop for the map's shop request.
  static void RegisterScene();
};
