#pragma once
// Pictures of a replay for a run that nobody watches (the --replay-frames option): one a little
// after the replay starts and then one every kPeriod updates of the replay, and one of its end
// (once the last replayed step has played out), written as PNG files into a folder. The run ends
// with the replay.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Game;
}

class ReplayFrames {
 public:
  // Updates of the replay between two pictures: three seconds of play.
  static constexpr int32_t kPeriod = 180;
  // The first picture, once the replayed game has faded in.
  static constexpr int32_t kFirst = 60;
  // Frames drawn after the replay's last input before its end is kept.
  static constexpr int32_t kSettle = 30;

  explicit ReplayFrames(std::string folder);

  // After every drawn frame of a game that keeps its frames. Writes the pictures that are due and
  // returns false once the replay has ended (its last picture written). A picture that cannot be
  // written throws std::runtime_error.
  bool AfterFrame(const platform::Game& game);
  // The pictures written so far, in order.
  const std::vector<std::string>& kept() const { return kept_; }

 private:
  void Keep(const platform::Game& game, const std::string& name);

  std::string folder_;
  bool replay_seen_ = false;
  int32_t frames_after_ = 0;
  int32_t next_ = kFirst;
  std::vector<std::string> kept_;
};
