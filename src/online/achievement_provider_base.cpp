/*
 * Keeps achievement steps within their rules and passes accepted changes on for publishing. Static
 * entry points find the current save's table and the one tracker, then raise or add changes the
 * steps under steps_lock_ and calls publish_steps after releasing it. Battle counts gather in a
 * tally first and take the same path when committed. A republish walks the table on its own task,
 * sending existing progress again with pauses between slots; stop_sync has to end that task before
 * its tracker is destroyed.
 */
#include "online/achievement_provider_base.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "app/globals.h"
#include "online/game_achievements.h"
#include "state/save_load_utilities.h"
#include "util/exception_support.h"
#include "util/log.h"
#include "util/task_support.h"

Common::Log* AchievementProviderBase::log_ = nullptr;

namespace achievement_tracker {

std::unique_ptr<AchievementProviderBase>& Instance() {
  static std::unique_ptr<AchievementProviderBase> instance;
  return instance;
}

// The logging tracker the game uses until its provider is installed.
class LoggingProvider final : public AchievementProviderBase {};

// The skills whose use by a class 13 actor counts toward achievement 62.
constexpr int32_t kSpecialSkills[] = {1281, 1282, 1283, 1284, 1285, 1286, 1287};

}  // namespace achievement_tracker

AchievementProviderBase::AchievementProviderBase()
    : special_skills_(std::begin(achievement_tracker::kSpecialSkills), std::end(achievement_tracker::kSpecialSkills)) {}

AchievementProviderBase::~AchievementProviderBase() { stop_sync(); }

AchievementProviderBase& AchievementProviderBase::get_instance() {
  std::unique_ptr<AchievementProviderBase>& instance = achievement_tracker::Instance();
  if (!instance) instance = std::make_unique<achievement_tracker::LoggingProvider>();
  return *instance;
}

void AchievementProviderBase::set_instance(std::unique_ptr<AchievementProviderBase> provider) {
  std::unique_ptr<AchievementProviderBase>& instance = achievement_tracker::Instance();
  // The republish task holds a plain reference to the old tracker, so it must have ended before
  // the next line destroys that tracker.
  if (instance) instance->stop_sync();
  instance = std::move(provider);
  if (instance) instance->Connect();
}

void AchievementProviderBase::raise(Game_Achievements& table, int32_t id, int32_t steps, bool force) {
  int32_t target = 0;
  {
    std::lock_guard<std::mutex> guard(steps_lock_);
    AchievementData* entry = table.get_Item(id);
    if (!entry) return;
    // Clamped before the comparison: with a target of 10 already reached, a report of 15 becomes
    // 10 and is dropped unless forced.
    steps = std::min(steps, entry->target);
    if (!force && steps <= entry->steps) return;
    table.SetSteps(id, steps);
    target = entry->target;
  }
  publish_steps(id, steps, target);
}

void AchievementProviderBase::add(Game_Achievements& table, int32_t id, int32_t increment) {
  if (increment <= 0) return;
  int32_t grown = 0, target = 0;
  {
    std::lock_guard<std::mutex> guard(steps_lock_);
    AchievementData* entry = table.get_Item(id);
    if (!entry) return;
    // Widened so that a huge increment cannot wrap below the current steps.
    grown = static_cast<int32_t>(std::min<int64_t>(entry->target, static_cast<int64_t>(entry->steps) + increment));
    // At 8 of 10, adding 5 gives 10 and publishes; adding 5 again still gives 10 and stops here.
    if (grown <= entry->steps) return;
    table.SetSteps(id, grown);
    target = entry->target;
  }
  publish_steps(id, grown, target);
}

void AchievementProviderBase::set_steps(int32_t id, int32_t steps, bool force) {
  if (id == 0 || !Globals::game_achievements) return;
  get_instance().raise(*Globals::game_achievements, id, steps, force);
}

void AchievementProviderBase::set_steps_KR(int32_t id, int32_t increment) {
  if (id == 0 || !Globals::game_achievements) return;
  get_instance().add(*Globals::game_achievements, id, increment);
}

void AchievementProviderBase::clearDict_AchievFineBattle() { get_instance().fine_battle_.clear(); }

void AchievementProviderBase::updateDict_AchievFineBattle(int32_t id, int32_t count) {
  int32_t& tally = get_instance().fine_battle_[id];
  // Saturates at the int32 limits. A negative count lowers the tally, and a total of 0 or less is
  // ignored once it reaches add.
  tally = static_cast<int32_t>(std::clamp<int64_t>(int64_t(tally) + count, INT32_MIN, INT32_MAX));
}

void AchievementProviderBase::fixDict_AchievFineBattle() {
  AchievementProviderBase& self = get_instance();
  // Taken first, so that the tally is empty whatever the raises do.
  Common::OrderedMap<int32_t, int32_t> tally = std::move(self.fine_battle_);
  self.fine_battle_.clear();
  for (const auto& [id, count] : tally) set_steps_KR(id, count);
}

void AchievementProviderBase::syncWithOtherSlots() {
  if (!Globals::game_achievements) return;
  for (const auto& table : LoadSaveUtilities::loadPerLocalSyncAchiev(LoadSaveUtilities::account_folder())) {
    // Every listed achievement of the stored table, whatever its id: a count of the listed ones
    // would stop short of the last id when a reserved slot lies before it.
    for (const AchievementData& stored : table->get_Values()) {
      if (!stored.listed()) continue;
      const AchievementData* current = Globals::game_achievements->get_Item(stored.id);
      // Since only higher values pass, the order of the tables does not matter: 8 here with 12 and
      // 9 stored ends at 12, if the target allows it.
      if (current && stored.steps > current->steps) set_steps(stored.id, stored.steps, false);
    }
  }
}

void AchievementProviderBase::syncronize() {
  AchievementProviderBase& self = get_instance();
  const std::shared_ptr<Game_Achievements> table = Globals::game_achievements;
  if (!table || self.get_syncronizing()) return;
  if (self.sync_task_) {
    self.sync_task_->Wait();
    self.sync_task_.reset();
  }
  {
    std::lock_guard<std::mutex> guard(self.stop_lock_);
    // stop_sync leaves the flag set, which would end the new walk at its first pause.
    self.stopping_ = false;
  }
  if (!table->get_Item(1)) return;
  // Set before the task starts, so that a second call made before the walk gets going already sees
  // a republish running.
  self.current_sync_id_ = 1;
  self.sync_task_ = std::make_unique<Common::Task>(Common::Task::Run([&self, table] { self.sync_walk(table); }));
  // A failed walk may start again: the id it stopped at is cleared once the failure is reported.
  self.sync_task_->ContinueWhenFaulted([&self](const Common::AggregateException&) { self.current_sync_id_ = 0; });
  Common::ExceptionSupport::HandleExceptions(*self.sync_task_);
}

// Ends at the first id missing from the table, or when stopped. Three slots with progress and
// seven empty ones take at least 3 x 500 + 7 x 50 = 1850 ms at the default pauses.
void AchievementProviderBase::sync_walk(std::shared_ptr<Game_Achievements> table) {
  for (int32_t id = 1;; ++id) {
    int32_t steps = 0;
    {
      // Released before raise, which takes the same non-recursive mutex.
      std::lock_guard<std::mutex> guard(steps_lock_);
      const AchievementData* entry = table->get_Item(id);
      if (!entry) break;
      steps = entry->steps;
    }
    current_sync_id_ = id;
    // Forced, because the steps equal those in the table and would otherwise count as no progress.
    if (steps >= 1) raise(*table, id, steps, true);
    if (!pause(steps >= 1 ? published_pause_ms_ : empty_pause_ms_)) break;
  }
  current_sync_id_ = 0;
}

bool AchievementProviderBase::pause(int32_t ms) {
  std::unique_lock<std::mutex> guard(stop_lock_);
  // The condition is tested before waiting as well, so a stop signalled earlier is not missed.
  return !stop_signal_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void AchievementProviderBase::stop_sync() {
  {
    std::lock_guard<std::mutex> guard(stop_lock_);
    // Set under the lock so the change cannot fall between pause testing the flag and starting to
    // wait.
    stopping_ = true;
  }
  stop_signal_.notify_all();
  if (sync_task_) {
    sync_task_->Wait();
    sync_task_.reset();
  }
  current_sync_id_ = 0;
}

void AchievementProviderBase::join_sync() {
  AchievementProviderBase& self = get_instance();
  if (self.sync_task_) {
    // No stop is signalled, so the walk still goes through its remaining slots and pauses.
    self.sync_task_->Wait();
    self.sync_task_.reset();
  }
}

void AchievementProviderBase::set_sync_pauses(int32_t published_ms, int32_t empty_ms) {
  AchievementProviderBase& self = get_instance();
  self.published_pause_ms_ = published_ms;
  self.empty_pause_ms_ = empty_ms;
}

void AchievementProviderBase::reset_achievements() {
  const std::shared_ptr<Game_Achievements> table = Globals::game_achievements;
  if (!table) return;
  std::lock_guard<std::mutex> guard(steps_lock_);
  // Writes 0 directly, since raise without force would refuse to go down.
  for (const AchievementData& entry : table->get_Values()) table->SetSteps(entry.id, 0);
}

void AchievementProviderBase::publish_steps(int32_t id, int32_t steps, int32_t target) {
  if (log_) {
    log_->log("achievement " + std::to_string(id) + ": " + std::to_string(steps) + "/" + std::to_string(target));
  }
}
