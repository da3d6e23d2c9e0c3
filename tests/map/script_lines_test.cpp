// Script lines: how a block is put together and split, which lines run, what a failing line stops,
// and the tile replacement rules.
#include <string>
#include <vector>

#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "script_fixture.h"

namespace interpreter_test {
namespace {

namespace K = ScriptKeywords;

using Rules = std::vector<std::vector<int32_t>>;

std::string Tile(const std::string& numbers) { return Line(K::kTile, numbers); }

class ScriptLinesTest : public ScriptTest {};

TEST_F(ScriptLinesTest, A355WithTwoContinuationsIsOneBlockAndEndsOnTheLastContinuation) {
  std::vector<RPG::EventCommand> commands = Script({Tile("1 10 11"), Tile("1 20 21"), Tile("1 30 31")});
  commands.push_back(Count(0));
  interpreter.setup(List(std::move(commands)), kScriptEvent);
  EXPECT_TRUE(interpreter.execute_command());
  EXPECT_EQ(interpreter.index, 2);
  EXPECT_EQ(TileMap2D::tile_replacements, (Rules{{1, 10, 11}, {1, 20, 21}, {1, 30, 31}}));
  interpreter.update();
  EXPECT_EQ(counters[0], 1);
  EXPECT_EQ(TakeReports(), 0);
}

TEST_F(ScriptLinesTest, TheWholeBlockPrefixJoinsEveryCommandIntoOneLine) {
  // Split into lines, the first would miss its third number.
  RunScript({std::string(K::kWholeBlock) + Tile("1 10 "), "11"});
  EXPECT_EQ(TileMap2D::tile_replacements, (Rules{{1, 10, 11}}));
  EXPECT_EQ(TakeReports(), 0);
}

TEST_F(ScriptLinesTest, OnlyMarkedLinesRunAndAnUnknownKeywordIsReportedAndSkipped) {
  RunScript({std::string(K::kTile) + "1 10 11", Line("no such keyword 1 2 3"),
             std::string(K::kLongMarker) + std::string(K::kTile) + "1 20 21", "  " + Tile("1 30 31")});
  EXPECT_EQ(TileMap2D::tile_replacements, (Rules{{1, 20, 21}}));
  EXPECT_EQ(TakeReports(), 1);
  EXPECT_EQ(counters[0], 1);
}

TEST_F(ScriptLinesTest, AFailingLineStopsTheRestOfTheBlockAndKeepsWhatCameBefore) {
  const std::vector<std::string> failing = {
      Tile("1 20"),                                 // too few numbers
      Tile("1 20 99999999999"),                     // a number past 32 bits
      Line(K::kLevelResults, " 99"),                // an actor outside the table
      Line(K::kDepthValue, "high"),                 // not a number
  };
  for (const std::string& line : failing) {
    SCOPED_TRACE(line);
    ForgetScriptState();
    RunScript({Tile("1 10 11"), line, Tile("1 30 31")});
    EXPECT_EQ(TileMap2D::tile_replacements, (Rules{{1, 10, 11}}));
    ASSERT_EQ(TakeReports(), 1);
  }
  // The list goes on after the block each time.
  EXPECT_EQ(counters[0], static_cast<int>(failing.size()));
}

TEST_F(ScriptLinesTest, AContentErrorIsReportedWithItsLineAndEvent) {
  RunScript({Tile("1 2")});
  const std::optional<InsightsPool_InsightsMessage> report = InsightsPool::GetMessage();
  ASSERT_TRUE(report);
  try {
    std::rethrow_exception(report->get_Exception());
  } catch (const Game_Interpreter::ContentError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find(Tile("1 2")), std::string::npos) << text;
    EXPECT_NE(text.find("event " + std::to_string(kScriptEvent)), std::string::npos) << text;
  }
}

TEST_F(ScriptLinesTest, TileRulesAreAddedReplacedAndRemovedAndForceTheNextMapReload) {
  RunScript({Tile("1 10 11"), Tile("2 10 12 7"), Tile("1 10 15"), Tile("3 5 6")});
  EXPECT_TRUE(Globals::force_map_reload);
  // The same (sheet, tile) takes the new replacement; further numbers stay with a new rule.
  EXPECT_EQ(TileMap2D::tile_replacements, (Rules{{1, 10, 15}, {2, 10, 12, 7}, {3, 5, 6}}));

  ForgetScriptState();
  RunScript({Tile("1 10 10")});
  EXPECT_TRUE(Globals::force_map_reload);
  EXPECT_TRUE(TileMap2D::tile_replacements.empty());

  TileMap2D::tile_replacements = {{1, 10, 15}, {2, 10, 12}, {1, 10, 16}};
  RunScript({Tile("1 10 10")});
  // A rule whose replacement is its own tile drops every rule of that tile and adds nothing.
  EXPECT_EQ(TileMap2D::tile_replacements, (Rules{{2, 10, 12}}));
  EXPECT_EQ(TakeReports(), 0);
}

TEST_F(ScriptLinesTest, ATileRuleMakesTheNextTransferToTheSameMapLoadItAgain) {
  constexpr int32_t kGeneratedMap = 1017;  // made by the resource cache, without content
  player().reserve_transfer(kGeneratedMap, 3, 4, 2);
  player().perform_transfer();
  map().map_record->encounter_step = 99;
  RunScript({Tile("1 10 11")});
  player().reserve_transfer(kGeneratedMap, 3, 5, 2);
  player().perform_transfer();
  // A fresh record, which the new map sprite set's tile map takes the rules into; once only.
  EXPECT_NE(map().map_record->encounter_step, 99);
  EXPECT_FALSE(Globals::force_map_reload);
  map().map_record->encounter_step = 99;
  player().reserve_transfer(kGeneratedMap, 3, 4, 2);
  player().perform_transfer();
  EXPECT_EQ(map().map_record->encounter_step, 99);
}

TEST_F(ScriptLinesTest, IntegersOfATextAreEveryWholeNumberInOrder) {
  EXPECT_EQ(Game_Interpreter::parse_int_params("a -3 b 12,7x"), (std::vector<int32_t>{-3, 12, 7}));
  EXPECT_TRUE(Game_Interpreter::parse_int_params("none").empty());
  EXPECT_THROW(Game_Interpreter::parse_int_params("2147483648"), Game_Interpreter::ContentError);
}

}  // namespace
}  // namespace interpreter_test
