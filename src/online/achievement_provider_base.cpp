#include "online/achievement_provider_base.h"

#include <algorithm>
#include <string>

#include "app/globals.h"
#include "online/game_achievements.h"
#include "state/save_load_utilities.h"
#include "util/log.h"

Common::Log* AchievementProviderBase::log_ = nullptr;

namespace {

std::unique_ptr<AchievementProviderBase>& Instance() {
  static std::unique_ptr<AchievementProviderBase> instance;
  return instance;
}

// The entry of `id` in the current table; null for id 0, a missing id or no table.
AchievementData* AchievementEntry(int32_t id) {
  if (id == 0 || !Globals::game_achievements) return nullptr;
  return Globals::game_achievements->get_Item(id);
}

}  // namespace

AchievementProviderBase& AchievementProviderBase::get_instance() {
  std::unique_ptr<AchievementProviderBase>& instance = Instance();
  if (!instance) instance.reset(new AchievementProviderBase());
  return *instance;
}

void AchievementProviderBase::set_instance(std::unique_ptr<AchievementProviderBase> provider) {
  Instance() = std::move(provider);
}

void AchievementProviderBase::set_steps(int32_t id, int32_t steps, bool force) {
  AchievementData* entry = AchievementEntry(id);
  if (!entry) return;
  steps = std::min(steps, entry->target);
  if (!force && steps <= entry->steps) return;
  Globals::game_achievements->SetSteps(id, steps);
  get_instance().publish_steps(id, steps, entry->target);
}

void AchievementProviderBase::set_steps_KR(int32_t id, int32_t increment) {
  AchievementData* entry = AchievementEntry(id);
  if (!entry || increment <= 0) return;
  // Widened so that a huge increment cannot wrap below the current steps.
  const int32_t grown = static_cast<int32_t>(
      std::min<int64_t>(entry->target, static_cast<int64_t>(entry->steps) + increment));
  if (grown <= entry->steps) return;
  Globals::game_achievements->SetSteps(id, grown);
  get_instance().publish_steps(id, grown, entry->target);
}

void AchievementProviderBase::syncWithOtherSlots() {
  if (!Globals::game_achievements) return;
  for (const auto& table : LoadSaveUtilities::loadPerLocalSyncAchiev(LoadSaveUtilities::account_folder())) {
    const int32_t listed = table->get_Count();
    for (int32_t id = 1; id <= listed; ++id) {
      const AchievementData* stored = table->get_Item(id);
      const AchievementData* current = Globals::game_achievements->get_Item(id);
      if (stored && current && stored->steps > current->steps) set_steps(id, stored->steps, false);
    }
  }
}

void AchievementProviderBase::publish_steps(int32_t id, int32_t steps, int32_t target) {
  if (log_) {
    log_->log("achievement " + std::to_string(id) + ": " + std::to_string(steps) + "/" + std::to_string(target));
  }
}
