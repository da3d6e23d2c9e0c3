#include "online/content_updater.h"

#include <algorithm>

#include <memory>
#include <stdexcept>

#include "app/application_utilities.h"
#include "app/game1.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "data/cache.h"
#include "data/constants.h"
#include "data/file_tools.h"
#include "data/shut_down_detect.h"
#include "map/game_message.h"
#include "online/cloud_sync.h"
#include "online/game_icon_log.h"
#include "online/procedure.h"
#include "online/network_scheduler.h"
#include "online/scene_content_download.h"
#include "online/window_download_info.h"
#include "state/save_load_utilities.h"
#include "ui/scene_file.h"
#include "ui/scene_map.h"
#include "ui/window_message.h"
#include "util/coroutine_manager.h"
#include "util/exception_support.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"
#include "util/zip_manager.h"

using RUVev::CloudSync;

namespace content_updater_detail {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

std::string MiB(int64_t bytes) { return std::to_string(bytes / ContentUpdater::kMiB); }

bool Holds(int error, int bits) { return (error & bits) == bits; }

// The question is for unpacking a package: the download is done, or small enough not to ask.
bool UnpackingAsked() {
  return CloudSync::consentForUnpacking || CloudSync::totalDownloadSize <= CloudSync::kConsentThreshold;
}

}  // namespace content_updater_detail

using content_updater_detail::Holds;
using content_updater_detail::MiB;

const std::vector<int>& ContentUpdater::platform_ids() {
  static const std::vector<int> ids = {0, 4};
  return ids;
}

const char* ContentUpdater::ChannelOf(int32_t endpoint_index) {
  if (endpoint_index < 0 || endpoint_index > 2) throw std::out_of_range("no content channel for that endpoint");
  return kChannels[endpoint_index];
}

void ContentUpdater::AddWrapped(const std::string& text) {
  std::vector<std::string> lines =
      Game_Message::Fit_text_to_width(kWrapWidth, content_updater_detail::SplitLines(text));
  for (const std::string& line : lines) Globals::game_message->add_texts(line);
}

void ContentUpdater::Update() {
  if (shut_down) return;
  ShowPendingChoices();
  if (!started) {
    if (std::chrono::steady_clock::now() < retry_at) return;
    ApplicationUtilities::set_ScreenDimEnabled(false);
    startRequest();
    started = true;
    return;
  }
  const int error = CloudSync::Error;
  if (Holds(error, CloudSync::RemoteListMissing) || Holds(error, CloudSync::NotEnoughSpace) ||
      Holds(error, CloudSync::LocalListMissing | CloudSync::LocalListDamaged)) {
    UpdateErrorState();
  } else if (CloudSync::evaluated && CloudSync::consentRequired) {
    UpdateUserConsentRequest();
  }
}

void ContentUpdater::startRequest() {
  CloudSync::contentFolder = kContentFolder;
  CloudSync::vlistFolder = kListFolder;
  CloudSync::contentSet = kContentSet;
  CloudSync::channel = ChannelOf(RPG::Constants::endpoint_index);
  CloudSync::platformIds = platform_ids();
  if (RPG::ShutDownDetect::get_failedStarts() > 0 && dynamic_cast<Scene_ContentDownload*>(Globals::get_scene()))
    CloudSync::verifyAllFiles = true;
  if (!RPG::FileTools::Content || !RPG::FileTools::ZipContent) {
    // No storage for content: the game goes on with what it was built with.
    CloudSync::progress = 100;
    return;
  }
  CloudSync::StartDownload(*RPG::FileTools::Content, *RPG::FileTools::ZipContent);
}

void ContentUpdater::UpdateUserConsentRequest() {
  if (!Globals::game_message) return;
  if (consent_state == 0) {
    ShowConsentMessage1();
  } else if (consent_state == 1 && Globals::game_message->text_lines.empty()) {
    ShowConsentMessage2();
  }
}

void ContentUpdater::ShowConsentMessage1() {
  Globals::game_message->position = kMessagePosition;
  const std::string kind = CloudSync::localListMissing ? Vocab::content_first_install : Vocab::content_update;
  std::string text = Vocab::content_consent_prefix + kind;
  // The download's size when it is what the question is for; a package's unpacked size, which can
  // be far more than its download, whenever there is one.
  if (!content_updater_detail::UnpackingAsked() || CloudSync::extractedSize == 0)
    text += "\n" + Ext_Generic::Format(Vocab::content_size_format, {MiB(CloudSync::totalDownloadSize)});
  if (CloudSync::extractedSize > 0)
    text += "\n" + Ext_Generic::Format(Vocab::content_unpacked_format, {MiB(CloudSync::extractedSize)});
  AddWrapped(text);
  consent_state = 1;
}

void ContentUpdater::ShowConsentMessage2() {
  Globals::game_message->position = kMessagePosition;
  // The question names what is asked for: the download, or the unpacking once nothing is left to
  // fetch, or when only the unpacked size is above the limit.
  if (content_updater_detail::UnpackingAsked() && CloudSync::extractedSize > 0)
    AddWrapped(Ext_Generic::Format(Vocab::content_unpack_question, {MiB(CloudSync::extractedSize)}));
  else
    AddWrapped(Ext_Generic::Format(Vocab::content_consent_question, {MiB(CloudSync::totalDownloadSize)}));
  if (Window_Message* window = Globals::get_message_window()) window->touch_choice = true;
  const auto& texts = Vocab::content_choices;
  auto text = [&texts](size_t i) { return i < texts.size() ? texts[i] : std::string(); };
  if (CloudSync::localListMissing) {
    setup_choices({text(0), text(2)}, {[this] { onConsentGiven(); }, [this] { onShutDown(); }}, 2);
  } else {
    setup_choices({text(0), text(1)}, {[this] { onConsentGiven(); }, [this] { onConsentForbidden(); }}, 2);
  }
  consent_state = 2;
}

void ContentUpdater::UpdateErrorState() {
  if (!Globals::game_message) return;
  const int error = CloudSync::Error;
  if (error_state == 0) {
    Globals::game_message->position = kMessagePosition;
    if (error & (CloudSync::VersionUnreadable | CloudSync::StoreUnreachable)) {
      // No server answered: the game starts with the content it has, packaged or downloaded.
      CloudSync::progress = 100;
      error_state = 1;
      return;
    }
    if (Holds(error, CloudSync::RemoteListMissing | CloudSync::LocalListMissing)) {
      AddWrapped(Vocab::content_no_content);
    } else if (Holds(error, CloudSync::NotEnoughSpace)) {
      const int64_t free = CloudSync::available_space ? CloudSync::available_space()
                                                      : RPG::FileTools::Content->getAvailableSpace();
      AddWrapped(Ext_Generic::Format(Vocab::content_space_format, {MiB(CloudSync::requiredSpace), MiB(free)}));
    } else if (!(error & (CloudSync::LocalListMissing | CloudSync::LocalListDamaged))) {
      // The server did not answer and content is installed: play with it.
      CloudSync::progress = 100;
      error_state = 1;
      return;
    } else {
      AddWrapped(Ext_Generic::Format(Vocab::content_failure_format, {CloudSync::LastFailureText()}));
    }
    error_state = 1;
  } else if (error_state == 1 && CloudSync::progress != 100 && Globals::game_message->text_lines.empty()) {
    Globals::game_message->position = kMessagePosition;
    AddWrapped(Ext_Generic::Format(Vocab::content_retry_format, {MiB(CloudSync::totalDownloadSize)}));
    const auto& texts = Vocab::content_choices;
    auto text = [&texts](size_t i) { return i < texts.size() ? texts[i] : std::string(); };
    if (CloudSync::lastException()) {
      // A download failed: a file replaces the installed one only once its digest matched, so what is
      // installed still plays, offline or until the store is mended. The message has room for three
      // choices: playing on takes the place of quitting (the game quits from its own menu).
      setup_choices({text(3), text(4), text(1)},
                    {[this] { onTryAgain(); }, [this] { onCleanupTryAgain(); }, [this] { onPlayInstalled(); }}, 2);
    } else {
      setup_choices({text(3), text(2)}, {[this] { onTryAgain(); }, [this] { onShutDown(); }}, 2);
    }
    error_state = 2;
  }
}

void ContentUpdater::setup_choices(const std::vector<std::string>& choices,
                                   const std::vector<std::function<void()>>& actions, int32_t cancel_type) {
  if (int32_t(choices.size()) > Game_Message::max_lines)
    throw std::length_error(std::to_string(choices.size()) + " answers do not fit a message box");
  const bool shown = Globals::game_message->setup_choices(choices, cancel_type, [actions](int32_t index) {
    if (index >= 0 && size_t(index) < actions.size()) actions[size_t(index)]();
  });
  // The text fills the box: it shows alone, and its answers follow in a box of their own.
  if (!shown) pending_choices_ = Choices{choices, actions, cancel_type};
}

void ContentUpdater::ShowPendingChoices() {
  if (!pending_choices_ || !Globals::game_message || !Globals::game_message->text_lines.empty()) return;
  Choices choices = std::move(*pending_choices_);
  pending_choices_.reset();
  Globals::game_message->position = kMessagePosition;
  setup_choices(choices.texts, choices.actions, choices.cancel_type);
}

void ContentUpdater::onConsentGiven() {
  // A package that unpacks to more than was shown asks again before it is unpacked.
  consent_state = 0;
  CloudSync::StartConsentedDownload();
}

void ContentUpdater::onConsentForbidden() { CloudSync::progress = 100; }

int32_t ContentUpdater::RetryDelaySeconds(int32_t retries) {
  if (retries <= 1) return 0;
  return retries >= 8 ? 60 : std::min(60, 1 << (retries - 1));
}

void ContentUpdater::onPlayInstalled() {
  if (const auto log = Procedure::get_log()) log->log("The update failed; the game goes on with the installed content");
  CloudSync::progress = 100;
}

void ContentUpdater::onTryAgain() {
  ++retries;
  retry_at = std::chrono::steady_clock::now() + std::chrono::seconds(RetryDelaySeconds(retries));
  started = false;
  pending_choices_.reset();
  CloudSync::Reset();
  error_state = 0;
  consent_state = 0;
}

void ContentUpdater::onCleanupTryAgain() {
  CloudSync::Join();
  if (RPG::FileTools::Content) RPG::FileTools::Content->DeleteAll();
  CloudSync::verifyAllFiles = false;
  onTryAgain();
}

void ContentUpdater::onShutDown() {
  shut_down = true;
  if (Game1::instance) Game1::instance->Exit();
}

int ContentUpdater::RefreshUpdatedFiles() {
  int database_files = 0;
  const std::string content_name = kContentFolder;
  for (const std::string& name : CloudSync::updated_file_names()) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
      const size_t end = name.find_first_of("/\\", start);
      parts.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    if (!content_name.empty() && !parts.empty() && parts.front().rfind(content_name, 0) == 0)
      parts.erase(parts.begin());
    if (parts.empty()) continue;
    if (parts.front() == kDatabaseFolder) {
      ++database_files;
    } else if (parts.size() >= 3) {
      const std::string folder = parts[0] + "/" + parts[1];
      std::string key;
      for (size_t i = 2; i < parts.size(); ++i) key += (key.empty() ? "" : "/") + parts[i];
      const size_t dot = key.find_last_of('.');
      const size_t slash = key.find_last_of('/');
      if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) key.erase(dot);
      RPG::Cache::ReleaseFile(folder, key);
    }
  }
  if (Globals::content) Globals::LoadInitialTextures();
  return database_files;
}

namespace content_updater_detail {

// The in-play run: a coroutine of the frame loop, one step a frame until the run is over.
// The network scheduler rests for the whole run.
struct RefreshRun {
  ContentUpdater updater;
  std::unique_ptr<Window_DownloadInfo> info;
  bool freezing = false;
  bool scheduler_paused = false;
};

// Something is fetched or was: the run found files to download. Both stay readable after a run
// that ended between two frames, so a fast download still freezes and restarts the game.
bool UpdateUnderWay() {
  return CloudSync::downloading || (CloudSync::evaluated && CloudSync::totalDownloadSize > 0);
}

void EndRefresh(const std::shared_ptr<RefreshRun>& run, bool restart) {
  run->info.reset();
  if (run->freezing) Globals::scene_unfreeze(restart);
  if (run->scheduler_paused && Globals::network_scheduler) Globals::network_scheduler->set_paused(false);
}

// One frame of the run; false once it is over.
bool StepRefresh(const std::shared_ptr<RefreshRun>& run) {
  try {
    if (!run->freezing && UpdateUnderWay() && Scene_File::get_can_save()) {
      // Every unfreeze restarts the game: it restarts from here.
      LoadSaveUtilities::save_temp();
      run->freezing = true;
      Globals::scene_freeze();
    }
    if (run->freezing && Globals::frozen && !run->info) {
      // The progress window sits above the frozen map, beside the map's message window, in the
      // global list (its destructor takes it out again).
      auto* map = dynamic_cast<Scene_Map*>(Globals::get_scene());
      Window::create_detached = true;
      run->info = std::make_unique<Window_DownloadInfo>(&run->updater, map ? map->get_message_window() : nullptr);
      Window::create_detached = false;
      run->info->always_on_top = true;
      std::lock_guard<std::recursive_mutex> guard(Globals::windows_lock);
      Globals::windows.push_back(run->info.get());
    }
    const bool running = CloudSync::progress != 100 && !run->updater.shut_down;
    if (running) run->updater.Update();
    // The end waits for the freeze to take hold: the game is saved there, and restarts from it.
    if (running || (run->freezing && !Globals::frozen)) return true;
    EndRefresh(run, ContentUpdater::RefreshUpdatedFiles() > 0);
  } catch (...) {
    EndRefresh(run, false);
    Common::ExceptionSupport::Report(std::current_exception());
  }
  return false;
}

Coroutine RefreshSteps(std::shared_ptr<RefreshRun> run) {
  while (StepRefresh(run)) co_yield nullptr;
}

}  // namespace content_updater_detail

void ContentUpdater::RefreshVersion() {
  if (!dynamic_cast<Scene_Map*>(Globals::get_scene())) return;
  auto run = std::make_shared<content_updater_detail::RefreshRun>();
  if (Globals::network_scheduler && !Globals::network_scheduler->paused()) {
    Globals::network_scheduler->set_paused(true);
    run->scheduler_paused = true;
  }
  CloudSync::Reset();
  CloudSync::progress = 0;
  CoroutineManager::Add(content_updater_detail::RefreshSteps(std::move(run)));
}
