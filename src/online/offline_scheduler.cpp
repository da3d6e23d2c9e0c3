/*
 * Schedules the autosave and runs it, turning each attempt into a bool that picks between the
 * normal period and the short retry delay. The times are statics read by the constructor, so
 * ReadTuning must come first.
 */
#include "online/offline_scheduler.h"

#include <exception>
#include <memory>

#include "app/globals.h"
#include "online/game_icon_log.h"
#include "state/save_load_utilities.h"
#include "util/local_dictionary.h"
#include "util/scheduled_task.h"

int OfflineScheduler::autosave_delay = OfflineScheduler::kAutosaveSeconds;
int OfflineScheduler::autosave_period = OfflineScheduler::kAutosaveSeconds;
int OfflineScheduler::autosave_retry = OfflineScheduler::kAutosaveRetrySeconds;

// Does not call Start, so the owner has to.
OfflineScheduler::OfflineScheduler() : Common::Scheduler(kInterval) {
  Schedule(std::make_shared<Common::ScheduledTask>(kAutosaveTask, &OfflineScheduler::autosave_run, autosave_delay,
                                                   autosave_period, autosave_retry));
}

// A refused save and one that throws both return false, so either is retried after 3 seconds by
// default, and the icon appears only after a real save.
bool OfflineScheduler::autosave_run() {
  try {
    if (!LoadSaveUtilities::save_auto()) return false;
  } catch (const std::exception&) {
    return false;  // tried again after the retry delay
  }
  // The autosave icon shows for two seconds.
  if (Globals::game_log) Globals::game_log->Add_IconNotification(Game_IconLog::kAutosave, 2.0f);
  return true;
}

void OfflineScheduler::ReadTuning(const Common::LocalDictionary& dictionary) {
  dictionary.TryGetInt(kAutosaveDelayKey, 0, autosave_delay);
  dictionary.TryGetInt(kAutosavePeriodKey, 0, autosave_period);
  dictionary.TryGetInt(kAutosaveRetryKey, 0, autosave_retry);
}

void OfflineScheduler::ResetTuning() {
  autosave_delay = autosave_period = kAutosaveSeconds;
  autosave_retry = kAutosaveRetrySeconds;
}
