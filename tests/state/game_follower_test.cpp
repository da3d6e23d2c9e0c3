// Followers: the count with the extra follower and its expiry, hiding, and the move list that
// makes each follower repeat the player's steps one step later than the one in front of it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "party_fixture.h"
#include "util/clock.h"

namespace {

using Followers = PartyMapFixture;

// Three heroes walk behind the leader and the extra follower comes last, which makes four
// followers and four entries in the move list.
TEST_F(Followers, EachFollowerRepeatsThePlayersStepOneStepLaterThanTheOneInFront) {
  AddAll({1, 2, 3, 4});
  variables().set_extra_follower(7);
  // The qualified name runs the base class's moveto, bypassing any override in the player's class.
  player().Game_Character::moveto(5, 5);
  for (int i = 0; i < 4; ++i) party().update_followers();
  ASSERT_EQ(party().followers.size(), 4u);
  ASSERT_EQ(party().move_list.size(), 4u);
  EXPECT_EQ(follower(3).get_actor(), 7);

  // Each row pairs what the party is told about a step with the same step as a call on a
  // character, so both can be played side by side.
  const struct {
    int32_t code;
    Game_MoveListElement::Parameter param;
    void (*move)(Game_Character&);
  } steps[] = {
      {6, true, [](Game_Character& c) { c.move_right(true); }},
      {2, true, [](Game_Character& c) { c.move_down(true); }},
      {3, {}, [](Game_Character& c) { c.move_lower_right(); }},
      {Game_MoveListElement::kJump, std::vector<int32_t>{2, 0}, [](Game_Character& c) { c.jump(2, 0); }},
      {4, false, [](Game_Character& c) { c.move_left(false); }},
      {8, true, [](Game_Character& c) { c.move_up(true); }},
      {7, {}, [](Game_Character& c) { c.move_upper_left(); }},
  };
  // The leader's steps, walked by a stand-in so that only the party records them.
  Game_Character leader;
  leader.through = true;
  leader.moveto(5, 5);
  // trail[n] is the leader's tile after n steps, with the start at index 0.
  std::vector<std::pair<int32_t, int32_t>> trail = {{5, 5}};
  for (const auto& step : steps) {
    // The step has to be recorded before update_followers runs, since that call walks the
    // followers along the list.
    party().update_move(step.code, step.param);
    step.move(leader);
    trail.emplace_back(leader.x, leader.y);
    party().update_followers();
    const size_t made = trail.size() - 1;
    for (size_t k = 0; k < 4; ++k) {
      // Follower k is k + 1 steps behind. After step 3, follower 0 is at trail[2], follower 1 at
      // trail[1], and followers 2 and 3 are still at the start.
      const size_t at = made > k + 1 ? made - k - 1 : 0;
      EXPECT_EQ(std::make_pair(follower(k).x, follower(k).y), trail[at]) << "step " << made << " follower " << k;
    }
    // The newest step stays at the front of the list.
    EXPECT_EQ(party().move_list.front()->code, step.code);
  }
}

TEST_F(Followers, TheExtraFollowerLeavesWhenItsTimeHasPassed) {
  Common::Time::systemClock().Update();
  AddAll({1, 2, 3});
  variables().set_extra_follower(7);
  // Variable 188 holds the moment the extra follower leaves, in total seconds of play; here that
  // is an hour ahead.
  variables().set_Item(188, Globals::getTotalTimeSeconds() + 3600);
  party().update_followers();
  ASSERT_EQ(party().followers.size(), 3u);
  EXPECT_EQ(follower(2).get_actor(), 7);
  EXPECT_EQ(follower(2).character_name, "sheet7");

  // One second past the limit is enough: the next update drops the follower and clears both the
  // actor and the time.
  variables().set_Item(188, Globals::getTotalTimeSeconds() - 1);
  party().update_followers();
  EXPECT_EQ(party().followers.size(), 2u);
  EXPECT_EQ(variables().get_extra_follower(), -1);
  EXPECT_EQ(variables().get_Item(188), 0);
  EXPECT_EQ(party().calc_follower_count(), 2);
}

// Either cause hides the followers by itself, so switch 2 is turned off again before the player is
// made transparent.
TEST_F(Followers, FollowersHideWithThePlayerOrSwitchTwoAndGatherOnMoveto) {
  AddAll({1, 2, 3});
  player().Game_Character::moveto(4, 4);
  party().update_followers();
  EXPECT_FALSE(follower(0).transparent);
  EXPECT_EQ(follower(1).get_actor(), 3);
  switches().set_Item(2, true);
  party().update_followers();
  EXPECT_TRUE(follower(1).transparent);
  switches().set_Item(2, false);
  player().transparent = true;
  party().update_followers();
  EXPECT_TRUE(follower(0).transparent);

  // A step is left pending on purpose. moveto_party must drop it, or the followers would walk it
  // from their new tile; the list shrinks to one null entry.
  party().update_move(6, true);
  party().moveto_party(9, 2);
  for (size_t k = 0; k < 2; ++k) EXPECT_EQ(std::make_pair(follower(k).x, follower(k).y), std::make_pair(9, 2));
  EXPECT_EQ(party().move_list.size(), 1u);
  EXPECT_EQ(party().move_list.front(), nullptr);
}

TEST_F(Followers, AFollowerWithNoActorWalksWithoutAGraphicAndDrawsAtThePlayersLevel) {
  Game_Follower nobody;
  EXPECT_TRUE(nobody.through);
  nobody.character_name = "left over";
  // Without an actor, setup() wipes the name set above, while movement still works.
  nobody.setup();
  EXPECT_EQ(nobody.character_name, "");
  EXPECT_EQ(nobody.priority_type, 0);
  nobody.moveto(3, 3);
  nobody.move_right(true);
  EXPECT_EQ(nobody.x, 4);
  EXPECT_EQ(nobody.get_screen_z(), player().get_screen_z());
  EXPECT_EQ(Game_Follower(2).character_name, "sheet2");
}

TEST_F(Followers, ANullFollowerClearsTheStepsOfThoseBehindIt) {
  AddAll({1, 2, 3, 4});
  for (int i = 0; i < 3; ++i) party().update_followers();
  // Gives everyone the same step to the right, so a follower that stays put can only have had its
  // step cleared.
  for (auto& step : party().move_list) step = std::make_unique<Game_MoveListElement>(6, true);
  // A null entry breaks the chain: follower 0 in front still walks, while entries 1 and 2 are
  // cleared and follower 2 stands still.
  party().followers[1].reset();
  const int32_t last_x = follower(2).x;
  party().move_party();
  EXPECT_NE(party().move_list[0], nullptr);
  EXPECT_EQ(party().move_list[1], nullptr);
  EXPECT_EQ(party().move_list[2], nullptr);
  EXPECT_EQ(follower(2).x, last_x);
  // Comparing with follower 2's column works because all followers start on the same one.
  EXPECT_EQ(follower(0).x, last_x + 1);
}

}  // namespace
