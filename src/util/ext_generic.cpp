/*
 * Stateless number and text helpers. Those that convert to int share truncate_to_int, so
 * out-of-range input gives the same result in each, and Format is built on repeated MyReplace
 * calls.
 */
#include "util/ext_generic.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace Ext_Generic {

int abs(int value) {
  // Negating INT_MIN would overflow, which is undefined behaviour.
  if (value == INT_MIN) throw std::overflow_error("the smallest 32-bit integer has no absolute value");
  return value < 0 ? -value : value;
}

float abs(float value) { return std::fabs(value); }

int clamp(int value, int min, int max) { return std::max(std::min(value, max), min); }

float clamp(float value, float min, float max) { return std::max(std::min(value, max), min); }

// nearbyint follows the current rounding mode; halves go to even under the default one.
int round(double value) { return truncate_to_int(std::nearbyint(value)); }

int truncate_to_int(double value) {
  // The negated test also catches NaN, for which both comparisons are false. The lower bound lies
  // one below INT_MIN because -2147483648.5 still truncates to a valid int.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT_MIN;
  return int(value);
}

bool empty(std::string_view text) { return text.empty(); }

bool TryParseInt(std::string_view text, int& value) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // from_chars accepts a minus but no plus, so a plus is removed here. It stays in "+-5", which
  // makes the parse fail instead of giving -5.
  if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
  int parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The error covers missing digits and overflow; the end test rejects leftovers such as the x in
  // "12x".
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

std::string MyReplace(std::string_view text, std::string_view old_text, std::string_view new_text) {
  if (old_text.empty()) throw std::invalid_argument("the text to replace is empty");
  std::string result;
  size_t from = 0;
  for (size_t at = text.find(old_text); at != std::string_view::npos; at = text.find(old_text, from)) {
    result.append(text, from, at - from).append(new_text);
    // The search resumes after the match, so inserted text is not searched again: replacing "aa"
    // by "b" in "aaa" gives "ba".
    from = at + old_text.size();
  }
  return result.append(text.substr(from));
}

std::string Format(std::string pattern, const std::vector<std::string>& values) {
  // Each pass works on the previous result, so a "{1}" that came in with values[0] is replaced as
  // well.
  for (size_t i = 0; i < values.size(); ++i) pattern = MyReplace(pattern, "{" + std::to_string(i) + "}", values[i]);
  return pattern;
}

std::string ToLowerInvariant(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::vector<std::string> SplitExt(std::string_view text, char separator, char quote, int options) {
  // Starting with one part means empty text yields a single empty string unless empty entries are
  // removed.
  std::vector<std::string> parts(1);
  bool outside = true;
  for (char c : text) {
    // With a comma separator and a single quote, a,'b,c' gives a and b,c. The separator is tested
    // first, so it wins if both characters are the same.
    if (outside && c == separator)
      parts.emplace_back();
    else if (c == quote)
      outside = !outside;
    else
      parts.back() += c;
  }
  if (options == RemoveEmptyEntries) std::erase_if(parts, [](const std::string& p) { return p.empty(); });
  return parts;
}

}  // namespace Ext_Generic
