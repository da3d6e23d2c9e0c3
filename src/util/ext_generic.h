#pragma once
// Number and text helpers used all over the game.
#include <string>
#include <string_view>
#include <vector>

namespace Ext_Generic {

// The absolute value; the smallest 32-bit integer has none and is an overflow error.
int abs(int value);
float abs(float value);

// max(min(value, max), min): when min is greater than max the result is min.
int clamp(int value, int min, int max);
float clamp(float value, float min, float max);

// The nearest whole number, halves going to the even neighbour (2.5 gives 2, -2.5 gives -2).
int round(double value);

// Conversion toward zero to a 32-bit integer; NaN and values out of range give the smallest integer,
// as the game's number rules have it.
int truncate_to_int(double value);

bool empty(std::string_view text);

// Reads a whole 32-bit integer: white space around it and a leading sign are allowed. On failure
// `value` is left as it was and the result is false.
bool TryParseInt(std::string_view text, int& value);

// Every occurrence of `old_text` replaced, compared byte for byte; an empty `old_text` is an error.
std::string MyReplace(std::string_view text, std::string_view old_text, std::string_view new_text);

// `pattern` with every "{i}" replaced by values[i], for i from 0 up; marks past the values stay.
std::string Format(std::string pattern, const std::vector<std::string>& values);

// ASCII letters to lower case, whatever the locale; other bytes stay as they are.
std::string ToLowerInvariant(std::string text);

enum SplitOptions { None = 0, RemoveEmptyEntries = 1 };

// Splits at `separator` outside runs enclosed in `quote`. Quotes are dropped; an unterminated quote
// runs to the end of the text.
std::vector<std::string> SplitExt(std::string_view text, char separator, char quote, int options = None);

}  // namespace Ext_Generic
