#pragma once
// The drawing contexts scenes pass to Globals::SpriteBatchBegin: which transform the shared sprite
// batch draws with.
#include <cstdint>

enum class DrawContext : int32_t {
  // The 544 x 416 menu area, centred in the virtual screen.
  Menu = 0,
  // The map view, centred when the map is smaller than the screen.
  Map = 1,
  // No transform; every value from 2 up draws the same way.
  Screen = 2,
};
