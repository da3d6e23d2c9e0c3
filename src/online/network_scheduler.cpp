/*
 * Runs the periodic online work of a loaded game: a ping that also judges the device clock,
 * refreshes handed to a replaceable client, and a background comparison of translation files. The
 * constructor reads the tuned periods once, so ReadTuning has to run before the scheduler is made.
 * The refresh tasks reach their client through refreshes(), while the translation check works on
 * its own task and hands its result back to the game's update loop. Newer translations end in a
 * temporary save and a restart.
 */
#include "online/network_scheduler.h"

#include <cmath>
#include <mutex>

#include "app/application_utilities.h"
#include "app/globals.h"
#include "data/file_tools.h"
#include "online/azure_api.h"
#include "online/smart_request.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "state/game_strings.h"
#include "state/save_load_utilities.h"
#include "ui/scene_loading.h"
#include "util/exception_support.h"
#include "util/file_manager.h"
#include "util/local_dictionary.h"
#include "util/scheduled_task.h"
#include "util/statistical.h"
#include "util/task_support.h"

namespace network_scheduler {

// Held for each read or write of the pointer below; calls on the object itself run outside it.
std::mutex refreshes_lock;
std::shared_ptr<NetworkScheduler::Refreshes> the_refreshes;

constexpr int kDefaultPing = 60;
constexpr int kDefaultRefresh = 300;

}  // namespace network_scheduler

int NetworkScheduler::ping_period = network_scheduler::kDefaultPing;
int NetworkScheduler::rank_period = network_scheduler::kDefaultRefresh;
int NetworkScheduler::data_period = network_scheduler::kDefaultRefresh;
int NetworkScheduler::social_period = network_scheduler::kDefaultRefresh;
int NetworkScheduler::ping_timeout = 5000;
std::atomic<bool> NetworkScheduler::clock_error{false};

void NetworkScheduler::set_refreshes(std::shared_ptr<Refreshes> refreshes) {
  std::lock_guard guard(network_scheduler::refreshes_lock);
  network_scheduler::the_refreshes = std::move(refreshes);
}

bool NetworkScheduler::has_refreshes() {
  std::lock_guard guard(network_scheduler::refreshes_lock);
  return network_scheduler::the_refreshes != nullptr;
}

// With no client registered this falls back to a shared default object, so callers need no null
// test. Its methods do nothing, apart from cloud_save_time.
NetworkScheduler::Refreshes& NetworkScheduler::refreshes() {
  static Refreshes silent;
  std::lock_guard guard(network_scheduler::refreshes_lock);
  return network_scheduler::the_refreshes ? *network_scheduler::the_refreshes : silent;
}

// The first delays of 5, 10, 20, 25 and 30 spread the opening requests instead of sending them
// together.
NetworkScheduler::NetworkScheduler() : Common::Scheduler(kInterval) {
  using Common::ScheduledTask;
  // Wraps a method that returns nothing, so these tasks cannot report a failure and get no retry
  // delay; the two that return a bool are scheduled separately below.
  auto plain = [this](const char* name, void (NetworkScheduler::*run)(), int delay, int period) {
    Schedule(std::make_shared<ScheduledTask>(name, [this, run] { (this->*run)(); }, delay, period));
  };
  Schedule(std::make_shared<ScheduledTask>(kPingTask, [] { runPing(); }, 5, ping_period));
  plain(kRankTask, &NetworkScheduler::runRankRefresh, 10, rank_period);
  plain(kDataTask, &NetworkScheduler::runDataRefresh, 20, data_period);
  plain(kFeedbackTask, &NetworkScheduler::runFeedbackRefresh, 25, social_period);
  plain(kMailTask, &NetworkScheduler::runMessagesRefresh, 30, social_period);
  plain(kCloudSaveTask, &NetworkScheduler::runCloudSaveRefresh, kCloudSaveSeconds, kCloudSaveSeconds);
  Schedule(std::make_shared<ScheduledTask>(
      kLocalizationTask, [this] { return runLocalizationRefresh(); }, kLocalizationSeconds, kLocalizationSeconds,
      kLocalizationRetry));
  Schedule(std::make_shared<ScheduledTask>(
      kUpdatesTask, [] { return runUpdatesRefresh(); }, kUpdatesSeconds, kUpdatesSeconds, kUpdatesRetry));
  Start();
}

// A translation check still listing blobs is waited for here: no thread outlives the game.
NetworkScheduler::~NetworkScheduler() = default;

void NetworkScheduler::Refresh() {
  if (Globals::game_map) Common::Scheduler::Refresh();
}

void NetworkScheduler::ReadTuning(const Common::LocalDictionary& dictionary) {
  dictionary.TryGetInt(kPingPeriodKey, 0, ping_period);
  dictionary.TryGetInt(kRankPeriodKey, 0, rank_period);
  dictionary.TryGetInt(kDataPeriodKey, 0, data_period);
  dictionary.TryGetInt(kSocialPeriodKey, 0, social_period);
}

// Also clears the clock warning; ping_timeout keeps its value.
void NetworkScheduler::ResetTuning() {
  ping_period = network_scheduler::kDefaultPing;
  rank_period = data_period = social_period = network_scheduler::kDefaultRefresh;
  clock_error = false;
}

// Offsets of 400, 402 and 404 have a mean of 402, a small deviation and a count of 3, so the flag
// is set; the first two alone would not be enough. The flag is assigned, not just raised, so a
// later mean within the limit clears it.
void NetworkScheduler::CheckClock(Common::Statistical& offsets) {
  const double mean = offsets.mean();
  // A NaN mean fails the comparison below, so without this return having no measurements would
  // clear the flag.
  if (std::isnan(mean)) return;
  clock_error = std::abs(mean) > kClockLimit && offsets.dev() < kClockSpread && offsets.sample_count() > kClockSamples;
}

// The reply handler captures nothing, so a late reply does not depend on the scheduler still
// existing. A reply without the success prefix leaves the clock unjudged.
void NetworkScheduler::runPing() {
  RUVev::WebServices::PingAsync(ping_timeout, [](const std::string& reply) {
    if (reply.rfind(Wire::kSuccess, 0) != 0) return;
    CheckClock(RUVev::SmartRequest::ClockOffset());
  });
}

// A rank of 0 means not known yet; once it is known, this task asks for nothing.
void NetworkScheduler::runRankRefresh() {
  if (SocialUtilities::get_is_registered() && SocialUtilities::get_Rank() == 0) refreshes().rank();
}

void NetworkScheduler::runDataRefresh() {
  if (SocialUtilities::get_is_registered()) refreshes().public_data();
}

void NetworkScheduler::runFeedbackRefresh() {
  if (SocialUtilities::get_is_registered() && refreshes().feedback_empty()) refreshes().feedback();
}

void NetworkScheduler::runMessagesRefresh() {
  if (SocialUtilities::get_is_registered()) refreshes().mail();
}

// Unlike the other refreshes, this one is not limited to registered accounts here.
void NetworkScheduler::runCloudSaveRefresh() { refreshes().cloud_save_time(); }

void NetworkScheduler::Refreshes::cloud_save_time() { LoadSaveUtilities::refresh_save_time(); }

// True means done until the next period, also when there is nothing to check; false asks for
// another try after the short retry delay.
bool NetworkScheduler::runLocalizationRefresh() {
  if (!Globals::game_strings) return true;
  const std::string language = Globals::game_strings->get_beta_lang();
  if (language == Game_Strings::kDefaultText) return true;
  // Tested before the check starts, because a newer file leads to save_temp.
  if (!LoadSaveUtilities::can_save()) return false;
  // One check at a time: a check still listing blobs counts as this run.
  if (localization_task_ && localization_task_->status() == Common::Task::Status::Running) return true;
  localization_task_.reset();
  // The language is captured by value, since the listing runs on a background task after this
  // method has returned.
  localization_task_ = std::make_unique<Common::Task>(Common::Task::Run([language] {
    const bool newer = localizationRefreshInternal(language);
    // The save and the restart are queued for the next update rather than run on the background
    // task.
    Globals::RunOnNextUpdate([newer] {
      if (!newer) return;
      // The loading scene fetches and applies the new files on the way back in.
      LoadSaveUtilities::save_temp();
      ApplicationUtilities::restart_game();
    });
  }));
  Common::ExceptionSupport::HandleExceptions(*localization_task_);
  return true;
}

bool NetworkScheduler::localizationRefreshInternal(const std::string& language) {
  // The translations are read by logged-in players, through the server's signature.
  constexpr auto kSigned = Azure::AuthMethod::SharedKeyThroughServer;
  const auto blobs = Azure::AzureApi::getBlobList(std::string(Wire::kContainerTranslations), kSigned);
  FileManager* files = RPG::FileTools::Saves.get();
  bool newer = false;
  for (const auto& blob : blobs) {
    // Only what the loading scene would fetch: a refused name must not ask for a restart each time.
    if (!Scene_Loading::IsBetaBlob(blob.name, language)) continue;
    const std::string local = std::string(Scene_Loading::kBetaFolder) + "/" + blob.name;
    // The order matters: the server's time is asked only for a blob that has a local copy to
    // compare. Equal times do not count as newer.
    if (!files || !files->FileExists(local) ||
        Azure::AzureApi::getFileTime(std::string(Wire::kContainerTranslations), blob.name, kSigned) >
            files->GetLastWriteTime(local))
      newer = true;
  }
  return newer;
}
