// What an action brings besides its hits: a second strike from the perks, the repeat of the
// battle's last skill, and the common event a skill calls.
#include <memory>

#include "battle/battle_perk_hooks.h"
#include "battle/game_battle_action.h"
#include "engine_fixture.h"

namespace {

using engine_fixture::EngineTest;
using engine_fixture::TestBattler;
using Type = BattleEvent_Type;

// Perks that strike twice with every action.
class DoubleStrike : public BattlePerkHooks {
 public:
  // The answer is yes for every action, so the difference between the two passes of the test can
  // only come from the engine's online flag.
  bool checkForDoubleSlash(Game_Unit&, const Game_BattleAction&) override { return true; }
};

class ActionExecutionTest : public EngineTest {
 protected:
  // The engine set up with an empty timeline at time 10, `user` acting.
  Scene_BattleHeadless& ActingAt10(TestBattler& user) {
    // Setting up files the battlers' opening turns, so the timeline is cleared after it and not
    // before. What a test then finds there was filed by the action alone.
    Scene_BattleHeadless& battle = Engine();
    battle.setup();
    battle.timeline.clear();
    battle.now = 10.0f;
    battle.active_battler = &user;
    return battle;
  }
};

TEST_F(ActionExecutionTest, ADoubleStrikeAddsASecondHitBeforeTheReturnInOnlineBattlesOnly) {
  TestBattler& user = Add(0);
  Add(1);
  DoubleStrike perks;
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    Scene_BattleHeadless& battle = ActingAt10(user);
    battle.perks = &perks;
    battle.online_battle = online;
    user.action->set_attack();
    battle.execute_action_targeting(*user.action);
    const auto filed = Timeline();
    std::vector<Type> types;
    for (const auto& f : filed) types.push_back(f.type);
    // The second strike is one more skill effect placed ahead of the return, not an entry after
    // it.
    const std::vector<Type> expected =
        online ? std::vector<Type>{Type::TriggeredEffects, Type::SkillEffect, Type::SkillEffect, Type::SkillReturn}
               : std::vector<Type>{Type::TriggeredEffects, Type::SkillEffect, Type::SkillReturn};
    ASSERT_EQ(types, expected);
    // Entries are spaced 0.001 apart starting at 10.001, so the return, the last of them, sits at
    // 10.003 with three entries and at 10.004 with four.
    EXPECT_NEAR(filed.back().key, online ? 10.004f : 10.003f, 1e-5f);
    // The engine is dropped so that the next pass builds a new one. The action belongs to the
    // battler and outlives the engine, so its planned events are emptied by hand.
    engine_.reset();
    user.action->planned_events.clear();
  }
}

TEST_F(ActionExecutionTest, ARepeatingSkillTakesTheLastSkillUnlessThatOneCannotServe) {
  TestBattler& user = Add(0);
  Add(1);
  RPG::Skill& repeat = Skill(1, 1);
  repeat.int_z = RPG::Skill::kCopyKind;
  repeat.occasion = 1;
  RPG::Skill& fire = Skill(2, 1);
  fire.occasion = 1;
  RPG::Skill& revive = Skill(3, 9);  // fallen allies: none is down
  revive.occasion = 1;
  // When the last skill can serve, the action takes its id and keeps the repeating skill's id as
  // its own: 2 and 1 for fire. With no target for the last skill, or no last skill at all, the
  // action stays skill 1 and the own id stays 0.
  const struct {
    const RPG::Skill* last;
    int32_t skill_id, own_skill_id;
  } cases[] = {{&fire, 2, 1}, {&revive, 1, 0}, {nullptr, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last ? c.last->id : 0);
    Scene_BattleHeadless& battle = ActingAt10(user);
    battle.last_skill_used = c.last;
    // Clearing first keeps the ids the previous row left on the action from reaching this one.
    user.action->clear();
    user.action->set_skill(1);
    battle.execute_action_targeting(*user.action);
    EXPECT_EQ(user.action->skill_id, c.skill_id);
    EXPECT_EQ(user.action->own_skill_id, c.own_skill_id);
    engine_.reset();
  }
}

TEST_F(ActionExecutionTest, ASkillCallsItsCommonEvent) {
  TestBattler& user = Add(0);
  Add(1);
  RPG::Skill& call = Skill(1, 1);
  call.occasion = 1;
  call.common_event_id = 7;
  Scene_BattleHeadless& battle = ActingAt10(user);
  user.action->set_skill(1);
  battle.execute_action_targeting(*user.action);
  // Comparing the whole list also proves that the event is called once and not once per entry of
  // the action.
  EXPECT_EQ(told().common_events, std::vector<int32_t>{7});
}

}  // namespace
