/*
 * Checks the byte form of SelfSwitchKey against arrays written out by hand, in a list and as
 * dictionary keys: a presence byte, two little-endian 32-bit numbers, then the letter in UTF-8.
 */
#include <gtest/gtest.h>

#include <vector>

#include "state/ext_binary.h"
#include "util/memory_stream.h"
#include "util/sdictionary.h"

using Common::BinaryReader;
using Common::BinaryWriter;
using Common::MemoryStream;
using Bytes = std::vector<uint8_t>;

TEST(SelfSwitchKeyTest, ListWithAnAbsentKeyReadsTheZeroKey) {
  // Count 3: (1, 2, 'A'), absent, (3, 4, 'B').
  Bytes bytes{3, 0, 0, 0, 1, 1, 0, 0, 0, 2, 0, 0, 0, 'A', 0, 1, 3, 0, 0, 0, 4, 0, 0, 0, 'B'};
  MemoryStream stream(bytes);
  BinaryReader reader(stream);
  auto keys = Ext_Binary::ReadListSWK(reader);
  // The absent key is a single 0 byte with nothing after it, yet it still fills its place, so the
  // count of 3 holds.
  EXPECT_EQ(keys, (std::vector<SelfSwitchKey>{{1, 2, u'A'}, {0, 0, 0}, {3, 4, u'B'}}));
}

TEST(SelfSwitchKeyTest, DictionaryRoundTripsByteForByte) {
  SDictionary<SelfSwitchKey, bool> switches;
  switches[{5, 9, u'D'}] = true;
  switches[{5, 10, u'\u00C9'}] = false;  // a letter beyond ASCII takes two bytes
  MemoryStream stream;
  BinaryWriter writer(stream);
  BinaryExtensions::binary_write(switches, writer);
  // Keys and values are two counted lists, one after the other: the second 2, 0, 0, 0 counts the
  // values 1 and 0.
  Bytes expected{2, 0, 0, 0, 1, 5, 0, 0, 0, 9, 0, 0, 0, 'D', 1, 5, 0, 0, 0, 10, 0, 0, 0, 0xC3, 0x89, 2, 0, 0, 0, 1, 0};
  EXPECT_EQ(stream.ToArray(), expected);

  // Writing left the position at the end.
  stream.SetPosition(0);
  BinaryReader reader(stream);
  EXPECT_EQ(Ext_Binary::ReadDictionarySWKBool(reader), switches);

  // Keys held by value are always written present, by either helper.
  MemoryStream list_stream;
  BinaryWriter list_writer(list_stream);
  Ext_Binary::Write(list_writer, std::vector<SelfSwitchKey>{{1, 1, u'A'}});
  EXPECT_EQ(list_stream.ToArray(), (Bytes{1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 'A'}));
}
