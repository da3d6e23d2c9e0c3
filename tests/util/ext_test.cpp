#include <gtest/gtest.h>

#include <climits>

#include "util/ext_generic.h"
#include "util/ext_xna.h"

using platform::Color;
using Strings = std::vector<std::string>;

TEST(ExtGeneric, ClampGivesMinWhenTheBoundsCross) {
  EXPECT_EQ(Ext_Generic::clamp(5, 10, 1), 10);
  EXPECT_EQ(Ext_Generic::clamp(5, 1, 10), 5);
  EXPECT_EQ(Ext_Generic::clamp(11.5f, 1.0f, 10.0f), 10.0f);
}

TEST(ExtGeneric, RoundTakesHalvesToEven) {
  const std::pair<double, int> cases[] = {{-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.6, -1}};
  for (auto [value, expected] : cases) EXPECT_EQ(Ext_Generic::round(value), expected) << value;
  EXPECT_EQ(Ext_Generic::round(1e12), INT_MIN);
  EXPECT_THROW(Ext_Generic::abs(INT_MIN), std::overflow_error);
}

TEST(ExtGeneric, SplitExtKeepsSeparatorsInsideQuotes) {
  EXPECT_EQ(Ext_Generic::SplitExt("a,\"b,c\",d", ',', '"'), (Strings{"a", "b,c", "d"}));
  EXPECT_EQ(Ext_Generic::SplitExt("a,,b", ',', '"'), (Strings{"a", "", "b"}));
  EXPECT_EQ(Ext_Generic::SplitExt("a,,b", ',', '"', Ext_Generic::RemoveEmptyEntries), (Strings{"a", "b"}));
  EXPECT_EQ(Ext_Generic::SplitExt("x,\"y,z", ',', '"'), (Strings{"x", "y,z"}));
  EXPECT_EQ(Ext_Generic::SplitExt("", ',', '"'), (Strings{""}));
}

TEST(ExtGeneric, MyReplaceReplacesEveryOccurrence) {
  EXPECT_EQ(Ext_Generic::MyReplace("aXbXXc", "X", "yy"), "ayybyyyyc");
  EXPECT_EQ(Ext_Generic::MyReplace("aaa", "aa", "b"), "ba");
  EXPECT_THROW(Ext_Generic::MyReplace("a", "", "b"), std::invalid_argument);
}

TEST(ExtXna, ParsesColoursAndRejectsBadOnes) {
  EXPECT_EQ(Ext_Xna::Parse("(255, 128,0 , 64)"), Color(255, 128, 0, 64));
  for (const char* bad : {"(1,2,3)", "(1,2,3,256)", "(1,x,3,4)", "(1,2,3,-1)", "(1,2,,4)"})
    EXPECT_THROW(Ext_Xna::Parse(bad), std::invalid_argument) << bad;
}

TEST(ExtXna, PremultipliesByAlpha) {
  EXPECT_EQ(Ext_Xna::preMultiplied(Color(255, 100, 0, 128)), Color(128, 50, 0, 128));
  EXPECT_EQ(Ext_Xna::preMultiplied(Color(255, 100, 0, 255), 51), Color(51, 20, 0, 51));
}

TEST(ExtXna, RectangleHelpers) {
  const platform::Rectangle rect(2, 3, 10, 20);
  EXPECT_EQ(Ext_Xna::Vertices(rect),
            (std::vector<platform::Vector2>{{2, 3}, {12, 3}, {12, 23}, {2, 23}}));
  EXPECT_EQ(Ext_Xna::Area(rect), 200);
  EXPECT_EQ(Ext_Xna::Area(platform::Rectangle(0, 0, 65536, 65537)), 65536);
}

TEST(ExtXna, PluralizesOnlyInEnglish) {
  EXPECT_EQ(Ext_Xna::pluralize("potion", 3), "potion");  // no language known yet
  std::string language = "en";
  Ext_Xna::set_language_source([&] { return language; });
  EXPECT_EQ(Ext_Xna::pluralize("potion", 3), "potions");
  EXPECT_EQ(Ext_Xna::pluralize("potion", 1), "potion");
  EXPECT_EQ(Ext_Xna::pluralize("boots", 2), "boots");
  language = "fr";
  EXPECT_EQ(Ext_Xna::pluralize("potion", 3), "potion");
  Ext_Xna::set_language_source({});
}
