/*
 * Shortens UTF-8 text to a limit counted in UTF-16 units; a negative limit counts as zero.
 */
#include "data/extensions.h"

#include <algorithm>

#include "util/utf16.h"

namespace RPG {

std::string Extensions::LimitLength(std::string_view text, int32_t limit, bool mark) {
  if (Common::Utf16Length(text) <= static_cast<size_t>(std::max(limit, 0))) return std::string(text);
  int32_t units = 0;
  size_t cut = 0;
  for (; cut < text.size(); ++cut) {
    const unsigned char byte = static_cast<unsigned char>(text[cut]);
    if ((byte & 0xC0) == 0x80) continue;  // inside a character
    // Lead bytes from 0xF0 start four-byte characters, worth two units. With limit 3, two letters
    // and such a character stop after the letters, as 2 + 2 exceeds 3.
    const int32_t width = byte >= 0xF0 ? 2 : 1;
    if (units + width > limit) break;
    units += width;
  }
  std::string result(text.substr(0, cut));
  if (mark) result += kContinuationMark;
  return result;
}

}  // namespace RPG
