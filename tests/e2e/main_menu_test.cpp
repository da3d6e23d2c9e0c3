// The main menu played through input on the sample game: it opens from the map by the menu key and
// by event command 351, on its second page, without the pages its switches hide; a potion used from
// the inventory leaves the menu and heals on the map; five clicks on the key items in the stored
// order switch the developer page on and off. Screenshots are kept in <build>/main_menu/.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "earlier_frame.h"
#include "data/account_preferences.h"
#include "data/event_command.h"
#include "data/usable_item.h"
#include "map/game_interpreter.h"
#include "menus/node_menu_debug.h"
#include "menus/node_menu_inventory.h"
#include "menus/scene_new_menu.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_switches.h"
#include "ui/messages_manager.h"
#include "ui/scene_map.h"
#include "ui/window_message.h"

namespace main_menu_test {

using platform::Keys;

constexpr int32_t kPotion = 7, kMineKey = 8, kOldMap = 10;

class MainMenu : public PlayTest {
 protected:
  MainMenu() : PlayTest("main_menu") {}
  void TearDown() override {
    Scene_Base::developer_mode = false;
    PlayTest::TearDown();
  }

  static const ThreeNode& Page(int32_t i) { return Menu()->root->get_child(i); }
};

TEST_F(MainMenu, OpensOnItsSecondPageAndAPotionHealsOnTheMap) {
  StartOnTheMap();
  Game_Party& party = *Globals::game_party;
  party.gain_item(Globals::data_items[kPotion - 1].get(), 2);
  Game_Actor& hero = *party.get_actor_members().front();
  hero.set_hp(1);
  Globals::game_switches->set_Item(Scene_NewMenu::kHidingSwitches[2], true);  // no powers page

  OpenMenu();
  Shot("1_opened");
  EXPECT_EQ(EarlierFramePixels(*runner), 0) << "an earlier frame shows under the main menu";
  ASSERT_EQ(Menu()->root->child_count(), 7) << "eight pages less the hidden one";
  for (int32_t i = 0; i < Menu()->root->child_count(); ++i) EXPECT_NE(Page(i).text, Vocab::powers_title);
  EXPECT_EQ(&Current(), &Page(1)) << "the second page";
  EXPECT_EQ(Page(0).height, 48);

  // Inventory, its first category, the potion.
  Press(Keys::Up);
  Press(Keys::Right);
  ASSERT_EQ(Current().parent, &Page(0));
  EXPECT_EQ(Current().text, Node_Menu_Inventory::categories().front().second);
  Press(Keys::Right);
  ASSERT_EQ(Current().text, Globals::data_items[kPotion - 1]->name);
  Shot("2_potion");
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120)) << "the menu closes";
  ASSERT_TRUE(StepUntil([&] { return hero.hp > 1; }, 120)) << "the potion's event heals";
  EXPECT_EQ(hero.hp, std::min(51, hero.get_maxhp()));
  EXPECT_EQ(party.item_number(Globals::data_items[kPotion - 1].get()), 1);

  // The potion says what it did; then event command 351 opens the menu too.
  Talk(false);
  Settle();
  auto list = std::make_shared<Game_Interpreter::CommandList>();
  RPG::EventCommand call;
  call.code = 351;
  list->push_back(call);
  list->push_back(RPG::EventCommand());
  Globals::game_map->interpreter->setup(list);
  WaitForMenu();
  EXPECT_EQ(&Current(), &Page(1));
}

TEST_F(MainMenu, TheClickSequenceSwitchesTheDeveloperPage) {
  StartOnTheMap();
  Game_Party& party = *Globals::game_party;
  party.gain_item(Globals::data_items[kMineKey - 1].get(), 1);
  party.gain_item(Globals::data_items[kOldMap - 1].get(), 1);
  const auto sequence = [&] {
    // Past the popup of a switch, to the inventory, key items (the only category), then the five
    // clicks: map, key, map, key, map.
    ASSERT_TRUE(StepUntil([] { return !Menu()->message_window->visible && Messages_Manager::queued() == 0; }, 600));
    ASSERT_EQ(Page(0).text, Vocab::inventory_title);
    while (&Current() != &Page(0)) Press(Keys::Up);
    Press(Keys::Right);
    Press(Keys::Right);
    ASSERT_EQ(Current().text, Globals::data_items[kOldMap - 1]->name) << "sorted by priority";
    for (Keys k : {Keys::Enter, Keys::Down, Keys::Enter, Keys::Up, Keys::Enter, Keys::Down, Keys::Enter, Keys::Up,
                   Keys::Enter})
      Press(k);
    runner->Step(2);
  };

  OpenMenu();
  sequence();
  EXPECT_TRUE(Scene_Base::developer_mode);
  EXPECT_TRUE(Globals::game_switches->get_Item(Scene_NewMenu::kDeveloperSwitch));
  ASSERT_NE(dynamic_cast<const Node_Menu_Debug*>(&Page(Menu()->root->child_count() - 1)), nullptr);
  EXPECT_EQ(&Current(), &Page(Menu()->root->child_count() - 1)) << "the developer page is selected";
  runner->Step(10);
  Shot("3_developer");

  sequence();
  EXPECT_FALSE(Scene_Base::developer_mode);
  EXPECT_EQ(Menu()->root->child_count(), 8);
  EXPECT_EQ(&Current(), &Page(1));
}

// A step that should have opened the menu and did not fails the test that took it, and the tests
// after it still run.
TEST_F(MainMenu, AskingForTheRowUnderTheCursorWithNoMenuUpFailsOnlyThatTest) {
  StartOnTheMap();
  ASSERT_NE(MapScene(), nullptr);
  EXPECT_THROW(Current(), std::logic_error);
}

}  // namespace main_menu_test
