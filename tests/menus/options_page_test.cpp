// The options page's own rules: the cycles of the input rows, the overscan choice saved with the
// options file, colours that apply as the cursor moves, dimmed online rows that do nothing, and a
// cancelled cloud recovery.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/game_options.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "harness/headless.h"
#include "app/vocab.h"
#include "menu_fixture.h"
#include "map/game_message.h"
#include "menus/node_menu_crowd_translation.h"
#include "menus/node_menu_options.h"
#include "state/game_temp.h"
#include "online/social_utilities.h"
#include "state/game_switches.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "ui/window.h"
#include "util/file_manager.h"
#include "util/file_manager_storage_folder.h"

namespace options_page_test {

// Builds the options page in memory and runs its rows by calling execute or a static handler
// directly, then checks the setting, the message queue or the save files that result. A group's
// rows are read after its populate callback has run, which is what Group does. Preferences,
// options and switches are globals, so SetUp replaces them before a test starts. Save files go to
// a temporary folder, which lets a test drop the preferences and load them back from disk.
class OptionsPageTest : public MenuTest {
 protected:
  // The storage folder is in place before the defaults are set, so anything the preferences write
  // lands in the temporary directory. The old preferences are dropped first, so values from an
  // earlier test cannot carry over.
  void SetUp() override {
    MenuTest::SetUp();
    RPG::Preferences::Reset();
    RPG::FileTools::setSaveManager(std::make_shared<FileManager_StorageFolder>(dir_.path() + "/saves", true));
    RPG::Preferences::SetToDefault();
    Globals::game_options = std::make_shared<Game_Options>();
    Globals::game_switches = std::make_shared<Game_Switches>();
  }
  // The online flag, the message queue and the overscan flag are static and outlive the fixture.
  // Left set, they would change which rows the next test finds and whether those rows are dimmed.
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
    // The starting value comes first, so the result holds n + 1 values: three steps from layout 2
    // give {2, 0, 1, 2}.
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
  // The reference points into the page, so the page must stay alive as long as its rows are used.
  ThreeNode& input = Group(page.input_group);
  using V = std::vector<int32_t>;
  auto& prefs = *RPG::Preferences::get_instance();
  // The layout has three values, 0 to 2, so three steps wrap at the top and come back to the
  // start.
  EXPECT_EQ(Cycle(input.get_child(0), [&] { return prefs.control_layout; }, 3), (V{2, 0, 1, 2}));
  // The scale climbs from 10 to 15 and wraps to 5, not to 0. Seven steps therefore end on 6, the
  // value the label and the reloaded preferences are compared with below.
  EXPECT_EQ(Cycle(input.get_child(1), RPG::Preferences::get_inputScaleX, 7), (V{10, 11, 12, 13, 14, 15, 5, 6}));
  // The range 3 to 10 holds eight values. The eighth step returns to 10 and the ninth goes one
  // further, which shows the wrap twice and leaves 3 stored.
  EXPECT_EQ(Cycle(input.get_child(2), RPG::Preferences::get_touchOpacityX, 9),
            (V{10, 3, 4, 5, 6, 7, 8, 9, 10, 3}));
  // The row must rewrite its own label when it is run, since the page is not populated again here.
  EXPECT_NE(input.get_child(1).text.find("6"), std::string::npos) << input.get_child(1).text;

  // Dropping the instance forces Load to take the values from the file. The prefs reference above
  // must not be used after this, so the checks fetch the instance again.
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
  // The stored value is set before the page is built, because the row picks its opening option
  // from it.
  RPG::Preferences::set_overscanSizePercent(2.5f);
  Node_Menu_Options page;
  ThreeNode& overscan = Group(page.interface_group).get_child(0);
  ASSERT_EQ(overscan.child_count(), Node_Menu_Options::kOverscanChoices);
  // The options go up by half a percent from zero, so 2.5 % is option 5 and option 3 stores 1.5.
  EXPECT_EQ(overscan.get_sub_menu_index(), 5);
  EXPECT_EQ(overscan.get_child(5).text, "2.5 %");
  // The handler is called with the option and its index, without moving a cursor.
  Node_Menu_Options::set_overscan(overscan.get_child(3), 3);
  EXPECT_FLOAT_EQ(RPG::Preferences::get_overscanSizePercent(), 1.5f);
  RPG::Preferences::Reset();
  ASSERT_TRUE(RPG::Preferences::Load());
  EXPECT_FLOAT_EQ(RPG::Preferences::get_overscanSizePercent(), 1.5f);
}

TEST_F(OptionsPageTest, MovingThroughTheFontColoursRecoloursTheTextAtOnce) {
  Node_Menu_Options page;
  // With the overscan flag off, the font colours are the first row of the interface group. With it
  // on, index 0 would be the overscan row.
  ThreeNode& font = Group(page.interface_group).get_child(0);
  ASSERT_EQ(font.child_count(), int32_t(Node_Menu_Options::colour_choices(0).size()));
  font.get_child(3).execute();  // what reaching the option does
  // Here the option's position and its palette index are the same. That does not hold for every
  // option, because the font row leaves out a palette entry the other colour rows have.
  EXPECT_EQ(Globals::game_options->get_FontColor(), 3);
  EXPECT_EQ(Window::get_normalFontColor(), Game_Options::palette[3]);
}

// The cursor passing over a transparent text colour used to make every text invisible, and the
// choice was then saved; the palette also listed two of its colours twice.
TEST_F(OptionsPageTest, EveryColourIsOfferedOnceAndNoTextColourIsTooTransparentToRead) {
  Node_Menu_Options page;
  ThreeNode& interface = Group(page.interface_group);
  // The four colour rows start at index 0 because overscan is off; row 0 is the text colour, the
  // one that has to stay readable.
  for (int32_t kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE("colour row " + std::to_string(kind));
    ThreeNode& row = interface.get_child(kind);
    std::set<std::string> names;
    for (int32_t i = 0; i < row.child_count(); ++i) {
      // insert reports false in second when the name is already in the set, so a repeated colour
      // fails here with its name.
      EXPECT_TRUE(names.insert(row.get_child(i).text).second) << row.get_child(i).text << " twice";
      row.get_child(i).execute();  // the cursor passes over every option
      if (kind == 0) {
        EXPECT_GE(Window::get_normalFontColor().A, Game_Options::kReadableAlpha) << row.get_child(i).text;
      }
    }
    // The text colour row must not offer Transparent, while the other three rows must offer it
    // once.
    EXPECT_EQ(names.count("Transparent"), kind == 0 ? 0u : 1u);
    EXPECT_EQ(names.count("White"), 1u);
    EXPECT_EQ(names.count("Yellow Green"), 1u);
  }
  // An option names the palette entry it stores: the last of the font colours is Yellow Green.
  ThreeNode& font = interface.get_child(0);
  // The font row is shorter than the palette, so saving the option's position instead of its
  // palette index would name the wrong colour. Looking the stored index up in colour_names shows
  // the difference.
  font.get_child(font.child_count() - 1).execute();
  EXPECT_EQ(Game_Options::colour_names[size_t(Globals::game_options->get_FontColor())], std::string("Yellow Green"));

  // A stored colour that is offered opens its own option.
  Globals::game_options->set_BorderColor(Game_Options::kPaletteSize - 1);
  // A new page is needed because the opening option is chosen from the colour stored when the rows
  // are built.
  Node_Menu_Options reopened;
  ThreeNode& border = Group(reopened.interface_group).get_child(1);
  EXPECT_EQ(border.get_child(border.get_sub_menu_index()).text, "Yellow Green");
}

TEST_F(OptionsPageTest, OnlineRowsAreDimmedOfflineAndThenDoNothing) {
  Node_Menu_Options page;
  ThreeNode& advanced = Group(page.adv_group);
  ThreeNode& support = page.get_child(page.child_count() - 1);
  // Rows are found by their text, so the test does not depend on their order. A missing row throws
  // and ends the test instead of returning a bad reference.
  const auto row = [&advanced](const std::string& text) -> ThreeNode& {
    for (const auto& child : advanced.children)
      if (child->text == text) return *child;
    throw std::runtime_error("no row " + text);
  };
  ThreeNode& cloud = row(Vocab::advanced_options_2);
  EXPECT_FALSE(cloud.enabled);
  EXPECT_FALSE(row(Vocab::version_check_label).enabled);
  EXPECT_FALSE(support.enabled);
  // execute can still be called on a dimmed row, so the row itself has to refuse.
  cloud.execute();
  EXPECT_EQ(Messages_Manager::queued(), 0u) << "a dimmed row asks nothing";

  SocialUtilities::connesso = true;
  RPG::Preferences::set_username("player");
  // The page is built again after the connection flag and the user name are set; the checks on the
  // first page cover the offline state.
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
  // The counters are locals captured by reference, so both callbacks have to be cleared before the
  // test returns. A later call would otherwise write to dead variables.
  LoadSaveUtilities::on_slot_changed = [&slot_checks] { ++slot_checks; };
  LoadSaveUtilities::on_forced_recovery = [&forced_checks] { ++forced_checks; };
  // The argument is the answer to the question: 0 cancels and 1 confirms. The handler is called
  // directly, so the queued message need not be shown.
  Node_Menu_Options::on_force_cloud_recovery_confirm(0);
  EXPECT_EQ(forced_checks, 0) << "cancelled";
  Node_Menu_Options::on_force_cloud_recovery_confirm(1);
  EXPECT_EQ(forced_checks, 1);
  EXPECT_EQ(slot_checks, 0);
  LoadSaveUtilities::on_slot_changed = nullptr;
  LoadSaveUtilities::on_forced_recovery = nullptr;
}

// Restoring the backups used to swap the files and load the backup at once, dropping what was
// played since the last save.
TEST_F(OptionsPageTest, RestoringTheBackupsAsksFirstAndOnlyTheConfirmationSwapsTheFiles) {
  // The request to change scene is stored in the temporary game state, which the fixture does not
  // create.
  Globals::game_temp = std::make_shared<Game_Temp>();
  Node_Menu_Options page;
  ThreeNode& advanced = Group(page.adv_group);
  ThreeNode* backups = nullptr;
  for (const auto& child : advanced.children)
    if (child->text == Node_Menu_Options::kBackupsLabel) backups = child.get();
  ASSERT_NE(backups, nullptr);

  // The save folder is still empty, so this covers the case where no backup exists.
  backups->execute();
  EXPECT_EQ(Messages_Manager::queued(), 0u) << "without a backup there is nothing to ask";

  FileManager& saves = LoadSaveUtilities::saves();
  const int32_t slot = LoadSaveUtilities::current_slot();
  const std::string current = LoadSaveUtilities::current_file_name(LoadSaveUtilities::kTemporaryKind, slot);
  const std::string backup = LoadSaveUtilities::backup_file_name(LoadSaveUtilities::kTemporaryKind, slot);
  // The account's folder is made before the two files are written into it.
  saves.CreateDirectory(LoadSaveUtilities::account_folder());
  saves.writeTextToFile(current, "played since");
  saves.writeTextToFile(backup, "the save before");
  const auto text_of = [&saves](const std::string& name) {
    const std::vector<uint8_t> bytes = saves.getBytes(name);
    return std::string(bytes.begin(), bytes.end());
  };
  // The content is read back through the same helper as later, so the comparisons do not depend on
  // how the file manager stores text.
  const std::string current_before = text_of(current);

  backups->execute();
  EXPECT_EQ(Messages_Manager::queued(), 1u) << "the question is asked";
  EXPECT_EQ(text_of(current), current_before) << "nothing moves before the answer";
  Node_Menu_Options::on_restore_backups_confirm(0);
  EXPECT_EQ(text_of(current), current_before) << "cancelled";
  EXPECT_TRUE(Globals::game_temp->get_next_scene().empty());
  Node_Menu_Options::on_restore_backups_confirm(1);
  // The files are swapped, not copied over: what was played since the last save is now in the
  // backup and can still be restored.
  EXPECT_EQ(text_of(backup), current_before) << "confirmed: the files change places";
  EXPECT_FALSE(Globals::game_temp->get_next_scene().empty()) << "and the backup is loaded";
  Globals::game_temp.reset();
}

// The support request used to write to the log and say "sent"; the version check only logged.
// Offline both say why they cannot run; the translation page stands in the advanced group.
TEST_F(OptionsPageTest, OfflineTheVersionCheckAndTheSupportRequestSayWhyTheyCannotRun) {
  Node_Menu_Options page;
  ThreeNode& advanced = Group(page.adv_group);
  // The row at index 1 is read next, so a shorter group has to stop the test here.
  ASSERT_GE(advanced.child_count(), 2);
  EXPECT_NE(dynamic_cast<Node_Menu_CrowdTranslation*>(&advanced.get_child(1)), nullptr)
      << "the community translation is the advanced group's second row";
  for (const auto& child : page.children)
    EXPECT_EQ(dynamic_cast<Node_Menu_CrowdTranslation*>(child.get()), nullptr) << "and not on the page";

  ThreeNode* version = nullptr;
  for (const auto& child : advanced.children)
    if (child->text == Vocab::version_check_label) version = child.get();
  ASSERT_NE(version, nullptr);
  ThreeNode& support = page.get_child(page.child_count() - 1);
  ASSERT_EQ(support.text, Vocab::support_words[0]);
  for (ThreeNode* row : {version, &support}) {
    SCOPED_TRACE(row->text);
    EXPECT_FALSE(row->enabled) << "dimmed offline";
    // The message is cleared before each row runs, so the second row cannot pass on the text left
    // by the first.
    Globals::game_message.reset();
    row->execute();
    ASSERT_TRUE(Globals::game_message);
    std::string shown;
    // The lines are joined so that the search covers the whole message, not one line of it.
    for (const auto& line : Globals::game_message->text_lines) shown += line;
    EXPECT_NE(shown.find(Vocab::social_not_connected), std::string::npos) << shown;
    EXPECT_EQ(shown.find(Vocab::support_words[2]), std::string::npos) << "nothing was sent";
  }
  Globals::game_message.reset();
}

}  // namespace options_page_test
