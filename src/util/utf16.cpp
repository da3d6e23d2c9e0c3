/*
 * Encodes single UTF-16 units as UTF-8, and counts the units of a UTF-8 text from its lead bytes
 * without validating it.
 */
#include "util/utf16.h"

namespace Common {

void AppendUtf8(std::string& out, char16_t unit) {
  char32_t c = unit;
  // Units are not paired up: each half of a surrogate pair becomes its own U+FFFD.
  if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For example, 0xE9 gives 0xC3 0xA9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  for (unsigned char byte : text) {
    if ((byte & 0xC0) != 0x80) ++units;   // every lead byte starts a character
    if (byte >= 0xF0) ++units;            // four-byte characters need a surrogate pair
  }
  return units;
}

}  // namespace Common
