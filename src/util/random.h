#pragma once
// The game's seeded generator: Knuth's subtractive method with a 55-value table. Recordings
// store seeds and replay by seeding fresh generators, so every draw below is bit-exact: one
// more or one fewer draw shifts every later value.
#include <cstdint>
#include <span>

class Random {
 public:
  // Seeded with the milliseconds since start-up.
  Random();
  explicit Random(int32_t seed);

  // 0 <= value < 2,147,483,647.
  int32_t Next();
  // 0 <= value < max (0 for max 0); a negative max is std::invalid_argument. One draw.
  int32_t Next(int32_t max);
  // min <= value < max (min when they are equal); min > max is std::invalid_argument. One draw,
  // or two when the range is wider than 2,147,483,647.
  int32_t Next(int32_t min, int32_t max);
  // 0.0 <= value < 1.0.
  double NextDouble();
  // Each byte, in order, gets the low 8 bits of one draw.
  void NextBytes(std::span<uint8_t> buffer);

 protected:
  // The fraction behind Next(max), Next(min, max) and NextDouble.
  double Sample();

 private:
  int32_t InternalSample();
  double WideRangeSample();

  int32_t table_[56];
  int32_t next_index_ = 0;
  int32_t lag_index_ = 21;
};
