#pragma once
// Framework-side helpers of the database: the packed colour of saves, and the loaders of the
// database files packaged with the game.
//
// A database file holds one record (the record's fields from byte 0; bytes after it are ignored)
// or an array of records (an int32 slot count, then per slot a presence boolean and, when true,
// the record). Packaged files live under the content root at the database name plus kDatabaseSuffix.
#include <memory>
#include <string>
#include <vector>

#include "util/binary_extensions.h"

namespace platform {
struct Color;
}

namespace XnaExtensions {

// The suffix of database files, packaged and downloaded alike, so a downloaded file replaces the
// packaged one of the same relative path.
inline constexpr const char* kDatabaseSuffix = ".dat";
// Room reserved for the memory copy of a packaged file; larger files are copied whole.
inline constexpr size_t kDatabaseBufferCapacity = 524288;

// One uint32: bits 0-7 red, 8-15 green, 16-23 blue, 24-31 alpha.
platform::Color ReadColor(Common::BinaryReader& reader);
void WriteColor(Common::BinaryWriter& writer, platform::Color colour);

// A reader on a memory copy of the packaged database file (the file is closed already). A missing
// file is a Common::FileNotFoundError.
Common::BinaryReader OpenPackagedDatabase(const std::string& database_name);

// A record of the reader's single-record file.
template <BinaryExtensions::BinaryRecord T>
T ReadSingleRecord(Common::BinaryReader& reader) {
  T record;
  record.binary_read(reader);
  return record;
}

// The slots of the reader's array file, in file order; absent slots stay empty.
template <BinaryExtensions::BinaryRecord T>
std::vector<std::unique_ptr<T>> ReadRecordArray(Common::BinaryReader& reader) {
  return BinaryExtensions::ReadRecordList<T>(reader);
}

template <BinaryExtensions::BinaryRecord T>
T Content_Load_Binary1(const std::string& database_name) {
  Common::BinaryReader reader = OpenPackagedDatabase(database_name);
  return ReadSingleRecord<T>(reader);
}

template <BinaryExtensions::BinaryRecord T>
std::vector<std::unique_ptr<T>> Content_Load_Binary_KR(const std::string& database_name) {
  Common::BinaryReader reader = OpenPackagedDatabase(database_name);
  return ReadRecordArray<T>(reader);
}

}  // namespace XnaExtensions
