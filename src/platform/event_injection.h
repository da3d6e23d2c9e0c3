#pragma once
// Puts input events into the window's event queue, as a player would: the test harness and the
// gameplay replay drive the game through the same path as real input. Coordinates are window points.
#include <string>

#include "platform/input.h"

namespace platform {

void PushMouseButton(int x, int y, bool pressed);
void PushMouseMotion(int x, int y);
void PushKey(Keys key, bool pressed);
void PushText(const std::string& utf8);

}  // namespace platform
