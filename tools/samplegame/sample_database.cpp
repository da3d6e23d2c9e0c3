/*
 * Turns records into database files and starts the writing of the sample data. The two write
 * functions share one path builder and differ in what they serialise: a single record, or a list
 * of slots. WriteSampleDatabase writes the tables and colours itself, then hands the content root
 * to the world, encounter map and battle writers.
 */
#include "samplegame/sample_database.h"
#include "samplegame/sample_battle_data.h"
#include "samplegame/sample_encounter_map.h"
#include "samplegame/sample_world_data.h"

#include <filesystem>

#include "data/my_color.h"
#include "data/table.h"
#include "data/xna_extensions.h"
#include "util/binary_extensions.h"
#include "util/file_manager_storage_folder.h"

namespace samplegame {

namespace {

// A writer on the database file `folder/name` under the content root.
Common::BinaryWriter OpenDatabaseFile(const std::string& content_root, const std::string& folder,
                                      const std::string& name) {
  // An empty folder adds nothing to the path, so the file lands directly under the content root.
  // generic_string keeps forward slashes on Windows too.
  const std::string path = (std::filesystem::path(folder) / name).generic_string() + XnaExtensions::kDatabaseSuffix;
  return FileManager_StorageFolder(content_root, true).OpenStreamBinaryWrite(path);
}

}  // namespace

void WriteDatabaseRecord(const std::string& content_root, const std::string& folder, const std::string& name,
                         const IBinarizable& record) {
  Common::BinaryWriter writer = OpenDatabaseFile(content_root, folder, name);
  record.binary_write(writer);
  writer.Flush();
}

void WriteDatabaseArray(const std::string& content_root, const std::string& folder, const std::string& name,
                        const std::vector<const IBinarizable*>& slots) {
  Common::BinaryWriter writer = OpenDatabaseFile(content_root, folder, name);
  BinaryExtensions::binary_write(slots, writer);
  writer.Flush();
}

void WriteSampleDatabase(const std::string& content_root) {
  WriteDatabaseRecord(content_root, kDataFolder, kTablesFile, RPG::Table::GenerateSerial(4, 3));
  const RPG::MyColor white;
  const RPG::MyColor shadow(0.0f, 0.0f, 0.0f, 0.5f);
  const RPG::MyColor gold(1.0f, 0.84f, 0.0f, 1.0f);
  // The null slot 0 makes ids match positions: white is 1, shadow 2 and gold 3.
  WriteDatabaseArray(content_root, kDataFolder, kColorsFile, {nullptr, &white, &shadow, &gold});
  WriteSampleWorldData(content_root);
  WriteEncounterMap(content_root);
  WriteSampleBattleData(content_root);
}

}  // namespace samplegame
