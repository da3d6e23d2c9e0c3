// A battler choosing its own action: the conditions of its entries on itself and on its targets,
// the weighted draw among the best-rated usable entries, the default attack, and the battlers
// that get no action at all.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/game_battle_action.h"
#include "battler_fixture.h"
#include "data/enemy_action.h"
#include "data/usable_item.h"
#include "state/game_switches.h"
#include "util/random.h"

namespace {

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;
using battler_fixture::TestUnit;

// An entry that attacks; its skill id only tells the entries apart (no such skill record).
RPG::Enemy_Action Entry(int32_t tag, int32_t rating) {
  RPG::Enemy_Action entry;
  entry.kind = 0;
  entry.basic = 0;
  entry.skill_id = tag;
  entry.int_e = rating;
  return entry;
}

// A chooser on the enemy side faces two heroes in the party. The units keep plain pointers, so the
// fixture owns the battlers, and each unit must know the other before the chooser can look for
// targets among its opponents.
class ActionChoiceTest : public BattlerTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because the lines below build on the party, the world and the
    // provider that come from it.
    BattlerTest::SetUp();
    enemies.side = TestUnit::kTroopSide;
    for (int i = 0; i < 2; ++i) {
      heroes_.push_back(TestBattler::Living());
      heroes_.back()->set_index(i);
      party.list.push_back(heroes_.back().get());
    }
    chooser = TestBattler::Living();
    chooser->side = 1;
    enemies.list = {chooser.get()};
    party.set_opponent(&enemies);
    enemies.set_opponent(&party);
    provider().units = {&party, &enemies};
    // The rules go to the heroes as well as to the chooser, so this loop has to come after the
    // battlers are created.
    for (TestBattler* b : Everyone()) b->rules = &world.rules;
  }

  std::vector<TestBattler*> Everyone() {
    std::vector<TestBattler*> all{chooser.get()};
    for (auto& hero : heroes_) all.push_back(hero.get());
    return all;
  }

  // How often each entry (by its tag) is chosen over `draws` seeds; tag 0 counts no action.
  std::map<int32_t, int> Chosen(int draws) {
    // Each seed gets a fresh generator, so a choice does not depend on how many numbers the
    // earlier ones consumed, and the counts are the same on every run. The default attack is a
    // valid action and is counted under its own skill id, 1, not under 0.
    std::map<int32_t, int> counts;
    for (int seed = 0; seed < draws; ++seed) {
      world.random = Random(seed);
      chooser->make_action();
      const Game_BattleAction& action = *chooser->action;
      ++counts[action.get_valid() ? action.skill_id : 0];
    }
    return counts;
  }

  TestUnit enemies;
  std::unique_ptr<TestBattler> chooser;
  std::vector<std::unique_ptr<TestBattler>> heroes_;
};

TEST_F(ActionChoiceTest, OnlyEntriesRatedWithinTwoOfTheBestAreDrawnWeighingOneToThree) {
  // With a best rating of 9, the entry rated 9 weighs 3 and the one rated 7 weighs 1, while 5 lies
  // more than two below and drops out. Of 2000 draws, about 3/4 (1500) and 1/4 (500) are expected,
  // give or take 100.
  chooser->actions = {Entry(9, 9), Entry(7, 7), Entry(5, 5)};
  const std::map<int32_t, int> counts = Chosen(2000);
  // A missing tag is looked up with count(), since at() would throw for an entry that was never
  // chosen.
  EXPECT_EQ(counts.count(5), 0u) << "rated 5 against a best of 9";
  EXPECT_NEAR(counts.at(9), 1500, 100);
  EXPECT_NEAR(counts.at(7), 500, 100);
}

TEST_F(ActionChoiceTest, EqualRatingsSplitByListOrderAndTheDraw) {
  chooser->actions = {Entry(11, 5), Entry(12, 5)};
  const std::map<int32_t, int> counts = Chosen(2000);
  EXPECT_NEAR(counts.at(11), 1000, 100);
  EXPECT_NEAR(counts.at(12), 1000, 100);
  // Weights 3 and 3: draws 0 to 2 take the first entry.
  for (int32_t draw_seed = 0; draw_seed < 50; ++draw_seed) {
    // The probe starts from the same seed as the battler's generator and so foretells its draw.
    // This holds only while the choice takes its number as the first draw, out of the weights' sum
    // of 6: a 2 gives entry 11, a 3 gives entry 12.
    Random probe(draw_seed);
    world.random = Random(draw_seed);
    chooser->make_action();
    EXPECT_EQ(chooser->action->skill_id, probe.Next(6) < 3 ? 11 : 12);
  }
}

TEST_F(ActionChoiceTest, WithoutAUsableEntryTheBattlerAttacksTheWeakest) {
  chooser->actions = {Entry(30, -1)};
  // The second hero is made the weakest, so a default attack that simply took the first opponent
  // would fail the target check.
  heroes_[1]->set_hp(5);
  world.random = Random(3);
  chooser->make_action();
  const Game_BattleAction& action = *chooser->action;
  ASSERT_TRUE(action.get_valid());
  EXPECT_TRUE(action.get_attack());
  // Skill id 1 belongs to the default attack; tag 30 here would mean the entry rated -1 had been
  // drawn after all.
  EXPECT_EQ(action.skill_id, 1);
  EXPECT_EQ(action.target, heroes_[1].get()) << "the default entry targets the lowest hp";
}

TEST_F(ActionChoiceTest, AnIncapacitatedOrHiddenBattlerGetsNoAction) {
  chooser->actions = {Entry(9, 9)};
  State(10).restriction = 4;
  chooser->apply_state_add(10, 1, nullptr);
  EXPECT_EQ(Chosen(5).at(0), 5);
  // The state has to go before the battler is hidden, so that the second count rests on hiding
  // alone.
  chooser->remove_state(10, 1, nullptr);
  chooser->hidden = true;
  EXPECT_EQ(Chosen(5).at(0), 5);
}

TEST_F(ActionChoiceTest, ConditionKindsOnTheBattler) {
  Globals::game_switches = std::make_shared<Game_Switches>();
  Globals::game_switches->set_Item(7, true);
  State(10).restriction = 0;
  // The state is added twice so that its powers sum to 2: the row asking for power 2 holds and the
  // row asking for power 3 does not.
  chooser->apply_state_add(10, 1, nullptr);
  chooser->apply_state_add(10, 1, nullptr);  // powers 1 and 1
  chooser->turn_count = 3;
  // Half of the maximum lies inside 40 to 60 percent and outside 60 to 100, which decides the two
  // hp rows.
  chooser->set_hp(chooser->get_maxhp() / 2);
  RPG::Enemy_Action entry;
  // Each row gives a condition kind, its two parameters and the expected answer for the state set
  // up above; a 0 fills a parameter the row has no use for.
  const struct {
    const char* name;
    int32_t kind, p1, p2;
    bool holds;
  } cases[] = {
      {"no condition", 0, 0, 0, true},
      {"an unknown kind", 99, 0, 0, true},
      {"turns 2 to 4", 1, 2, 4, true},
      {"turns 3 to 1 never hold", 1, 3, 1, false},
      {"hp 40 to 60 percent", 2, 40, 60, true},
      {"hp 60 to 100 percent", 2, 60, 100, false},
      {"state 10 held", 4, 10, 0, true},
      {"state 10 with power 2", 4, 10, 2, true},
      {"state 10 with power 3", 4, 10, 3, false},
      {"switch 7 on", 6, 7, 0, true},
      {"switch 8 off", 6, 8, 0, false},
      {"one member standing", 8, 1, 0, true},
      {"a fallen member", 9, 1, 0, false},
      {"a number only actors have", 10, 0, 0, false},
      {"the lowest hp of its side", 11, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chooser->check_condition(*chooser, c.kind, c.p1, c.p2, entry), c.holds);
  }
  // The test party's highest level is 1.
  EXPECT_TRUE(chooser->check_condition(*heroes_[0], 5, 1, 0, entry));
  // The level condition holds once the highest level reaches the parameter: 1 is met by 1, but 2
  // is not.
  EXPECT_FALSE(chooser->check_condition(*heroes_[0], 5, 2, 0, entry));
}

TEST_F(ActionChoiceTest, ATargetConditionPicksOnlyTargetsThatMeetIt) {
  RPG::Enemy_Action entry = Entry(40, 5);
  entry.target_condition = 2;  // hp 0 to 50 percent
  entry.int_c = 0;
  entry.int_d = 50;
  chooser->actions = {entry};
  EXPECT_EQ(Chosen(10).count(40), 0u) << "no hero is hurt: the default attack instead";
  // A quarter of the maximum is 25 percent, inside the 0 to 50 range, and only for this hero; the
  // other stays at full hp and must not be picked under any seed.
  heroes_[0]->set_hp(heroes_[0]->get_maxhp() / 4);
  for (int seed = 0; seed < 20; ++seed) {
    world.random = Random(seed);
    chooser->make_action();
    // The default attack would also aim at this hero, as the one with the lowest hp, so the skill
    // id must be checked before the target means anything.
    ASSERT_EQ(chooser->action->skill_id, 40);
    EXPECT_EQ(chooser->action->target, heroes_[0].get());
  }
}

}  // namespace
