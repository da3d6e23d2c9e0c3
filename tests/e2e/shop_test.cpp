// The town's shop played through input: the shopkeeper's greeting opens the shop over the map, the
// keys open the potion's row and confirm its price, the potion is bought, and the shop closes back
// to the map. Screenshots are kept in <build>/shop/.
#include <gtest/gtest.h>

#include "data/account_preferences.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "menus/scene_new_shop.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "ui/scene_map.h"

namespace shop_test {

using platform::Keys;

constexpr int32_t kPotion = 7;
// The shopkeeper stands at (7, 8) in the town, beside the path to the shop's door; the player
// speaks to him from below.
constexpr int32_t kShopX = 7, kShopY = 8, kFacingUp = 8;

class Shop : public PlayTest {
 protected:
  Shop() : PlayTest("shop") {}
  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
  static Scene_NewShop* ShopScene() { return dynamic_cast<Scene_NewShop*>(Globals::get_scene()); }
  // Boots, stands below the shopkeeper with `gold` and opens his shop.
  void OpenTheShop(int32_t gold) {
    Boot("Desktop", 544, 416);
    RPG::Preferences::get_instance()->language = 1;
    ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
    runner->Step(30);
    NoEncounters();
    Player().reserve_transfer(kTown, kShopX, kShopY + 1, kFacingUp);
    ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kTown && !Player().get_transfer(); }, 120));
    Settle();
    Globals::game_party->gold = gold;
    Talk();
    ASSERT_TRUE(StepUntil([] { return ShopScene() && !ShopScene()->transitioning(); }, 200)) << "no shop";
    runner->Step(20);
  }
};

// The staff is the mage's: bought, it is in her hands at once. It used to sit among the ids of the
// fencer's second class, so it went to no one of a new party.
TEST_F(Shop, TheOakStaffBoughtGoesToTheMage) {
  constexpr int32_t kMira = 2, kStaffRow = 2;
  ASSERT_NO_FATAL_FAILURE(OpenTheShop(500));
  Scene_NewShop& shop = *ShopScene();
  ASSERT_EQ(shop.root->child_count(), 5);
  Press(Keys::Down);
  Press(Keys::Down);
  ASSERT_EQ(shop.current, &shop.root->get_child(kStaffRow));
  const auto* good = shop.current->value_as<const RPG::BaseItem*>();
  ASSERT_TRUE(good && *good);
  ASSERT_EQ((*good)->name, "Oak Staff");
  Press(Keys::Right);
  Shot("3_staff_price");
  Press(Keys::Enter);
  runner->Step(2);
  Shot("4_staff_bought");
  Game_Class& mira = *Globals::game_actors->get_Item(kMira)->get_game_class();
  ASSERT_GT(mira.weapon_id, 0) << "the staff went to no one";
  EXPECT_EQ(Globals::data_weapons.at(size_t(mira.weapon_id - 1))->name, "Oak Staff");
  for (Game_Actor* member : Globals::game_party->get_actor_members()) {
    if (member->get_id() == kMira) continue;
    const int32_t worn = member->get_game_class()->weapon_id;
    if (worn > 0) {
      EXPECT_NE(Globals::data_weapons.at(size_t(worn - 1))->name, "Oak Staff") << member->get_name();
    }
  }
  Press(Keys::Escape);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120));
}

TEST_F(Shop, TheShopkeeperSellsAPotion) {
  Boot("Desktop", 544, 416);
  RPG::Preferences::get_instance()->language = 1;
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
  runner->Step(30);
  NoEncounters();
  Player().reserve_transfer(kTown, kShopX, kShopY + 1, kFacingUp);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kTown && !Player().get_transfer(); }, 120));
  Settle();
  Game_Party& party = *Globals::game_party;
  party.gold = 100;
  const RPG::Item& potion = static_cast<const RPG::Item&>(*Globals::data_items[kPotion - 1]);
  const int32_t potions = party.item_number(&potion);

  Talk();
  ASSERT_TRUE(StepUntil([] { return ShopScene() && !ShopScene()->transitioning(); }, 200)) << "no shop";
  runner->Step(20);
  Scene_NewShop& shop = *ShopScene();
  ASSERT_EQ(shop.root->child_count(), 5) << "the potion, two weapons and two armours";
  ASSERT_EQ(shop.current, &shop.root->get_child(0));
  Press(Keys::Right);
  ASSERT_EQ(shop.current, &shop.root->get_child(0).get_child(1)) << "the price row";
  Shot("1_price");
  Press(Keys::Enter);
  runner->Step(2);
  EXPECT_EQ(party.item_number(&potion), potions + 1);
  EXPECT_EQ(party.gold, 100 - potion.price);
  Shot("2_bought");

  Press(Keys::Escape);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120)) << "the shop closes to the map";
}

}  // namespace shop_test
