/*
 * Turns achievement steps into percentages and sends them to the platform service, holding back
 * those that would not raise what the service has. A raise arrives in publish_steps, possibly on
 * the republish task, moves to the game thread and goes on to submitAchievement. The first
 * submission loads the service's list into a cache, then runs again against it. Load and report
 * completions share that cache and return to the game thread before touching it. Connect has to
 * run first, since it creates the manager that submissions need.
 */
#include "online/achievement_provider.h"

#include <cstdio>

#include "app/game1.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "online/game_achievements.h"
#include "platform/achievement_service.h"
#include "ui/messages_manager.h"
#include "util/ext_generic.h"

namespace achievement_provider {

constexpr int32_t kLastIdentified = 66;

void ShowPopup(const std::string& title, const std::string& message) {
  Messages_Manager::EnqueueMessage({title, message}, 2, Messages_Manager::kAutoClose);
}

}  // namespace achievement_provider

GameCenterManager::GameCenterManager(std::shared_ptr<platform::AchievementService> service)
    : alert(achievement_provider::ShowPopup),
      service_(std::move(service)),
      achievements_(std::make_shared<std::optional<std::map<std::string, double>>>()) {}

// The new percentage enters the cache before the service answers, so a repeat made meanwhile is
// dropped. With 40 held, 40 returns early, while 55 is stored and reported; an error puts 40 back.
void GameCenterManager::submitAchievement(const std::string& identifier, double percent, const std::string& text) {
  auto cache = achievements_;
  if (!*cache) {
    service_->LoadAchievements([weak = weak_from_this(), cache, identifier, percent, text](
                                   const std::vector<platform::PlatformAchievement>& held, const std::string&) {
      // A failed load still gives a cache: what the service holds but did not return is reported again.
      std::map<std::string, double> loaded;
      for (const platform::PlatformAchievement& a : held) loaded[a.identifier] = a.percent_complete;
      Game1::RunOnUIThread([weak, cache, loaded = std::move(loaded), identifier, percent, text]() mutable {
        *cache = std::move(loaded);
        // The cache has a value by now, even if its map is empty, so this second call goes past
        // the load.
        if (const auto self = weak.lock()) self->submitAchievement(identifier, percent, text);
      });
    });
    return;
  }
  std::map<std::string, double>& held = **cache;
  const auto known = held.find(identifier);
  std::optional<double> before;
  if (known != held.end()) {
    if (known->second >= 100.0 || known->second >= percent) return;
    before = known->second;
  }
  held[identifier] = percent;
  service_->Report({identifier, percent}, [weak = weak_from_this(), cache, identifier, before, percent,
                                           text](const std::string& error) {
    Game1::RunOnUIThread([weak, cache, identifier, before, percent, text, error] {
      if (!error.empty()) {
        // Not reported: the cache goes back, so that the same percentage is tried again.
        if (*cache) {
          // An identifier that was not held is erased again, since an entry of 0 would block a
          // later report of 0.
          if (before)
            (**cache)[identifier] = *before;
          else
            (*cache)->erase(identifier);
        }
        return;
      }
      const auto self = weak.lock();
      if (percent == 100.0 && self && self->alert)
        self->alert(Vocab::achievement_done_title, Ext_Generic::Format(Vocab::achievement_done_format, {text}));
    });
  });
}

void GameCenterManager::resetAchievements() {
  // Empties the shared optional, not the pointer, so completions still under way see the cache
  // gone.
  achievements_->reset();
  service_->ResetAll([weak = weak_from_this()](const std::string& error) {
    Game1::RunOnUIThread([weak, error] {
      const auto self = weak.lock();
      if (!self || !self->alert) return;
      if (error.empty())
        self->alert(Vocab::achievement_reset_title, Vocab::achievement_reset_done);
      else
        self->alert(Vocab::achievement_reset_title, Vocab::achievement_reset_failed + error);
    });
  });
}

AchievementProvider::AchievementProvider(const std::string& service_path)
    : service_(std::make_shared<platform::AchievementService>(service_path)) {}

// Stopped while this class is still whole: the republish task calls the publish_steps override,
// which reads manager_.
AchievementProvider::~AchievementProvider() { stop_sync(); }

std::string AchievementProvider::identifier_of(int32_t id) {
  if (id < 1 || id > achievement_provider::kLastIdentified) return {};
  char identifier[32];
  std::snprintf(identifier, sizeof identifier, "rpg.achievement.%02d", int(id));
  return identifier;
}

double AchievementProvider::percent_of(int32_t steps, int32_t target) {
  // 199 of 200 steps gives 99.5 and reports 99, not yet the 100 that shows the completion alert.
  // The caller rules out a target of 0.
  const float ratio = static_cast<float>(steps) / static_cast<float>(target) * 100.0f;
  return static_cast<double>(static_cast<int32_t>(ratio));
}

void AchievementProvider::Connect() { initGameCenter(false); }

void AchievementProvider::initGameCenter(bool) {
  if (!GameCenterManager::isGameCenterAvailable()) return;
  manager_ = std::make_shared<GameCenterManager>(service_);
  setAuthenticateHandler();
}

void AchievementProvider::setAuthenticateHandler() {
  // The outcome is read later through get_Connected.
  service_->Authenticate(nullptr);
}

bool AchievementProvider::get_Connected() const {
  return GameCenterManager::isGameCenterAvailable() && service_->IsAuthenticated();
}

void AchievementProvider::publish_steps(int32_t id, int32_t steps, int32_t target) {
  // The queued work keeps only this weak pointer, not the tracker, so it does nothing if the
  // manager is gone when it runs.
  std::weak_ptr<GameCenterManager> weak = manager_;
  Game1::RunOnUIThread([weak, id, steps, target] {
    const std::string identifier = identifier_of(id);
    if (identifier.empty() || target <= 0 || !Globals::game_achievements) return;
    const AchievementData* slot = Globals::game_achievements->get_Item(id);
    const std::shared_ptr<GameCenterManager> manager = weak.lock();
    if (!slot || !manager) return;
    manager->submitAchievement(identifier, percent_of(steps, target), slot->text);
  });
}

// Replaces the base version without calling it, so the local steps stay.
void AchievementProvider::reset_achievements() {
  if (manager_) manager_->resetAchievements();
}
