// The developer page's recording tools played through input on the sample game: a stretch of play
// recorded from the page, stopped with the pause key, replayed from the page's list (the snapshot
// back, then the same walk), the recorded-gameplay switch that keeps a new recording from starting,
// and a recording deleted from the list. Screenshots are kept in <build>/developer_recordings/.
#include <gtest/gtest.h>

#include <string>

#include "app/gameplay_recorder.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "menus/node_menu_debug.h"
#include "menus/scene_new_menu.h"
#include "play_fixture.h"
#include "state/game_switches.h"
#include "ui/scene_map.h"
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

  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
  static Scene_NewMenu* Menu() { return dynamic_cast<Scene_NewMenu*>(Globals::get_scene()); }
  static const ThreeNode& Current() { return *Menu()->current; }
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

  // Moves the cursor down its column to the row whose text starts with `text`.
  void DownTo(const std::string& text) {
    for (int i = 0; i < 30 && !Current().text.starts_with(text); ++i) Press(Keys::Down);
    ASSERT_TRUE(Current().text.starts_with(text)) << "no row " << text << ", the cursor is on " << Current().text;
  }

  // Opens the menu by its key, goes to the developer page (the last page) and into its
  // gameplay-recordings entry, on the entry's first row.
  void OpenRecordings() {
    Press(Keys::Escape);
    ASSERT_TRUE(StepUntil([] { return Menu() && !Menu()->transitioning(); }, 200)) << "the menu never opened";
    runner->Step(20);
    const ThreeNode* last = &Menu()->root->get_child(Menu()->root->child_count() - 1);
    for (int i = 0; i < 12 && &Current() != last; ++i) Press(Keys::Down);
    ASSERT_NE(dynamic_cast<const Node_Menu_Debug*>(&Current()), nullptr);
    Press(Keys::Right);
    DownTo("Gameplay recordings");
    Press(Keys::Right);
    ASSERT_EQ(Current().text, "Start recording");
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
  DownTo(Recorder::kDefaultName);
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
  DownTo("Recorded gameplay");
  Press(Keys::Enter);
  EXPECT_TRUE(Globals::game_switches->get_Item(Node_Menu_Debug::kRecordedGameplaySwitch));
  Press(Keys::Escape);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 200));
  OpenRecordings();
  EXPECT_FALSE(Current().enabled) << "the switch is on";

  // Deleting takes both files and the row away.
  DownTo(Recorder::kDefaultName);
  Press(Keys::Right);
  Press(Keys::Down);
  ASSERT_EQ(Current().text, "Delete");
  Press(Keys::Enter);
  runner->Step(2);
  EXPECT_FALSE(RPG::FileTools::Saves->FileExists(Recorder::make_path_rec(Recorder::kDefaultName)));
  EXPECT_FALSE(RPG::FileTools::Saves->FileExists(Recorder::make_path_sav(Recorder::kDefaultName)));
  const auto& page = dynamic_cast<const Node_Menu_Debug&>(Menu()->root->get_child(Menu()->root->child_count() - 1));
  ASSERT_EQ(page.recording_node()->child_count(), 2) << "start and the switch, no recording";
  Shot("3_deleted");
}

}  // namespace developer_recordings_test
