// How actions, deaths and pre-turn casts become timeline entries, and the order of held states.
#include <memory>

#include "battle/battle_perk_hooks.h"
#include "battle/comparers.h"
#include "battle/game_battle_action.h"
#include "engine_fixture.h"

namespace {

using engine_fixture::EngineTest;
using engine_fixture::TestBattler;
using Type = BattleEvent_Type;

TEST_F(EngineTest, AnActionIsLaidOutAsReactionsHitsAndReturnInACleanSpan) {
  TestBattler& user = Add(0);
  Add(1);
  Add(1);
  // Scope 6 draws three targets at random, so there are three hits although only two foes stand,
  // and one of them is hit more than once.
  Skill(1, 6).occasion = 1;
  Scene_BattleHeadless& battle = Engine();
  battle.setup();
  battle.timeline.clear();
  battle.now = 10.0f;
  // This turn lies in the middle of the span from 10.001 to 10.005 that the action needs. It has
  // to be moved behind the return, or it would run between the hits.
  battle.battle_event_list_add(10.003f, std::make_shared<Game_BattleEvent>(10.003f, 1, Type::BattlerTurn));
  battle.active_battler = &user;
  user.action->set_skill(1);
  battle.execute_action_targeting(*user.action);
  const auto filed = Timeline();
  ASSERT_EQ(filed.size(), 6u);
  const Type order[] = {Type::TriggeredEffects, Type::SkillEffect, Type::SkillEffect, Type::SkillEffect,
                        Type::SkillReturn, Type::BattlerTurn};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(filed[i].type, order[i]) << i;
    EXPECT_NEAR(filed[i].key, 10.0f + 0.001f * static_cast<float>(i + 1), 1e-5f) << i;
  }
  EXPECT_EQ(filed[5].type, Type::BattlerTurn);
  EXPECT_GT(filed[5].key, filed[4].key);
  // The action remembers its own five entries; the turn that was moved aside is not among them.
  EXPECT_EQ(user.action->planned_events.size(), 5u);
  EXPECT_EQ(user.action->targets.size(), 3u);
}

TEST_F(EngineTest, ADeadBattlerLeavesTheTimeline) {
  Add(0);
  TestBattler& foe = Add(1);
  Scene_BattleHeadless& battle = Engine();
  battle.setup();
  foe.set_hp(0);
  // The fall goes through set_hp, which the engine answers by setting the turn time to never and
  // taking the battler's entries out of the timeline.
  EXPECT_EQ(foe.next_turn_time, Scene_BattleBase::kNever);
  for (const auto& filed : Timeline()) EXPECT_NE(filed.battler, foe.battle_index);
  EXPECT_EQ(told().died.size(), 1u);  // the engine passes the death on

  // A revived battler comes back 6 units (at constitution 0) after the last turn.
  battle.last_turn_time = 2.0f;
  foe.set_hp(5);
  // The wait counts from the last turn: 2 + 6 = 8.
  EXPECT_EQ(foe.next_turn_time, 8.0f);
  EXPECT_EQ(Timeline().back().battler, foe.battle_index);
}

// Perks that cast one attack of a battler at a target before the first turn they are asked about.
class PreTurnCast : public BattlePerkHooks {
 public:
  // Both battlers are kept by reference and must outlive the perks.
  PreTurnCast(Game_Battler& caster_battler, Game_Battler& target_battler)
      : caster(caster_battler), target(target_battler) {}
  size_t checkForPreTurnSkillCast(Game_Unit&, int32_t,
                                  std::vector<std::unique_ptr<Game_BattleAction>>& casts) override {
    // Only the first question yields a cast; without the counter a new one would be offered each
    // time the engine asks, and the turn might never come. The result is the number of casts
    // added, and the list takes ownership of them.
    if (asked++ > 0) return 0;
    auto action = std::make_unique<Game_BattleAction>(&caster);
    action->set_attack();
    action->targets = {&target};
    casts.push_back(std::move(action));
    return 1;
  }
  Game_Battler& caster;
  Game_Battler& target;
  int asked = 0;
};

TEST_F(EngineTest, APreTurnCastLandsBeforeTheTurn) {
  TestBattler& caster = Add(0);
  TestBattler& foe = Add(1);
  Scene_BattleHeadless& battle = Engine();
  battle.setup();
  battle.timeline.clear();
  caster.next_turn_time = 1.0f;
  battle.AddBattlerTurn(caster);
  battle.now = 0.5f;
  PreTurnCast perks(caster, foe);
  battle.perks = &perks;
  const int32_t hp = foe.get_hp();
  battle.BattleEventList_Process();  // files the cast at 0.95, between now and the turn, and carries it out
  EXPECT_TRUE(battle.pre_turn_cast_done);
  EXPECT_LT(foe.get_hp(), hp);
  EXPECT_NEAR(battle.now, 0.95f, 1e-6f) << "the clock never goes back for a cast";
  // The first call used up the cast alone, and the turn is still filed.
  ASSERT_EQ(Timeline().size(), 1u);
  EXPECT_EQ(Timeline().front().type, Type::BattlerTurn);
  battle.BattleEventList_Process();
  // The second call reaches the turn itself: it lowers the flag again and makes the caster the
  // active battler.
  EXPECT_FALSE(battle.pre_turn_cast_done);
  EXPECT_EQ(battle.active_battler, &caster);
}

TEST_F(EngineTest, StatesSortByPriorityThenId) {
  State(5).priority = 9;
  State(3).priority = 2;
  State(7).priority = 2;
  // A higher priority comes first, so state 5 with 9 leads. States 3 and 7 tie at 2 and go by the
  // lower id, which sorts 7, 3, 5 into 5, 3, 7.
  EXPECT_LT(Comparers::stateComparer(5, 3), 0);
  EXPECT_GT(Comparers::stateComparer(7, 3), 0);
  EXPECT_EQ(Comparers::stateComparer(3, 3), 0);
  TestBattler& battler = Add(0);
  battler.state_ids = {7, 3, 5};
  battler.sort_states();
  EXPECT_EQ(battler.state_ids, (std::vector<int32_t>{5, 3, 7}));
}

}  // namespace

namespace {

TEST_F(EngineTest, AChangedTurnIsRefiledAtTheBattlersNewTime) {
  TestBattler& battler = Add(0);
  Scene_BattleHeadless& battle = Engine();
  battle.battlers = {&battler};
  battler.next_turn_time = 5.0f;
  battle.AddBattlerTurn(battler);
  battler.next_turn_time = 3.0f;
  // The entry is still filed under 5.0 at this point; the flag tells the update to look at the
  // battler's new time.
  battler.turn_changed = true;
  battle.BattleEventList_Update();
  ASSERT_EQ(Timeline().size(), 1u);
  EXPECT_EQ(Timeline().front().key, 3.0f);
  // The event carries its own time besides the key it is filed under, and the two must move
  // together.
  EXPECT_EQ(battle.timeline.at(0).second->get_turno(), 3.0f);
  EXPECT_FALSE(battler.turn_changed);
}

TEST_F(EngineTest, AForcedSkillRunsAtOnceWithoutCostingATurn) {
  TestBattler& user = Add(0);
  TestBattler& foe = Add(1);
  Skill(1, 1).base_damage = 10;
  Scene_BattleHeadless& battle = Engine();
  battle.setup();
  battle.timeline.clear();
  // Both turns wait at 5.0, well after the forced skill at 1.5, so the skill is reached first.
  user.next_turn_time = foe.next_turn_time = 5.0f;
  battle.AddBattlerTurn(user);
  battle.AddBattlerTurn(foe);
  battle.now = 1.0f;
  auto forced = std::make_shared<Game_BattleEvent>(1.5f, user.battle_index, Type::ForcedSkill, 1);
  // The token carries the battle index of the target here, while the last constructor argument is
  // the id of the skill.
  forced->token = foe.battle_index;
  battle.battle_event_list_add(1.5f, forced);
  const int32_t hp = foe.get_hp();
  while (Timeline().front().type != Type::BattlerTurn) battle.BattleEventList_Process();
  EXPECT_LT(foe.get_hp(), hp);
  EXPECT_TRUE(user.action->forcing);
  EXPECT_TRUE(user.action->reaction);
  // The user's time and turn count are unchanged and both turns are still filed, so the forced
  // skill took nothing from its schedule.
  EXPECT_EQ(user.next_turn_time, 5.0f);
  EXPECT_EQ(user.turn_count, 1);
  EXPECT_EQ(Timeline().size(), 2u);
}

}  // namespace
