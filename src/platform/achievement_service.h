#pragma once
// The platform's achievement service, stood in for on the desktop by a local one: the local player
// is always signed in once authentication was asked for, and the completion percentage of each
// achievement (by its platform identifier) is kept in one file of the given path, replaced whole at
// every change. Completions are called on the caller's thread before the call returns; a file that
// cannot be read or written makes the operation fail with an error text, and a failed report or
// reset leaves the file as it was.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct PlatformAchievement {
  std::string identifier;
  double percent_complete = 0;
};

class AchievementService {
 public:
  // An empty text means success.
  using Completion = std::function<void(const std::string& error)>;
  using LoadCompletion = std::function<void(const std::vector<PlatformAchievement>&, const std::string& error)>;

  explicit AchievementService(std::string path);

  const std::string& path() const { return path_; }

  // Signs the local player in; the handler hears the outcome (always success here).
  void Authenticate(const Completion& done);
  bool IsAuthenticated() const { return authenticated_; }
  // The player's achievements as the service holds them, in identifier order.
  void LoadAchievements(const LoadCompletion& done) const;
  // Stores the achievement's percentage, replacing what the service held for it.
  void Report(const PlatformAchievement& achievement, const Completion& done);
  // Forgets every achievement of the player.
  void ResetAll(const Completion& done);

 private:
  std::map<std::string, double> Read() const;
  void Write(const std::map<std::string, double>& held) const;

  std::string path_;
  bool authenticated_ = false;
};

}  // namespace platform
