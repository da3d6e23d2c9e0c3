// The town's shop played through input: the shopkeeper's greeting opens the shop over the map, the
// keys open the potion's row and confirm its price, the potion is bought, and the shop closes back
// to the map. Screenshots are kept in <build>/shop/.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/account_preferences.h"
#include "data/equip.h"
#include "data/sound_manager.h"
#include "data/usable_item.h"
#include "menus/scene_new_shop.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "ui/scene_map.h"
#include "ui/window_base.h"

namespace shop_test {

using platform::Keys;

constexpr int32_t kPotion = 7;
// The shopkeeper stands at (8, 4) in the shop, behind the counter; the player speaks to him across
// it, from the tile below the counter.
constexpr int32_t kShopX = 8, kShopY = 4, kFacingUp = 8;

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
    Player().reserve_transfer(kShop, kShopX, kShopY + 2, kFacingUp);
    ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kShop && !Player().get_transfer(); }, 120));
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

// The vest bought is worn at once, and its page then says so: a second Enter on its price takes no
// more gold, it buzzes. A new party used to hold no emblem of the classes its heroes start in, so
// what those classes wore did not count as the party's and the same vest was sold again.
TEST_F(Shop, AVestBoughtAndWornIsNotSoldAgain) {
  constexpr int32_t kVestRow = 3, kFencer = 1;
  ASSERT_NO_FATAL_FAILURE(OpenTheShop(200));
  Scene_NewShop& shop = *ShopScene();
  Game_Party& party = *Globals::game_party;
  Game_Class& fencer = *Globals::game_classes->get_Item(kFencer);
  ASSERT_EQ(shop.root->child_count(), 5);
  Nav(Keys::Down, kVestRow);
  ASSERT_EQ(shop.current, &shop.root->get_child(kVestRow));
  const auto* good = shop.current->value_as<const RPG::BaseItem*>();
  ASSERT_TRUE(good && *good);
  ASSERT_EQ((*good)->name, "Leather Vest");
  const auto& vest = static_cast<const RPG::Armor&>(**good);
  Press(Keys::Right);
  Press(Keys::Enter);
  runner->Step(10);
  Shot("5_vest_bought");
  ASSERT_EQ(party.gold, 200 - vest.price);
  const std::vector<const RPG::Equip*> worn = fencer.get_equips();
  ASSERT_NE(std::find(worn.begin(), worn.end(), &vest), worn.end()) << "the vest is not worn";
  EXPECT_EQ(party.item_number(&vest), 0) << "worn, not in the bag";
  EXPECT_FALSE(shop.root->get_child(kVestRow).enabled) << "the worn vest is still offered";

  const RPG::SoundManager& sound = *RPG::SoundManager::get_instance();
  const int32_t buzzes = sound.system_sound_plays("buzzer");
  Press(Keys::Enter);
  runner->Step(10);
  Shot("6_vest_second_enter");
  EXPECT_EQ(party.gold, 200 - vest.price) << "the worn vest was paid for again";
  EXPECT_EQ(party.item_number(&vest), 0);
  EXPECT_EQ(sound.system_sound_plays("buzzer"), buzzes + 1) << "no buzzer";
  Press(Keys::Escape);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120));
}

// Aren's sword compared with itself: the value it would give equals the one he has, so it is drawn
// in the plain text colour, neither the better nor the worse one; compared with no sword worn it is
// the better one.
TEST_F(Shop, TheWornSwordComparedWithItselfIsDrawnInThePlainColour) {
  constexpr int32_t kSwordRow = 1, kFencer = 1;
  ASSERT_NO_FATAL_FAILURE(OpenTheShop(500));
  Scene_NewShop& shop = *ShopScene();
  Game_Class& fencer = *Globals::game_classes->get_Item(kFencer);
  Press(Keys::Down);
  ThreeNode& sword = shop.root->get_child(kSwordRow);
  ASSERT_EQ(shop.current, &sword);
  const auto* good = sword.value_as<const RPG::BaseItem*>();
  ASSERT_TRUE(good && *good);
  ASSERT_EQ((*good)->name, "Bronze Sword");
  ASSERT_EQ(fencer.weapon_id, (*good)->id) << "Aren sets out with the sword worn";
  runner->Step(20);
  Shot("7_worn_sword_compared");
  platform::Rectangle description;
  const auto find_description = [&] {
    for (const auto& drawn : shop.drawn_rows)
      if (drawn.column == &sword && drawn.index == 0) description = drawn.rect;
  };
  find_description();
  ASSERT_GT(description.Height, 0) << "the sword's description is not drawn";
  // The new value stands right aligned on the comparison line, the description's last but one.
  const auto pixels_near = [&](platform::Color colour) {
    int n = 0;
    for (int y = description.Bottom() - 36; y < description.Bottom() - 12; ++y)
      for (int x = description.X + description.Width * 3 / 5; x < description.Right(); ++x)
        if (ColourDistance(runner->PixelAt(x, y), colour) < 40) ++n;
    return n;
  };
  const platform::Color better = Window_Base::power_up_color(), worse = Window_Base::power_down_color();
  EXPECT_EQ(pixels_near(worse), 0) << "the same value drawn as a loss";
  EXPECT_EQ(pixels_near(better), 0) << "the same value drawn as a gain";
  EXPECT_GT(pixels_near(Window_Base::normal_color()), 0) << "no value drawn";

  fencer.weapon_id = 0;
  runner->Step(3);
  Shot("8_sword_against_nothing_worn");
  find_description();  // shorter: no worn piece to name
  EXPECT_GT(pixels_near(better), 0) << "a gain not drawn as one";
  EXPECT_EQ(pixels_near(worse), 0);
}

TEST_F(Shop, TheShopkeeperSellsAPotion) {
  Boot("Desktop", 544, 416);
  RPG::Preferences::get_instance()->language = 1;
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
  runner->Step(30);
  NoEncounters();
  Player().reserve_transfer(kShop, kShopX, kShopY + 2, kFacingUp);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kShop && !Player().get_transfer(); }, 120));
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
