#pragma once
// A message a player left on a map for friends to find: its text, its place and, once it is on
// the map, the event that shows it (-1 until then).
#include <cstdint>
#include <string>

struct Net_Message {
  std::string text;
  int32_t x = 0;
  int32_t y = 0;
  int32_t map_id = 0;
  int32_t event_id = -1;
};
