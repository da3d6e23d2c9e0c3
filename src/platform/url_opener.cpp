/*
 * Writes the given address to the service log.
 */
#include "platform/url_opener.h"

#include "platform/service_log.h"

namespace platform {

void UrlOpener::Open(const std::string& url) { ServiceLog::Write("open url: " + url); }

}  // namespace platform
