// The curve, the stats and their derived values, element rates, the challenge level and gauges.
#include <climits>
#include <cmath>

#include "battler_fixture.h"

namespace {

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;

// The damage curve is 50 * 2^(stat / 100) - 40, so 100 gives 50 * 2 - 40 = 60 and -100 gives 25 -
// 40 = -15. The rate halves with each 100 points and doubles below zero. These rates are powers of
// two, so they can be compared exactly.
TEST(BattlerCurve, DamageCurveAndRateFactorFollowTheirTables) {
  struct Case {
    float stat;
    int32_t damage;
    float rate;
  };
  for (const Case& c : {Case{0, 10, 1.0f}, Case{100, 60, 0.5f}, Case{200, 160, 0.25f}, Case{-100, -15, 2.0f}}) {
    SCOPED_TRACE(c.stat);
    EXPECT_EQ(Game_Battler::calc_damage_f(c.stat), c.damage);
    EXPECT_EQ(Game_Battler::calc_speed_f(c.stat), c.rate);
  }
  // Truncation goes toward zero on both sides: 50 * 2^0.5 - 40 = 30.71..., 50 * 2^-0.5 - 40 = -4.64...
  EXPECT_EQ(Game_Battler::calc_damage_f(50), 30);
  EXPECT_EQ(Game_Battler::calc_damage_f(-50), -4);
}

TEST_F(BattlerTest, TheCurveGivesTheSameBitsForWholeAndBrokenStats) {
  // Whole stats come from a table: each must be the power worked out, and so must every stat
  // next to them, beyond the table or between two whole ones.
  for (float x : {-1025.0f, -1024.0f, -1.0f, -0.0f, 0.0f, 0.00001f, 0.5f, 7.0f, 1023.9999f, 1024.0001f, 7167.0f,
                  7168.0f, 100000.0f, -5000.0f}) {
    SCOPED_TRACE(x);
    // The comparison is exact. The division by 100 is done in float and only its result is widened
    // to double; dividing in double would change the last bits and break the match for many stats.
    EXPECT_EQ(Game_Battler::curve_power(x), std::pow(2.0, static_cast<double>(x / 100.0f)));
  }
}

TEST_F(BattlerTest, DerivedValuesOfAllZeroStats) {
  // With all stats at zero the curve gives 50 * 1 - 40 = 10, which is the damage and both
  // recoveries. The two maximums are five times that.
  TestBattler battler;
  EXPECT_EQ(battler.get_maxhp(), 50);
  EXPECT_EQ(battler.get_maxmp(), 50);
  EXPECT_EQ(battler.get_dmg(), 10);
  EXPECT_EQ(battler.get_base_hp_recovery(), 10);
  EXPECT_EQ(battler.get_base_mp_recovery(), 10);
  EXPECT_EQ(battler.get_speed_f(), 1.0f);
}

TEST_F(BattlerTest, MaxHpAppliesTheFactorFiveBeforeTruncating) {
  TestBattler battler;
  struct Case {
    int32_t hea;
    int32_t maxhp;
  };
  // With hea -50: 5 * (50 * 2^-0.5 - 40) = -23.2..., not 5 * trunc(-4.64...) = -20.
  for (const Case& c : {Case{100, 300}, Case{-50, -23}, Case{50, 153}}) {
    SCOPED_TRACE(c.hea);
    battler.base[Game_Battler::kHea] = c.hea;
    EXPECT_EQ(battler.get_maxhp(), c.maxhp);
  }
}

TEST_F(BattlerTest, NegativeMaxHpClampsEveryHpToZeroAndKills) {
  TestBattler battler;
  battler.base[Game_Battler::kHea] = -50;
  // The max hp is -23 here, so no hp value fits under it. Every request ends at 0 rather than at
  // the negative maximum, and reaching 0 brings the death state.
  battler.set_hp(40);
  EXPECT_EQ(battler.hp, 0);
  EXPECT_TRUE(battler.state(Game_Battler::kDeathState));
}

TEST_F(BattlerTest, StatSettersStoreTheDifferenceToTheBase) {
  TestBattler battler;
  battler.base = {5, 6, 7, 8, 9, 10, 11, 12};
  // The setter leaves the base alone and stores what is missing: agi has base 12, so 40 needs a
  // plus of 28; mig has base 5, so -3 needs -8.
  battler.set_agi(40);
  battler.set_mig(-3);
  EXPECT_EQ(battler.agi_plus, 28);
  EXPECT_EQ(battler.mig_plus, -8);
  EXPECT_EQ(battler.GetChar(Game_Battler::kMig), -3);
  EXPECT_EQ(battler.GetChar(Game_Battler::kAgi), 40);
  EXPECT_EQ(battler.GetChar(Game_Battler::kCons), 10);
  // The valid indices are 0 to 7. A stat can itself be negative, as the -3 above shows, so a
  // result of -1 does not prove that the index was bad.
  EXPECT_EQ(battler.GetChar(8), -1);
  EXPECT_EQ(battler.GetChar(-1), -1);
  battler.set_maxhp(75);
  EXPECT_EQ(battler.get_maxhp(), 75);
  // This clears the stat modifiers, and agi falls back to its base of 12. The modifier that
  // set_maxhp stored is kept apart and survives.
  battler.clear_extra_values();
  EXPECT_EQ(battler.get_agi(), 12);
  EXPECT_EQ(battler.get_maxhp(), 75) << "max hp keeps its modifier";
}

TEST_F(BattlerTest, ElementRatesCountResistanceStatesOnlyInTheirForms) {
  // State 50 resists element 3 with tokens of power 1 and 2; state 10 makes the battler weak to it.
  State(50).element_list = {3};
  State(10).element_list = {-3};
  auto battler = TestBattler::Living();
  battler->add_state_token_passive(50, 1, nullptr);
  battler->add_state_token_passive(50, 2, nullptr);
  // The tokens hold 1 + 2 = 3, so the rate is 100 - 30 = 70. The battle form starts from 0 instead
  // of 100 and leaves this state out.
  EXPECT_EQ(battler->element_rate(3), 70);
  EXPECT_EQ(battler->element_rate_initial(3), 70);
  EXPECT_EQ(battler->element_rate_battle(3), 0);
  battler->add_state_token_passive(10, 2, nullptr);
  // The weakness of power 2 adds 20: 70 + 20 = 90. The initial form does not see it, and the
  // battle form returns just that 20, so the two cannot be swapped for each other.
  EXPECT_EQ(battler->element_rate(3), 90);
  EXPECT_EQ(battler->element_rate_initial(3), 70);
  EXPECT_EQ(battler->element_rate_battle(3), 20);
  EXPECT_EQ(battler->element_rate(4), 100);
}

TEST_F(BattlerTest, ElementRatesByRankAndThroughPerksOnlyOnline) {
  auto battler = TestBattler::Living();
  const std::array<int32_t, 7> rates = {200, 150, 125, 100, 75, 50, 0};
  for (int32_t rank = 0; rank < 7; ++rank) {
    battler->rank = rank;
    EXPECT_EQ(battler->element_rate(1), rates[static_cast<size_t>(rank)]);
  }
  battler->rank = 9;
  EXPECT_EQ(battler->element_rate(1), 100) << "a rank outside the table is neutral";

  // The unit's perks see non-neutral rates, and only in an online battle.
  WithParty();
  // The change is added to the rate: 150 - 5 = 145 once online. The initial form leaves perks out
  // and stays at 150.
  provider().element_rate_change = -5;
  battler->rank = 1;
  EXPECT_EQ(battler->element_rate(1), 150);
  provider().online = true;
  EXPECT_EQ(battler->element_rate(1), 145);
  EXPECT_EQ(battler->element_rate_initial(1), 150);
  battler->rank = 3;
  // Rank 3 is the neutral rate of 100, which is not passed to the perks; otherwise this would be
  // 95.
  EXPECT_EQ(battler->element_rate(1), 100);
}

TEST_F(BattlerTest, ChallengeLevelAgainstTheOpponentsAverage) {
  TestBattler battler;
  struct Case {
    int32_t level;
    std::vector<std::string> tags;
    int32_t code;
  };
  // d = (L - 10) / 10 * 100; an elite of level 10 counts as 17, a boss elite as 21.7.
  const Case cases[] = {{10, {}, 2}, {12, {}, 4},        {11, {}, 3},      {9, {}, 1},
                        {6, {}, 1},  {10, {"elite"}, 4}, {5, {"boss"}, 1}, {10, {"boss", "elite"}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    battler.level = c.level;
    battler.tags = c.tags;
    EXPECT_EQ(battler.calcChallengeLevel(10.0f), c.code);
  }
  battler.level = 1;
  battler.tags.clear();
  // The codes do not rise in step with d: 10 percent above gives 3, (1 - 0.9) / 0.9 = 11.1 percent
  // gives 5, and 20 percent gives 4. Code that compares these codes by size would order the levels
  // wrongly.
  EXPECT_EQ(battler.calcChallengeLevel(0.9f), 5) << "11 percent above: code 5 lies between 3 and 4";
  EXPECT_EQ(battler.calcChallengeLevel(0.95f), 3);
}

TEST_F(BattlerTest, LeastAndMostHpAmongTheLivingMembersOfTheUnit) {
  auto low = TestBattler::Living();
  auto high = TestBattler::Living();
  auto outsider = TestBattler::Living();
  low->set_hp(10);
  high->set_hp(40);
  outsider->set_hp(10);
  WithParty();
  // The outsider is left out of the list on purpose. Least and most are found among the listed
  // members and then compared by value, so ties count for each battler that has that value.
  party.list = {low.get(), high.get()};
  EXPECT_TRUE(low->get_isMinHP());
  EXPECT_FALSE(high->get_isMinHP());
  EXPECT_TRUE(high->get_isMaxHP());
  EXPECT_TRUE(outsider->get_isMinHP()) << "a battler outside the list counts when its hp equals the least";
  EXPECT_TRUE(low->get_isMaxMP() && high->get_isMinMP()) << "both at full mp";
}

TEST_F(BattlerTest, GaugesJumpFirstThenMoveByAShareOfTheMaximum) {
  auto battler = TestBattler::Living();
  battler->base[Game_Battler::kHea] = 200;  // max hp 800: steps of 19
  battler->set_hp(800);
  battler->Update();
  EXPECT_EQ(battler->shown_hp, 800);
  EXPECT_EQ(battler->shown_mp, 50);
  // The gauge goes from 800 to 781 in one step. A second full step would reach 762, past the real
  // 770, so it stops at 770 exactly.
  battler->set_hp(770);
  battler->set_mp(0);
  battler->Update();
  EXPECT_EQ(battler->shown_hp, 781);
  EXPECT_EQ(battler->shown_mp, 49) << "a max mp below 62 moves by 1";
  battler->Update();
  EXPECT_EQ(battler->shown_hp, 770);
}

TEST_F(BattlerTest, PlannedChangesStayWithinWhatCanBeLostOrGained) {
  auto battler = TestBattler::Living();
  battler->set_hp(30);
  battler->set_mp(45);
  battler->planned_hp_change = 40;
  battler->planned_mp_change = -60;
  // At 30 of 50 hp only 20 can be gained, and at 45 mp only 45 can be lost, so 40 and -60 are cut
  // to those bounds.
  battler->fix_changes();
  EXPECT_EQ(battler->planned_hp_change, 20);
  EXPECT_EQ(battler->planned_mp_change, -45);
  // INT_MIN has no positive counterpart in an int, so the bound has to hold without negating the
  // planned change.
  battler->planned_hp_change = INT_MIN;
  battler->fix_changes();
  EXPECT_EQ(battler->planned_hp_change, -30);
}

}  // namespace
