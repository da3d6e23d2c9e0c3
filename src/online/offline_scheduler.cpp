#include "online/offline_scheduler.h"

#include <memory>

#include "state/save_load_utilities.h"
#include "util/scheduled_task.h"

OfflineScheduler::OfflineScheduler() : Common::Scheduler(kInterval) {
  Schedule(std::make_shared<Common::ScheduledTask>(kAutosaveTask, &OfflineScheduler::autosave_run, kAutosaveSeconds,
                                                   kAutosaveSeconds));
}

bool OfflineScheduler::autosave_run() { return LoadSaveUtilities::save_auto(); }
