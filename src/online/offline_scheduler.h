#pragma once
// The scheduler of the work that needs no connection: the autosave every two minutes.
#include "util/scheduler.h"

class OfflineScheduler : public Common::Scheduler {
 public:
  static constexpr const char* kAutosaveTask = "autosave";
  static constexpr int kAutosaveSeconds = 120;
  // The scheduler looks at its tasks once every this many updates plus one.
  static constexpr int kInterval = 60;

  // Paused until started, with the autosave scheduled.
  OfflineScheduler();

  // Saves the game unless saving is not allowed now; true when it saved.
  static bool autosave_run();
};
