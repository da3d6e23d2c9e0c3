// The text conditions of the conditional branch.
#include <string>
#include <vector>

#include "map/game_event.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "script_fixture.h"
#include "typed_command.h"

namespace interpreter_test {
namespace {

namespace K = ScriptKeywords;

constexpr int32_t kItem = 7;

std::string Not(std::string_view condition, int times = 1) { return std::string(times, '!') + std::string(condition); }

class ScriptConditionsTest : public ScriptTest {
 protected:
  bool Eval(const std::string& condition) {
    interpreter.event_id = kScriptEvent;
    return interpreter.c_eval(condition);
  }

  // The first tile from which `length` tiles downwards are open to the view, with no event on any.
  std::pair<int32_t, int32_t> OpenColumn(int32_t length) {
    for (int32_t x = 0; x < map().get_width(); ++x)
      for (int32_t y = 0; y + length < map().get_height(); ++y) {
        bool open = true;
        for (int32_t i = 0; i <= length && open; ++i) open = map().visible(x, y + i) && map().events_xy(x, y + i).empty();
        if (open) return {x, y};
      }
    ADD_FAILURE() << "the town has no open column";
    return {0, 0};
  }

  Game_Event& Looker() { return Event(kScriptEvent); }
  // Another town event, standing at the characters' level.
  Game_Event& Blocker() {
    for (const auto& [id, event] : map().events)
      if (id != kScriptEvent) {
        event->priority_type = 1;
        return *event;
      }
    throw std::logic_error("the town has one event");
  }
};

TEST_F(ScriptConditionsTest, WordsNegationAndTheItemMaximum) {
  struct WordCase {
    std::string condition;
    bool expected;
  };
  party().items[kItem] = 5;
  party().max_counts[kItem] = 5;
  party().gold = 300;
  party().max_counts[6] = 300;
  const std::vector<WordCase> cases = {
      {std::string(K::kTrue), true},
      {std::string(K::kAlways), true},
      {std::string(K::kYes), true},
      {"anything else", false},
      {Not(K::kTrue), false},
      // Every leading '!' goes and the result turns over once.
      {Not(K::kTrue, 2), false},
      {Not(K::kTrue, 3), false},
      {Not("anything else", 2), true},
      {std::string(K::kItemFull) + " 7", true},
      {std::string(K::kItemFull) + " 8", false},
      {std::string(K::kItemFull) + " 6", true},
      {std::string(K::kOnlineBattle), false},
      {std::string(K::kInputTouch), false},  // no input in these tests
  };
  for (const WordCase& c : cases) EXPECT_EQ(Eval(c.condition), c.expected) << c.condition;

  party().items[8] = 999;
  EXPECT_TRUE(Eval(std::string(K::kItemFull) + " 8"));  // 999 without an entry
  party().max_counts.erase(6);
  EXPECT_THROW(Eval(std::string(K::kItemFull) + " 6"), Game_Interpreter::ContentError);
  EXPECT_THROW(Eval(std::string(K::kItemFull)), Game_Interpreter::ContentError);
  EXPECT_EQ(TakeReports(), 0);
}

TEST_F(ScriptConditionsTest, SameLineComparesTheTilesOfPlayerAndEvent) {
  Looker().moveto(5, 6);
  player().moveto(5, 12);
  EXPECT_TRUE(Eval(std::string(K::kSameLine)));
  player().moveto(9, 6);
  EXPECT_TRUE(Eval(std::string(K::kSameLine)));
  player().moveto(9, 7);
  EXPECT_FALSE(Eval(std::string(K::kSameLine)));
  interpreter.event_id = 999;
  EXPECT_THROW(interpreter.c_eval(std::string(K::kSameLine)), Game_Interpreter::ContentError);
}

TEST_F(ScriptConditionsTest, TheEventSeesThePlayerAheadUnlessSomethingStandsBetween) {
  const std::string sees(K::kSeesPlayer);
  const auto [x, y] = OpenColumn(4);
  Looker().moveto(x, y);
  Looker().direction = 2;
  player().moveto(x, y + 1);
  EXPECT_TRUE(Eval(sees));
  player().moveto(x, y + 4);
  EXPECT_TRUE(Eval(sees));
  player().moveto(x, y);
  EXPECT_FALSE(Eval(sees));  // on the event's own tile
  Looker().direction = 8;
  EXPECT_FALSE(Eval(sees));
  player().moveto(x, y + 4);
  EXPECT_FALSE(Eval(sees));  // behind the event
  Looker().direction = 2;
  Blocker().moveto(x, y + 2);
  EXPECT_FALSE(Eval(sees));
  // From the far end, looking up, the player next to it is still seen.
  Looker().moveto(x, y + 4);
  Looker().direction = 8;
  player().moveto(x, y + 3);
  EXPECT_TRUE(Eval(sees));
  EXPECT_EQ(TakeReports(), 0);
}

TEST_F(ScriptConditionsTest, TheConditionalBranchTestsAScriptCondition) {
  Run({Typed(111, {12, std::string(K::kSameLine)}), Count(0, 1), Cmd(411), Count(1, 1)}, 999);
  // The missing event is reported and the else block runs.
  EXPECT_EQ(counters.all(), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(TakeReports(), 1);
}

}  // namespace
}  // namespace interpreter_test
