#pragma once
// Where the desktop stand-ins of the OS services (crash reporter, analytics, alerts, URL opening,
// remote notifications) write what they do, one line each. Lines go to standard error unless a
// sink is set.
#include <functional>
#include <string>

namespace platform {

class ServiceLog {
 public:
  using Sink = std::function<void(const std::string& line)>;

  // Any thread.
  static void Write(const std::string& line);
  // Null goes back to standard error.
  static void SetSink(Sink sink);
};

}  // namespace platform
