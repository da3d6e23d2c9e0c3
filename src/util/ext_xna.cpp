/*
 * Converts rectangles, vectors and colour text to the platform's types and forms English plurals.
 * Apart from pluralize, which asks the installed language_source on a call that needs it, the
 * functions depend on their arguments alone.
 */
#include "util/ext_xna.h"

#include <cstdint>
#include <stdexcept>

#include "util/ext_generic.h"

namespace Ext_Xna {

using platform::Color;
using platform::Rectangle;
using platform::Vector2;

namespace {

constexpr std::string_view kClosing = ")";
constexpr std::string_view kPluralLanguage = "en";
constexpr std::string_view kPluralSuffix = "s";

std::function<std::string()> language_source;

uint8_t parse_byte(std::string_view text) {
  int value = -1;
  // The range is tested on the int, before the narrowing cast, because 256 would otherwise become
  // 0 and -1 would become 255.
  if (!Ext_Generic::TryParseInt(text, value) || value < 0 || value > 255)
    throw std::invalid_argument("a colour component is not a byte: " + std::string(text));
  return uint8_t(value);
}

}  // namespace

std::vector<Vector2> Vertices(const Rectangle& rect) {
  const float x = float(rect.X), y = float(rect.Y);
  const float right = float(rect.X + rect.Width), bottom = float(rect.Y + rect.Height);
  return {{x, y}, {right, y}, {right, bottom}, {x, bottom}};
}

// The product is formed in 64 bits, where it cannot overflow, and then cut to its low 32 bits:
// 65536 by 65536 gives 0.
int Area(const Rectangle& rect) { return int(uint32_t(int64_t(rect.Width) * rect.Height)); }

Vector2 Offset(Vector2 v, float dx, float dy) { return {v.X + dx, v.Y + dy}; }

Color Parse(std::string_view text) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    const size_t comma = text.find(',', from);
    // For the last part comma is npos, and the huge count that results makes substr stop at the
    // end of the text.
    parts.push_back(text.substr(from, comma - from));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  if (parts.size() < 4) throw std::invalid_argument("a colour needs four components");
  // The first character is the opening bracket.
  std::string_view red = parts[0];
  if (!red.empty()) red.remove_prefix(1);
  const std::string alpha = Ext_Generic::MyReplace(parts[3], kClosing, "");
  return Color(parse_byte(red), parse_byte(parts[1]), parse_byte(parts[2]), parse_byte(alpha));
}

Color preMultiplied(Color colour) { return preMultiplied(colour, colour.A); }

Color preMultiplied(Color colour, uint8_t alpha) {
  return Color::FromNonPremultiplied(colour.R, colour.G, colour.B, alpha);
}

void set_language_source(std::function<std::string()> source) { language_source = std::move(source); }

std::string pluralize(const std::string& word, int count) {
  // The source is tested before it is called, since calling an empty std::function throws. Zero
  // and negative counts keep the word as it is.
  if (count <= 1 || !language_source || language_source() != kPluralLanguage) return word;
  if (word.ends_with(kPluralSuffix)) return word;
  return word + std::string(kPluralSuffix);
}

}  // namespace Ext_Xna
