#pragma once
// Where the desktop stand-ins of the OS services (crash reporter, analytics, alerts, URL opening,
// remote notifications) write what they do, one line each. The stand-ins are local: nothing they
// do leaves the computer. Their lines go to a sink when one is set; otherwise they are dropped,
// or, when verbose, written to standard error marked as local.
#include <functional>
#include <string>

namespace platform {

class ServiceLog {
 public:
  using Sink = std::function<void(const std::string& line)>;

  // Any thread.
  static void Write(const std::string& line);
  // Null goes back to the default (dropped, or standard error when verbose).
  static void SetSink(Sink sink);
  // The --verbose option.
  static void SetVerbose(bool verbose);
  // What a line reads as on standard error.
  static constexpr const char* kPrefix = "local stand-in, nothing is sent: ";
};

}  // namespace platform
