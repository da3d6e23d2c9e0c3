// The perks around actions of an online battle: skill costs from both sides, resource theft and
// recycling, action lengths, the low-hp luck bonus, casts before a turn, double strikes, failing
// and reflected skills, and the skills of a dying battler.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/game_battle_action.h"
#include "perk_fixture.h"

namespace {

using engine_fixture::TestBattler;
using Type = BattleEvent_Type;

// Tests take one of two routes. Those starting with Sides() or Online() call Game_Perks directly,
// without a running battle; those using OnlineEngine() drive the scene and check what the perks
// did to costs, stats or the timeline. In both, Perk(id, effects) defines a perk and Ready(unit,
// ids) equips it and returns that side's Game_Perks. The engine tests add their battlers before
// OnlineEngine(), because setup() works on those present, and call Ready() after it.
class PerkTurnHooksTest : public perk_fixture::PerkTest {
 protected:
  // The engine set up for an online battle of the battlers added so far.
  Scene_BattleHeadless& OnlineEngine() {
    Scene_BattleHeadless& battle = Engine();
    // Set before setup() so that the battle is already an online one while it is being set up.
    battle.online_battle = true;
    battle.setup();
    return battle;
  }
};

// Type 3 holds a flat cut, a percent and the element, state and removed state to match; type 22
// starts with a cost percent and ends with the side: 0 own, 1 other, 2 both. Types 23 and 24 say
// which skills a type 22 covers. The result is a change, not a cost: {2, 50, 3} on 20 mp gives
// -(10 + 2) = -12, and a percent of 150 gives +10.
TEST_F(PerkTurnHooksTest, SkillCostsChangeByCheaperSkillPerksAndSkillModifiers) {
  Sides();
  Online();
  const struct {
    const char* what;
    std::vector<RPG::Perk_PerkEffect> effects;
    bool own;
    int32_t mp_cost, resource_cost;
    bool mp_damage;
    int32_t expected;
  } cases[] = {
      {"a cheaper element: a share and a flat cut", {Effect(3, {2, 50, 3})}, true, 20, 0, false, -12},
      {"cheaper skills are the own side's only", {Effect(3, {2, 50, 3})}, false, 20, 0, false, 0},
      {"element, added and removed state each match", {Effect(3, {1, 0, 3, 5, 6})}, true, 20, 0, false, -3},
      {"the element is compared after conversion", {Effect(14, {3, 4}), Effect(3, {1, 0, 4})}, true, 20, 0, false, -1},
      {"the larger of the two costs", {Effect(3, {0, 50, 3})}, true, 20, 60, false, -30},
      {"a listed skill", {Effect(22, {50, 0, 0, 0, 0}), Effect(23, {7})}, true, 20, 0, false, -10},
      {"a listed skill, own side only", {Effect(22, {50, 0, 0, 0, 0}), Effect(23, {7})}, false, 20, 0, false, 0},
      {"a listed skill, the other side only",
       {Effect(22, {150, 0, 0, 0, 1}), Effect(23, {7})},
       false,
       20,
       0,
       false,
       10},
      {"skills that damage mp", {Effect(22, {50, 0, 0, 0, 2}), Effect(24, {2})}, true, 20, 0, true, -10},
      {"skills with a resource cost", {Effect(22, {50, 0, 0, 0, 2}), Effect(24, {0, 0, 2})}, true, 0, 20, false, -10},
      {"a skill without a resource cost", {Effect(22, {50, 0, 0, 0, 2}), Effect(24, {0, 0, 2})}, true, 20, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row redefines perk 1 and equips it again, so Ready() has to start with the icon flags
    // down; otherwise a row expecting no change would still see the icon of the row before it.
    Perk(1, c.effects);
    Game_Perks& perks = Ready(party, {1});
    RPG::Skill skill;
    skill.id = 7;
    skill.mp_cost = c.mp_cost;
    skill.resource_cost = c.resource_cost;
    skill.damage_to_mp = c.mp_damage;
    // These match the numbers in the type 3 rows: {1, 0, 3, 5, 6} meets element 3, state 5 and
    // removed state 6, so its flat cut of 1 counts three times.
    skill.element_set = {3};
    skill.state_set = {5};
    skill.minus_state_set = {6};
    EXPECT_EQ(perks.getSkillCostChange(skill, c.own), c.expected);
    EXPECT_EQ(perks.icon_growing.front(), c.expected != 0);
  }
}

TEST_F(PerkTurnHooksTest, BothSidesChangeTheCostOfAnOnlineSkillAndItNeverFallsBelowZero) {
  TestBattler& user = Add(0);
  Add(1);
  RPG::Skill& skill = Skill(7, 1);
  skill.element_set = {3};
  skill.mp_cost = 20;
  skill.resource_item_id = 2;
  skill.resource_cost = 20;
  Perk(1, {Effect(3, {5, 0, 3})});
  // The trailing 1 makes this modifier act on the other side's skills, so held by the enemies it
  // halves what the party's user pays.
  Perk(2, {Effect(22, {50, 100, 100, 0, 1}), Effect(23, {7})});
  Perk(3, {Effect(3, {30, 0, 3})});
  Scene_BattleHeadless& battle = OnlineEngine();
  Ready(party, {1});
  Ready(enemies, {2});
  // The user's own 5 off and half off from the other side.
  EXPECT_EQ(user.calc_mp_cost(skill), 5);
  // Both changes are taken from the base cost and then added: 20 - 5 - 10 = 5. Halving what is
  // left after the 5 would give about 7.
  EXPECT_EQ(user.calc_resource_cost(skill), 5);
  Ready(party, {3});
  // 20 - 30 - 10 would be -20; the cost stops at 0 so that a skill never pays its user through
  // discounts.
  EXPECT_EQ(user.calc_mp_cost(skill), 0);
  EXPECT_EQ(user.calc_resource_cost(skill), 0);
  // Only the flag changes here; the perks stay equipped, which shows that outside an online battle
  // the base cost of 20 is returned untouched.
  battle.online_battle = false;
  EXPECT_EQ(user.calc_mp_cost(skill), 20);
}

// A negative resource_cost marks a theft: the user gains the amount, so a stronger theft is a
// lower number.
TEST_F(PerkTurnHooksTest, ResourceTheftSumsItsEntriesOnAnOnlineTheft) {
  TestBattler& user = Add(0);
  Add(1);
  RPG::Skill& theft = Skill(7, 1);
  theft.resource_item_id = 1;
  theft.resource_cost = -10;
  // Flat parts and percents add up separately over the entries: 1 + 1 = 2 and 50 + 50 = 100.
  Perk(1, {Effect(2, {1, 50}), Effect(2, {1, 50})});
  OnlineEngine();
  Game_Perks& perks = Ready(party, {1});
  // -10 and -10 x 100 % less 2.
  EXPECT_EQ(user.calc_resource_cost(theft), -22);
  EXPECT_EQ(told().log_lines.size(), 0u);  // the engine's battle log takes the line
  EXPECT_TRUE(perks.icon_growing.front());
  // A side with no perks adds 0, so the caller can add the result without checking first.
  EXPECT_EQ(Ready(enemies, {}).deltaResourceTheftPerk(-10), 0);
}

// Kinds count from 1 while the filed change counts from 0, so kind 4 uses the fourth share and
// files {3, 40}. Kind 6 has no share of its own and uses the fifth, giving {5, 50}. Kinds 0 and 7
// are out of range and leave no change, log line or icon.
TEST_F(PerkTurnHooksTest, RecyclingGivesTheHolderItsShareOfWhatTheOpponentsPaid) {
  Sides();
  Online();
  Perk(1, {Effect(11, {10, 20, 30, 40, 50})});
  // The log line takes its name from perk 17, although the perk equipped and firing is perk 1.
  // Without this entry the expected text could not appear.
  Perk(17, {}).name = "Recycler";
  const struct {
    int32_t kind;
    std::vector<Game_Unit::ResourceChange> expected;
  } cases[] = {{1, {{0, 10}}}, {4, {{3, 40}}}, {5, {{4, 50}}}, {6, {{5, 50}}}, {0, {}}, {7, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Changes and log lines pile up over calls, so both are emptied before each row.
    party.resource_changes.clear();
    told().log_lines.clear();
    Game_Perks& perks = Ready(party, {1});
    perks.checkForRecicling(c.kind, 100);
    EXPECT_EQ(party.resource_changes, c.expected);
    EXPECT_EQ(told().log_lines,
              c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Perk: Recycler"});
    EXPECT_EQ(perks.icon_growing.front(), !c.expected.empty());
  }
}

TEST_F(PerkTurnHooksTest, PayingAResourceInAnOnlineBattleFeedsTheOpponentsRecycling) {
  TestBattler& user = Add(0);
  Add(1);
  RPG::Skill& skill = Skill(7, 1);
  skill.resource_item_id = 2;
  skill.resource_cost = 10;
  Perk(1, {Effect(11, {0, 50})});
  OnlineEngine();
  Ready(enemies, {1});
  user.apply_skill_cost(skill, false);
  // Paying 10 of item 2 reaches the second share, 50 %, so the enemies get 5 filed under index 1.
  EXPECT_EQ(enemies.resource_changes, (std::vector<Game_Unit::ResourceChange>{{1, 5}}));
}

// The third number of type 22 is a duration percent, and the result is the product over the
// matching modifiers: 50 % of 50 % gives 25. 100 means unchanged, and a percent of 0 counts as
// unset, not as an instant action. In a type 23 list, -1 stands for the plain attack and matches
// neither guards nor skills.
TEST_F(PerkTurnHooksTest, SkillModifiersShortenTheActionsTheyName) {
  Sides();
  Online();
  TestBattler& battler = Add(0);
  RPG::Skill& listed = Skill(7, 1);
  // Gives skill 7 an mp cost and leaves skill 8 without one, which is what separates the two rows
  // that filter by mp cost.
  listed.mp_cost = 5;
  Skill(8, 1);
  const auto attack = [](Game_BattleAction& a) { a.set_attack(); };
  const auto guard = [](Game_BattleAction& a) { a.set_guard(3); };
  const auto skill7 = [](Game_BattleAction& a) { a.set_skill(7); };
  const auto skill8 = [](Game_BattleAction& a) { a.set_skill(8); };
  const struct {
    const char* what;
    void (*choose)(Game_BattleAction&);
    std::vector<std::vector<RPG::Perk_PerkEffect>> perks;
    int32_t expected;
  } cases[] = {
      {"an attack, listed as -1", attack, {{Effect(22, {100, 100, 50, 0, 2}), Effect(23, {-1})}}, 50},
      {"an attack, not listed", attack, {{Effect(22, {100, 100, 50, 0, 2}), Effect(23, {7})}}, 100},
      {"a guard is no attack", guard, {{Effect(22, {100, 100, 50, 0, 2}), Effect(23, {-1})}}, 100},
      {"a listed skill", skill7, {{Effect(22, {100, 100, 50, 0, 0}), Effect(23, {7})}}, 50},
      {"a skill is not shortened by -1", skill8, {{Effect(22, {100, 100, 50, 0, 2}), Effect(23, {-1, 7})}}, 100},
      {"a modifier for the other side", skill7, {{Effect(22, {100, 100, 50, 0, 1}), Effect(23, {7})}}, 100},
      {"skills with an mp cost", skill7, {{Effect(22, {100, 100, 50, 0, 1}), Effect(24, {0, 0, 1})}}, 50},
      {"a skill without an mp cost", skill8, {{Effect(22, {100, 100, 50, 0, 2}), Effect(24, {0, 0, 1})}}, 100},
      {"two modifiers multiply",
       skill7,
       {{Effect(22, {100, 100, 50, 0, 2}), Effect(23, {7})}, {Effect(22, {100, 100, 50, 0, 2}), Effect(23, {7})}},
       25},
      {"a longer action", attack, {{Effect(22, {100, 100, 150, 0, 2}), Effect(23, {-1})}}, 150},
      {"no duration percent", attack, {{Effect(22, {100, 100, 0, 0, 2}), Effect(23, {-1})}}, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> ids;
    for (const auto& effects : c.perks) {
      // Ids run from 1 in the order of the row's perks, so a row with two perks equips 1 and 2.
      ids.push_back(static_cast<int32_t>(ids.size()) + 1);
      Perk(ids.back(), effects);
    }
    // One battler serves all rows, so the action chosen by the previous row has to go first.
    battler.action->clear();
    c.choose(*battler.action);
    Game_Perks& perks = Ready(party, ids);
    EXPECT_EQ(perks.checkForTurnSales(battler), c.expected);
    EXPECT_EQ(perks.icon_growing.front(), c.expected != 100);
  }
}

TEST_F(PerkTurnHooksTest, AnOnlineAttackListedByAModifierTakesHalfItsTime) {
  TestBattler& battler = Add(0);
  Add(1);
  Perk(1, {Effect(22, {100, 100, 50, 0, 0}), Effect(23, {-1})});
  Scene_BattleHeadless& battle = OnlineEngine();
  Ready(party, {1});
  battler.action->set_attack();
  EXPECT_FLOAT_EQ(battle.get_action_duration(&battler), battle.attack_duration / 2);
  battle.online_battle = false;
  EXPECT_FLOAT_EQ(battle.get_action_duration(&battler), battle.attack_duration);
}

// The bonus is held as state, not recomputed: low_hp_bonus_applied remembers by battle_index that
// it was given, so a second check at low hp adds nothing, and low_hp_luck_given keeps the battler
// and the amount to take back once hp rises.
TEST_F(PerkTurnHooksTest, TheLowHpLuckBonusComesAndGoesOncePerCrossing) {
  Sides();
  Online();
  TestBattler& battler = Add(0);
  battler.battle_index = 3;
  // Brings the maximum to 100, so that each hp value below reads directly as a percent.
  battler.maxhp_plus = 100 - battler.get_base_maxhp();
  // The second number selects the kind of bonus: the entry with 1 would cover hp up to 90 but
  // never adds its 7 luck here.
  Perk(1, {Effect(42, {5, 2, 0, 30}), Effect(42, {7, 1, 0, 90})});
  Game_Perks& perks = Ready(party, {1});
  const int32_t luck = battler.get_luk();
  // The threshold is inclusive: 30 gives the bonus and 31 takes it away. Going from 30 to 20 keeps
  // it at 5 rather than 10, and 10 after 40 shows that it can be given again.
  const struct { int32_t hp, bonus; } steps[] = {{50, 0}, {30, 5}, {20, 5}, {31, 0}, {40, 0}, {10, 5}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.hp);
    battler.hp = step.hp;
    perks.checkForLowHPMPPerk(battler);
    EXPECT_EQ(battler.get_luk(), luck + step.bonus);
    EXPECT_EQ(perks.low_hp_bonus_applied[3], step.bonus != 0);
    if (step.bonus != 0) {
      // Checked with an assertion first because operator[] on a map would insert a missing entry
      // and so alter the state under test.
      ASSERT_EQ(perks.low_hp_luck_given.count(3), 1u);
      EXPECT_EQ(perks.low_hp_luck_given[3], (std::pair<Game_Battler*, int32_t>{&battler, 5}));
    } else {
      EXPECT_EQ(perks.low_hp_luck_given.count(3), 0u);
    }
  }
}

TEST_F(PerkTurnHooksTest, AnOnlineTurnOfAWoundedBattlerGivesTheLuckBonus) {
  TestBattler& battler = Add(0);
  Add(1);
  Perk(1, {Effect(42, {5, 2, 0, 50})});
  Scene_BattleHeadless& battle = OnlineEngine();
  Ready(party, {1});
  battler.maxhp_plus = 100 - battler.get_base_maxhp();
  battler.hp = 1;
  const int32_t luck = battler.get_luk();
  // Drops what setup() filed, so that the turn added next is the only event to process.
  battle.timeline.clear();
  battle.battle_event_list_add(1.0f, std::make_shared<Game_BattleEvent>(1.0f, battler.battle_index, Type::BattlerTurn));
  battle.BattleEventList_Process();
  EXPECT_EQ(battler.get_luk(), luck + 5);
}

TEST_F(PerkTurnHooksTest, PreTurnCastsComeInEntryOrderWithTheirTargetAndCaster) {
  Sides();
  Online();
  TestBattler& ally = Add(0);
  TestBattler& foe = Add(1);
  TestBattler& other_foe = Add(1);
  // No setup() runs here, so the indexes by which targets are looked up are given by hand.
  ally.battle_index = 0;
  foe.battle_index = 1;
  other_foe.battle_index = 2;
  // An entry holds the skill, the target mode and the chance. Skill 0 and chance 0 both cast
  // nothing, so perk 1 yields just skill 11, and perk 2 adds skill 12 after it.
  Perk(1, {Effect(33, {11, 0, 100}), Effect(33, {0, 0, 100}), Effect(33, {13, 0, 0})});
  Perk(2, {Effect(33, {12, 0, 100})});
  Game_Perks& perks = Ready(party, {1, 2});
  std::vector<std::unique_ptr<Game_BattleAction>> casts;
  ASSERT_EQ(perks.checkForPreTurnSkillCast(2, casts), 2u);
  ASSERT_EQ(casts.size(), 2u);
  for (size_t i = 0; i < casts.size(); ++i) {
    const Game_BattleAction& cast = *casts[i];
    EXPECT_EQ(cast.kind, Game_BattleAction::kSkill);
    EXPECT_EQ(cast.skill_id, 11 + static_cast<int32_t>(i));
    EXPECT_EQ(cast.target, &other_foe);
    EXPECT_EQ(cast.targets, std::vector<Game_Battler*>{&other_foe});
    // The first standing member of the target's opponents casts it.
    EXPECT_EQ(cast.battler, &ally);
  }
  EXPECT_EQ(perks.icon_growing, (std::vector<bool>{true, true}));

  // Nobody has the index: nothing is cast.
  EXPECT_EQ(perks.checkForPreTurnSkillCast(9, casts), 0u);
  // The call appends to the caller's list and returns how many it added, so the two earlier casts
  // are still there.
  EXPECT_EQ(casts.size(), 2u);
  // A random target of either side; an ally as target is cast on by the first foe.
  Perk(3, {Effect(33, {14, 1, 100})});
  Ready(party, {3});
  // The target is random, so the check ties the caster to whichever target came up instead of
  // expecting a fixed one, and repeats to meet both sides.
  for (int32_t round = 0; round < 10; ++round) {
    casts.clear();
    ASSERT_EQ(perks.checkForPreTurnSkillCast(0, casts), 1u);
    const Game_BattleAction& cast = *casts.front();
    EXPECT_EQ(cast.battler, cast.target == &ally ? &foe : &ally);
  }
}

TEST_F(PerkTurnHooksTest, AnOnlineTurnIsPrecededByTheCastsOfBothSides) {
  Add(0);
  Add(1);
  Skill(11, 1);
  Skill(12, 1);
  Perk(1, {Effect(33, {11, 1, 100})});
  Perk(2, {Effect(33, {12, 1, 100})});
  Scene_BattleHeadless& battle = OnlineEngine();
  Ready(party, {1});
  Ready(enemies, {2});
  // The timeline is left as setup() filed it, because the casts have to be put ahead of a turn
  // that is already waiting.
  battle.BattleEventList_Process();
  // Two casts were filed before the turn; the earliest, the troop's, is carried out first.
  ASSERT_EQ(battle.pre_turn_actions.size(), 1u);
  EXPECT_EQ(battle.pre_turn_actions.front()->skill_id, 11);
  const auto filed = Timeline();
  ASSERT_FALSE(filed.empty());
  EXPECT_EQ(filed.front().type, Type::SkillEffect);
  // The remaining cast waits as an event with no battler index, ahead of the turn; its skill and
  // caster are kept in pre_turn_actions.
  EXPECT_EQ(filed.front().battler, -1);
}

// The check is stricter than the other uses of type 22: the modifier must be the perk's first
// effect, its damage percent must be 200, and -1 must lead the list. Items pass like attacks;
// skills do not.
TEST_F(PerkTurnHooksTest, ADoubleStrikeNeedsADoubledAttackModifier) {
  Online();
  const struct {
    const char* what;
    std::vector<RPG::Perk_PerkEffect> effects;
    int32_t kind;
    bool expected;
  } cases[] = {
      {"an attack", {Effect(22, {100, 200, 100, 0, 2}), Effect(23, {-1})}, Game_BattleAction::kBasic, true},
      {"an item", {Effect(22, {100, 200, 100, 0, 2}), Effect(23, {-1})}, Game_BattleAction::kItem, true},
      {"never a skill", {Effect(22, {100, 200, 100, 0, 2}), Effect(23, {-1})}, Game_BattleAction::kSkill, false},
      {"damage not doubled", {Effect(22, {100, 150, 100, 0, 2}), Effect(23, {-1})}, Game_BattleAction::kBasic, false},
      {"no plain attack first in the list",
       {Effect(22, {100, 200, 100, 0, 2}), Effect(23, {7, -1})},
       Game_BattleAction::kBasic,
       false},
      {"no header first",
       {Effect(12, {}), Effect(22, {100, 200, 100, 0, 2}), Effect(23, {-1})},
       Game_BattleAction::kBasic,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Perk(1, c.effects);
    Game_Perks& perks = Ready(party, {1});
    EXPECT_EQ(perks.checkForDoubleSlash(c.kind), c.expected);
    EXPECT_EQ(perks.icon_growing.front(), c.expected);
  }
}

TEST_F(PerkTurnHooksTest, AnOnlineDoubledAttackStrikesTwice) {
  TestBattler& user = Add(0);
  Add(1);
  Perk(1, {Effect(22, {100, 200, 100, 0, 2}), Effect(23, {-1})});
  Scene_BattleHeadless& battle = OnlineEngine();
  Ready(party, {1});
  battle.timeline.clear();
  // Normally a turn would have made the user active; targeting is called directly here, so it is
  // set by hand.
  battle.active_battler = &user;
  user.action->set_attack();
  battle.execute_action_targeting(*user.action);
  std::vector<Type> types;
  for (const auto& filed : Timeline()) types.push_back(filed.type);
  EXPECT_EQ(types,
            (std::vector<Type>{Type::TriggeredEffects, Type::SkillEffect, Type::SkillEffect, Type::SkillReturn}));
}

// Filters 1 and 2 match skill types 0 and 1, one below their own number; 4 looks at the scope
// instead, and 7 takes every skill. Chances of 100 and 0 keep the random roll out of the result.
TEST_F(PerkTurnHooksTest, OpponentsSkillsFailByKindFilter) {
  Online();
  const struct {
    const char* what;
    std::vector<int32_t> entry;
    int32_t skill_type, scope;
    bool expected;
  } cases[] = {
      {"filter 2 on a skill of type 1", {2, 100}, 1, 1, true},
      {"filter 2 on a skill of type 0", {2, 100}, 0, 1, false},
      {"filter 2 on a skill of type 2", {2, 100}, 2, 1, false},
      {"filter 1 on a skill of type 0", {1, 100}, 0, 1, true},
      {"filter 0 matches no kind", {0, 100}, 0, 1, false},
      {"filter 4 on a summoning skill", {4, 100}, 0, 15, true},
      {"filter 4 on another skill", {4, 100}, 0, 1, false},
      {"any other filter", {7, 100}, 2, 1, true},
      {"a chance of 0", {7, 0}, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Perk(1, {Effect(9, c.entry)});
    Game_Perks& perks = Ready(party, {1});
    RPG::Skill skill;
    skill.int_ab = c.skill_type;
    // The skill's kind (passive, second power) is no skill type.
    skill.skill_kind = c.skill_type == 1 ? 0 : 1;
    skill.scope = c.scope;
    EXPECT_EQ(perks.skillFails(skill), c.expected);
    EXPECT_EQ(perks.icon_growing.front(), c.expected);
  }
}

TEST_F(PerkTurnHooksTest, AreaSkillsAgainstTheHolderAlsoHitTheirCaster) {
  Sides();
  Online();
  TestBattler& caster = Add(0);
  TestBattler& foe = Add(1);
  Perk(1, {Effect(8, {})});
  Game_Perks& perks = Ready(enemies, {1});
  RPG::Skill area, single;
  area.scope = 2;
  single.scope = 1;
  std::vector<Game_Battler*> none;
  // Passed by reference and extended in place. The refused calls must leave it alone, or the final
  // list would not be exactly the foe followed by the caster.
  std::vector<Game_Battler*> targets{&foe};
  EXPECT_FALSE(perks.reflectAreaDamageOnCaster(caster, nullptr, targets));
  EXPECT_FALSE(perks.reflectAreaDamageOnCaster(caster, &single, targets));
  EXPECT_FALSE(perks.reflectAreaDamageOnCaster(caster, &area, none));
  EXPECT_TRUE(told().log_lines.empty());
  EXPECT_TRUE(perks.reflectAreaDamageOnCaster(caster, &area, targets));
  EXPECT_EQ(targets, (std::vector<Game_Battler*>{&foe, &caster}));
  EXPECT_TRUE(perks.icon_growing.front());
  EXPECT_EQ(told().log_lines, std::vector<std::string>{"Perk: area damage reflected"});
}

TEST_F(PerkTurnHooksTest, ADyingOnlineBattlerCastsItsSidesDeathSkillsFirst) {
  TestBattler& dying = Add(0);
  Add(1);
  Perk(1, {Effect(15, {31})});
  Perk(2, {Effect(15, {32})});
  Scene_BattleHeadless& battle = OnlineEngine();
  Game_Perks& perks = Ready(party, {1, 2});
  EXPECT_EQ(perks.getDeathSkills(), (std::vector<int32_t>{31, 32}));
  EXPECT_EQ(perks.icon_growing, (std::vector<bool>{true, true}));
  battle.timeline.clear();
  // Death is filed after one forced skill per perk, so the battler can still cast before it falls.
  battle.bookBattlerDeath(dying);
  std::vector<Type> types;
  for (const auto& filed : Timeline()) types.push_back(filed.type);
  EXPECT_EQ(types, (std::vector<Type>{Type::ForcedSkill, Type::ForcedSkill, Type::Death}));
  EXPECT_TRUE(Ready(enemies, {}).getDeathSkills().empty());
}

TEST_F(PerkTurnHooksTest, BattlersAreFoundAmongTheStandingMembersOfBothSides) {
  Sides();
  // No perks are equipped: the lookups depend only on the members of both sides. With nobody there
  // they return null, which callers must expect.
  Game_Perks& perks = party.get_perks();
  EXPECT_EQ(perks.findRandomBattler(), nullptr);
  EXPECT_EQ(perks.findBattlerById(0), nullptr);
  TestBattler& fallen = Add(0);
  // A battler without hp is passed over even when its index matches.
  fallen.hp = 0;
  fallen.battle_index = 4;
  EXPECT_EQ(perks.findRandomBattler(), nullptr);
  EXPECT_EQ(perks.findBattlerById(4), nullptr);
  TestBattler& foe = Add(1);
  foe.battle_index = 5;
  // The foe is the only one standing, so the random pick has a single possible outcome.
  EXPECT_EQ(perks.findRandomBattler(), &foe);
  EXPECT_EQ(perks.findBattlerById(5), &foe);
  EXPECT_EQ(enemies.get_perks().findBattlerById(5), &foe);
}

}  // namespace
