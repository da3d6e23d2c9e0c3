/*
 * Makes the encounter map by copying the ground map's database file under a second id, so both
 * maps start out identical.
 */
#include "samplegame/sample_encounter_map.h"

#include <filesystem>

#include "data/xna_extensions.h"
#include "samplegame/sample_world_data.h"

namespace samplegame {

void WriteEncounterMap(const std::string& content_root) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(content_root) / kMapsFolder;
  const auto file = [&](int32_t id) { return folder / (MapDatabaseName(id) + XnaExtensions::kDatabaseSuffix); };
  fs::create_directories(file(kEncounterMapId).parent_path());
  // Throws if the ground map is not written yet; an existing encounter map is replaced.
  fs::copy_file(file(kEncounterGroundMapId), file(kEncounterMapId), fs::copy_options::overwrite_existing);
}

}  // namespace samplegame
