#pragma once
// The achievement tracker: battle, class, arena and event code report progress here. It raises the
// steps of the current save's achievement table (Globals::game_achievements; nothing happens while
// there is none) and hands every raise to the achievement service through publish_steps. The game
// has no platform achievement service, so the tracker in use unless another is installed writes
// each raise to the log given with set_log.
//
// Progress never exceeds an achievement's target and, unless forced, never goes down. Id 0 and ids
// missing from the table are ignored. Game thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace Common {
class Log;
}
struct AchievementData;

class AchievementProviderBase {
 public:
  virtual ~AchievementProviderBase() = default;

  // The process-wide tracker.
  static AchievementProviderBase& get_instance();
  // Replaces the tracker (null puts the logging one back).
  static void set_instance(std::unique_ptr<AchievementProviderBase> provider);
  // Where the logging tracker writes the raises; nothing is written while unset.
  static void set_log(Common::Log* log) { log_ = log; }

  // Sets the steps of achievement `id`, clamped to its target; only upward unless `force`.
  static void set_steps(int32_t id, int32_t steps, bool force);
  static void unlock(int32_t id) { set_steps(id, 1, false); }
  // Adds `increment` steps, clamped to the target; publishes only when the steps grew.
  static void set_steps_KR(int32_t id, int32_t increment);
  // Raises the current table to the progress stored in the account's other save slots.
  static void syncWithOtherSlots();
  // The game's achievement list, every one at 0 steps: what a fresh table starts from.
  static std::vector<AchievementData> builtin_list();

 protected:
  AchievementProviderBase() = default;
  // Hands one progress value to the achievement service.
  virtual void publish_steps(int32_t id, int32_t steps, int32_t target);

 private:
  static Common::Log* log_;
};
