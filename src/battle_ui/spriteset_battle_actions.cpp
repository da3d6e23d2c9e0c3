// The battle stage staging actions: clips played by the user's sprite, the numbers and log lines
// of an action's result, and the shouts and log lines of skills and attacks.
#include <algorithm>

#include "app/globals.h"
#include "app/vocab.h"
#include "battle/game_battle_log.h"
#include "battle/game_battler.h"
#include "battle_ui/sprite_battle_character.h"
#include "battle_ui/spriteset_battle.h"
#include "data/animations.h"
#include "data/sound_manager.h"
#include "data/usable_item.h"
#include "map/game_battle.h"
#include "render/gameplay_message.h"
#include "state/game_screen.h"
#include "state/game_unit.h"
#include "util/ext_generic.h"
#include "util/random.h"

using platform::Vector2;

namespace battle_staging {

// Waits around an action's result, in frames.
constexpr int32_t kResultWait = 5;
constexpr int32_t kEvasionWait = 30;
constexpr float kPopupLife = 0.75f;
// Enemies' numbers stand this far right of their feet.
constexpr float kEnemyPopupShift = 32;
// Pixel offsets along x from the target's sprite: recovered hit points stand 12 to the left and
// recovered magic points 36 to the right, so an effect that restores both shows two numbers side
// by side.
constexpr float kHpRecoveryShift = -12;
constexpr float kMpShift = 36;
// A critical hit of this multiplier or more shows its number larger and bursting.
constexpr int32_t kBigCritical = 2;
constexpr int32_t kCriticalGrowth = 5;
// Shakes of the battle map's screen: power, speed, and frames per critical multiplier.
constexpr int32_t kActorShakePower = 3;
constexpr int32_t kActorShakeSpeed = 7;
constexpr int32_t kEnemyShakePower = -2;
constexpr int32_t kEnemyShakeSpeed = 5;
constexpr int32_t kShakeFrames = 15;
// The separator of a skill's shouts.
constexpr char kShoutSeparator = '|';

// Goes by the unit the battler belongs to, not by its kind, so whatever stands on the troop's side
// gets the enemy wording, offsets and shake.
bool IsEnemySide(const Game_Battler& battler) { return battler.get_side() == Game_Unit::kTroopSide; }

// May be null, so each caller tests the pointer before playing a sound.
RPG::SoundManager* Sound() { return RPG::SoundManager::get_instance(); }

// Drops the line silently while there is no battle log.
void AddLogLine(const std::string& line) {
  if (Globals::game_battle_log) Globals::game_battle_log->AddLine(line);
}

}  // namespace battle_staging

void Spriteset_Battle::battler_do_animation(Game_Battler* user, const std::vector<Game_Battler*>& targets,
                                            const std::string& clip, int32_t animation_id, int32_t picture_number,
                                            int32_t picture_x, int32_t picture_y) {
  stage(user, targets, clip, animation_id, picture_number, picture_x, picture_y, true);
}

void Spriteset_Battle::battler_do_animation_nodamage(Game_Battler* user, const std::vector<Game_Battler*>& targets,
                                                     const std::string& clip, int32_t animation_id,
                                                     int32_t picture_number, int32_t picture_x,
                                                     int32_t picture_y) {
  stage(user, targets, clip, animation_id, picture_number, picture_x, picture_y, false);
}

// The shared body of both public calls: resolves battlers to sprites, parses the clip, filters its
// events if asked and hands the result to the user's sprite. Nothing is staged without a clip, a
// user or a user's sprite.
void Spriteset_Battle::stage(Game_Battler* user, const std::vector<Game_Battler*>& targets, const std::string& clip,
                             int32_t animation_id, int32_t picture_number, int32_t picture_x, int32_t picture_y,
                             bool damage) {
  if (clip.empty() || !user || !user->sprite) return;
  // Targets that are null or have no sprite are left out, so the list can be shorter than the one
  // given, or empty.
  std::vector<Sprite_BattleCharacter*> target_sprites;
  for (Game_Battler* target : targets)
    if (target && target->sprite) target_sprites.push_back(target->sprite);
  Sprite_BattleCharacter& sprite = *user->sprite;
  sprite.set_picture(picture_number, platform::Point(picture_x, picture_y));
  // A clip the content lacks is staged as nothing: the action still takes place.
  RPG::AnimatiOne parsed({});
  try {
    parsed = RPG::Animations::Parse(clip);
  } catch (const RPG::AnimationError&) {
    return;
  }
  if (!damage) {
    // Only the blow and evade events go; the clip's other events still play. The erasing is done
    // on this call's own parsed object, before the sprite is given it.
    std::erase_if(parsed.events, [](const RPG::AnimationEvent& event) {
      return event.event_type == RPG::EventType::DealDamage || event.event_type == RPG::EventType::StartEvade;
    });
  }
  sprite.start_animation(parsed, target_sprites, animation_id);
}

// The target must not be null; one without a sprite gets no text. The position is worked out once,
// from where the sprite is now. With a sprite at x 400, a recovery offset of -12 gives 388 for a
// party member and 420 for an enemy, whose shift of 32 is added.
void Spriteset_Battle::add_popup(Game_Battler* target, const std::string& text, Vector2 offset, int32_t size,
                                 int32_t behaviour) {
  Sprite_BattleCharacter* sprite = target->sprite;
  if (!sprite) return;
  Vector2 at(float(sprite->x) + offset.X, float(sprite->y) + offset.Y);
  if (battle_staging::IsEnemySide(*target)) at.X += battle_staging::kEnemyPopupShift;
  messages_.push_back(std::make_shared<GameplayMessage>(text, battle_staging::kPopupLife, at, size, behaviour));
}

// Reads the result already stored on the target and changes no hit or magic points itself. A
// negative damage value means recovery, and the hit point part comes before the magic point part.
void Spriteset_Battle::display_action_effects(Game_Battler* target, const RPG::UsableItem* item) {
  if (!target || target->skipped) return;
  using namespace battle_staging;
  wait(kResultWait);
  const bool enemy = IsEnemySide(*target);
  const bool critical = target->critical_multiplier >= kBigCritical;
  if (target->critical_multiplier > 1) AddLogLine(enemy ? Vocab::critical_popup_2 : Vocab::critical_popup_1);
  // An evasion does not end the method: the damage that remains in the target's fields still gets
  // its number below.
  if (target->evasion_divisor > 1) {
    if (RPG::SoundManager* sound = Sound()) sound->play_evasion();
    AddLogLine(Ext_Generic::Format(enemy ? Vocab::evasion_popup_2 : Vocab::evasion_popup_1,
                                   {target->get_loc_name()}));
    wait(kEvasionWait);
  }
  // Hit points.
  int32_t behaviour = enemy ? 4 : 3;
  Vector2 offset;
  int32_t size = 1;
  // Stays empty when there is no hit point result to show, which is what the test before the popup
  // relies on.
  std::string text;
  Game_Screen* screen = Globals::game_battle && Globals::game_battle->screen ? Globals::game_battle->screen.get()
                                                                             : nullptr;
  if (target->hp_damage < 0) {
    text = std::to_string(-target->hp_damage);
    if (RPG::SoundManager* sound = Sound()) sound->play_recovery();
    offset.X = kHpRecoveryShift;
    size = 0;
    behaviour = 2;
  } else if (target->hp_damage > 0) {
    text = std::to_string(target->hp_damage);
    // The shake lasts longer with the multiplier: 15 frames for a plain hit at 1, 30 for a
    // critical hit at 2.
    const int32_t frames = target->critical_multiplier * kShakeFrames;
    if (!enemy) {
      if (RPG::SoundManager* sound = Sound()) sound->play_actor_damage();
      if (screen) screen->start_shake(kActorShakePower, kActorShakeSpeed, frames);
    } else {
      if (RPG::SoundManager* sound = Sound()) sound->play_enemy_damage();
      if (screen) screen->start_shake(kEnemyShakePower, kEnemyShakeSpeed, frames);
      target->effect_flag_3 = true;
    }
  } else if (!item || (!item->damage_to_mp && item->base_damage != 0)) {
    // A blow that did nothing shows a zero, but only for an attack or an item meant to change hit
    // points. One with no base damage, or one aimed at magic points, shows no hit point number.
    text = "0";
  }
  if (!text.empty()) {
    if (critical) {
      // Shifts each size by the same step, so the kinds stay distinct: damage goes from 1 to 6,
      // recovery from 0 to 5.
      size += kCriticalGrowth;
      behaviour = 0;
    }
    add_popup(target, text, offset, size, behaviour);
  }
  // A foe (or summon) this blow fells fades away with the collapse sound.
  if (!target->get_isActor() && target->hp_damage > 0 && target->get_dead()) target->perform_collapse();
  // Magic points.
  if ((!target->get_exist() && !target->hidden) || target->mp_damage == 0) return;
  // From here the variables of the hit point part are reused, so both branches set size,
  // behaviour, text and offset afresh.
  if (target->mp_damage < 0) {
    if (RPG::SoundManager* sound = Sound()) sound->play_recovery();
    size = 2;
    behaviour = 2;
    text = std::to_string(-target->mp_damage);
    offset = Vector2(kMpShift, 0);
  } else {
    size = 3;
    behaviour = enemy ? 4 : 3;
    text = std::to_string(target->mp_damage);
    offset = Vector2();
  }
  // Unlike the hit point number, a critical one here only changes size, 2 to 7 or 3 to 8, and
  // keeps its behaviour.
  if (critical) size += kCriticalGrowth;
  add_popup(target, text, offset, size, behaviour);
}

void Spriteset_Battle::display_targeting_message(Game_Battler* user, const RPG::Skill* skill) {
  if (!user) return;
  using namespace battle_staging;
  if (!skill) {
    AddLogLine(Ext_Generic::Format(Vocab::targeting_message_2, {user->get_loc_name()}));
    return;
  }
  Sprite_BattleCharacter* sprite = user->sprite;
  // The null test on the sprite matters: without it a user lacking a sprite could match texts that
  // belong to no sprite. A match ends the method, so the log line is skipped along with the shout.
  const bool shouting = std::any_of(messages_.begin(), messages_.end(), [&](const auto& message) {
    return sprite && message->sprite == sprite && message->lifetime < 0 && message->alive;
  });
  if (shouting) return;
  const std::string& shouts = skill->shouts();
  if (!shouts.empty() && sprite) {
    // No quoting in shouts: a quote is part of what is said.
    const std::vector<std::string> choices = Ext_Generic::SplitExt(shouts, kShoutSeparator, '\0');
    // The drawn number is used directly as an index, so it must stay below the count of choices:
    // "Ha|Take this" gives two, with indices 0 and 1.
    const std::string& shout = choices[size_t(Globals::presentation_random->Next(int32_t(choices.size())))];
    messages_.push_back(std::make_shared<GameplayMessage>(shout, 0, kPopupLife * 2, platform::Color::White(), sprite));
  }
  const std::string& use_message = skill->use_message();
  // A skill's own message is joined straight onto the user's name, so any space between them has
  // to be part of the message. Without one, the general wording names both user and skill.
  AddLogLine(use_message.empty()
                 ? Ext_Generic::Format(Vocab::targeting_message_1, {user->get_loc_name(), skill->name})
                 : user->get_loc_name() + use_message);
}
