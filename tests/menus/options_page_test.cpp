// The options page's own rules: the cycles of the input rows, the overscan choice saved with the
// options file, colours that apply as the cursor moves, dimmed online rows that do nothing, and a
// cancelled cloud recovery.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_options.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "harness/headless.h"
#include "menu_fixture.h"
#include "menus/node_menu_options.h"
#include "online/social_utilities.h"
#include "state/game_switches.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "ui/window.h"
#include "util/file_manager.h"
#include "util/file_manager_storage_folder.h"

namespace options_page_test {

class OptionsPageTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    RPG::Preferences::Reset();
    RPG::FileTools::setSaveManager(std::make_shared<FileManager_StorageFolder>(dir_.path() + "/saves", true));
    RPG::Preferences::SetToDefault();
    Globals::game_options = std::make_shared<Game_Options>();
    Globals::game_switches = std::make_shared<Game_Switches>();
  }
  void TearDown() override {
    SocialUtilities::connesso = false;
    Messages_Manager::Reset();
    Globals::overscan = false;
    RPG::Preferences::Reset();
    RPG::FileTools::Reset();
    MenuTest::TearDown();
  }

  // A group's rows as its populate callback builds them.
  static ThreeNode& Group(ThreeNode* group) {
    group->populate_callback(*group);
    return *group;
  }
  // The values a row's action steps through, from the value shown now.
  template <class Read>
  static std::vector<int32_t> Cycle(ThreeNode& row, Read read, int n) {
    std::vector<int32_t> seen{read()};
    for (int i = 0; i < n; ++i) {
      row.execute();
      seen.push_back(read());
    }
    return seen;
  }

  harness::TempDir dir_;
};

TEST_F(OptionsPageTest, InputRowsCycleThroughTheirRangesAndAreSavedAtOnce) {
  Node_Menu_Options page;
  ThreeNode& input = Group(page.input_group);
  using V = std::vector<int32_t>;
  auto& prefs = *RPG::Preferences::get_instance();
  EXPECT_EQ(Cycle(input.get_child(0), [&] { return prefs.control_layout; }, 3), (V{2, 0, 1, 2}));
  EXPECT_EQ(Cycle(input.get_child(1), RPG::Preferences::get_inputScaleX, 7), (V{10, 11, 12, 13, 14, 15, 5, 6}));
  EXPECT_EQ(Cycle(input.get_child(2), RPG::Preferences::get_touchOpacityX, 9),
            (V{10, 3, 4, 5, 6, 7, 8, 9, 10, 3}));
  EXPECT_NE(input.get_child(1).text.find("6"), std::string::npos) << input.get_child(1).text;

  RPG::Preferences::Reset();
  ASSERT_TRUE(RPG::Preferences::Load());
  EXPECT_EQ(RPG::Preferences::get_instance()->control_layout, 2);
  EXPECT_EQ(RPG::Preferences::get_inputScaleX(), 6);
  EXPECT_EQ(RPG::Preferences::get_touchOpacityX(), 3);
}

TEST_F(OptionsPageTest, TheOverscanChoiceOpensOnTheStoredValueAndIsSavedWithTheOptions) {
  {
    Node_Menu_Options page;
    EXPECT_EQ(Group(page.interface_group).get_child(0).text, Vocab::options_words[4])
        << "without the device's overscan the colours come first";
  }
  Globals::overscan = true;
  RPG::Preferences::set_overscanSizePercent(2.5f);
  Node_Menu_Options page;
  ThreeNode& overscan = Group(page.interface_group).get_child(0);
  ASSERT_EQ(overscan.child_count(), Node_Menu_Options::kOverscanChoices);
  EXPECT_EQ(overscan.get_sub_menu_index(), 5);
  EXPECT_EQ(overscan.get_child(5).text, "2.5 %");
  Node_Menu_Options::set_overscan(overscan.get_child(3), 3);
  EXPECT_FLOAT_EQ(RPG::Preferences::get_overscanSizePercent(), 1.5f);
  RPG::Preferences::Reset();
  ASSERT_TRUE(RPG::Preferences::Load());
  EXPECT_FLOAT_EQ(RPG::Preferences::get_overscanSizePercent(), 1.5f);
}

TEST_F(OptionsPageTest, MovingThroughTheFontColoursRecoloursTheTextAtOnce) {
  Node_Menu_Options page;
  ThreeNode& font = Group(page.interface_group).get_child(0);
  ASSERT_EQ(font.child_count(), Game_Options::kPaletteSize);
  font.get_child(3).execute();  // what reaching the option does
  EXPECT_EQ(Globals::game_options->get_FontColor(), 3);
  EXPECT_EQ(Window::get_normalFontColor(), Game_Options::palette[3]);
}

TEST_F(OptionsPageTest, OnlineRowsAreDimmedOfflineAndThenDoNothing) {
  Node_Menu_Options page;
  ThreeNode& advanced = Group(page.adv_group);
  ThreeNode& support = page.get_child(page.child_count() - 1);
  const auto row = [&advanced](const std::string& text) -> ThreeNode& {
    for (const auto& child : advanced.children)
      if (child->text == text) return *child;
    throw std::runtime_error("no row " + text);
  };
  ThreeNode& cloud = row(Vocab::advanced_options_2);
  EXPECT_FALSE(cloud.enabled);
  EXPECT_FALSE(row(Vocab::version_check_label).enabled);
  EXPECT_FALSE(support.enabled);
  cloud.execute();
  EXPECT_EQ(Messages_Manager::queued(), 0u) << "a dimmed row asks nothing";

  SocialUtilities::connesso = true;
  RPG::Preferences::set_username("player");
  Node_Menu_Options online;
  ThreeNode& recover = Group(online.adv_group);
  for (const auto& child : recover.children) {
    if (child->text != Vocab::advanced_options_2) continue;
    EXPECT_TRUE(child->enabled);
    child->execute();
  }
  EXPECT_EQ(Messages_Manager::queued(), 1u) << "the question is asked";
  // The confirmed answer forces the check: the player is asked before the cloud copy replaces the game.
  int32_t slot_checks = 0, forced_checks = 0;
  LoadSaveUtilities::on_slot_changed = [&slot_checks] { ++slot_checks; };
  LoadSaveUtilities::on_forced_recovery = [&forced_checks] { ++forced_checks; };
  Node_Menu_Options::on_force_cloud_recovery_confirm(0);
  EXPECT_EQ(forced_checks, 0) << "cancelled";
  Node_Menu_Options::on_force_cloud_recovery_confirm(1);
  EXPECT_EQ(forced_checks, 1);
  EXPECT_EQ(slot_checks, 0);
  LoadSaveUtilities::on_slot_changed = nullptr;
  LoadSaveUtilities::on_forced_recovery = nullptr;
}

}  // namespace options_page_test
