#pragma once
// One update's input as a gameplay recording stores and replays it: pressed keys (their key
// codes), touches, and a few further values the touch panel leaves empty.
//
// Stored form (after the frame number a recording writes first): key count and codes, the integer,
// the long, value count and values, touch count and touches (id, X, Y, state: 0 invalid, 1 moved,
// 2 pressed, 3 released), all little-endian 32-bit except the 64-bit long.
#include <cstdint>
#include <vector>

#include "app/input_helper.h"
#include "platform/input.h"

namespace Common {
class BinaryReader;
class BinaryWriter;
}  // namespace Common

class InputHelper::Recorded_Input {
 public:
  std::vector<int32_t> keys;
  platform::TouchCollection touches;
  std::vector<float> floatValues;
  int32_t intValue = 0;
  int64_t longValue = 0;

  // Same keys, integer, values and touches; longValue is not compared.
  bool Equals(const Recorded_Input& other) const;

  void binary_write(Common::BinaryWriter& writer) const;
  void binary_read(Common::BinaryReader& reader);
};
