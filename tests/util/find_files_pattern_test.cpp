#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "util/find_files_pattern_to_regex.h"

TEST(FindFilesPattern, MatchesLikeADirectorySearch) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*", "anything.at.all", true},
      {"*.dat", "save.dat", true},
      {"*.dat", "save.data", true},   // a three-letter extension also matches longer ones
      {"*.dat", "save.dat.bak", false},
      {"*.DAT", "save.dat", true},    // letter case is ignored
      {"*.da", "save.dat", false},    // other lengths match exactly
      {"*.da", "save.da", true},
      {"*.data", "save.datax", false},
      {"save?.dat", "save1.dat", true},
      {"save?.dat", "save1.data", false},  // a '?' turns the extension rule off
      {"save?.dat", "save12.dat", false},
      {"a+b(1).txt", "a+b(1).txt", true},  // regular-expression characters are literal
      {"a+b(1).txt", "aab1.txt", false},
      {"  *.txt  ", "x.txt", true},        // white space around the pattern is trimmed
  };
  for (const Case& c : cases) {
    auto found = FindFilesPatternToRegex::FindFilesEmulator(c.pattern, {c.name});
    EXPECT_EQ(found.size() == 1, c.matches) << c.pattern << " on " << c.name;
  }
}

TEST(FindFilesPattern, KeepsTheOrderOfTheNames) {
  EXPECT_EQ(FindFilesPatternToRegex::FindFilesEmulator("b*", {"b2", "a", "b1"}), (std::vector<std::string>{"b2", "b1"}));
}

TEST(FindFilesPattern, RejectsEmptyAndIllegalPatterns) {
  for (const char* pattern : {"", "   ", "a|b", "a<b", "a\"b"}) {
    EXPECT_THROW(FindFilesPatternToRegex::Convert(pattern), std::invalid_argument) << pattern;
  }
}
