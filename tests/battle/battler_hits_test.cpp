// One hit of a user on a target, seeded: the damage curve with its variance, evasion and critical
// rolls as powers of two, zero damage, skill damage and healing, the states a hit brings, and
// absorption. Every draw comes from the rules' generator, whose order the tests also check.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battler_fixture.h"
#include "data/usable_item.h"
#include "util/random.h"

namespace {

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;
using battler_fixture::TestUnit;

// Each test gets a fresh user and target that share one set of rules and one generator. A hit has
// two halves called on the target: the first settles the evasion roll, and the states appear only
// after the second, so tests can look at the rolls in between.
class BattlerHitsTest : public BattlerTest {
 protected:
  void SetUp() override {
    BattlerTest::SetUp();
    user = TestBattler::Living();
    target = TestBattler::Living();
    // Both battlers must hold the fixture's rules, because the tests reseed and compare the
    // generator those rules point to.
    user->rules = target->rules = &world.rules;
    // The target stands on side 1, so a provider asked for its unit looks in the second slot.
    target->side = 1;
  }

  // A normal attack of `user` on `target`, both halves, with the generator seeded.
  void Attack(int32_t seed) {
    // Assigning a new generator replaces its contents in place. The rules keep a pointer to this
    // object, so they draw from the new seed at once.
    world.random = Random(seed);
    // Hits of earlier seeds would otherwise add up, and a weakened or dead target could change the
    // damage seen.
    target->recover_all();
    target->attack_effect_part1(*user);
    target->attack_effect_part2(*user);
  }

  // With variance 0 the expected damage is exact. Occasion 1 makes the skill usable in battle
  // only, which the menu case of the usability test relies on.
  static RPG::Skill Skill(int32_t base_damage) {
    RPG::Skill skill("hit", 1);
    skill.id = 20;
    skill.scope = 1;
    skill.occasion = 1;
    skill.base_damage = base_damage;
    skill.variance = 0;
    return skill;
  }

  std::unique_ptr<TestBattler> user;
  std::unique_ptr<TestBattler> target;
};

TEST_F(BattlerHitsTest, AnAttackOfMightZeroDealsTenWithinTwoEitherWay) {
  target->base[TestBattler::kHea] = 300;
  std::set<int32_t> seen;
  for (int32_t seed = 0; seed < 300; ++seed) {
    Attack(seed);
    seen.insert(target->hp_damage);
  }
  // Set equality checks both directions: no seed goes outside 8 to 12, and each of the five values
  // turns up at least once. Luck and reflexes are both 0, so neither roll can alter the result.
  EXPECT_EQ(seen, (std::set<int32_t>{8, 9, 10, 11, 12}));
}

// Each full hundred of difference is one certain doubling, and the rest is the percent chance of
// one more. Luck 250 over reflexes 0 gives two doublings, so 4, and a 50 percent chance of 8.
// Reflexes 150 over luck 0 divide by 2, or by 4 half of the time.
TEST_F(BattlerHitsTest, ReflexesDivideAndLuckMultipliesByPowersOfTwo) {
  const struct {
    const char* name;
    int32_t luck, reflexes;
    std::set<int32_t> divisors, multipliers;
  } cases[] = {
      {"reflexes 150 over luck 0", 0, 150, {2, 4}, {1}},
      {"luck 250 over reflexes 0", 250, 0, {1}, {4, 8}},
      {"luck equal to reflexes", 120, 120, {1}, {1}},
      {"a full hundred over: no chance of more", 0, 100, {2}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both stats are written for each case, since the battlers are shared by the whole table and
    // would keep the values of the case before.
    user->base[TestBattler::kLuk] = c.luck;
    target->base[TestBattler::kRfx] = c.reflexes;
    target->base[TestBattler::kHea] = 900;
    std::set<int32_t> divisors, multipliers;
    for (int32_t seed = 0; seed < 200; ++seed) {
      Attack(seed);
      divisors.insert(target->evasion_divisor);
      multipliers.insert(target->critical_multiplier);
    }
    EXPECT_EQ(divisors, c.divisors);
    EXPECT_EQ(multipliers, c.multipliers);
  }
}

TEST_F(BattlerHitsTest, EvasionIsRolledOnlyBetweenTwoBattlersAndCriticalsOnlyWhenLuckExceedsReflexes) {
  user->base[TestBattler::kLuk] = 50;
  user->base[TestBattler::kRfx] = 50;
  // Drawing advances a generator, so this snapshot stays const and each comparison draws from a
  // copy. Equal next values mean that equally many draws were made before.
  const Random before = world.random;
  user->calc_evasion_dividend(*user, nullptr);
  user->calc_critical_multiplier(*user, nullptr);
  Random untouched = before;
  EXPECT_EQ(world.random.Next(), untouched.Next()) << "a battler hitting itself draws nothing";

  // The check above drew a number itself, so the generator is put back before the next count.
  world.random = before;
  target->calc_evasion_dividend(*user, nullptr);
  Random one_draw = before;
  // The target has reflexes 0 against luck 50, so the chance is below zero, yet one number under
  // 100 is still drawn. Skipping that draw would shift the later results of a seeded battle.
  one_draw.Next(100);
  EXPECT_EQ(world.random.Next(), one_draw.Next()) << "the evasion roll is drawn even when it cannot succeed";
}

TEST_F(BattlerHitsTest, AnAttackWithNoDamageDealsZeroOrOneAndNeverRollsACritical) {
  user->base[TestBattler::kMig] = -33;  // the curve gives 0
  // Luck 400 over reflexes 0 would be four certain doublings, a multiplier of 16, so a critical
  // roll that did take place could not go unnoticed.
  user->base[TestBattler::kLuk] = 400;
  std::set<int32_t> seen;
  for (int32_t seed = 0; seed < 100; ++seed) {
    Attack(seed);
    seen.insert(target->hp_damage);
    EXPECT_EQ(target->critical_multiplier, 1);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1}));
}

// The growth is added in the direction of the base: with stat 0 and bonus 100 it is 60, so 40
// becomes 100 and -40 becomes -100. A base of 0 has no direction and stays 0.
TEST_F(BattlerHitsTest, SkillDamageGrowsWithTheStatAndHealingWithIt) {
  const struct {
    const char* name;
    int32_t base;
    float bonus;
    int32_t damage;
  } cases[] = {
      {"base 0 deals nothing whatever the bonus", 0, 50, 0},
      {"base -100 with no bonus heals 100", -100, 0, -100},
      {"base 40 with no bonus", 40, 0, 40},
      {"base 40 grows by f(0 + 100) = 60", 40, 100, 100},
      {"healing grows the same way", -40, 100, -100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RPG::Skill skill = Skill(c.base);
    skill.power_offset = c.bonus;
    // Clearing the result keeps a case from passing on the value the previous one left.
    target->hp_damage = 0;
    target->make_obj_damage_value(*user, skill);
    EXPECT_EQ(target->hp_damage, c.damage);
  }
}

TEST_F(BattlerHitsTest, AnEvadedSkillBringsHalfItsStatesAndNeverAStateBeyondNinetyNine) {
  InBattle();
  target->base[TestBattler::kRfx] = 100;  // always divides by 2
  target->base[TestBattler::kHea] = 300;
  target->recover_all();
  RPG::Skill skill = Skill(10);
  // State 10 is listed twice, which would be a power of 2; the evasion divisor of 2 leaves a
  // single token of power 1. The same divisor turns the base damage of 10 into 5.
  skill.state_set = {10, 10, 150};
  target->skill_effect_part1(*user, skill);
  ASSERT_EQ(target->evasion_divisor, 2);
  target->skill_effect_part2(*user, skill);
  EXPECT_EQ(Powers(*target, 10), std::vector<int32_t>{1});
  EXPECT_FALSE(target->state(150));
  EXPECT_EQ(target->hp_damage, 5);
}

TEST_F(BattlerHitsTest, AnAbsorbingHitTakesAtMostWhatTheTargetHasAndHealsOnlyWhatTheUserMisses) {
  InBattle();
  user->set_hp(20);  // 30 short of 50
  target->set_hp(50);
  // The base of 80 is more than the target's 50 hp, so 50 is dealt. The user misses only 30, so it
  // regains 30 and the other 20 are lost.
  RPG::Skill drain = Skill(80);
  drain.absorb_damage = true;
  target->skill_effect_part1(*user, drain);
  target->skill_effect_part2(*user, drain);
  EXPECT_EQ(target->hp_damage, 50);
  EXPECT_EQ(target->get_hp(), 0);
  EXPECT_TRUE(target->absorbed);
  // Healing is recorded as negative damage on the user.
  EXPECT_EQ(user->hp_damage, -30);
  EXPECT_EQ(user->get_hp(), user->get_maxhp());
}

TEST_F(BattlerHitsTest, ASkillTestChangesNothingAndDrawsNothingFromTheRules) {
  RPG::Skill heal = Skill(-30);
  heal.scope = 7;
  target->set_hp(10);
  // An arbitrary mark: the test has to compute a result to judge the skill, and this value must
  // still be there afterwards.
  target->hp_damage = 4;
  const Random before = world.random;
  EXPECT_TRUE(target->skill_test(*user, heal)) << "a hurt ally can be healed";
  target->recover_all();
  EXPECT_FALSE(target->skill_test(*user, heal)) << "a healthy one cannot";
  EXPECT_EQ(target->hp_damage, 4);
  EXPECT_EQ(target->get_hp(), target->get_maxhp());
  // One comparison covers both tests of the skill, the one that succeeded and the one that failed.
  Random untouched = before;
  EXPECT_EQ(world.random.Next(), untouched.Next());
  // Outside battle, an ally skill is effective only when its test says so.
  EXPECT_FALSE(target->skill_effective(*user, heal));
}

TEST_F(BattlerHitsTest, CostsTakeThePerksOfBothSidesInOnlineBattlesOnly) {
  TestUnit own, opponents(TestUnit::kTroopSide);
  own.list = {user.get()};
  opponents.list = {target.get()};
  // The units are linked both ways, since the cost depends on the perks of the user's unit and on
  // those of its opponent.
  own.set_opponent(&opponents);
  opponents.set_opponent(&own);
  provider().units = {&own, &opponents};
  RPG::Skill skill = Skill(10);
  skill.mp_cost = 10;
  skill.resource_cost = -4;
  provider().own_cost_change = -3;
  provider().opposing_cost_change = 1;
  provider().resource_theft = -2;
  EXPECT_EQ(user->calc_mp_cost(skill), 10) << "offline, perks change nothing";
  EXPECT_EQ(user->calc_resource_cost(skill), -4);
  provider().online = true;
  // Both changes are added to the base cost: 10 - 3 + 1 = 8. The resource cost takes the theft
  // instead: -4 - 2 = -6.
  EXPECT_EQ(user->calc_mp_cost(skill), 8);
  EXPECT_EQ(user->calc_resource_cost(skill), -6);
  provider().own_cost_change = -30;
  // The sum is 10 - 30 + 1 = -19, which is raised to 0.
  EXPECT_EQ(user->calc_mp_cost(skill), 0) << "a cost never falls below 0";
  skill.mp_cost = 0;
  EXPECT_EQ(user->calc_mp_cost(skill), 0) << "a free skill stays free";
}

TEST_F(BattlerHitsTest, WhenASkillCanBeUsed) {
  TestUnit own;
  own.list = {user.get()};
  provider().units[0] = &own;
  State(10).restriction = 1;  // silence
  State(11).restriction = 4;
  const int32_t kHpPaymentPerk = 37;
  // Each case has two hooks: one shapes the skill, the other changes the battler or the provider.
  // Both run after the reset in the loop, so a case states only what differs from a plain skill in
  // battle.
  const struct Case {
    const char* name;
    std::function<void(RPG::Skill&)> shape;
    std::function<void()> world;
    bool usable;
  } cases[] = {
      {"a plain skill in battle", [](RPG::Skill&) {}, [] {}, true},
      {"hidden", [](RPG::Skill&) {}, [&] { user->hidden = true; }, false},
      {"silenced", [](RPG::Skill&) {}, [&] { user->apply_state_add(10, 1, nullptr); }, false},
      {"incapacitated", [](RPG::Skill&) {}, [&] { user->apply_state_add(11, 1, nullptr); }, false},
      {"short of mp", [](RPG::Skill& s) { s.mp_cost = 999; }, [] {}, false},
      {"short of mp, paid with hp through a perk", [](RPG::Skill& s) { s.mp_cost = 40; },
       [&] {
         provider().online = true;
         provider().perk_effects = {kHpPaymentPerk};
         provider().effect_values = {50};  // 20 hp
         user->tags = {"blood_price"};
         user->set_mp(0);
       },
       true},
      {"the hp payment needs more hp than the battler has", [](RPG::Skill& s) { s.mp_cost = 40; },
       [&] {
         provider().online = true;
         provider().perk_effects = {kHpPaymentPerk};
         provider().effect_values = {50};
         user->tags = {"blood_price"};
         user->set_mp(0);
         // The price is 50 percent of 40, so 20 hp. Holding exactly 20 is not enough: the payment
         // has to leave the battler some hp.
         user->set_hp(20);
       },
       false},
      {"the hp payment only in online battles", [](RPG::Skill& s) { s.mp_cost = 40; },
       [&] {
         // The reset has already set online to false, so perk, value and tag are all present and
         // only the kind of battle refuses the payment.
         provider().perk_effects = {kHpPaymentPerk};
         provider().effect_values = {50};
         user->tags = {"blood_price"};
         user->set_mp(0);
       },
       false},
      {"for fallen allies with none fallen", [](RPG::Skill& s) { s.scope = 9; }, [] {}, false},
      {"no scope", [](RPG::Skill& s) { s.scope = 0; }, [] {}, false},
      {"for an allied summon with none standing", [](RPG::Skill& s) { s.scope = 16; }, [] {}, false},
      {"battle only, in the menu", [](RPG::Skill&) {}, [&] { provider().battle = false; }, false},
      {"escape while the troop allows it", [](RPG::Skill& s) { s.int_z = 8; }, [&] { provider().escape = true; },
       true},
      {"escape while it does not", [](RPG::Skill& s) { s.int_z = 8; }, [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user->hidden = false;
    // States go first, so that silence or incapacity from an earlier case cannot decide this one;
    // the recovery then refills the hp and mp that a case may have lowered.
    user->clear_states(true);
    user->recover_all();
    user->tags.clear();
    provider().battle = true;
    provider().online = false;
    provider().perk_effects.clear();
    provider().escape = false;
    RPG::Skill skill = Skill(10);
    c.shape(skill);
    c.world();
    EXPECT_EQ(user->skill_can_use(&skill), c.usable);
  }
  EXPECT_FALSE(user->skill_can_use(nullptr));
}

TEST_F(BattlerHitsTest, AnHpPaymentTakesTheBaseMpCostsShareOfHpForEachEntry) {
  TestUnit own;
  own.list = {user.get()};
  provider().units[0] = &own;
  provider().online = true;
  provider().perk_effects = {37};
  provider().effect_values = {50, 25};
  user->tags = {"blood_price"};
  user->set_mp(0);
  RPG::Skill skill = Skill(10);
  skill.mp_cost = 40;
  const int32_t hp = user->get_hp();
  EXPECT_EQ(user->apply_skill_cost(skill, false), 0);
  // Each entry is a percentage of the full mp cost of 40, not of what the entry before left: 50
  // percent is 20 and 25 percent is 10, so 30 hp in all.
  EXPECT_EQ(user->get_hp(), hp - 20 - 10);
  EXPECT_EQ(user->get_mp(), 0);
}

}  // namespace
