/*
 * Turns what happens to battlers in the rules into effects on the battle stage: numbers,
 * particles, clips and sprite movement. It registers itself as the stage listener for its lifetime
 * and holds the stage by reference, so the stage must outlive it. The battler handlers look up the
 * sprite through sprite_of first and do nothing when the stage does not show it.
 */
#include "battle_ui/battle_stage_listener.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "battle/battle_listeners.h"
#include "battle/game_battler.h"
#include "battle_ui/sprite_battle_character.h"
#include "battle_ui/spriteset_battle.h"
#include "data/animations.h"
#include "render/gameplay_message.h"
#include "render/particle_engine.h"
#include "render/particle_generator.h"

BattleStageListener::BattleStageListener(Spriteset_Battle& stage) : stage_(stage) {
  game_battle_listeners().stage = this;
}

BattleStageListener::~BattleStageListener() {
  BattleListeners& listeners = game_battle_listeners();
  // Another listener may have registered since; its entry must stay.
  if (listeners.stage == this) listeners.stage = nullptr;
  // The states' particle generators must not outlive the sprites they emit from.
  for (const auto* list : {&stage_.get_enemy_sprites(), &stage_.get_actor_sprites()})
    for (const auto& sprite : *list) Particle_Engine::remove_generator(sprite.get());
}

// The battler's pointer is only compared with the sprites this stage owns and is not followed
// here, so a pointer left from another stage yields null instead of being used.
Sprite_BattleCharacter* BattleStageListener::sprite_of(const Game_Battler& battler) const {
  Sprite_BattleCharacter* sprite = battler.sprite;
  if (!sprite) return nullptr;
  for (const auto* list : {&stage_.get_enemy_sprites(), &stage_.get_actor_sprites()})
    for (const auto& shown : *list)
      if (shown.get() == sprite) return sprite;
  return nullptr;
}

void BattleStageListener::clear_delayed_starts(Game_Battler& battler) {
  if (Sprite_BattleCharacter* sprite = sprite_of(battler)) sprite->clear_delayed_starts();
}

void BattleStageListener::show_battle_number(Game_Battler& battler, int32_t value, int32_t kind) {
  const Sprite_BattleCharacter* sprite = sprite_of(battler);
  if (!sprite) return;
  // The place is read once, when the number appears, from the sprite's position at that moment.
  const platform::Vector2 at(float(sprite->x) + kNumberShift.X, float(sprite->y) + kNumberShift.Y);
  // The kind picks the number font: hp gain, hp damage, mp gain, mp loss.
  stage_.add_message(std::make_shared<GameplayMessage>(std::to_string(value), kNumberLife, at, kind, kNumberBehaviour));
}

void BattleStageListener::add_state_particles(Game_Battler& battler, const RPG::Particle_Generator_Data& generator,
                                              const RPG::Particle_Data& particle, int32_t state_id) {
  Sprite_BattleCharacter* sprite = sprite_of(battler);
  if (!sprite) return;
  std::shared_ptr<Particle_Generator_Base> added;
  try {
    added = Particle_Engine::attach(sprite, generator, particle, state_id);
  } catch (const std::invalid_argument&) {
    // A generator record of a kind the engine does not make shows nothing.
    return;
  }
  // Changes the rate of the attached generator only; the record passed in is constant and keeps
  // its own rate.
  if (Particle_Engine::get_limit_particle()) added->rate = RPG::Dist(kLimitedRate, kLimitedRate);
}

void BattleStageListener::remove_state_particles(Game_Battler& battler, int32_t state_id) {
  // The state id limits the removal to that state's particles, so those of other states on the
  // same sprite go on.
  if (const Sprite_BattleCharacter* sprite = sprite_of(battler)) Particle_Engine::remove_generator(sprite, state_id);
}

void BattleStageListener::enemy_turn_started(Game_Battler& battler) {
  if (Sprite_BattleCharacter* sprite = sprite_of(battler)) sprite->recPosition(0);
}

void BattleStageListener::hit_evaded(Game_Battler& battler) {
  Sprite_BattleCharacter* sprite = sprite_of(battler);
  if (!sprite) return;
  // A clip the content lacks shows nothing: the evasion still counts.
  try {
    // Parsing and starting are both inside the try, so an AnimationError from either is swallowed,
    // while other exceptions still reach the caller.
    sprite->start_animation(RPG::Animations::Parse(kEvadeClip), {});
  } catch (const RPG::AnimationError&) {
  }
}

void BattleStageListener::sprite_collapsing(Game_Battler& battler) {
  if (Sprite_BattleCharacter* sprite = sprite_of(battler)) sprite->Collapse();
}
