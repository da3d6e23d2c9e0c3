#pragma once
// Start-up hooks of the crash-report and usage-analytics services, and the frame loop's drain of
// the queued exception reports.
#include <string>

class Insights {
 public:
  static void FinishedLaunching();
  // Starts the analytics session, once per process.
  static void GameCreating(const std::string& version);
  // Takes every queued exception report and drops it.
  static void Update();
  // Leaves the marker of a start that died while starting.
  static void ForceIntegrityCheck();
};
