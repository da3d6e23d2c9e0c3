/*
 * Writes one service-log line naming the application and does nothing else.
 */
#include "platform/crash_reporter.h"

#include "platform/service_log.h"

namespace platform {

void CrashReporter::Start(const std::string& application_id) {
  ServiceLog::Write("crash reporter started for " + application_id);
}

}  // namespace platform
