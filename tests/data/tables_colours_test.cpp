// Tables, colours and tones: their binary forms, the older table layout and the tone conversions.
#include <gtest/gtest.h>

#include <array>

#include "data/my_color.h"
#include "data/my_tone.h"
#include "data/short_table.h"
#include "data/table.h"
#include "data/xna_extensions.h"
#include "platform/math_types.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"
#include "util/random.h"
#include "record_bytes.h"

namespace {

using Common::BinaryReader;
using Common::BinaryWriter;
using Common::MemoryStream;
using record_bytes::Bytes;

// Builds the record with its reader constructor, where record_bytes::Read fills a default one
// through binary_read. Bytes left over are not checked here.
template <class Record>
Record FromBytes(std::vector<uint8_t> bytes) {
  MemoryStream stream(std::move(bytes));
  BinaryReader reader(stream);
  return Record(reader);
}

// Writes expected or damaged input as plain int32s, independently of the table code under test.
std::vector<uint8_t> Int32s(std::initializer_list<int32_t> values) {
  MemoryStream stream;
  BinaryWriter writer(stream);
  for (int32_t v : values) writer.WriteInt32(v);
  return stream.ToArray();
}

TEST(Table, RoundTripKeepsSizesAndCellsByteForByte) {
  RPG::Table table(3, 2, 2);
  table.set(2, 1, 1, -7);
  table.set(0, 1, 0, 123456);
  const std::vector<uint8_t> bytes = Bytes(table);
  // Three sizes, the cell count, then the cells with x running fastest, then y, then z. Cell
  // (0,1,0) is at 0 + 1 x 3 = 3 and (2,1,1) at 2 + 1 x 3 + 1 x 6 = 11, the last one.
  EXPECT_EQ(bytes, Int32s({3, 2, 2, 12, 0, 0, 0, 123456, 0, 0, 0, 0, 0, 0, 0, -7}));
  const RPG::Table back = FromBytes<RPG::Table>(bytes);
  EXPECT_EQ(back.cells(), table.cells());
  EXPECT_EQ(Bytes(back), bytes);
}

TEST(Table, ReadsTheOlderLayoutWithoutCount) {
  // Sizes 2 x 2 x 1 and then straight away the four cells; the first cell (9) is not the count 4.
  const RPG::Table old = FromBytes<RPG::Table>(Int32s({2, 2, 1, 9, 8, 7, 6}));
  EXPECT_EQ(old.cells(), (std::vector<int32_t>{9, 8, 7, 6}));
  // Cell (1,1) is at 1 + 1 x 2 = 3, the fourth value.
  EXPECT_EQ(old.get(1, 1), 6);
  // Written back in the layout with the count.
  EXPECT_EQ(Bytes(old), Int32s({2, 2, 1, 4, 9, 8, 7, 6}));
}

// Sizes and counts from a file are checked against what can be there: too few cells, a negative
// volume or count, or a count far beyond the remaining bytes all end in FormatError.
TEST(Table, DamagedFilesAreFormatErrors) {
  EXPECT_THROW(FromBytes<RPG::Table>(Int32s({2, 2, 1, 4, 1, 2})), Common::FormatError);     // truncated
  EXPECT_THROW(FromBytes<RPG::Table>(Int32s({-2, 2, 1, 5})), Common::FormatError);          // no volume
  EXPECT_THROW(FromBytes<RPG::ShortTable>(Int32s({1, 1, 1, -1})), Common::FormatError);     // negative count
  EXPECT_THROW(FromBytes<RPG::ShortTable>(Int32s({1, 1, 1, 1 << 30})), Common::FormatError);  // no such cells
}

TEST(Table, CellsOutsideReadMinusOneAndIgnoreWrites) {
  RPG::Table table(4, 3, 2);
  // Each axis needs its own check. In a 4 x 3 x 2 table, x = 4 would otherwise land on flat index
  // 4, which is cell (0,1,0), and y = 3 on index 12, which is (0,0,1).
  for (auto [x, y, z] : std::vector<std::array<int, 3>>{{4, 0, 0}, {-1, 0, 0}, {0, 3, 0}, {0, -1, 0}, {0, 0, 2}}) {
    EXPECT_EQ(table.get(x, y, z), -1) << x << "," << y << "," << z;
    table.set(x, y, z, 5);
  }
  // All 24 cells still being 0 shows that no rejected write slipped into a neighbouring cell.
  EXPECT_EQ(table.cells(), std::vector<int32_t>(24, 0));
  // A stored short table may promise more cells than it holds: the missing ones read as outside.
  const RPG::ShortTable short_table = FromBytes<RPG::ShortTable>(Int32s({2, 2, 1, 2, 5, 6}));
  EXPECT_EQ(short_table.get(1, 0), 6);
  // (0,1) lies within the sizes but at index 2, past the two cells stored. The short table took
  // the fourth value as a count even though it differs from the volume of 4.
  EXPECT_EQ(short_table.get(0, 1), -1);
}

TEST(ShortTable, CellsTravelAsSignExtendedInt32) {
  RPG::ShortTable table(2);
  table.set(0, 0, 0, -2);
  table.set(1, 0, 0, 70000);  // cut to 16 bits
  // 70000 - 65536 = 4464, and -2 is written as the int32 -2, not as 65534.
  EXPECT_EQ(Bytes(table), Int32s({2, 1, 1, 2, -2, 4464}));
  // The same cut is made on reading, so a stored 70000 also becomes 4464.
  EXPECT_EQ(FromBytes<RPG::ShortTable>(Int32s({2, 1, 1, 2, -2, 70000})).cells(), (std::vector<int16_t>{-2, 4464}));
}

TEST(Table, GenerateSerialNumbersTheFirstLayer) {
  const RPG::Table table = RPG::Table::GenerateSerial(16, 512);
  EXPECT_EQ(table.zsize(), 3);
  // Numbers run along x first: 15 + 511 x 16 = 8191, and for the short table below 3 + 2 x 16 =
  // 35. Layers above the first stay 0.
  EXPECT_EQ(table.get(15, 511, 0), 8191);
  EXPECT_EQ(table.get(15, 511, 1), 0);
  EXPECT_EQ(RPG::ShortTable::GenerateSerial(16, 512).get(3, 2, 0), 35);
}

TEST(Table, GenerateRandomDrawsXOuterYInner) {
  // A second generator with the same seed predicts the draws, provided both use the same bound and
  // order.
  Random expected(42);
  std::vector<int32_t> draws;
  for (int i = 0; i < 6; ++i) draws.push_back(expected.Next(5888));
  Random generator(42);
  const RPG::ShortTable table = RPG::ShortTable::GenerateRandom(generator, 2, 3);
  EXPECT_EQ(table.get(0, 0), draws[0]);
  EXPECT_EQ(table.get(0, 2), draws[2]);
  // With three rows per column, cell (x, y) takes draw x x 3 + y. Swapping the two loops would
  // give the same draws in other cells, and a seed would then produce a different map.
  EXPECT_EQ(table.get(1, 0), draws[3]);
  EXPECT_EQ(table.get(1, 2), draws[5]);
  EXPECT_EQ(table.get(1, 2, 1), 0);
}

TEST(Table, ToShortTableCutsCellsAndToStringListsThem) {
  RPG::Table table(2);
  // 65537 is 65536 + 1, so 16 bits keep just the 1, while ToString still shows the full value. The
  // list keeps its trailing comma.
  table.set(0, 0, 0, 65537);
  table.set(1, 0, 0, -3);
  EXPECT_EQ(table.ToShortTable().cells(), (std::vector<int16_t>{1, -3}));
  EXPECT_EQ(table.ToString(), "Table[65537,-3,]");
}

TEST(ShortTable, TestStopsAtTheFirstHitInsideTheRanges) {
  RPG::ShortTable table(3, 3, 2);
  table.set(2, 1, 1, 9);
  std::vector<int32_t> seen;
  auto is_nine = [&](int32_t v) {
    seen.push_back(v);
    return v == 9;
  };
  // Ranges are pairs of start and exclusive end for x, y and z, visited with z innermost.
  EXPECT_TRUE(table.test(0, 3, 0, 3, 0, 2, is_nine));
  EXPECT_EQ(seen.size(), 16u);  // x = 0 and 1 fully (12 cells), then (2,0,0), (2,0,1), (2,1,0), (2,1,1)
  // Ending x at 2 leaves out the column with the hit; the range 2 to 2 below is empty and gives
  // false as well.
  EXPECT_FALSE(table.test(0, 2, 0, 3, 0, 2, is_nine));
  EXPECT_FALSE(table.test(2, 2, 0, 3, 0, 2, is_nine));
}

TEST(MyColor, DefaultsToOpaqueWhiteAndRoundTrips) {
  EXPECT_EQ(Bytes(RPG::MyColor()), Bytes(RPG::MyColor(1, 1, 1, 1)));
  // Components outside 0 to 1 must survive unclamped. These values are exact in binary, so plain
  // equality can be used.
  const RPG::MyColor colour = FromBytes<RPG::MyColor>(Bytes(RPG::MyColor(0.25f, -1.5f, 3.0f, 0.5f)));
  EXPECT_EQ(colour.green, -1.5f);
  EXPECT_EQ(colour.alpha, 0.5f);
  EXPECT_EQ(Bytes(colour.Clone()), Bytes(colour));
}

TEST(MyTone, RoundTripsAndComparesByComponents) {
  const RPG::MyTone tone(-64, 12.5f, 0, 255);
  const RPG::MyTone back = FromBytes<RPG::MyTone>(Bytes(tone));
  EXPECT_EQ(back, tone);
  EXPECT_EQ(Bytes(back), Bytes(tone));
  EXPECT_FALSE(back == RPG::MyTone(-64, 12.5f, 0, 254));
  // A tone made without arguments does not count as default; one with four zeros does.
  EXPECT_FALSE(RPG::MyTone().isDefault());
  EXPECT_TRUE(RPG::MyTone(0, 0, 0, 0).isDefault());
  RPG::MyTone copied;
  copied.copy(tone);
  EXPECT_EQ(copied, tone);
}

TEST(MyTone, AlphaMultiplyColour) {
  struct Case {
    RPG::MyTone tone;
    std::array<float, 4> expected;
  };
  // The expected values fit this rule: the largest positive shift is subtracted from all three
  // channels, then each becomes 1 + shift / 256. For (0, 128, 64) that gives (-128, 0, -64) and so
  // 0.5, 1, 0.75. Without a positive shift nothing is subtracted, as in the last row, and an equal
  // shift up leaves white.
  const Case cases[] = {
      {{0, 0, 0, 0}, {1, 1, 1, 1}},
      {{-64, -64, -64, 0}, {0.75f, 0.75f, 0.75f, 1}},
      {{64, 0, 0, 0}, {1, 0.75f, 0.75f, 1}},
      {{32, 32, 32, 0}, {1, 1, 1, 1}},
      {{0, 128, 64, 0}, {0.5f, 1, 0.75f, 1}},
      {{-32, -64, -128, 0}, {0.875f, 0.75f, 0.5f, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.tone.toAlphaMultiplyColor(), c.expected) << c.tone.red << "," << c.tone.green << "," << c.tone.blue;
}

TEST(MyTone, ColoursSplitPositiveAndNegativeShifts) {
  platform::Color plus, minus;
  // Each channel goes to one of the two colours by its sign, as a magnitude: 255 to plus red, -51
  // to minus green as 51.
  RPG::MyTone(255, -51, 0, 0).toColors(plus, minus);
  EXPECT_EQ(plus, platform::Color(255, 0, 0, 255));
  EXPECT_EQ(minus, platform::Color(0, 51, 0, 255));
  // The same variables are reused, so a neutral tone must overwrite them, and its alpha is 0
  // instead of 255.
  RPG::MyTone(0, 0, 0, 0).toColors(plus, minus);
  EXPECT_EQ(plus, platform::Color(0, 0, 0, 0));
  EXPECT_EQ(minus, platform::Color(0, 0, 0, 0));
  // Here the divisor is 255, not 256: 51 / 255 = 0.2, and the sign is kept.
  EXPECT_EQ(RPG::MyTone(255, 0, -255, 51).ToVector4(), (std::array<float, 4>{1, 0, -1, 0.2f}));
}

TEST(PackedColour, RedInTheLowByte) {
  MemoryStream stream;
  BinaryWriter writer(stream);
  XnaExtensions::WriteColor(writer, platform::Color(1, 2, 3, 4));
  EXPECT_EQ(stream.ToArray(), (std::vector<uint8_t>{1, 2, 3, 4}));
  // Writing left the position at the end, so it has to go back before the colour can be read.
  stream.SetPosition(0);
  BinaryReader reader(stream);
  EXPECT_EQ(XnaExtensions::ReadColor(reader), platform::Color(1, 2, 3, 4));
}

}  // namespace
