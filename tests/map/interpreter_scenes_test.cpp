// Battle, shop, name-entry, menu and save requests from events on the sample database, and the
// battle result reaching the branches after the battle command.
#include <string>
#include <vector>

#include "data/troop.h"
#include "interpreter_battle_fixture.h"
#include "state/game_variables.h"
#include "typed_command.h"
#include "ui/scene_registry.h"

namespace interpreter_test {
namespace {

// Kept as a std::string so that the choice between it and "" in the tests below gives a string to
// compare with the next scene.
const std::string kBattleKey(SceneRegistry::request_text(SceneRequest::Battle));

// A battle against troop 1 that may be lost, followed by its three result branches, each of which
// runs one counter.
std::vector<RPG::EventCommand> BattleWithBranches(std::vector<RPG::ParameterValue> battle = {0, 1, false, true}) {
  // The result commands 601, 602 and 603 stand at indexes 1, 3 and 5 and 604 at 7, with one
  // counter after each of the first three. Counter n therefore tells that branch n ran. The
  // default parameters name troop 1 directly, forbid escape and allow defeat.
  return {Typed(301, std::move(battle)), Cmd(601), Count(0, 1), Cmd(602), Count(1, 1), Cmd(603), Count(2, 1), Cmd(604)};
}

using InterpreterScenesTest = InterpreterBattleTest;

TEST_F(InterpreterScenesTest, ABattleResultOpensItsOwnBranchOnly) {
  // The result value doubles as the branch number: an escape is 1, so it must raise counter 1
  // behind command 602 and leave the other counters at 0.
  for (int32_t result : {Game_Temp::kBattleWon, Game_Temp::kBattleEscaped, Game_Temp::kBattleLost}) {
    SCOPED_TRACE(result);
    Counters counters;
    Run(BattleWithBranches());
    EXPECT_EQ(temp().get_next_scene(), kBattleKey);
    EXPECT_EQ(troop().troop_id, 1);
    EXPECT_EQ(troop().enemies.size(), 2u);
    EXPECT_FALSE(troop().can_escape);
    EXPECT_TRUE(troop().can_lose);
    EXPECT_EQ(code(), 601) << "the event waits on the first branch";
    // The battle scene ends the battle and hands back to the map.
    temp().set_next_scene("");
    temp().deliver_battle_result(result);
    // Delivery uses the callback up, so the end of a later battle cannot reach this event again.
    EXPECT_FALSE(temp().battle_result_callback);
    interpreter.update();
    std::vector<int> expected(4, 0);
    expected[static_cast<size_t>(result)] = 1;
    EXPECT_EQ(counters.all(), expected);
    EXPECT_TRUE(interpreter.branch_results.empty()) << "the entered branch took its result";
    EXPECT_FALSE(interpreter.running());
  }
}

TEST_F(InterpreterScenesTest, TheTroopComesFromTheCommandOrAVariableAndABadOneStartsNoBattle) {
  struct Case {
    const char* what;
    std::vector<RPG::ParameterValue> params;
    int32_t variable_3;
    bool in_battle;
    bool battle;
    int32_t troop_id;
    int reports;
  };
  // The first parameter chooses how the second is read: with 0 it is the troop id, with 1 the
  // variable that holds it. {1, 3, ...} with variable 3 at 4 asks for troop 4. Bad data gives one
  // report, while a command skipped because a battle is already running gives none.
  const Case cases[] = {
      {"troop 2 by its id", {0, 2, true, false}, 0, false, true, 2, 0},
      {"troop 4 by variable 3", {1, 3, true, false}, 4, false, true, 4, 0},
      {"an unset variable names troop 0", {1, 3, true, false}, 0, false, false, 0, 1},
      {"a troop past the table", {0, Game_Troop::kOnlineTroop + 1, true, false}, 0, false, false, 0, 1},
      {"a flag that is a number", {0, 1, 1, false}, 0, false, false, 0, 1},
      {"already in battle", {0, 2, true, false}, 0, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Counters counters;
    temp().set_next_scene("");
    temp().set_in_battle(c.in_battle);
    // The rows share one troop and one temp state, so what the last row left is removed first.
    // Otherwise an old troop id could pass for the result of a refused command.
    troop().clear();
    troop().troop_id = 0;
    Globals::game_variables->set_Item(3, c.variable_3);
    Run({Typed(301, c.params), Count(0)});
    EXPECT_EQ(temp().get_next_scene(), c.battle ? kBattleKey : "");
    EXPECT_EQ(troop().troop_id, c.troop_id);
    EXPECT_EQ(bool(temp().battle_result_callback), c.battle);
    // Without a battle the event goes straight on.
    EXPECT_EQ(counters[0], c.battle ? 0 : 1);
    EXPECT_EQ(TakeReports(), c.reports);
    // Each row that starts a battle permits escape, and the cleared troop does not, so this flag
    // also shows whether the command set the troop up.
    EXPECT_EQ(troop().can_escape, c.battle);
    // No battle ends here to use the callback up, and the next row has to start without one.
    temp().battle_result_callback = nullptr;
  }
}

// The command consumes the pending challenge together with the opponent's key, so neither is left
// over for a later battle command.
TEST_F(InterpreterScenesTest, AChallengeThatWasNotTakenUpStartsNoBattle) {
  Net_PublicData::pending_challenge = true;
  troop().opponent_key = "rival";
  Run({Typed(301, {0, 1, false, false}), Count(0)});
  EXPECT_EQ(temp().get_next_scene(), "");
  EXPECT_FALSE(Net_PublicData::pending_challenge);
  EXPECT_TRUE(troop().opponent_key.empty());
  EXPECT_FALSE(temp().battle_result_callback);
  // Index 1 is the counter command, not yet run. Unlike a battle refused for a bad troop, this one
  // ends the update.
  EXPECT_EQ(interpreter.index, 1) << "the event goes on after the battle command next update";
}

// An online opponent that cannot be built gives no battle, which would be won against nobody.
TEST_F(InterpreterScenesTest, AnOpponentWithoutARecordStartsNoBattle) {
  // The table is padded with empty troops up to the online troop's number, and cut back to this
  // size right after the run so that other tests find the sample table.
  const size_t sample_troops = Globals::data_troops.size();
  while (Globals::data_troops.size() < static_cast<size_t>(Game_Troop::kOnlineTroop))
    Globals::data_troops.push_back(std::make_unique<RPG::Troop>());
  // A string in place of the troop number is the key of an online opponent. The command switches
  // to the online troop, finds no enemies for "nobody", and drops the key and the request.
  Run({Typed(301, {0, std::string("nobody"), false, false}), Count(0)});
  Globals::data_troops.resize(sample_troops);
  EXPECT_EQ(troop().troop_id, Game_Troop::kOnlineTroop) << ReportTexts();
  EXPECT_TRUE(troop().enemies.empty());
  EXPECT_EQ(temp().get_next_scene(), "");
  EXPECT_TRUE(troop().opponent_key.empty());
  EXPECT_FALSE(temp().battle_result_callback);
  EXPECT_EQ(interpreter.index, 1);
}

// A battle request that never became a battle leaves no handler for the next battle's end.
TEST_F(InterpreterScenesTest, OnlyTheLatestBattleRequestLearnsTheResult) {
  // Both events count into the same four counters, so a total of {0, 1, 0, 0} proves that only one
  // of them entered a branch.
  Counters counters;
  Game_Interpreter first;
  first.setup(List(BattleWithBranches()));
  first.update();
  ASSERT_EQ(temp().get_next_scene(), kBattleKey);
  temp().set_next_scene("");  // the request is dropped before any battle starts
  // The second request replaces the callback of the first. The first event is still waiting at its
  // branches but has no result to open one with.
  Run(BattleWithBranches({0, 2, true, false}));
  temp().set_next_scene("");
  temp().deliver_battle_result(Game_Temp::kBattleEscaped);
  EXPECT_TRUE(first.branch_results.empty());
  interpreter.update();
  first.update();
  EXPECT_EQ(counters.all(), (std::vector<int>{0, 1, 0, 0})) << "the first event skips all its branches";
  // A callback whose event is gone does nothing.
  {
    // This interpreter is destroyed at the end of the block while its callback is still stored.
    // The delivery below must notice that and not touch the dead object.
    Game_Interpreter gone;
    gone.setup(List(BattleWithBranches()));
    gone.update();
  }
  temp().deliver_battle_result(Game_Temp::kBattleWon);
  EXPECT_FALSE(temp().battle_result_callback);
}

TEST_F(InterpreterScenesTest, AShopTakesTheGoodsThatFollowIt) {
  Counters counters;
  // The shop command carries the first item and the purchase-only flag, and each 605 after it adds
  // one more pair. With the shop at index 0 and goods at 1 to 3, the event resumes at index 4.
  Run({Typed(302, {0, 7, true}), Cmd(605, 0, {1, 2}), Cmd(605, 0, {2, 3}), Cmd(605, 0, {0, 1}), Count(0)});
  EXPECT_EQ(temp().get_next_scene(), SceneRegistry::request_text(SceneRequest::Shop));
  EXPECT_EQ(temp().shop_goods, (std::vector<std::pair<int32_t, int32_t>>{{0, 7}, {1, 2}, {2, 3}, {0, 1}}));
  EXPECT_TRUE(temp().shop_purchase_only);
  EXPECT_EQ(interpreter.index, 4) << "on the first command after the goods";
  EXPECT_EQ(counters[0], 0);
  temp().set_next_scene("");  // the shop closed
  interpreter.update();
  EXPECT_EQ(counters[0], 1);
  // A shop of one, at the end of its list.
  Run({Typed(302, {1, 1, false})});
  // The goods list is replaced, not extended: none of the four earlier items remain.
  EXPECT_EQ(temp().shop_goods, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
  EXPECT_FALSE(temp().shop_purchase_only);
}

TEST_F(InterpreterScenesTest, SceneCommandsAskForTheirScenes) {
  struct Case {
    const char* what;
    RPG::EventCommand command;
    std::string key;
    // Where the event stands; -1: it ran on to its end.
    int32_t index;
    int reports;
  };
  // The trailing empty command in each list gives the event a place to stand after its scene
  // request, so index 1 means one step on. Game over stays at index 0 and asks again on the next
  // update. Name entry for the missing actor 99 asks for no scene, reports once and lets the list
  // finish.
  const Case cases[] = {
      {"name entry", Cmd(303, 0, {2, 8}), Game_Temp::kNameInputSceneRequest, 1, 0},
      {"name entry of no actor", Cmd(303, 0, {99, 8}), "", -1, 1},
      {"menu", Cmd(351), Game_Temp::kMenuSceneRequest, 1, 0},
      {"save screen", Cmd(352), std::string(SceneRegistry::request_text(SceneRequest::Save)), 1, 0},
      {"game over, repeated until the scene changes", Cmd(353), Game_Temp::kGameOverSceneRequest, 0, 0},
      {"abort battle", Cmd(340), Game_Temp::kAbortBattleSceneRequest, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    temp().set_next_scene("");
    // Raised before each row, so that a command which wrongly lowers it is caught even after the
    // menu row.
    temp().menu_calling = true;
    Run({c.command, Cmd(0)});
    EXPECT_EQ(temp().get_next_scene(), c.key);
    if (c.index < 0) {
      EXPECT_FALSE(interpreter.running());
    } else {
      EXPECT_EQ(interpreter.index, c.index);
    }
    EXPECT_EQ(TakeReports(), c.reports);
    EXPECT_EQ(temp().menu_calling, c.command.code != 351) << "only the menu command answers a menu call";
  }
  // These values come from the first row. The refused entry for actor 99 after it must not have
  // overwritten them.
  EXPECT_EQ(temp().name_actor_id, 2);
  EXPECT_EQ(temp().name_max_char, 8);
}

}  // namespace
}  // namespace interpreter_test
