#include "util/sdictionary.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>

using Common::FormatError;

std::string XmlForm<int32_t>::write(int32_t value) { return std::to_string(value); }

int32_t XmlForm<int32_t>::read(const std::string& text) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    throw FormatError("not a 32-bit integer: " + text);
  return value;
}

std::string XmlForm<bool>::write(bool value) { return value ? "true" : "false"; }

bool XmlForm<bool>::read(const std::string& text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  throw FormatError("not a boolean: " + text);
}

namespace SDictionaryXml {

namespace {

constexpr const char* kItem = "item";
constexpr const char* kKey = "key";
constexpr const char* kValue = "value";

void write_typed(pugi::xml_node parent, const char* wrapper, const char* type, const std::string& text) {
  parent.append_child(wrapper).append_child(type).text().set(text.c_str());
}

// The element's only child element, which must carry the expected name.
pugi::xml_node only_child(const pugi::xml_node& node, const char* name) {
  pugi::xml_node child = node.first_child();
  if (child.type() != pugi::node_element || std::strcmp(child.name(), name) != 0 ||
      child.next_sibling())
    throw FormatError(std::string("expected a lone <") + name + "> inside <" + node.name() + ">");
  return child;
}

std::string read_typed(const pugi::xml_node& wrapper, const char* type) {
  pugi::xml_node typed = only_child(wrapper, type);
  for (pugi::xml_node part : typed.children())
    if (part.type() == pugi::node_element) throw FormatError(std::string("unexpected element in <") + type + ">");
  return typed.text().get();
}

}  // namespace

void write_items(const pugi::xml_node& dictionary, const char* key_type, const char* value_type,
                 const std::vector<Item>& items) {
  pugi::xml_node element = dictionary;
  for (const auto& item : items) {
    pugi::xml_node node = element.append_child(kItem);
    write_typed(node, kKey, key_type, item.key);
    write_typed(node, kValue, value_type, item.value);
  }
}

std::vector<Item> read_items(const pugi::xml_node& element, const char* key_type, const char* value_type) {
  std::vector<Item> items;
  for (pugi::xml_node node : element.children()) {
    if (node.type() != pugi::node_element || std::strcmp(node.name(), kItem) != 0)
      throw FormatError(std::string("expected <") + kItem + "> inside <" + element.name() + ">");
    pugi::xml_node key = node.first_child();
    pugi::xml_node value = key.next_sibling();
    if (std::strcmp(key.name(), kKey) != 0 || std::strcmp(value.name(), kValue) != 0 || value.next_sibling())
      throw FormatError("an item must hold a key and a value");
    items.push_back({read_typed(key, key_type), read_typed(value, value_type)});
  }
  return items;
}

}  // namespace SDictionaryXml
