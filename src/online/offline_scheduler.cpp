#include "online/offline_scheduler.h"

#include <memory>

#include "app/globals.h"
#include "online/game_icon_log.h"
#include "state/save_load_utilities.h"
#include "util/scheduled_task.h"

OfflineScheduler::OfflineScheduler() : Common::Scheduler(kInterval) {
  Schedule(std::make_shared<Common::ScheduledTask>(kAutosaveTask, &OfflineScheduler::autosave_run, kAutosaveSeconds,
                                                   kAutosaveSeconds));
}

bool OfflineScheduler::autosave_run() {
  if (!LoadSaveUtilities::save_auto()) return false;
  // The autosave icon shows for two seconds.
  if (Globals::game_log) Globals::game_log->Add_IconNotification(Game_IconLog::kAutosave, 2.0f);
  return true;
}
