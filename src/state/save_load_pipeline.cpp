// Finishing a load, the fix-ups of older saves, a new game, and the handling of a save that does
// not load.
#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "app/content_damage.h"
#include "app/game_options.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "data/account_preferences.h"
#include "data/content_error.h"
#include "data/event.h"
#include "data/file_tools.h"
#include "data/insights_pool.h"
#include "data/preferences.h"
#include "data/shut_down_detect.h"
#include "data/system.h"
#include "map/game_event.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "online/achievement_provider_base.h"
#include "online/offline_scheduler.h"
#include "render/autolight_settings.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_party.h"
#include "state/game_patches.h"
#include "state/game_self_switches.h"
#include "state/game_strings.h"
#include "state/game_temp.h"
#include "state/game_variables.h"
#include "state/save_load_utilities.h"
#include "state/self_switch_key.h"
#include "state/save_scenes.h"
#include "ui/scene_loading.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"
#include "util/io_errors.h"
#include "util/log.h"

std::optional<RPG::BGM> LoadSaveUtilities::last_bgm;
std::optional<RPG::BGS> LoadSaveUtilities::last_bgs;
std::string LoadSaveUtilities::local_save_file;
std::shared_ptr<SaveScenes> LoadSaveUtilities::scenes_;
std::set<std::string> LoadSaveUtilities::loadable_;
std::set<std::string> LoadSaveUtilities::unloadable_;
std::function<void(const std::string&, int32_t)> LoadSaveUtilities::upload_safe_save;
std::function<void(const std::string&)> LoadSaveUtilities::upload_damaged;
std::function<void(int32_t)> LoadSaveUtilities::delete_cloud_slot;
std::function<void()> LoadSaveUtilities::refresh_local_save_times;
std::function<void(int32_t)> LoadSaveUtilities::create_account;
std::function<bool()> LoadSaveUtilities::is_registered;
std::function<void()> LoadSaveUtilities::on_slot_changed;
std::function<void()> LoadSaveUtilities::on_forced_recovery;
bool LoadSaveUtilities::load_guard_ = false;
bool LoadSaveUtilities::autosave_failure_told_ = false;
Common::Log* LoadSaveUtilities::log_ = nullptr;
int32_t LoadSaveUtilities::saved_version_ = 0;
std::string LoadSaveUtilities::chosen_file_;

namespace save_load_pipeline {
// Written by server replies, read by the game thread.
std::mutex web_save_lock;
std::optional<LoadSaveUtilities::SaveBlobParams> last_web_save;
}  // namespace save_load_pipeline

std::optional<LoadSaveUtilities::SaveBlobParams> LoadSaveUtilities::get_last_web_save_date() {
  std::lock_guard lock(save_load_pipeline::web_save_lock);
  return save_load_pipeline::last_web_save;
}

void LoadSaveUtilities::set_last_web_save_date(std::optional<SaveBlobParams> params) {
  std::lock_guard lock(save_load_pipeline::web_save_lock);
  save_load_pipeline::last_web_save = std::move(params);
}

namespace {

// The heroes whose experience tables every load rebuilds.
constexpr int32_t kHeroCount = 4;
// The secrets that old folder saves kept in variables: (variable, threshold, map, event).
struct SecretFix {
  int32_t variable;
  int32_t threshold;
  int32_t map_id;
  int32_t event_id;
};
constexpr SecretFix kSecretFixes[] = {{245, 20, 182, 96}, {283, 120, 187, 12}};
constexpr char16_t kSecretLetter = u'A';
// Choice codes of the damaged-save question.
constexpr int32_t kRetry = 0;
constexpr int32_t kNewAccount = 1;
constexpr int32_t kSafeSave = 2;
constexpr int32_t kBackupSave = 3;

// Ends the scene stack and enters the map scene; without a scene layer the stack stays as it is.
void EnterMap() {
  if (SaveScenes* scenes = LoadSaveUtilities::scenes()) scenes->enter_map();
}

void FadeMusic() {
  RPG::BGM::fade(LoadSaveUtilities::kMusicFadeMs);
  RPG::BGS::fade(LoadSaveUtilities::kMusicFadeMs);
}

// The safe-kind file of the slot whose temporary-kind file is `path`; empty for any other file.
std::string SafeCounterpart(const std::string& path) {
  for (int32_t slot = 0; slot < LoadSaveUtilities::kSlotCount; ++slot) {
    if (path == LoadSaveUtilities::current_file_name(LoadSaveUtilities::kTemporaryKind, slot)) {
      return LoadSaveUtilities::current_file_name(LoadSaveUtilities::kSafeKind, slot);
    }
  }
  return {};
}

// The backup of a slot's current file; empty for any other file.
std::string BackupOf(const std::string& path) {
  for (int32_t slot = 0; slot < LoadSaveUtilities::kSlotCount; ++slot) {
    for (const char* kind : {LoadSaveUtilities::kTemporaryKind, LoadSaveUtilities::kSafeKind}) {
      if (path == LoadSaveUtilities::current_file_name(kind, slot)) {
        return LoadSaveUtilities::backup_file_name(kind, slot);
      }
    }
  }
  return {};
}

// A failure of the storage itself, not of the bytes: the file may well be intact.
bool Unreadable(const std::exception& error) {
  return dynamic_cast<const Common::IOError*>(&error) && !dynamic_cast<const Common::FormatError*>(&error) &&
         !dynamic_cast<const Common::FileNotFoundError*>(&error);
}

// The first line of the damaged-save question, by what went wrong.
const char* Headline(const std::exception& error) {
  if (dynamic_cast<const Common::FileNotFoundError*>(&error)) return LoadSaveUtilities::kMissingReport;
  return Unreadable(error) ? LoadSaveUtilities::kUnreadablePopup : LoadSaveUtilities::kDamagedPopup;
}

// The reason a storage failure gives, without the path it names ("open x: Permission denied").
std::string Reason(const std::exception& error) {
  std::string reason = error.what();
  const size_t cut = reason.rfind(": ");
  return cut == std::string::npos ? reason : reason.substr(cut + 2);
}

// Asks the player through the scene layer; without one the question is only logged.
void Ask(const std::string& text, const std::vector<std::string>& labels, std::function<void(int32_t)> answer) {
  if (SaveScenes* scenes = LoadSaveUtilities::scenes()) {
    scenes->ask(text, labels, std::move(answer));
    return;
  }
  LoadSaveUtilities::log_error("no scene to ask: " + text);
}

}  // namespace

bool LoadSaveUtilities::determine_load_file() {
  if (load_guard_) {
    log_error("the choice of the save was asked again while one runs");
    return false;
  }
  if (cloud_takes_choice()) return false;
  load_guard_ = true;
  if (Globals::game_temp) Globals::game_temp->set_next_scene("");
  const bool chosen = !chosen_file_.empty();
  local_save_file = chosen ? chosen_file_ : savename_exists(current_slot());
  chosen_file_.clear();
  try {
    if (!chosen && only_backup_left(current_slot())) {
      // The current file is gone but its backup is not: the player chooses, a new game would
      // overwrite the backup with its first saves.
      const std::string backup = local_save_file;
      local_save_file = backup.substr(0, backup.size() - std::string(kBackupSuffix).size()) + kCurrentSuffix;
      throw Common::FileNotFoundError(Ext_Generic::Format(kMissingReport, {local_save_file}));
    }
    if (local_save_file.empty()) {
      start_new_game();
    } else {
      load_complete(local_save_file);
    }
  } catch (const RPG::ContentError& error) {
    // Damaged game content is not the save's fault: the save is left alone and no question about
    // it is asked. The session cannot go on without the file.
    Globals::game_temp = std::make_shared<Game_Temp>();
    load_guard_ = false;
    ContentDamage::Report(error);
    return false;
  } catch (const std::exception& error) {
    // The guard stays up until the player answers the damaged-save question.
    error_loading_save_management(error);
    return false;
  }
  load_guard_ = false;
  return true;
}

void LoadSaveUtilities::continue_loading() {
  Globals::game_map->setup(Globals::game_map->get_map_id());
  fix_player_position();
  EnterMap();
  FadeMusic();
  if (last_bgm) last_bgm->play();
  if (last_bgs) last_bgs->play();
}

void LoadSaveUtilities::fix_stuff() {
  // Heroes the database lacks have no table to rebuild.
  const int32_t heroes = std::min<int32_t>(kHeroCount, static_cast<int32_t>(Globals::data_actors.size()));
  for (int32_t id = 1; id <= heroes; ++id) Globals::game_actors->get_Item(id)->make_exp_list();
  Globals::game_party->reset_quelpedia();
  Globals::game_party->fix_quests();
  if (Globals::game_variables->get_game_version() <= kSavePointFixVersion) {
    Globals::game_variables->fix_save_point_data_pre_2486();
  }
}

void LoadSaveUtilities::fix_player_position() {
  // The version the save was written with: by now variable 18 holds the current one.
  if (saved_version_ > 0) return;
  int32_t x = -1;
  int32_t y = -1;
  for (const auto& [id, event] : Globals::game_map->events) {
    if (event && event->event && event->event->name == kMarkerEventName) {
      x = event->x;
      y = event->y;
    }
  }
  if (x >= 0 && y >= 0) {
    Game_Player& player = *Globals::game_player;
    player.reserve_transfer(Globals::game_map->get_map_id(), x, y, player.direction);
  }
}

void LoadSaveUtilities::fix_secrets_variables_to_selfswitches_kr() {
  const Game_Variables& variables = *Globals::game_variables;
  for (const SecretFix& fix : kSecretFixes) {
    if (variables.contains(fix.variable) && variables.get_Item(fix.variable) >= fix.threshold) {
      Globals::game_self_switches->setData(SelfSwitchKey(fix.map_id, fix.event_id, kSecretLetter), true);
    }
  }
}

void LoadSaveUtilities::start_new_game() {
  Scene_Loading::create_game_objects();
  Globals::autolight_settings =
      std::make_shared<Autolight_Settings>(false, false, Autolight_Settings::kDefaultObstacleMode);
  // A new game carries none of the sections kept from a file loaded before it.
  Globals::game_patches = std::make_shared<Game_patches>();
  Globals::game_party->setup_starting_members();
  const RPG::System& system = *Globals::data_system;
  Globals::game_map->setup(system.start_map_id);
  Globals::game_player->moveto(system.start_x, system.start_y);
  Globals::game_player->refresh();
  if (!Globals::game_options) Globals::game_options = std::make_shared<Game_Options>();
  Globals::game_options->set_Difficulty(0);
  FadeMusic();
  EnterMap();
  Globals::game_map->autoplay();
  RPG::Preferences::get_instance()->account.game_loaded = true;
  Globals::game_strings = std::make_shared<Game_Strings>();
  if (Globals::item_dictionary) Globals::game_strings->load_from_item_dict(*Globals::item_dictionary);
  Globals::game_variables->set_game_version(kCurrentVersion);
  saved_version_ = kCurrentVersion;
  if (Globals::graphics) Globals::graphics->SetRenderTarget(nullptr);
  start_schedulers();
  AchievementProviderBase::syncWithOtherSlots();
  RPG::ShutDownDetect::LoadingCompleted();
}

void LoadSaveUtilities::error_loading_save_management(const std::exception& error) {
  Globals::game_temp = std::make_shared<Game_Temp>();
  std::string report;
  std::string set_aside_failure;
  if (!local_save_file.empty()) {
    unloadable_.insert(local_save_file);
    loadable_.erase(local_save_file);
    report = Ext_Generic::Format(kDamagedReport, {local_save_file});
    // Keeping a copy may fail too (the file cannot be read, the folder cannot be written): that is
    // reported, and the question comes all the same.
    try {
      if (saves().FileExists(local_save_file)) {
        const std::string damaged = local_save_file + kDamagedSuffix;
        saves().DeleteFile(damaged);
        saves().CopyFile(local_save_file, damaged);
        error_safe_send_corrupted_to_cloud(damaged);
      }
    } catch (const std::exception& failure) {
      report += "\n" + Ext_Generic::Format(kSetAsideFailed, {failure.what()});
      // An unreadable file cannot be copied: that is told by the headline already.
      if (!Unreadable(error)) set_aside_failure = "\n" + Ext_Generic::Format(kSetAsideFailed, {Reason(failure)});
    }
  } else {
    report = Ext_Generic::Format(kNoLocalReport, {error.what()});
  }
  log_error(report + " " + error.what());
  InsightsPool::AddMessage(std::make_exception_ptr(std::runtime_error(report + " " + error.what())));
  std::vector<std::string> labels = {kRetryChoice, kNewAccountChoice};
  std::vector<int32_t> codes = {kRetry, kNewAccount};
  const std::string safe = SafeCounterpart(local_save_file);
  if (!safe.empty() && saves().FileExists(safe)) {
    labels.push_back(kSafeChoice);
    codes.push_back(kSafeSave);
  }
  const std::string backup = BackupOf(local_save_file);
  if (!backup.empty() && saves().FileExists(backup)) {
    labels.push_back(kBackupChoice);
    codes.push_back(kBackupSave);
  }
  // What the player reads is short: the file and why. The whole report is in the log.
  Ask(Ext_Generic::Format(Headline(error), {local_save_file, Reason(error)}) + set_aside_failure, labels,
      [codes](int32_t index) {
    error_retry_callback(index >= 0 && index < static_cast<int32_t>(codes.size()) ? codes[static_cast<size_t>(index)]
                                                                                   : kRetry);
  });
}

void LoadSaveUtilities::error_retry_callback(int32_t choice) {
  if (choice == kNewAccount) {
    Globals::RunOnNextUpdate([] {
      load_guard_ = false;
      int32_t n = 0;
      while (saves().FileExists(kAccountProbePattern + std::to_string(n))) ++n;
      if (create_account) create_account(n);
    });
    return;
  }
  if (choice == kSafeSave) {
    const std::string safe = SafeCounterpart(local_save_file);
    if (!safe.empty() && saves().FileExists(safe)) chosen_file_ = safe;
  } else if (choice == kBackupSave) {
    const std::string backup = BackupOf(local_save_file);
    if (!backup.empty() && saves().FileExists(backup)) chosen_file_ = backup;
  }
  load_guard_ = false;
  Globals::game_temp->set_next_scene(Scene_Loading::kLoadRequest);
}

void LoadSaveUtilities::error_safe_send_corrupted_to_cloud(const std::string& path) {
  if (!upload_damaged) return;
  try {
    upload_damaged(path);
  } catch (const std::exception& error) {
    log_error(std::string("the damaged save could not be sent: ") + error.what());
  }
}

void LoadSaveUtilities::Reset() {
  last_bgm.reset();
  last_bgs.reset();
  local_save_file.clear();
  cloud_download_in_progress = false;
  chosen_file_.clear();
  scenes_ = nullptr;
  loadable_.clear();
  unloadable_.clear();
  upload_safe_save = nullptr;
  upload_damaged = nullptr;
  delete_cloud_slot = nullptr;
  refresh_local_save_times = nullptr;
  create_account = nullptr;
  is_registered = nullptr;
  on_slot_changed = nullptr;
  on_forced_recovery = nullptr;
  load_guard_ = false;
  autosave_failure_told_ = false;
  log_ = nullptr;
  saved_version_ = 0;
  set_last_web_save_date(std::nullopt);
  ResetCloud();
}
