// The party: members and their limit, the leader variable, the leader bonus, the temporary leader,
// experience sharing, the passive-skill refresh, the clean-up after a battle and the all-dead rule.
#include <gtest/gtest.h>

#include <vector>

#include "map/game_player.h"
#include "state/battler_fractions.h"
#include "state/game_temp.h"
#include "world_fixture.h"

namespace {

class PartyTest : public WorldFixture {
 protected:
  Game_Party& party() { return *Globals::game_party; }
  // Takes an actor id, not a place in the party, so it finds the same actor however the order
  // changes.
  Game_Actor& Actor(int32_t id) { return *Globals::game_actors->get_Item(id); }
  void AddAll(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) party().add_actor(id);
  }
};

// Eight members is the limit: actor 9 finds the party full, and the second 1 is a duplicate as
// well. Index 8 is one past the last member and gives null. Once everyone is removed, the leader
// variable falls to 0, the lowest level reads 1000 and the name is the one for an empty party.
TEST_F(PartyTest, MembersAreLimitedAndUniqueAndSetTheLeaderVariable) {
  AddAll({2, 1, 3, 4, 5, 6, 7, 8, 9, 1});
  EXPECT_EQ(party().actors, (std::vector<int32_t>{2, 1, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(variables().get_Item(1), 2);
  EXPECT_EQ(variables().get_Item(60), 11);
  EXPECT_EQ(party().member(8), nullptr);
  for (int32_t id : {2, 1, 3, 4, 5, 6, 7, 8}) party().remove_actor(id);
  EXPECT_EQ(variables().get_Item(1), 0);
  EXPECT_EQ(party().get_min_level(), 1000);
  EXPECT_EQ(party().get_name(), Game_Party::kEmptyPartyName);
}

TEST_F(PartyTest, EmptyPartyIsAllDeadOnlyInBattle) {
  EXPECT_FALSE(party().get_all_dead());
  temp().set_in_battle(true);
  EXPECT_TRUE(party().get_all_dead());
  party().add_actor(1);
  EXPECT_FALSE(party().get_all_dead());
  // Points are set to 0 without adding the death state, so the rule is seen to go by the points
  // alone.
  Actor(1).hp = 0;
  EXPECT_TRUE(party().get_all_dead());
}

TEST_F(PartyTest, LeaderBonusFollowsTheLeader) {
  AddAll({1, 2, 3, 4});
  // Each entry pairs a parameter with an amount. The leader's bonus reaches every member, the
  // leader included.
  Actor(1).leader_bonus_list = {{Game_Battler::kHea, 10}, {9, 50}};
  Actor(3).leader_bonus_list = {{Game_Battler::kAgi, 4}};
  // The lists were changed after the members joined, so the bonuses have to be applied again.
  party().actor_reset_leader_passive();
  for (int32_t id : {1, 2, 3, 4}) EXPECT_EQ(Actor(id).hea_plus, 10) << id;
  Actor(2).set_hp(Actor(2).get_maxhp() / 2);
  // The share of the maximum is taken while the first leader's bonus is still on; after the leader
  // changes, actor 2 must hold the same share of its new maximum.
  const float before = static_cast<float>(Actor(2).hp) / static_cast<float>(Actor(2).get_maxhp());

  // Places 2 and 3 change, giving 1, 2, 4, 3: the leader stays, and so do the bonus and the leader
  // variable.
  party().switch_order(2, 3);
  EXPECT_EQ(Actor(4).hea_plus, 10);
  EXPECT_EQ(variables().get_Item(1), 1);

  // The map player takes on the new leader's character sheet, so one is needed from here on; it is
  // reset at the end because it is global.
  Globals::game_player = std::make_shared<Game_Player>();
  party().switch_order(0, 2);
  EXPECT_EQ(party().actors, (std::vector<int32_t>{4, 2, 1, 3}));
  // From 4, 2, 1, 3 this puts actor 3 in front, so the first leader's bonus goes and the agility
  // bonus of 4 comes to all four.
  party().switch_order(0, 3);
  for (int32_t id : {1, 2, 3, 4}) {
    EXPECT_EQ(Actor(id).hea_plus, 0) << id;
    EXPECT_EQ(Actor(id).agi_plus, 4) << id;
  }
  EXPECT_EQ(Actor(2).hp, BattlerFractions::Scaled(before, Actor(2).get_maxhp(), 0.5));
  EXPECT_EQ(variables().get_Item(1), 3);
  EXPECT_EQ(Globals::game_player->character_name, "sheet3");
  Globals::game_player.reset();
}

TEST_F(PartyTest, TemporaryLeaderReturnsAfterItsFrames) {
  AddAll({1, 2, 3});
  // Actor 1 already leads, so the order stays as it is, but its place is still noted as 0.
  party().set_temp_leader(1, 50);
  EXPECT_EQ(party().temp_leader_index, 0);
  // The later call replaces the earlier one: actor 3 trades places with actor 1, and the 50 frames
  // no longer count, as actor 3 still leads after 299 updates. The 300th puts the order back and
  // sets the index to -1.
  party().set_temp_leader(3, 300);
  EXPECT_EQ(party().actors, (std::vector<int32_t>{3, 2, 1}));
  for (int frame = 0; frame < 299; ++frame) party().Update();
  EXPECT_EQ(party().actors.front(), 3);
  party().Update();
  EXPECT_EQ(party().actors, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(party().temp_leader_index, -1);
}

TEST_F(PartyTest, ExperienceIsSharedWithTheLeaderBonus) {
  AddAll({1, 2, 3});
  EXPECT_EQ(party().make_exp(50), (std::vector<int32_t>{69, 66, 66}));
  EXPECT_EQ(party().make_exp(10)[0], 14);
  Actor(2).change_level(30, false);
  // At level 30 actor 2 receives nothing, and its share is not handed on: the others still get 69
  // and 66.
  EXPECT_EQ(party().make_exp(50), (std::vector<int32_t>{69, 0, 66}));
  EXPECT_EQ(party().get_max_level(), 30);
  EXPECT_EQ(party().get_min_level(), 1);
}

TEST_F(PartyTest, PassiveRefreshKeepsProportionsAndOneHp) {
  Globals::data_states[1]->param_list = {Game_Battler::kHea};
  Globals::data_states[1]->int_c = 100;
  AddAll({1, 2, 3});
  // The tokens are marked as passive though no skill grants them, so the refresh takes them away
  // and the maximum drops from 306 to 53.
  for (int32_t id : {1, 2, 3}) Actor(id).add_state_token_passive(2, 1, nullptr)->from_passive = true;
  ASSERT_EQ(Actor(3).get_maxhp(), 306);
  Actor(1).hp = 1;
  Actor(2).hp = 0;
  Actor(3).hp = 306;
  party().update_passive_skills_states();
  EXPECT_EQ(Actor(1).cached_maxhp, 53);
  // One point of 306 is about 0.17 of 53, which would come to 0; a living member is kept at 1,
  // while a fallen one stays at 0.
  EXPECT_EQ(Actor(1).hp, 1);
  EXPECT_EQ(Actor(2).hp, 0);
  EXPECT_EQ(Actor(3).hp, 53);

  // A refresh that changes no maximum changes no points (15 of 53 through a single-precision
  // fraction comes back as 14).
  party().update_passive_skills_states();
  Actor(1).hp = 15;
  // One below the maximum where there is room, so that a loss or a refill would both show.
  Actor(1).mp = Actor(1).cached_maxmp > 1 ? Actor(1).cached_maxmp - 1 : Actor(1).mp;
  const int32_t mp = Actor(1).mp;
  // Repeated so that a point lost on each refresh would add up.
  for (int i = 0; i < 5; ++i) party().update_passive_skills_states();
  EXPECT_EQ(Actor(1).hp, 15);
  EXPECT_EQ(Actor(1).mp, mp);
}

TEST_F(PartyTest, BattleRecoveryRaisesFallenMembers) {
  AddAll({1, 2});
  Actor(1).hp = 0;
  Actor(1).add_state(Game_Battler::kDeathState, 1, nullptr);
  Actor(2).hp = 0;
  // A hidden member is passed over by the recovery and stays at 0.
  Actor(2).hidden = true;
  party().battle_recovery();
  EXPECT_EQ(Actor(1).hp, 1);
  EXPECT_FALSE(Actor(1).state(Game_Battler::kDeathState)) << "standing, it must be able to act again";
  EXPECT_FALSE(Actor(1).get_dead());
  EXPECT_EQ(Actor(2).hp, 0);
  ASSERT_NE(Actor(1).action, nullptr);
}

TEST_F(PartyTest, AMemberThatFellInAnOnlineBattleGetsItsHpBackWithoutTheDeathState) {
  AddAll({1});
  Actor(1).hp = 20;
  party().start_online_battle();
  Actor(1).hp = 0;
  // Both the points and the death state belong to the online battle; giving back the 20 points
  // alone would leave a member with points that is still marked as dead.
  Actor(1).add_state(Game_Battler::kDeathState, 1, nullptr);
  party().restore_actor_data_after_online_battle();
  EXPECT_EQ(Actor(1).hp, 20);
  EXPECT_FALSE(Actor(1).state(Game_Battler::kDeathState));
}

TEST_F(PartyTest, AMemberFallenBeforeAnOnlineBattleEntersItStanding) {
  AddAll({1});
  Actor(1).hp = 0;
  Actor(1).add_state(Game_Battler::kDeathState, 1, nullptr);
  // Keeps the fallen condition aside and fills the member up, so the restore below has to bring
  // back the 0 points and the death state together.
  party().start_online_battle();
  EXPECT_EQ(Actor(1).hp, Actor(1).get_maxhp());
  EXPECT_FALSE(Actor(1).state(Game_Battler::kDeathState)) << "at full hp it must be able to fall again";
  // Afterwards it is fallen again, as it was before.
  party().restore_actor_data_after_online_battle();
  EXPECT_EQ(Actor(1).hp, 0);
  EXPECT_TRUE(Actor(1).state(Game_Battler::kDeathState));
}

}  // namespace
