#pragma once
// The battle stage's ears. While a battle scene's stage is up, the battler rules tell it what it
// shows of a battler that has a sprite on it: a number floating off a tick of damage over time,
// the particles of a state coming and going, the evasion of a hit, a fallen foe's collapse, and a
// falling battler's animations that were still waiting to start. Built with the stage, it takes
// the stage's place among the game's battle listeners and gives it up, with the particle
// generators of the stage's sprites, before the stage goes.
#include <cstdint>

#include "battle/battle_rules.h"
#include "platform/math_types.h"

class Spriteset_Battle;
class Sprite_BattleCharacter;

class BattleStageListener final : public BattleListener {
 public:
  // The clip an evading battler's sprite plays on its own.
  static constexpr const char* kEvadeClip = "evade";
  // A tick's number: how long it floats, how it moves, and where it starts from the sprite's feet.
  static constexpr float kNumberLife = 0.75f;
  static constexpr int32_t kNumberBehaviour = 2;
  static constexpr platform::Vector2 kNumberShift{32, 24};
  // The emission rate of state particles while the player limits particles.
  static constexpr float kLimitedRate = 0.01f;

  explicit BattleStageListener(Spriteset_Battle& stage);
  ~BattleStageListener() override;
  BattleStageListener(const BattleStageListener&) = delete;
  BattleStageListener& operator=(const BattleStageListener&) = delete;

  void clear_delayed_starts(Game_Battler& battler) override;
  void show_battle_number(Game_Battler& battler, int32_t value, int32_t kind) override;
  void add_state_particles(Game_Battler& battler, const RPG::Particle_Generator_Data& generator,
                           const RPG::Particle_Data& particle, int32_t state_id) override;
  void remove_state_particles(Game_Battler& battler, int32_t state_id) override;
  void hit_evaded(Game_Battler& battler) override;
  // An enemy's or a summon's sprite goes back to its place as its turn starts.
  void enemy_turn_started(Game_Battler& battler) override;
  void sprite_collapsing(Game_Battler& battler) override;

 private:
  // The battler's sprite when it stands on this stage; null otherwise.
  Sprite_BattleCharacter* sprite_of(const Game_Battler& battler) const;

  Spriteset_Battle& stage_;
};
