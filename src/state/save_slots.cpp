// Slot files: their names, the rotation of new, current and backup files, the kinds of save, and
// listing, clearing, copying and swapping them.
#include <array>
#include <stdexcept>

#include "app/globals.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "online/offline_scheduler.h"
#include "state/game_temp.h"
#include "state/save_load_utilities.h"
#include "state/save_scenes.h"
#include "ui/scene_loading.h"
#include "util/file_manager.h"
#include "util/ext_generic.h"
#include "util/log.h"
#include "util/zip_manager.h"

namespace {

// The part of a slot file's name after the account folder. The kind and the slot come from callers
// and from the options file: a name never leaves the account folder.
std::string SlotName(const std::string& kind, int32_t slot, const char* suffix) {
  if (slot < 0 || slot >= LoadSaveUtilities::kSlotCount) throw std::out_of_range("save slot " + std::to_string(slot));
  if (kind.empty() || kind.find_first_of("/\\") != std::string::npos || kind.find("..") != std::string::npos) {
    throw std::invalid_argument("save kind " + kind);
  }
  return LoadSaveUtilities::kSlotPrefix + kind + std::to_string(slot) + suffix;
}

// Moves `from` over `to` when `from` exists.
void MoveIfExists(const std::string& from, const std::string& to) {
  if (LoadSaveUtilities::saves().FileExists(from)) LoadSaveUtilities::saves().RenameFile(from, to, true);
}

}  // namespace

std::string LoadSaveUtilities::account_folder() { return RPG::Preferences::get_account_folder(); }

FileManager& LoadSaveUtilities::saves() {
  if (!RPG::FileTools::Saves) throw std::runtime_error("no save storage is open");
  return *RPG::FileTools::Saves;
}

int32_t LoadSaveUtilities::current_slot() {
  const int32_t slot = RPG::Preferences::get_instance()->account.get_current_slot();
  return slot >= 0 && slot < kSlotCount ? slot : 0;
}

std::string LoadSaveUtilities::new_file_name(const std::string& kind, int32_t slot) {
  return account_folder() + SlotName(kind, slot, kNewSuffix);
}

std::string LoadSaveUtilities::current_file_name(const std::string& kind, int32_t slot) {
  return account_folder() + SlotName(kind, slot, kCurrentSuffix);
}

std::string LoadSaveUtilities::backup_file_name(const std::string& kind, int32_t slot) {
  return account_folder() + SlotName(kind, slot, kBackupSuffix);
}

std::string LoadSaveUtilities::save_new(const std::string& folder, const std::string& kind, int32_t slot) {
  const std::string fresh = folder + SlotName(kind, slot, kNewSuffix);
  const std::string current = folder + SlotName(kind, slot, kCurrentSuffix);
  const std::string backup = folder + SlotName(kind, slot, kBackupSuffix);
  save_new(fresh);
  const std::string copying = backup + FileManager::kTemporarySuffix;
  try {
    // The backup is a copy, so that at every moment the slot has its current file: the old one
    // until the last rename puts the new one in its place in one step. A current file that does
    // not load (the player went on from the backup or the other kind) is not worth a backup: it
    // would replace the one that does.
    if (saves().FileExists(current)) {
      if (loads(current)) {
        saves().DeleteFile(copying);
        saves().CopyFile(current, copying);
        saves().RenameFile(copying, backup, true);
        loadable_.erase(backup);
        unloadable_.erase(backup);
        loadable_.insert(backup);
      } else {
        // A file the game could not read may still be intact (a read error, no permission): it is
        // moved, never copied over nor overwritten. Without a backup it becomes the backup.
        const std::string aside = saves().FileExists(backup) ? unloaded_name(current) : backup;
        log_error("the save " + current + " does not load: it is kept as " + aside);
        saves().RenameFile(current, aside, true);
        loadable_.erase(aside);
        unloadable_.erase(current);
        unloadable_.insert(aside);
      }
    }
    saves().RenameFile(fresh, current, true);
  } catch (...) {
    // The current and backup files are as they were; nothing half-done stays beside them.
    for (const std::string& leftover : {copying, fresh}) {
      try {
        saves().DeleteFile(leftover);
      } catch (const std::exception& error) {
        log_error("could not remove " + leftover + ": " + error.what());
      }
    }
    throw;
  }
  loadable_.erase(fresh);
  unloadable_.erase(current);
  loadable_.insert(current);
  return current;
}

std::string LoadSaveUtilities::unloaded_name(const std::string& path) {
  std::string name = path + kUnloadedSuffix;
  for (int32_t n = 2; n <= kUnloadedCopies && saves().FileExists(name); ++n) {
    name = path + kUnloadedSuffix + std::to_string(n);
  }
  return name;
}

bool LoadSaveUtilities::can_save() { return !scenes_ || scenes_->can_save(); }

void LoadSaveUtilities::log_error(const std::string& text) {
  if (!log_) return;
  try {
    log_->error(text);
  } catch (const std::exception&) {
    // The log keeps the line buffered and writes it with the next batch.
  }
}

void LoadSaveUtilities::report_save_failure(const std::string& what, const std::exception& error) {
  log_error(what + ": " + error.what());
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_buzzer();
  std::string reason = error.what();
  const size_t cut = reason.rfind(": ");
  if (cut != std::string::npos) reason = reason.substr(cut + 2);
  if (scenes_) scenes_->show_error(Ext_Generic::Format(kSaveFailed, {reason}));
}

bool LoadSaveUtilities::save_auto() {
  if (!can_save()) return false;
  try {
    save_new(account_folder(), kTemporaryKind, current_slot());
    RefreshLocalSaveTimes();
    autosave_failure_told_ = false;
    return true;
  } catch (const std::exception& error) {
    // The player hears of it once; the retries after it stay in the log until one works again.
    if (autosave_failure_told_) {
      log_error(std::string("autosave failed: ") + error.what());
    } else {
      autosave_failure_told_ = true;
      report_save_failure("autosave failed", error);
    }
    return false;
  }
}

bool LoadSaveUtilities::save_temp() {
  if (!can_save()) return false;
  save_new(account_folder(), kTemporaryKind, current_slot());
  RefreshLocalSaveTimes();
  return true;
}

void LoadSaveUtilities::save_safe() {
  const int32_t slot = current_slot();
  if (!is_registered || !is_registered()) {
    save_new(account_folder(), kSafeKind, slot);
    RefreshLocalSaveTimes();
    return;
  }
  const std::string current = save_new(account_folder(), kUploadKind, slot);
  saves().DeleteFile(kUploadArchive);
  RPG::FileTools::ZipSaves->packFile(kUploadArchive, current);
  if (saves().FileExists(current)) {
    saves().RenameFile(current, get_safe_save_file(), true);
    RefreshLocalSaveTimes();
  }
  if (saves().FileExists(kUploadArchive) && upload_safe_save) upload_safe_save(kUploadArchive, slot);
}

std::string LoadSaveUtilities::savename_exists(int32_t slot) {
  if (!saves().DirectoryExists(account_folder())) return {};
  for (const char* kind : {kTemporaryKind, kSafeKind}) {
    std::string name = current_file_name(kind, slot);
    if (saves().FileExists(name)) return name;
  }
  // A slot whose current files are gone still has its game in the backups.
  for (const char* kind : {kTemporaryKind, kSafeKind}) {
    std::string name = backup_file_name(kind, slot);
    if (saves().FileExists(name)) return name;
  }
  return {};
}

bool LoadSaveUtilities::only_backup_left(int32_t slot) {
  const std::string found = savename_exists(slot);
  return !found.empty() && found.ends_with(kBackupSuffix);
}

bool LoadSaveUtilities::save_exists(int32_t slot) { return !savename_exists(slot).empty(); }

void LoadSaveUtilities::clear_slot(int32_t slot) {
  for (const char* kind : {kTemporaryKind, kSafeKind}) {
    saves().DeleteFile(current_file_name(kind, slot));
    saves().DeleteFile(backup_file_name(kind, slot));
  }
}

void LoadSaveUtilities::delete_game_slot(int32_t slot) {
  clear_slot(slot);
  if (delete_cloud_slot) delete_cloud_slot(slot);
}

void LoadSaveUtilities::copy(const std::string& source, const std::string& destination) {
  saves().CopyFile(source, destination);
}

void LoadSaveUtilities::load_game_slot(int32_t slot) {
  SlotName(kTemporaryKind, slot, kCurrentSuffix);  // a slot outside the three is the caller's fault
  save_temp();
  if (Globals::offline_scheduler) Globals::offline_scheduler->Pause();
  if (scenes_) scenes_->show_busy();
  RPG::Preferences::get_instance()->account.set_current_slot(slot);
  RPG::Preferences::Save();
  if (on_slot_changed) {
    on_slot_changed();
  } else {
    Globals::game_temp->set_next_scene(Scene_Loading::kLoadRequest);
  }
}

void LoadSaveUtilities::backup_saves() {
  saves().DeleteFile(kUploadArchive);
  for (const char* kind : {kTemporaryKind, kSafeKind}) {
    const std::string current = current_file_name(kind, current_slot());
    const std::string backup = backup_file_name(kind, current_slot());
    if (!saves().FileExists(current)) continue;
    // Only a copy that loads replaces a backup; one that does not is moved beside the slot. The
    // file is read again: what this run knows of it may be old by now.
    bool good = true;
    try {
      check_whole(current);
    } catch (const std::exception& error) {
      log_error("the save " + current + " does not load: " + error.what());
      good = false;
    }
    const std::string target = good || !saves().FileExists(backup) ? backup : unloaded_name(current);
    saves().RenameFile(current, target, true);
    loadable_.erase(target);
    unloadable_.erase(target);
    (good ? loadable_ : unloadable_).insert(target);
    loadable_.erase(current);
    unloadable_.erase(current);
  }
}

void LoadSaveUtilities::RestoreBackupSaves(ThreeNode*, int32_t) {
  const int32_t slot = current_slot();
  const std::array<const char*, 2> kinds = {kTemporaryKind, kSafeKind};
  bool any_backup = false;
  for (const char* kind : kinds) any_backup = any_backup || saves().FileExists(backup_file_name(kind, slot));
  if (!any_backup) {
    // Nothing to swap with: moving the files away would leave the slot without a save.
    if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_buzzer();
    return;
  }
  for (const char* kind : kinds) {
    const std::string file = current_file_name(kind, slot);
    const std::string backup = backup_file_name(kind, slot);
    const std::string swap = account_folder() + SlotName(kind, slot, kSwapSuffix);
    MoveIfExists(backup, swap);
    MoveIfExists(file, backup);
    MoveIfExists(swap, file);
  }
  // The files changed places: what was known of them no longer holds.
  loadable_.clear();
  unloadable_.clear();
  Globals::game_temp->set_next_scene(Scene_Loading::kLoadRequest);
}

std::string LoadSaveUtilities::get_temp_save_file() { return current_file_name(kTemporaryKind, current_slot()); }

std::string LoadSaveUtilities::get_safe_save_file() { return current_file_name(kSafeKind, current_slot()); }
