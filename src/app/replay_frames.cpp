/*
 * Saves pictures at intervals while a replay runs and one more after it ends; AfterFrame is called
 * once per frame and returns false when the work is done.
 */
#include "app/replay_frames.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "app/gameplay_recorder.h"
#include "platform/game.h"

ReplayFrames::ReplayFrames(std::string folder) : folder_(std::move(folder)) {}

bool ReplayFrames::AfterFrame(const platform::Game& game) {
  const Game_Gameplay_Recording* recorder = Globals::gameplay_recorder.get();
  if (recorder && recorder->get_is_replaying()) {
    replay_seen_ = true;
    if (recorder->get_current_frame() >= next_) {
      Keep(game, "update-" + std::to_string(recorder->get_current_frame()));
      next_ += kPeriod;
    }
    return true;
  }
  // Frames are counted only once a replay has been seen, so loading time before it does not end
  // the run.
  if (!replay_seen_ || ++frames_after_ < kSettle) return true;
  Keep(game, "end");
  return false;
}

void ReplayFrames::Keep(const platform::Game& game, const std::string& name) {
  std::filesystem::create_directories(folder_);
  char number[8];
  // Numbers follow the pictures already kept, so names start with 01, 02 and sort in the order
  // taken.
  std::snprintf(number, sizeof number, "%02zu", kept_.size() + 1);
  const std::string path = (std::filesystem::path(folder_) / (std::string(number) + "-" + name + ".png")).string();
  if (!game.SaveLastFrame(path)) throw std::runtime_error("could not write the picture " + path);
  kept_.push_back(path);
}
