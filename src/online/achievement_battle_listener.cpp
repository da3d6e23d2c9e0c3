/*
 * Passes battle events on to the static checkers of AchievementProviderBase and keeps no state of
 * its own. Events without a source and hits that leave the target alive are dropped here; the
 * other conditions are tested by the checkers. Nothing arrives before install() has run.
 */
#include "online/achievement_battle_listener.h"

#include "battle/battle_listeners.h"
#include "battle/game_battler.h"
#include "online/achievement_provider_base.h"

void AchievementBattleListener::battler_falling(Game_Battler& battler) {
  AchievementProviderBase::enemyDeadStatesSkills(battler);
}

void AchievementBattleListener::state_added(Game_Battler* source, int32_t state_id) {
  if (source) AchievementProviderBase::specificClassSkillCheckStates(*source, state_id);
}

void AchievementBattleListener::skill_hit(Game_Battler& user, const RPG::UsableItem& item, Game_Battler& target,
                                          float base, int32_t rate, float damage) {
  if (user.get_isActor()) AchievementProviderBase::specificClassSkillFinalDamage(user, item, base, damage);
  // The first part only tests the hit; the second one counts it.
  if (AchievementProviderBase::PositiveDamage_part1(target, damage, rate))
    AchievementProviderBase::PositiveDamage_part2(target, damage);
}

void AchievementBattleListener::actor_hit_applied(Game_Battler& user, Game_Battler& target, int32_t hp_before) {
  // The three checks below are about kills. hp_before lets the last one recognise a kill from full
  // health.
  if (target.get_hp() != 0) return;
  AchievementProviderBase::enemySkills(user, target);
  AchievementProviderBase::enemyDeadSkills(user, target);
  AchievementProviderBase::enemyOneShotDeadSkills(user, target, hp_before);
}

void AchievementBattleListener::reaction_carried_out(Game_Battler* source, const RPG::Skill& reaction) {
  if (source) AchievementProviderBase::specificClassActionReactions(*source, reaction);
}

void AchievementBattleListener::interrupt_succeeded(Game_Battler& reactor, const RPG::Skill& reaction) {
  AchievementProviderBase::specificClassInterruptReactions(reactor, reaction);
}

void AchievementBattleListener::install() {
  // A static object outlives every battle, so the stored pointer stays valid, and a repeated call
  // registers the same listener.
  static AchievementBattleListener listener;
  game_battle_listeners().achievements = &listener;
}
