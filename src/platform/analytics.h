#pragma once
// The usage-analytics service, stood in for by the service log.
#include <string>

namespace platform {

class Analytics {
 public:
  static void StartSession(const std::string& application_key, const std::string& version);
};

}  // namespace platform
