// Every keyword row of script lines, one table per group: the line, what the game holds before it,
// and what the line leaves behind (or how many reports it makes).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arena/scene_ladder.h"
#include "data/preferences.h"
#include "data/usable_item.h"
#include "map/game_event.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "online/game_achievements.h"
#include "render/autolight_settings.h"
#include "script_fixture.h"
#include "state/game_analitics.h"
#include "state/game_class.h"
#include "state/game_strings.h"
#include "util/clock.h"

namespace interpreter_test {
namespace {

namespace K = ScriptKeywords;

// Script lines are run one at a time through the interpreter, and the game state they leave is
// compared with what each table row expects. For each RowCase, RunRows starts a new game, lets
// arrange prepare the state, runs the line as the event event_id, then lets check look at the
// result and compares the number of reports. An empty arrange or check is skipped, so a row that
// only has to fail needs no more than its report count. The marker, skill and stop tests call
// RunScript themselves, because they loop over values, search the data first or run two lines.
struct RowCase {
  const char* name;
  std::string line;
  std::function<void()> arrange;
  std::function<void()> check;
  int reports = 0;
  int32_t event_id = kScriptEvent;
};

class ScriptRowsTest : public ScriptTest {
 protected:
  // These globals and statics outlive a test object, so whatever a row stored in them would reach
  // the next test. The ladder row, for example, leaves 3 in start_selection.
  void TearDown() override {
    Globals::game_analitics.reset();
    Globals::game_achievements.reset();
    Game_Achievements::fixed_list.clear();
    Globals::autolight_settings.reset();
    Globals::game_strings.reset();
    Scene_Ladder::start_selection = -1;
    RPG::Preferences::Reset();
    ScriptTest::TearDown();
  }

  // Each case on a new game; the list goes on after the line whatever it did.
  void RunRows(const std::vector<RowCase>& cases) {
    for (const RowCase& c : cases) {
      // Names the row in a failure message, as the expectations inside the lambdas are shared by
      // no other clue to the table entry.
      SCOPED_TRACE(c.name);
      NewGame();
      ForgetScriptState();
      // A fresh Game_Temp for each row, so that nothing an earlier row left in it carries over.
      Globals::game_temp = std::make_shared<Game_Temp>();
      // Rows such as "checkpoint without analytics" rely on there being none, while earlier rows
      // have created one. This has to come before arrange, which may create it again.
      Globals::game_analitics.reset();
      // Remembered so that the last expectation can compare a difference: one more count if the
      // list went on, the same count if a scene request holds it.
      const int before = counters[0];
      if (c.arrange) c.arrange();
      RunScript({c.line}, c.event_id);
      if (c.check) c.check();
      EXPECT_EQ(TakeReports(), c.reports);
      // A scene request holds the list until the scene has changed.
      EXPECT_EQ(counters[0], before + (Request().empty() ? 1 : 0));
    }
  }

  // Creates the object on first use. A row therefore runs with analytics exactly when its arrange
  // calls this, even if it ignores the result.
  Game_Analitics& analytics() {
    if (!Globals::game_analitics) Globals::game_analitics = std::make_shared<Game_Analitics>();
    return *Globals::game_analitics;
  }
  // Needs game_achievements to be set, so it is of use only in rows whose arrange runs the
  // achievements lambda.
  int32_t steps(int32_t achievement) { return Globals::game_achievements->get_Item(achievement)->steps; }
  Game_Class& class_one() { return *(*Globals::game_classes)[1]; }
};

// In rows that fail, the number after the two functions is the expected report count, and a
// further number is the event id. The depth row with 1, 0 thus runs as event 0 and expects one
// report. The switch row already observes 12 before its line runs, so a single 12 in the list
// shows that a repeat adds nothing.
TEST_F(ScriptRowsTest, GroupsOneAndTwoLightsDepthCheckpointsAndObservations) {
  // Called as the arrange step of each light row, so both rows start from the same settings and
  // not from what the row before changed.
  auto lights = [] { Globals::autolight_settings = std::make_shared<Autolight_Settings>(true, false, 1); };
  RunRows({
      {"lights off", Line(K::kAutolight, std::string(K::kLightOff)), lights,
       [] { EXPECT_FALSE(Globals::autolight_settings->enabled); }},
      {"lights by the second keyword", Line(K::kLighting, std::string(K::kPlayerLightOn)), lights,
       [] { EXPECT_TRUE(Globals::autolight_settings->player_light); }},
      {"depth of this event", Line(K::kDepthValue, "170"), {},
       [this] { EXPECT_EQ(Event(kScriptEvent).z_override, 170); }},
      {"depth without an event", Line(K::kDepthValue, "170"), {}, {}, 1, 0},
      {"depth that is no number", Line(K::kDepthValue, "deep"), {}, {}, 1},
      {"checkpoint from variable 315",
       Line(K::kCheckpoint),
       [this] {
         Common::Time::Update();
         // The line itself carries no number. The checkpoint comes from variable 315, so the 4 put
         // here is the one the check looks for.
         variables().set_Item(315, 4);
         analytics();
       },
       [this] { EXPECT_TRUE(analytics().checkpoints().contains(4)); }},
      {"checkpoint without analytics", Line(K::kCheckpoint), {}, {}, 1},
      {"observe a switch once", Line(K::kObserveSwitch, " 12"),
       [this] { analytics().ObserveSw(12); },
       [this] { EXPECT_EQ(analytics().observed_switches(), std::vector<int32_t>{12}); }},
      {"observe a variable", Line(K::kObserveVariable, " 40"), [this] { analytics(); },
       [this] { EXPECT_EQ(analytics().observed_variables(), std::vector<int32_t>{40}); }},
      {"observe without a number", Line(K::kObserveVariable), [this] { analytics(); },
       [this] { EXPECT_TRUE(analytics().observed_variables().empty()); }, 1},
  });
}

// The item limit line adds to the stored limit: 10 with " 7 5" becomes 15. Storing a limit works
// for variable 5000 but leaves 5001 unset without a report, which fixes the upper bound, whereas
// an item with no limit entry does make a report. Lines that lack one of their numbers make one
// report each.
TEST_F(ScriptRowsTest, GroupThreePartyActorsClassesAndTheMap) {
  RunRows({
      {"item limit", Line(K::kItemLimit, " 7 5"), [this] { party().max_counts[kPotion] = 10; },
       [this] { EXPECT_EQ(party().max_counts[kPotion], 15); }},
      {"item limit needs two numbers", Line(K::kItemLimit, " 7"), {}, {}, 1},
      {"level results", Line(K::kLevelResults, " 1"),
       [this] { actor(1).stat_bonus[0] = 4; },
       [this] {
         // The bonus of 4 set beforehand has to be gone by the time the victory scene is
         // requested.
         EXPECT_EQ(actor(1).stat_bonus[0], 0);
         EXPECT_EQ(Request(), RequestOf(SceneRequest::Victory));
       }},
      {"camera bounds, corners inclusive", Line(K::kCameraBounds, " 2 3 10 8"), {},
       [this] {
         const platform::Rectangle bounds = map().camera_bounds;
         // The line gives two corners, and both belong to the area. From (2, 3) to (10, 8) the
         // width is 10 - 2 + 1 = 9 and the height 8 - 3 + 1 = 6.
         EXPECT_EQ((std::vector<int>{bounds.X, bounds.Y, bounds.Width, bounds.Height}), (std::vector<int>{2, 3, 9, 6}));
       }},
      {"camera bounds need four numbers", Line(K::kCameraBounds, " 2 3 10"), {}, {}, 1},
      {"remember position", Line(K::kRememberPosition), {},
       [this] { EXPECT_TRUE(map().temp_positions.contains(kScriptEvent)); }},
      {"give the drawn item", Line(K::kGiveDrawnItem), [this] { variables().set_Item(180, kPotion); },
       [this] { EXPECT_EQ(party().items[kPotion], 1); }},
      {"spend a level-up choice", Line(K::kSpendLevelUp, " 1 2"), {},
       [this] { EXPECT_EQ(actor(1).stat_bonus[1], 2); }},
      {"a level-up choice needs two numbers", Line(K::kSpendLevelUp, " 1"), {}, {}, 1},
      {"refill classes", Line(K::kRefillClasses),
       [this] {
         party().items[Game_Party::first_class_item_id] = 1;  // class 1 unlocked
         // Both ratios start at a quarter, so that finding 1.0 afterwards proves the line refilled
         // them.
         class_one().hp_ratio = class_one().mp_ratio = 0.25f;
       },
       [this] {
         EXPECT_EQ(class_one().hp_ratio, 1.0f);
         EXPECT_EQ(class_one().mp_ratio, 1.0f);
       }},
      {"item limit into variable 5000", Line(K::kStoreItemLimit, " 7 5000"),
       [this] { party().max_counts[kPotion] = 12; },
       [this] { EXPECT_EQ(variables().get_Item(5000), 12); }},
      {"item limit into variable 5001", Line(K::kStoreItemLimit, " 7 5001"),
       [this] { party().max_counts[kPotion] = 12; },
       [this] { EXPECT_FALSE(variables().contains(5001)); }},
      {"item limit of an item without one", Line(K::kStoreItemLimit, " 99 30"), {}, {}, 1},
      {"class level", Line(K::kClassLevel, " 1 3"), {},
       [this] { EXPECT_EQ(class_one().get_Level(), 3); }},
      {"class level needs two numbers", Line(K::kClassLevel, " 1"), {}, {}, 1},
      {"class change", Line(K::kClassChange), {}, [] { EXPECT_EQ(Request(), RequestOf(SceneRequest::ClassChange)); }},
      {"publish record without an account sends nothing", Line(K::kPublishRecord), {}, {}},
      {"save-point copies", Line(K::kSavePointCopies),
       [this] {
         Globals::game_strings = std::make_shared<Game_Strings>();
         // The two coordinates differ, so the 4 read back as the save x cannot be the y by
         // mistake.
         player().moveto(4, 5);
       },
       [this] { EXPECT_EQ(variables().get_save_x(), 4); }},
      {"temporary leader", Line(K::kTempLeader, " 2 30"), {}, [this] { EXPECT_EQ(party().actors.at(0), 2); }},
      {"restore the leader", Line(K::kRestoreLeader), [this] { party().set_temp_leader(2, 30); },
       [this] { EXPECT_EQ(party().actors.at(0), 1); }},
  });
}

// Values of 0 and values from 50 up do not count. In {7, 3, 3, 0, 0} the smallest is 3, found at
// places 2 and 3, and the first wins, giving position 2. In {0, 60, 0, 0, 9} only the 9 of
// variable 115 counts, giving position 5.
TEST_F(ScriptRowsTest, TheSmallestMarkerKeepsTheFirstOfEqualValuesBelowFifty) {
  struct MarkerCase {
    std::vector<int32_t> values;  // variables 102, 103, 104, 114, 115
    // Counted from 1 in the order of the ids below; 0 means that no value counted.
    int32_t position;
    // The largest 32-bit integer when no value counted.
    int32_t value;
  };
  const std::vector<MarkerCase> cases = {
      {{0, 0, 0, 0, 0}, 0, 2147483647},
      {{50, 0, 70, 0, 99}, 0, 2147483647},
      {{7, 3, 3, 0, 0}, 2, 3},
      {{0, 60, 0, 0, 9}, 5, 9},
  };
  for (const MarkerCase& c : cases) {
    const std::vector<int32_t> ids = {102, 103, 104, 114, 115};
    // All five are written for every case, zeros included, because the game is not renewed between
    // cases and an older value could otherwise win.
    for (size_t i = 0; i < ids.size(); ++i) variables().set_Item(ids[i], c.values[i]);
    RunScript({Line(K::kSmallestMarker)});
    EXPECT_EQ(variables().get_Item(20), c.position);
    EXPECT_EQ(variables().get_Item(80), c.value);
  }
}

// Requests for a scene are compared as text, and an empty request means that the list is expected
// to run on. A step number too large for 32 bits makes no report, unlike a missing one.
TEST_F(ScriptRowsTest, GroupThreeScenesSkillsAchievementsAndEnemies) {
  // Achievement 3 needs five steps.
  auto achievements = [] {
    AchievementData entry;
    entry.id = 3;
    entry.target = 5;
    Game_Achievements::fixed_list = {entry};
    // A new object for each row keeps steps from adding up across rows, so one step always reads
    // as 1.
    Globals::game_achievements = std::make_shared<Game_Achievements>();
  };
  RunRows({
      {"choose an opponent unregistered", Line(K::kChooseOpponent), {},
       [this] {
         // Without a user name the line only sets variable 308 and requests no scene. The next row
         // sets a name and gets the opponent choice.
         EXPECT_EQ(variables().get_Item(308), 5);
         EXPECT_EQ(Request(), "");
       }},
      {"choose an opponent registered", Line(K::kChooseOpponent), [] { RPG::Preferences::set_username("Ada"); },
       [] { EXPECT_EQ(Request(), RequestOf(SceneRequest::OpponentChoice)); }},
      {"ladder", Line(K::kLadder, " 3"), {},
       [] {
         EXPECT_EQ(Scene_Ladder::start_selection, 3);
         EXPECT_EQ(Request(), RequestOf(SceneRequest::Ladder));
       }},
      {"ladder without a number", Line(K::kLadder), {}, [] { EXPECT_EQ(Request(), ""); }, 1},
      {"interface", Line(K::kInterface), {}, [] { EXPECT_EQ(Request(), RequestOf(SceneRequest::Interface)); }},
      {"arena", Line(K::kArena), {}, [] { EXPECT_EQ(Request(), RequestOf(SceneRequest::Arena)); }},
      {"learn a skill of a missing id", Line(K::kLearnSkill, "1,99999" + std::string(K::kClose)), {}, {}, 1},
      {"learn a skill without its id", Line(K::kLearnSkill, "1" + std::string(K::kClose)), {}, {}, 1},
      {"achievement step", Line(K::kAchievementStep, " 3"), achievements, [this] { EXPECT_EQ(steps(3), 1); }},
      {"achievement step past 32 bits", Line(K::kAchievementStep, " 99999999999"), achievements, {}},
      {"achievement step without a number", Line(K::kAchievementStep), achievements, {}, 1},
      {"achievement from a variable", Line(K::kAchievementByVariable, " 3 40"),
       [this, achievements] {
         // Reuses the plain arrange step, then fills variable 40, which the line names after the
         // achievement number 3.
         achievements();
         variables().set_Item(40, 1);
       },
       [this] { EXPECT_EQ(steps(3), 1); }},
      {"achievement from a variable needs two numbers", Line(K::kAchievementByVariable, " 3"), achievements, {}, 1},
      {"achievement episode", Line(K::kAchievementEpisode, " 3 1"), achievements, [this] { EXPECT_EQ(steps(3), 1); }},
      {"no effect", Line(K::kNoEffect), {}, {}},
      {"reserved", Line(K::kReserved), {}, {}},
      {"hide the second enemy", Line(K::kHideEnemy, " 2"), {},
       [this] {
         // Script lines count enemies from 1, so " 2" means index 1. The first enemy is checked
         // too, to catch an index that is off by one.
         EXPECT_FALSE(troop->enemies[0]->hidden);
         EXPECT_TRUE(troop->enemies[1]->hidden);
       }},
      {"hide an enemy past the troop", Line(K::kHideEnemy, " 3"), {}, {}, 1},
      {"particles without their names", Line(K::kParticles, "crystal"), {}, {}, 1},
  });
}

TEST_F(ScriptRowsTest, LearnSkillPutsTheSkillInASlotOfItsKind) {
  // Points into data_skills, which keeps ownership; it stays valid as long as that table is not
  // changed.
  const RPG::Skill* learned = nullptr;
  for (const auto& skill : Globals::data_skills) {
    // Looks for any suitable skill instead of a fixed id. Null entries, the empty placeholder
    // skill, other kinds and skills the actor already has are passed over. Here skill_learn only
    // asks whether the actor has the skill.
    if (skill && !skill->isEmptySkill() && skill->skill_kind == 0 && !actor(1).skill_learn(skill->id)) {
      learned = skill.get();
      break;
    }
  }
  // Stops the test if the data holds no such skill, since the next line dereferences the pointer.
  ASSERT_NE(learned, nullptr);
  RunScript({Line(K::kLearnSkill, "1," + std::to_string(learned->id) + std::string(K::kClose))});
  EXPECT_TRUE(actor(1).skill_learn(learned->id));
  EXPECT_EQ(TakeReports(), 0);
}

TEST_F(ScriptRowsTest, StopEventsEndsThisInterpreterAndTheMapsWithoutRunningOn) {
  // The map's interpreter gets a list of its own, otherwise it would not be running anyway and the
  // check on it below would prove nothing.
  map().interpreter->setup(List({Count(1)}), 0);
  // The failing line after it is still reported with its command.
  RunScript({Line(K::kStopEvents), Line(K::kTile, "1")});
  EXPECT_FALSE(interpreter.running());
  EXPECT_FALSE(map().interpreter->running());
  // Zero shows that neither the count waiting on the map's interpreter nor anything counted after
  // the script lines was run.
  EXPECT_EQ(counters[0], 0);
  EXPECT_EQ(TakeReports(), 1);
}

}  // namespace
}  // namespace interpreter_test
