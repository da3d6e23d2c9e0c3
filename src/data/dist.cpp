/*
 * Turns uniform draws into particle quantities and stores the three fields that describe a
 * distribution. The plain generate feeds the other overload from one process-wide generator,
 * created on first use or replaced by Seed. The number of draws depends on the distribution, so
 * changing one shifts the later results of a seeded run.
 */
#include "data/dist.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>

#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/random.h"

namespace RPG {

namespace {

std::unique_ptr<Random>& SharedGenerator() {
  static std::unique_ptr<Random> generator;
  return generator;
}

Random& Generator() {
  std::unique_ptr<Random>& generator = SharedGenerator();
  if (!generator) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
    // The seed is the millisecond part alone, from 0 to 999.
    generator = std::make_unique<Random>(static_cast<int32_t>(milliseconds));
  }
  return *generator;
}

// Shortest text that reads back as the same float.
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

float Dist::generate() const {
  return generate([] { return Generator().NextDouble(); });
}

float Dist::generate(const std::function<double()>& next_double) const {
  if (spread == 0) return mean;
  double u1 = next_double();
  if (type != Uniform) {
    // The logarithm of 0 has no finite value: a first draw of exactly 0 is drawn again, which
    // leaves every other sequence of draws as it was.
    while (u1 == 0) u1 = next_double();
    const double u2 = next_double();
    // Box-Muller transform: u1 sets the distance and u2 the angle. With u1 near 0.6065 and u2 at
    // 0.25, both factors are about 1, giving mean + spread.
    return static_cast<float>(mean + std::sqrt(-2 * std::log(u1)) * std::sin(2 * std::numbers::pi * u2) * spread);
  }
  // Maps [0, 1) onto the interval: mean 10, spread 2 and a draw of 0.75 give 10 - 2 + 3 = 11.
  return static_cast<float>(mean - spread + 2 * u1 * spread);
}

void Dist::Seed(int32_t seed) { SharedGenerator() = std::make_unique<Random>(seed); }

std::string Dist::ToString() const {
  if (spread == 0) return FloatText(mean);
  if (type == Gaussian) return FloatText(mean) + " ± " + FloatText(spread);
  std::string text = "[";
  text += FloatText(mean - spread);
  text += ", ";
  text += FloatText(mean + spread);
  text += ")";
  return text;
}

void Dist::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(type);
  writer.WriteSingle(mean);
  writer.WriteSingle(spread);
}

void Dist::binary_read(Common::BinaryReader& reader) {
  type = reader.ReadInt32();
  mean = reader.ReadSingle();
  spread = reader.ReadSingle();
}

}  // namespace RPG
