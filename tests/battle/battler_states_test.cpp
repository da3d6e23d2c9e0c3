// Adding, stacking, limiting, offsetting, cancelling, removing and running out of state tokens.
#include <climits>

#include "battle/game_battle_action.h"
#include "battler_fixture.h"

namespace {

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;
using battler_fixture::TestUnit;

// Each row adds one state twice and reads the powers of the tokens left. A token is one add and
// its power is the count that add brought in, so {4, 3} means two tokens holding 7 in all.
TEST_F(BattlerTest, AddAndStackUnderTheTokenLimit) {
  struct Case {
    int32_t state;
    int32_t first;
    int32_t second;
    std::vector<int32_t> powers;
    // True when the second add found room; the test reads this from remained_state_ids, where a
    // state that was already held is listed.
    bool stacked;
  };
  const Case cases[] = {
      {25, 3, 2, {1}, false},    // limit 1: the first add is cut to 1, the second finds no room
      {64, 1, 1, {1}, false},    // the rest states hold one power too
      {2, 4, 3, {4, 3}, true},   // limit 10: each add is one token
      {2, 8, 5, {8, 2}, true},   // the stack is cut to what is left under 10
      {2, 10, 1, {10}, false},   // full
      {70, 12, 1, {10}, false},  // past the end of the limit list: 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // A state id is its index plus one, so the list must be at least c.state long. The padding
    // matters for state 70, which is meant to run past the limit list and not past the database.
    while (Globals::data_states.size() < static_cast<size_t>(c.state)) {
      Globals::data_states.push_back(std::make_unique<RPG::State>());
      Globals::data_states.back()->id = static_cast<int32_t>(Globals::data_states.size());
    }
    auto battler = TestBattler::Living();
    battler->apply_state_add(c.state, c.first, nullptr);
    // The first add lists the state as added. With the lists emptied here, the checks below speak
    // of the second add alone, which must count as remained and not as added again.
    battler->clear_action_results();
    battler->apply_state_add(c.state, c.second, nullptr);
    // For the row {2, 8, 5}, 8 of 10 are held after the first add, so only 2 of the 5 asked for go
    // into the second token.
    EXPECT_EQ(Powers(*battler, c.state), c.powers);
    EXPECT_EQ(battler->remained_state_ids.empty(), !c.stacked);
    EXPECT_TRUE(battler->added_state_ids.empty());
  }
}

TEST_F(BattlerTest, AddingListsTheStateQueuesItsParticlesAndNotesTheChangeInBattle) {
  auto battler = TestBattler::Living();
  battler->apply_state_add(5, 2, nullptr);
  EXPECT_EQ(battler->added_state_ids, std::vector<int32_t>{5});
  EXPECT_EQ(battler->particle_queue, std::vector<int32_t>{5});
  EXPECT_FALSE(battler->states_changed) << "outside battle";
  // states_changed is noted only in battle, so the switch comes between the two battlers. On the
  // second one no_particles silences the queue and nothing else: the state change is still noted.
  InBattle();
  auto copy = TestBattler::Living();
  copy->no_particles = true;
  copy->apply_state_add(5, 2, nullptr);
  EXPECT_TRUE(copy->particle_queue.empty());
  EXPECT_TRUE(copy->states_changed);
}

TEST_F(BattlerTest, NothingIsAddedToTheDeadOrPastResistance) {
  auto dead = TestBattler::Living();
  dead->set_hp(0);
  // Reaching 0 hp puts the death state on the battler. Emptying the lists afterwards lets the
  // check on added_state_ids cover only the three adds that follow, one of which asks for the
  // death state a second time.
  dead->clear_action_results();
  for (int32_t id : {2, 3, Game_Battler::kDeathState}) dead->apply_state_add(id, 5, nullptr);
  EXPECT_EQ(dead->state_ids, std::vector<int32_t>{Game_Battler::kDeathState});
  EXPECT_TRUE(dead->added_state_ids.empty());

  auto resistant = TestBattler::Living();
  // Resistance is taken off the count before a token is made: 2 - 2 = 0 adds nothing, and 5 - 2 =
  // 3 gives one token of power 3.
  resistant->resist = 2;
  resistant->apply_state_add(2, 2, nullptr);
  EXPECT_FALSE(resistant->state(2));
  resistant->apply_state_add(2, 5, nullptr);
  EXPECT_EQ(Powers(*resistant, 2), std::vector<int32_t>{3});

  auto immortal = TestBattler::Living();
  immortal->immortal = true;
  immortal->apply_state_add(Game_Battler::kDeathState, 1, nullptr);
  EXPECT_FALSE(immortal->state(Game_Battler::kDeathState));
}

TEST_F(BattlerTest, OppositesOffsetAndCancel) {
  // State 10 and state 11 are opposites; the new state 10 is offset by what state 11 holds.
  State(10).offset_enabled = true;
  // Each state lists the other, but only state 10 has offset_enabled, and in every row it is state
  // 10 that arrives second. The arithmetic in the rows holds for that direction.
  State(10).offset_states = {11};
  State(11).offset_states = {10};
  struct Case {
    int32_t opposite;
    int32_t count;
    std::vector<int32_t> added;
    std::vector<int32_t> opposite_left;
  };
  const Case cases[] = {
      {2, 5, {3}, {}},  // 5 - 2 = 3 added, then 5 single removals take the opposite away
      {2, 2, {}, {}},   // cancelled: nothing added, the opposite loses 2
      {4, 1, {}, {3}},  // cancelled: the opposite loses 1
      {0, 3, {3}, {}},  // nothing to offset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    auto battler = TestBattler::Living();
    // A zero row holds no opposite at all, so the whole count of state 10 must arrive unreduced.
    if (c.opposite > 0) battler->apply_state_add(11, c.opposite, nullptr);
    battler->apply_state_add(10, c.count, nullptr);
    EXPECT_EQ(Powers(*battler, 10), c.added);
    EXPECT_EQ(Powers(*battler, 11), c.opposite_left);
    // The powers and state() must agree: once the last token of the opposite is gone, the state no
    // longer counts as held.
    EXPECT_EQ(battler->state(11), !c.opposite_left.empty());
  }
}

TEST_F(BattlerTest, AStateListedByAHeldOneIsIgnoredUnlessItCancelsItBack) {
  // At first only state 20 lists 21, and such a one-sided listing makes the held state block the
  // newcomer.
  State(20).offset_states = {21};
  auto battler = TestBattler::Living();
  battler->apply_state_add(20, 1, nullptr);
  EXPECT_TRUE(battler->state_ignore(21));
  battler->apply_state_add(21, 1, nullptr);
  EXPECT_FALSE(battler->state(21));
  // Now the listing goes both ways, so state 21 is no longer ignored. Adding it takes one token
  // from state 20, which held just one and therefore disappears.
  State(21).offset_states = {20};
  EXPECT_FALSE(battler->state_ignore(21));
  battler->apply_state_add(21, 1, nullptr);
  EXPECT_TRUE(battler->state(21));
  EXPECT_FALSE(battler->state(20)) << "the new state took one token of the first listed opposite";
}

TEST_F(BattlerTest, RemovalTakesTheOldestTokensFirst) {
  auto battler = TestBattler::Living();
  battler->apply_state_add(7, 2, nullptr);
  battler->apply_state_add(7, 2, nullptr);
  // Both tokens start with power 2, so the remaining {1} would look the same whichever of them was
  // used up first. Keeping the oldest one lets the test tell by identity which token survived.
  auto first = battler->state_tokens.at(7).front();
  // Of the 3 removed, 2 use up the oldest token and 1 comes off the next, which is left with 1.
  battler->remove_state(7, 3, nullptr);
  EXPECT_EQ(Powers(*battler, 7), std::vector<int32_t>{1});
  EXPECT_NE(battler->state_tokens.at(7).front(), first);
  battler->remove_state(7, 0, nullptr);
  EXPECT_EQ(Powers(*battler, 7), std::vector<int32_t>{1}) << "a count below 1 removes nothing";
  // A count far above what is held takes everything. The entry in state_tokens must go as well, so
  // that no empty list stays behind, and the negated id in the queue tells the particles of that
  // state to stop.
  battler->apply_state_removal(7, INT_MAX, nullptr);
  EXPECT_FALSE(battler->state(7));
  EXPECT_FALSE(battler->state_tokens.contains(7));
  EXPECT_EQ(battler->particle_queue.back(), -7);
}

TEST_F(BattlerTest, PerksKeepAStateFromBeingRemovedOnlyOnline) {
  WithParty();
  // The same removal is asked for twice with the same resisted list; only the online flag differs.
  // While it is set, the token keeps its 2 and the state is not listed as removed.
  provider().resisted_states = {7};
  auto battler = TestBattler::Living();
  battler->apply_state_add(7, 2, nullptr);
  provider().online = true;
  battler->apply_state_removal(7, 1, nullptr);
  EXPECT_EQ(Powers(*battler, 7), std::vector<int32_t>{2});
  EXPECT_TRUE(battler->removed_state_ids.empty());
  provider().online = false;
  battler->apply_state_removal(7, 1, nullptr);
  EXPECT_EQ(Powers(*battler, 7), std::vector<int32_t>{1});
}

TEST_F(BattlerTest, ExpiryDropsOneTokenAndStopsTheParticlesEvenWhenOthersRemain) {
  State(8).duration = 40;
  auto battler = TestBattler::Living();
  battler->apply_state_add(8, 1, nullptr);
  battler->apply_state_add(8, 1, nullptr);
  // Expiry names a token by its id and not by its place in the list, so both ids are read while
  // both tokens are still there.
  const int32_t first = battler->state_tokens.at(8).front()->id;
  const int32_t second = battler->state_tokens.at(8).back()->id;
  battler->apply_token_elapsed(8, first);
  EXPECT_TRUE(battler->state(8));
  EXPECT_EQ(battler->state_tokens.at(8).front()->id, second);
  // The state is listed as removed although the second token still holds it. Code that reads
  // removed_state_ids cannot conclude from it that the state is gone.
  EXPECT_EQ(battler->removed_state_ids, std::vector<int32_t>{8});
  EXPECT_EQ(battler->particle_queue.back(), -8);
  battler->apply_token_elapsed(8, first);
  EXPECT_TRUE(battler->state(8)) << "an id that names no token drops nothing";
  // The second token leaves by another call that also goes by token id; with no token left, the
  // state ends.
  battler->remove_state_token_eventlist(8, second);
  EXPECT_FALSE(battler->state(8));
}

TEST_F(BattlerTest, HeldStatesSortByPriorityAndDriveRestrictionAndStats) {
  State(3).priority = 2;
  State(4).priority = 9;
  State(4).restriction = 4;
  State(4).text_3 = "stunned";
  State(6).priority = 2;
  State(6).restriction = 1;
  State(6).param_list = {Game_Battler::kAgi};
  State(6).int_c = -5;
  State(50).param_list = {Game_Battler::kAgi};
  State(50).int_c = 2;
  auto battler = TestBattler::Living();
  // An action is set beforehand so that the test can see when it is lost: restriction 1 leaves it
  // alone, while restriction 4, which comes later with state 4, resets its kind and skill to 0.
  battler->action->kind = 1;
  battler->action->skill_id = 5;
  for (int32_t id : {6, 3, 50}) battler->apply_state_add(id, 3, nullptr);
  EXPECT_EQ(battler->get_restriction(), 1);
  EXPECT_EQ(battler->action->skill_id, 5) << "a battler that can still act keeps its action";
  EXPECT_TRUE(battler->get_silent());
  // Each state gives its int_c times the power held: state 6 gives -5 * 3 = -15 and state 50 gives
  // 2 * 3 = 6, together -9. The battle form below leaves state 50 out and stays at -15.
  EXPECT_EQ(battler->param_change_states(Game_Battler::kAgi), -9);
  EXPECT_EQ(battler->param_change_states_battle(Game_Battler::kAgi), -15);
  EXPECT_EQ(battler->get_most_important_state_text(), "");
  battler->apply_state_add(4, 1, nullptr);
  // Higher priority comes first. States 3 and 6 share priority 2 and are ordered by id, although 6
  // was added first; state 50 keeps the default priority of its record.
  EXPECT_EQ(battler->state_ids, (std::vector<int32_t>{4, 50, 3, 6}));
  EXPECT_FALSE(battler->get_movable());
  EXPECT_TRUE(battler->get_parriable());
  EXPECT_EQ(battler->action->kind, 0);
  EXPECT_EQ(battler->action->skill_id, 0);
  EXPECT_EQ(battler->get_most_important_state_text(), "stunned");
}

TEST_F(BattlerTest, AHitShowsNoStateThatItBothAddedAndRemoved) {
  State(12).offset_states = {13};
  auto battler = TestBattler::Living();
  battler->apply_state_add(13, 1, nullptr);
  // State 13 is held from before the hit. Emptying the lists here keeps that earlier add from
  // being taken for part of the hit.
  battler->clear_action_results();
  // 12 takes the held 13 away; adding 13 again is ignored while 12 lists it, but it is listed as
  // added, so 13 is shown neither way.
  Game_Battler::StateCounts add{{12, 1}, {13, 1}};
  battler->apply_state_changes(add, {}, nullptr);
  EXPECT_EQ(battler->added_state_ids, std::vector<int32_t>{12});
  EXPECT_TRUE(battler->removed_state_ids.empty());
  EXPECT_FALSE(battler->state(13));

  // The second hit starts with 12 still held. State 14 is both added and removed, so it appears in
  // neither list, while 12 is only removed and is shown as such.
  battler->clear_action_results();
  Game_Battler::StateCounts readd{{14, 1}};
  Game_Battler::StateCounts remove{{12, 1}, {14, 1}};
  battler->apply_state_changes(readd, remove, nullptr);
  EXPECT_TRUE(battler->added_state_ids.empty());
  EXPECT_EQ(battler->removed_state_ids, std::vector<int32_t>{12});
}

TEST_F(BattlerTest, RestStatesAreTrimmedAtBattleEnd) {
  State(2).clear_removes = true;
  auto battler = TestBattler::Living();
  battler->apply_state_add(2, 1, nullptr);
  battler->add_state_token_passive(Game_Battler::kRestState, 1, nullptr);
  // A token of power 0 is a worn out one. Its presence is what causes the trim, which turns {1, 0,
  // 1} into {1}; the blessed rest state below holds {1, 1} with no such token and keeps both.
  battler->add_state_token_passive(Game_Battler::kRestState, 0, nullptr);
  battler->add_state_token_passive(Game_Battler::kRestState, 1, nullptr);
  battler->add_state_token_passive(Game_Battler::kBlessedRestState, 1, nullptr);
  battler->add_state_token_passive(Game_Battler::kBlessedRestState, 1, nullptr);
  // An empty list is put in by hand, because the end of battle must also clear away entries that
  // hold no tokens.
  battler->state_tokens.insert_or_assign(30, Game_Battler::TokenList{});
  battler->remove_states_battle();
  EXPECT_FALSE(battler->state(2));
  EXPECT_FALSE(battler->state_tokens.contains(30));
  EXPECT_EQ(Powers(*battler, Game_Battler::kRestState), std::vector<int32_t>{1}) << "worn out and trimmed to 1";
  EXPECT_EQ(Powers(*battler, Game_Battler::kBlessedRestState), (std::vector<int32_t>{1, 1}))
      << "left alone while no token is worn out";
  // With true passed, both rest states go completely, including the tokens that the trim at battle
  // end had left.
  battler->restoreForBlessedRested(true);
  EXPECT_FALSE(battler->state(Game_Battler::kRestState));
  EXPECT_FALSE(battler->state(Game_Battler::kBlessedRestState));
}

TEST_F(BattlerTest, DamageShocksStatesAwayAndStateChangesCauseHate) {
  State(9).flag_f = true;
  State(Game_Battler::kShockState).flag_f = true;
  State(9).flag_a = false;
  // Adding a bad state causes this much hate per token: 3 tokens give 9 and 10 tokens give 30, the
  // two entries expected below.
  Game_Battler::hate_per_state_token_bad = 3;
  // The source's opponents are the enemies that feel hate; sides: the source 0, the target 2.
  TestUnit troop(Game_Unit::kTroopSide);
  auto enemy = TestBattler::Living();
  enemy->side = 1;
  auto hero = TestBattler::Living();
  // The first number of each hate entry is the index of the battler that caused it, here 2,
  // although the hero stands first in the party list.
  hero->set_index(2);
  party.list = {hero.get()};
  troop.list = {enemy.get()};
  party.set_opponent(&troop);
  troop.set_opponent(&party);
  provider().units = {&party, &troop};
  enemy->apply_state_add(9, 3, hero.get());
  enemy->apply_state_add(Game_Battler::kShockState, 10, hero.get());
  EXPECT_EQ(enemy->hate, (std::vector<std::array<int32_t, 2>>{{2, 9}, {2, 30}}));
  // The hate from the adds is dropped, so that what follows comes from the shock alone.
  enemy->hate.clear();
  // The shock takes one token of state 9 and all 10 of the shock state. The hate comes from the 89
  // that found no token: 89 * 3 = 267, and half of that, 133.5, is cut to 133. The token lost by
  // state 9 makes no entry.
  enemy->remove_states_shock(hero.get());
  EXPECT_EQ(Powers(*enemy, 9), std::vector<int32_t>{2});
  EXPECT_FALSE(enemy->state(Game_Battler::kShockState));
  // Removals from the other side: 3 per token, halved; 99 asked of 66 when it held 10 leaves 89
  // that found no token.
  EXPECT_EQ(enemy->hate, (std::vector<std::array<int32_t, 2>>{{2, 133}}));
}

}  // namespace
