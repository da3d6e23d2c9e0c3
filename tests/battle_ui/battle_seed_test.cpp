// A battle is decided by its seed alone: the battle scene, played frame by frame with the party
// choosing on its own, ends the same as the headless engine playing the same battle with its party
// in auto-battle, and how fast the stage plays changes nothing.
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
// battle opens. The scene takes the game's generator as it finds it.
Random BattleGenerator(int32_t seed) { return Random(seed); }

constexpr int32_t kFire = 1;

// How a battle ended: 0 won, 2 lost; the hp of the party, then of the troop, in unit order.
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
    fire_ = *Globals::data_skills[kFire];
    SceneRegistry::set_factory(SceneRequest::Map, [] { return std::make_unique<Placeholder>(); });
    SceneRegistry::set_factory(SceneRequest::GameOver, [] { return std::make_unique<Placeholder>(); });
  }
  void TearDown() override {
    Globals::clear_stack();
    SceneRegistry::clear();
    *Globals::data_skills[kFire] = fire_;
    BattleStageTest::TearDown();
  }

  // A new game's party with its first skills in their slots, every member inclined to cast Fire,
  // whose reach is `fire_scope`.
  void NewParty(int32_t fire_scope) {
    NewGame(true);
    register_world_battle_rules();
    register_world_troop();
    Globals::data_skills[kFire]->scope = fire_scope;
    HeadlessBattles::EquipFirstSkills(*Globals::game_party);
    RPG::Enemy_Action cast;
    cast.kind = 1;
    cast.skill_id = kFire;
    cast.int_e = 6;
    for (Game_Actor* actor : Globals::game_party->get_actor_members())
      if (Game_Class* game_class = actor->get_game_class()) game_class->auto_actions.push_back(cast);
  }

  static Outcome Read(int32_t result, Game_Unit& troop) {
    Outcome outcome;
    outcome.result = result;
    for (Game_Battler* member : Globals::game_party->members()) outcome.hp.push_back(member->get_hp());
    for (Game_Battler* member : troop.members()) outcome.hp.push_back(member->get_hp());
    return outcome;
  }

  // The battle in the headless engine, the party choosing as in auto-battle.
  Outcome Headless(int32_t troop_id, int32_t seed, int32_t fire_scope) {
    NewParty(fire_scope);
    Game_Troop troop;
    troop.setup(troop_id);
    Random rules = BattleGenerator(seed);
    BattleListener quiet;
    Scene_BattleHeadless battle(Globals::database(), *Globals::game_party, troop, rules, quiet, 100000);
    battle.auto_battle = true;
    const Scene_BattleHeadless::Result result = battle.Play();
    // Both sides down at once is the party's defeat in the scene.
    return Read(result == Scene_BattleHeadless::kVictory ? 0 : result == Scene_BattleHeadless::kUnfinished ? -1 : 2,
                troop);
  }

  // The battle in the battle scene, updated frame by frame; the stage runs `stage_steps` updates
  // a frame. Read as soon as the battle is decided, before the victory's recovery.
  Outcome Scene(int32_t troop_id, int32_t seed, int32_t fire_scope, int stage_steps) {
    NewParty(fire_scope);
    Globals::random = std::make_unique<Random>(seed);
    Globals::game_variables->set_Item(2, battle_stage_test::kBattlefield);
    Globals::game_troop->setup(troop_id);
    auto owned = std::make_unique<Scene_Battle>();
    Scene_Battle& battle = *owned;
    Globals::scene_stack_push(std::move(owned));
    battle.start();
    int32_t result = -1;
    for (int frame = 0; frame < 40000 && result < 0; ++frame) {
      battle.Update();
      if (battle.victory_started) result = 0;
      if (battle.gameover_pending) result = 2;
      if (Globals::get_scene() != &battle) break;
      // The further updates a held turbo input gives, as the scene makes them.
      std::vector<Game_Battler*> shown = battle.marked_targets;
      for (int i = 1; i < stage_steps && battle.spriteset; ++i) battle.spriteset->update(battle.active_battler, &shown);
    }
    const Outcome outcome = Read(result, *Globals::game_troop);
    // The scene lets go of the party before the next new game replaces it.
    battle.release_battle();
    Globals::clear_stack();
    return outcome;
  }

 private:
  RPG::Skill fire_;
};

TEST_F(BattleSeedTest, TheSceneEndsEveryBattleAsTheHeadlessEngineDoesForItsSeed) {
  struct Case {
    int32_t troop_id, seed, fire_scope;
  };
  // Fire on one foe, on all of them and on three at random, against slimes, bats, the bandit chief
  // (whose troop has a battle event) and the marsh spirits (whose shaman calls slimes up; seeds 5
  // and 20 are lost).
  const Case cases[] = {{1, 3, 1}, {2, 5, 2}, {2, 9, 6}, {3, 4, 2}, {4, 5, 1}, {4, 12, 6}, {4, 20, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("troop " + std::to_string(c.troop_id) + ", seed " + std::to_string(c.seed) + ", scope " +
                 std::to_string(c.fire_scope));
    const Outcome engine = Headless(c.troop_id, c.seed, c.fire_scope);
    ASSERT_NE(engine.result, -1);
    const Outcome played = Scene(c.troop_id, c.seed, c.fire_scope, 1);
    EXPECT_EQ(played, engine) << "scene: " << Describe(played) << "\nengine: " << Describe(engine);
    // Under turbo, or a slow machine catching up, the stage plays several updates a frame.
    const Outcome hurried = Scene(c.troop_id, c.seed, c.fire_scope, 3);
    EXPECT_EQ(hurried, engine) << "hurried: " << Describe(hurried) << "\nengine: " << Describe(engine);
  }
}

}  // namespace battle_seed_test
