#pragma once
// Lists, arrays and dictionaries in the binary record conventions.
//
// A list or array is a 32-bit count followed by the items. A dictionary is its key list followed
// by its value list, in the dictionary's iteration order. Items that may be absent carry a
// presence boolean: strings in list form, and records.
//
// Strings: a std::vector<std::string> is the array form (no presence flags, every item present);
// a std::vector<std::optional<std::string>> is the list form (a presence boolean per item, so an
// absent entry survives a round trip). Map values and keys that are strings use the list form.
//
// Records: an item that is a pointer (unique_ptr, shared_ptr, raw) to an IBinarizable writes
// false when empty, else true and the record. An IBinarizable held by value is always present
// and writes true and the record.
//
// Readers check every count against the bytes left before they allocate (BinaryReader::ReadCount).
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/ibinarizable.h"

namespace Common {
class Stream;
}
template <typename K, typename V>
class SDictionary;  // util/sdictionary.h: include it where the default result type is used

namespace BinaryExtensions {

using Common::BinaryReader;
using Common::BinaryWriter;

template <class T>
concept BinaryRecord = std::derived_from<T, IBinarizable>;

template <class P>
concept RecordPointer = !BinaryRecord<P> && requires(const P& p) {
  static_cast<bool>(p);
  { *p } -> std::convertible_to<const IBinarizable&>;
};

template <class M>
concept KeyValueMap = requires(const M& m) {
  m.size();
  m.begin()->first;
  m.begin()->second;
};

namespace detail {

inline void WriteItem(BinaryWriter& w, int32_t v) { w.WriteInt32(v); }
inline void WriteItem(BinaryWriter& w, int64_t v) { w.WriteInt64(v); }
inline void WriteItem(BinaryWriter& w, float v) { w.WriteSingle(v); }
inline void WriteItem(BinaryWriter& w, bool v) { w.WriteBoolean(v); }
inline void WriteItem(BinaryWriter& w, const std::string& v) {
  w.WriteBoolean(true);
  w.WriteString(v);
}
inline void WriteItem(BinaryWriter& w, const std::optional<std::string>& v) {
  w.WriteBoolean(v.has_value());
  if (v) w.WriteString(*v);
}
template <BinaryRecord T>
void WriteItem(BinaryWriter& w, const T& record) {
  w.WriteBoolean(true);
  record.binary_write(w);
}
template <RecordPointer P>
void WriteItem(BinaryWriter& w, const P& record) {
  w.WriteBoolean(static_cast<bool>(record));
  if (record) (*record).binary_write(w);
}

// The smallest number of bytes one item takes, for the count check.
template <class T>
constexpr size_t kMinItemBytes = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> ? sizeof(T) : 1;

template <class T>
T ReadItem(BinaryReader& r);
template <> inline int32_t ReadItem<int32_t>(BinaryReader& r) { return r.ReadInt32(); }
template <> inline int64_t ReadItem<int64_t>(BinaryReader& r) { return r.ReadInt64(); }
template <> inline float ReadItem<float>(BinaryReader& r) { return r.ReadSingle(); }
template <> inline bool ReadItem<bool>(BinaryReader& r) { return r.ReadBoolean(); }
template <> inline std::optional<std::string> ReadItem<std::optional<std::string>>(BinaryReader& r) {
  if (!r.ReadBoolean()) return std::nullopt;
  return r.ReadString();
}

// Room for `count` items, only when ReadCount could bound the count by the bytes left.
template <class T>
void Reserve(std::vector<T>& items, int32_t count, const BinaryReader& r) {
  if (r.CountsAreChecked()) items.reserve(static_cast<size_t>(count));
}

template <class T>
std::vector<T> ReadList(BinaryReader& r) {
  int32_t count = r.ReadCount(kMinItemBytes<T>);
  std::vector<T> items;
  Reserve(items, count, r);
  for (int32_t i = 0; i < count; ++i) items.push_back(ReadItem<T>(r));
  return items;
}

// Stores a value read from a list into a map slot; an absent string becomes the empty text when
// the map holds plain strings.
template <class Slot, class Value>
void Assign(Slot& slot, Value&& value) {
  if constexpr (std::is_same_v<Slot, std::string> &&
                std::is_same_v<std::remove_cvref_t<Value>, std::optional<std::string>>) {
    slot = value.value_or(std::string());
  } else {
    slot = std::forward<Value>(value);
  }
}

}  // namespace detail

// ---- Writers ----

// string[]: count, then every string without presence flags.
void binary_write(const std::vector<std::string>& items, BinaryWriter& writer);

// Every other list or array: count, then each item in its list form (see the top of this file).
template <class T>
void binary_write(const std::vector<T>& items, BinaryWriter& writer) {
  writer.WriteInt32(static_cast<int32_t>(items.size()));
  for (const auto& item : items) detail::WriteItem(writer, item);
}

// A dictionary: its keys as a list, then its values as a list, both in iteration order.
template <KeyValueMap Map>
void binary_write(const Map& dictionary, BinaryWriter& writer) {
  writer.WriteInt32(static_cast<int32_t>(dictionary.size()));
  for (const auto& entry : dictionary) detail::WriteItem(writer, entry.first);
  writer.WriteInt32(static_cast<int32_t>(dictionary.size()));
  for (const auto& entry : dictionary) detail::WriteItem(writer, entry.second);
}

// ---- Readers ----

std::vector<int32_t> ReadArrayInt32(BinaryReader& reader);
std::vector<int64_t> ReadArrayInt64(BinaryReader& reader);
std::vector<bool> ReadArrayBool(BinaryReader& reader);
std::vector<std::string> ReadArrayString(BinaryReader& reader);
std::vector<int32_t> ReadListInt32(BinaryReader& reader);
std::vector<float> ReadListSingle(BinaryReader& reader);
std::vector<bool> ReadListBool(BinaryReader& reader);
std::vector<std::optional<std::string>> ReadListString(BinaryReader& reader);

// Pairs the i-th key with the i-th value by assignment (a repeated key keeps the later value;
// values beyond the keys are ignored). A value list shorter than the key list is a format error.
template <class Map, class Key, class Value>
Map ToDictionary(std::vector<Key>&& keys, std::vector<Value>&& values) {
  if (values.size() < keys.size()) throw Common::FormatError("dictionary has fewer values than keys");
  Map result;
  if constexpr (requires { result.reserve(keys.size()); }) result.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) detail::Assign(result[std::move(keys[i])], std::move(values[i]));
  return result;
}

template <class Map = SDictionary<int32_t, int32_t>>
Map ReadDictionaryInt32Int32(BinaryReader& reader) {
  auto keys = ReadListInt32(reader);
  return ToDictionary<Map>(std::move(keys), ReadListInt32(reader));
}

template <class Map = SDictionary<int32_t, bool>>
Map ReadDictionaryInt32Bool(BinaryReader& reader) {
  auto keys = ReadListInt32(reader);
  return ToDictionary<Map>(std::move(keys), ReadListBool(reader));
}

// Absent values are kept when the map holds std::optional<std::string>, else read as "".
template <class Map = SDictionary<int32_t, std::string>>
Map ReadDictionaryInt32String(BinaryReader& reader) {
  auto keys = ReadListInt32(reader);
  return ToDictionary<Map>(std::move(keys), ReadListString(reader));
}

// A dictionary key cannot be absent: an absent key is a format error.
std::vector<std::string> ReadPresentStrings(BinaryReader& reader);

template <class Map = SDictionary<std::string, int32_t>>
Map ReadDictionaryStringInt32(BinaryReader& reader) {
  auto keys = ReadPresentStrings(reader);
  return ToDictionary<Map>(std::move(keys), ReadListInt32(reader));
}

// Records by pointer: count, then per item a presence boolean and, when true, the record.
template <BinaryRecord T, class Ptr = std::unique_ptr<T>>
std::vector<Ptr> ReadRecordList(BinaryReader& reader) {
  int32_t count = reader.ReadCount();
  std::vector<Ptr> items;
  detail::Reserve(items, count, reader);
  for (int32_t i = 0; i < count; ++i) {
    Ptr& item = items.emplace_back();
    if (reader.ReadBoolean()) {
      item = Ptr(new T());
      item->binary_read(reader);
    }
  }
  return items;
}

// Records by value: count, then per item a presence boolean and, when true, the record; an
// absent item reads as a default-constructed value.
template <BinaryRecord T>
std::vector<T> ReadValueList(BinaryReader& reader) {
  int32_t count = reader.ReadCount();
  std::vector<T> items;
  detail::Reserve(items, count, reader);
  for (int32_t i = 0; i < count; ++i) {
    T& item = items.emplace_back();
    if (reader.ReadBoolean()) item.binary_read(reader);
  }
  return items;
}

// True when no further optional trailing field is to be read: a stream that cannot seek, or a
// position at or past Length - 1. One unread byte already counts as the end; stored files rely on it.
bool IsEOF(BinaryReader& reader);

// Copies the rest of `source` into `target`.
void MyCopyTo(Common::Stream& source, Common::Stream& target);

}  // namespace BinaryExtensions
