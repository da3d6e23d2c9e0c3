/*
 * Builds a regular expression from a wildcard pattern one character at a time, then uses it to
 * filter a list of names. FindFilesEmulator calls Convert once per list, so a bad pattern throws
 * even when the list is empty.
 */
#include "util/find_files_pattern_to_regex.h"

#include <stdexcept>

namespace {

struct Expressions {
  std::regex illegal_characters{"[\\x00-\\x1f\"<>|]"};
  std::regex question_mark{"\\?"};
  std::regex extension{"\\.([^.]*)$"};
};

// Compiled on the first call and shared by later ones, since building a std::regex is costly.
const Expressions& TheExpressions() {
  static const Expressions expressions;
  return expressions;
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::regex FindFilesPatternToRegex::Convert(const std::string& raw_pattern) {
  const Expressions& expressions = TheExpressions();
  // Trimming comes before the check for illegal characters, so a tab at either end is dropped
  // while one inside the pattern is rejected.
  std::string pattern = Trim(raw_pattern);
  if (pattern.empty()) throw std::invalid_argument("empty pattern");
  if (std::regex_search(pattern, expressions.illegal_characters)) {
    throw std::invalid_argument("illegal characters in pattern: " + pattern);
  }
  std::string expression = "^";
  for (char c : pattern) {
    if (c == '*') {
      expression += ".*";
    } else if (c == '?') {
      expression += '.';
    } else {
      if (std::string_view("\\^$.|+()[]{}").find(c) != std::string_view::npos) expression += '\\';
      expression += c;
    }
  }
  std::smatch extension;
  // "*.dat" has a three-character extension and becomes ^.*\.dat[^.]*$, which takes "a.data" but
  // not "a.dat.b". "?.dat" gets no such tail.
  if (!std::regex_search(pattern, expressions.question_mark) &&
      std::regex_search(pattern, extension, expressions.extension) && extension[1].length() == 3) {
    expression += "[^.]*";
  }
  expression += '$';
  return std::regex(expression, std::regex::ECMAScript | std::regex::icase);
}

std::vector<std::string> FindFilesPatternToRegex::FindFilesEmulator(const std::string& pattern,
                                                                    const std::vector<std::string>& names) {
  std::regex expression = Convert(pattern);
  std::vector<std::string> matches;
  for (const std::string& name : names) {
    if (std::regex_match(name, expression)) matches.push_back(name);
  }
  return matches;
}
