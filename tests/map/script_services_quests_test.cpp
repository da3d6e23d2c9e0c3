// Story quests started, advanced, ended and dropped by script lines, and the light settings they
// change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/script_keywords.h"
#include "platform/math_types.h"
#include "script_services_fixture.h"
#include "state/quest_log.h"

namespace interpreter_test {
namespace {

namespace Keywords = ScriptKeywords;

// Quest lines are built from a keyword, comma-separated arguments and a closing mark, then given
// to the interpreter, and the party's quest logs are checked for the result. Start_Quest and
// Add_Quest both create a missing quest and add a step, but only starting marks it as started;
// End_Quest and Clear_Quest find quests by name. The last test does the same for light settings,
// which ParseAutolight changes in a shared global object.
std::string QuestLine(std::string_view keyword, const std::string& arguments) {
  return std::string(keyword) + arguments + std::string(Keywords::kClose);
}
std::string Start(const std::string& arguments) { return QuestLine(Keywords::kQuestStart, arguments); }
std::string Step(const std::string& arguments) { return QuestLine(Keywords::kQuestStep, arguments); }

class QuestScriptTest : public ScriptServicesTest {
 protected:
  // Returns the party's own list by reference, so each call shows the current state after the
  // lines run so far.
  std::vector<std::unique_ptr<Quest_Log>>& quests() { return Globals::game_party->quest_logs; }

  std::vector<int32_t> StepIds(size_t quest) {
    std::vector<int32_t> ids;
    // A quest index past the list throws from at() and fails the test instead of reading outside
    // it.
    for (const auto& step : quests().at(quest)->steps) ids.push_back(step->id);
    return ids;
  }
};

// The second line repeats the first and adds nothing. The third adds step 1, which is placed
// before step 2, so steps are kept in order of id and not of arrival. The step text is made of the
// quest name, the step and the extra number: "quest.Lost ring.1.7".
TEST_F(QuestScriptTest, StartingAQuestAddsEachStepOnceAndMarksItStarted) {
  interpreter.Start_Quest(Start("Lost ring,2,0"));
  interpreter.Start_Quest(Start("Lost ring,2,0"));
  interpreter.Start_Quest(Start("Lost ring,1,7"));
  ASSERT_EQ(quests().size(), 1u);
  const Quest_Log& quest = *quests()[0];
  EXPECT_EQ(quest.name, "Lost ring");
  EXPECT_TRUE(quest.get_isStarted());
  EXPECT_FALSE(quest.get_isCompleted());
  EXPECT_EQ(StepIds(0), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(quest.steps[0]->text, "quest.Lost ring.1.7");
}

// Adding a second step to a quest that now exists still does not start it. Starting it later keeps
// the steps 3 and 4 and adds 5.
TEST_F(QuestScriptTest, AddingToAnUnknownQuestCreatesItUnstarted) {
  interpreter.Add_Quest(Step("Old map,3,x"));
  ASSERT_EQ(quests().size(), 1u);
  EXPECT_FALSE(quests()[0]->get_isStarted());
  // A tolerant extra number: 0 when it is not a number.
  EXPECT_EQ(quests()[0]->steps[0]->text, "quest.Old map.3.0");
  interpreter.Add_Quest(Step("Old map,4,0"));
  EXPECT_FALSE(quests()[0]->get_isStarted());
  interpreter.Start_Quest(Start("Old map,5,0"));
  EXPECT_TRUE(quests()[0]->get_isStarted());
  EXPECT_EQ(StepIds(0), (std::vector<int32_t>{3, 4, 5}));
}

// Starting treats "Lost ring  " and "Lost ring" as two quests. Ending with "Lost ring " completes
// both, since blanks at the end are ignored on either side.
TEST_F(QuestScriptTest, EndAndClearIgnoreTrailingBlanksWhileStartComparesExactly) {
  interpreter.Start_Quest(Start("Lost ring  ,1,0"));
  interpreter.Start_Quest(Start("Lost ring,1,0"));
  interpreter.Start_Quest(Start("Other,1,0"));
  ASSERT_EQ(quests().size(), 3u);
  interpreter.End_Quest(QuestLine(Keywords::kQuestEnd, "Lost ring "));
  EXPECT_TRUE(quests()[0]->get_isCompleted());
  EXPECT_TRUE(quests()[1]->get_isCompleted());
  EXPECT_FALSE(quests()[2]->get_isCompleted());
  // Only the part before the first comma names the quest, so the 9,9 has no effect and both
  // spellings are dropped.
  interpreter.Clear_Quest(QuestLine(Keywords::kQuestClear, "Lost ring,9,9"));
  ASSERT_EQ(quests().size(), 1u);
  EXPECT_EQ(quests()[0]->name, "Other");
}

// The bad lines have too few fields, a step that is no number, a step beyond 32 bits, steps just
// outside the 16-bit range, and no arguments at all.
TEST_F(QuestScriptTest, MalformedQuestLinesAreContentErrors) {
  const std::string bad[] = {Start("Lost ring,1"), Start("Lost ring,one,0"), Start("Lost ring,99999999999,0"),
                             Step("Lost ring,32768,0"), Step("Lost ring,-32769,0"), Step("")};
  for (const std::string& line : bad) {
    SCOPED_TRACE(line);
    // Chooses the call by the line's own keyword, so start and step lines can share one table.
    EXPECT_THROW(line.starts_with(Keywords::kQuestStart) ? interpreter.Start_Quest(line) : interpreter.Add_Quest(line),
                 Game_Interpreter::ContentError);
  }
  // A line that fails must not leave a half-made quest behind, even when its name was readable.
  EXPECT_TRUE(quests().empty());
  // The 16-bit range of a step added without starting, and the wider one of a start.
  interpreter.Add_Quest(Step("Lost ring,-32768,0"));
  interpreter.Add_Quest(Step("Lost ring,32767,0"));
  // Adding refused 32768 above, but starting accepts it.
  interpreter.Start_Quest(Start("Lost ring,32768,0"));
  EXPECT_EQ(StepIds(0), (std::vector<int32_t>{-32768, 32767, 32768}));
}

// Extra text after a word is accepted for the enable word and extra numbers after a colour are
// ignored, as the fifth number 9 shows. An unknown word changes nothing and does not throw.
TEST_F(ScriptServicesTest, LightSettingsFollowTheirWords) {
  using platform::Color;
  // Refers to the same object that ParseAutolight changes, so every case reads the live values
  // without fetching them again.
  Autolight_Settings& settings = *Globals::autolight_settings;
  const auto text = [](std::string_view word, const std::string& rest = "") { return std::string(word) + rest; };
  struct Case {
    std::string text;
    bool enabled;
    bool player_light;
    Color light;
    Color ambient;
    int32_t mode;
    int32_t obstacles;
  };
  // Each row applies to the settings the previous rows left.
  const Color orange{255, 0, 51, 255}, dusk{0, 0, 0, 128};
  // The order of the rows matters: each one lists the full state, including values set earlier,
  // such as the orange that stays from the colour row to the end.
  const Case cases[] = {
      {text(Keywords::kLightOn), true, false, {}, {}, 0, 0},
      {text(Keywords::kLightOff), false, false, {}, {}, 0, 0},
      {text(Keywords::kLightEnable, " now"), true, false, {}, {}, 0, 0},
      // Only an exact disable word turns the light off.
      {text(Keywords::kLightOff, " later"), true, false, {}, {}, 0, 0},
      {text(Keywords::kLightDisable), false, false, {}, {}, 0, 0},
      {text(Keywords::kLightColor, " 255 0 51 255 9"), false, false, orange, {}, 0, 0},
      {text(Keywords::kAmbientColor, " 0 0 0 128"), false, false, orange, dusk, 0, 0},
      {text(Keywords::kObstaclesMarked), false, false, orange, dusk, 0, 2},
      {text(Keywords::kObstaclesWalls), false, false, orange, dusk, 0, 1},
      {text(Keywords::kObstaclesNone), false, false, orange, dusk, 0, 0},
      {text(Keywords::kPlayerLightOn), false, true, orange, dusk, 0, 0},
      {text(Keywords::kPlayerLightOff), false, false, orange, dusk, 0, 0},
      {text(Keywords::kModeOn), false, false, orange, dusk, 1, 0},
      {text("no such setting"), false, false, orange, dusk, 1, 0},
      {text(Keywords::kModeOff), false, false, orange, dusk, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Game_Interpreter::ParseAutolight(c.text);
    EXPECT_EQ(settings.enabled, c.enabled);
    EXPECT_EQ(settings.player_light, c.player_light);
    EXPECT_EQ(settings.light_color, c.light);
    EXPECT_EQ(settings.ambient_color, c.ambient);
    EXPECT_EQ(settings.mode_flag, c.mode);
    EXPECT_EQ(settings.obstacle_mode, c.obstacles);
  }
  EXPECT_THROW(Game_Interpreter::ParseAutolight(text(Keywords::kLightColor, " 1 2 3")), Game_Interpreter::ContentError);
  // Three numbers are too few for a colour, and the failed line must not have overwritten part of
  // the old one.
  EXPECT_EQ(settings.light_color, orange);
}

}  // namespace
}  // namespace interpreter_test
