// The main menu's own rules: pages hidden by their switches, the second page first, the click
// history of the developer-mode switch, and the wait on a page's running online work.
#include <gtest/gtest.h>

#include <memory>

#include "app/vocab.h"
#include "menu_fixture.h"
#include "menus/node_menu_inventory.h"
#include "menus/node_menu_main_menu.h"
#include "util/local_dictionary.h"
#include "menus/scene_new_menu.h"
#include "online/procedure.h"
#include "state/game_switches.h"

namespace scene_new_menu_test {

using platform::Keys;

class SceneNewMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The menu takes its hidden pages from these switches, so each test gets a new set and a
    // switch turned on in one test does not hide pages in the next.
    Globals::game_switches = std::make_shared<Game_Switches>();
  }
  void TearDown() override {
    // This flag is static and outlives the scene; left on, it would add the developer page to the
    // menus of later tests.
    Scene_Base::developer_mode = false;
    MenuTest::TearDown();
  }
  static Scene_NewMenu& OpenMenu() {
    Globals::scene_stack_push(std::make_unique<Scene_NewMenu>());
    auto& menu = static_cast<Scene_NewMenu&>(*Globals::get_scene());
    Frames(40);
    return menu;
  }
};

TEST_F(SceneNewMenuTest, SwitchesHidePagesAndTheMenuOpensOnTheSecondOne) {
  Globals::game_switches->set_Item(221, true);
  Globals::game_switches->set_Item(223, true);
  Scene_NewMenu& menu = OpenMenu();
  // The full menu has eight pages without the developer page, which is the ninth in the next test.
  // The two switches take away two of them.
  ASSERT_EQ(menu.root->child_count(), 6);
  EXPECT_EQ(menu.root->get_child(0).text, Vocab::status_description_1);
  EXPECT_EQ(menu.root->get_child(1).text, Vocab::battle_powers_title);
  EXPECT_EQ(menu.current, &menu.root->get_child(1));
  EXPECT_EQ(menu.root->get_child(0).height, Node_Menu_MainMenu::kPageHeight);
  menu.root->get_child(0).add_child(std::make_unique<Node_Menu_MainMenu>("deeper", 2));
  // The same node type gives its page height only on the first level. Placed below a page, it
  // reports the height of an ordinary row, 24.
  EXPECT_EQ(menu.root->get_child(0).get_child(0).draw(menu.root->get_child(0).get_child(0), std::nullopt), 24);
}

TEST_F(SceneNewMenuTest, OnlyTheLastFiveClicksInOrderSwitchTheDeveloperMode) {
  Scene_NewMenu& menu = OpenMenu();
  // One node serves for all clicks, because the history depends on the index alone.
  ThreeNode& any = *menu.current;
  for (int32_t index : {1, 0, 1, 0, 1}) Scene_NewMenu::clicked_item(any, index);  // 2 1 2 1 2
  EXPECT_FALSE(Scene_Base::developer_mode);
  Scene_NewMenu::clicked_item(any, 0);  // 1 2 1 2 1: the first click has dropped out
  EXPECT_TRUE(Scene_Base::developer_mode);
  EXPECT_TRUE(Globals::game_switches->get_Item(Scene_NewMenu::kDeveloperSwitch));
  // The click only sets the flag and the switch; the page list follows during later frames, so the
  // test has to let some pass before counting.
  Frames(2);
  EXPECT_EQ(menu.root->child_count(), 9) << "the developer page";
  EXPECT_EQ(menu.current, &menu.root->get_child(8));
}

TEST_F(SceneNewMenuTest, TheMenuWaitsWhileAPageProcedureRuns) {
  Scene_NewMenu& menu = OpenMenu();
  auto running = std::make_shared<Procedure>("running");
  running->set_state(Procedure::ProcedureState::running);
  auto ended = std::make_shared<Procedure>("ended");
  ended->set_state(Procedure::ProcedureState::completed);
  menu.running_procedures = {running, ended};
  // The key is ignored while one procedure runs, yet the same frames already remove the completed
  // one from the list.
  Press(Keys::Down);
  EXPECT_EQ(menu.current, &menu.root->get_child(1)) << "no move while it runs";
  EXPECT_EQ(menu.running_procedures.size(), 1u) << "the ended one is forgotten";
  // The test changes only the state and leaves the list alone. The menu has to notice the end by
  // itself, and the next press then moves from page 1 to page 2.
  running->set_state(Procedure::ProcedureState::completed);
  Press(Keys::Down);
  EXPECT_EQ(menu.current, &menu.root->get_child(2));
}

TEST_F(SceneNewMenuTest, CategoryNamesFollowTheLanguageOfTheItemTexts) {
  const auto with = [](const std::string& name) {
    auto dictionary = std::make_shared<Common::LocalDictionary>();
    (*dictionary)["item_7"] = {"Potion"};
    (*dictionary)[std::string(Node_Menu_Inventory::kCategoryPrefix) + "keys"] = {name};
    return dictionary;
  };
  Globals::item_dictionary = with("Key items");
  ASSERT_EQ(Node_Menu_Inventory::categories().size(), 1u) << "a key without the prefix is no category";
  // The prefix is cut from the key, leaving "keys" as the category's id, while the dictionary's
  // text becomes its name.
  EXPECT_EQ(Node_Menu_Inventory::categories()[0], (Node_Menu_Inventory::Category{"keys", "Key items"}));
  Globals::item_dictionary = with("Oggetti chiave");
  EXPECT_EQ(Node_Menu_Inventory::categories()[0].second, "Oggetti chiave") << "not kept from the first language";
  // The dictionary is global, so it is removed again for the tests that follow.
  Globals::item_dictionary.reset();
}

}  // namespace scene_new_menu_test
