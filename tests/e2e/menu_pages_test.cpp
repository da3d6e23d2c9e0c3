// The journal, encyclopedia and options pages of the main menu played through input on the sample
// game: the journal shows the play time and the sample quests; the encyclopedia lists the enemies
// of a battle fought on the field; the options reach their owners and survive a restart.
// Screenshots are kept in <build>/menu_pages/.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/game_options.h"
#include "app/vocab.h"
#include "battle/game_battler.h"
#include "battle/game_enemy.h"
#include "battle_ui/scene_battle.h"
#include "data/account_preferences.h"
#include "data/enemy.h"
#include "data/file_tools.h"
#include "data/sound_manager.h"
#include "menus/node_menu_journal.h"
#include "menus/node_menu_options.h"
#include "menus/node_menu_rizidazud.h"
#include "menus/node_progress_bar.h"
#include "menus/node_widgets.h"
#include "menus/scene_new_menu.h"
#include "online/game_icon_log.h"
#include "play_fixture.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/party_stats.h"
#include "state/party_unlocks.h"
#include "state/quest_log.h"
#include "state/save_load_utilities.h"
#include "ui/scene_language.h"
#include "ui/scene_map.h"
#include "ui/window.h"
#include "util/log.h"

namespace menu_pages_test {

using platform::Keys;

class MenuPages : public PlayTest {
 protected:
  MenuPages() : PlayTest("menu_pages") {}

  static std::vector<std::string> Texts(const ThreeNode& node) {
    std::vector<std::string> texts;
    for (const auto& child : node.children) texts.push_back(child->text);
    return texts;
  }
};

TEST_F(MenuPages, TheJournalShowsThePlayTimeAndTheSampleQuests) {
  StartOnTheMap();
  Game_Party& party = *Globals::game_party;
  party.quest_logs.clear();
  party.quest_logs.push_back(std::make_unique<Quest_Log>("main_1", Quest_Step(1, "main_1_1")));
  party.quest_logs.back()->Add_Step(Quest_Step(2, "main_1_2"));
  // Two bats down: the bat quest is under way, the ore run's first level too.
  party.party_unlocks->add_kills("bat", 2);
  party.update_sidequest_state();
  Party_Stats& stats = *party.party_stats;
  stats.set_time_spent_in_menus(0);
  stats.set_time_spent_in_dialogues(0);
  stats.set_time_spent_in_battle(0);
  stats.set_time_spent_in_map(3723 * 1000);  // 1 hour, 2 minutes and 3 seconds

  OpenPage(kJournalPage);
  Nav(Keys::Right);
  EXPECT_EQ(Current().text.rfind(Vocab::playtime_label + " 1:02:0", 0), 0u) << Current().text;
  Nav(Keys::Down);
  ASSERT_EQ(Current().child_count(), 1);
  EXPECT_EQ(Current().get_child(0).text, "The Old Mine");
  Nav(Keys::Right);
  ASSERT_EQ(Current().child_count(), 4) << "the two steps, newest first, and their gaps";
  EXPECT_EQ(static_cast<const Node_Multiline&>(Current().get_child(0)).lines.front(), "Cross the bridge.");
  Nav(Keys::Right);
  Shot("1_journal_steps");
  Nav(Keys::Left, 2);
  Nav(Keys::Down);
  const ThreeNode& side_quests = Current();
  EXPECT_EQ(Texts(side_quests), (std::vector<std::string>{"Bat Trouble", "The Ore Run"}));
  Nav(Keys::Right);
  runner->Step(10);
  Shot("2_journal_side_quest");
  CloseMenu();
}

TEST_F(MenuPages, TheEncyclopediaListsTheEnemiesOfABattleFought) {
  StartOnTheMap();
  ASSERT_NO_FATAL_FAILURE(MeetAFieldBattle());
  std::set<std::string> fought;
  for (Game_Battler* foe : Globals::game_troop->members()) {
    if (const auto* enemy = dynamic_cast<Game_Enemy*>(foe)) fought.insert(enemy->get_enemy().display_name);
    foe->set_hp(1);
  }
  ASSERT_FALSE(fought.empty());
  runner->Key(Keys::Enter, true);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Battle*>(Globals::get_scene()) == nullptr; }, 6000));
  runner->Key(Keys::Enter, false);
  for (int press = 0; press < 120 && !MapScene(); ++press) {
    Press(press % 4 == 3 ? Keys::Down : Keys::Enter);
    runner->Step(12);
  }
  ASSERT_NE(MapScene(), nullptr) << "the results never gave way to the field";
  NoEncounters();
  Settle();

  OpenPage(kEncyclopediaPage);
  Nav(Keys::Right);
  while (Current().text != Vocab::enemies_page_title && Current().index_on_parent() < 6) Nav(Keys::Down);
  ASSERT_EQ(Current().text, Vocab::enemies_page_title);
  std::set<std::string> listed;
  for (const auto& row : Current().children) listed.insert(row->text);
  for (const std::string& name : fought) EXPECT_TRUE(listed.count(name)) << name << " is not listed";
  const auto& gauge = static_cast<const Node_ProgressBar&>(Current());
  EXPECT_EQ(gauge.get_current(), int32_t(fought.size()));
  EXPECT_GT(gauge.maximum, gauge.get_current()) << "the sample has enemies not met on the field";
  Nav(Keys::Right);
  while (Current().text == Node_Menu_Rizidazud::kPlaceholderText) Nav(Keys::Down);
  EXPECT_TRUE(fought.count(Current().text));
  runner->Step(10);
  Shot("3_enemy_card");
  CloseMenu();
}

TEST_F(MenuPages, OptionsReachTheirOwnersAndSurviveARestart) {
  StartOnTheMap();
  Game_Options& options = *Globals::game_options;
  // What the sound slider opens on.
  const int32_t sound = Globals::sound_manager->get_SoundVolume_100();
  ASSERT_EQ(RPG::Preferences::get_instance()->control_layout, 2);
  OpenPage(kOptionsPage);

  // Input: the touch layout moves on from 2 to 0.
  Nav(Keys::Right);
  ASSERT_EQ(Current().text, Vocab::options_groups[0]);
  Nav(Keys::Right);
  Nav(Keys::Enter);
  EXPECT_EQ(RPG::Preferences::get_instance()->control_layout, 0);
  EXPECT_NE(Current().text.find(Node_Menu_Options::kLayoutNames[0]), std::string::npos) << Current().text;

  // Interface: the text colour follows the cursor through the options.
  Nav(Keys::Left);
  Nav(Keys::Down);
  ASSERT_EQ(Current().text, Vocab::options_groups[2]);
  Nav(Keys::Right);
  ASSERT_EQ(Current().text, Vocab::options_words[4]);
  Nav(Keys::Right);
  Nav(Keys::Down, 2);
  EXPECT_EQ(options.get_FontColor(), 2);
  EXPECT_EQ(Window::get_normalFontColor(), Game_Options::palette[2]);
  Shot("4_text_colour");

  // Game: the sound volume a step down.
  Nav(Keys::Left, 2);
  Nav(Keys::Down);
  Nav(Keys::Right);
  Nav(Keys::Down);
  ASSERT_EQ(Current().text, Vocab::options_words[1]);
  Nav(Keys::Right);
  Nav(Keys::Down);
  Nav(Keys::Enter);
  EXPECT_EQ(options.get_SoundVolume(), sound - Node_Menu_Options::kSliderStep);

  // Advanced: the language, which leaves the menu for the language choice.
  Nav(Keys::Left, 2);
  Nav(Keys::Down, 2);
  ASSERT_EQ(Current().text, Vocab::advanced_options_1);
  Nav(Keys::Right);
  ASSERT_EQ(Current().text, Vocab::language_option_label);
  Nav(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Language*>(Globals::get_scene()) != nullptr; }, 200));
  runner->Step(30);
  Nav(Keys::Right);  // the languages stand side by side
  Nav(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 200)) << "the map after the language";
  EXPECT_EQ(RPG::Preferences::get_instance()->language, 2);
  Settle();
  // No save by hand: leaving the menu for the language kept the options with the game.

  TearDown();
  SetUp();
  StartOnTheMap(false);
  EXPECT_EQ(RPG::Preferences::get_instance()->language, 2);
  EXPECT_EQ(Vocab::options_page_1, "Opzioni");
  EXPECT_EQ(RPG::Preferences::get_instance()->control_layout, 0);
  ASSERT_TRUE(Globals::game_options);
  EXPECT_EQ(Globals::game_options->get_SoundVolume(), sound - Node_Menu_Options::kSliderStep);
  EXPECT_EQ(Globals::sound_manager->get_SoundVolume_100(), sound - Node_Menu_Options::kSliderStep);
  EXPECT_EQ(Globals::game_options->get_FontColor(), 2);
  EXPECT_EQ(Window::get_normalFontColor(), Game_Options::palette[2]);
}

// A window colour outside the palette, as a damaged save could hold, is clamped and the game log
// of the run says so.
TEST_F(MenuPages, AClampedWindowColourIsWrittenToTheGameLog) {
  StartOnTheMap();
  Globals::game_options->set_FontColor(Game_Options::kPaletteSize + 5);
  EXPECT_EQ(Globals::game_options->get_FontColor(), Game_Options::kPaletteSize - 1);
  runner.reset();  // the game ends: the log is written out
  Common::Log log(*RPG::FileTools::Saves, Game_IconLog::kFileName, true);
  const std::vector<std::string> lines = log.readDataFromFile();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("window colour " + std::to_string(Game_Options::kPaletteSize + 5)) != std::string::npos;
  })) << lines.size() << " lines";
}

}  // namespace menu_pages_test
