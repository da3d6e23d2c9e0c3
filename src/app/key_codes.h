#pragma once
// The keyboard key codes of the options file and of gameplay recordings (the classic virtual-key
// numbering: letters 65 to 90, digits 48 to 57, F1 112, arrows 37 to 40, Enter 13, Escape 27, ...)
// and the platform's keys they stand for.
#include <cstdint>

#include "platform/input.h"

namespace KeyCodes {

// Keys::None for a code with no key on this platform (the numeric keypad, for one).
platform::Keys KeyFromCode(int32_t code);
// 0 for Keys::None.
int32_t CodeFromKey(platform::Keys key);

}  // namespace KeyCodes
