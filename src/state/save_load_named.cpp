// The numbered saves the save screen writes and reads by base name.
#include <exception>

#include "data/file_tools.h"
#include "state/save_load_utilities.h"
#include "util/file_manager.h"
#include "util/log.h"

bool LoadSaveUtilities::cloud_download_in_progress = false;

void LoadSaveUtilities::save(const std::string& name) {
  const std::string fresh = name + kNewSuffix;
  save_new(fresh);
  try {
    RPG::FileTools::Saves->RenameFile(fresh, name + kCurrentSuffix, true);
  } catch (...) {
    try {
      RPG::FileTools::Saves->DeleteFile(fresh);
    } catch (const std::exception& error) {
      log_error("could not remove " + fresh + ": " + error.what());
    }
    throw;
  }
  loadable_.erase(fresh);
  loadable_.insert(name + kCurrentSuffix);
}

bool LoadSaveUtilities::load(const std::string& name) {
  // A save that breaks off half-way has replaced part of the game already: the game as it was is
  // kept beside the slot and put back in that case.
  const std::string kept = name + kSwapSuffix;
  save_new(kept);
  bool loaded = true;
  try {
    begin_loading(name + kCurrentSuffix);
  } catch (const std::exception& error) {
    log_error("The save " + name + " could not be loaded: " + error.what());
    begin_loading(kept);
    loaded = false;
  }
  RPG::FileTools::Saves->DeleteFile(kept);
  return loaded;
}
