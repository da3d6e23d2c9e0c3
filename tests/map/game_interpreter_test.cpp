// The interpreter's update loop, waits, blocks by indent, unknown codes, content errors, the
// shared helpers and the record.
#include <memory>

#include "interpreter_fixture.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace interpreter_test {
namespace {

// Each test gets a fresh interpreter of its own. It is not the one that main() returns, and the
// two differ when an event starts while a menu call is pending.
class GameInterpreterTest : public InterpreterTest {
 protected:
  Game_Interpreter interpreter;
};

TEST_F(GameInterpreterTest, AWaitOfThreeFramesRunsTheNextCommandThreeUpdatesLater) {
  Counters counters;
  // Both waits stand between counting commands, so each snapshot of the counters shows how far one
  // update got.
  interpreter.setup(List({Count(0), Cmd(230, 0, {int32_t{3}}), Count(1), Cmd(230, 0, {int32_t{0}}), Count(2)}));
  std::vector<std::vector<int>> seen;
  for (int update = 0; update < 5; ++update) {
    interpreter.update();
    seen.push_back(counters.all());
  }
  // Updates 1 to 3 show only the first count. The fourth runs Count(1), the wait of 0 and Count(2)
  // together, so a wait of 0 costs no frame.
  const std::vector<int> first = {1, 0, 0, 0}, rest = {1, 1, 1, 0};
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{first, first, first, rest, rest}));
  EXPECT_FALSE(interpreter.running());
}

TEST_F(GameInterpreterTest, UnknownAndReadOnlyCodesDoNothingAndTheNextCommandRunsInTheSameUpdate) {
  Counters counters;
  // The counting command stands last. A count of 1 after a single update therefore proves that
  // none of the six codes before it stopped the loop or used up a frame.
  interpreter.setup(List({Cmd(108, 0, {std::string("note")}), Cmd(318), Cmd(401, 0, {std::string("line")}),
                          Cmd(655), Cmd(999), Cmd(12345), Count(0)}));
  interpreter.update();
  EXPECT_EQ(counters[0], 1);
  EXPECT_FALSE(interpreter.running());

  // A list of no command at all ends on its first update.
  interpreter.setup(std::make_shared<const CommandList>());
  interpreter.update();
  EXPECT_FALSE(interpreter.running());
}

TEST_F(GameInterpreterTest, ABranchNotTakenSkipsExactlyTheDeeperCommandsAfterIt) {
  Counters counters;
  // No choice was stored at indent 1, so the 402 at indent 1 skips indents 2 and 3.
  interpreter.setup(List({Count(0), Cmd(402, 1, {int32_t{0}}), Count(1, 2), Count(1, 3), Count(1, 2), Count(2, 1),
                          Count(3, 0)}));
  interpreter.update();
  // The three Count(1) commands at indents 2 and 3 are skipped, so counter 1 stays 0. Count(2, 1)
  // stands at the indent of the 402 itself, which ends the skip, and it runs.
  EXPECT_EQ(counters.all(), (std::vector<int>{1, 0, 1, 1}));

  // A block that runs to the end of a list that breaks the terminator rule stops at its end.
  interpreter.setup(std::make_shared<const CommandList>(CommandList{Cmd(402, 0, {int32_t{0}}), Count(1, 1)}));
  // No command of indent 0 follows the 402 here, so only the size of the list can stop the skip.
  interpreter.update();
  EXPECT_FALSE(interpreter.running());
  EXPECT_EQ(counters[1], 0);
}

TEST_F(GameInterpreterTest, CallbackCommandRunsOnlyRegisteredEntries) {
  Counters counters;
  // The indexes 4 and -1 lie outside the four counters. They are passed over without ending the
  // list, since the Count(0) behind them still runs.
  interpreter.setup(List({Count(3), Count(4), Count(-1), Count(0)}));
  interpreter.update();
  EXPECT_EQ(counters.all(), (std::vector<int>{1, 0, 0, 1}));
  // An entry that exists but is null is passed over too, and the list still reaches its end.
  Game_Interpreter::custom_callbacks[2] = nullptr;
  interpreter.setup(List({Count(2)}));
  interpreter.update();
  EXPECT_FALSE(interpreter.running());
}

TEST_F(GameInterpreterTest, ParametersOfTheWrongKindAreReportedAndTheCommandEnds) {
  Counters counters;
  // A message whose background is a text, a wait without its frame count, return to title.
  interpreter.setup(List({Cmd(101, 0, {std::string(), int32_t{0}, std::string("text")}),
                          Cmd(401, 0, {std::string("line")}), Cmd(230), Cmd(354), Count(0)}));
  interpreter.update();
  // An error ends only its own command: the count after three failures still runs in the same
  // update.
  EXPECT_EQ(counters[0], 1);
  EXPECT_EQ(TakeReports(), 3);
  // The 101 fails on its third parameter, and by then it must not have opened a message.
  EXPECT_FALSE(message().get_busy());
  EXPECT_TRUE(message().next_face_name.empty());
}

TEST_F(GameInterpreterTest, TheLoopWaitsForMessagesRoutesSceneRequestsAndGameOver) {
  Counters counters;
  const auto list = List({Count(0), Count(1)});
  // The block is set after setup and before the first update. That update must leave counter 0
  // alone, and the one after the release must finish the list. The count is compared with `before`
  // because it keeps growing over the three calls.
  const auto runs_after = [&](const std::function<void()>& block, const std::function<void()>& release) {
    const int before = counters[0];
    interpreter.setup(list);
    block();
    interpreter.update();
    const bool blocked = counters[0] == before;
    release();
    interpreter.update();
    return blocked && !interpreter.running();
  };
  // Firing the message's main proc is what ends this wait.
  EXPECT_TRUE(runs_after([&] { interpreter.set_message_waiting(); }, [&] { message().fireMainProc(); }));
  EXPECT_TRUE(runs_after(
      [&] {
        // The release below goes through this pointer after a blocked update, so the interpreter
        // has to keep it while it waits. Clearing the forcing flag is enough to let the loop go
        // on.
        interpreter.route_wait_character = std::make_shared<Game_Character>();
        interpreter.route_wait_character->move_route_forcing = true;
      },
      [&] { interpreter.route_wait_character->move_route_forcing = false; }));
  EXPECT_TRUE(runs_after([&] { Globals::game_temp->set_next_scene("shop"); },
                         [&] { Globals::game_temp->set_next_scene({}); }));
  interpreter.setup(List({Cmd(353), Count(2)}));
  interpreter.update();
  interpreter.update();
  EXPECT_EQ(Globals::game_temp->get_next_scene(), Game_Temp::kGameOverSceneRequest);
  EXPECT_EQ(counters[2], 0);
  // The second update finds the game over request pending, so the index is still on the 353 and
  // Count(2) is not reached.
  EXPECT_EQ(interpreter.index, 0);
}

TEST_F(GameInterpreterTest, AnEventStartedOnTheMapCancelsAMenuCallOfTheSameFrame) {
  Globals::game_temp->set_next_scene(Game_Temp::kMenuSceneRequest);
  Globals::game_temp->menu_calling = true;
  interpreter.setup(List({}));
  EXPECT_EQ(Globals::game_temp->get_next_scene(), Game_Temp::kMenuSceneRequest);
  // Only the setup of the main interpreter drops the request and the flag; the same call on the
  // other one left the request standing.
  main().setup(List({}));
  EXPECT_TRUE(Globals::game_temp->get_next_scene().empty());
  EXPECT_FALSE(Globals::game_temp->menu_calling);
}

TEST_F(GameInterpreterTest, HelpersFindCharactersAndOperands) {
  Setup(map_test::kTown);
  // The list is started as event 2, which is what character 0 then means. Other positive numbers
  // are event ids, -1 is the player, and an unknown id gives null.
  interpreter.setup(List({Cmd(230, 0, {int32_t{5}})}), 2);
  EXPECT_EQ(interpreter.get_character(0), &Event(2));
  EXPECT_EQ(interpreter.get_character(-1), &player());
  EXPECT_EQ(interpreter.get_character(3), &Event(3));
  EXPECT_EQ(interpreter.get_character(77), nullptr);
  // Once the map has changed, "this event" names nothing.
  map().map_id = map_test::kField;
  interpreter.update();
  EXPECT_EQ(interpreter.get_character(0), nullptr);

  // Operation 1 negates the operand. Operand type 1 reads a variable: variable 8 holds 5 and gives
  // 5 or -5, while variable 7 was not set here and gives 0.
  const struct {
    int32_t operation, operand_type, operand, expected;
  } cases[] = {{0, 0, 12, 12}, {1, 0, 12, -12}, {1, 1, 7, 0}, {0, 1, 8, 5}, {1, 1, 8, -5}};
  Globals::game_variables->set_Item(8, 5);
  for (const auto& c : cases)
    EXPECT_EQ(Game_Interpreter::operate_value(c.operation, c.operand_type, c.operand), c.expected)
        << c.operation << " " << c.operand_type << " " << c.operand;
}

TEST_F(GameInterpreterTest, CallsNestAtMostAHundredDeep) {
  // The limit itself is still a legal depth; one more throws in the constructor, before any list
  // can be set up.
  EXPECT_NO_THROW(Game_Interpreter(Game_Interpreter::kMaxDepth));
  EXPECT_THROW(Game_Interpreter(Game_Interpreter::kMaxDepth + 1), std::length_error);
}

TEST_F(GameInterpreterTest, TheRecordKeepsDepthMainIndentAndBranchesButNoRunningList) {
  Game_Interpreter saved(7, true);
  saved.setup(List({Cmd(230, 2, {int32_t{4}}), Count(0)}));
  // This update starts the wait at indent 2, so the record is written in the middle of a running
  // list with frames left to wait.
  saved.update();
  saved.branch_results[3] = 1;
  saved.branch_results[0] = 4;
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  saved.binary_write(writer);
  const std::vector<uint8_t> bytes = stream.ToArray();

  Common::MemoryStream input(bytes);
  Common::BinaryReader reader(input);
  Game_Interpreter loaded(reader);
  EXPECT_EQ(loaded.depth, 7);
  EXPECT_TRUE(loaded.main);
  EXPECT_EQ(loaded.indent, 2);
  EXPECT_EQ(loaded.branch_results.at(3), 1);
  EXPECT_EQ(loaded.branch_results.at(0), 4);
  // The wait under way at the time of writing is gone after loading: neither the list nor its
  // frames come back.
  EXPECT_FALSE(loaded.running());
  EXPECT_EQ(loaded.wait_frames, 0);
  Common::MemoryStream again;
  Common::BinaryWriter rewriter(again);
  loaded.binary_write(rewriter);
  // Writing the loaded interpreter must give the same bytes, which also covers fields without a
  // check of their own and the order of the branches, set here as 3 before 0.
  EXPECT_EQ(again.ToArray(), bytes);
}

}  // namespace
}  // namespace interpreter_test
