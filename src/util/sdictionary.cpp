/*
 * Converts keys and values to and from text and moves that text in and out of pugixml nodes. On
 * writing, the XmlForm functions make the strings and write_items wraps them in elements; on
 * reading, read_items checks the structure and returns strings, which XmlForm then parses. The
 * node code knows types only by their element names, so it serves every key and value type.
 * Malformed input ends in a FormatError rather than a default value.
 */
#include "util/sdictionary.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

using Common::FormatError;

std::string XmlForm<int32_t>::write(int32_t value) { return std::to_string(value); }

int32_t XmlForm<int32_t>::read(const std::string& text) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: an empty text, "12x", " 12" and "+12" all fail, as does a
  // value out of range.
  if (error != std::errc() || end != text.data() + text.size())
    throw FormatError("not a 32-bit integer: " + text);
  return value;
}

std::string XmlForm<bool>::write(bool value) { return value ? "true" : "false"; }

bool XmlForm<bool>::read(const std::string& text) {
  // The match is exact, so "True" or a text with spaces around it is rejected.
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  throw FormatError("not a boolean: " + text);
}

namespace {
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
}  // namespace

std::string XmlForm<Common::DateTimeOffset>::write(const Common::DateTimeOffset& value) {
  // floor rounds towards the past, which keeps the time of day non-negative before 1970: one tick
  // before the epoch becomes 1969-12-31T23:59:59.9999999Z.
  const auto ticks = std::chrono::floor<Ticks>(value.utc);
  const auto day = std::chrono::floor<std::chrono::days>(ticks);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss<Ticks> time(ticks - day);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%07lldZ", int(date.year()), unsigned(date.month()),
                unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                int(time.seconds().count()), static_cast<long long>(time.subseconds().count()));
  return text;
}

Common::DateTimeOffset XmlForm<Common::DateTimeOffset>::read(const std::string& text) {
  int year, month, day, hour, minute, second, used = 0;
  // %n stores the number of characters consumed and does not count as a field, hence 6 for seven
  // arguments.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) != 6)
    throw FormatError("not a date-time: " + text);
  std::string_view rest = std::string_view(text).substr(size_t(used));
  int64_t fraction = 0;
  if (rest.starts_with('.')) {
    size_t digits = 1;
    // Digits after the seventh are skipped without rounding, but still counted so that they are
    // removed from the rest.
    for (; digits < rest.size() && std::isdigit(uint8_t(rest[digits])); ++digits)
      if (digits <= 7) fraction = fraction * 10 + (rest[digits] - '0');
    // Short fractions are scaled up to ticks: ".5" leaves digits at 2, and six multiplications
    // turn 5 into 5000000.
    for (size_t scale = digits; scale <= 7; ++scale) fraction *= 10;
    rest.remove_prefix(digits);
  }
  std::chrono::minutes offset{0};
  int offset_hours = 0, offset_minutes = 0;
  if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') &&
      std::sscanf(rest.data() + 1, "%2d:%2d", &offset_hours, &offset_minutes) == 2) {
    // The sign covers hours and minutes together: "-02:30" is -150 minutes.
    offset = std::chrono::minutes(offset_hours * 60 + offset_minutes) * (rest[0] == '-' ? -1 : 1);
  } else if (!rest.empty() && rest != "Z") {
    throw FormatError("not a date-time: " + text);
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                         std::chrono::day(unsigned(day))};
  // ok() rejects days the month does not have, such as 30 February. A leap second written as 60 is
  // rejected too.
  if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    throw FormatError("not a date-time: " + text);
  const auto local = std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                     std::chrono::seconds(second) + Ticks(fraction);
  // Local time is ahead of UTC by the offset, so it is subtracted: 12:00 with +02:00 is 10:00 UTC.
  return Common::DateTimeOffset::FromUtc(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(local - offset));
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
  // text() would not include the text of nested elements, so they are refused instead of being
  // lost. An element without text reads as an empty string.
  for (pugi::xml_node part : typed.children())
    if (part.type() == pugi::node_element) throw FormatError(std::string("unexpected element in <") + type + ">");
  return typed.text().get();
}

}  // namespace

void write_items(const pugi::xml_node& dictionary, const char* key_type, const char* value_type,
                 const std::vector<Item>& items) {
  // A node is a handle, so the copy, needed because append_child is not const, still changes the
  // caller's document.
  pugi::xml_node element = dictionary;
  for (const auto& item : items) {
    pugi::xml_node node = element.append_child(kItem);
    write_typed(node, kKey, key_type, item.key);
    write_typed(node, kValue, value_type, item.value);
  }
}

// All items are checked before the first is returned, so a structural error reaches ReadXml before
// it has inserted anything.
std::vector<Item> read_items(const pugi::xml_node& element, const char* key_type, const char* value_type) {
  std::vector<Item> items;
  for (pugi::xml_node node : element.children()) {
    if (node.type() != pugi::node_element || std::strcmp(node.name(), kItem) != 0)
      throw FormatError(std::string("expected <") + kItem + "> inside <" + element.name() + ">");
    pugi::xml_node key = node.first_child();
    // pugixml gives a null node with an empty name when a child is absent, so an empty item fails
    // the name test below. The key must come first.
    pugi::xml_node value = key.next_sibling();
    if (std::strcmp(key.name(), kKey) != 0 || std::strcmp(value.name(), kValue) != 0 || value.next_sibling())
      throw FormatError("an item must hold a key and a value");
    items.push_back({read_typed(key, key_type), read_typed(value, value_type)});
  }
  return items;
}

}  // namespace SDictionaryXml
