// The older save layout: one file per state record inside a folder.
#include <sys/utsname.h>

#include "app/globals.h"
#include "data/file_tools.h"
#include "state/game_patches.h"
#include "state/game_variables.h"
#include "state/save_data_base.h"
#include "state/save_load_records.h"
#include "state/save_load_utilities.h"
#include "ui/scene_loading.h"
#include "util/file_manager.h"

namespace {

// The lambda holds its own copy of `folder`, so it may outlive the argument. Folder and file name
// are joined as they are, with no separator added.
save_records::RecordSource FolderSource(const std::string& folder) {
  return [folder](const char* file, IBinarizable& object) {
    LoadSaveUtilities::saves().readFromFile(folder + file, object);
  };
}

// Gives system name and release with a space between, such as "Linux 5.10.0", or an empty text if
// `uname` fails, so that a save does not fail over it.
std::string SystemVersionText() {
  utsname name{};
  if (uname(&name) != 0) return {};
  return std::string(name.sysname) + " " + name.release;
}

}  // namespace

void LoadSaveUtilities::save_string(const std::string& folder) {
  // Deleting the whole folder first keeps files of an earlier save from mixing with the new ones.
  if (saves().DirectoryExists(folder)) saves().DeleteDirectory(folder);
  saves().CreateDirectory(folder);
  saves().writeToFile(folder + kHeaderFile, prepareDataBase());
  saves().writeToFile(folder + kGameFile, SaveDataGame::live());
  saves().writeTextToFile(folder + kSystemInfoFile, SystemVersionText());
  // Header and game group are written above because this list does not contain them.
  for (const auto& [file, record] : save_records::live_records()) saves().writeToFile(folder + file, *record);
}

// Reads the header file alone. The music it names becomes the last known music, while the public
// record stays in the returned header and is not installed.
SaveDataBase LoadSaveUtilities::loadDb(const std::string& folder) {
  SaveDataBase header;
  saves().readFromFile(folder + kHeaderFile, header);
  save_records::take_header(header, false);
  return header;
}

void LoadSaveUtilities::load_string(const std::string& folder) {
  const save_records::RecordSource source = FolderSource(folder);
  // As for the slot stream: what the folder does not hold is made afresh.
  Scene_Loading::create_game_objects();
  // `loadDb` has noted the music already; this second call adds the public record.
  save_records::take_header(loadDb(folder), true);
  save_records::install_game(source);
  save_records::install_self_switches(source);
  // Needs both the variables and the self switches installed above. For example, variable 245 at
  // 20 or more turns on self switch A of event 96 on map 182; at 19 nothing is set.
  if (Globals::game_variables->get_game_version() < kSecretsFixVersion) fix_secrets_variables_to_selfswitches_kr();
  save_records::install_classes(source);
  save_records::install_strings(source);
  save_records::install_actors(source);
  save_records::install_party(source);
  save_records::install_map(source);
  save_records::install_player(source);
  save_records::install_autolight(source);
  save_records::install_options(source);
  save_records::settle_map();
  save_records::install_achievements(source);
  // This file may be absent; the patches record already in place then stays.
  if (saves().FileExists(folder + kPatchesFile)) {
    auto patches = std::make_shared<Game_patches>();
    saves().readFromFile(folder + kPatchesFile, *patches);
    Globals::game_patches = std::move(patches);
  }
  finish_loading();
}
