#pragma once
// Saving and loading the game state. A slot file is one stream: the header, the state records in a
// fixed order, then the block of versioned sections. Every account keeps three slots in its
// account folder; each slot has files of two kinds (temporary: autosaves and regular saves; safe:
// saves made at safe moments), and every write goes to a new file that then rotates: the new file
// becomes the current one and the previous current file the backup. An older layout keeps one file
// per state object in a folder.
//
// Game thread only.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/audio_file.h"
#include "util/date_time_offset.h"

class FileManager;
class Game_Achievements;
class ProcedureData;
class SaveDataBase;
class SaveScenes;
class ThreeNode;

namespace Common {
class Log;
}

class LoadSaveUtilities {
 public:
  static constexpr int32_t kSlotCount = 3;
  // Written to variable 18 after every load and new game.
  static constexpr int32_t kCurrentVersion = 2760;
  // Saves at or below this version get the save-point fix.
  static constexpr int32_t kSavePointFixVersion = 2486;
  // Folder-layout saves below this version get the secrets fix.
  static constexpr int32_t kSecretsFixVersion = 2540;
  static constexpr size_t kStreamCapacity = 262144;
  static constexpr int32_t kMusicFadeMs = 1500;

  // The file manager of the saves folder.
  static FileManager& saves();

  // Kinds of slot file.
  static constexpr const char* kTemporaryKind = "temp";
  static constexpr const char* kSafeKind = "safe";
  static constexpr const char* kUploadKind = "upload";
  // Slot file names inside the account folder: {kind}{slot} and a role suffix.
  static constexpr const char* kSlotPrefix = "/save_";
  static constexpr const char* kNewSuffix = ".new";
  static constexpr const char* kCurrentSuffix = ".sav";
  static constexpr const char* kBackupSuffix = ".bak";
  static constexpr const char* kSwapSuffix = ".swap";
  static constexpr const char* kDamagedSuffix = ".damaged";
  // The zip of the last safe save sent to the cloud.
  static constexpr const char* kUploadArchive = "save_upload.zip";
  // Header texts.
  static constexpr const char* kClassTextPrefix = "class";
  // Files of the folder layout.
  static constexpr const char* kHeaderFile = "/header";
  static constexpr const char* kGameFile = "/game";
  static constexpr const char* kSystemInfoFile = "/system.txt";
  static constexpr const char* kSelfSwitchesFile = "/self_switches";
  static constexpr const char* kMapFile = "/map";
  static constexpr const char* kClassesFile = "/classes";
  static constexpr const char* kStringsFile = "/strings";
  static constexpr const char* kActorsFile = "/actors";
  static constexpr const char* kPartyFile = "/party";
  static constexpr const char* kPlayerFile = "/player";
  static constexpr const char* kAutolightFile = "/autolight";
  static constexpr const char* kOptionsFile = "/options";
  static constexpr const char* kAchievementsFile = "/achievements";
  static constexpr const char* kPatchesFile = "/patches";
  // The map event whose place old saves put the player on.
  static constexpr const char* kMarkerEventName = "PLAYER_START";
  // The damaged-save texts and choices.
  static constexpr const char* kDamagedReport = "The save file {0} could not be loaded.";
  static constexpr const char* kNoLocalReport = "A save could not be loaded: {0}";
  static constexpr const char* kDamagedPopup = "The save {0} is damaged.\n{1}";
  // A save the storage refused to read (no permission, a read error): it may well be intact.
  static constexpr const char* kUnreadablePopup = "The save {0} could not be read.\n{1}";
  static constexpr const char* kRetryChoice = "Retry";
  static constexpr const char* kNewAccountChoice = "Start over";
  static constexpr const char* kSafeChoice = "Load the safe save";
  static constexpr const char* kBackupChoice = "Load the backup";
  // The question when a slot has only backups left.
  static constexpr const char* kMissingReport = "The save file {0} is missing.";
  // Where a current file that does not load goes when a newer save takes its place: a file the game
  // could not read is never overwritten.
  static constexpr const char* kUnloadedSuffix = ".unloaded";
  static constexpr int32_t kUnloadedCopies = 9;
  // A save that could not be written.
  static constexpr const char* kSaveFailed = "The game could not be saved: {0}";
  // A damaged file that could not be kept beside the slot.
  static constexpr const char* kSetAsideFailed = "A copy of the damaged save could not be kept: {0}";
  // Options files of accounts that exist already; the first free number makes a new account.
  static constexpr const char* kAccountProbePattern = "options_";

  // The music and ambience of the last header built or read.
  static std::optional<RPG::BGM> last_bgm;
  static std::optional<RPG::BGS> last_bgs;
  // The slot file the last choice of the save picked; the damaged-save handling works on it.
  static std::string local_save_file;
  // Set while a cloud save is being downloaded; opening the save screen clears it.
  static bool cloud_download_in_progress;

  // The scene layer: the map scene a load enters, the rule for when saving is allowed, questions
  // and failures shown to the player. While none is set a load enters no scene, saving is always
  // allowed, and questions and failures only go to the log.
  static void set_scenes(std::shared_ptr<SaveScenes> scenes) { scenes_ = std::move(scenes); }
  static SaveScenes* scenes() { return scenes_.get(); }
  // Whether saving is allowed now.
  static bool can_save();

  // ---- Hooks of the parts of the game that are not here yet ----
  // The cloud side: upload of a safe save's archive, of a damaged copy, the deletion of a slot's
  // cloud copy, the check after a slot change. Nothing happens while unset.
  static std::function<void(const std::string& archive, int32_t slot)> upload_safe_save;
  static std::function<void(const std::string& path)> upload_damaged;
  static std::function<void(int32_t slot)> delete_cloud_slot;
  static std::function<void()> refresh_local_save_times;
  // The cloud copy of the current slot as last reported by the server: its date, its digest and
  // whether the digest is in the URL-safe form. None until the server has told.
  struct SaveBlobParams {
    Common::DateTimeOffset date;
    std::string md5;
    bool is_url_encoded_md5 = false;
  };
  static std::optional<SaveBlobParams> get_last_web_save_date();
  static void set_last_web_save_date(std::optional<SaveBlobParams> params);
  // Creates account `n` online (choice "start over").
  static std::function<void(int32_t n)> create_account;
  // Whether the player has an online account; false while unset.
  static std::function<bool()> is_registered;
  // Checks the local and cloud saves of a newly chosen slot; while unset the save is loaded again.
  static std::function<void()> on_slot_changed;
  // The player's own recovery from the cloud: the same check, forced, so that the player is asked
  // before the cloud copy replaces the game; unset without cloud saves.
  static std::function<void()> on_forced_recovery;

  // Where failures of saving, loading and cloud uploads are written; none while unset.
  static void set_log(Common::Log* log) { log_ = log; }
  // Writes an error line to that log; a log that cannot write (a full disk) is not a second failure.
  static void log_error(const std::string& text);

  // ---- The slot stream ----
  static SaveDataBase prepareDataBase();
  // Writes the whole stream to `path`. When the write fails the partial file is removed and the
  // failure goes to the caller.
  static void save_new(const std::string& path);
  // Installs every state object read; the caller then calls continue_loading.
  static void begin_loading(const std::string& path);
  static void load_complete(const std::string& path);
  // Reads the whole slot file, records and section framing, without installing anything; throws
  // what a load would meet.
  static void check_whole(const std::string& path);
  // The achievement tables of the existing slot files, slot 0 first.
  static std::vector<std::shared_ptr<Game_Achievements>> loadPerLocalSyncAchiev(const std::string& unused);
  static void save_string(const std::string& folder);
  static void load_string(const std::string& folder);
  static SaveDataBase loadDb(const std::string& folder);
  // The numbered saves of the save screen: `name` is the slot file's base name, its file the name
  // followed by kCurrentSuffix. A save replaces the old file only once the new one is complete.
  static void save(const std::string& name);
  // Installs the save of that base name; the caller then calls continue_loading. False when the
  // file could not be loaded, and then the game goes on as it was.
  static bool load(const std::string& name);

  // ---- Slots and rotation ----
  static std::string account_folder();
  static int32_t current_slot();
  static std::string new_file_name(const std::string& kind, int32_t slot);
  static std::string current_file_name(const std::string& kind, int32_t slot);
  static std::string backup_file_name(const std::string& kind, int32_t slot);
  // Writes the new file of that kind and slot, rotates, returns the current file's name. The
  // current file only becomes the backup when it loads: a damaged one never replaces a good backup.
  static std::string save_new(const std::string& folder, const std::string& kind, int32_t slot);
  // A failed autosave is logged; the first of a run of failures is also told to the player.
  static bool save_auto();
  // A save that could not be written: logged, the buzzer, and the reason shown to the player.
  static void report_save_failure(const std::string& what, const std::exception& error);
  // A regular save of the current slot when saving is allowed now; false when it is not.
  static bool save_temp();
  static void save_safe();
  // The current file of the temporary kind, else of the safe kind, else (both current files gone)
  // the backup of the temporary kind, else of the safe kind; empty when none exists.
  static std::string savename_exists(int32_t slot);
  static bool save_exists(int32_t slot);
  // Deletes the slot's current files and their backups.
  static void clear_slot(int32_t slot);
  static void delete_game_slot(int32_t slot);
  static void copy(const std::string& source, const std::string& destination);
  static void load_game_slot(int32_t slot);
  static void backup_saves();
  static void RestoreBackupSaves(ThreeNode* node, int32_t index);
  static std::string get_temp_save_file();
  static std::string get_safe_save_file();

  // ---- Load pipeline ----
  // The local choice of the save: loads the current slot's newest local file or starts a new game.
  // The choice of the save: the cloud copy when it is newer (registered players), else the slot's
  // newest local file, else a new game. True when a game was loaded or started.
  static bool determine_load_file();
  static bool get_load_guard() { return load_guard_; }
  static void continue_loading();
  static void fix_stuff();
  static void fix_player_position();
  static void fix_secrets_variables_to_selfswitches_kr();
  static void start_new_game();
  static void error_loading_save_management(const std::exception& error);
  static void error_retry_callback(int32_t choice);
  static void error_safe_send_corrupted_to_cloud(const std::string& path);

  // Every static back to its start value (tests).
  static void Reset();

  // ---- The cloud copy of the current slot (registered players) ----
  // A cloud copy counts as newer than the local save at start-up only past this margin.
  static constexpr int32_t kCloudMarginSeconds = 30;
  // A periodic check whose date is at most this much later than the known one changes nothing.
  static constexpr int32_t kRefreshToleranceSeconds = 10;
  // The file the uploaded archive holds, for a slot: the current file of the upload kind.
  static std::string cloud_archive_entry(int32_t slot);
  // Sets the save code's cloud seams (uploads, slot deletion, the checks after a slot change).
  static void InstallCloud();
  // The local save file and its time: the newer of the slot's temporary and safe files (a tie
  // goes to the safe one); then whether the known cloud copy is newer past the margin.
  static void RefreshLocalSaveTimes();
  static std::string get_local_save_file();
  static std::optional<Common::DateTimeOffset> get_local_save_time();
  static bool get_cloud_newer();
  static bool get_skip_cloud();
  // Asked by determine_load_file before a local load: true when the cloud takes this choice (a
  // download runs under the load guard); the load request then stays set for the next choice.
  static bool cloud_takes_choice();
  // After a slot or account change; `forced` asks the player before the cloud copy replaces the game.
  static void onSlotChanged(bool forced);
  // The periodic check of the cloud copy's time (the network scheduler).
  static void refresh_save_time();
  // Every frame of the map scene: the load request, and the question when the cloud copy is newer.
  static void update_cloud_save();
  // Procedure callbacks, on the game thread.
  static void on_save_downloaded(bool ok, const std::shared_ptr<ProcedureData>& data);
  static void uploadComplete(bool ok, const std::shared_ptr<ProcedureData>& data);
  static void scheduled_refresh_cloud_time_completed(bool ok, const std::shared_ptr<ProcedureData>& data);
  static void getSaveTimeCompleteForSlotChange(bool ok, const std::shared_ptr<ProcedureData>& data);
  static void getSaveTimeCompleteForced(bool ok, const std::shared_ptr<ProcedureData>& data);
  // Answers: to the forced recovery's question, to the newer-cloud question, to the failed download.
  static void overwriteSaveChoiceMade(int32_t choice);
  static void cloudNewerChoiceMade(int32_t choice);
  static void downloadFailedChoiceMade(int32_t choice);
  // The reply of a time check as a cloud copy; an empty value when it tells no time.
  static SaveBlobParams translateSaveTime(bool ok, const std::shared_ptr<ProcedureData>& data);
  static void ApplySaveTime(const std::shared_ptr<ProcedureData>& data);
  // MD5 of a save-storage file: Base64, and the URL-safe form (see UrlEncode64); none when missing.
  static std::optional<std::string> getMd5(const std::string& path);
  static std::optional<std::string> getMd5Url(const std::string& path);
  // Base64 with '+' as '-', '/' as '_' and the trailing '=' replaced by their count.
  static std::string UrlEncode64(const std::vector<uint8_t>& bytes);
  // The cloud state back to its start (part of Reset).
  static void ResetCloud();

 private:
  // Reads records 1 to 15 of a slot file into objects that are not installed anywhere.
  static std::shared_ptr<Game_Achievements> read_achievements_of(const std::string& path);
  // Whether the file loads: known from this run's saves and loads, else read whole (check_whole).
  static bool loads(const std::string& path);
  // A free name beside `path` for a file that did not load (the last of the copies once all are taken).
  static std::string unloaded_name(const std::string& path);
  // The current file of a kind is missing while its backup exists.
  static bool only_backup_left(int32_t slot);
  static std::shared_ptr<SaveScenes> scenes_;
  // Files this run wrote or loaded whole, and files whose load failed.
  static std::set<std::string> loadable_;
  static std::set<std::string> unloadable_;
  // The version fix-ups and the marks every load ends with.
  static void finish_loading();
  // Creates the offline scheduler when there is none yet and starts it.
  static void start_schedulers();
  static bool load_guard_;
  static bool autosave_failure_told_;
  static Common::Log* log_;
  // Variable 18 as the loaded save held it, before the load set the current version.
  static int32_t saved_version_;
  // The file a damaged-save choice picked instead of the slot's newest one.
  static std::string chosen_file_;
};
