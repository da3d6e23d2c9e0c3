/*
 * Writes and reads the table in matching order, entries following the map's enumeration, and looks
 * up single cells as integers.
 */
#include "util/local_dictionary.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/ext_generic.h"

namespace Common {

void LocalDictionary::binary_write(BinaryWriter& writer) const {
  writer.WriteInt32(int32_t(size()));
  for (const auto& [key, columns] : *this) {
    writer.WriteString(key);
    writer.WriteInt32(int32_t(columns.size()));
    for (const auto& text : columns) writer.WriteString(text);
  }
}

void LocalDictionary::binary_read(BinaryReader& reader) {
  const int32_t count = reader.ReadInt32();
  for (int32_t i = 0; i < count; ++i) {
    std::string key = reader.ReadString();
    std::vector<std::string> columns(size_t(reader.ReadCount()));
    for (auto& text : columns) text = reader.ReadString();
    // Stored only once the whole row is read, so a read that throws midway adds no partial row.
    insert_or_assign(key, std::move(columns));
  }
}

void LocalDictionary::TryGetInt(const std::string& key, int column, int& value) const {
  auto entry = find(key);
  // A row of three texts accepts columns 0 to 2.
  if (entry == end() || column < 0 || size_t(column) >= entry->second.size()) return;
  Ext_Generic::TryParseInt(entry->second[size_t(column)], value);
}

}  // namespace Common
