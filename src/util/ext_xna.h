#pragma once
// Helpers on the framework's rectangles, vectors and colours, and the plural of a word.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math_types.h"

namespace Ext_Xna {

// The corners in order: top left, top right, bottom right, bottom left.
std::vector<platform::Vector2> Vertices(const platform::Rectangle& rect);
// Width times height, wrapping like the game's 32-bit arithmetic.
int Area(const platform::Rectangle& rect);
platform::Vector2 Offset(platform::Vector2 v, float dx, float dy);

// Reads a colour written as "(r, g, b, a)": four byte values, white space allowed around each.
// Fewer than four values, or a value that is not a number from 0 to 255, is an invalid_argument.
platform::Color Parse(std::string_view text);

// Red, green and blue multiplied by alpha / 255; the second form sets alpha first.
platform::Color preMultiplied(platform::Color colour);
platform::Color preMultiplied(platform::Color colour, uint8_t alpha);

// The language code of the text being shown; the vocabulary installs it at start-up (an empty
// function removes it).
void set_language_source(std::function<std::string()> source);
// In English, a count above 1 makes the word plural unless it already ends with the plural ending.
std::string pluralize(const std::string& word, int count);

}  // namespace Ext_Xna
