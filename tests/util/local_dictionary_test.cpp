/*
 * Checks the table of text rows against its exact file bytes, its handling of damaged input, and
 * its number lookup. Two helpers turn a table into bytes and back, so most cases can state the
 * file as a plain byte list.
 */
#include "util/local_dictionary.h"

#include <gtest/gtest.h>

#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/io_errors.h"
#include "util/memory_stream.h"

using Common::BinaryReader;
using Common::BinaryWriter;
using Common::LocalDictionary;
using Common::MemoryStream;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes write(const LocalDictionary& table) {
  MemoryStream stream;
  BinaryWriter writer(stream);
  table.binary_write(writer);
  return stream.ToArray();
}

LocalDictionary read(Bytes bytes) {
  MemoryStream stream(std::move(bytes));
  BinaryReader reader(stream);
  return LocalDictionary(reader);
}

}  // namespace

TEST(LocalDictionary, WritesItsFileFormAndReadsItBack) {
  LocalDictionary table;
  table["yes"] = {"Yes", "Oui"};
  table["empty"] = {};
  table["blank"] = {"", "x"};
  const Bytes bytes = write(table);
  // The file is an entry count, then for each entry a length-prefixed key, an int32 column count
  // and the length-prefixed columns. Entries keep insertion order, not alphabetical order.
  const Bytes expected{3, 0, 0, 0, 3, 'y', 'e', 's', 2, 0, 0, 0, 3, 'Y', 'e', 's', 3, 'O', 'u', 'i',
                       5, 'e', 'm', 'p', 't', 'y', 0, 0, 0, 0,
                       5, 'b', 'l', 'a', 'n', 'k', 2, 0, 0, 0, 0, 1, 'x'};
  EXPECT_EQ(bytes, expected);

  const LocalDictionary copy = read(bytes);
  EXPECT_EQ(copy, table);
  EXPECT_EQ(write(copy), bytes);  // same order, same bytes
}

TEST(LocalDictionary, CountsBelowOneGiveAnEmptyTableAndARepeatedKeyKeepsTheLaterRow) {
  EXPECT_TRUE(read({0, 0, 0, 0}).empty());
  // Four 0xFF bytes are the count -1, which is treated like 0 here, while a negative column count
  // is an error.
  EXPECT_TRUE(read({0xFF, 0xFF, 0xFF, 0xFF}).empty());
  const auto table = read({2, 0, 0, 0, 1, 'k', 1, 0, 0, 0, 1, 'a', 1, 'k', 1, 0, 0, 0, 1, 'b'});
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.at("k"), (std::vector<std::string>{"b"}));
}

TEST(LocalDictionary, DamagedFilesFailAndKeepWhatWasRead) {
  // A negative column count in the second entry.
  MemoryStream stream(Bytes{2, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 1, 'b', 0xFF, 0xFF, 0xFF, 0xFF});
  BinaryReader reader(stream);
  LocalDictionary table;
  // Reads into an existing table, because a constructor that throws would leave no table in which
  // to look for "a".
  EXPECT_THROW(table.binary_read(reader), Common::FormatError);
  EXPECT_TRUE(table.contains("a"));
  // A column count far beyond the bytes left, and a file cut short.
  EXPECT_THROW(read({1, 0, 0, 0, 1, 'a', 0xFF, 0xFF, 0xFF, 0x7F}), Common::FormatError);
  EXPECT_THROW(read({1, 0, 0, 0, 1, 'a', 1, 0, 0, 0}), Common::FormatError);
}

TEST(LocalDictionary, TryGetIntChangesTheValueOnlyForANumber) {
  LocalDictionary table;
  table["stats"] = {" 42 ", "-7", "x12", "+3", ""};
  // Spaces and a plus sign are accepted. Text, the empty column 4 and column 5, past the row's
  // end, leave the starting 99.
  const std::pair<int, int> cases[] = {{0, 42}, {1, -7}, {2, 99}, {3, 3}, {4, 99}, {5, 99}};
  for (auto [column, expected] : cases) {
    int value = 99;
    table.TryGetInt("stats", column, value);
    EXPECT_EQ(value, expected) << "column " << column;
  }
  // A missing key also leaves the value as it was.
  int value = 5;
  table.TryGetInt("missing", 0, value);
  EXPECT_EQ(value, 5);
}
