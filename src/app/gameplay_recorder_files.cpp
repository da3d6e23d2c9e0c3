// The recorder's files: the recordings folder, file names from recording names, the archive of a
// previous recording, and recordings handed over on the command line.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "app/gameplay_recorder.h"
#include "app/globals.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "ui/scene_base.h"
#include "util/date_time_offset.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"
#include "util/stream.h"

namespace {

// The recording the command line asked for, replayed once a game has been loaded.
std::string pending_record_path;

// A recording name as a file name: lower case, blanks as underscores, and nothing that could
// reach outside the recordings folder (every other character outside [a-z0-9_.-] becomes '_').
std::string FileStem(const std::string& name) {
  std::string stem = Ext_Generic::ToLowerInvariant(name);
  for (char& c : stem) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!plain) c = '_';
  }
  return stem;
}

// The local date and time of a stamp as "dd_MM_yyyy" and "HH_mm".
std::pair<std::string, std::string> DateAndTime(const Common::DateTimeOffset& stamp) {
  using namespace std::chrono;
  const auto local = floor<minutes>(stamp.utc + stamp.offset);
  const year_month_day date{floor<days>(local)};
  const hh_mm_ss time{local - floor<days>(local)};
  // Room for any int in each field, so the compiler can see nothing is cut.
  char date_text[40], time_text[24];
  std::snprintf(date_text, sizeof date_text, "%02u_%02u_%04d", unsigned(date.day()), unsigned(date.month()),
                int(date.year()));
  std::snprintf(time_text, sizeof time_text, "%02d_%02d", int(time.hours().count()), int(time.minutes().count()));
  return {date_text, time_text};
}

std::vector<char> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the recording " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string Game_Gameplay_Recording::get_rec_dir() {
  return RPG::Preferences::get_account_folder() + "/" + kRecordingsFolder;
}

std::string Game_Gameplay_Recording::make_path_rec(const std::string& name) {
  return get_rec_dir() + "/" + FileStem(name) + kRecordExtension;
}

std::string Game_Gameplay_Recording::make_path_sav(const std::string& name) {
  return get_rec_dir() + "/" + FileStem(name) + kSnapshotExtension;
}

void Game_Gameplay_Recording::remove_recording(const std::string& name) {
  FileManager& saves = *RPG::FileTools::Saves;
  for (const std::string& path : {make_path_sav(name), make_path_rec(name)})
    if (saves.FileExists(path)) saves.DeleteFile(path);
}

void Game_Gameplay_Recording::renameTempFiles() {
  FileManager& saves = *RPG::FileTools::Saves;
  const std::string record = make_path_rec(name), snapshot = make_path_sav(name);
  const bool has_record = saves.FileExists(record), has_snapshot = saves.FileExists(snapshot);
  if (!has_record && !has_snapshot) return;
  const auto [date, time] = DateAndTime(has_record ? saves.GetLastWriteTime(record) : Common::DateTimeOffset::Now());
  std::string archive = Ext_Generic::Format(kArchiveFormat, {date, time});
  for (int32_t n = 1; saves.FileExists(make_path_rec(archive)) || saves.FileExists(make_path_sav(archive)); ++n)
    archive = Ext_Generic::Format(kArchiveCounterFormat, {date, time, std::to_string(n)});
  if (has_record) saves.RenameFile(record, make_path_rec(archive));
  if (has_snapshot) saves.RenameFile(snapshot, make_path_sav(archive));
}

bool Game_Gameplay_Recording::ReplayFromFile(const std::string& record_path) {
  std::filesystem::path snapshot(record_path);
  snapshot.replace_extension(kSnapshotExtension);
  if (!std::filesystem::is_regular_file(record_path) || !std::filesystem::is_regular_file(snapshot)) return false;
  pending_record_path = record_path;
  return true;
}

void Game_Gameplay_Recording::start_pending_replay() {
  // In play: past the start-up scenes, on the map.
  Scene_Base* scene = Globals::get_scene();
  if (pending_record_path.empty() || !scene || scene->get_scene_type() != 0) return;
  const RPG::AccountPreferences* prefs = RPG::Preferences::get_instance();
  if (!prefs || !prefs->account.game_loaded) return;
  namespace fs = std::filesystem;
  const fs::path record(pending_record_path);
  pending_record_path.clear();
  const std::string stem = record.stem().string();
  fs::path snapshot = record;
  snapshot.replace_extension(kSnapshotExtension);
  // Both files are read whole before either is written: they may already be the ones in the folder.
  const std::vector<char> record_bytes = ReadWhole(record.string());
  const std::vector<char> snapshot_bytes = ReadWhole(snapshot.string());
  FileManager& saves = *RPG::FileTools::Saves;
  saves.OpenStreamWrite(make_path_rec(stem))->Write(record_bytes.data(), record_bytes.size());
  saves.OpenStreamWrite(make_path_sav(stem))->Write(snapshot_bytes.data(), snapshot_bytes.size());
  replay_name = stem;
  // As the developer menu does it: at the start of the next scene step.
  Globals::RunOnNextUpdate([] { set_is_replaying(true); });
}

void Game_Gameplay_Recording::Reset() {
  Globals::gameplay_recorder.reset();
  replay_name.clear();
  pending_record_path.clear();
}
