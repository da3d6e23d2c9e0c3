// A battle is decided by its seed alone: the battle scene, played frame by frame with the party
// choosing on its own, ends the same as the headless engine playing the same battle with its party
// in auto-battle (fleeing included), and how fast the stage plays changes nothing.
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_rules.h"
#include "battle/game_battler.h"
#include "battle/headless_battles.h"
#include "battle/scene_battle_headless.h"
#include "battle_stage_fixture.h"
#include "battle_ui/scene_battle.h"
#include "data/enemy.h"
#include "data/usable_item.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "ui/scene_base.h"
#include "ui/scene_registry.h"
#include "util/random.h"

using battle_stage_test::BattleStageTest;

namespace battle_seed_test {

// The generator the battle's rules start from when the game's generator holds `seed` as the
// battle opens: the scene draws the battle's own seed from it and starts both generators there.
Random BattleGenerator(int32_t seed) {
  Random game(seed);
  return Random(game.Next());
}

constexpr int32_t kFire = 1;
constexpr int32_t kFlee = 10;
constexpr int32_t kRanger = 3;

// How a battle ended: 0 won, 1 fled, 2 lost; the hp of the party, then of the troop, in unit order.
struct Outcome {
  int32_t result = -1;
  std::vector<int32_t> hp;
  bool operator==(const Outcome&) const = default;
};

std::string Describe(const Outcome& outcome) {
  std::string text = "result " + std::to_string(outcome.result) + ", hp";
  for (int32_t hp : outcome.hp) text += " " + std::to_string(hp);
  return text;
}

class Placeholder : public Scene_Base {
 public:
  int32_t get_screen_type() override { return 2; }
  int32_t get_scene_type() override { return 0; }
};

class BattleSeedTest : public BattleStageTest {
 protected:
  void SetUp() override {
    BattleStageTest::SetUp();
    UseInput();
    fire_ = *Globals::data_skills[kFire];
    SceneRegistry::set_factory(SceneRequest::Map, [] { return std::make_unique<Placeholder>(); });
    SceneRegistry::set_factory(SceneRequest::GameOver, [] { return std::make_unique<Placeholder>(); });
  }
  void TearDown() override {
    DropScenes();
    SceneRegistry::clear();
    *Globals::data_skills[kFire] = fire_;
    BattleStageTest::TearDown();
  }

  // One battle: the troop, the seed, the reach of Fire and whether the troop may be fled from (the
  // ranger then knows Flee and is as inclined to use it as Fire).
  struct Case {
    int32_t troop_id, seed, fire_scope;
    bool flee = false;
  };

  // A new game's party with its first skills in their slots, every member inclined to cast Fire.
  void NewParty(const Case& c) {
    NewGame(true);
    register_world_battle_rules();
    register_world_troop();
    Globals::data_skills[kFire]->scope = c.fire_scope;
    HeadlessBattles::EquipFirstSkills(*Globals::game_party);
    for (Game_Actor* actor : Globals::game_party->get_actor_members()) {
      Game_Class& path = *actor->get_game_class();
      path.auto_actions.push_back(Rule(kFire));
      if (!c.flee || actor->get_id() != kRanger) continue;
      path.change_cExp(path.exp_list[2], false);
      path.auto_actions.push_back(Rule(kFlee));
    }
  }

  static RPG::Enemy_Action Rule(int32_t skill_id) {
    RPG::Enemy_Action rule;
    rule.kind = 1;
    rule.skill_id = skill_id;
    rule.int_e = 6;
    return rule;
  }

  static Outcome Read(int32_t result, Game_Unit& troop) {
    Outcome outcome;
    outcome.result = result;
    for (Game_Battler* member : Globals::game_party->members()) outcome.hp.push_back(member->get_hp());
    for (Game_Battler* member : troop.members()) outcome.hp.push_back(member->get_hp());
    return outcome;
  }

  // The battle in the headless engine, the party choosing as in auto-battle.
  Outcome Headless(const Case& c) {
    NewParty(c);
    Game_Troop troop;
    troop.setup(c.troop_id);
    troop.can_escape = c.flee;
    Random rules = BattleGenerator(c.seed);
    BattleListener quiet;
    Scene_BattleHeadless battle(Globals::database(), *Globals::game_party, troop, rules, quiet, 100000);
    battle.auto_battle = true;
    const Scene_BattleHeadless::Result result = battle.Play();
    // Both sides down at once is the party's defeat in the scene.
    return Read(result == Scene_BattleHeadless::kDraw ? 2 : result, troop);
  }

  // The battle in the battle scene, updated frame by frame; the stage runs `stage_steps` updates
  // a frame. Read as soon as the battle is decided, before the victory's recovery or the escape's
  // way back to the map.
  Outcome Scene(const Case& c, int stage_steps) {
    NewParty(c);
    Globals::random = std::make_unique<Random>(c.seed);
    Globals::game_variables->set_Item(2, battle_stage_test::kBattlefield);
    Globals::game_troop->setup(c.troop_id);
    Globals::game_troop->can_escape = c.flee;
    auto owned = std::make_unique<Scene_Battle>();
    Scene_Battle& battle = *owned;
    Globals::scene_stack_push(std::move(owned));
    battle.start();
    Outcome outcome;
    // The player holds the turbo input: the party chooses by auto-battle.
    Key(platform::Keys::Enter, true);
    for (int frame = 0; frame < 40000 && outcome.result < 0; ++frame) {
      const Outcome before = Read(-1, *Globals::game_troop);
      InputFrame();
      battle.Update();
      if (Globals::get_scene() != &battle) {
        outcome = before;
        outcome.result = battle.get_result();
        break;
      }
      // Read as the blow that decided it left things: the victory's first step already recovers
      // the fallen.
      if (battle.victory_started || battle.gameover_pending) {
        outcome = before;
        outcome.result = battle.victory_started ? 0 : 2;
      }
      // The further updates a held turbo input gives, as the scene makes them.
      std::vector<Game_Battler*> shown = battle.marked_targets;
      for (int i = 1; i < stage_steps && battle.spriteset; ++i) battle.spriteset->update(battle.active_battler, &shown);
    }
    DropScenes();
    return outcome;
  }

 private:
  RPG::Skill fire_;
};

TEST_F(BattleSeedTest, TheSceneEndsEveryBattleAsTheHeadlessEngineDoesForItsSeed) {
  // Fire on one foe, on all of them and on three at random, against slimes, bats, the bandit chief
  // (whose troop has a battle event) and the marsh spirits (whose shaman calls slimes up; seed 10
  // is lost); and two battles the ranger flees from after a few blows.
  const Case cases[] = {{1, 3, 1},  {2, 5, 2},  {2, 9, 6},        {3, 4, 2},       {4, 5, 1},
                        {4, 12, 6}, {4, 10, 2}, {2, 9, 2, true}, {4, 5, 6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("troop " + std::to_string(c.troop_id) + ", seed " + std::to_string(c.seed) + ", scope " +
                 std::to_string(c.fire_scope) + (c.flee ? ", fleeing" : ""));
    const Outcome engine = Headless(c);
    ASSERT_NE(engine.result, -1);
    if (c.flee) {
      EXPECT_EQ(engine.result, 1);
    }
    const Outcome played = Scene(c, 1);
    EXPECT_EQ(played, engine) << "scene: " << Describe(played) << "\nengine: " << Describe(engine);
    // Under turbo, or a slow machine catching up, the stage plays several updates a frame.
    const Outcome hurried = Scene(c, 3);
    EXPECT_EQ(hurried, engine) << "hurried: " << Describe(hurried) << "\nengine: " << Describe(engine);
  }
}

}  // namespace battle_seed_test
