/*
 * Records the start of a session as one service-log line and does nothing else.
 */
#include "platform/analytics.h"

#include "platform/service_log.h"

namespace platform {

void Analytics::StartSession(const std::string& application_key, const std::string& version) {
  ServiceLog::Write("analytics session of " + application_key + " started, version " + version);
}

}  // namespace platform
