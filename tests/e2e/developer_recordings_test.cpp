// The developer page's recording tools played through input on the sample game: a stretch of play
// recorded from the page, stopped with the pause key, replayed from the page's list (the snapshot
// back, then the same walk), the recorded-gameplay switch that keeps a new recording from starting,
// and a recording deleted from the list; a ranked battle's recording emulated from the page, then
// replayed in the battle scene, by the party it was recorded with though the game's party has grown
// since, to the same end and back to the map with the game's party, and the recordings cleared.
// Screenshots are kept in <build>/developer_recordings/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/gameplay_recorder.h"
#include "arena/battle_emulator.h"
#include "arena/game_battle_recording.h"
#include "arena/opponent_records.h"
#include "battle_ui/scene_battle.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "menus/node_menu_debug.h"
#include "menus/scene_new_menu.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_switches.h"
#include "state/game_troop.h"
#include "ui/scene_map.h"
#include "ui/window_message.h"
#include "util/clock.h"
#include "util/file_manager.h"

namespace developer_recordings_test {

using platform::Keys;
using Recorder = Game_Gameplay_Recording;

class DeveloperRecordings : public PlayTest {
 protected:
  DeveloperRecordings() : PlayTest("developer_recordings") {}
  void TearDown() override {
    Scene_Base::developer_mode = false;
    Common::Time::systemClock().set_offset(0);
    PlayTest::TearDown();
  }

  static Recorder* Recording() { return Globals::gameplay_recorder.get(); }

  void StartOnTheMap() {
    Boot("Desktop", 544, 416);
    RPG::Preferences::get_instance()->language = 1;
    ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
    runner->Step(30);
    NoEncounters();
    Settle();
    Scene_Base::developer_mode = true;
  }

  // Moves the cursor along its column (up wraps from the first row to the last) to the row whose
  // text starts with `text`.
  void MoveTo(const std::string& text, Keys key = Keys::Down) {
    for (int i = 0; i < 30 && !Current().text.starts_with(text); ++i) Press(key);
    ASSERT_TRUE(Current().text.starts_with(text)) << "no row " << text << ", the cursor is on " << Current().text;
  }

  // Opens the menu by its key, goes up to the developer page (the last page) and into its entry
  // `entry` (the recording tools are near the page's end, up from its first row), on the entry's
  // first row.
  void OpenPageEntry(const std::string& entry) {
    Press(Keys::Escape);
    ASSERT_TRUE(StepUntil([] { return Menu() && !Menu()->transitioning(); }, 200)) << "the menu never opened";
    runner->Step(20);
    const ThreeNode* last = &Menu()->root->get_child(Menu()->root->child_count() - 1);
    for (int i = 0; i < 12 && &Current() != last; ++i) Press(Keys::Up);
    ASSERT_NE(dynamic_cast<const Node_Menu_Debug*>(&Current()), nullptr);
    Press(Keys::Right);
    MoveTo(entry, Keys::Up);
    Press(Keys::Right);
  }
  void OpenRecordings() {
    OpenPageEntry("Gameplay recordings");
    ASSERT_EQ(Current().text, "Start recording");
  }
  static const Node_Menu_Debug& Page() {
    return dynamic_cast<const Node_Menu_Debug&>(Menu()->root->get_child(Menu()->root->child_count() - 1));
  }

  // The page's recording tasks wait for the map and a second of the clock: the clock is put
  // ahead instead of waiting.
  void RunRecordingTask() {
    ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 200)) << "the menu never closed";
    Common::Time::systemClock().set_offset(Common::Time::systemClock().offset() - 2);
  }

  static std::pair<int32_t, int32_t> At() { return {Player().x, Player().y}; }
  static bool FilesThere() {
    return RPG::FileTools::Saves->FileExists(Recorder::make_path_rec(Recorder::kDefaultName)) &&
           RPG::FileTools::Saves->FileExists(Recorder::make_path_sav(Recorder::kDefaultName));
  }
};

TEST_F(DeveloperRecordings, RecordedOnThePageReplayedFromItsListAndDeleted) {
  StartOnTheMap();

  // Recording starts from the page once the map is back.
  OpenRecordings();
  EXPECT_TRUE(Current().enabled);
  Shot("1_tools");
  Press(Keys::Enter);
  RunRecordingTask();
  ASSERT_TRUE(StepUntil([] { return Recording() && Recording()->get_is_recording(); }, 400));
  Settle();
  const auto start = At();
  Walk(Keys::Right, 2);
  Walk(Keys::Down, 1);
  const auto end = At();
  ASSERT_NE(end, start);
  Press(Keys::F12);
  ASSERT_FALSE(Recording()->get_is_running()) << "the pause key stops a recording";
  ASSERT_TRUE(FilesThere());
  Walk(Keys::Left, 1);
  ASSERT_NE(At(), end);

  // The list holds the recording; its replay loads the snapshot and walks the same way.
  OpenRecordings();
  MoveTo(Recorder::kDefaultName);
  Shot("2_list");
  Press(Keys::Right);
  ASSERT_EQ(Current().text, "Replay");
  Press(Keys::Enter);
  RunRecordingTask();
  ASSERT_TRUE(StepUntil([] { return Recording() && Recording()->get_is_replaying(); }, 400));
  runner->Step();
  EXPECT_EQ(At(), start) << "the snapshot's place";
  ASSERT_TRUE(StepUntil([] { return !Recording()->get_is_replaying(); }, 1000)) << "the replayed pause key ends it";
  StepUntil([] { return !Player().get_moving(); }, 40);
  EXPECT_EQ(At(), end);

  // The recorded-gameplay switch keeps a new recording from starting.
  OpenRecordings();
  EXPECT_TRUE(Current().enabled);
  MoveTo("Recorded gameplay");
  Press(Keys::Enter);
  EXPECT_TRUE(Globals::game_switches->get_Item(Node_Menu_Debug::kRecordedGameplaySwitch));
  Press(Keys::Escape);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 200));
  OpenRecordings();
  EXPECT_FALSE(Current().enabled) << "the switch is on";

  // Deleting takes both files and the row away.
  MoveTo(Recorder::kDefaultName);
  Press(Keys::Right);
  Press(Keys::Down);
  ASSERT_EQ(Current().text, "Delete");
  Press(Keys::Enter);
  runner->Step(2);
  EXPECT_FALSE(RPG::FileTools::Saves->FileExists(Recorder::make_path_rec(Recorder::kDefaultName)));
  EXPECT_FALSE(RPG::FileTools::Saves->FileExists(Recorder::make_path_sav(Recorder::kDefaultName)));
  ASSERT_EQ(Page().recording_node()->child_count(), 2) << "start and the switch, no recording";
  Shot("3_deleted");
}

// A ranked battle against the sample party grown ten levels, as the battle scene records it:
// every turn of ours left to the auto-battle rules. Returns the file written into the save storage.
std::string RecordRankedBattle() {
  auto opponent = OpponentRecords::own_party_record();
  for (auto& actor : opponent->actors) actor.level += 10;
  Game_BattleRecording recording(4242, opponent, "Rival", false);
  for (int turn = 0; turn < 2000; ++turn) {
    recording.AddAutoAction();
    recording.AddTargetSelection(0);
  }
  return recording.AddBattleEnd(Scene_Battle::kVictory, RPG::FileTools::Saves.get()).value_or("");
}

// The text the menu's own message window shows.
std::string MenuMessage() {
  std::string typed;
  for (const auto& item : dynamic_cast<Scene_NewMenu*>(Globals::get_scene())->message_window->text_items)
    if (const auto* text = dynamic_cast<const TextToDraw*>(item.get())) typed += text->text;
  return typed;
}

TEST_F(DeveloperRecordings, ABattleRecordingEmulatesAndReplaysToTheSameEnd) {
  StartOnTheMap();
  const std::string file = RecordRankedBattle();
  ASSERT_EQ(file, Game_BattleRecording::file_name_for("Rival"));
  // The party has grown since: the recording is still fought by the party it was made with.
  std::vector<int32_t> grown;
  for (Game_Actor* hero : Globals::game_party->get_actor_members()) {
    hero->change_level(hero->get_level() + 24, false);
    grown.push_back(hero->get_level());
  }
  std::rotate(Globals::game_party->actors.begin(), Globals::game_party->actors.begin() + 1,
              Globals::game_party->actors.end());
  const std::vector<int32_t> order = Globals::game_party->actors;

  // The emulation's result shows at once, in the menu.
  OpenPageEntry("Battle recordings");
  ASSERT_EQ(Current().text, "Clear replays");
  MoveTo(Node_Menu_Debug::kEmulatePrefix + file, Keys::Up);
  Press(Keys::Enter);
  const std::string won_text = Node_Menu_Debug::emulation_text(file, BattleEmulationReport::kWon);
  const std::string lost_text = Node_Menu_Debug::emulation_text(file, BattleEmulationReport::kLost);
  ASSERT_TRUE(StepUntil([&] { return MenuMessage() == won_text || MenuMessage() == lost_text; }, 200))
      << "the menu shows " << MenuMessage();
  const bool emulated_win = MenuMessage() == won_text;
  EXPECT_FALSE(emulated_win) << "the party as recorded loses to the stronger one";
  Shot("4_emulated");
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return !Menu()->message_window->visible; }, 120));

  // The replay leaves the menu, introduces the opponent on the map and plays the recorded battle.
  Press(Keys::Up);
  ASSERT_EQ(Current().text, Node_Menu_Debug::kReplayPrefix + file);
  Press(Keys::Enter);
  RunRecordingTask();
  Talk(false);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Battle*>(Globals::get_scene()) != nullptr; }, 400))
      << "the replayed battle starts";
  EXPECT_TRUE(Game_Troop::online_ranked);
  EXPECT_EQ(Globals::game_troop->opponent_key, Game_BattleRecording::kReplayUserName);
  EXPECT_NE(Globals::game_party->get_actor_members().front()->get_level(), grown.front()) << "the recorded party";
  runner->Step(60);
  Shot("5_replay");
  // Won when the battle leaves with the opponent's side down and ours standing. The accept key
  // held plays the stage faster.
  bool won = false;
  runner->Key(Keys::Enter, true);
  ASSERT_TRUE(StepUntil(
      [&] {
        if (dynamic_cast<Scene_Battle*>(Globals::get_scene()))
          won = Globals::game_troop->get_all_dead() && !Globals::game_party->get_all_dead();
        return MapScene() != nullptr;
      },
      20000))
      << "the replayed battle ends on the map";
  runner->Key(Keys::Enter, false);
  EXPECT_EQ(won, emulated_win) << "the replay ends as the emulation";
  EXPECT_EQ(Game_BattleRecording::replay_recording, nullptr);
  EXPECT_FALSE(Game_Troop::online_ranked);
  // The game's own party is back, as it was.
  EXPECT_EQ(Globals::game_party->actors, order);
  std::vector<int32_t> levels;
  for (Game_Actor* hero : Globals::game_party->get_actor_members()) levels.push_back(hero->get_level());
  EXPECT_EQ(levels, grown);
  Talk(false);
  Settle();
  Shot("6_back");

  // Clearing takes every battle recording away and leaves the entry's first row.
  OpenPageEntry("Battle recordings");
  Press(Keys::Enter);
  runner->Step(2);
  EXPECT_TRUE(Node_Menu_Debug::battle_recording_files().empty());
  EXPECT_EQ(Page().base_emulator_node()->child_count(), 1);
}

}  // namespace developer_recordings_test
