/*
 * Pins the exact sequences that Random yields for fixed seeds, so that a change to its seeding or
 * arithmetic fails a comparison. Where the number of raw draws a call uses up matters, two
 * generators start from one seed and their next draws are compared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

#include "util/random.h"

namespace {

std::vector<int32_t> Draws(Random random, int count) {
  std::vector<int32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(random.Next());
  return values;
}

TEST(RandomTest, SequencesOfKnownSeeds) {
  EXPECT_EQ(Draws(Random(0), 3), (std::vector<int32_t>{1559595546, 1755192844, 1649316166}));
  EXPECT_EQ(Draws(Random(1), 3), (std::vector<int32_t>{534011718, 237820880, 1002897798}));
  EXPECT_EQ(Draws(Random(42), 3), (std::vector<int32_t>{1434747710, 302596119, 269548474}));

  Random bounded(0);
  std::vector<int32_t> hundreds;
  for (int i = 0; i < 5; ++i) hundreds.push_back(bounded.Next(100));
  EXPECT_EQ(hundreds, (std::vector<int32_t>{72, 81, 76, 55, 20}));
  EXPECT_EQ(Random(0).NextDouble(), 0.7262432699679598);
}

TEST(RandomTest, NegativeAndExtremeSeeds) {
  // A seed and its negative share one sequence. INT32_MIN has no positive counterpart in 32 bits,
  // so it is paired with INT32_MAX.
  EXPECT_EQ(Draws(Random(-42), 60), Draws(Random(42), 60));
  EXPECT_EQ(Draws(Random(INT32_MIN), 60), Draws(Random(INT32_MAX), 60));
}

TEST(RandomTest, EveryDerivedDrawTakesItsRawDraws) {
  Random a(7), b(7);
  // A range with a single possible result still uses up a draw, so b needs two bare draws to catch
  // up.
  EXPECT_EQ(a.Next(5, 5), 5);
  EXPECT_EQ(a.Next(0), 0);
  b.Next();
  b.Next();
  EXPECT_EQ(a.Next(), b.Next());

  // A range wider than 2^31-1 takes two draws.
  Random wide(7), raw(7);
  int32_t value = wide.Next(INT_MIN, INT_MAX);
  raw.Next();
  raw.Next();
  EXPECT_EQ(wide.Next(), raw.Next());
  // The first two raw draws of seed 7 decide the value: r1, negated when r2 is even.
  Random check(7);
  int64_t r1 = check.Next();
  int64_t r2 = check.Next();
  // The shift maps a signed draw of -2147483646 to 0 and one of 2147483646 to
  // 4294967292/4294967293, just below 1.
  double fraction = (static_cast<double>(r2 % 2 == 0 ? -r1 : r1) + 2147483646.0) / 4294967293.0;
  EXPECT_EQ(value, static_cast<int32_t>(static_cast<int64_t>(fraction * 4294967295.0) + INT_MIN));
}

TEST(RandomTest, RangesAndBytes) {
  Random random(3);
  for (int i = 0; i < 1000; ++i) {
    int32_t value = random.Next(-5, 5);
    EXPECT_GE(value, -5);
    EXPECT_LT(value, 5);
    double fraction = random.NextDouble();
    EXPECT_GE(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
  }
  std::vector<uint8_t> bytes(4);
  Random source(0);
  source.NextBytes(bytes);
  // A byte is the low eight bits of one draw: 1559595546 & 0xFF is 26.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1559595546 & 0xFF, 1755192844 & 0xFF, 1649316166 & 0xFF,
                                         static_cast<uint8_t>(Draws(Random(0), 4)[3] & 0xFF)}));
  EXPECT_THROW(random.Next(-1), std::invalid_argument);
  EXPECT_THROW(random.Next(2, 1), std::invalid_argument);
}

}  // namespace
