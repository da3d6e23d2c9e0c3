#pragma once
// The scheduler of the online work done in the background while a game is loaded: the ping with the
// server-clock check, the refreshes of the arena rank, the public data, the feedback list, the mail
// and the cloud-save time, and the check for newer community translations.
#include <atomic>
#include <memory>
#include <string>

#include "util/scheduler.h"

namespace Common {
class LocalDictionary;
class Statistical;
class Task;
}  // namespace Common

class NetworkScheduler : public Common::Scheduler {
 public:
  // What the refresh tasks ask of the social, public-data and cloud-save clients; each is silent
  // until the client that does it registers itself with set_refreshes. The scheduler checks the
  // conditions (registered, rank unknown) before it asks.
  class Refreshes {
   public:
    virtual ~Refreshes() = default;
    virtual void rank() {}
    virtual void public_data() {}
    // Whether the social page's feedback list is empty: only then is it refreshed.
    virtual bool feedback_empty() { return true; }
    virtual void feedback() {}
    virtual void mail() {}
    // The check of the cloud save's time (the save code's), unless a client replaces it.
    virtual void cloud_save_time();
  };
  static void set_refreshes(std::shared_ptr<Refreshes> refreshes);
  static Refreshes& refreshes();
  // Whether a client registered the refreshes (the start-up's check of its hooks).
  static bool has_refreshes();

  static constexpr int kInterval = 60;
  static constexpr const char* kPingTask = "ping";
  static constexpr const char* kRankTask = "rank";
  static constexpr const char* kDataTask = "public data";
  static constexpr const char* kFeedbackTask = "feedback";
  static constexpr const char* kMailTask = "mail";
  static constexpr const char* kCloudSaveTask = "cloud save time";
  static constexpr const char* kLocalizationTask = "translations";
  static constexpr const char* kUpdatesTask = "content updates";
  // The configuration keys that tune the periods (first integer of the key's value).
  static constexpr const char* kPingPeriodKey = "ping_period";
  static constexpr const char* kRankPeriodKey = "rank_refresh_period";
  static constexpr const char* kDataPeriodKey = "data_refresh_period";
  static constexpr const char* kSocialPeriodKey = "social_refresh_period";

  // Seconds; the configuration may change the first four before the scheduler is made.
  static int ping_period;
  static int rank_period;
  static int data_period;
  static int social_period;  // feedback and mail
  static constexpr int kCloudSaveSeconds = 120;
  static constexpr int kLocalizationSeconds = 300;
  static constexpr int kLocalizationRetry = 5;
  static constexpr int kUpdatesSeconds = 3600;
  static constexpr int kUpdatesRetry = 60;
  // The ping's time-out in milliseconds.
  static int ping_timeout;

  // Schedules the tasks with the periods as they stand now, and starts.
  NetworkScheduler();
  ~NetworkScheduler() override;

  // Runs the due task only while a game is loaded (a map exists).
  void Refresh() override;

  // Reads the tuned periods of the configuration dictionary; missing or non-integer keys keep theirs.
  static void ReadTuning(const Common::LocalDictionary& dictionary);
  // The periods back to their defaults (tests).
  static void ResetTuning();

  // ---- The clock check ----
  // Set when the server's clock and the device's differ by more than kClockLimit seconds, steadily
  // (deviation below kClockSpread over more than kClockSamples replies); the frame loop warns once.
  static std::atomic<bool> clock_error;
  static constexpr double kClockLimit = 300;
  static constexpr double kClockSpread = 10;
  static constexpr int kClockSamples = 2;
  // Applies the rule to the offsets (local minus server, seconds); no measurement leaves the flag.
  static void CheckClock(Common::Statistical& offsets);

  // ---- Tasks ----
  static void runPing();
  void runRankRefresh();
  void runDataRefresh();
  void runFeedbackRefresh();
  void runMessagesRefresh();
  void runCloudSaveRefresh();
  bool runLocalizationRefresh();
  static bool runUpdatesRefresh() { return true; }

  // Lists the translation blobs of the test language and compares them with the local copies; true
  // when one is missing here or newer on the server. Blocking: runs on a background task.
  static bool localizationRefreshInternal(const std::string& language);

 private:
  std::unique_ptr<Common::Task> localization_task_;
};
