/*
 * Produces repeatable pseudo-random numbers from a table that the constructor fills from the seed.
 * InternalSample is the one place where the table and its two indices advance after that; the
 * public draws all reach it, directly or through Sample or WideRangeSample. Generators with equal
 * seeds stay in step as long as each has made the same number of internal draws.
 */
#include "util/random.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr int32_t kModulus = 2147483647;
constexpr int32_t kSeed = 161803398;

// 32-bit arithmetic that wraps, as the generator's table arithmetic always has.
int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

int32_t StartUpMilliseconds() {
  static const auto start = std::chrono::steady_clock::now();
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return static_cast<int32_t>(elapsed.count());
}

}  // namespace

Random::Random() : Random(StartUpMilliseconds()) {}

Random::Random(int32_t seed) {
  // INT32_MIN has no positive int32_t counterpart, so kModulus stands in. Seeds 5 and -5 give the
  // same sequence.
  int32_t sub = seed == INT32_MIN ? kModulus : std::abs(seed);
  int32_t mj = Sub(kSeed, sub);
  table_[0] = 0;
  table_[55] = mj;
  int32_t mk = 1;
  // ii walks 21 i modulo 55.
  int ii = 0;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so the walk 21, 42, 8, 29 and so on fills each of entries 1 to 54
    // once.
    ii += 21;
    if (ii >= 55) ii -= 55;
    table_[ii] = mk;
    mk = Sub(mj, mk);
    if (mk < 0) mk = Add(mk, kModulus);
    mj = table_[ii];
  }
  // Each entry i takes away entry 1 + (i + 30) mod 55: i + 31 up to i = 24, i - 24 from there on.
  const auto mix = [this](int i, int from) {
    table_[i] = Sub(table_[i], table_[from]);
    if (table_[i] < 0) table_[i] = Add(table_[i], kModulus);
  };
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 25; ++i) mix(i, i + 31);
    for (int i = 25; i < 56; ++i) mix(i, i - 24);
  }
}

int32_t Random::InternalSample() {
  // Entry 0 is never drawn: the first draw is entry 1 minus entry 22, and both indices wrap from
  // 55 to 1.
  if (++next_index_ >= 56) next_index_ = 1;
  if (++lag_index_ >= 56) lag_index_ = 1;
  int32_t value = Sub(table_[next_index_], table_[lag_index_]);
  if (value == kModulus) --value;
  if (value < 0) value = Add(value, kModulus);
  table_[next_index_] = value;
  return value;
}

double Random::Sample() { return InternalSample() * (1.0 / kModulus); }

double Random::WideRangeSample() {
  int32_t value = InternalSample();
  if (InternalSample() % 2 == 0) value = -value;
  double fraction = value;
  // Shifts -2147483646..2147483646 to 0..4294967292; dividing by 4294967293 then keeps the
  // fraction below 1.
  fraction += kModulus - 1;
  return fraction / (2.0 * kModulus - 1);
}

int32_t Random::Next() { return InternalSample(); }

int32_t Random::Next(int32_t max) {
  if (max < 0) throw std::invalid_argument("max must not be negative");
  return static_cast<int32_t>(Sample() * max);
}

int32_t Random::Next(int32_t min, int32_t max) {
  if (min > max) throw std::invalid_argument("min must not exceed max");
  // Taken in 64 bits: from -2000000000 to 2000000000 the range is 4000000000, too wide for
  // int32_t.
  int64_t range = static_cast<int64_t>(max) - min;
  if (range <= kModulus) return static_cast<int32_t>(Sample() * static_cast<double>(range)) + min;
  return static_cast<int32_t>(static_cast<int64_t>(WideRangeSample() * static_cast<double>(range)) + min);
}

double Random::NextDouble() { return Sample(); }

void Random::NextBytes(std::span<uint8_t> buffer) {
  for (uint8_t& byte : buffer) byte = static_cast<uint8_t>(InternalSample() & 0xFF);
}
