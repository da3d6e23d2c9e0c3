// The battle's help bar and the skill list, with a plain battler and a few skills.
#include <gtest/gtest.h>

#include <memory>

#include "battle_windows_fixture.h"
#include "battle_ui/window_battle_help.h"
#include "battle_ui/window_skill.h"
#include "data/usable_item.h"

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;

using BattleWindowsTest = BattleWindowTest;

// The calls form one chain: battler, text, the same text, skill, text. Each step relies on what
// the one before left in the window, so reordering them changes what is tested.
TEST_F(BattleWindowsTest, TheHelpBarSwitchesToTextOnlyForANewText) {
  Window_BattleHelp help;
  help.set_battler(battler.get());
  EXPECT_EQ(help.home_rect.X, 0);
  EXPECT_EQ(help.home_rect.Width, Window_BattleHelp::kWidth);
  help.set_text("Choose a target", 1);
  EXPECT_EQ(help.battler, nullptr);
  EXPECT_EQ(help.home_rect.X, Window_BattleHelp::kTextX);
  EXPECT_EQ(help.home_rect.Width, Window_BattleHelp::kWidth);
  // The same text and alignment again change nothing, not even the colour.
  help.font_color = Window_Base::crisis_color();
  help.set_text("Choose a target", 1);
  EXPECT_EQ(help.font_color, Window_Base::crisis_color());
  // This empties the stored text, so the string passed next counts as new although it was the last
  // one shown: that call drops the skill and ends in the normal colour.
  help.set_skill(battler.get(), &Skill(1));
  EXPECT_FALSE(help.text);
  EXPECT_EQ(help.home_rect.X, 0);
  help.set_text("Choose a target", 1);
  EXPECT_EQ(help.skill, nullptr);
  EXPECT_EQ(help.font_color, Window_Base::normal_color());
}

TEST_F(BattleWindowsTest, OnlineASideWhosePerksHideNumbersShowsNone) {
  WithParty();
  struct Case {
    bool online;
    std::vector<int32_t> perks;
    bool shown;
  };
  // Neither the perk offline nor being online without it hides the numbers; it takes both.
  for (const Case& c : {Case{false, {Window_BattleHelp::kHiddenNumbersPerk}, true}, Case{true, {}, true},
                        Case{true, {Window_BattleHelp::kHiddenNumbersPerk}, false}}) {
    provider().online = c.online;
    provider().perk_effects = c.perks;
    EXPECT_EQ(Window_BattleHelp::numbers_shown(*battler), c.shown) << c.online << ' ' << c.perks.size();
  }
}

TEST_F(BattleWindowsTest, ASkillPreviewCountsItsStatesAndItsDamage) {
  RPG::Skill& fire = Skill(1);
  fire.base_damage = 30;
  fire.state_set = {5, 5, 7};
  fire.minus_state_set = {9};
  Window_BattleHelp help;
  help.set_skill(battler.get(), &fire);
  // State 5 is listed twice in state_set, so it becomes one entry with a count of 2, ahead of
  // state 7 with 1.
  EXPECT_EQ(help.states_added, (std::vector<ActorDrawing::StateCount>{{5, 2}, {7, 1}}));
  EXPECT_EQ(help.states_removed, (std::vector<ActorDrawing::StateCount>{{9, 1}}));
  EXPECT_EQ(help.damage_preview, 30.0f);
  EXPECT_FALSE(help.text);
  // With a stat bonus the damage grows with the user's might, and healing grows as damage does.
  fire.power_offset = 100;
  // The bonus is 60 for this battler, giving 90. For the healing skill it is subtracted, giving
  // -90 instead of 30.
  EXPECT_EQ(battler->calc_skill_damage(fire), 30.0f + 60.0f);
  fire.base_damage = -30;
  EXPECT_EQ(battler->calc_skill_damage(fire), -30.0f - 60.0f);
}

TEST_F(BattleWindowsTest, TheSkillListLeavesPassivesOutOnlyInBattleAndOpensOnTheLastSkill) {
  Skill(3).skill_kind = 1;
  battler->last_skill_id = 3;
  {
    Window_Skill list(0, 0, 544, 200, battler.get());
    EXPECT_EQ(list.item_max, 4);
    // Skill 3 is third of the four, hence index 2. In battle the list is 1, 2, 4: the last skill
    // is missing, the cursor falls back to 0 and skills[2] is skill 4.
    EXPECT_EQ(list.get_index(), 2);
    EXPECT_EQ(list.skill(), &Skill(3));
    EXPECT_EQ(list.column_max, 2);
  }
  InBattle();
  Window_Skill list(0, 0, 544, 200, battler.get());
  EXPECT_EQ(list.item_max, 3);
  EXPECT_EQ(list.get_index(), 0);
  EXPECT_EQ(list.skills[2], &Skill(4));
}

TEST_F(BattleWindowsTest, ARowShowsTheResourceCostBeforeTheMpCost) {
  Window_Skill list(0, 0, 544, 200, battler.get());
  RPG::Skill& s = Skill(1);
  s.resource_item_id = 2;
  s.resource_cost = 2;
  s.mp_cost = 5;
  auto cost = list.cost_of(s);
  ASSERT_TRUE(cost);
  EXPECT_EQ(cost->icon, Window_Skill::kResourceIconBase + 2);
  EXPECT_EQ(cost->value, 2);
  // The item id stays set, so the zero cost alone makes the row fall back to MP. With both costs
  // at zero there is no cost at all, not a cost of 0.
  s.resource_cost = 0;
  cost = list.cost_of(s);
  ASSERT_TRUE(cost);
  EXPECT_EQ(cost->icon, Window_Skill::kMpIcon);
  EXPECT_EQ(cost->value, 5);
  s.mp_cost = 0;
  EXPECT_FALSE(list.cost_of(s));
}

TEST_F(BattleWindowsTest, ASkillIsUsableWithEnoughMpWhereItsOccasionAllows) {
  battler->set_maxmp(20);
  battler->set_mp(4);
  RPG::Skill& s = Skill(1);
  s.occasion = 0;
  s.mp_cost = 5;
  EXPECT_FALSE(battler->skill_can_use(&s));
  // Cost equal to the 4 MP left is still payable; the limit is inclusive.
  s.mp_cost = 4;
  EXPECT_TRUE(battler->skill_can_use(&s));
  s.occasion = 1;  // battle only
  EXPECT_FALSE(battler->skill_can_use(&s));
  InBattle();
  EXPECT_TRUE(battler->skill_can_use(&s));
  // MP and occasion both allow the skill by now, so scope 0 alone refuses it.
  s.scope = 0;
  EXPECT_FALSE(battler->skill_can_use(&s));
  EXPECT_FALSE(battler->skill_can_use(nullptr));
}
