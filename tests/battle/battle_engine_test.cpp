// The engine's set-up, initiative, action durations and turn flow.
#include <memory>

#include "battle/battle_perk_hooks.h"
#include "battle/game_battle_action.h"
#include "battle/game_battle_log.h"
#include "battle/game_perks.h"
#include "data/usable_item.h"
#include "engine_fixture.h"

namespace {

using engine_fixture::EngineTest;
using engine_fixture::TestBattler;
using Type = BattleEvent_Type;

// A seed whose first draw of Next(20) is `roll`.
int32_t SeedRolling(int32_t roll) {
  // The search has no upper limit, so the roll must lie between 0 and 19; any other value would
  // never be drawn and the loop would not find a seed.
  for (int32_t seed = 1;; ++seed) {
    if (Random(seed).Next(20) == roll) return seed;
  }
}

// Perks that sell turns at a percentage.
class TurnSale : public BattlePerkHooks {
 public:
  // The value is the percentage of the normal duration that the turn still costs, so 50 halves it.
  int32_t checkForTurnSales(Game_Unit&, Game_Battler&) override { return 50; }
};

TEST_F(EngineTest, PerkLinesReachTheBattleLogWhenTheBattleShowsOne) {
  Add(0);
  Add(1);
  Scene_BattleHeadless& battle = Engine();
  const Game_Perks& perks = party.get_perks();
  perks.log_perk_argument("Momentum");
  EXPECT_TRUE(told().log_lines.empty()) << "the engine keeps the lines to its own log";
  Game_BattleLog log;
  battle.battle_log = &log;
  // The first line was not kept for a log attached later, so exactly one line is expected after
  // this call.
  perks.log_perk_argument("Momentum");
  ASSERT_EQ(log.get_lines(), 1);
  EXPECT_NE(log.lines.front().find("Momentum"), std::string::npos) << log.lines.front();
}

TEST_F(EngineTest, InitiativeFifteenWithAgilityHundredStartsAtThreeQuarters) {
  TestBattler& battler = Add(0, 100);
  // Initiative is 10 plus a draw below 20, so a roll of 5 gives 15. Agility 100 halves the waiting
  // time, and ten points make one time unit: 15 / 2 / 10 = 0.75.
  Scene_BattleBase& engine = Engine(SeedRolling(5));
  Sides();
  engine.RollInit({&battler});
  EXPECT_EQ(battler.initiative, 15);
  EXPECT_EQ(battler.next_turn_time, 0.75f);

  // A side caught by the other's first strike starts 30 later before the speed factor, once.
  enemies.first_strike = true;
  *random_ = Random(SeedRolling(5));
  engine.RollInit({&battler});
  EXPECT_EQ(battler.initiative, 45);
  EXPECT_EQ(battler.next_turn_time, 2.25f);
  // The flag is used up by the roll, so the delay cannot be charged a second time.
  EXPECT_FALSE(enemies.first_strike);
  party.first_strike = true;  // striking first changes nothing for the striker
  *random_ = Random(SeedRolling(5));
  engine.RollInit({&battler});
  EXPECT_EQ(battler.next_turn_time, 0.75f);
}

TEST_F(EngineTest, ActionDurationsByKind) {
  TestBattler& battler = Add(0);
  Sides();
  Skill(1, 1, 30);
  Skill(2, 1, 0);
  // Item ids follow the order of adding and start at 1: item 1 has speed 0 and item 2 has speed
  // 25.
  for (int32_t speed : {0, 25}) {
    Globals::data_items.push_back(std::make_unique<RPG::Item>());
    Globals::data_items.back()->speed = speed;
  }
  Scene_BattleBase& engine = Engine();
  TurnSale sale;
  // Each row holds a function that puts one kind of action on the battler, and the duration
  // expected at full price and on sale.
  struct Case {
    const char* what;
    void (*choose)(Game_BattleAction&);
    float plain;
    float on_sale;
  };
  // A speed above 0 lasts a tenth of its value, so 30 gives 3.0 and 25 gives 2.5. Speed 0 falls
  // back to 6.0, which the sale leaves alone, as it does the length of a guard and the 1.0 of an
  // empty action.
  const Case cases[] = {
      {"attack", [](Game_BattleAction& a) { a.set_attack(); }, 4.0f, 2.0f},
      {"guard keeps its own length", [](Game_BattleAction& a) { a.set_guard(10); }, 10.0f, 10.0f},
      {"skill of speed 30", [](Game_BattleAction& a) { a.set_skill(1); }, 3.0f, 1.5f},
      {"skill of speed 0", [](Game_BattleAction& a) { a.set_skill(2); }, 6.0f, 6.0f},
      {"item of speed 0", [](Game_BattleAction& a) { a.set_item(1); }, 6.0f, 6.0f},
      {"item of speed 25", [](Game_BattleAction& a) { a.set_item(2); }, 2.5f, 1.25f},
      {"nothing", [](Game_BattleAction&) {}, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The action is emptied first because the last row chooses nothing and must not find the item
    // of the row before it.
    battler.action->clear();
    c.choose(*battler.action);
    engine.perks = &sale;
    EXPECT_FLOAT_EQ(engine.get_action_duration(&battler), c.on_sale);
    BattlePerkHooks neutral;
    engine.perks = &neutral;
    EXPECT_FLOAT_EQ(engine.get_action_duration(&battler), c.plain);
  }
  EXPECT_EQ(engine.get_action_duration(nullptr), 1.0f);
}

TEST_F(EngineTest, TheNextTurnFollowsTheDurationAtTheBattlersSpeed) {
  TestBattler& slow = Add(0, 0);
  TestBattler& fast = Add(1, 100);
  Skill(1, 1, 30);
  Scene_BattleBase& engine = Engine();
  engine.battlers = {&slow, &fast};
  // The battler list is filled by hand instead of by setup(), so the second battler's index has to
  // be set here to match its place in the list.
  fast.battle_index = 1;
  for (TestBattler* battler : {&slow, &fast}) {
    battler->next_turn_time = 10.0f;
    battler->action->set_skill(1);
    engine.active_battler = battler;
    engine.set_active_battler_next_turn();
  }
  // A skill of speed 30 takes 3 units: agility 0 pays them in full, 10 + 3 = 13, and agility 100
  // pays half, 10 + 1.5 = 11.5.
  EXPECT_FLOAT_EQ(slow.next_turn_time, 13.0f);
  EXPECT_FLOAT_EQ(fast.next_turn_time, 11.5f);
  EXPECT_EQ(slow.turn_count, 2);

  // The extra-turn perk skips one scheduling.
  engine.skip_next_turn = true;
  // The fast battler is still the active one from the loop. The call only uses up the flag: its
  // time stays at 11.5 and no third entry is filed.
  engine.set_active_battler_next_turn();
  EXPECT_FALSE(engine.skip_next_turn);
  EXPECT_FLOAT_EQ(fast.next_turn_time, 11.5f);
  EXPECT_EQ(Timeline().size(), 2u);
}

TEST_F(EngineTest, SetupFilesEveryBattlersFirstTurnAndAnswersForItsBattlers) {
  TestBattler& a = Add(0);
  TestBattler& b = Add(1);
  TestBattler& c = Add(1);
  {
    Scene_BattleHeadless& engine = Engine(5);
    engine.setup();
    ASSERT_EQ(engine.battlers.size(), 3u);
    EXPECT_EQ(c.battle_index, 2);
    for (Game_Battler* battler : engine.battlers) {
      EXPECT_EQ(battler->turn_count, 1);
      // Initiative is 10 plus a draw from 0 to 19, hence 10 to 29.
      EXPECT_GE(battler->initiative, 10);
      EXPECT_LT(battler->initiative, 30);
    }
    EXPECT_EQ(Timeline().size(), 3u);
    // While the engine runs, its units are the battlers' sides.
    EXPECT_EQ(b.get_friends_unit(), &enemies);
    EXPECT_EQ(a.get_opponents_unit(), &enemies);
    EXPECT_EQ(engine.deferred_actions.size(), 5u);
  }
  // The battlers outlive the engine, so its end must take back the rules and the units it gave
  // them, or they would point at something that is gone.
  engine_.reset();
  EXPECT_EQ(a.rules, nullptr);
  EXPECT_EQ(b.get_friends_unit(), nullptr);
}

TEST_F(EngineTest, ARestrictedActorAttacksOnItsOwnWithoutCommandSelection) {
  State(4).restriction = 2;
  TestBattler& actor = Add(0);
  Add(1);
  Scene_BattleHeadless& engine = Engine();
  engine.setup();
  engine.active_battler = &actor;
  actor.state_ids.push_back(4);
  // A guard is chosen beforehand, so the attack found afterwards must have been set by the engine
  // because of the restriction.
  actor.action->set_guard(10);
  engine.process_action_active_battler();
  EXPECT_TRUE(actor.action->get_attack());
  // No active battler is left, which shows that the turn was carried through and is not waiting
  // for a command.
  EXPECT_EQ(engine.active_battler, nullptr);
  EXPECT_EQ(engine.wait_count, 5);
}

}  // namespace

namespace {

TEST_F(EngineTest, ABattleWhereNobodyCanActEndsAtTheStepCap) {
  // Both battlers hold a state that lets them do nothing, so neither side can fall and only the
  // step cap can end the battle.
  State(3).restriction = 4;
  TestBattler& a = Add(0);
  TestBattler& b = Add(1);
  a.state_ids.push_back(3);
  b.state_ids.push_back(3);
  Scene_BattleHeadless& battle = Engine();
  battle.step_cap = 3;
  EXPECT_EQ(battle.Play(), Scene_BattleHeadless::kDraw);
  EXPECT_EQ(battle.steps, 3);
  // Turns without an action do not end a step early, so each of the three steps runs up to its
  // limit of entries. That limit is what keeps a step from going on forever.
  EXPECT_EQ(battle.processed_entries, 3 * Scene_BattleBase::kEntriesPerStep);
}

}  // namespace
