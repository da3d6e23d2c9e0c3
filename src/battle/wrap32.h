#pragma once
// 32-bit integer arithmetic that wraps around as the game's rules do, without undefined behaviour.
#include <cstdint>

namespace Wrap32 {

inline int32_t add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// The absolute value; the smallest integer stays itself.
inline int32_t abs(int32_t a) { return a < 0 ? sub(0, a) : a; }

}  // namespace Wrap32
