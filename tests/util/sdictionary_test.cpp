/*
 * Checks how an SDictionary is written to XML and read back, with numbers, strings, booleans and
 * dates. An entry is an item element with a key and a value, and each of these wraps an element
 * named after its type, such as int or dateTime. ReadXml is handed the outer element, whose name
 * varies between the tests. Malformed input has to end in a FormatError.
 */
#include "util/sdictionary.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>

namespace {

pugi::xml_document parse(const char* xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(xml));
  return doc;
}

template <typename K, typename V>
SDictionary<K, V> read(const char* xml) {
  // The document has to outlive ReadXml, since pugixml nodes are only handles into its memory.
  auto doc = parse(xml);
  SDictionary<K, V> dict;
  dict.ReadXml(doc.document_element());
  return dict;
}

}  // namespace

TEST(SDictionary, RoundTripsThroughXmlInInsertionOrder) {
  SDictionary<int32_t, std::string> dict;
  dict.add(30, "thirty");
  // The angle brackets and the ampersand need escaping in XML, and the empty string below must
  // come back as an entry.
  dict.add(-4, "minus <four> & more");
  dict.add(7, "");

  pugi::xml_document doc;
  dict.WriteXml(doc.append_child("map"));
  std::ostringstream text;
  doc.save(text);

  auto copy = read<int32_t, std::string>(text.str().c_str());
  EXPECT_EQ(copy, dict);
  std::vector<int32_t> order;
  for (const auto& [k, v] : copy) order.push_back(k);
  EXPECT_EQ(order, (std::vector<int32_t>{30, -4, 7}));
}

TEST(SDictionary, ReadsTypedElementsAndAnEmptyElement) {
  auto flags = read<std::string, bool>(
      "<d><item><key><string>door</string></key><value><boolean>true</boolean></value></item>"
      "<item><key><string>chest</string></key><value><boolean>false</boolean></value></item></d>");
  ASSERT_EQ(flags.size(), 2u);
  EXPECT_TRUE(flags.at("door"));
  EXPECT_FALSE(flags.at("chest"));

  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  EXPECT_TRUE((read<int32_t, int32_t>("<d/>").empty()));
}

TEST(SDictionary, DatesRoundTripInUtcAndReadOffsets) {
  using Common::DateTimeOffset;
  using namespace std::chrono;
  SDictionary<std::string, DateTimeOffset> dates;
  // 1234567 steps of 100 ns are 0.1234567 s, hence seven decimals in the text.
  dates.add("daily", DateTimeOffset::FromUtc(sys_days(2024y / 5 / 1) + 10h + 20min + 30s + 1234567 * 100ns));
  dates.add("epoch", DateTimeOffset::FromUtc(system_clock::time_point{}));
  pugi::xml_document doc;
  dates.WriteXml(doc.append_child("dates"));
  EXPECT_STREQ(doc.child("dates").first_child().child("value").child_value("dateTime"),
               "2024-05-01T10:20:30.1234567Z");
  SDictionary<std::string, DateTimeOffset> copy;
  copy.ReadXml(doc.child("dates"));
  EXPECT_EQ(copy, dates);

  const auto noon_utc = DateTimeOffset::FromUtc(sys_days(2024y / 5 / 1) + 12h);
  // 14:00 less two hours, 12:00 without an offset (read as UTC) and 11:30 plus half an hour are
  // the same instant.
  for (const char* text : {"2024-05-01T14:00:00+02:00", "2024-05-01T12:00:00", "2024-05-01T11:30:00.0-00:30"})
    EXPECT_EQ(XmlForm<DateTimeOffset>::read(text), noon_utc) << text;
  for (const char* text : {"2024-13-01T00:00:00Z", "2024-05-01", "2024-05-01T10:00:00 junk"})
    EXPECT_THROW(XmlForm<DateTimeOffset>::read(text), Common::FormatError) << text;
}

TEST(SDictionary, RejectsMalformedXml) {
  const char* bad[] = {
      // a repeated key
      "<d><item><key><int>1</int></key><value><int>2</int></value></item>"
      "<item><key><int>1</int></key><value><int>3</int></value></item></d>",
      // a value of the wrong type
      "<d><item><key><int>1</int></key><value><string>2</string></value></item></d>",
      // not a number
      "<d><item><key><int>x</int></key><value><int>2</int></value></item></d>",
      // a missing value
      "<d><item><key><int>1</int></key></item></d>",
      // something other than an item
      "<d><entry/></d>",
  };
  for (const char* xml : bad) EXPECT_THROW((read<int32_t, int32_t>(xml)), Common::FormatError) << xml;
}
