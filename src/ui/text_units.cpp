/*
 * Walks the text one code point at a time, counting UTF-16 units, and copies the original bytes of
 * each character that lies wholly inside the requested range.
 */
#include "ui/text_units.h"

#include "platform/sprite_font.h"

namespace TextUnits {

std::string Piece(std::string_view text, int32_t start, int32_t count) {
  std::string out;
  int32_t unit = 0;
  const int32_t end = start + count;
  for (size_t i = 0; i < text.size() && unit < end;) {
    const size_t from = i;
    const char32_t c = platform::NextCodePoint(text, i);
    const int32_t width = c > 0xFFFF ? 2 : 1;
    // For units 0 to 2, a two-unit character starting at unit 1 would end at 3, so it is left out.
    if (unit >= start && unit + width <= end) out.append(text.substr(from, i - from));
    unit += width;
  }
  return out;
}

}  // namespace TextUnits
