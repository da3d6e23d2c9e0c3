#pragma once
// A distribution from which particle quantities are drawn: uniform in [mean - spread,
// mean + spread), or Gaussian with `spread` as its standard deviation.
#include <cstdint>
#include <functional>
#include <string>

namespace Common {
class BinaryReader;
class BinaryWriter;
}  // namespace Common

namespace RPG {

class Dist {
 public:
  enum DistributionType : int32_t { Uniform = 0, Gaussian = 1 };

  Dist() = default;
  Dist(float mean_, float spread_) : mean(mean_), spread(spread_) {}
  Dist(float mean_, float spread_, int32_t type_) : mean(mean_), spread(spread_), type(type_) {}

  // One value from the generator shared by every distribution. A spread of 0 gives the mean and
  // takes no draw.
  float generate() const;
  // The same from `next_double`, a source of doubles in [0, 1).
  float generate(const std::function<double()>& next_double) const;

  // Re-seeds the shared generator, which otherwise starts, on first use, from the milliseconds of
  // the current time.
  static void Seed(int32_t seed);

  // "mean" when the spread is 0, "mean ± spread" when Gaussian, else "[low, high)".
  std::string ToString() const;

  // type, mean, spread.
  void binary_write(Common::BinaryWriter& writer) const;
  void binary_read(Common::BinaryReader& reader);

  float mean = 0;
  float spread = 0;
  int32_t type = Uniform;
};

}  // namespace RPG
