// The battle stage hears the battler rules while a battle scene runs, on the sample game: a tick of
// damage over time floats its number, a state's particles come and go with the state, an evading
// battler plays its evasion, a foe felled by a battle event collapses once, and a falling battler's
// waiting animations are dropped. Once the battle ends the stage hears nothing more.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_listeners.h"
#include "battle/battle_rules.h"
#include "battle/game_battler.h"
#include "battle/token.h"
#include "battle_stage_fixture.h"
#include "battle_ui/battle_stage_listener.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/sprite_battle_character.h"
#include "data/animation.h"
#include "data/state.h"
#include "render/gameplay_message.h"
#include "render/particle_engine.h"
#include "render/particle_generator.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "ui/scene_registry.h"

using battle_stage_test::BattleStageTest;

namespace stage_listener_test {

constexpr int32_t kPoison = 2;

class StageListenerTest : public BattleStageTest {
 protected:
  void TearDown() override {
    DropScenes();
    SceneRegistry::clear();
    Particle_Engine::Reset();
    if (poison_kept_) *Globals::data_states.at(kPoison - 1) = *poison_kept_;
    BattleStageTest::TearDown();
  }

  Scene_Battle& Open(int32_t troop_id) {
    Scene_Battle& battle = OpenBattle(troop_id);
    battle.transitioning = false;
    return battle;
  }

  // Poison with the sample's ember particles, for this test only.
  void SparklingPoison() {
    RPG::State& poison = *Globals::data_states.at(kPoison - 1);
    poison_kept_ = std::make_unique<RPG::State>(poison);
    poison.int_j = 1;
    poison.int_k = 1;
  }

  static Game_Actor& Hero() { return *Globals::game_party->get_actor_members().front(); }
  static Game_Battler& Slime() { return *Globals::game_troop->members().front(); }
  static int GeneratorsOn(const Sprite* sprite, int32_t tag) {
    return int(std::ranges::count_if(Particle_Engine::generators, [&](const auto& g) {
      return g->parent == sprite && std::ranges::count(g->tags, tag) > 0;
    }));
  }

 private:
  std::unique_ptr<RPG::State> poison_kept_;
};

TEST_F(StageListenerTest, TheStageListensWhileTheBattleSceneRunsAndNotOnceTheBattleEnds) {
  EXPECT_EQ(game_battle_listeners().stage, nullptr);
  Scene_Battle& battle = Open(1);
  ASSERT_NE(game_battle_listeners().stage, nullptr);
  battle.battle_end(Scene_Battle::kEscape);
  EXPECT_EQ(game_battle_listeners().stage, nullptr) << "the stage left with the battle";
  DropScenes();

  // A battle dropped from the stack unended lets go of it too; the next battle listens afresh.
  Open(1);
  EXPECT_NE(game_battle_listeners().stage, nullptr);
  DropScenes();
  EXPECT_EQ(game_battle_listeners().stage, nullptr);
}

TEST_F(StageListenerTest, ATickOfDamageOverTimeFloatsItsNumberOffTheBattlersFeet) {
  Scene_Battle& battle = Open(1);
  Game_Actor& hero = Hero();
  hero.apply_state_add(kPoison, 1, nullptr);
  const Game_Battler::TokenList& tokens = hero.state_tokens.at(kPoison);
  ASSERT_FALSE(tokens.empty());
  tokens.front()->tick_amount = -2;
  hero.set_hp(hero.get_maxhp());
  const auto& messages = battle.get_spriteset().get_messages();
  const size_t before = messages.size();
  hero.slip_damage_effect(kPoison, tokens.front()->id);
  ASSERT_GT(hero.hp_damage, 0);
  ASSERT_EQ(messages.size(), before + 1);
  const GameplayMessage& number = *messages.back();
  EXPECT_EQ(number.text, std::to_string(hero.hp_damage));
  EXPECT_EQ(number.font_index, 1) << "the hp-damage font";
  EXPECT_EQ(number.behaviour, BattleStageListener::kNumberBehaviour);
  EXPECT_FLOAT_EQ(number.position.X, float(hero.sprite->x) + 32);
  EXPECT_FLOAT_EQ(number.position.Y, float(hero.sprite->y) + 24);
}

TEST_F(StageListenerTest, AStatesParticlesComeWithItAndGoWithIt) {
  SparklingPoison();
  Open(1);
  Game_Actor& hero = Hero();
  for (const bool limited : {false, true}) {
    SCOPED_TRACE(limited ? "particles limited" : "particles in full");
    Particle_Engine::set_limit_particle(limited);
    hero.apply_state_add(kPoison, 1, nullptr);
    // The particle queue is worked off by the battler's frame update.
    hero.Update();
    ASSERT_EQ(GeneratorsOn(hero.sprite, kPoison), 1);
    const auto& generator = *std::ranges::find_if(Particle_Engine::generators,
                                                  [&](const auto& g) { return g->parent == hero.sprite; });
    EXPECT_EQ(generator->rate.mean == BattleStageListener::kLimitedRate, limited);
    hero.apply_state_removal(kPoison, 99, nullptr);
    hero.Update();
    EXPECT_EQ(GeneratorsOn(hero.sprite, kPoison), 0);
  }
  Particle_Engine::set_limit_particle(false);
  // A state still sparkling when the battle is dropped takes its generator with the stage.
  hero.apply_state_add(kPoison, 1, nullptr);
  hero.Update();
  const Sprite* shown = hero.sprite;
  ASSERT_EQ(GeneratorsOn(shown, kPoison), 1);
  DropScenes();
  EXPECT_EQ(GeneratorsOn(shown, kPoison), 0);
}

TEST_F(StageListenerTest, AnEvadingBattlerPlaysItsEvasionAndAFallingOneDropsItsWaitingAnimations) {
  Open(1);
  Game_Battler& slime = Slime();
  ASSERT_FALSE(slime.sprite->get_animating());
  // Told as the slime's own rules tell it: through the battle engine, which passes it on.
  battle_listener(slime.rules).hit_evaded(slime);
  EXPECT_TRUE(slime.sprite->get_animating()) << "the evasion clip plays";

  Game_Actor& hero = Hero();
  hero.sprite->start_animation(Globals::data_animations.at(0).get(), false, 30);
  ASSERT_EQ(hero.sprite->get_delayed_count(), 1u);
  hero.set_hp(0);
  EXPECT_EQ(hero.sprite->get_delayed_count(), 0u);
}

TEST_F(StageListenerTest, AFoeFelledByABattleEventCollapsesOnceAndFadesAway) {
  Scene_Battle& battle = Open(1);
  Game_Battler& slime = Slime();
  const Spriteset_Battle& shown = battle.get_spriteset();
  slime.set_hp(0);
  ASSERT_EQ(shown.get_collapsing_count(), 0u) << "a plain death leaves no copy behind";
  slime.perform_collapse();
  EXPECT_TRUE(slime.collapse);
  EXPECT_EQ(shown.get_collapsing_count(), 1u);
  // The copy fades over the stage's updates and is gone by the end.
  for (int frame = 0; frame < 90; ++frame) battle.get_spriteset().update(nullptr, nullptr);
  EXPECT_EQ(shown.get_collapsing_count(), 0u);
}

// A foe a blow fells collapses as its number pops: its copy fades on the stage.
TEST_F(StageListenerTest, AFoeABlowFellsCollapsesAndFadesAway) {
  Scene_Battle& battle = Open(1);
  Game_Battler& slime = Slime();
  Spriteset_Battle& shown = battle.get_spriteset();
  shown.wait_sink = [](int32_t) {};
  slime.hp_damage = slime.get_hp();
  slime.critical_multiplier = 1;
  slime.evasion_divisor = 1;
  slime.set_hp(0);
  ASSERT_EQ(shown.get_collapsing_count(), 0u);
  shown.display_action_effects(&slime, nullptr);
  EXPECT_TRUE(slime.collapse);
  EXPECT_EQ(shown.get_collapsing_count(), 1u);
  for (int frame = 0; frame < 90; ++frame) shown.update(nullptr, nullptr);
  EXPECT_EQ(shown.get_collapsing_count(), 0u) << "the copy has faded";
}

}  // namespace stage_listener_test
