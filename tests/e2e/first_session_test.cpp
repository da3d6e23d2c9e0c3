// The sample game's first session, recorded by the game's own recorder as release builds record
// it, is played back by a new run of the program from the command line (--language, --replay,
// --replay-frames) in fresh folders: no language question stops it, the elder speaks his text,
// the inn is visited, the pictures of the replay are kept, and the last one shows the town.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game1.h"
#include "app/gameplay_recorder.h"
#include "app/program_options.h"
#include "app/replay_frames.h"
#include "map/game_map.h"
#include "play_fixture.h"
#include "samplegame/first_session.h"
#include "state/game_switches.h"
#include "ui/scene_base.h"

namespace {


class FirstSession : public PlayTest {
 protected:
  FirstSession() : PlayTest("first_session") {}
  void TearDown() override {
    PlayTest::TearDown();
    Game_Gameplay_Recording::Reset();
    Game1::start_language.clear();
  }
};

TEST_F(FirstSession, TheRecordingReplaysFromTheCommandLineToTheTown) {
  harness::TempDir recording_saves, recording;
  const std::string record =
      samplegame::RecordFirstSession(harness::ContentRoot(), recording_saves.path(), recording.path());

  // A new run in new folders, with nothing of the first but the recorder's two files.
  TearDown();
  SetUp();
  const std::filesystem::path pictures = std::filesystem::path(RPG_BINARY_DIR) / "first_session";
  std::filesystem::remove_all(pictures);
  ProgramOptions options;
  std::string error;
  ASSERT_TRUE(options.Parse({"--headless", "--language", "en", "--replay", record, "--replay-frames", pictures.string()},
                            error))
      << error;
  Game1::start_language = options.language;
  ASSERT_TRUE(Game_Gameplay_Recording::ReplayFromFile(options.replay));
  Boot("Desktop", 544, 416);
  ReplayFrames frames(options.replay_frames);

  bool elder_spoke = false, keys_shown = false, inn = false;
  const bool ended = StepUntil(
      [&] {
        const bool running = frames.AfterFrame(runner->game());
        if (Globals::game_message)
          for (const std::string& line : Globals::game_message->text_lines) {
            elder_spoke |= line == "Welcome to Brookvale, travellers.";
            keys_shown |= Game_Message::looks_like_key(line);
          }
        inn |= Globals::game_map && Globals::game_map->get_map_id() == kInn;
        return !running;
      },
      8000);
  ASSERT_TRUE(ended) << "the replay did not end";
  EXPECT_TRUE(elder_spoke);
  EXPECT_FALSE(keys_shown);
  EXPECT_TRUE(inn);
  EXPECT_TRUE(Globals::game_switches->get_Item(kElderSwitch)) << "the elder's question was answered";
  ASSERT_EQ(Globals::game_map->get_map_id(), kTown);

  // Pictures along the way, the last of the end, which shows the town's grass around the party.
  ASSERT_GE(frames.kept().size(), 3u);
  for (const std::string& path : frames.kept()) EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  EXPECT_TRUE(frames.kept().back().ends_with("-end.png"));
  // (The party stands in front of the inn, west of its door: the shop's roof fills the upper left.)
  for (const platform::Point at : {platform::Point{400, 200}, platform::Point{520, 390}, platform::Point{150, 300}}) {
    const platform::Color c = runner->PixelAt(at.X, at.Y);
    EXPECT_TRUE(c.G > c.R && c.G > c.B && c.G > 100) << "(" << at.X << ", " << at.Y << ")";
  }
}

}  // namespace
