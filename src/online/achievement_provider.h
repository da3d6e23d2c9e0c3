#pragma once
// The achievement tracker made concrete over the platform's achievement service: the local player
// is signed in when the tracker connects, every raise becomes a completion percentage of the
// achievement's platform identifier, and the game's manager of the service keeps what the service
// holds, so that only a higher percentage is reported again.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "online/achievement_provider_base.h"

namespace platform {
class AchievementService;
}

// The player's achievements as the service knows them, by platform identifier. Game thread only:
// the service's completions hand their work back to it. Always held by a shared pointer.
class GameCenterManager : public std::enable_shared_from_this<GameCenterManager> {
 public:
  // Shows an alert with a title and a message; the game shows it as a popup.
  using AlertShower = std::function<void(const std::string& title, const std::string& message)>;

  explicit GameCenterManager(std::shared_ptr<platform::AchievementService> service);

  static bool isGameCenterAvailable() { return true; }

  // Reports a completion percentage when it is above what the service holds; the first call loads
  // the service's achievements first. `text` names the achievement in the completion alert.
  void submitAchievement(const std::string& identifier, double percent, const std::string& text);
  // Forgets the cache and resets every achievement of the player on the service.
  void resetAchievements();

  // The cache: none until the first submission loads it, and again after a reset.
  const std::optional<std::map<std::string, double>>& achievements() const { return *achievements_; }
  AlertShower alert;

 private:
  std::shared_ptr<platform::AchievementService> service_;
  // Shared with the completions, which may outlive a manager that was replaced.
  std::shared_ptr<std::optional<std::map<std::string, double>>> achievements_;
};

class AchievementProvider final : public AchievementProviderBase {
 public:
  // The service keeps its progress in the file at `service_path`.
  explicit AchievementProvider(const std::string& service_path);
  ~AchievementProvider() override;

  // The platform identifier of an achievement; empty for ids without one (0, 67 and above).
  static std::string identifier_of(int32_t id);
  // The percentage a value reports: steps over target in single precision, truncated.
  static double percent_of(int32_t steps, int32_t target);

  void reset_achievements() override;
  bool get_CanDisconnect() const override { return false; }
  void Connect() override;
  bool get_Connected() const override;

  GameCenterManager* manager() { return manager_.get(); }
  platform::AchievementService& service() { return *service_; }

 protected:
  void publish_steps(int32_t id, int32_t steps, int32_t target) override;

 private:
  void initGameCenter(bool flag);
  void setAuthenticateHandler();

  std::shared_ptr<platform::AchievementService> service_;
  std::shared_ptr<GameCenterManager> manager_;
};
