// The progress bar, skill and achievement rows: the bar's status text by mode, the skill rows'
// description blocks and the compact block's shared scrolling window, and the achievements list
// rebuilt from the save's table with its hooks for the journal.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../battle/battler_fixture.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "data/usable_item.h"
#include "menu_fixture.h"
#include "menus/node_achievement.h"
#include "menus/node_progress_bar.h"
#include "menus/node_skill.h"
#include "menus/node_widgets.h"
#include "online/game_achievements.h"
#include "state/game_switches.h"

namespace node_rows_test {

using Mode = Node_ProgressBar::ShowMode;

// Builds menu rows straight from small tables of cases and compares their text, child blocks and
// heights, then opens the achievements list inside a real scene because its rows appear only when
// the scene populates it. The list is itself a progress bar, so its count of completed
// achievements ends in the same status text as the bar tests. Two pieces of state outlive a single
// test: the compact block's scroll position, and the achievement table with the hook counters.
// Tests reset them before relying on them or clear them afterwards.
TEST(NodeProgressBar, StatusTextFollowsTheMode) {
  struct Case {
    Mode mode;
    int32_t minimum, maximum, current;
    std::optional<std::string> text;
  };
  // Both modes use the width of the range but leave the current value unshifted: 15 in 10 to 30
  // reads 15/20, not 5/20. A mode outside the enumeration behaves like None and gives no text at
  // all, rather than an empty one.
  const Case cases[] = {
      {Mode::Percentage, 0, 100, 50, "50%"},
      {Mode::Percentage, 10, 30, 5, "25%"},  // the current value over the range, as stored
      {Mode::Percentage, 7, 7, 3, "300%"},   // an empty range divides by 1
      {Mode::Count, 0, 100, 50, "50/100"},
      {Mode::Count, 10, 30, 15, "15/20"},
      {Mode::None, 0, 100, 50, std::nullopt},
      {static_cast<Mode>(9), 0, 100, 50, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.mode) << " " << c.current);
    Node_ProgressBar bar("Done", c.minimum, c.maximum, c.current, c.mode, 4, 5);
    EXPECT_EQ(bar.status_text, c.text);
    EXPECT_EQ(bar.colour1, 4);
    EXPECT_EQ(bar.colour2, 5);
  }
  // Only set_current remakes the text.
  Node_ProgressBar bar("Done", 0, 10, 1);
  bar.show_mode = Mode::Count;
  // No mode was passed, so the text was made as a percentage, 1 of 10, and the new mode has not
  // touched it yet.
  EXPECT_EQ(bar.status_text, "10%");
  bar.set_current(2);
  EXPECT_EQ(bar.status_text, "2/10");
}

TEST(NodeProgressBar, ChildrenNarrowTheBar) {
  Node_ProgressBar bar("Done", 0, 10, 1);
  // The first child costs the bar 24 pixels: 201 becomes 177.
  EXPECT_EQ(bar.bar_width(), 233 - 32);
  bar.add_new_child("more");
  EXPECT_EQ(bar.bar_width(), 233 - 56);
}

RPG::Skill MakeSkill(const std::string& description) {
  RPG::Skill skill("Fire", 12);
  skill.id = 4;
  skill.description = description;
  // Negative on purpose: the rows must report the stored number with its sign, neither clamped nor
  // made positive.
  skill.base_damage = -30;
  return skill;
}

TEST(NodeSkill, DescriptionBlockOnlyWhenAskedAndWritten) {
  const RPG::Skill described = MakeSkill("Burns one foe.");
  const RPG::Skill silent = MakeSkill("");
  struct Case {
    const RPG::Skill* skill;
    Node_Skill::SkillDescriptionMode mode;
    int32_t block_height;  // 0: no block
  };
  const Case cases[] = {
      {&described, Node_Skill::NoDescription, 0},
      {&described, Node_Skill::CompactDescription, Node_Skill::kCompactHeight},
      {&described, Node_Skill::FullDescription, Node_Skill::kFullHeight},
      {&silent, Node_Skill::FullDescription, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.mode) << " " << c.skill->description);
    Node_Skill row(c.skill, nullptr, c.mode);
    EXPECT_EQ(row.text, "Fire");
    ASSERT_EQ(row.child_count(), c.block_height ? 1 : 0);
    // Without a block there is no child 0 to fetch.
    if (!c.block_height) continue;
    ThreeNode& block = row.get_child(0);
    EXPECT_FALSE(block.selectable) << "the cursor cannot enter the block";
    EXPECT_FALSE(block.has_action);
    // Called without a point, the handler only measures and returns the height; called with one,
    // it returns the y below the block, so 40 comes back as 40 plus the height.
    EXPECT_EQ(block.draw(block, std::nullopt), c.block_height);
    EXPECT_EQ(block.draw(block, platform::Point(5, 40)), 40 + c.block_height) << "drawn without a window";
    EXPECT_EQ(Node_Skill::shown_damage(block), -30) << "no holder: the base damage";
  }
}

using NodeSkillHolder = battler_fixture::BattlerTest;

TEST_F(NodeSkillHolder, BlocksOnAnActorsPageShowItsDamage) {
  auto holder = battler_fixture::TestBattler::Living();
  RPG::Skill skill = MakeSkill("Burns one foe.");
  skill.base_damage = 30;
  skill.power_offset = 100;  // grows with the holder's might
  const auto expected = static_cast<int32_t>(holder->calc_skill_damage(skill));
  // If the holder's damage happened to be 30, a row that ignored its holder would pass as well.
  ASSERT_NE(expected, 30);
  for (auto mode : {Node_Skill::CompactDescription, Node_Skill::FullDescription}) {
    Node_Skill row(&skill, nullptr, mode, holder.get());
    EXPECT_EQ(Node_Skill::shown_damage(row.get_child(0)), expected);
    Node_Skill plain(&skill, nullptr, mode);
    EXPECT_EQ(Node_Skill::shown_damage(plain.get_child(0)), 30);
  }
}

TEST(NodeSkill, CompactWindowOfFiveLinesStepsEvery91Draws) {
  // The scroll position is static, so draws made by an earlier test would shift the count.
  Node_Skill::ResetCompactWindow();
  // The first line shown at each draw: 0 for 90 draws, then 1, 2, and back to 0.
  const int32_t expected[] = {0, 1, 2, 0, 1, 2};
  for (int32_t step = 0; step < 5; ++step) {
    for (int32_t draw = 0; draw < 91; ++draw) {
      // Five lines with three shown leave 0, 1 and 2 as first lines. The 91st call of a round
      // already returns the moved position, so draw 90 looks one entry ahead; that is why five
      // rounds need six entries.
      const int32_t before_step = draw == 90 ? expected[step + 1] : expected[step];
      ASSERT_EQ(Node_Skill::compact_first_line(5), before_step) << "step " << step << " draw " << draw;
    }
  }
  // Three lines or fewer never scroll and leave the shared window alone.
  Node_Skill::ResetCompactWindow();
  for (int32_t draw = 0; draw < 200; ++draw) ASSERT_EQ(Node_Skill::compact_first_line(3), 0);
  EXPECT_EQ(Node_Skill::compact_first_line(4), 0);
  Node_Skill::ResetCompactWindow();
}

// Fixture for the achievements list: it fills the static table before it creates the achievements
// object, and creates the switches that decide whether the developer row appears. The third number
// of an entry is its goal and the last one the steps made, so 1 of 1 and 3 of 3 are complete while
// 2 of 5 is not.
class NodeAchievementTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Game_Achievements::fixed_list = {
        {1, 5, 1, "First steps", 1},   // complete
        {2, 5, 0, "", 0},              // reserved: no goal
        {3, 10, 5, "Explorer", 2},     // under way
        {4, 10, 3, "Collector", 3},    // complete
    };
    Globals::game_achievements = std::make_shared<Game_Achievements>();
    Globals::game_switches = std::make_shared<Game_Switches>();
  }
  void TearDown() override {
    // The table is static and must not reach tests that expect their own achievements.
    Game_Achievements::fixed_list.clear();
    MenuTest::TearDown();
  }
  // The list as a page of a menu; the rows are built by its populate pass.
  Node_Achievement& OpenList(TestMenuScene*& scene_out) {
    // Filled in by the builder, which runs while Open constructs the scene, so it is set by the
    // time the method returns. The scene stack owns the list.
    Node_Achievement* list = nullptr;
    scene_out = &Open([&list](TestMenuScene& s) {
      list = static_cast<Node_Achievement*>(&s.addNodeToCurrent(std::make_unique<Node_Achievement>("Achievements")));
      // The hooks capture nothing and write to static counters, so they can still run after this
      // method has returned.
      list->first_row_action = [](ThreeNode&, int32_t index) { ++first_runs; last_index = index; };
      list->developer_action = [](ThreeNode&, int32_t) { ++developer_runs; };
    });
    return *list;
  }
  static inline int first_runs = 0, developer_runs = 0, last_index = -1;
};

TEST_F(NodeAchievementTest, ListsAchievementsWithAGoalLockedUntilComplete) {
  TestMenuScene* scene = nullptr;
  Node_Achievement& list = OpenList(scene);
  ASSERT_EQ(list.child_count(), 4) << "the first row, then achievements 1, 3 and 4";
  EXPECT_EQ(list.get_child(0).text, Vocab::achievement_sync_label);
  // The counters are shared by the whole fixture, so each is zeroed just before the run it has to
  // count.
  first_runs = 0;
  EXPECT_TRUE(list.get_child(0).execute());
  EXPECT_EQ(first_runs, 1) << "the journal's hook runs";

  struct Row {
    std::string name;
    bool enabled;
    int32_t cell;
  };
  // A coloured cell is the achievement's number less 1, and the locked one lies 80 further on:
  // achievement 3 would be 2 when complete and is 82 here. Skipping achievement 2 leaves a gap in
  // the cells but not in the rows.
  const Row rows[] = {{"First steps", true, 0}, {"Explorer", false, 3 + 79}, {"Collector", true, 3}};
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].name);
    // Row 0 is the synchronising row, so the achievements start at 1.
    auto* row = dynamic_cast<Node_Icon*>(&list.get_child(i + 1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text, rows[i].name);
    EXPECT_EQ(row->enabled, rows[i].enabled);
    EXPECT_EQ(row->icon, rows[i].cell) << "coloured medal when complete, locked otherwise";
    EXPECT_EQ(row->icon_file_name, Node_Achievement::kIconSheet);
    EXPECT_TRUE(row->dim_text);
    EXPECT_EQ(row->height, 36);
    EXPECT_EQ(row->text_x, 36);
    // Centres a 24-pixel text line in the 36-pixel row: (36 - 24) / 2 = 6.
    EXPECT_EQ(row->text_y, 6);
    ASSERT_EQ(row->child_count(), 1);
    EXPECT_FALSE(row->get_child(0).selectable);
    EXPECT_EQ(row->get_child(0).height, Node_Achievement::kDescriptionHeight);
  }
  EXPECT_EQ(list.maximum, 3);
  EXPECT_EQ(list.get_current(), 2);
  // 2 of 3 is 66.7 percent, cut down and not rounded.
  EXPECT_EQ(list.status_text, "66%");
}

TEST_F(NodeAchievementTest, RebuiltOnPopulateWithTheDeveloperRowInDeveloperMode) {
  TestMenuScene* scene = nullptr;
  Node_Achievement& list = OpenList(scene);
  ASSERT_EQ(list.child_count(), 4);

  Globals::game_achievements->SetSteps(3, 5);
  Globals::game_switches->set_Item(Node_Achievement::kDeveloperSwitch, true);
  // Changing steps or switches does not rebuild the rows by itself here: the test asks for a
  // populate pass and runs a frame. Rows fetched before that must be fetched again.
  scene->repopulate(&list);
  Frame();
  ASSERT_EQ(list.child_count(), 5);
  EXPECT_TRUE(list.get_child(2).enabled) << "achievement 3 is complete now";
  EXPECT_EQ(static_cast<Node_Icon&>(list.get_child(2)).icon, 2);
  EXPECT_EQ(list.get_current(), 3);
  // The developer row goes last, after the first row and the three achievements, so the other
  // indices stay the same.
  ThreeNode& developer = list.get_child(4);
  EXPECT_EQ(developer.text, Vocab::achievement_developer_label);
  developer_runs = 0;
  EXPECT_TRUE(developer.execute());
  EXPECT_EQ(developer_runs, 1);
}

}  // namespace node_rows_test
