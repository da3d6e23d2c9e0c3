// Death and revival through hp: the death state, what the listener hears, the postponing perk, and what
// dies with the battler.
#include <climits>

#include "battler_fixture.h"

namespace {

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;

TEST_F(BattlerTest, HpZeroAddsTheDeathStateAndHpAboveZeroRemovesIt) {
  InBattle();
  // Both are references to the listener's lists, so each later size check sees the calls made up
  // to that point.
  const std::vector<Game_Battler*>& died = told().died;
  const std::vector<Game_Battler*>& revived = told().revived;
  auto battler = TestBattler::Living();

  // Hp below zero is clamped, so -7 ends as 0 and counts as a normal death.
  battler->set_hp(-7);
  EXPECT_EQ(battler->hp, 0);
  EXPECT_TRUE(battler->get_dead());
  EXPECT_EQ(battler->state_ids, std::vector<int32_t>{Game_Battler::kDeathState});
  EXPECT_EQ(battler->added_state_ids, std::vector<int32_t>{Game_Battler::kDeathState});
  EXPECT_EQ(died.size(), 1u);
  battler->set_hp(0);
  EXPECT_EQ(died.size(), 1u) << "a dead battler does not die again";

  // No separate revival call is needed: set_hp with a value above zero removes the state, its
  // tokens included, and tells the listener.
  battler->set_hp(5);
  EXPECT_EQ(battler->hp, 5);
  EXPECT_FALSE(battler->state(Game_Battler::kDeathState));
  EXPECT_TRUE(battler->state_tokens.empty());
  EXPECT_EQ(revived.size(), 1u);
  EXPECT_TRUE(battler->states_changed);
}

TEST_F(BattlerTest, ImmortalAndHiddenBattlersAtZeroHp) {
  auto battler = TestBattler::Living();
  battler->immortal = true;
  battler->set_hp(0);
  EXPECT_FALSE(battler->state(Game_Battler::kDeathState));
  EXPECT_FALSE(battler->get_dead());
  EXPECT_TRUE(battler->get_exist());
  // Immortality has to go first, as it keeps the death state away at 0 hp.
  battler->immortal = false;
  battler->hidden = true;
  battler->forced_death();
  EXPECT_TRUE(battler->state(Game_Battler::kDeathState)) << "hidden battlers still die";
  // The state alone does not make get_dead true: a hidden battler carries it and yet counts
  // neither as dead nor as existing.
  EXPECT_FALSE(battler->get_dead());
  EXPECT_FALSE(battler->get_exist());
}

TEST_F(BattlerTest, RecoverAllNeitherKillsNorRevivesByItself) {
  auto battler = TestBattler::Living();
  battler->set_hp(0);
  // Unlike set_hp, recovery refills hp without lifting the death state, which leaves 50 hp and the
  // state side by side.
  battler->recover_all();
  EXPECT_EQ(battler->hp, 50);
  EXPECT_TRUE(battler->state(Game_Battler::kDeathState)) << "the death state is not cleared on recovery";
  // The same mark that lets death clear a state lets recovery clear it, the death state included.
  State(Game_Battler::kDeathState).clear_removes = true;
  battler->recover_all();
  EXPECT_FALSE(battler->state(Game_Battler::kDeathState));
}

TEST_F(BattlerTest, DeathClearsMarkedStatesAndOneBlessedRestToken) {
  State(2).clear_removes = true;
  State(3).clear_removes = false;
  auto battler = TestBattler::Living();
  battler->apply_state_add(2, 3, nullptr);
  battler->apply_state_add(3, 1, nullptr);
  battler->apply_state_add(Game_Battler::kBlessedRestState, 1, nullptr);
  // Emptying the results here leaves removed_state_ids to show just what the death removes.
  battler->clear_action_results();
  battler->set_hp(0);
  EXPECT_FALSE(battler->state(2));
  EXPECT_TRUE(battler->state(3));
  EXPECT_FALSE(battler->state(Game_Battler::kBlessedRestState));
  // The order matters to this comparison: the marked state goes first, then blessed rest, whose
  // single token was all it had.
  EXPECT_EQ(battler->removed_state_ids, (std::vector<int32_t>{2, Game_Battler::kBlessedRestState}));
}

// The unit whose perks postpone a death once per battle.
class PostponedDeathTest : public BattlerTest {
 protected:
  void SetUp() override {
    BattlerTest::SetUp();
    WithParty();
    provider().perk_effects = {Game_Battler::kDeathPostponingPerk};
  }
  // These references are bound when the fixture is built, before SetUp, and follow the lists as
  // the battler rules add to them.
  const std::vector<int32_t>& activated = provider().activated;
  const std::vector<Game_Battler*>& booked = told().booked;
};

TEST_F(PostponedDeathTest, FirstDropInBattleIsBookedTheSecondKills) {
  InBattle();
  auto battler = TestBattler::Living();
  // The perk turns the drop to 0 into 1 hp and books the death, so the battler stands without the
  // death state.
  battler->set_hp(0);
  EXPECT_EQ(battler->hp, 1);
  EXPECT_FALSE(battler->state(Game_Battler::kDeathState));
  EXPECT_TRUE(battler->death_booked);
  EXPECT_EQ(booked, std::vector<Game_Battler*>{battler.get()});
  EXPECT_EQ(activated, std::vector<int32_t>{Game_Battler::kDeathPostponingPerk});

  // With death_booked already set, the perk does not step in again and the battler dies for good,
  // which is why the listener still holds one booking.
  battler->set_hp(0);
  EXPECT_EQ(battler->hp, 0);
  EXPECT_TRUE(battler->state(Game_Battler::kDeathState));
  EXPECT_FALSE(battler->death_booked) << "death resets the booking";
  EXPECT_EQ(booked.size(), 1u);
}

TEST_F(PostponedDeathTest, NoPostponementOutsideBattleOrForForcedDeath) {
  auto battler = TestBattler::Living();
  battler->set_hp(0);
  EXPECT_TRUE(battler->state(Game_Battler::kDeathState));
  // From here on a plain drop to 0 would be postponed, so the second death shows that forced_death
  // passes the perk by.
  InBattle();
  auto forced = TestBattler::Living();
  forced->forced_death();
  EXPECT_TRUE(forced->state(Game_Battler::kDeathState));
  EXPECT_TRUE(booked.empty());
}

TEST_F(BattlerTest, RemovingTheDeathStateAtZeroHpRevivesOnceAtOneHp) {
  InBattle();
  auto battler = TestBattler::Living();
  auto healer = TestBattler::Living();
  healer->actor = true;
  battler->set_hp(0);
  battler->clear_action_results();
  // Removing the state raises hp to 1, and hp above zero itself removes the state, so each step
  // could set off the other. One revival, one removed id and one -1 in the particle queue show
  // that it happens once.
  battler->apply_state_removal(Game_Battler::kDeathState, 1, healer.get());
  EXPECT_EQ(battler->hp, 1);
  EXPECT_FALSE(battler->state(Game_Battler::kDeathState));
  EXPECT_EQ(told().revived.size(), 1u);
  EXPECT_EQ(battler->removed_state_ids, std::vector<int32_t>{Game_Battler::kDeathState});
  EXPECT_EQ(std::count(battler->particle_queue.begin(), battler->particle_queue.end(), -1), 1);
  EXPECT_EQ(healer->resurrections, 1) << "the healer's statistics still count the resurrection";
}

}  // namespace
