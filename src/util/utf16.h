#pragma once
// Texts are UTF-8 in memory; the game counts characters as UTF-16 code units.
#include <cstddef>
#include <string>
#include <string_view>

namespace Common {

// Appends the UTF-8 form of one UTF-16 code unit (1 to 3 bytes); a lone surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, char16_t unit);

// The number of UTF-16 code units of a UTF-8 text (a character outside the basic plane counts 2).
size_t Utf16Length(std::string_view text);

}  // namespace Common
