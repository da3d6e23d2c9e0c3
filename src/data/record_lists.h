#pragma once
// Lists of records written inline: a 32-bit count, then every record with no presence flag.
// Items are records held by value or by shared pointer.
#include <cstdint>
#include <memory>
#include <vector>

#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RecordLists {

template <class T>
void Write(Common::BinaryWriter& writer, const std::vector<T>& records) {
  writer.WriteInt32(static_cast<int32_t>(records.size()));
  for (const T& record : records) {
    if constexpr (requires { record->binary_write(writer); }) {
      record->binary_write(writer);
    } else {
      record.binary_write(writer);
    }
  }
}

// Records built by their reader constructor.
template <class T>
std::vector<T> Read(Common::BinaryReader& reader) {
  const int32_t count = reader.ReadCount();
  std::vector<T> records;
  for (int32_t i = 0; i < count; ++i) records.emplace_back(reader);
  return records;
}

template <class T>
std::vector<std::shared_ptr<T>> ReadShared(Common::BinaryReader& reader) {
  const int32_t count = reader.ReadCount();
  std::vector<std::shared_ptr<T>> records;
  for (int32_t i = 0; i < count; ++i) records.push_back(std::make_shared<T>(reader));
  return records;
}

}  // namespace RecordLists
