// The cloud copy of the current slot: which save a choice loads (the local one or a newer cloud copy), the download and
// installation of the cloud copy, the upload after a safe save, the periodic check of the cloud copy's time and the
// questions before the cloud copy replaces a game. Procedures answer on their reply threads; everything here runs on
// the game thread.
#include <openssl/evp.h>

#include <mutex>
#include <utility>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "online/azure_api.h"
#include "online/md5.h"
#include "online/network_scheduler.h"
#include "online/proc_factory.h"
#include "online/procedure_data.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "state/game_analitics.h"
#include "state/game_temp.h"
#include "state/save_load_utilities.h"
#include "state/save_scenes.h"
#include "ui/messages_manager.h"
#include "ui/scene_loading.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"
#include "util/zip_manager.h"

namespace save_cloud {

using Data = std::shared_ptr<ProcedureData>;

// The most a downloaded archive may unpack to.
constexpr int64_t kArchiveLimit = 16 << 20;

// The state of the choice; game thread only.
struct CloudState {
  // The newer of the slot's temporary and safe files, and its time.
  std::string local_file;
  std::optional<Common::DateTimeOffset> local_time;
  bool cloud_newer = false;
  bool skip_cloud = false;
  // The player asked for the cloud copy in play: a failed download leaves the game as it is.
  bool replacing = false;
  bool refresh_running = false;
  // Set by InstallCloud: only then does the map take the load requests.
  bool installed = false;
};
CloudState& State() {
  static CloudState state;
  return state;
}

bool Registered() { return SocialUtilities::get_is_registered(); }

// A procedure callback that runs `then` on the game thread.
ProcedureCallback OnGameThread(void (*then)(bool, const Data&)) {
  return [then](bool ok, const Data& data) { Globals::RunOnNextUpdate([then, ok, data] { then(ok, data); }); };
}

// Points the cloud address at the account and a slot: whatever set it last (another account, another
// slot, nothing yet at the first start), a transfer goes to the copy of the game it is for.
void PointAtSlot(int32_t slot) {
  RUVev::WebServices::setup_blob(RPG::Preferences::get_username(), RPG::Preferences::get_displayname(), slot);
}

void RequestLoad() {
  if (!Globals::game_temp) Globals::game_temp = std::make_shared<Game_Temp>();
  Globals::game_temp->set_next_scene(Scene_Loading::kLoadRequest);
}

void Ask(const std::string& text, const std::vector<std::string>& choices, std::function<void(int32_t)> answer) {
  if (SaveScenes* scenes = LoadSaveUtilities::scenes()) {
    scenes->ask(text, choices, std::move(answer));
    return;
  }
  LoadSaveUtilities::log_error("no scene to ask: " + text);
}

const std::string& Word(const std::vector<std::string>& list, size_t i) {
  static const std::string none;
  return i < list.size() ? list[i] : none;
}

std::string Text(const Data& data, const char* key) { return data ? data->get<std::string>(key).value_or("") : ""; }

std::string LocalDateText(const Common::DateTimeOffset& date) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(date.utc + date.offset);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

}  // namespace save_cloud

std::string LoadSaveUtilities::cloud_archive_entry(int32_t slot) {
  // The upload-kind name without the account folder: the archive keeps bare names.
  const std::string path = current_file_name(kUploadKind, slot);
  return path.substr(path.rfind('/') + 1);
}

void LoadSaveUtilities::InstallCloud() {
  upload_safe_save = [](const std::string& archive, int32_t slot) {
    save_cloud::PointAtSlot(slot);
    auto procedure = ProcFactory::Save_Upload_Proc(archive, save_cloud::OnGameThread(&uploadComplete));
    procedure->data->set(ProcFactory::kCloudSaveSlot, std::to_string(slot));
    procedure->data->set(ProcFactory::kCloudSaveDigest, getMd5Url(archive).value_or(""));
    procedure->run();
  };
  upload_damaged = [](const std::string& path) {
    // The storage is the configured one (AzureApi::SetEndpoint); with no player there is no folder.
    const std::string user = RPG::Preferences::get_username();
    if (user.empty()) return;
    const std::string blob = user + "/" + std::string(Wire::kDamagedBlobPrefix) + std::to_string(current_slot()) +
                             std::string(Wire::kSaveBlobSuffix);
    Azure::AzureApi::sendFileAsync(
        saves(), path, std::string(Wire::kContainerSupport), blob, [](const std::string& reply) {
          if (!reply.starts_with(Wire::kSuccess)) {
            Globals::RunOnNextUpdate([reply] { log_error("damaged save upload: " + reply); });
          }
        });
  };
  delete_cloud_slot = [](int32_t slot) {
    if (save_cloud::Registered()) RUVev::WebServices::DeleteSaveBlob(RPG::Preferences::get_username(), slot);
  };
  // Checkpoints go to the server as they are taken, while a player is logged in.
  Game_Analitics::on_checkpoint = [](const Game_Analitics& checkpoints) {
    if (!RUVev::WebServices::token_valid()) return;
    try {
      RUVev::WebServices::SendAnalitics(saves(), checkpoints,
                                        RPG::Preferences::get_instance()->account.analytics_number);
    } catch (const std::exception& error) {
      log_error(std::string("checkpoint upload: ") + error.what());
    }
  };
  refresh_local_save_times = &RefreshLocalSaveTimes;
  is_registered = &save_cloud::Registered;
  on_slot_changed = [] { onSlotChanged(false); };
  on_forced_recovery = [] { onSlotChanged(true); };
  save_cloud::State().installed = true;
}

void LoadSaveUtilities::ResetCloud() {
  save_cloud::State() = {};
  Game_Analitics::on_checkpoint = nullptr;
}

std::string LoadSaveUtilities::get_local_save_file() { return save_cloud::State().local_file; }
std::optional<Common::DateTimeOffset> LoadSaveUtilities::get_local_save_time() {
  return save_cloud::State().local_time;
}
bool LoadSaveUtilities::get_cloud_newer() { return save_cloud::State().cloud_newer; }
bool LoadSaveUtilities::get_skip_cloud() { return save_cloud::State().skip_cloud; }

void LoadSaveUtilities::RefreshLocalSaveTimes() {
  save_cloud::CloudState& state = save_cloud::State();
  state.local_file.clear();
  state.local_time.reset();
  std::optional<Common::DateTimeOffset> temp_time, safe_time;
  if (saves().FileExists(get_temp_save_file())) temp_time = saves().GetLastWriteTime(get_temp_save_file());
  if (saves().FileExists(get_safe_save_file())) safe_time = saves().GetLastWriteTime(get_safe_save_file());
  if (temp_time && (!safe_time || *temp_time > *safe_time)) {
    state.local_file = get_temp_save_file();
    state.local_time = temp_time;
  } else if (safe_time) {
    state.local_file = get_safe_save_file();
    state.local_time = safe_time;
  }
  const auto web = get_last_web_save_date();
  state.cloud_newer = state.local_time && web && web->date > state.local_time->AddSeconds(kCloudMarginSeconds);
}

bool LoadSaveUtilities::cloud_takes_choice() {
  save_cloud::CloudState& state = save_cloud::State();
  if (!save_cloud::Registered() || state.skip_cloud) {
    state.skip_cloud = false;
    return false;
  }
  if (save_exists(current_slot()) && !state.cloud_newer) return false;
  if (!RUVev::WebServices::connected()) {
    // The next choice loads the local save, or starts a new game.
    state.skip_cloud = true;
    return true;
  }
  load_guard_ = true;
  cloud_download_in_progress = true;
  save_cloud::PointAtSlot(current_slot());
  ProcFactory::Save_Download_Proc(save_cloud::OnGameThread(&on_save_downloaded))->run();
  return true;
}

void LoadSaveUtilities::on_save_downloaded(bool ok, const save_cloud::Data& data) {
  save_cloud::CloudState& state = save_cloud::State();
  cloud_download_in_progress = false;
  std::string failure;
  if (ok) {
    try {
      const std::string entry = cloud_archive_entry(current_slot());
      saves().DeleteFile(entry);
      // The archive comes from outside: only the slot's one save, of a plausible size, is taken out.
      std::vector<std::string> names;
      const int64_t size = RPG::FileTools::ZipSaves->getExtractedSize(RUVev::WebServices::kSaveDownloadFile, names);
      if (names != std::vector<std::string>{entry} || size > save_cloud::kArchiveLimit) {
        throw std::runtime_error("the cloud archive does not hold the one save " + entry);
      }
      RPG::FileTools::ZipSaves->extractFile(RUVev::WebServices::kSaveDownloadFile);
      if (!saves().FileExists(entry)) throw std::runtime_error("the cloud archive lacks " + entry);
      // Only a save that loads is installed: anything else would replace the local game with
      // nothing to load. A save reads its map's event states against the map it is on, so the check
      // needs a game on a map; before the first game of a start (a new device) the load that follows
      // reports a copy that does not read, and the local files stay as backups.
      if (Globals::game_map && Globals::game_map->get_map()) {
        try {
          check_whole(entry);
        } catch (const std::exception& error) {
          saves().DeleteFile(entry);
          throw std::runtime_error(std::string("the cloud save does not load: ") + error.what());
        }
      }
      // The local files stay as the slot's backups.
      backup_saves();
      if (!saves().DirectoryExists(account_folder())) saves().CreateDirectory(account_folder());
      saves().RenameFile(entry, get_safe_save_file(), true);
      loadable_.erase(get_safe_save_file());
      unloadable_.erase(get_safe_save_file());
    } catch (const std::exception& error) {
      failure = std::string("the cloud save could not be installed: ") + error.what();
    }
  } else {
    failure = save_cloud::Text(data, ProcedureData::kReplyText);
  }
  state.cloud_newer = false;
  const bool replacing = std::exchange(state.replacing, false);
  if (failure.empty()) {
    RefreshLocalSaveTimes();
    RPG::Preferences::Save();
    load_guard_ = false;
    return;  // the load request stays: the next frame loads the cloud copy
  }
  if (!ok && (failure.starts_with(Wire::kNotFound) || failure.find(Wire::kBlobMissingStatus) != std::string::npos)) {
    // No cloud copy: this choice goes on with the local save or a new game. A player who asked for
    // the copy is told that there is none.
    state.skip_cloud = true;
    load_guard_ = false;
    if (replacing) {
      if (Globals::game_temp) Globals::game_temp->set_next_scene("");
      if (SaveScenes* scenes = LoadSaveUtilities::scenes()) scenes->show_error(Vocab::cloud_none);
    }
    return;
  }
  log_error("cloud save download: " + failure);
  if (replacing) {
    // The player keeps the game as it is: nothing was replaced.
    load_guard_ = false;
    if (Globals::game_temp) Globals::game_temp->set_next_scene("");
    if (SaveScenes* scenes = LoadSaveUtilities::scenes()) scenes->show_error(Vocab::cloud_download_failed);
    return;
  }
  if (save_exists(current_slot())) {
    load_guard_ = false;  // the next choice loads the local save
    return;
  }
  // No local save to fall back on: the player chooses between another try and playing offline. The guard stays up until
  // the answer, so no second download starts behind the question.
  load_guard_ = true;
  save_cloud::Ask(
      Vocab::cloud_download_failed,
      {save_cloud::Word(Vocab::cloud_download_answers, 0), save_cloud::Word(Vocab::cloud_download_answers, 1)},
      &downloadFailedChoiceMade);
}

void LoadSaveUtilities::downloadFailedChoiceMade(int32_t choice) {
  if (choice != 0) save_cloud::State().skip_cloud = true;
  load_guard_ = false;
  save_cloud::RequestLoad();
}

void LoadSaveUtilities::uploadComplete(bool ok, const save_cloud::Data& data) {
  if (ok) {
    set_last_web_save_date(SaveBlobParams{Common::DateTimeOffset::Now(), "", false});
  } else {
    log_error("cloud save upload: " + save_cloud::Text(data, ProcedureData::kReplyText));
  }
}

LoadSaveUtilities::SaveBlobParams LoadSaveUtilities::translateSaveTime(bool, const save_cloud::Data& data) {
  const auto time = data ? data->get<int32_t>(ProcFactory::kCloudSaveTime) : std::nullopt;
  if (!time || *time <= 0) return {};
  return {RUVev::WebServices::UnixTimestampToDateTime(*time), save_cloud::Text(data, ProcFactory::kCloudSaveDigest),
          true};
}

void LoadSaveUtilities::ApplySaveTime(const save_cloud::Data& data) {
  const SaveBlobParams web = translateSaveTime(true, data);
  set_last_web_save_date(web);
  save_cloud::CloudState& state = save_cloud::State();
  state.cloud_newer = !state.local_time || web.date > *state.local_time;
}

void LoadSaveUtilities::refresh_save_time() {
  save_cloud::CloudState& state = save_cloud::State();
  if (!save_cloud::Registered() || state.refresh_running) return;
  state.refresh_running = true;
  ProcFactory::Save_Time_Proc(RPG::Preferences::get_username(), RPG::Preferences::get_password(),
                              std::to_string(current_slot()),
                              save_cloud::OnGameThread(&scheduled_refresh_cloud_time_completed))
      ->run();
}

void LoadSaveUtilities::scheduled_refresh_cloud_time_completed(bool ok, const save_cloud::Data& data) {
  save_cloud::CloudState& state = save_cloud::State();
  state.refresh_running = false;
  if (!ok) {
    log_error("cloud save time: " + save_cloud::Text(data, ProcedureData::kReplyText));
    return;
  }
  const SaveBlobParams cloud = translateSaveTime(ok, data);
  const auto known = get_last_web_save_date();
  if (known && known->date >= cloud.date.AddSeconds(-kRefreshToleranceSeconds)) return;
  set_last_web_save_date(cloud);
  const auto local = cloud.is_url_encoded_md5 ? getMd5Url(kUploadArchive) : getMd5(kUploadArchive);
  state.cloud_newer = !cloud.md5.empty() && local != cloud.md5;
}

void LoadSaveUtilities::update_cloud_save() {
  if (load_guard_ || !save_cloud::State().installed) return;
  if (Globals::game_temp && Globals::game_temp->get_next_scene() == Scene_Loading::kLoadRequest) {
    if (determine_load_file() && Globals::game_temp) Globals::game_temp->set_next_scene("");
    return;
  }
  if (!save_cloud::State().cloud_newer || save_cloud::State().replacing) return;
  if (Globals::game_message && Globals::game_message->visible) return;
  const auto web = get_last_web_save_date();
  // Asked once: declining clears the flag, accepting starts the download.
  save_cloud::State().cloud_newer = false;
  save_cloud::Ask(Vocab::cloud_newer_message + "\n" + (web ? save_cloud::LocalDateText(web->date) : std::string()),
                  {save_cloud::Word(Vocab::cloud_newer_answers, 0), save_cloud::Word(Vocab::cloud_newer_answers, 1)},
                  &cloudNewerChoiceMade);
}

void LoadSaveUtilities::cloudNewerChoiceMade(int32_t choice) {
  RPG::SoundManager* sound = RPG::SoundManager::get_instance();
  if (choice != 0) {
    if (sound) sound->play_buzzer();
    return;
  }
  if (sound) sound->play_decision();
  // The local files stay until the cloud copy is in: a failed download leaves the game as it is.
  save_cloud::State().cloud_newer = true;
  save_cloud::State().replacing = true;
  save_cloud::RequestLoad();
}

void LoadSaveUtilities::onSlotChanged(bool forced) {
  RefreshLocalSaveTimes();
  if (!save_cloud::Registered()) {
    Messages_Manager::TerminateMessage();
    save_cloud::RequestLoad();
    return;
  }
  // The choice waits for the cloud copy's time.
  if (Globals::game_temp && Globals::game_temp->get_next_scene() == Scene_Loading::kLoadRequest)
    Globals::game_temp->set_next_scene("");
  const std::string user = RPG::Preferences::get_username();
  RUVev::WebServices::setup_blob(user, RPG::Preferences::get_displayname(), current_slot());
  ProcFactory::Save_Time_Proc(
      user, RPG::Preferences::get_password(), std::to_string(current_slot()),
      save_cloud::OnGameThread(forced ? &getSaveTimeCompleteForced : &getSaveTimeCompleteForSlotChange))
      ->run();
}

void LoadSaveUtilities::getSaveTimeCompleteForSlotChange(bool ok, const save_cloud::Data& data) {
  if (ok) {
    ApplySaveTime(data);
  } else {
    log_error("cloud save time: " + save_cloud::Text(data, ProcedureData::kReplyText));
  }
  // The load that follows starts the schedulers again and asks for the rank at once.
  save_cloud::RequestLoad();
  Messages_Manager::TerminateMessage();
}

void LoadSaveUtilities::getSaveTimeCompleteForced(bool ok, const save_cloud::Data& data) {
  Messages_Manager::TerminateMessage();
  if (!ok) {
    // Without the cloud copy's time there is nothing to offer: the game goes on as it is.
    log_error("cloud save time: " + save_cloud::Text(data, ProcedureData::kReplyText));
    if (SaveScenes* scenes = LoadSaveUtilities::scenes()) scenes->show_error(Vocab::cloud_time_failed);
    return;
  }
  const auto cloud_time = data ? data->get<int32_t>(ProcFactory::kCloudSaveTime) : std::nullopt;
  if (!cloud_time || *cloud_time <= 0) {
    // The server holds no copy of this slot: nothing to recover, and the game goes on as it is.
    if (SaveScenes* scenes = LoadSaveUtilities::scenes()) scenes->show_error(Vocab::cloud_none);
    return;
  }
  ApplySaveTime(data);
  save_cloud::Ask(
      save_cloud::Word(Vocab::cloud_overwrite_texts, 0),
      {save_cloud::Word(Vocab::cloud_overwrite_texts, 2), save_cloud::Word(Vocab::cloud_overwrite_texts, 3)},
      &overwriteSaveChoiceMade);
}

void LoadSaveUtilities::overwriteSaveChoiceMade(int32_t choice) {
  if (choice == 0) return;
  RPG::Preferences::Save();
  // The local saves are kept until the download has put the cloud copy in their place.
  save_cloud::State().cloud_newer = true;
  save_cloud::State().replacing = true;
  save_cloud::RequestLoad();
}

std::string LoadSaveUtilities::UrlEncode64(const std::vector<uint8_t>& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(length));
  size_t padding = 0;
  while (!text.empty() && text.back() == '=') {
    text.pop_back();
    ++padding;
  }
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return padding ? text + std::to_string(padding) : text;
}

namespace save_cloud {
std::optional<std::vector<uint8_t>> FileDigest(const std::string& path) {
  if (!LoadSaveUtilities::saves().FileExists(path)) return std::nullopt;
  return MD5().ComputeHash(LoadSaveUtilities::saves().getBytes(path));
}
}  // namespace save_cloud

std::optional<std::string> LoadSaveUtilities::getMd5(const std::string& path) {
  const auto digest = save_cloud::FileDigest(path);
  if (!digest) return std::nullopt;
  std::string text(4 * ((digest->size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), digest->data(), static_cast<int>(digest->size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::optional<std::string> LoadSaveUtilities::getMd5Url(const std::string& path) {
  const auto digest = save_cloud::FileDigest(path);
  if (!digest) return std::nullopt;
  return UrlEncode64(*digest);
}
