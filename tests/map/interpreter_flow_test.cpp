// Conditional branches over every kind of condition with their else blocks,
// loops and their breaks, labels and jumps, the end of an event and
// common-event calls.
#include <functional>
#include <string>

#include "data/common_event.h"
#include "interpreter_data_fixture.h"
#include "map/game_player.h"
#include "map/script_keywords.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "typed_command.h"

namespace interpreter_test {
namespace {

using Params = std::vector<RPG::ParameterValue>;


// The range starts and ends at the same variable, operation 1 adds, and the operand is the
// constant 1, so each run of the command raises that one variable by 1.
RPG::EventCommand Add(int32_t variable, int32_t indent) { return Cmd(122, indent, {variable, variable, 1, 0, 1}); }
// Variable `variable` at least `value`.
RPG::EventCommand AtLeast(int32_t variable, int32_t value, int32_t indent) {
  // Kind 1 tests a variable, the 0 makes `value` a constant and not a variable's id, and the last
  // 1 selects >=. Commands meant for the true case must stand one indent deeper than this one.
  return Cmd(111, indent, {1, variable, 0, value, 1});
}

// Adds a way to play a map event's own list over many updates, which Run cannot do because it
// stops after one.
class InterpreterFlowTest : public InterpreterWorldTest {
 protected:
  // Runs a sample event's list to its end, closing every message at once and
  // answering every choice with `choice`.
  void TalkTo(int32_t id, int32_t choice = 1) {
    interpreter.setup(Event(id).list, id);
    // The limit of 50 updates turns an event that never finishes into a failed expectation below
    // instead of a test that hangs.
    for (int update = 0; update < 50 && interpreter.running(); ++update) {
      interpreter.update();
      // Both callbacks are fired after every update, whether or not a message is open, so a list
      // that waits for an answer or a closed message can go on in the next update.
      message().fireChoiceProc(choice);
      message().fireMainProc();
      message().Clear();
    }
    EXPECT_FALSE(interpreter.running()) << id;
  }
};

// One row of the condition table. The last three fields have defaults, so a row names them only
// when it needs a prepared state, expects a report or runs as something other than the chest's
// event.
struct ConditionCase {
  const char* name;
  Params params;
  bool expected;
  // An empty lambda and not an empty std::function, since the loop calls this for every row and
  // calling an empty std::function throws.
  std::function<void()> arrange = [] {};
  int reports = 0;
  // 0 runs the list as a common event, which has no self switches to look at.
  int32_t event_id = kChest;
};

TEST_F(InterpreterFlowTest, EveryConditionKindRunsItsBlockOrItsElse) {
  // Each case starts on a new game, so the arrangements look their objects
  // up when they run.
  const auto aren = [this]() -> Game_Actor& { return actor(1); };
  // NewGame destroys the old troop, so a reference taken once before the loop would dangle; the
  // lambda fetches the enemy at each call.
  const auto first = [this]() -> Game_Battler& { return *troop->enemies[0]; };
  const auto second = [this]() -> Game_Battler& { return *troop->enemies[1]; };
  // The key holds only the map, the event and the letter, so it stays valid through every new
  // game.
  const auto self_a = SelfSwitchKey(map_test::kTown, kChest, u'A');
  // 600 frames are 10 seconds at 60 frames a second, which puts the timer rows right at the
  // border: at least 10 holds and at least 11 does not, at most 10 holds and at most 9 does not.
  const auto timer = [this](bool working) {
    system().timer = 600;
    system().timer_working = working;
  };
  // Equipment of a class counts for the party only while the class is unlocked.
  const auto wear_in_unlocked_class = [&](int32_t weapon) {
    aren().get_game_class()->weapon_id = weapon;
    // Class ids start at 1, hence the -1: class 1 is unlocked by the item first_class_item_id
    // itself, class 2 by the one after it.
    party().items[Game_Party::first_class_item_id + aren().get_class_id() - 1] = 1;
  };
  // Read from the game that SetUp made. Every later new game is built on the same database, so the
  // skill and the name still match when the rows run.
  const int32_t known_skill = aren().get_skills_id().at(0);
  const std::string name = aren().get_name();
  // The first parameter is the kind of condition and the rest depend on it. For "variable >="
  // variable 3 holds 7 and is compared with the constant 8, so the else block runs. Rows that
  // expect a report also expect false: a condition that cannot be evaluated is reported and falls
  // to its else.
  const std::vector<ConditionCase> cases = {
      {"switch on", {0, 5, 0}, true, [this] { switches().set_Item(5, true); }},
      {"switch never set is off", {0, 5, 1}, true},
      {"switch never set is not on", {0, 5, 0}, false},
      {"variable =", {1, 3, 0, 7, 0}, true, [this] { variables().set_Item(3, 7); }},
      {"variable >=", {1, 3, 0, 8, 1}, false, [this] { variables().set_Item(3, 7); }},
      {"variable <=", {1, 3, 0, 8, 2}, true, [this] { variables().set_Item(3, 7); }},
      {"variable >", {1, 3, 0, 7, 3}, false, [this] { variables().set_Item(3, 7); }},
      {"variable <", {1, 3, 0, 8, 4}, true, [this] { variables().set_Item(3, 7); }},
      {"variable !=", {1, 3, 0, 7, 5}, false, [this] { variables().set_Item(3, 7); }},
      {"variable operator 6", {1, 3, 0, 7, 6}, false, [this] { variables().set_Item(3, 7); }},
      {"variable against variable", {1, 3, 1, 4, 0}, true, [this] { variables().set_Item(4, 0); }},
      {"self switch on", {2, std::string("A"), 0}, true, [&] { Globals::game_self_switches->setData(self_a, true); }},
      {"self switch never set is off", {2, std::string("B"), 1}, true},
      {"self switch of a common event",
       {2, std::string("A"), 0},
       false,
       [&] { Globals::game_self_switches->setData(self_a, true); },
       0,
       0},
      {"self switch without a letter", {2, std::string(), 0}, false, [] {}, 1},
      {"timer stopped", {3, 0, 0}, false, [&] { timer(false); }},
      {"timer at least", {3, 10, 0}, true, [&] { timer(true); }},
      {"timer not at least", {3, 11, 0}, false, [&] { timer(true); }},
      {"timer at most", {3, 10, 1}, true, [&] { timer(true); }},
      {"timer not at most", {3, 9, 1}, false, [&] { timer(true); }},
      {"actor in the party", {4, 1, 0}, true},
      {"actor out of the party", {4, 3, 0}, false, [this] { party().remove_actor(3); }},
      {"actor the database lacks", {4, 49, 0}, false},
      {"actor named", {4, 1, 1, name}, true},
      {"actor named otherwise", {4, 1, 1, std::string("Nobody")}, false},
      {"actor knows skill", {4, 1, 2, known_skill}, true},
      {"actor with a skill outside the table", {4, 1, 2, 999}, false, [] {}, 1},
      {"actor wields weapon", {4, 1, 3, 1}, true, [&] { aren().get_game_class()->weapon_id = 1; }},
      {"actor wields no such weapon", {4, 1, 3, 2}, false, [&] { aren().get_game_class()->weapon_id = 1; }},
      {"actor wears armour", {4, 1, 4, 2}, true, [&] { aren().get_game_class()->armor2_id = 2; }},
      {"actor has state", {4, 1, 5, 3}, true, [&] { aren().state_ids = {3}; }},
      {"actor lacks state", {4, 1, 5, 4}, false, [&] { aren().state_ids = {3}; }},
      {"actor unknown test", {4, 1, 6, 0}, false},
      {"enemy exists", {5, 0, 0}, true, [&] { first().hp = 10; }},
      {"enemy hidden",
       {5, 0, 0},
       false,
       [&] {
         // The enemy gets hp so that being hidden is the only thing that can make the condition
         // false.
         first().hp = 10;
         first().hidden = true;
       }},
      {"enemy at 0 hp", {5, 1, 0}, false, [&] { second().hp = 0; }},
      {"enemy at 0 hp kept alive",
       {5, 1, 0},
       true,
       [&] {
         second().hp = 0;
         // The row above has the same 0 hp without this flag and expects false, so the flag alone
         // makes the difference.
         second().immortal = true;
       }},
      {"enemy past the troop", {5, 2, 0}, false},
      {"enemy has state", {5, 0, 1, 4}, true, [&] { first().state_ids = {4}; }},
      {"enemy lacks state", {5, 0, 1, 5}, false, [&] { first().state_ids = {4}; }},
      {"player faces down", {6, -1, 2}, true, [this] { player().direction = 2; }},
      {"player faces up", {6, -1, 8}, false, [this] { player().direction = 2; }},
      {"this event's direction", {6, 0, 4}, true, [this] { Event(kChest).direction = 4; }},
      {"character that is not there", {6, 77, 2}, false},
      {"gold at least", {7, 50, 0}, true, [this] { party().gold = 50; }},
      {"gold not at least", {7, 51, 0}, false, [this] { party().gold = 50; }},
      {"gold at most", {7, 50, 1}, true, [this] { party().gold = 50; }},
      {"gold not at most", {7, 49, 1}, false, [this] { party().gold = 50; }},
      {"item owned", {8, kPotion}, true, [this] { party().items[kPotion] = 1; }},
      {"item not owned", {8, kPotion}, false},
      {"item outside the table", {8, 999}, false, [] {}, 1},
      {"weapon worn, equipment not counted", {9, 1, false}, false, [&] { aren().get_game_class()->weapon_id = 1; }},
      {"weapon worn, equipment counted", {9, 1, true}, true, [&] { wear_in_unlocked_class(1); }},
      {"weapon worn in a locked class", {9, 1, true}, false, [&] { aren().get_game_class()->weapon_id = 1; }},
      {"armour owned", {10, 2, false}, true, [this] { party().armors[2] = 1; }},
      {"button not pressed", {11, std::string("UP")}, false},
      {"button that does not exist", {11, std::string("JUMP")}, false, [] {}, 1},
      {"script condition", {12, std::string(ScriptKeywords::kTrue)}, true},
      {"script condition negated", {12, "!" + std::string(ScriptKeywords::kTrue)}, false},
      {"on foot", {13, -1}, true},
      {"in the boat", {13, 0}, false},
      {"kind 14", {14, 0}, false},
      {"kind -1", {-1, 0}, false},
      {"parameters missing", {1, 3}, false, [] {}, 1},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The new game comes before arrange, which would otherwise write to objects that are about to
    // be replaced. It also drops what the previous row set, such as its gold or switches.
    NewGame();
    // Made anew for each row, so the counts start at 0 and the old callbacks are gone; otherwise
    // index 0 of command 802 would still reach an earlier row's counter.
    Counters counters;
    c.arrange();
    // Counter 0 stands in the true block, counter 1 in the else block and counter 2 after both. A
    // true row therefore gives 1, 0, 1, 0 and a false one 0, 1, 1, 0.
    Run({Typed(111, c.params), Count(0, 1), Cmd(411), Count(1, 1), Count(2)}, c.event_id);
    EXPECT_EQ(counters.all(), (std::vector<int>{c.expected, !c.expected, 1, 0}));
    // The result kept for indent 0 must be gone once the branch is over, or a later branch at that
    // indent could be judged by it.
    EXPECT_FALSE(interpreter.branch_results.contains(0));
    // Counting also empties the queue, so a report is charged to the row that caused it.
    EXPECT_EQ(TakeReports(), c.reports);
  }
}

TEST_F(InterpreterFlowTest, ATrueBranchClearsAnEarlierFalseOneAtItsIndent) {
  Counters counters;
  // The first branch is false and has no else; the second is true, so its else
  // is skipped.
  Run({Cmd(111, 0, {0, 5, 0}), Count(0, 1), Cmd(111, 0, {0, 5, 1}), Count(1, 1), Cmd(411), Count(2, 1), Count(3)});
  EXPECT_EQ(counters.all(), (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(InterpreterFlowTest, LoopsRepeatUntilABreakLeavesTheInnermostOne) {
  Counters counters;
  // Variable 21 counts the passes; the third breaks before its counter.
  Run({Cmd(112), Add(21, 1), AtLeast(21, 3, 1), Cmd(113, 2), Count(0, 1), Cmd(413), Count(1)});
  EXPECT_EQ(variables().get_Item(21), 3);
  EXPECT_EQ(counters.all(), (std::vector<int>{2, 1, 0, 0}));

  // The inner loop breaks at once on every pass of the outer one, which breaks
  // on its second.
  Run({Cmd(112), Add(22, 1), Cmd(112, 1), Add(23, 2), Cmd(113, 2), Cmd(413, 1), AtLeast(22, 2, 1), Cmd(113, 2),
       Count(2, 1), Cmd(413), Count(3)});
  EXPECT_EQ(variables().get_Item(22), 2);
  EXPECT_EQ(variables().get_Item(23), 2);
  // The same Counters object serves both lists, so the leading 2 and 1 are left from the first
  // one.
  EXPECT_EQ(counters.all(), (std::vector<int>{2, 1, 1, 1}));
  EXPECT_FALSE(interpreter.running());
}

TEST_F(InterpreterFlowTest, JumpsGoToTheFirstLabelOfTheirName) {
  Counters counters;
  const auto label = [](const char* name) { return Cmd(118, 0, {std::string(name)}); };
  const auto jump = [](const char* name, int32_t indent = 0) { return Cmd(119, indent, {std::string(name)}); };
  // Operator 4 is <, so the jump back is taken with variable 21 at 1 and 2 and not at 3. The jump
  // to "end" skips counter 1 and lands on the first such label; were the second chosen, counter 2
  // would stay 0. The last two jumps find no label and do nothing, and "End" shows that case
  // matters.
  Run({label("again"), Add(21, 0), Cmd(111, 0, {1, 21, 0, 3, 4}), jump("again", 1), Count(0), jump("end"), Count(1),
       label("end"), Count(2), label("end"), Count(3), jump("nowhere"), jump("End")});
  EXPECT_EQ(variables().get_Item(21), 3);
  EXPECT_EQ(counters.all(), (std::vector<int>{1, 0, 1, 1}));
  EXPECT_FALSE(interpreter.running());
}

TEST_F(InterpreterFlowTest, ExitEndsTheEventAtOnce) {
  Counters counters;
  Run({Count(0), Cmd(115), Count(1)});
  EXPECT_FALSE(interpreter.running());
  EXPECT_EQ(counters.all(), (std::vector<int>{1, 0, 0, 0}));
}

TEST_F(InterpreterFlowTest, ACalledCommonEventRunsFirstAndCallsNestAHundredDeep) {
  Counters counters;
  auto& table = Globals::data_common_events;
  table.clear();
  // A common event's id is its index in the table, so an empty slot 0 makes the first added event
  // number 1.
  table.push_back(nullptr);
  const auto add_event = [&](std::vector<RPG::EventCommand> list) {
    auto event = std::make_unique<RPG::CommonEvent>();
    event->id = static_cast<int32_t>(table.size());
    event->list = std::move(list);
    // These lists do not pass through List, so the end command has to be added here.
    event->list.push_back(Cmd(0));
    table.push_back(std::move(event));
  };
  // Event 1 counts before and after a wait of two frames, so counter 1 shows how far the called
  // list has come.
  add_event({Count(1), Cmd(230, 0, {2}), Count(1)});
  add_event({Count(2), Cmd(117, 0, {2})});

  // The caller waits for the called list, which waits two frames; an unknown id
  // does nothing.
  Run({Cmd(117, 0, {1}), Cmd(117, 0, {9}), Count(0)}, kChest);
  EXPECT_EQ(counters.all(), (std::vector<int>{0, 1, 0, 0}));
  // An assertion and not an expectation, because the next lines dereference the child.
  ASSERT_TRUE(interpreter.child);
  // The called list keeps the caller's event id, so commands in it that refer to "this event"
  // still mean the chest.
  EXPECT_EQ(interpreter.child->event_id, kChest);
  EXPECT_EQ(interpreter.child->depth, 1);
  // The first update ran up to the wait. Two more finish it, and in the second the child ends and
  // the caller passes the unknown id 9 and reaches counter 0.
  interpreter.update();
  interpreter.update();
  EXPECT_EQ(counters.all(), (std::vector<int>{1, 2, 0, 0}));
  EXPECT_FALSE(interpreter.running());

  // Common event 2 calls itself: the chain reaches depth 100, the next call is
  // refused and reported, and every list of the chain then ends in the same
  // update.
  Run({Cmd(117, 0, {2}), Count(3)});
  // Each nested list counts once before it calls the next, so the counter equals the number of
  // lists that were allowed to run.
  EXPECT_EQ(counters[2], Game_Interpreter::kMaxDepth);
  // The refused call does not abort anything: the outermost list still goes on to its own counter.
  EXPECT_EQ(counters[3], 1);
  EXPECT_EQ(TakeReports(), 1);
  EXPECT_FALSE(interpreter.running());
}

TEST_F(InterpreterFlowTest, TheEldersFirstAnswerTurnsSwitchOneOn) {
  // The answer that leaves the switch off goes first; after the other one the switch would already
  // be on and this check could not tell the answers apart.
  TalkTo(1, 1);
  EXPECT_FALSE(switches().get_Item(1));
  TalkTo(1, 0);
  EXPECT_TRUE(switches().get_Item(1));
}

// The inn's guests in the sample game, each run to its end with every message
// closed at once and "No" chosen where a choice is offered.
TEST_F(InterpreterFlowTest, TheInnGuestsRunToTheirEndWithoutContentErrors) {
  constexpr int32_t kInn = 2;
  // Event looks ids up on the current map, so the inn has to be set up before its guests are
  // spoken to.
  Setup(kInn);
  // The fixture's troop has two enemies; without them the guest's enemy condition has nobody to
  // find.
  troop->enemies.clear();
  party().gold = 60;
  party().items[kPotion] = 1;
  party().weapons[1] = 1;
  party().armors[1] = 1;
  player().direction = 8;
  switches().set_Item(1, true);
  TalkTo(11);
  // Ten points: every sign but the button (and no enemy stands in the inn).
  EXPECT_EQ(variables().get_Item(301), 10);
  EXPECT_TRUE(system().timer_working);

  TalkTo(12);
  // Only the bounds are checked, because the value is not the same on every run.
  EXPECT_GE(variables().get_Item(302), 4);
  EXPECT_LE(variables().get_Item(302), 9);
  EXPECT_EQ(variables().get_Item(303), 1);
  EXPECT_EQ(variables().get_Item(304), actor(1).get_level());
  EXPECT_EQ(variables().get_Item(306), player().x);

  // Taken after the earlier guests, so the check below measures only what this guest takes and
  // gives.
  const int32_t gold = party().gold;
  TalkTo(13);
  EXPECT_EQ(variables().get_Item(312), 6);
  EXPECT_GE(variables().get_Item(309), 1);
  // The game costs 5, and a roll in variable 309 of 3 or less pays 15. Starting from 60, a roll of
  // 2 leaves 70 and a roll of 5 leaves 55.
  EXPECT_EQ(party().gold, gold - 5 + (variables().get_Item(309) <= 3 ? 15 : 0));
  // One short of the stake of 5. Variable 312 is set back to 0 as well, so its staying 0 shows
  // that no round was played.
  party().gold = 4;
  variables().set_Item(312, 0);
  TalkTo(13);
  EXPECT_EQ(party().gold, 4);
  EXPECT_EQ(variables().get_Item(312), 0);

  TalkTo(14);
  EXPECT_EQ(party().actors, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(system().get_battle_bgm()->name, "battle");
  // The same guest undoes its first visit: actor 3 left the party then and joins again at the end
  // now.
  TalkTo(14);
  EXPECT_EQ(party().actors, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(TakeReports(), 0);
}

}  // namespace
}  // namespace interpreter_test
