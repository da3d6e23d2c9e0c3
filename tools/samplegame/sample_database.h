#pragma once
// The sample game's database files, written with the game's own record writers under the content
// root: single-record files (the record's fields) and array files (a slot count, then per slot a
// presence flag and the record), named by folder and file name plus the database suffix.
#include <memory>
#include <string>
#include <vector>

#include "util/ibinarizable.h"

namespace samplegame {

// The folder of the database files, relative to the content root.
inline constexpr const char* kDataFolder = "data";
// The sample tables: a single-record file of an RPG::Table and an array file of RPG::MyColor.
inline constexpr const char* kTablesFile = "tables";
inline constexpr const char* kColorsFile = "colors";

// Writes one record as the database file `folder/name`.
void WriteDatabaseRecord(const std::string& content_root, const std::string& folder, const std::string& name,
                         const IBinarizable& record);
// Writes the slots (null ones absent) as the array file `folder/name`.
void WriteDatabaseArray(const std::string& content_root, const std::string& folder, const std::string& name,
                        const std::vector<const IBinarizable*>& slots);

// Writes every database file of the sample game; throws Common::IOError when a file cannot be written.
void WriteSampleDatabase(const std::string& content_root);

}  // namespace samplegame
