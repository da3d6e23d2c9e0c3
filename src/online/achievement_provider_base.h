#pragma once
// The achievement tracker: battle, class, arena and event code report progress here. It raises the
// steps of the current save's achievement table (Globals::game_achievements; nothing happens while
// there is none) and hands every raise to the achievement service through publish_steps. Until the
// game installs its provider (achievement_provider.h) the tracker in use writes each raise to the
// log given with set_log.
//
// Progress never exceeds an achievement's target and, unless forced, never goes down. Id 0 and ids
// missing from the table are ignored. Progress runs on the game thread; only the republish walks
// the table on a task of its own, and a slot's steps are read and written under one lock.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "util/ordered_map.h"

namespace Common {
class Log;
class Task;
}  // namespace Common
struct AchievementData;
class Game_Achievements;
class Game_Battler;
namespace RPG {
class Skill;
class UsableItem;
}  // namespace RPG

class AchievementProviderBase {
 public:
  virtual ~AchievementProviderBase();
  AchievementProviderBase(const AchievementProviderBase&) = delete;
  AchievementProviderBase& operator=(const AchievementProviderBase&) = delete;

  // The process-wide tracker.
  static AchievementProviderBase& get_instance();
  // Replaces the tracker (null puts the logging one back); a republish of the old one is stopped.
  static void set_instance(std::unique_ptr<AchievementProviderBase> provider);
  // Where the logging tracker writes the raises; nothing is written while unset.
  static void set_log(Common::Log* log) { log_ = log; }

  // ---- Progress ----
  // Sets the steps of achievement `id`, clamped to its target; only upward unless `force`.
  static void set_steps(int32_t id, int32_t steps, bool force);
  static void unlock(int32_t id) { set_steps(id, 1, false); }
  // Adds `increment` steps, clamped to the target; publishes only when the steps grew.
  static void set_steps_KR(int32_t id, int32_t increment);

  // ---- The per-battle tally: counts collected during a battle, committed once at its end ----
  static void clearDict_AchievFineBattle();
  static void updateDict_AchievFineBattle(int32_t id, int32_t count);
  // Adds every tallied count to its achievement, in tally order, and empties the tally.
  static void fixDict_AchievFineBattle();
  static const Common::OrderedMap<int32_t, int32_t>& fine_battle() { return get_instance().fine_battle_; }

  // ---- Events of the game ----
  // 0 a battle ended (the troop's size counts), 1 an escape, 2 an arena win, 3 the victory scene
  // was left (completed side quests by group); other values do nothing.
  static void check_achi(int32_t context);
  // The end of an online battle: result 0 is a win; `flag` is the battle scene's own.
  static void checkArenaAchi(int32_t result, bool flag);
  // The items a class level-up paid, as [item id, amount]; then the classes at their maximum level.
  static void checkUpgradeClass(const std::vector<std::pair<int32_t, int32_t>>& costs);
  // The place the online battle-result reply stored.
  static void checkLadder(int32_t place);
  // A battle of the arena diary: another player challenged the party and did not win.
  // `challenger` and `result` are the diary entry's (result 1: the challenger won).
  static void OnlineBattleDefenceWin(const std::string& challenger, int32_t result);
  // An actor's turn in a ranked online battle with all four actors at full mp.
  static void checkFullManaOnline();
  static int32_t arena_streak() { return get_instance().arena_streak_; }

  // ---- Battle conditions, by the class of the acting actor (any other battler is ignored) ----
  static void specificClassSkill(Game_Battler& user, const RPG::Skill& skill);
  static void skillGoldCost(Game_Battler& user, const RPG::Skill& skill);
  static void specificClassSkillFinalDamage(Game_Battler& user, const RPG::UsableItem& item, float base,
                                            float damage);
  static bool PositiveDamage_part1(Game_Battler& target, float damage, int32_t element_rate);
  static void PositiveDamage_part2(Game_Battler& target, float damage);
  static void specificClassSkillCheckStates(Game_Battler& source, int32_t state_id);
  static void specificClassInterruptReactions(Game_Battler& user, const RPG::Skill& skill);
  static void specificClassActionReactions(Game_Battler& user, const RPG::Skill& skill);
  // An actor's hit left `enemy` at 0 hp (from `hp_before`).
  static void enemySkills(Game_Battler& actor, Game_Battler& enemy);
  static void enemyDeadSkills(Game_Battler& actor, Game_Battler& enemy);
  static void enemyOneShotDeadSkills(Game_Battler& actor, Game_Battler& enemy, int32_t hp_before);
  static void enemyDeadStatesSkills(Game_Battler& enemy);

  // ---- Synchronisation ----
  // Raises the current table to the progress stored in the account's save slots.
  static void syncWithOtherSlots();
  // Recomputes what the save state proves (items, episode, secrets, side quests, class levels),
  // then merges the other slots.
  static void localSync();
  // Publishes every achievement with progress again, on a task of its own, pacing itself.
  static void syncronize();
  // The id being republished; 0 while no republish runs.
  static int32_t get_current_sync_id() { return get_instance().current_sync_id_.load(); }
  static bool get_syncronizing() { return get_current_sync_id() != 0; }
  // Waits for a running republish to end (tests, shut-down).
  static void join_sync();
  // The pauses of the republish after a published and after an empty slot, in milliseconds.
  static void set_sync_pauses(int32_t published_ms, int32_t empty_ms);

  // The game's achievement list, every one at 0 steps: what a fresh table starts from.
  static std::vector<AchievementData> builtin_list();
  // The group (1 to 3; 0 none) of achievements 40 to 42 that a side quest counts for, by index.
  static int32_t sidequest_group(int32_t sidequest_index);

  // The base zeroes the local steps of the current table and publishes nothing.
  virtual void reset_achievements();
  virtual bool get_CanDisconnect() const { return false; }
  virtual void Connect() {}
  virtual bool get_Connected() const { return false; }

 protected:
  AchievementProviderBase();
  // Hands one progress value to the achievement service; may be called from the republish task.
  virtual void publish_steps(int32_t id, int32_t steps, int32_t target);
  // Stops a running republish and waits for it; a subclass calls it first in its destructor.
  void stop_sync();

 private:
  // The raises on one table, under the tracker's lock; publishing happens outside it.
  void raise(Game_Achievements& table, int32_t id, int32_t steps, bool force);
  void add(Game_Achievements& table, int32_t id, int32_t increment);
  void sync_walk(std::shared_ptr<Game_Achievements> table);
  // Waits `ms` or until the republish is stopped; false when stopped.
  bool pause(int32_t ms);

  static Common::Log* log_;

  std::vector<int32_t> special_skills_;
  Common::OrderedMap<int32_t, int32_t> fine_battle_;
  int32_t arena_streak_ = 0;
  std::atomic<int32_t> current_sync_id_{0};
  std::mutex steps_lock_;
  std::mutex stop_lock_;
  std::condition_variable stop_signal_;
  bool stopping_ = false;
  std::unique_ptr<Common::Task> sync_task_;
  int32_t published_pause_ms_ = 500;
  int32_t empty_pause_ms_ = 50;
};
