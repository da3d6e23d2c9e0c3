// The shop on the sample database: who may buy what (gold, owned and worn pieces, the 999 limit,
// the purchase requirement paid with its item), which class wears a piece, and a purchase that
// charges, gives the piece and dims the rows that became too dear.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/globals.h"
#include "app/input_helper.h"
#include "app/vocab.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "harness/sample_game_test.h"
#include "menus/scene_new_shop.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/party_stats.h"

namespace scene_new_shop_test {

constexpr int32_t kPotion = 7;

class SceneNewShopTest : public harness::SampleGameTest {
 protected:
  void SetUp() override { NewGame(true); }
  void TearDown() override {
    Globals::clear_stack();
    Globals::drop_retired_scenes();
    Scene_NewInterface::ReleaseShared();
  }
  static Game_Party& Party() { return *Globals::game_party; }
  static RPG::Item& Potion() { return static_cast<RPG::Item&>(*Globals::data_items[kPotion - 1]); }
  static const RPG::Weapon& Sword() { return *Globals::data_weapons[0]; }
  // The class that wears the sword, unlocked for the first member.
  static Game_Class& SwordClass() {
    Game_Class* owner = Scene_NewShop::getEquippingClass(&Sword());
    Party().items[Party().first_class_item_id + owner->class_id - 1] = 1;
    return *owner;
  }
};

TEST_F(SceneNewShopTest, WhoMayBuyWhat) {
  Party().gold = Potion().price;
  EXPECT_TRUE(Scene_NewShop::ItemCanBuy(&Potion())) << "gold exactly the price";
  Party().gold = Potion().price - 1;
  EXPECT_FALSE(Scene_NewShop::ItemCanBuy(&Potion()));
  Party().gold = 10000;
  Party().items[kPotion] = 998;
  EXPECT_TRUE(Scene_NewShop::ItemCanBuy(&Potion()));
  Party().items[kPotion] = 999;
  EXPECT_FALSE(Scene_NewShop::ItemCanBuy(&Potion()));
  EXPECT_FALSE(Scene_NewShop::ItemCanBuy(nullptr));

  // A weapon a member's class wears counts as owned, with none in the inventory.
  Game_Class* owner = &SwordClass();
  owner->weapon_id = Sword().id;
  EXPECT_EQ(Party().item_number(&Sword()), 0);
  EXPECT_FALSE(Scene_NewShop::ItemCanBuy(&Sword()));
  owner->weapon_id = 0;
  EXPECT_TRUE(Scene_NewShop::ItemCanBuy(&Sword()));

  RPG::Armor armour;
  armour.id = 405;
  EXPECT_EQ(Scene_NewShop::getEquippingClass(&armour)->class_id, 1);
  RPG::Weapon weapon;
  weapon.id = 45;
  EXPECT_EQ(Scene_NewShop::getEquippingClass(&weapon)->class_id, 5);
  EXPECT_EQ(Scene_NewShop::getEquippingClass(&Potion()), nullptr);
}

// Goods with a requirement used to charge their gold price as well, but only when the party
// happened to have it, while the price row showed only the count of an unnamed item.
TEST_F(SceneNewShopTest, ARequirementIsThePriceTheRowShowsAndAllThatIsCharged) {
  Potion().special_price = 3;
  Party().items[Scene_NewShop::kRequirementItem] = 2;
  for (const int32_t gold : {0, 10000}) {
    SCOPED_TRACE("gold " + std::to_string(gold));
    Party().gold = gold;
    EXPECT_FALSE(Scene_NewShop::ItemCanBuy(&Potion()));
  }
  for (const int32_t gold : {0, Potion().price, 10000}) {
    SCOPED_TRACE("gold " + std::to_string(gold));
    Party().gold = gold;
    Party().items[Scene_NewShop::kRequirementItem] = 3;
    const int32_t potions = Party().item_number(&Potion());
    ASSERT_TRUE(Scene_NewShop::ItemCanBuy(&Potion())) << "no gold needed";
    Globals::game_temp->shop_goods = {{0, kPotion}};
    auto shop = std::make_unique<Scene_NewShop>();
    Scene_NewShop& s = *shop;
    Globals::scene_stack_push(std::move(shop));
    ThreeNode& price = s.root->get_child(0).get_child(1);
    ASSERT_TRUE(price.selectable);
    // The row names what is paid: three of the requirement item, which the sample leaves unnamed.
    EXPECT_EQ(price.text, "3 " + std::string(Scene_NewShop::kRequirementFallbackName));
    EXPECT_EQ(price.text.find(Vocab::currency_unit), std::string::npos) << "no gold on the row";
    price.execute();
    EXPECT_EQ(Party().items[Scene_NewShop::kRequirementItem], 0) << "the requirement is what is paid";
    EXPECT_EQ(Party().gold, gold) << "and nothing else";
    EXPECT_EQ(Party().item_number(&Potion()), potions + 1);
    Globals::clear_stack();
    Globals::drop_retired_scenes();
  }
  Potion().special_price = 0;
}

TEST_F(SceneNewShopTest, BuyingChargesGivesThePieceAndDimsWhatBecameTooDear) {
  Party().gold = Sword().price + Potion().price - 1;
  SwordClass().weapon_id = 0;
  Globals::game_temp->shop_goods = {{1, Sword().id}, {0, kPotion}, {7, 1}};
  auto shop = std::make_unique<Scene_NewShop>();
  Scene_NewShop& s = *shop;
  Globals::scene_stack_push(std::move(shop));
  ASSERT_EQ(s.root->child_count(), 3);
  EXPECT_TRUE(s.root->get_child(1).enabled);
  EXPECT_FALSE(s.root->get_child(2).enabled) << "an unknown kind: an empty, dimmed row";
  EXPECT_FALSE(s.root->get_child(2).has_children());
  const int32_t obtained = Party().party_stats->get_items_obtained();

  s.root->get_child(0).get_child(1).execute();
  s.Update();  // the rebuild runs at the next update
  EXPECT_EQ(Party().gold, Potion().price - 1);
  EXPECT_TRUE(Party().has_item(&Sword(), true)) << "in the bag or put on at once";
  EXPECT_EQ(Party().party_stats->get_items_obtained(), obtained + 1);
  EXPECT_FALSE(s.root->get_child(0).enabled) << "bought once";
  EXPECT_FALSE(s.root->get_child(1).enabled) << "the potion is now too dear";
  EXPECT_FALSE(s.root->get_child(1).get_child(1).selectable);
}

}  // namespace scene_new_shop_test
