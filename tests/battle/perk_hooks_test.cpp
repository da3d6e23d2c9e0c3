// The perks in a hit of an online battle: converted elements, amplified weaknesses, changed element
// rates, extra damage, changed state tokens and state resistances; and every hook is neutral
// outside online battles.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "battle/game_battle_action.h"
#include "perk_fixture.h"

namespace {

using engine_fixture::TestBattler;
using Counts = Game_Perks::StateCounts;

class PerkHitHooksTest : public perk_fixture::PerkTest {
 protected:
  // Makes the comparison independent of the order in which the counts are held. A state listed
  // twice would show just its later count.
  static std::map<int32_t, int32_t> AsMap(const Counts& counts) {
    std::map<int32_t, int32_t> map;
    for (const auto& [state, count] : counts) map[state] = count;
    return map;
  }
};

TEST_F(PerkHitHooksTest, OutsideOnlineBattlesEveryHookIsNeutral) {
  Sides();
  TestBattler& user = Add(0);
  TestBattler& target = Add(1);
  // Nearly dead on purpose, to give the low hp perk an occasion it must not take.
  target.hp = 1;
  target.battle_index = 1;
  user.action->set_attack();
  // One perk with an entry of every type that acts in a battle, on both sides.
  std::vector<RPG::Perk_PerkEffect> all{Effect(22, {0, 200, 50, 2, 2}), Effect(23, {-1, 7}),
                                        Effect(24, {2, 0, 2, 3, 4})};
  for (int32_t type = 1; type < Game_Perks::kEffectTypes; ++type) {
    if (type < 22 || type > 24) all.push_back(Effect(type, {100, 2, 100, 100, 100}));
  }
  Perk(1, all);
  Perk(17, {});
  // Ready lays out the perk list directly instead of going through activation. The icons therefore
  // exist although the battle is not online, and the last check can see that none was marked.
  Ready(party, {1});
  Game_Perks& perks = Ready(enemies, {1});
  RPG::Skill skill;
  skill.id = 7;
  skill.mp_cost = 10;
  skill.scope = 2;
  skill.element_set = {3};
  skill.damage_to_mp = true;
  Counts added{{5, 1}, {2, 1}}, removed{{25, 1}};
  std::vector<Game_Battler*> targets{&user};

  // Neutral means something different from hook to hook: a value passed in comes back unchanged,
  // an addition is 0, a sales percent is 100, a question is answered with false and a list stays
  // empty.
  EXPECT_EQ(perks.modifyElementSet({100}), std::vector<int32_t>{100});
  EXPECT_EQ(perks.modifiedElementalResistance(3, 150), 150);
  EXPECT_EQ(perks.checkStatsModifierPerks(150), 150);
  EXPECT_EQ(perks.expandFinalDamage(user, skill, 100, target), 0.0f);
  EXPECT_FALSE(perks.applyStateTokenChange(added, removed, skill, user, target));
  EXPECT_FALSE(perks.checkInversionPerk(added, removed));
  EXPECT_EQ(AsMap(added), (std::map<int32_t, int32_t>{{5, 1}, {2, 1}}));
  EXPECT_EQ(AsMap(removed), (std::map<int32_t, int32_t>{{25, 1}}));
  EXPECT_EQ(perks.getStateResistPlus(2), 0);
  EXPECT_FALSE(perks.checkStateResist(25));
  EXPECT_EQ(perks.getSkillCostChange(skill, true), 0);
  EXPECT_EQ(perks.deltaResourceTheftPerk(-10), 0);
  perks.checkForRecicling(1, 10);
  EXPECT_TRUE(enemies.resource_changes.empty());
  EXPECT_EQ(perks.checkForTurnSales(target), 100);
  const int32_t luck = target.get_luk();
  perks.checkForLowHPMPPerk(target);
  EXPECT_EQ(target.get_luk(), luck);
  std::vector<std::unique_ptr<Game_BattleAction>> casts;
  EXPECT_EQ(perks.checkForPreTurnSkillCast(1, casts), 0u);
  EXPECT_TRUE(casts.empty());
  EXPECT_FALSE(perks.checkForDoubleSlash(Game_BattleAction::kBasic));
  EXPECT_FALSE(perks.skillFails(skill));
  EXPECT_FALSE(perks.reflectAreaDamageOnCaster(user, &skill, targets));
  EXPECT_EQ(targets.size(), 1u);
  EXPECT_TRUE(perks.getDeathSkills().empty());
  EXPECT_TRUE(target.state_tokens.empty());
  EXPECT_TRUE(told().log_lines.empty());
  for (const Game_Perks* side : {&party.get_perks(), &enemies.get_perks()}) {
    EXPECT_EQ(side->icon_growing, std::vector<bool>{false});
  }
}

TEST_F(PerkHitHooksTest, ElementConversionComparesTheElementsAsTheyWere) {
  Online();
  // Applied one after the other, 3 to 4 and 4 to 3 would turn both elements into 3. Comparing with
  // the original elements gives the swap, and for the same reason 3 to 6 still matches after 3 to
  // 4 did.
  const struct {
    const char* what;
    std::vector<std::vector<int32_t>> conversions;
    std::vector<int32_t> elements, expected;
  } cases[] = {
      {"fire to ice and ice to fire swap them", {{3, 4}, {4, 3}}, {3, 4, 5}, {4, 3, 5}},
      {"the later of two matching entries wins", {{3, 4}, {3, 6}}, {3}, {6}},
      {"an element no entry names stays", {{3, 4}}, {5, 5}, {5, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> ids;
    for (const auto& conversion : c.conversions) {
      ids.push_back(static_cast<int32_t>(ids.size()) + 1);
      Perk(ids.back(), {Effect(14, conversion)});
    }
    // The records are rewritten from case to case, and Ready drops the entries filed from the
    // earlier ones before it equips the new ids.
    Game_Perks& perks = Ready(party, ids);
    EXPECT_EQ(perks.modifyElementSet(c.elements), c.expected);
    const bool converted = c.elements != c.expected;
    EXPECT_EQ(perks.icon_growing.front(), converted);
  }
}

TEST_F(PerkHitHooksTest, WeaknessAmplificationGrowsOnlyRatesAboveAHundred) {
  Online();
  // The proportion applies to the part above 100. At 150 that is 10 + 50 % of 50 = 35, giving 185.
  // At 110 the first entry adds 10 + 5 and the second 33 % of 10, cut from 3.3 to 3, giving 128.
  // Element 0 in an entry matches whatever element is asked for.
  const struct {
    const char* what;
    std::vector<std::vector<int32_t>> entries;
    int32_t element, rate, expected;
  } cases[] = {
      {"flat and proportional bonus", {{10, 50, 0}}, 3, 150, 185},
      {"a rate of 100 stays", {{10, 50, 0}}, 3, 100, 100},
      {"a resistance stays", {{10, 50, 0}}, 3, 80, 80},
      {"an entry for another element", {{10, 50, 5}}, 3, 150, 150},
      {"two entries add, the proportion cut to whole numbers", {{10, 50, 3}, {0, 33, 0}}, 3, 110, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RPG::Perk_PerkEffect> effects;
    for (const auto& params : c.entries) effects.push_back(Effect(20, params));
    Perk(1, effects);
    EXPECT_EQ(Ready(party, {1}).modifiedElementalResistance(c.element, c.rate), c.expected);
  }
}

TEST_F(PerkHitHooksTest, ElementRateUpgradesOfTheOpponentScaleAndOwnOnesReplace) {
  Sides();
  Online();
  // The rate is 200, a distance of 100. An opponent's 50 makes it 100 + 50 = 150 and a 300 makes
  // it 400; two entries do not compound, the last one starts from the original rate. An own entry
  // ignores the rate and gives its size, so -80 becomes 80. Sides are read from the entry's
  // holder: 1 in the opponent's perk means the unit being asked.
  const struct {
    const char* what;
    std::vector<std::vector<int32_t>> opponents, own;
    int32_t expected;
    bool opponent_marked, own_marked;
  } cases[] = {
      {"the opponent's entry scales the distance from 100", {{1, 0, 50, 1}}, {}, 150, true, false},
      {"an opponent's entry for its own side", {{1, 0, 50, 0}}, {}, 200, false, false},
      {"another category", {{0, 0, 50, 1}}, {}, 200, false, false},
      {"the last opponent entry wins", {{1, 0, 50, 2}, {1, 0, 300, 3}}, {}, 400, true, false},
      {"an own entry replaces the rate by its size", {}, {{1, 0, -80, 0}}, 80, false, true},
      {"an own entry for the other side", {}, {{1, 0, -80, 1}}, 200, false, false},
      {"own entries come last", {{1, 0, 50, 1}}, {{1, 0, 60, 3}}, 60, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both perks begin with an unrelated entry, so the entries under test never sit first in their
    // perk and have to be found by their place.
    std::vector<RPG::Perk_PerkEffect> theirs{Effect(12, {})}, ours{Effect(12, {})};
    for (const auto& params : c.opponents) theirs.push_back(Effect(27, params));
    for (const auto& params : c.own) ours.push_back(Effect(27, params));
    Perk(1, ours);
    Perk(2, theirs);
    Game_Perks& perks = Ready(party, {1});
    // The opponent's perks are laid out as well, because the call on the party's side marks icons
    // there.
    const Game_Perks& other = Ready(enemies, {2});
    EXPECT_EQ(perks.checkStatsModifierPerks(200), c.expected);
    EXPECT_EQ(other.icon_growing.front(), c.opponent_marked);
    EXPECT_EQ(perks.icon_growing.front(), c.own_marked);
  }
}

TEST_F(PerkHitHooksTest, SkillModifiersAddExtraDamageFromTheDamagePassedIn) {
  Sides();
  Online();
  TestBattler& user = Add(0);
  TestBattler& target = Add(1);
  // Tags the target, not the user, for the two cases that ask for a class tag.
  target.tags = {Game_Perks::traduciClassTag(12)};
  RPG::Skill skill;
  skill.id = 7;
  skill.element_set = {3};
  // The second header number is the damage percent and the last the side. The result is just the
  // extra: 150 % of 100 gives 50, 50 % of 80 gives -40, and 33 gives 16.5, cut to 16. Two matching
  // entries both start from the damage passed in, so they make 100 and not 125. A percent of 0
  // means no change, not the loss of the damage.
  const struct {
    const char* what;
    std::vector<int32_t> header;
    std::vector<std::vector<int32_t>> lists, categories;
    bool mp_damage;
    float damage, expected;
  } cases[] = {
      {"listed, any side", {0, 150, 0, 0, 2}, {{7}}, {}, false, 100, 50},
      {"listed, the holder is the user's side", {0, 150, 0, 0, 0}, {{8, 7}}, {}, false, 100, 50},
      {"listed, only for the other side", {0, 150, 0, 0, 1}, {{7}}, {}, false, 100, 0},
      {"no damage percent", {100, 0, 100, 2, 2}, {{7}}, {}, false, 100, 0},
      {"not listed", {0, 150, 0, 0, 2}, {{8}}, {}, false, 100, 0},
      {"two matching entries add twice", {0, 150, 0, 0, 2}, {{7}, {7}}, {}, false, 100, 100},
      {"the extra is cut to a whole number", {0, 150, 0, 0, 2}, {{7}}, {}, false, 33, 16},
      {"a lowered damage", {0, 50, 0, 0, 2}, {{7}}, {}, false, 80, -40},
      {"items that damage mp", {0, 150, 0, 0, 2}, {}, {{2, 0, 0, 0, 0}}, true, 100, 50},
      {"mp damage only", {0, 150, 0, 0, 2}, {}, {{2, 0, 0, 0, 0}}, false, 100, 0},
      {"element and class tag, whatever the side", {0, 150, 0, 0, 1}, {}, {{0, 0, 0, 3, 12}}, false, 100, 50},
      {"element without the class tag", {0, 150, 0, 0, 2}, {}, {{0, 0, 0, 3, 13}}, false, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The header has to come first, as the lists and categories that follow belong to it.
    std::vector<RPG::Perk_PerkEffect> effects{Effect(22, c.header)};
    for (const auto& params : c.lists) effects.push_back(Effect(23, params));
    for (const auto& params : c.categories) effects.push_back(Effect(24, params));
    // A perk without a modifier takes the first slot, which shows that the mark goes to the perk
    // that acted and not simply to the first one.
    Perk(1, {Effect(12, {})});
    Perk(2, effects);
    skill.damage_to_mp = c.mp_damage;
    Game_Perks& perks = Ready(party, {1, 2});
    EXPECT_EQ(perks.expandFinalDamage(user, skill, c.damage, target), c.expected);
    EXPECT_EQ(perks.icon_growing, (std::vector<bool>{false, c.expected != 0}));
  }
}

TEST_F(PerkHitHooksTest, TheGiftItemsGiveTheUserAStateToken) {
  Sides();
  Online();
  TestBattler& user = Add(0);
  TestBattler& target = Add(1);
  Perk(1, {Effect(44, {})});
  Game_Perks& perks = Ready(party, {1});
  RPG::Skill item;
  // The order matters, since the user keeps its tokens through the loop: 1768 comes first and
  // gives none, then 1769 and 1811 give one each, which makes the 2 checked below.
  for (const int32_t id : {1768, 1769, 1811}) {
    item.id = id;
    EXPECT_EQ(perks.expandFinalDamage(user, item, 100, target), 0.0f);
    EXPECT_EQ(user.state(22), id != 1768);
  }
  EXPECT_EQ(user.state_power(22), 2);
  EXPECT_TRUE(target.state_tokens.empty());
  EXPECT_TRUE(perks.icon_growing.front());
}

TEST_F(PerkHitHooksTest, SkillModifiersMultiplyTokensAndExtraTokenPerksAddToTheStatesTheSkillNames) {
  Sides();
  Online();
  TestBattler& user = Add(0);
  TestBattler& target = Add(1);
  RPG::Skill skill;
  skill.id = 7;
  using Map = std::map<int32_t, int32_t>;
  // The skill starts out adding 1 of state 5 and 2 of state 6 and removing 1 of state 7. A
  // multiplier of 0 means no change, not the loss of the tokens. Two lists naming the skill still
  // double once, unlike the extra damage, which adds per match. Extra tokens do add up, 2 + 1 + 2
  // = 5, but cannot bring in state 9, which the skill does not add.
  const struct {
    const char* what;
    std::vector<RPG::Perk_PerkEffect> effects;
    Map added, removed;
    bool changed;
  } cases[] = {
      {"a multiplier of 0 leaves the counts",
       {Effect(22, {0, 0, 0, 0, 2}), Effect(23, {7})},
       {{5, 1}, {6, 2}},
       {{7, 1}},
       false},
      {"a multiplier of 2 doubles added and removed counts",
       {Effect(22, {0, 0, 0, 2, 2}), Effect(23, {7}), Effect(23, {7})},
       {{5, 2}, {6, 4}},
       {{7, 2}},
       true},
      {"a modifier for the other side",
       {Effect(22, {0, 0, 0, 2, 1}), Effect(23, {7})},
       {{5, 1}, {6, 2}},
       {{7, 1}},
       false},
      {"extra tokens when the target is on the other side",
       {Effect(4, {2, 5, 0, 1})},
       {{5, 3}, {6, 2}},
       {{7, 1}},
       true},
      {"extra tokens only for the holder's own side", {Effect(4, {2, 5, 0, 0})}, {{5, 1}, {6, 2}}, {{7, 1}}, false},
      {"extra tokens of two entries add",
       {Effect(4, {1, 6, 0, 2}), Effect(4, {2, 6, 0, 2})},
       {{5, 1}, {6, 5}},
       {{7, 1}},
       true},
      {"extra tokens of a state the skill does not add", {Effect(4, {2, 9, 0, 2})}, {{5, 1}, {6, 2}}, {{7, 1}}, false},
      {"more tokens removed", {Effect(17, {3, 7})}, {{5, 1}, {6, 2}}, {{7, 4}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The log gathers lines over the whole test, so it is emptied to let the exact comparison
    // below see this case alone.
    told().log_lines.clear();
    Perk(1, c.effects);
    Game_Perks& perks = Ready(party, {1});
    Counts added{{5, 1}, {6, 2}}, removed{{7, 1}};
    EXPECT_EQ(perks.applyStateTokenChange(added, removed, skill, user, target), c.changed);
    EXPECT_EQ(AsMap(added), c.added);
    EXPECT_EQ(AsMap(removed), c.removed);
    EXPECT_EQ(perks.icon_growing.front(), c.changed);
    EXPECT_EQ(told().log_lines,
              c.changed ? std::vector<std::string>{"Perk: state tokens changed"} : std::vector<std::string>{});
  }
  // A listed skill that adds and removes no state changes nothing.
  Perk(1, {Effect(22, {0, 0, 0, 2, 2}), Effect(23, {7})});
  Game_Perks& perks = Ready(party, {1});
  // With empty counts a matching multiplier has nothing to change, so the call reports false and
  // leaves no mark and no log line.
  Counts none, nothing;
  told().log_lines.clear();
  EXPECT_FALSE(perks.applyStateTokenChange(none, nothing, skill, user, target));
  EXPECT_FALSE(perks.icon_growing.front());
  EXPECT_TRUE(told().log_lines.empty());
}

TEST_F(PerkHitHooksTest, StateConversionMovesTheTokensAndKeepsTheOldStateAtZero) {
  Online();
  Perk(1, {Effect(18, {5, 6})});
  Perk(2, {Effect(18, {6, 5})});
  Game_Perks& perks = Ready(party, {1});
  Counts added{{5, 3}, {7, 1}}, removed{{5, 1}};
  EXPECT_TRUE(perks.checkInversionPerk(added, removed));
  // The old state stays in the list with a count of 0 instead of being erased, so a reader of
  // these counts must not take the presence of a state as a token.
  EXPECT_EQ(AsMap(added), (std::map<int32_t, int32_t>{{5, 0}, {6, 3}, {7, 1}}));
  EXPECT_EQ(AsMap(removed), (std::map<int32_t, int32_t>{{5, 0}, {6, 1}}));
  EXPECT_EQ(told().log_lines.size(), 1u);
  EXPECT_TRUE(perks.icon_growing.front());

  // Two conversions the other way round swap the counts.
  Ready(party, {1, 2});
  // Moved one after the other, 2 and 1 would pile up as 3 on state 5. Both moves work from the
  // counts as they were, so the result is 1 and 2.
  Counts both{{5, 2}, {6, 1}}, none;
  EXPECT_TRUE(perks.checkInversionPerk(both, none));
  EXPECT_EQ(AsMap(both), (std::map<int32_t, int32_t>{{5, 1}, {6, 2}}));

  Counts other{{7, 1}};
  told().log_lines.clear();
  // Neither conversion names state 7, so nothing moves and nothing is logged.
  EXPECT_FALSE(perks.checkInversionPerk(other, none));
  EXPECT_TRUE(told().log_lines.empty());
}

TEST_F(PerkHitHooksTest, StateResistancesAddUpPerState) {
  Online();
  Perk(1, {Effect(7, {10, 5}), Effect(7, {7, 6})});
  Perk(2, {Effect(7, {5, 5})});
  Game_Perks& perks = Ready(party, {1, 2});
  EXPECT_EQ(perks.getStateResistPlus(9), 0);
  EXPECT_EQ(perks.icon_growing, (std::vector<bool>{false, false}));
  // State 5 appears in both perks, 10 + 5 = 15, and this call marks both icons. The question about
  // state 9 above found no entry and so marked none.
  EXPECT_EQ(perks.getStateResistPlus(5), 15);
  EXPECT_EQ(perks.getStateResistPlus(6), 7);
  EXPECT_EQ(perks.icon_growing, (std::vector<bool>{true, true}));
}

TEST_F(PerkHitHooksTest, TheOpponentsPerksMayKeepState25FromBeingRemoved) {
  Sides();
  Online();
  Perk(1, {Effect(38, {100})});
  Perk(2, {Effect(38, {-1})});
  // The party has no perks here: the question is put to the party's object, but the answer comes
  // from the opponent's entries. The same question put to the enemies finds nothing, since a
  // unit's own entry does not count for it.
  Game_Perks& perks = Ready(party, {});
  const Game_Perks& theirs = Ready(enemies, {1});
  // The chance is 100, so the false answer comes from the state being another than 25 and not from
  // luck.
  EXPECT_FALSE(perks.checkStateResist(24));
  EXPECT_FALSE(enemies.get_perks().checkStateResist(25));
  EXPECT_TRUE(perks.checkStateResist(25));
  EXPECT_TRUE(theirs.icon_growing.front());
  // A chance of -1 lies below the lowest possible roll, so this case does not depend on the random
  // generator either.
  Ready(enemies, {2});
  EXPECT_FALSE(perks.checkStateResist(25));
}

// A hit in an online battle: the attacker's elements meet the target's weakness, and the extra
// damage of the target's side comes first, then the attacker's on what that made.
TEST_F(PerkHitHooksTest, AnOnlineHitTakesTheWeaknessAndBothSidesExtraDamage) {
  TestBattler& user = Add(0);
  TestBattler& target = Add(1);
  target.rank = 1;  // every element hits at 150
  RPG::Skill& skill = Skill(7, 1);
  skill.base_damage = 100;
  // Without variance the damage is an exact number that can be compared.
  skill.variance = 0;
  skill.element_set = {3};
  // Adds the whole excess over 100 once more, so a rate of 150 becomes 200.
  Perk(1, {Effect(20, {0, 100, 0})});
  Perk(2, {Effect(22, {100, 200, 100, 0, 0}), Effect(23, {7})});
  // Held by the enemies with side 1, so it acts on skills used by the other side, here the party's
  // user. Perk 2 has side 0 and acts for its own side's user.
  Perk(3, {Effect(22, {100, 150, 100, 0, 1}), Effect(23, {7})});
  Scene_BattleHeadless& battle = Engine();
  battle.setup();
  Ready(party, {1, 2});
  Ready(enemies, {3});
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    battle.online_battle = online;
    // The same target is hit twice, so the first result is cleared before the second is made.
    target.hp_damage = 0;
    target.make_obj_damage_value(user, skill);
    // Offline 100 at 150 %; online 200 %, then +50 % on the target's side and +100 % on the user's.
    EXPECT_EQ(target.hp_damage, online ? 600 : 150);
  }
  // The offline pass marks nothing, so these marks come from the online hit: the weakness and the
  // user's modifier on one side, the target side's modifier on the other.
  EXPECT_EQ(party.get_perks().icon_growing, (std::vector<bool>{true, true}));
  EXPECT_EQ(enemies.get_perks().icon_growing, std::vector<bool>{true});
}

TEST_F(PerkHitHooksTest, AnOnlineHitAddsTheExtraTokensOfTheUsersSide) {
  TestBattler& user = Add(0);
  TestBattler& target = Add(1);
  RPG::Skill& skill = Skill(7, 1);
  skill.variance = 0;
  skill.state_set = {5};
  // Two extra tokens of state 5 when the target stands on the other side; with the one the skill
  // adds itself that makes 3.
  Perk(1, {Effect(4, {2, 5, 0, 1})});
  Scene_BattleHeadless& battle = Engine();
  battle.setup();
  battle.online_battle = true;
  Ready(party, {1});
  // The hit is made in two parts that must run in this order, and the tokens are checked after the
  // second.
  target.skill_effect_part1(user, skill);
  target.skill_effect_part2(user, skill);
  EXPECT_EQ(target.state_power(5), 3);
}

TEST_F(PerkHitHooksTest, ADeathConvertedAwayByThePerksDoesNotKill) {
  TestBattler& user = Add(0);
  TestBattler& target = Add(1);
  RPG::Skill& skill = Skill(7, 1);
  skill.variance = 0;
  skill.state_set = {Game_Battler::kDeathState};
  // The conversion belongs to the target's side, so the perk is equipped on the enemies and not on
  // the user's unit.
  Perk(1, {Effect(18, {Game_Battler::kDeathState, 5})});
  Scene_BattleHeadless& battle = Engine();
  battle.setup();
  battle.online_battle = true;
  Ready(enemies, {1});
  target.skill_effect_part1(user, skill);
  target.skill_effect_part2(user, skill);
  // The conversion leaves the death state in the counts with 0 tokens. The target must survive
  // that leftover entry and carry the one token under state 5 instead.
  EXPECT_GT(target.hp, 0);
  EXPECT_EQ(target.state_power(5), 1);
}

}  // namespace
