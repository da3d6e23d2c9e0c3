// What a recording does around the battle it records: after the battle the rules' generator is
// reseeded from far more seeds than the milliseconds of a clock, so what follows a ranked battle
// cannot be predicted; file and log names made from another player's name stay plain and short.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "arena/battle_emulator.h"
#include "arena/game_battle_recording.h"
#include "harness/world_globals.h"
#include "util/random.h"

namespace {

class BattleRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Globals::random = std::make_unique<Random>(1);
    Globals::presentation_random = std::make_unique<Random>(2);
  }
  void TearDown() override {
    Game_BattleRecording::replay_recording.reset();
    harness::ResetWorldGlobals();
  }
};

TEST_F(BattleRecordingTest, AfterABattleTheRulesDrawFromNoClockSeed) {
  std::set<int32_t> clock_draws;
  for (int32_t ms = 0; ms < 1000; ++ms) clock_draws.insert(Random(ms).Next());
  std::set<int32_t> after;
  for (int battle = 0; battle < 8; ++battle) {
    Game_BattleRecording recording(77, nullptr, "rival", true);
    if (battle % 2 == 0) {
      recording.AddBattleEnd(1, nullptr);
    } else {
      recording.stopReplaying();
    }
    const int32_t draw = Globals::random->Next();
    EXPECT_FALSE(clock_draws.contains(draw)) << battle;
    after.insert(draw);
  }
  // Eight battles, eight different continuations.
  EXPECT_EQ(after.size(), 8u);
}

TEST_F(BattleRecordingTest, NamesFromAnotherPlayerStayPlainAndShort) {
  for (const std::string& name : {std::string("../../save/slot1"), std::string("a\\b:c*d?e\"f<g>h|i"),
                                  std::string(500, 'x'), std::string("\xc3\xa9l\xc3\xa8ve"), std::string()}) {
    for (const std::string& file :
         {Game_BattleRecording::file_name_for(name), BattleEmulator::log_name_for(name)}) {
      const std::string stem = file.substr(0, file.rfind('.'));
      EXPECT_EQ(stem.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"),
                std::string::npos)
          << file;
      EXPECT_LE(file.size(), 64u) << file;
    }
  }
  EXPECT_NE(Game_BattleRecording::file_name_for("a/b"), Game_BattleRecording::file_name_for("a/b/c"));
}

// Two opponents, two files (and two uploaded blobs): names that differ only where the file name
// cannot show them stay apart, and a plain name keeps the file it always had.
TEST_F(BattleRecordingTest, OpponentsWhoseNamesDifferOnlyWhereTheFileCannotShowItGetFilesApart) {
  const std::string long_name(48, 'x');
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"a b", "a_b"}, {"a b", "a.b"}, {"\xc3\xa9", "\xc3\xa8"}, {long_name + "1", long_name + "2"},
      {long_name, long_name + "2"}, {"Rival", "rival"}};
  for (const auto& [one, other] : pairs)
    EXPECT_NE(Game_BattleRecording::file_name_for(one), Game_BattleRecording::file_name_for(other))
        << one << " / " << other;
  EXPECT_EQ(Game_BattleRecording::file_name_for("Rival-2"), "battle_Rival-2.rec");
  EXPECT_EQ(Game_BattleRecording::file_name_for("a b"), Game_BattleRecording::file_name_for("a b"));
}

}  // namespace
