#pragma once
// Window texts are UTF-8; their lengths and cuts count characters as UTF-16 code units, as the
// game's rules do. A cut never splits a character: one outside the basic plane (two units) is
// kept whole when the cut starts on it and left out when it would end half-way.
#include <cstdint>
#include <string>
#include <string_view>

namespace TextUnits {

// The `count` units of the text from unit `start`.
std::string Piece(std::string_view text, int32_t start, int32_t count);

}  // namespace TextUnits
