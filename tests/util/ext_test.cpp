/*
 * Checks small helpers for numbers, strings, colours, rectangles and lists, mostly at the edges
 * where they differ from the obvious result. Two of them depend on static settings, the language
 * source and the shared random generator. Tests that set these point them at local variables and
 * clear them before returning.
 */
#include <gtest/gtest.h>

#include <climits>

#include "util/ext_enumerable.h"
#include "util/ext_generic.h"
#include "util/ext_xna.h"

using platform::Color;
using Strings = std::vector<std::string>;

TEST(ExtGeneric, ClampGivesMinWhenTheBoundsCross) {
  // The lower bound wins when it exceeds the upper one, a case std::clamp leaves undefined.
  EXPECT_EQ(Ext_Generic::clamp(5, 10, 1), 10);
  EXPECT_EQ(Ext_Generic::clamp(5, 1, 10), 5);
  EXPECT_EQ(Ext_Generic::clamp(11.5f, 1.0f, 10.0f), 10.0f);
}

TEST(ExtGeneric, RoundTakesHalvesToEven) {
  const std::pair<double, int> cases[] = {{-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.6, -1}};
  for (auto [value, expected] : cases) EXPECT_EQ(Ext_Generic::round(value), expected) << value;
  // A value outside the int range gives INT_MIN. The next line throws because INT_MIN has no
  // positive counterpart in an int.
  EXPECT_EQ(Ext_Generic::round(1e12), INT_MIN);
  EXPECT_THROW(Ext_Generic::abs(INT_MIN), std::overflow_error);
}

TEST(ExtGeneric, SplitExtKeepsSeparatorsInsideQuotes) {
  EXPECT_EQ(Ext_Generic::SplitExt("a,\"b,c\",d", ',', '"'), (Strings{"a", "b,c", "d"}));
  EXPECT_EQ(Ext_Generic::SplitExt("a,,b", ',', '"'), (Strings{"a", "", "b"}));
  EXPECT_EQ(Ext_Generic::SplitExt("a,,b", ',', '"', Ext_Generic::RemoveEmptyEntries), (Strings{"a", "b"}));
  // An unclosed quote runs to the end of the text, so its separator does not split. Empty text
  // still gives one empty entry.
  EXPECT_EQ(Ext_Generic::SplitExt("x,\"y,z", ',', '"'), (Strings{"x", "y,z"}));
  EXPECT_EQ(Ext_Generic::SplitExt("", ',', '"'), (Strings{""}));
}

TEST(ExtGeneric, MyReplaceReplacesEveryOccurrence) {
  EXPECT_EQ(Ext_Generic::MyReplace("aXbXXc", "X", "yy"), "ayybyyyyc");
  // Matches are taken from the left and do not overlap: the first two letters become "b" and the
  // third stays.
  EXPECT_EQ(Ext_Generic::MyReplace("aaa", "aa", "b"), "ba");
  EXPECT_THROW(Ext_Generic::MyReplace("a", "", "b"), std::invalid_argument);
}

TEST(ExtGeneric, FormatFillsNumberedMarks) {
  EXPECT_EQ(Ext_Generic::Format("{1}-{0}-{1}", {"a", "b"}), "b-a-b");
  EXPECT_EQ(Ext_Generic::Format("{0} {2}", {"a"}), "a {2}");
}

TEST(ExtXna, ParsesColoursAndRejectsBadOnes) {
  EXPECT_EQ(Ext_Xna::Parse("(255, 128,0 , 64)"), Color(255, 128, 0, 64));
  // In turn: too few parts, above 255, not a number, below 0, and an empty part.
  for (const char* bad : {"(1,2,3)", "(1,2,3,256)", "(1,x,3,4)", "(1,2,3,-1)", "(1,2,,4)"})
    EXPECT_THROW(Ext_Xna::Parse(bad), std::invalid_argument) << bad;
}

TEST(ExtXna, PremultipliesByAlpha) {
  // Each channel is scaled by alpha / 255: 100 * 128 / 255 is 50.2, stored as 50.
  EXPECT_EQ(Ext_Xna::preMultiplied(Color(255, 100, 0, 128)), Color(128, 50, 0, 128));
  EXPECT_EQ(Ext_Xna::preMultiplied(Color(255, 100, 0, 255), 51), Color(51, 20, 0, 51));
}

TEST(ExtXna, RectangleHelpers) {
  const platform::Rectangle rect(2, 3, 10, 20);
  EXPECT_EQ(Ext_Xna::Vertices(rect),
            (std::vector<platform::Vector2>{{2, 3}, {12, 3}, {12, 23}, {2, 23}}));
  EXPECT_EQ(Ext_Xna::Area(rect), 200);
  // 65536 * 65537 is 2^32 + 65536, and only the low 32 bits remain.
  EXPECT_EQ(Ext_Xna::Area(platform::Rectangle(0, 0, 65536, 65537)), 65536);
}

TEST(ExtXna, PluralizesOnlyInEnglish) {
  EXPECT_EQ(Ext_Xna::pluralize("potion", 3), "potion");  // no language known yet
  std::string language = "en";
  // The source is asked again on each call, so changing the local variable below is enough to
  // switch language.
  Ext_Xna::set_language_source([&] { return language; });
  EXPECT_EQ(Ext_Xna::pluralize("potion", 3), "potions");
  EXPECT_EQ(Ext_Xna::pluralize("potion", 1), "potion");
  EXPECT_EQ(Ext_Xna::pluralize("boots", 2), "boots");
  language = "fr";
  EXPECT_EQ(Ext_Xna::pluralize("potion", 3), "potion");
  // The lambda refers to a local variable, so it must be removed before the test returns.
  Ext_Xna::set_language_source({});
}

TEST(ExtEnumerable, RandomAndShuffleTakeTheDrawsOfTheRules) {
  // Seed 1 draws 534011718, 237820880, 1002897798, ...: Next(1) = 0, Next(2) = 0, Next(3) = 1.
  Random generator(1), reference(1);
  EXPECT_EQ(Ext_Enumerable::random(std::vector<int>{}, &generator), 0);  // no draw
  // Inserting each item at its drawn index 0, 0, 1 gives {1}, then {2, 1}, then {2, 3, 1}.
  EXPECT_EQ(Ext_Enumerable::shuffle(std::vector<int>{1, 2, 3}, &generator), (std::vector<int>{2, 3, 1}));
  for (int i = 0; i < 3; ++i) reference.Next();
  EXPECT_EQ(Ext_Enumerable::shuffle(std::vector<std::string>{"only"}, &generator), Strings{"only"});
  reference.Next();  // a one-item shuffle still draws once
  // Equal next numbers show that exactly four draws were used in all; one more or fewer would
  // shift every later result.
  EXPECT_EQ(generator.Next(), reference.Next());

  // Neither an argument nor a shared generator is available here, so the call throws.
  EXPECT_THROW(Ext_Enumerable::random(std::vector<int>{1}), std::logic_error);
  Ext_Enumerable::set_shared_generator(&generator);
  EXPECT_EQ(Ext_Enumerable::random(std::vector<int>{7}), 7);
  // Cleared because the shared pointer refers to a local generator.
  Ext_Enumerable::set_shared_generator(nullptr);
}

TEST(ExtEnumerable, UnshiftKeepsAFullListWithinItsCapacity) {
  std::vector<int> list;
  list.reserve(4);
  for (int i = 1; i <= 4; ++i) Ext_Enumerable::push(list, i);
  // Size equals the reserved capacity here, so the last item gives way to the new first one. The
  // empty list below has nothing to drop and grows instead.
  Ext_Enumerable::unshift(list, 0);
  EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3}));
  std::vector<int> empty;
  Ext_Enumerable::unshift(empty, 9);
  EXPECT_EQ(empty, (std::vector<int>{9}));
}

TEST(ExtEnumerable, CountsCompactionAndConversion) {
  const auto counts = Ext_Enumerable::CountEach({2, 1, 1, 2, 2}, 1.5f);
  EXPECT_EQ(counts, (Common::OrderedMap<int, int>{{2, 4}, {1, 3}}));
  EXPECT_EQ(counts.begin()->first, 2);  // in order of first appearance
  // Counts are multiplied and cut to whole numbers: 2 * 1.5 = 3, and 1 * 1.5 becomes 1, where
  // rounding would give 2.
  EXPECT_EQ(Ext_Enumerable::CountEach({1, 1, 2}, 1.5f), (Common::OrderedMap<int, int>{{1, 3}, {2, 1}}));

  Common::OrderedMap<int, int> map{{1, 0}, {2, 5}, {3, 0}};
  // Removes the entries whose value is zero.
  Ext_Enumerable::Compact(map);
  EXPECT_EQ(map, (Common::OrderedMap<int, int>{{2, 5}}));

  EXPECT_EQ(Ext_Enumerable::ConvertAll(std::vector<int>{1, 2}, [](int v) { return std::to_string(v * 10); }),
            (Strings{"10", "20"}));
  EXPECT_TRUE(Ext_Enumerable::Contains({4, 5}, 5));
  EXPECT_FALSE(Ext_Enumerable::Contains({}, 5));
}
