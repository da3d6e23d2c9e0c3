// Perks before and after an online battle: random, copied and switched-off perks, starting
// resources and states, summons, member copies, lost members, stat upgrades and initiative, and
// the clean-up that puts slots, effect entries and luck back.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "battle/game_perks.h"
#include "battle/game_summon.h"
#include "battle/online_perks.h"
#include "data/enemy.h"
#include "perk_fixture.h"

namespace perk_activation_test {

using battler_fixture::TestBattler;
using battler_fixture::TestUnit;
using Ref = Game_Perks::EffectRef;

// A unit that keeps resource counts: kind k is counted under resource id k + 1, never below 0.
class StockUnit : public TestUnit {
 public:
  using TestUnit::TestUnit;
  // The sum is made in 64 bits so that a large removal cannot overflow before the clamp. A count
  // of 3 changed by -5 ends at 0.
  void change_resource(int32_t kind, int32_t amount, bool show) override {
    const int64_t now = static_cast<int64_t>(counts[kind + 1]) + amount;
    counts[kind + 1] = static_cast<int32_t>(std::max<int64_t>(0, now));
    // The base unit gets the amount as asked, not the clamped one, so taking 5 from a count of 3
    // is still passed on as -5.
    TestUnit::change_resource(kind, amount, show);
  }
  // Looks the id up without inserting it, as a const method must, so an id that was not counted
  // yet reads as 0.
  int32_t resource_count(int32_t id) const override {
    auto it = counts.find(id);
    return it == counts.end() ? 0 : it->second;
  }
  // The counts of kinds 0, 1, 2, 3 and 5.
  std::array<int32_t, 5> Kinds() const {
    // Id 5 (kind 4) is left out, so the fifth number of an expected array belongs to id 6.
    return {resource_count(1), resource_count(2), resource_count(3), resource_count(4), resource_count(6)};
  }
  // The tests write starting counts straight into this map, which leaves the base unit's
  // change_resource out of the set-up.
  std::map<int32_t, int32_t> counts;
};

// Counts the starting-resources tell of the achievements.
class EmptyStartListener : public BattleListener {
 public:
  // Counting the calls, rather than setting a flag, lets a test tell one call from two.
  void starting_resources_empty() override { ++told; }
  int32_t told = 0;
};

class PerkActivationTest : public perk_fixture::PerkTest {
 protected:
  // The units are made each other's opponent before a test body runs, because copying, switching
  // off and the opponent-side entries all reach across to the other unit. No engine is made here,
  // so the perks answer to the test provider until a test asks for one.
  void SetUp() override {
    PerkTest::SetUp();
    Sides();
  }
  // The enemy table is global and would carry its records into the next test. The base then resets
  // the engine before it clears the perk records.
  void TearDown() override {
    Globals::data_enemies.clear();
    PerkTest::TearDown();
  }

  // Copied into a vector so that a test can compare the ten places with a vector literal; 0 marks
  // a free place.
  static std::vector<int32_t> Extra(const Game_Perks& perks) {
    return {perks.extra_perks.begin(), perks.extra_perks.end()};
  }
  static std::vector<int32_t> Slots(const Game_Perks& perks) {
    return {perks.equipped_perks.begin(), perks.equipped_perks.end()};
  }
  // Pads the table with null entries up to the id and puts a fresh record in its place. Enemy(3)
  // on an empty table leaves ids 1 and 2 null, so a test makes each id it wants summoned. Calling
  // it again for an id replaces the record and ends earlier references to it.
  static RPG::Enemy& Enemy(int32_t id) {
    auto& table = Globals::data_enemies;
    while (table.size() < static_cast<size_t>(id)) table.push_back(nullptr);
    auto& slot = table[static_cast<size_t>(id) - 1];
    slot = std::make_unique<RPG::Enemy>();
    slot->id = id;
    slot->name = "imp";
    return *slot;
  }
  Game_Perks& P() { return party.get_perks(); }
  Game_Perks& T() { return enemies.get_perks(); }
};

TEST_F(PerkActivationTest, RandomPerksAreFreeIdsAndTheDrawingPerkSitsOutUntilTheBattleEnds) {
  // The two type 26 entries ask for 2 and 1 draws, three in total. Rank 8 admits ids 1 to 7; 1 and
  // 2 are equipped and 7 is itself a random-perk perk, so the draw has 3 to 6 to choose from.
  Perk(1, {Effect(26, {2}), Effect(26, {1})});
  Perk(2, {Effect(7, {1, 3})});
  for (int32_t id = 3; id <= 6; ++id) Perk(id, {Effect(20, {id})});
  Perk(7, {Effect(26, {1})});
  Equip(party, {1, 2});
  // A copy, not a reference, taken after equipping has filed the entries and before the draw adds
  // more. The clean-up has to arrive at exactly this state.
  const auto lists_before = P().effects_by_type;
  Online();
  P().checkPreActivationPerks_step1(8);

  const std::vector<int32_t> extra = Extra(P());
  for (size_t i = 0; i < extra.size(); ++i) {
    if (i < 3) {
      EXPECT_GE(extra[i], 3) << "not equipped, not a random-perk perk";
      EXPECT_LE(extra[i], 6);
    } else {
      EXPECT_EQ(extra[i], 0);
    }
  }
  // Perks 3 to 6 carry one type 20 entry each, so the size shows that the entries of the three
  // drawn perks were filed.
  EXPECT_EQ(P().effects_by_type[20].size(), 3u);
  EXPECT_FALSE(P().isPerkEquipped(1));
  // The pair holds the perk id and the slot it left; the clean-up needs both to put perk 1 back
  // into slot 0.
  EXPECT_EQ(P().temp_removed, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
  P().activateAll();
  EXPECT_EQ(P().total_perks.size(), 4u) << "perk 2 and the three drawn";

  P().clearDataAfterBattleEnd();
  EXPECT_EQ(Slots(P()), (std::vector<int32_t>{1, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(P().effects_by_type, lists_before);
  EXPECT_TRUE(P().temp_removed.empty());
  EXPECT_TRUE(P().drawn_effects.empty());
}

TEST_F(PerkActivationTest, TheRandomDrawEndsWhenNoIdIsLeft) {
  struct Case {
    const char* what;
    int32_t rank;
    std::vector<int32_t> equipped;
  };
  // The rank is an upper bound that is itself excluded: rank 1 admits no id and rank 2 admits id 1
  // alone. Rank 50 goes far past the three records, so there the draw has to stop because the
  // candidates run out.
  const Case cases[] = {
      {"below rank 1", 0, {1}},
      {"rank 1 leaves no id", 1, {1}},
      {"rank 2: perk 1 is equipped", 2, {1}},
      {"every other perk is equipped or draws itself", 50, {1, 2}},
  };
  // Asks for three perks, more than a case can supply, so a draw that kept trying until it was
  // satisfied would not return.
  Perk(1, {Effect(26, {3})});
  Perk(2, {Effect(7)});
  Perk(3, {Effect(26, {1})});
  Online();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Equip(party, c.equipped);
    P().checkPreActivationPerks_step1(c.rank);
    EXPECT_EQ(Extra(P()), std::vector<int32_t>(10, 0));
    EXPECT_TRUE(P().drawn_effects.empty());
    // Puts the drawing perk back and drops the record of its removal, so that the next case starts
    // from a settled unit.
    P().clearDataAfterBattleEnd();
  }
}

TEST_F(PerkActivationTest, ACopyPerkTakesAnOpponentPerkTheUnitLacks) {
  Perk(1, {Effect(20, {1})});
  Perk(2, {Effect(20, {2})});
  Perk(3, {Effect(29)});
  // Perk 4 has an ordinary entry besides its copy entry, and the party lacks it. It is still
  // passed over, because the copy entry alone rules it out.
  Perk(4, {Effect(29), Effect(20, {4})});
  Perk(5, {Effect(14, {1, 2})});
  Online();

  // Every opponent perk is equipped already or copies itself: nothing is copied.
  Equip(party, {3, 1, 2});
  Equip(enemies, {1, 2, 4});
  P().checkPreActivationPerks_step2();
  EXPECT_EQ(P().extra_perks[Game_Perks::kCopiedPerkPosition], 0);
  EXPECT_FALSE(P().isPerkEquipped(3)) << "the copy perk sits out";
  P().clearDataAfterBattleEnd();
  EXPECT_EQ(Slots(P())[0], 3);

  // Perk 1 is equipped on both sides, which leaves perk 5 as the one candidate, so the result does
  // not depend on the random draw.
  Equip(enemies, {1, 5});
  P().checkPreActivationPerks_step2();
  EXPECT_EQ(P().extra_perks[Game_Perks::kCopiedPerkPosition], 5);
  // The copied perk's entry is filed in the party's own lists under perk id 5, which is how the
  // clean-up below can find it and take it out again.
  EXPECT_EQ(P().effects_by_type[14], (std::vector<Ref>{{5, 0}}));
  P().clearDataAfterBattleEnd();
  EXPECT_TRUE(P().effects_by_type[14].empty());
  EXPECT_EQ(Slots(P()), (std::vector<int32_t>{3, 1, 2, 0, 0, 0, 0, 0}));
}

TEST_F(PerkActivationTest, SwitchOffPerksFacingEachOtherTakeOutTheDearestAndTheLowestRank) {
  // The numbers after the entries are the cost and the required rank. Type 32 goes by cost and
  // type 41 by rank. Perk 1 is the dearest on both sides at 9 and has rank 0, yet neither choice
  // falls on it, because switch-off perks are not candidates.
  Perk(1, {Effect(32)}, 9);
  Perk(2, {Effect(20)}, 5, 30);
  Perk(3, {Effect(20)}, 3, 10);
  Perk(4, {Effect(20)}, 4, 20);
  Perk(5, {Effect(20)}, 4, 15);
  Perk(6, {Effect(41)}, 1);
  Perk(7, {Effect(20)}, 1, 100);
  Equip(party, {1, 6, 2, 3});
  Equip(enemies, {1, 4, 5, 7});
  Online();
  // The party goes first, which decides the result: its perks have already left their slots when
  // the troop chooses, so the troop picks between perk 2 at cost 5 and perk 3 at cost 3.
  start_online_perks(party, enemies);
  // The party takes out the first of the two dearest (4), then the lowest rank below 100 (5, not
  // 7), and its own switch-off perks; the troop then takes out the party's dearest left (2), never
  // a switch-off perk, and its own.
  EXPECT_EQ(Slots(P()), (std::vector<int32_t>{0, 0, 0, 3, 0, 0, 0, 0}));
  EXPECT_EQ(Slots(T()), (std::vector<int32_t>{0, 0, 0, 7, 0, 0, 0, 0}));
  // The battle's list is built after the switching off, so it holds the one perk still in a slot.
  EXPECT_EQ(P().total_perks, (std::vector<int32_t>{3}));

  end_online_perks(party, enemies);
  EXPECT_EQ(Slots(P()), (std::vector<int32_t>{1, 6, 2, 3, 0, 0, 0, 0}));
  EXPECT_EQ(Slots(T()), (std::vector<int32_t>{1, 4, 5, 7, 0, 0, 0, 0}));
}

TEST_F(PerkActivationTest, StartingResourcesComeFromThePerksAlone) {
  struct Case {
    const char* what;
    std::vector<std::vector<RPG::Perk_PerkEffect>> own;  // a perk per entry
    std::vector<RPG::Perk_PerkEffect> opponents;
    std::array<int32_t, 5> expected;
    bool empty_start_told;
  };
  // In the percent case 10 with 50 % more gives 15 and 20 with 10 % more gives 22, while 0 stays
  // 0. The random range leaves out its end: 4 to 5 can give just 4, and 1 + 4 is 5. The opponent's
  // number is the share that is left, so 40 at 150 % becomes 60.
  const Case cases[] = {
      {"no starting perk: all gone, the achievements told", {{Effect(20)}}, {}, {0, 0, 0, 0, 0}, true},
      {"summed entries", {{Effect(1, {1, 2, 3, 4, 5})}, {Effect(1, {1, 1, 1, 1, 1})}}, {}, {2, 3, 4, 5, 6}, false},
      {"percent of what was given",
       {{Effect(1, {10, 20, 0, 40, 50})}, {Effect(6, {50, 10, 90, 0, 100})}},
       {},
       {15, 22, 0, 40, 100},
       false},
      {"a random amount added", {{Effect(1, {1, 1, 1, 1, 1}), Effect(31, {4, 5, 0})}}, {}, {5, 5, 5, 5, 5}, false},
      {"an inverted random range gives its start", {{Effect(31, {7, 2, 0})}}, {}, {7, 7, 7, 7, 7}, false},
      {"skipped random entries drop the base", {{Effect(1, {3, 3, 3, 3, 3}), Effect(31, {4, 5, 1})}}, {}, {0, 0, 0, 0, 0}, false},
      {"the opponent cuts to a percent",
       {{Effect(1, {10, 20, 30, 40, 50})}},
       {Effect(34, {50, 100, 0, 150, 10})},
       {5, 20, 0, 60, 5},
       false},
  };
  // The fixture's party keeps no counts, so the test brings its own pair of units and links them
  // by hand; the opponent's type 34 entry is found through that link.
  StockUnit stock{Game_Unit::kPartySide};
  StockUnit rival{Game_Unit::kTroopSide};
  stock.opponent = &rival;
  rival.opponent = &stock;
  EmptyStartListener listener;
  game_battle_rules().listener = &listener;
  Online();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both units are emptied before the records are rewritten, so that the entries are taken out
    // while the records they came from still stand.
    Equip(stock, {});
    Equip(rival, {});
    std::vector<int32_t> ids;
    for (const auto& effects : c.own) {
      const auto id = static_cast<int32_t>(ids.size()) + 1;
      Perk(id, effects);
      ids.push_back(id);
    }
    Perk(9, c.opponents);
    Equip(stock, ids);
    Equip(rival, c.opponents.empty() ? std::vector<int32_t>{} : std::vector<int32_t>{9});
    // A count of 77 in advance shows that the perks replace what the unit had instead of adding to
    // it.
    for (int32_t id = 1; id <= 6; ++id) stock.counts[id] = 77;
    listener.told = 0;
    stock.get_perks().activateAll();
    EXPECT_EQ(stock.Kinds(), c.expected);
    // The case with skipped random entries also ends with nothing, but the listener stays silent
    // there: it is told when no starting perk exists, not when the counts happen to be 0.
    EXPECT_EQ(listener.told, c.empty_start_told ? 1 : 0);
  }
  // The troop's side never tells the achievements.
  Equip(rival, {});
  // The rival now has no starting perk, the very situation that is told for the party's side.
  rival.get_perks().activateAll();
  EXPECT_EQ(listener.told, 0);
}

TEST_F(PerkActivationTest, StartingStatesReachTheSideTheyName) {
  struct Case {
    const char* what;
    std::vector<int32_t> params;  // tokens, state, side
    bool blocker;                 // perk 12 is among the holder's perks
    int32_t own_tokens;
    int32_t opponent_tokens;
  };
  // Side 0 is the holder's, 1 the opponent's and 2 both. Across to the opponent state 25 gets
  // through and state 7 does not, while the holder's own side takes either.
  const Case cases[] = {
      {"own side", {2, 7, 0}, false, 2, 0},
      {"the opponent with state 25", {1, 25, 1}, false, 0, 1},
      {"the opponent with another state: nothing", {3, 7, 1}, false, 0, 0},
      {"both sides", {1, 25, 2}, false, 1, 1},
      {"perk 12 keeps the opponent's state away", {1, 25, 2}, true, 1, 0},
  };
  TestBattler& own = Add(0);
  TestBattler& other = Add(1);
  // Perk 12 has just an unrelated type 20 entry, so its effect here hangs on the id and not on an
  // entry.
  Perk(12, {Effect(20)});
  Online();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tokens add up, so states left from the case before would spoil the expected counts.
    own.clear_states(true);
    other.clear_states(true);
    Perk(1, {Effect(5, c.params)});
    Equip(party, c.blocker ? std::vector<int32_t>{1, 12} : std::vector<int32_t>{1});
    P().activateAll();
    const int32_t state = c.params[1];
    // The power is read only when the state is present; an absent state counts as 0 tokens.
    EXPECT_EQ(own.state(state) ? own.state_power(state) : 0, c.own_tokens);
    EXPECT_EQ(other.state(state) ? other.state_power(state) : 0, c.opponent_tokens);
  }
}

TEST_F(PerkActivationTest, BattleStartSummonsAndTheMemberCopy) {
  Enemy(1);
  Enemy(2);
  Enemy(3);
  Add(1);
  TestBattler& only = Add(1);
  only.hp = 0;  // the copy takes any member
  // The first number is how many to summon: two of enemy 1, then three drawn from the ids 2 to 3.
  // The 1000 in the second place marks the member copy, which a separate method handles.
  Perk(1, {Effect(10, {2, 1, 0}), Effect(10, {3, 2, 3}), Effect(10, {1, 1000})});
  Equip(party, {1});
  Online();
  P().activateAll();
  const auto summons = P().checkForSummonPerks();
  ASSERT_EQ(summons.size(), 5u) << "the member-copy entry summons nothing";
  for (size_t i = 0; i < summons.size(); ++i) {
    const int32_t id = static_cast<const Game_Summon&>(*summons[i]).get_enemy().id;
    EXPECT_TRUE(i < 2 ? id == 1 : id == 2 || id == 3) << i << ": " << id;
  }
  EXPECT_TRUE(P().icon_growing[0]);
  Game_Battler* copied = P().checkForMemberCopyPerks();
  EXPECT_TRUE(copied == enemies.list[0] || copied == enemies.list[1]);

  // Nothing to copy, a summon of an enemy outside the database, an inverted range: no harm.
  enemies.list.clear();
  // The member copy has an empty unit to draw from, id 9 lies beyond the three records, and the
  // range 3 to 1 falls back to its start. One summon, enemy 3, is left.
  Perk(1, {Effect(10, {1, 1000}), Effect(10, {1, 9, 0}), Effect(10, {1, 3, 1})});
  Equip(party, {1});
  EXPECT_EQ(P().checkForMemberCopyPerks(), nullptr);
  const auto few = P().checkForSummonPerks();
  ASSERT_EQ(few.size(), 1u);
  EXPECT_EQ(static_cast<const Game_Summon&>(*few[0]).get_enemy().id, 3);
}

TEST_F(PerkActivationTest, StatUpgradesFollowTheirSideAndTag) {
  struct Case {
    const char* what;
    std::vector<int32_t> params;  // category, raise, hp percent, side, tag
    bool own;
    std::vector<std::string> tags;
    int32_t maxhp;
    int32_t mig;
    int32_t luk;
  };
  const std::string fighter = Game_Perks::traduciClassTag(0);
  // Half of 100 hp added gives 150, and a raise of 5 takes a stat from 10 to 15. The rows of
  // categories 3 and 4 raise their stats although the tag number is 7 and the battler carries just
  // the tag of class 0. Category 1 changes element rates, which checkStatsModifierPerks answers
  // for.
  const Case cases[] = {
      {"max hp for the own side", {0, 0, 50, 0}, true, {}, 150, 10, 10},
      {"own side only", {0, 0, 50, 0}, false, {}, 100, 10, 10},
      {"opponents only", {0, 0, 50, 1}, false, {}, 150, 10, 10},
      {"all stats with the tag", {2, 5, 0, 3, 0}, false, {fighter}, 100, 15, 15},
      {"all stats need side 3", {2, 5, 0, 2, 0}, true, {fighter}, 100, 10, 10},
      {"all stats need the tag", {2, 5, 0, 3, 0}, true, {}, 100, 10, 10},
      {"might, charisma and skill", {3, 5, 0, 3, 7}, true, {fighter}, 100, 15, 10},
      {"luck, skill and health", {4, 5, 0, 3, 7}, true, {fighter}, 100, 10, 15},
      {"element rates: nothing here", {1, 5, 50, 2}, true, {fighter}, 100, 10, 10},
  };
  Online();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The unit lists hold plain pointers into owned, so the three are emptied together before a
    // new battler is added at index 0.
    owned.clear();
    party.list.clear();
    enemies.list.clear();
    TestBattler& b = Add(c.own ? 0 : 1);
    b.tags = c.tags;
    b.base[Game_Battler::kMig] = b.base[Game_Battler::kLuk] = 10;
    b.cached_maxhp = b.hp = 100;
    // Fills the gap between the base value and 100, so the computed maximum agrees with the cached
    // one set above.
    b.maxhp_plus = 100 - b.get_base_maxhp();
    Perk(1, {Effect(27, c.params)});
    Equip(party, {1});
    P().checkForStatsUpgrade(b);
    EXPECT_EQ(b.cached_maxhp, c.maxhp);
    EXPECT_EQ(b.hp, c.maxhp);
    EXPECT_EQ(b.get_mig(), c.mig);
    EXPECT_EQ(b.get_luk(), c.luk);
    EXPECT_TRUE(P().saved_hp.empty() && P().saved_stats_order.empty()) << "test battlers are not actors";
  }
  // A summon of the holder's unit takes the own-side upgrades.
  TestBattler& summon = Add(0);
  summon.cached_maxhp = summon.hp = 40;
  // Not equipped again: the entry filed in the last case refers to the first entry of perk 1,
  // which now reads as the new one. 40 with half added is 60.
  Perk(1, {Effect(27, {0, 0, 50, 0})});
  P().checkForUpgradeSummonStats(party, summon);
  EXPECT_EQ(summon.cached_maxhp, 60);
  // The summon is now said to belong to the other unit, so an entry for the holder's own side
  // leaves it at 60.
  P().checkForUpgradeSummonStats(enemies, summon);
  EXPECT_EQ(summon.cached_maxhp, 60);
}

TEST_F(PerkActivationTest, TheCleanUpTakesOutWhatActivationAddedAndNothingElse) {
  // Perk 3 is drawn and carries the same entry as the equipped perk 2; the troop copies perk 4,
  // which the party also has equipped.
  Perk(1, {Effect(26, {1})});
  // Three perks share identical entries, so the clean-up has to tell them apart by perk id;
  // removal by equal parameters would take out an equipped perk's entry as well.
  Perk(2, {Effect(7, {5, 3})});
  Perk(3, {Effect(7, {5, 3})});
  Perk(4, {Effect(7, {5, 3}), Effect(14, {1, 2})});
  Perk(5, {Effect(29)});
  Equip(party, {1, 2, 4});
  Equip(enemies, {5, 2});
  const auto party_lists = P().effects_by_type;
  const auto troop_lists = T().effects_by_type;
  Online();
  // Rank 4 admits ids 1 to 3, and 1 and 2 are equipped, so the draw must give perk 3.
  party.get_perks().checkPreActivationPerks_step1(4);
  EXPECT_EQ(Extra(P())[0], 3);
  T().checkPreActivationPerks_step2();
  // Perk 1 has left its slot and perk 2 is equipped on both sides, so perk 4 is the one equipped
  // perk left to copy.
  EXPECT_EQ(T().extra_perks[Game_Perks::kCopiedPerkPosition], 4);
  EXPECT_EQ(T().effects_by_type[7], (std::vector<Ref>{{2, 0}, {4, 0}}));

  end_online_perks(party, enemies);
  EXPECT_EQ(P().effects_by_type, party_lists);
  EXPECT_EQ(T().effects_by_type, troop_lists) << "the troop's copied entries are gone too";
  EXPECT_EQ(P().effects_by_type[7], (std::vector<Ref>{{2, 0}, {4, 0}}));
}

TEST_F(PerkActivationTest, TheLowHpLuckGoesBackFromBattlersStillInTheBattle) {
  TestBattler& own = Add(0);
  TestBattler& other = Add(1);
  TestBattler gone;
  own.base[Game_Battler::kLuk] = other.base[Game_Battler::kLuk] = gone.base[Game_Battler::kLuk] = 10;
  own.set_luk(15);
  other.set_luk(13);
  gone.set_luk(14);
  P().low_hp_bonus_applied = {{0, true}, {1, true}, {2, true}};
  // Each entry pairs the battler with the luck it was given, which is what the clean-up subtracts:
  // 15 - 5 and 13 - 3 both return to 10. The battler named gone is in neither unit's list, so its
  // 14 stays.
  P().low_hp_luck_given = {{0, {&own, 5}}, {1, {&other, 3}}, {2, {&gone, 4}}};
  P().clearDataAfterBattleEnd();
  EXPECT_EQ(own.get_luk(), 10);
  EXPECT_EQ(other.get_luk(), 10);
  EXPECT_EQ(gone.get_luk(), 14) << "no longer a member: left alone";
  EXPECT_TRUE(P().low_hp_luck_given.empty());
  EXPECT_TRUE(P().low_hp_bonus_applied.empty());
  // The records were cleared the first time, so a second run has nothing to subtract and does not
  // bring the luck to 5.
  P().clearDataAfterBattleEnd();
  EXPECT_EQ(own.get_luk(), 10) << "taken back once";
}

TEST_F(PerkActivationTest, OutsideOnlineBattlesEveryStepIsNeutral) {
  Enemy(1);
  TestBattler& own = Add(0);
  TestBattler& other = Add(1);
  own.cached_maxhp = own.hp = 100;
  // Online() is not called, so the gate stays shut. The entries are chosen so that an open gate
  // would show at once: draws, copies, switch-offs, resources, states, summons and upgrades are
  // all there.
  Perk(1, {Effect(26, {2}), Effect(29), Effect(32), Effect(41)});
  Perk(2, {Effect(1, {5, 5, 5, 5, 5}), Effect(31, {1, 9}), Effect(5, {2, 7, 2}), Effect(10, {1, 1}), Effect(10, {1, 1000})});
  Perk(3, {Effect(27, {0, 0, 50, 2}), Effect(43), Effect(12, {9}), Effect(13), Effect(25)});
  Perk(4, {Effect(20)});
  Equip(party, {1, 2, 3});
  Equip(enemies, {4});
  StockUnit stock{Game_Unit::kPartySide};
  stock.opponent = &enemies;
  Equip(stock, {2});
  stock.counts[1] = 8;
  EmptyStartListener listener;
  game_battle_rules().listener = &listener;

  start_online_perks(party, enemies);
  stock.get_perks().activateAll();
  EXPECT_EQ(Slots(P()), (std::vector<int32_t>{1, 2, 3, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Slots(T()), (std::vector<int32_t>{4, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Extra(P()), std::vector<int32_t>(10, 0));
  // Neither emptied nor given the 5 of perk 2: outside online battles the starting resources are
  // left as they were.
  EXPECT_EQ(stock.counts[1], 8);
  EXPECT_EQ(listener.told, 0);
  EXPECT_TRUE(P().checkForSummonPerks().empty());
  EXPECT_EQ(P().checkForMemberCopyPerks(), nullptr);
  P().checkForStatsUpgrade(own);
  EXPECT_EQ(own.cached_maxhp, 100);
  P().checkForLostMember();
  EXPECT_GT(own.hp, 0);
  EXPECT_GT(other.hp, 0);
  EXPECT_FALSE(own.state(7));
  EXPECT_EQ(P().checkImprovedInitiativePerk(), 0);
  EXPECT_FALSE(P().checkForAnonClassesPerk());
  EXPECT_FALSE(P().checkForCostumesChange());
  EXPECT_EQ(P().assegnaAnonCostumeForSpecificActor(1), 0);
  EXPECT_FALSE(P().costumes_changed);
  EXPECT_TRUE(told().log_lines.empty());
  end_online_perks(party, enemies);
  EXPECT_EQ(Slots(P()), (std::vector<int32_t>{1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST_F(PerkActivationTest, AnOnlineEngineSetUpCopiesAMemberKnocksOneOutOnEachSideAndRollsEarlier) {
  Perk(1, {Effect(10, {1, 1000}), Effect(43), Effect(12, {4}), Effect(12, {3})});
  Add(0, 5);
  Add(0, 5);
  Add(1, 5);
  Add(1, 5);
  Equip(party, {1});
  Equip(enemies, {});
  // With an engine made, the gate follows the engine's own flag and not the provider's, so
  // Online() is not needed. The battlers were added first, because the engine is made on first
  // use.
  Engine().online_battle = true;
  // The perks are activated before setup(), which is where the copy, the knock-outs and the
  // initiative bonus take effect.
  start_online_perks(party, enemies);
  Engine().setup();
  ASSERT_EQ(party.summons.size(), 1u) << "a copy of an opponent member";
  auto fallen = [](const TestUnit& unit) {
    int32_t n = 0;
    for (Game_Battler* b : unit.list) n += b->get_dead() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(fallen(party), 1);
  EXPECT_EQ(fallen(enemies), 1);
  // Every party roll (at most 29) loses the summed initiative bonus.
  for (Game_Battler* b : party.list) EXPECT_LE(b->initiative, 29 - 7);
  EXPECT_LE(party.summons[0]->initiative, 29 - 7);
  EXPECT_TRUE(P().icon_growing[0]);
  end_online_perks(party, enemies);
}

TEST_F(PerkActivationTest, TheInitiativeBonusIsSummedAndLogged) {
  Perk(1, {Effect(12, {4}), Effect(12, {3})});
  Equip(party, {1});
  Online();
  P().activateAll();
  EXPECT_EQ(P().checkImprovedInitiativePerk(), 7);
  // Two entries give one log line, since the sum is reported and not its parts. The troop, without
  // such a perk, adds none.
  EXPECT_EQ(told().log_lines.size(), 1u);
  EXPECT_TRUE(P().icon_growing[0]);
  EXPECT_EQ(T().checkImprovedInitiativePerk(), 0);
  EXPECT_EQ(told().log_lines.size(), 1u);
}

}  // namespace perk_activation_test
