#pragma once
// A dictionary that writes itself as XML and reads itself back, enumerating in insertion order.
//   <item><key><int>3</int></key><value><string>three</string></value></item>
// Each key or value is one element named after its type; XmlForm<T> gives that name and the
// element's text. A type not listed here gets its XmlForm where the type is defined.
#include <cstdint>
#include <string>
#include <vector>

#include "util/date_time_offset.h"
#include "util/io_errors.h"
#include "util/ordered_map.h"

namespace pugi {
class xml_node;
}

template <typename T>
struct XmlForm;

template <>
struct XmlForm<int32_t> {
  static constexpr const char* name = "int";
  static std::string write(int32_t value);
  static int32_t read(const std::string& text);
};

template <>
struct XmlForm<bool> {
  static constexpr const char* name = "boolean";
  static std::string write(bool value);
  static bool read(const std::string& text);
};

template <>
struct XmlForm<std::string> {
  static constexpr const char* name = "string";
  static std::string write(const std::string& value) { return value; }
  static std::string read(const std::string& text) { return text; }
};

// Written in UTC as 2024-05-01T10:20:30.1234567Z; read with "Z", an offset such as +02:00, or none
// (taken as UTC), and up to seven digits of fraction.
template <>
struct XmlForm<Common::DateTimeOffset> {
  static constexpr const char* name = "dateTime";
  static std::string write(const Common::DateTimeOffset& value);
  static Common::DateTimeOffset read(const std::string& text);
};

namespace SDictionaryXml {
struct Item {
  std::string key;
  std::string value;
};
// Appends the item elements to the dictionary's element.
void write_items(const pugi::xml_node& element, const char* key_type, const char* value_type,
                 const std::vector<Item>& items);
// The items of the dictionary's element; anything but the item, key and value structure with
// elements of the given types is a Common::FormatError.
std::vector<Item> read_items(const pugi::xml_node& element, const char* key_type, const char* value_type);
}  // namespace SDictionaryXml

template <typename K, typename V>
class SDictionary : public Common::OrderedMap<K, V> {
 public:
  using Common::OrderedMap<K, V>::OrderedMap;

  // Writes the entries into the element the caller has opened for the dictionary.
  void WriteXml(const pugi::xml_node& element) const {
    std::vector<SDictionaryXml::Item> items;
    items.reserve(this->size());
    for (const auto& [key, value] : *this) items.push_back({XmlForm<K>::write(key), XmlForm<V>::write(value)});
    SDictionaryXml::write_items(element, XmlForm<K>::name, XmlForm<V>::name, items);
  }

  // Adds the entries of the dictionary's element. A repeated key is an error, not a replacement.
  void ReadXml(const pugi::xml_node& element) {
    for (const auto& item : SDictionaryXml::read_items(element, XmlForm<K>::name, XmlForm<V>::name)) {
      K key = XmlForm<K>::read(item.key);
      if (this->contains(key)) throw Common::FormatError("repeated key in a dictionary: " + item.key);
      this->insert_or_assign(key, XmlForm<V>::read(item.value));
    }
  }
};
