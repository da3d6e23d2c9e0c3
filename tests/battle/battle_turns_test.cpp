// Turns that hold through everything that files or moves them: forced reactions, extra turns from
// kills, revivals, battlers that cannot choose, guards and late filings. Every battler standing
// keeps exactly one turn entry, and the battle clock keeps moving.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/battle_perk_hooks.h"
#include "battle/game_battle_action.h"
#include "data/enemy.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "battle/token.h"
#include "engine_fixture.h"

namespace {

using engine_fixture::EngineTest;
using engine_fixture::TestBattler;
using Type = BattleEvent_Type;

class BattleTurnsTest : public EngineTest {
 protected:
  // Battlers, and whatever states they enter the battle with, have to be in place before this
  // call, because setup files the first turns: it gives one to a battler that stands and none to
  // one that starts fallen.
  Scene_BattleHeadless& Running() {
    Scene_BattleHeadless& battle = Engine();
    battle.setup();
    return battle;
  }

  // How many entries of a type the battler holds on the timeline.
  int32_t Held(const TestBattler& battler, Type type) {
    // Timeline entries name their battler by battle_index, so the count matches on that index and
    // on the type together.
    const auto filed = Timeline();
    return static_cast<int32_t>(std::count_if(filed.begin(), filed.end(), [&](const Filed& f) {
      return f.battler == battler.battle_index && f.type == type;
    }));
  }

  // Files an entry for a battler before every other one.
  static void FileFirst(Scene_BattleHeadless& battle, Type type, const TestBattler& battler, int32_t param,
                        int32_t token) {
    // Half the earliest key sorts before every entry as long as that key is above zero: with 8.0
    // in front the new entry goes to 4.0. The timeline must not be empty, since at(0) would throw.
    const float key = battle.timeline.at(0).first / 2.0f;
    auto entry = std::make_shared<Game_BattleEvent>(key, battler.battle_index, type, param);
    // For a forced skill this holds the battle index of the battler it is aimed at, or -1 when
    // there is none.
    entry->token = token;
    battle.battle_event_list_add(key, entry);
  }
};

TEST_F(BattleTurnsTest, ADeathSkillThatFindsNoTargetPassesWithoutAnAction) {
  TestBattler& hero = Add(0);
  Add(0);
  TestBattler& foe = Add(1);
  Skill(7, 13).base_damage = 10;  // the source of what happened: there is none for a death skill
  Scene_BattleHeadless& battle = Running();
  ASSERT_EQ(Held(foe, Type::BattlerTurn), 1);
  FileFirst(battle, Type::ForcedSkill, foe, 7, -1);
  battle.BattleEventList_Process();
  // Next_actor runs just when the forced entry left a battler active, so the checks below see the
  // battle after the skill had its chance to act.
  if (battle.active_battler) battle.next_actor();
  EXPECT_EQ(battle.active_battler, nullptr);
  EXPECT_EQ(Held(foe, Type::SkillEffect), 0) << "the foe acted on its own";
  EXPECT_EQ(Held(foe, Type::SkillReturn), 0);
  // The forced entry must not use up the foe's regular turn, which was filed by setup and still
  // stands.
  EXPECT_EQ(Held(foe, Type::BattlerTurn), 1);
  EXPECT_EQ(hero.get_hp(), hero.get_maxhp());
}

TEST_F(BattleTurnsTest, ACounterAimedAtAFallenBattlerPassesWithoutAnAction) {
  TestBattler& hero = Add(0);
  TestBattler& fallen = Add(0);
  TestBattler& foe = Add(1);
  Skill(7, 1).base_damage = 10;
  Scene_BattleHeadless& battle = Running();
  fallen.set_hp(0);
  // The timeline has to catch up with the death first, as FileFirst takes its key from whatever
  // entry is then in front.
  battle.BattleEventList_Update();
  // The counter names the fallen battler although the hero still stands. It has to lapse rather
  // than pick the hero instead, which the hero's full hp confirms at the end.
  FileFirst(battle, Type::ForcedSkill, foe, 7, fallen.battle_index);
  battle.BattleEventList_Process();
  if (battle.active_battler) battle.next_actor();
  EXPECT_EQ(battle.active_battler, nullptr);
  EXPECT_EQ(Held(foe, Type::SkillEffect), 0) << "the foe acted on its own";
  EXPECT_EQ(Held(foe, Type::BattlerTurn), 1);
  EXPECT_EQ(hero.get_hp(), hero.get_maxhp());
}

TEST_F(BattleTurnsTest, AReactionFiledLateInABattleFindsAFreeKey) {
  // From time 256 on a step of 0.00001 no longer changes a single-precision key.
  TestBattler& hero = Add(0);
  TestBattler& foe = Add(1);
  RPG::Skill& counter = Skill(7, 13);
  counter.skill_kind = 1;
  counter.trigger = {0, 0, 0, 1};
  counter.int_z = RPG::Skill::kForcedKind;
  Scene_BattleHeadless& battle = Running();
  // Neighbouring floats lie about 0.00003 apart at 300 and about 0.0005 apart at 5000, so adding
  // 0.00001 rounds back to the same key at both times.
  for (const float late : {300.0f, 5000.0f}) {
    SCOPED_TRACE(late);
    // With the timeline emptied, the two blocking entries and the reaction are all that can be on
    // it, hence the size of 3 below.
    battle.timeline.clear();
    battle.now = late;
    // This is the very next float after the current time, so no key fits between the two blocking
    // entries and the reaction has to get past both.
    const float taken = std::nextafter(late, 1e9f);
    battle.battle_event_list_add(late, std::make_shared<Game_BattleEvent>(late, 0, Type::StateRemoval));
    battle.battle_event_list_add(taken, std::make_shared<Game_BattleEvent>(taken, 0, Type::StateRemoval));
    battle.execute_interrupt_effect(&hero, {&foe}, foe, counter);
    const auto filed = Timeline();
    ASSERT_EQ(filed.size(), 3u);
    EXPECT_EQ(filed[2].type, Type::ForcedSkill) << "filed after the entries it found taken";
    EXPECT_GT(filed[2].key, taken);
  }
}

TEST_F(BattleTurnsTest, ABattlerThatStartsFallenGetsOneTurnWhenRevived) {
  Add(0);
  TestBattler& fallen = Add(0);
  Add(1);
  // Writing hp directly and adding the state by hand makes the battler fallen from the outset,
  // without the death handling of set_hp.
  fallen.hp = 0;
  fallen.add_state(Game_Battler::kDeathState, 1, nullptr);
  Scene_BattleHeadless& battle = Running();
  EXPECT_EQ(Held(fallen, Type::BattlerTurn), 0);
  // Raising hp above zero lifts the death state; the update that follows then files the turn that
  // setup left out.
  fallen.set_hp(10);
  ASSERT_FALSE(fallen.get_dead());
  battle.BattleEventList_Update();
  EXPECT_EQ(Held(fallen, Type::BattlerTurn), 1);
}

TEST_F(BattleTurnsTest, BerserkAndConfusedBattlersAttackOnTheirTurn) {
  for (const int32_t restriction : {2, 3}) {
    SCOPED_TRACE(restriction);
    // Each round needs a battle of its own. Without dropping the engine and emptying both lists,
    // the four battlers of the first round would still be there in the second.
    engine_.reset();
    party.list.clear();
    enemies.list.clear();
    TestBattler& hero = Add(0);
    TestBattler& ally = Add(0);
    TestBattler& foe = Add(1, 300);  // the foe's turn comes first
    TestBattler& other = Add(1);
    State(40).restriction = restriction;
    foe.add_state_token_passive(40, 1, nullptr);
    ASSERT_EQ(foe.get_restriction(), restriction);
    Scene_BattleHeadless& battle = Running();
    bool attacked = false;
    // The cap of 50 steps turns a foe that never acts into a failed check instead of an endless
    // loop. A SkillReturn entry is the sign that it has acted.
    for (int step = 0; step < 50 && !attacked; ++step) {
      battle.update_battle_step();
      attacked = Held(foe, Type::SkillReturn) > 0;
    }
    EXPECT_TRUE(attacked) << "it never acted";
    EXPECT_TRUE(foe.action->get_attack());
    const std::vector<Game_Battler*>& aimed = foe.action->targets;
    ASSERT_EQ(aimed.size(), 1u);
    // Restriction 2 sends the attack against the party, restriction 3 against the foe's own side,
    // where the foe itself is also a valid target.
    if (restriction == 2)
      EXPECT_TRUE(aimed.front() == &hero || aimed.front() == &ally);
    else
      EXPECT_TRUE(aimed.front() == &foe || aimed.front() == &other);
    EXPECT_EQ(Held(foe, Type::BattlerTurn), 0) << "its next turn comes with the return";
  }
}

TEST_F(BattleTurnsTest, AGuardChosenFromTheActionListLastsAsLongAsThePartysGuard) {
  Add(0);
  TestBattler& foe = Add(1);
  RPG::Enemy_Action guard;
  guard.kind = Game_BattleAction::kBasic;
  guard.basic = Game_BattleAction::kGuard;
  guard.int_e = 5;
  // With the guard as the sole entry, make_action has nothing else to choose from the list.
  foe.actions = {guard};
  Scene_BattleHeadless& battle = Running();
  foe.make_action();
  ASSERT_TRUE(foe.action->get_guard());
  EXPECT_EQ(foe.action->guard_length, Game_BattleAction::kGuardLength);
  // The engine's duration is checked as well as the stored length, because a guard without its
  // length would put the foe's next turn at the wrong time.
  EXPECT_FLOAT_EQ(battle.get_action_duration(&foe), 10.0f);
}

TEST_F(BattleTurnsTest, AFallenBattlerKeepsNoTickEntriesAndATickDoesNotRaiseIt) {
  TestBattler& hero = Add(0);
  Add(0);
  Add(1);
  State(40).duration = 60;
  State(40).hp_slip = -1;  // healing over time
  // The state has to survive the death. Otherwise its entries would vanish along with it, and the
  // test would not show that falling is enough to remove them.
  State(40).clear_removes = false;
  auto token = hero.add_state_token_passive(40, 1, nullptr);
  token->duration = 6.0f;
  token->interval = 1.0f;
  token->tick_amount = 5;
  // The token's times were written directly after it was added, so the flag is raised by hand to
  // have its timeline entries rebuilt from them.
  hero.states_changed = true;
  Scene_BattleHeadless& battle = Running();
  ASSERT_GT(Held(hero, Type::SlipDamage), 0);
  hero.set_hp(0);
  ASSERT_TRUE(hero.get_dead());
  battle.BattleEventList_Update();
  EXPECT_EQ(Held(hero, Type::SlipDamage), 0);
  EXPECT_EQ(Held(hero, Type::StateRemoval), 0);
  // The tick is called directly, as if its entry were already being carried out. A heal of 5 on 0
  // hp would lift the battler above zero, and that normally revives.
  hero.slip_damage_effect(40, token->id);
  EXPECT_TRUE(hero.get_dead()) << "a tick raised it";
}

TEST_F(BattleTurnsTest, NothingBookedInAnEarlierBattleCarriesOver) {
  TestBattler& hero = Add(0);
  Add(1);
  // Both flags are raised before setup, which has to lower them again.
  hero.death_booked = true;
  hero.extra_turn_due = true;
  Running();
  EXPECT_FALSE(hero.death_booked) << "it would block the next postponed death";
  EXPECT_FALSE(hero.extra_turn_due);
}

TEST_F(BattleTurnsTest, TheStageHearsOfEveryEnemyTurn) {
  TestBattler& hero = Add(0);
  TestBattler& foe = Add(1);
  hero.actor = true;
  Scene_BattleHeadless& battle = Running();
  // A reference, so it goes on showing the turns reported while the battle runs.
  const std::vector<Game_Battler*>& told_of = told().enemy_turns;
  for (int i = 0; i < 200 && foe.turn_count < 3; ++i) battle.update_battle_step();
  ASSERT_GE(foe.turn_count, 3);
  // The turn count can run one ahead of the turns taken, so a count of 3 vouches for two reports,
  // not three.
  EXPECT_GE(std::count(told_of.begin(), told_of.end(), &foe), 2);
  EXPECT_EQ(std::count(told_of.begin(), told_of.end(), &hero), 0) << "a party member's sprite stays";
}

}  // namespace
