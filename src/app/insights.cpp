/*
 * Forwards start-up events to the crash reporter and the analytics service, and empties the
 * exception queue by reading until nothing comes back.
 */
#include "app/insights.h"

#include <atomic>

#include "data/insights_pool.h"
#include "data/shut_down_detect.h"
#include "platform/analytics.h"
#include "platform/crash_reporter.h"

namespace {

constexpr const char* kCrashReportId = "rpg-desktop";
constexpr const char* kAnalyticsKey = "rpg-analytics";

std::atomic<bool> session_started{false};

}  // namespace

void Insights::FinishedLaunching() { platform::CrashReporter::Start(kCrashReportId); }

void Insights::GameCreating(const std::string& version) {
  // The exchange tests and sets in one step, so two threads calling together still start one
  // session.
  if (session_started.exchange(true)) return;
  platform::Analytics::StartSession(kAnalyticsKey, version);
}

void Insights::Update() {
  while (InsightsPool::GetMessage()) {
  }
}

void Insights::ForceIntegrityCheck() { RPG::ShutDownDetect::EmulateCrash(RPG::CrashPhase::Starting); }
