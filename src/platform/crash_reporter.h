#pragma once
// The crash-report service, stood in for by the service log.
#include <string>

namespace platform {

class CrashReporter {
 public:
  static void Start(const std::string& application_id);
};

}  // namespace platform
