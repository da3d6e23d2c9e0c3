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

// Whether slot 0 of an array holds the first record or stays empty (arrays indexed by id from 1).
enum class Slot0 { kRecord1, kEmpty };

// Writes the records, in order, as the array file `kDataFolder/name`.
template <class Record>
void WriteRecordArray(const std::string& content_root, const std::string& name, const std::vector<Record>& records,
                      Slot0 slot0 = Slot0::kRecord1) {
  std::vector<const IBinarizable*> slots;
  if (slot0 == Slot0::kEmpty) slots.push_back(nullptr);
  for (const Record& record : records) slots.push_back(&record);
  WriteDatabaseArray(content_root, kDataFolder, name, slots);
}

// Writes every database file of the sample game; throws Common::IOError when a file cannot be written.
void WriteSampleDatabase(const std::string& content_root);

}  // namespace samplegame
