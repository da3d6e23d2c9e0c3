#pragma once
// Running statistics of measurements (round-trip times, clock offsets to the server). Replies
// add measurements on their own threads while the game thread reads the results, so one lock
// guards each instance.
#include <mutex>
#include <string>
#include <vector>

namespace Common {

class Statistical {
 public:
  // A list of measurements with statistics over index ranges.
  class StatisticalArray : public std::vector<double> {
   public:
    using std::vector<double>::vector;
    // The mean of all values; 0 for an empty list.
    double Mean() const;
    // The mean of the values at indices start to end - 1.
    double Mean(int start, int end) const;
    // Sum of (value - mean)^2 over start to end - 1, divided by (end - start) when start <= 0
    // and by (end - start - 1) when start > 0.
    double Variance(double mean, int start, int end) const;
    double StandardDeviation(double mean, int start, int end) const;
  };

  Statistical() = default;

  void addMeasure(double value);
  // NaN until there is a measurement.
  double mean();
  // The population standard deviation; NaN until there is a measurement.
  double dev();
  int sample_count() const;
  std::string ToString();
  // Forgets every measurement.
  void Reset();

 private:
  // Recomputes when stale; the caller holds the lock.
  void Refresh();

  mutable std::mutex lock_;
  std::vector<double> measures_;
  bool stale_ = true;
  double mean_ = 0;
  double dev_ = 0;
};

}  // namespace Common
