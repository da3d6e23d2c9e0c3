#pragma once
// Wildcard patterns of file listings ('*' any run, '?' any one character) as regular
// expressions, with the rules of a file-system directory search: matching ignores letter case,
// and a three-character extension without '?' also matches longer extensions that start with it
// ("*.dat" matches "a.data" but "*.da" does not match "a.dat").
#include <regex>
#include <string>
#include <vector>

class FindFilesPatternToRegex {
 public:
  // Fails with std::invalid_argument on an empty pattern or one with illegal characters.
  static std::regex Convert(const std::string& pattern);
  // The names, in their order, that the pattern matches.
  static std::vector<std::string> FindFilesEmulator(const std::string& pattern, const std::vector<std::string>& names);
};
