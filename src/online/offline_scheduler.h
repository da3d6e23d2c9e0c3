#pragma once
// The scheduler of the work that needs no connection: the autosave every two minutes.
#include "util/scheduler.h"

namespace Common {
class LocalDictionary;
}

class OfflineScheduler : public Common::Scheduler {
 public:
  static constexpr const char* kAutosaveTask = "autosave";
  static constexpr int kAutosaveSeconds = 120;
  static constexpr int kAutosaveRetrySeconds = 3;
  // The scheduler looks at its tasks once every this many updates plus one.
  static constexpr int kInterval = 60;
  // The configuration keys that tune the autosave (first integer of the key's value).
  static constexpr const char* kAutosaveDelayKey = "autosave_delay";
  static constexpr const char* kAutosavePeriodKey = "autosave_period";
  static constexpr const char* kAutosaveRetryKey = "autosave_retry";

  // Seconds; the configuration may change them before the scheduler is made.
  static int autosave_delay;
  static int autosave_period;
  static int autosave_retry;

  // Paused until started, with the autosave scheduled.
  OfflineScheduler();

  // Saves the game unless saving is not allowed now; true when it saved.
  static bool autosave_run();

  // Reads the tuned times; missing or non-integer keys keep theirs.
  static void ReadTuning(const Common::LocalDictionary& dictionary);
  // The times back to their defaults (tests).
  static void ResetTuning();
};
