// What the game's events prove: the battle conditions by the acting actor's class, the end of a
// battle and of an arena battle, class level-ups, ladder places, and the recomputation of all that
// a save state shows.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/game_constants.h"
#include "app/globals.h"
#include "arena/game_battle_configurations.h"
#include "data/preferences.h"
#include "battle/game_battle_action.h"
#include "battle/game_record_battler.h"
#include "data/enemy.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "online/achievement_provider_base.h"
#include "online/game_achievements.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_sidequest.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/game_variables.h"

namespace achievement_checks {

// A defence won on this arena background (the chosen one is kept in the variable) earns the
// achievement.
constexpr int32_t kDefenceBackgroundVariable = 234;
constexpr int32_t kDefenceBackground = 459;
constexpr int32_t kDefenceAchievement = 18;

// The skill tag a class 31 ritual carries, and the enemy tag class 11 hunts.
constexpr const char* kRitualTag = "ritual";
constexpr const char* kHuntedTag = "beast";
// Resource kinds of a skill's cost: 1 is paid in hp, 6 in gold.
constexpr int32_t kHpCost = 1;
constexpr int32_t kGoldCost = 6;
// A costume above this is a show costume.
constexpr int32_t kShowCostume = 100;
// The summon whose presence counts kills toward achievement 66.
constexpr int32_t kCountedSummon = 100;
// The game variables of the episode reached and of the secrets found.
constexpr int32_t kEpisodeVariable = 10;
constexpr int32_t kSecretsVariable = 7;
// Three groups of twelve; sidequests from index 36 on count for no group.
constexpr int32_t kCountedSidequests = 36;

// Holding a single one of these items is enough for achievement 14.
constexpr std::array<int32_t, 30> kRareItems = {341, 342, 343, 344, 351, 352, 353, 361, 362, 363,
                                                371, 372, 379, 442, 443, 444, 451, 452, 461, 462,
                                                472, 479, 481, 483, 491, 493, 501, 502, 511, 512};

// The actor's class, or 0 for any battler that is not an actor.
int32_t ClassOf(const Game_Battler& battler) {
  // Class 0 matches none of the class tests below, so enemies and summons that are not actors fall
  // through them without a separate check.
  const auto* actor = dynamic_cast<const Game_Actor*>(&battler);
  return actor ? actor->get_class_id() : 0;
}

bool HasTag(const std::vector<std::string>& tags, const char* tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Cuts toward zero and limits the result, because converting a float outside the int32_t range is
// undefined. 3.9 gives 3, -3.9 gives -3 and 5e9 gives 2000000000. The limit also keeps std::abs of
// the result in range.
int32_t Truncated(float value) { return static_cast<int32_t>(std::clamp(std::trunc(double(value)), -2e9, 2e9)); }

// The achievement (32, 33 or 34) a paid class level-up item counts for; 0 for any other item.
int32_t LevelUpAchievement(int32_t item_id) {
  if (item_id < 221 || item_id > 238) return 0;
  // The item ids run in triples: 221, 222 and 223 give 32, 33 and 34, then 224 starts again at 32.
  // The last one, 238, gives 32 + 17 % 3 = 34.
  return 32 + (item_id - 221) % 3;
}

// A state whose first boolean field is off; ids outside the database are not.
bool LastingState(int32_t state_id) {
  // State ids start at 1 and the list at 0, so id 1 is entry 0 and the last valid id equals the
  // list's size. An empty entry also gives false.
  if (state_id < 1 || size_t(state_id) > Globals::data_states.size()) return false;
  const auto& state = Globals::data_states[size_t(state_id - 1)];
  return state && !state->flag_a;
}

}  // namespace achievement_checks

int32_t AchievementProviderBase::sidequest_group(int32_t sidequest_index) {
  using namespace achievement_checks;
  // Twelve quests to a group: town errands, then the guild's requests, then the realm's.
  if (sidequest_index < 0 || sidequest_index >= kCountedSidequests) return 0;
  // Index 0 and 11 give group 1, 12 gives 2 and 35 gives 3. Group 0 means the quest is not
  // counted.
  return sidequest_index / 12 + 1;
}

// The context picks the event to record; an unknown one does nothing. Context 3 does not add to
// the old progress but counts the finished sidequests afresh, so it may run repeatedly.
void AchievementProviderBase::check_achi(int32_t context) {
  switch (context) {
    case 0:
      if (Globals::game_troop) set_steps_KR(43, int32_t(Globals::game_troop->members().size()));
      break;
    case 1:
      set_steps_KR(39, 1);
      break;
    case 2:
      set_steps_KR(17, 1);
      break;
    case 3: {
      // One counter per group. Entry 0 collects the quests outside the groups and is never
      // reported.
      std::array<int32_t, 4> counts{};
      const Game_Party* party = Globals::game_party.get();
      for (const auto& quest : Globals::game_sidequests) {
        if (!quest) continue;
        // A negative index is raised to 0 for the list lookup only. The group below comes from the
        // raw index, which puts such a quest in entry 0.
        const size_t at = size_t(std::max(quest->index, 0));
        // A level done in this battle is in the completion list before its flag is set.
        const bool done = quest->completed || (party && at < party->sidequest_completion.size() &&
                                               party->sidequest_completion[at] >= 1.0f);
        if (done) ++counts[size_t(sidequest_group(quest->index))];
      }
      // Groups 1, 2 and 3 report to achievements 40, 41 and 42 as totals.
      for (int32_t group = 1; group <= 3; ++group) set_steps(39 + group, counts[size_t(group)], false);
      break;
    }
    default:
      break;
  }
}

// Result 0 is the win; any other result only ends the winning streak. The streak lives in the
// provider's single instance, so it runs on from one battle to the next.
void AchievementProviderBase::checkArenaAchi(int32_t result, bool flag) {
  using namespace achievement_checks;
  AchievementProviderBase& self = get_instance();
  if (result != 0) {
    self.arena_streak_ = 0;
    return;
  }
  unlock(16);
  check_achi(2);
  if (Globals::game_party && Globals::game_classes) {
    int32_t dressed = 0;
    // Counts the actors whose current class wears a show costume. A member that is not an actor,
    // or whose class is not found, is passed over.
    for (Game_Battler* member : Globals::game_party->members()) {
      const auto* actor = dynamic_cast<const Game_Actor*>(member);
      const Game_Class* game_class = actor ? Globals::game_classes->get_Item(actor->get_class_id()) : nullptr;
      if (game_class && game_class->get_costume_id() > kShowCostume) ++dressed;
    }
    // All four must be dressed so; a smaller party cannot earn this one.
    if (dressed == 4) unlock(21);
  }
  if (flag) unlock(22);
  // Raised first and then compared, so the sixth win in a row unlocks it. From the seventh on the
  // test is false, until a loss starts the count again.
  if (++self.arena_streak_ == 6) unlock(24);
  if (Globals::game_party && Globals::game_party->get_existing_members().size() == 1) unlock(26);
}

void AchievementProviderBase::checkUpgradeClass(const std::vector<std::pair<int32_t, int32_t>>& costs) {
  using namespace achievement_checks;
  for (const auto& [item_id, amount] : costs) {
    // Items outside the level-up range give id 0 and are skipped. For the others the amount paid
    // is the number of steps.
    if (const int32_t id = LevelUpAchievement(item_id)) set_steps_KR(id, amount);
  }
  if (!Globals::game_party) return;
  int32_t mastered = 0;
  for (Game_Actor* actor : Globals::game_party->get_actor_members()) {
    if (!actor) continue;
    // Actor ids start at 1 and the party's class slots at 0.
    for (const Game_Class* game_class : Globals::game_party->get_unlocked_classes(actor->get_id() - 1)) {
      if (game_class->level == GameConstants::max_class_level) ++mastered;
    }
  }
  // Mastered classes are added up over the whole party: two actors with two each are enough.
  if (mastered >= 4) unlock(35);
}

void AchievementProviderBase::checkLadder(int32_t place) {
  // Each place has its own achievement, so coming first does not unlock the one for second place.
  if (place == 1) unlock(27);
  if (place == 2) unlock(28);
}

void AchievementProviderBase::OnlineBattleDefenceWin(const std::string& challenger, int32_t result) {
  using namespace achievement_checks;
  // A challenge by the player's own display name does not count, nor does result 1.
  if (challenger == RPG::Preferences::get_displayname() || result == 1) return;
  // The background the party defends on: the published configuration's, else the chosen one.
  int32_t background = Globals::game_variables ? Globals::game_variables->get_Item(kDefenceBackgroundVariable) : 0;
  if (Globals::game_battle_configurations) {
    // The first public configuration decides and the search stops there. The variable's value
    // stands only if none is public.
    for (const auto& config : Globals::game_battle_configurations->configurations) {
      if (config && config->is_public) {
        background = config->battleback_id;
        break;
      }
    }
  }
  if (background == kDefenceBackground) unlock(kDefenceAchievement);
}

void AchievementProviderBase::checkFullManaOnline() {
  // Counts only inside a ranked online battle, and each of the pointers used below has to exist.
  if (!Game_Troop::online_ranked || !Globals::game_party) return;
  if (!Globals::game_temp || !Globals::game_temp->get_in_battle()) return;
  int32_t full = 0;
  for (Game_Battler* member : Globals::game_party->get_existing_members()) {
    if (member && member->get_isActor() && member->get_mp() == member->get_maxmp()) ++full;
  }
  // Needs four existing actors, each with full mp at the same moment.
  if (full == 4) unlock(25);
}

// Selects by the user's class what a used skill counts for. Other classes, and users that are not
// actors, count nothing.
void AchievementProviderBase::specificClassSkill(Game_Battler& user, const RPG::Skill& skill) {
  using namespace achievement_checks;
  AchievementProviderBase& self = get_instance();
  switch (ClassOf(user)) {
    case 1:
      // The cost itself is the progress: a skill for 30 mp adds 30, and a free one makes no call.
      if (skill.mp_cost != 0) updateDict_AchievFineBattle(45, skill.mp_cost);
      break;
    case 13:
      if (std::find(self.special_skills_.begin(), self.special_skills_.end(), skill.id) != self.special_skills_.end())
        updateDict_AchievFineBattle(62, 1);
      break;
    case 31:
      if (HasTag(skill.tags, kRitualTag)) set_steps_KR(59, 1);
      break;
    case 39:
      // The resource kind is tested first, because the same cost field also holds amounts of other
      // resources.
      if (skill.resource_item_id == kHpCost) set_steps_KR(56, skill.resource_cost);
      break;
    default:
      break;
  }
}

void AchievementProviderBase::skillGoldCost(Game_Battler& user, const RPG::Skill& skill) {
  using namespace achievement_checks;
  // Unlike the class checks, this one counts for an actor of any class.
  if (user.get_isActor() && skill.resource_item_id == kGoldCost) set_steps_KR(63, skill.resource_cost);
}

void AchievementProviderBase::specificClassSkillFinalDamage(Game_Battler& user, const RPG::UsableItem& item,
                                                            float base, float damage) {
  using namespace achievement_checks;
  const int32_t class_id = ClassOf(user);
  // The limit is strict: 666 damage is not enough. The base must also be at least 1.
  if (class_id == 22 && base >= 1 && damage > 666.0f) unlock(55);
  // A negative base is counted by its size: a damage of -120.7 adds 120.
  if (class_id == 11 && base < 0) updateDict_AchievFineBattle(48, std::abs(Truncated(damage)));
  (void)item;
}

bool AchievementProviderBase::PositiveDamage_part1(Game_Battler& target, float damage, int32_t element_rate) {
  using namespace achievement_checks;
  // It is the target's class that counts here, not the attacker's. The hit must have a positive
  // damage together with a negative element rate.
  return ClassOf(target) == 12 && damage > 0 && element_rate < 0;
}

void AchievementProviderBase::PositiveDamage_part2(Game_Battler& target, float damage) {
  using namespace achievement_checks;
  // Tests the class again but not the rate, so a caller has to ask part 1 first.
  if (ClassOf(target) == 12) set_steps_KR(51, std::abs(Truncated(damage)));
}

void AchievementProviderBase::specificClassSkillCheckStates(Game_Battler& source, int32_t state_id) {
  using namespace achievement_checks;
  // State 1 is left out for every class. The test matters most for class 39, which otherwise
  // accepts a state by its flag and not by its id.
  if (state_id == 1) return;
  switch (ClassOf(source)) {
    case 1:
      if (state_id == 25) updateDict_AchievFineBattle(44, 1);
      break;
    case 3:
      if (state_id == 24) updateDict_AchievFineBattle(60, 1);
      break;
    case 39:
      if (LastingState(state_id)) updateDict_AchievFineBattle(57, 1);
      break;
    default:
      break;
  }
}

void AchievementProviderBase::specificClassInterruptReactions(Game_Battler& user, const RPG::Skill& skill) {
  using namespace achievement_checks;
  const int32_t class_id = ClassOf(user);
  // Class and skill must match together; the same skill used by another class counts nothing.
  if (class_id == 12 && skill.id == 1224) set_steps_KR(50, 1);
  if (class_id == 22 && skill.id == 1424) set_steps_KR(54, 1);
  if (class_id == 23 && skill.id == 1444) set_steps_KR(64, 1);
}

void AchievementProviderBase::specificClassActionReactions(Game_Battler& user, const RPG::Skill& skill) {
  using namespace achievement_checks;
  // The cost is counted without its sign, so -15 and 15 both add 15.
  if (ClassOf(user) == 31 && (skill.id == 1604 || skill.id == 1610)) set_steps_KR(58, std::abs(skill.resource_cost));
}

void AchievementProviderBase::enemySkills(Game_Battler& actor, Game_Battler& enemy) {
  using namespace achievement_checks;
  // Tested here as well as in the battle listener, so a direct call for a living enemy counts
  // nothing.
  if (enemy.get_hp() != 0) return;
  const int32_t class_id = ClassOf(actor);
  // Stays null when the actor has no action or the action has no skill, and the last test below
  // relies on that.
  const RPG::Skill* skill = actor.action ? actor.action->get_skill() : nullptr;
  const auto* record = dynamic_cast<const Game_RecordBattler*>(&enemy);
  // The challenge level must be equal, not at least as high: a level 3 enemy does not count. Only
  // record battlers carry tags.
  if (class_id == 11 && record && HasTag(record->get_enemy().tags, kHuntedTag) && enemy.challenge_level == 2)
    updateDict_AchievFineBattle(49, 1);
  // Having no action at all passes as not using a skill.
  if (class_id == 21 && !(actor.action && actor.action->get_isSkill()) && enemy.challenge_level == 2)
    updateDict_AchievFineBattle(52, 1);
  // The skill must strike all opponents, and each enemy it kills comes here separately and adds 1.
  if (class_id == 2 && skill && skill->for_all() && skill->for_opponent() && enemy.challenge_level == 1)
    updateDict_AchievFineBattle(46, 1);
}

void AchievementProviderBase::enemyDeadSkills(Game_Battler& actor, Game_Battler& enemy) {
  using namespace achievement_checks;
  if (enemy.get_hp() != 0) return;
  (void)actor;
  if (Globals::game_party) {
    for (const auto& summon : Globals::game_party->summons) {
      const auto* record = dynamic_cast<const Game_RecordBattler*>(summon.get());
      if (record && record->get_exist() && record->get_enemy().id == kCountedSummon) {
        updateDict_AchievFineBattle(66, 1);
        // One kill adds 1, however many such summons are present.
        break;
      }
    }
  }
  // Independent of the summon and of who dealt the blow; only the enemy's critical multiplier and
  // level matter.
  if (enemy.critical_multiplier >= 2 && enemy.challenge_level == 2) updateDict_AchievFineBattle(37, 1);
}

void AchievementProviderBase::enemyOneShotDeadSkills(Game_Battler& actor, Game_Battler& enemy, int32_t hp_before) {
  using namespace achievement_checks;
  // A kill in one hit means going from full hp to 0, so an enemy already hurt is passed over here.
  if (enemy.get_hp() != 0 || hp_before != enemy.get_maxhp()) return;
  if (ClassOf(actor) == 21 && enemy.challenge_level == 3) unlock(53);
}

// Looks at the states the enemy still has, so it must run while it is falling and before they are
// removed.
void AchievementProviderBase::enemyDeadStatesSkills(Game_Battler& enemy) {
  int32_t lasting = 0;
  for (const RPG::State* state : enemy.get_states()) {
    if (state && !state->flag_a) ++lasting;
  }
  // Two such states or more are needed, and the enemy must be of level 4 exactly.
  if (lasting >= 2 && enemy.challenge_level == 4) updateDict_AchievFineBattle(38, 1);
}

// Derives achievements from the loaded game alone, without any event. Each part is skipped when
// the object it reads does not exist, and without an achievement record nothing is done.
void AchievementProviderBase::localSync() {
  using namespace achievement_checks;
  if (!Globals::game_achievements) return;
  if (Globals::game_party) {
    const Game_Party& party = *Globals::game_party;
    if (std::any_of(kRareItems.begin(), kRareItems.end(), [&party](int32_t id) { return party.has_item(id); }))
      unlock(14);
    // One item of the range 409 to 434 is enough, so the search stops at the first.
    for (int32_t id = 409; id <= 434; ++id) {
      if (party.has_item(id)) {
        unlock(15);
        break;
      }
    }
  }
  if (Globals::game_variables) {
    const int32_t episode = Globals::game_variables->get_Item(kEpisodeVariable);
    // The episode reached is not finished yet: episode 5 unlocks 1 to 4, and episode 1 unlocks
    // nothing.
    for (int32_t id = 1; id < episode; ++id) unlock(id);
    const int32_t secrets = Globals::game_variables->get_Item(kSecretsVariable);
    // The same count of secrets goes to all three achievements.
    for (int32_t id : {29, 30, 31}) set_steps(id, secrets, true);
  }
  if (Globals::game_party) {
    const Game_Party& party = *Globals::game_party;
    std::array<int32_t, 4> groups{};
    // The list may be shorter than 36 entries or longer; the smaller number keeps the loop inside
    // both.
    const size_t quests = std::min<size_t>(party.sidequest_completion.size(), kCountedSidequests);
    for (size_t i = 0; i < quests; ++i) {
      if (party.sidequest_completion[i] >= 1.0f) ++groups[size_t(sidequest_group(int32_t(i)))];
    }
    for (int32_t group = 1; group <= 3; ++group) set_steps(39 + group, groups[size_t(group)], false);
    // The items every class level bought so far cost, replayed as totals: set, not added, so a
    // second run finds nothing new.
    std::array<int64_t, 3> paid{};
    for (int32_t slot = 0; slot < 4; ++slot) {
      for (const Game_Class* game_class : party.get_unlocked_classes(slot)) {
        // Each pass is the step from this level to the next, so the current level is excluded. A
        // class at level 4 replays the costs of levels 1, 2 and 3, and one at level 1 has paid
        // nothing.
        for (int32_t level = 1; level < game_class->level; ++level) {
          const auto cost = Game_Classes::class_levelup_cost(game_class->class_id, level);
          if (!cost) continue;
          for (const auto& [item_id, amount] : *cost) {
            // Achievements 32, 33 and 34 use the entries 0, 1 and 2.
            if (const int32_t id = LevelUpAchievement(item_id)) paid[size_t(id - 32)] += amount;
          }
        }
      }
    }
    for (int32_t id : {32, 33, 34}) {
      // Summed in 64 bits and cut to the largest int32_t, so that a huge total cannot turn
      // negative.
      set_steps(id, static_cast<int32_t>(std::min<int64_t>(paid[size_t(id - 32)], INT32_MAX)), false);
    }
  }
  // Comes last, after this slot's own progress has been brought up to date.
  syncWithOtherSlots();
}
