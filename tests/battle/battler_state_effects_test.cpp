// Damage over time, token durations, passive-skill tokens and the particles of states.
#include "battler_fixture.h"

namespace {

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;

// A token with a given tick amount, of a state whose tick multipliers are set.
int32_t TickingToken(Game_Battler& battler, int32_t state_id, int32_t tick_amount) {
  // The tick amount is overwritten after the token is made, so the test and not the state's own
  // data decides it. The id is returned because damage over time is applied to one token, not to a
  // whole state.
  auto token = battler.add_state_token_passive(state_id, 1, nullptr);
  token->tick_amount = tick_amount;
  return token->id;
}

// State 2 acts on hp alone and state 3 on mp alone, each with multiplier 1, so the tick is the
// exact change. The maxima are 50: at 40 hp a tick of -30 stops at 50, and at 20 hp a tick of 50
// stops at 1, whereas mp has no such floor above 0.
TEST_F(BattlerTest, DamageOverTimeNeverKills) {
  State(2).hp_slip = 1;
  State(3).mp_slip = 1;
  struct Case {
    int32_t state;
    int32_t tick;
    int32_t hp;
    int32_t mp;
    int32_t hp_after;
    int32_t mp_after;
  };
  const Case cases[] = {
      {2, 50, 20, 50, 1, 50},    // stops at 1 hp
      {2, 50, 1, 50, 1, 50},     // at 1 hp a positive tick does nothing
      {2, 5, 20, 50, 15, 50},    //
      {2, -30, 40, 50, 50, 50},  // a negative tick heals, up to the maximum
      {3, 70, 20, 50, 20, 0},    // mp may drop to 0
      {3, -4, 20, 0, 20, 4},     // and be regained from 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    // A new battler for each case keeps tokens and losses of earlier cases out.
    auto battler = TestBattler::Living();
    battler->set_hp(c.hp);
    battler->set_mp(c.mp);
    battler->slip_damage_effect(c.state, TickingToken(*battler, c.state, c.tick));
    EXPECT_EQ(battler->hp, c.hp_after);
    EXPECT_EQ(battler->mp, c.mp_after);
    EXPECT_FALSE(battler->state(Game_Battler::kDeathState));
  }
}

TEST_F(BattlerTest, TicksActOnlyOnTheirOwnTokenAndShowNumbersOnlyWithASprite) {
  State(2).hp_slip = 2;
  // A reference to the listener's list, so numbers shown later appear in it without asking again.
  const std::vector<std::array<int32_t, 2>>& numbers = told().numbers;
  auto battler = TestBattler::Living();
  TickingToken(*battler, 2, 10);
  const int32_t second = TickingToken(*battler, 2, 3);
  battler->slip_damage_effect(2, second);
  // The second token's 3 is doubled by the state's multiplier to 6, and 50 - 6 = 44. Had the first
  // token ticked too, 20 more would be gone.
  EXPECT_EQ(battler->hp, 44);
  EXPECT_EQ(battler->hp_damage, 6);
  EXPECT_TRUE(numbers.empty());
  battler->sprite = SpriteStandIn();
  battler->slip_damage_effect(2, second);
  battler->slip_damage_effect(2, TickingToken(*battler, 2, -4));
  // The tick before the sprite was set is not made up for. The number is shown without its sign,
  // and the second value tells damage (1) from healing (0): -4 * 2 is shown as 8 with 0.
  EXPECT_EQ(numbers, (std::vector<std::array<int32_t, 2>>{{6, 1}, {8, 0}}));
}

// Constitution 100 gives a factor of 2, which divides the time of a harmful token and multiplies
// that of a beneficial one: 4 becomes 2 or 8.
TEST_F(BattlerTest, ConstitutionShortensHarmfulAndLengthensBeneficialTokens) {
  TestBattler battler;
  battler.base[Game_Battler::kCons] = 100;
  EXPECT_EQ(battler.calc_state_token_duration(4.0f, false), 2.0f);
  EXPECT_EQ(battler.calc_state_token_duration(4.0f, true), 8.0f);
}

TEST_F(BattlerTest, PassiveSkillsGiveTokensToTheUserOrTheWholeUnit) {
  // The list gets its full size first, because the helper below stores each skill at its id minus
  // one.
  Globals::data_skills.resize(3);
  const auto passive = [](int32_t id, int32_t scope, std::vector<int32_t> states, std::vector<int32_t> mode) {
    auto skill = std::make_unique<RPG::Skill>();
    skill->id = id;
    skill->skill_kind = 1;
    skill->scope = scope;
    skill->state_set = std::move(states);
    skill->int_list_b = std::move(mode);
    Globals::data_skills[static_cast<size_t>(id) - 1] = std::move(skill);
  };
  passive(1, 11, {30, 31}, {1});  // on the user
  passive(2, 8, {32}, {1, 0});    // on every member of the unit
  passive(3, 11, {33}, {0});      // not permanent
  State(32).battler_duration = true;
  State(32).duration = 60;
  auto user = TestBattler::Living();
  auto ally = TestBattler::Living();
  user->level = 50;
  user->skills_id = {1, 2, 3};
  // The unit-wide skill reaches the ally through the party, so the party has to be placed and
  // filled before the passive effects are added.
  WithParty();
  party.list = {user.get(), ally.get()};
  // The user already holds state 30 by ordinary means. The passive skill must then add a second
  // token beside it, giving powers 2 and 1, and not merge with the first.
  user->apply_state_add(30, 2, nullptr);

  user->add_Skill_Passive_Effects();
  EXPECT_EQ(user->state_ids, (std::vector<int32_t>{30, 31, 32}));
  EXPECT_EQ(Powers(*user, 30), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(ally->state_ids, std::vector<int32_t>{32});
  // The caster's level scales the unit-wide token: level 50 halves the time (6 * 0.5 + 0.01).
  EXPECT_EQ(ally->state_tokens.at(32).front()->duration, 3.01f);
  EXPECT_TRUE(ally->state_tokens.at(32).front()->from_passive);
  // The single entry in each list comes from the ordinary state 30 added before.
  EXPECT_TRUE(user->added_state_ids.size() == 1 && user->particle_queue.size() == 1) << "passive tokens are not shown";

  // Each battler drops its own passive tokens, so the ally is cleared separately from the caster.
  // The ordinary token of power 2 stays, and a state whose last token goes is no longer held.
  user->remove_Skill_Passive_Effects();
  ally->remove_Skill_Passive_Effects();
  EXPECT_EQ(user->state_ids, std::vector<int32_t>{30});
  EXPECT_EQ(Powers(*user, 30), std::vector<int32_t>{2});
  EXPECT_TRUE(ally->state_ids.empty());
  EXPECT_TRUE(ally->state_tokens.empty());

  user->set_hp(0);
  user->add_Skill_Passive_Effects();
  EXPECT_FALSE(user->state(31)) << "the dead get no passive tokens";
}

TEST_F(BattlerTest, StateParticlesRunOnlyForABattlerWithASprite) {
  Globals::data_particles.push_back(std::make_unique<RPG::Particle_Data>());
  Globals::data_particle_generators.push_back(std::make_unique<RPG::Particle_Generator_Data>());
  // State 2 refers to the records just added, while state 3 is left without particles, so its
  // queue entry is handled with no visible result.
  State(2).int_j = 1;
  State(2).int_k = 1;
  const std::vector<int32_t>& started = told().particles_started;
  const std::vector<int32_t>& stopped = told().particles_stopped;
  auto battler = TestBattler::Living();
  battler->apply_state_add(2, 1, nullptr);
  battler->apply_state_add(3, 1, nullptr);
  battler->apply_state_removal(2, 1, nullptr);
  battler->Update();
  EXPECT_TRUE(started.empty());
  // The queue holds 2, 3 and -2: a positive id for a state added and a negative one for a state
  // removed.
  EXPECT_EQ(battler->particle_queue.size(), 3u) << "a headless battle never handles the queue";

  battler->sprite = SpriteStandIn();
  // Three frames use up the three entries, and the fourth runs on an empty queue. An entry is
  // checked against the states held when its turn comes, not when it was queued.
  for (int frame = 0; frame < 4; ++frame) battler->Update();
  // One entry a frame: 2 is no longer held at its first entry, 3 has no particles, -2 stops 2.
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(stopped, std::vector<int32_t>{2});
  battler->apply_state_add(2, 1, nullptr);
  battler->Update();
  // This time the state is still held when its entry is handled, so its particles start in the
  // very next frame.
  EXPECT_EQ(started, std::vector<int32_t>{2});
  EXPECT_TRUE(battler->particle_queue.empty());
}

}  // namespace
