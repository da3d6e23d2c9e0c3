// The server's news after a new game, played through input against the local game server: the
// entries newer than the last one seen, one per accept, then back to the map; shown once per
// process, and not at all offline. Screenshots are kept in <build>/change_log/.
#include <gtest/gtest.h>

#include <regex>

#include "data/preferences.h"
#include "online/game_change_log.h"
#include "online/scene_changer_log.h"
#include "online/wire_protocol.h"
#include "online_play_fixture.h"
#include "state/save_load_utilities.h"
#include "state/save_scenes.h"
#include "ui/scene_map.h"
#include "ui/window_command.h"

namespace change_log_test {

using platform::Keys;

class ChangeLog : public OnlinePlayTest {
 protected:
  ChangeLog() : OnlinePlayTest("change_log") {}
  static Scene_ChangerLog* News() { return dynamic_cast<Scene_ChangerLog*>(Globals::get_scene()); }
  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
  // The text lines of the entry on screen (its date line left out).
  static std::string Shown() {
    const Scene_ChangerLog* news = News();
    if (!news || !news->window || !news->window->visible) return "";
    std::string text;
    for (size_t i = 1; i < news->window->commands.size(); ++i) text += news->window->commands[i] + "|";
    return text;
  }
  // Bright pixels where the start-up screen's continue prompt stands.
  int PromptPixels() const {
    int lit = 0;
    for (int y = 360; y < 380; ++y)
      for (int x = 220; x < 340; ++x) {
        const platform::Color c = runner->PixelAt(x, y);
        if (c.R > 150 && c.G > 150 && c.B > 150) ++lit;
      }
    return lit;
  }
  // Accept through the three new entries: the news window goes and the screen waits for the player.
  void AcceptEveryEntry() {
    ASSERT_TRUE(StepWhileWaiting([] { return News() != nullptr; }, 60)) << "no news over the game";
    ASSERT_TRUE(StepWhileWaiting([] { return !Shown().empty(); })) << "the first entry never came";
    // Quick presses, down and up within one frame, count as held ones do.
    for (int i = 0; i < 3; ++i) QuickPress(Keys::Enter);
    ASSERT_TRUE(News());
    EXPECT_FALSE(News()->window->visible) << "past the last entry the window goes";
    runner->Step(3);
    EXPECT_TRUE(News()->waiting_for_key());
    EXPECT_GT(PromptPixels(), 20) << "the screen waits without saying so";
  }
  static int ChangeLogRequests() {
    const std::string journal = LocalServices::Get(port(), "/_control/journal", {}).body;
    int count = 0;
    const std::string route = "/changelog.api";
    for (size_t at = journal.find(route); at != std::string::npos; at = journal.find(route, at + 1)) ++count;
    return count;
  }
};

TEST_F(ChangeLog, ThreeNewEntriesOneAcceptEachThenTheMapAndNeverAgain) {
  // The sample world's English news has four entries; the player saw the oldest already.
  const std::string all = LocalServices::Get(port(), LocalServices::Route(Wire::kPathChangeLog), {}).body;
  const std::vector<Game_ChangeLog> entries = Game_ChangeLog::Parse(all);
  ASSERT_EQ(entries.size(), 4u) << all;
  int32_t newest = 0;
  ASSERT_TRUE(Game_ChangeLog::NewestId(all, newest));
  RPG::Preferences::set_trailing_option(static_cast<int32_t>(entries.back().date.ToUnixTimeSeconds()));

  const int requests_before = ChangeLogRequests();
  BootOn(Endpoint());
  ASSERT_TRUE(StepWhileWaiting([] { return News() != nullptr; }, 60)) << "no news over the new game";
  ASSERT_TRUE(StepWhileWaiting([] { return !Shown().empty(); })) << "the first entry never came";
  EXPECT_EQ(Shown(), "Change 4 of the sample world|See the arena for details.|");
  EXPECT_EQ(Scene_ChangerLog::get_last_changelog_id(), newest) << "the newest id is kept";
  Shot("1_newest");
  Press(Keys::Enter);
  EXPECT_EQ(Shown(), "Change 3 of the sample world|See the arena for details.|");
  Press(Keys::Enter);
  EXPECT_EQ(Shown(), "Change 2 of the sample world|See the arena for details.|");
  Press(Keys::Enter);
  ASSERT_TRUE(News());
  EXPECT_FALSE(News()->window->visible) << "past the last entry the window goes";
  runner->Step(3);
  EXPECT_GT(PromptPixels(), 20) << "the screen waits without saying so";
  Shot("2_waiting");
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 60)) << "a key after the last entry leaves";

  // The next game of this process goes straight to the map.
  LoadSaveUtilities::scenes()->enter_map();
  runner->Step(2);
  EXPECT_TRUE(MapScene());
  EXPECT_EQ(ChangeLogRequests(), requests_before + 1) << "the game asked once";
}

TEST_F(ChangeLog, PastTheLastEntryATapOrTheCancelKeyGoesOnAsTheConfirmKeyDoes) {
  const std::string all = LocalServices::Get(port(), LocalServices::Route(Wire::kPathChangeLog), {}).body;
  const std::vector<Game_ChangeLog> entries = Game_ChangeLog::Parse(all);
  ASSERT_EQ(entries.size(), 4u) << all;
  const auto oldest_seen = static_cast<int32_t>(entries.back().date.ToUnixTimeSeconds());
  RPG::Preferences::set_trailing_option(oldest_seen);
  BootOn(Endpoint());
  ASSERT_NO_FATAL_FAILURE(AcceptEveryEntry());
  runner->Tap(400, 200);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 60)) << "a tap after the last entry leaves";

  // The same news once more, left with the cancel key.
  Scene_ChangerLog::Reset();
  RPG::Preferences::set_trailing_option(oldest_seen);
  LoadSaveUtilities::scenes()->enter_map();
  ASSERT_NO_FATAL_FAILURE(AcceptEveryEntry());
  Press(Keys::Escape);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 60)) << "the cancel key after the last entry leaves";
}

TEST_F(ChangeLog, OfflineTheGameGoesStraightToTheMap) {
  BootOn("http://127.0.0.1:" + std::to_string(LocalServices::FreePort()) + "/");
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
  runner->Step(30);
  EXPECT_TRUE(MapScene()) << "no news scene offline";
  EXPECT_FALSE(Scene_ChangerLog::changelog_done);
}

}  // namespace change_log_test
