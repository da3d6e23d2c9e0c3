/*
 * Collects measurements and computes their mean and deviation only when someone asks. addMeasure
 * and Reset mark the cached results stale, and the next reader recomputes both in Refresh under
 * the same lock. StatisticalArray is separate: it works on its own values, caches nothing and
 * takes no lock.
 */
#include "util/statistical.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Common {

double Statistical::StatisticalArray::Mean() const { return empty() ? 0 : Mean(0, static_cast<int>(size())); }

// The range is not checked against the size. An empty one gives 0 / 0, which is NaN; the overload
// without arguments returns 0 for an empty list instead.
double Statistical::StatisticalArray::Mean(int start, int end) const {
  double sum = 0;
  for (int i = start; i < end; ++i) sum += (*this)[static_cast<size_t>(i)];
  return sum / (end - start);
}

double Statistical::StatisticalArray::Variance(double mean, int start, int end) const {
  double sum = 0;
  for (int i = start; i < end; ++i) {
    double delta = (*this)[static_cast<size_t>(i)] - mean;
    sum += delta * delta;
  }
  return sum / (start > 0 ? end - start - 1 : end - start);
}

double Statistical::StatisticalArray::StandardDeviation(double mean, int start, int end) const {
  return std::sqrt(Variance(mean, start, end));
}

void Statistical::addMeasure(double value) {
  std::lock_guard guard(lock_);
  measures_.push_back(value);
  stale_ = true;
}

void Statistical::Refresh() {
  if (!stale_) return;
  stale_ = false;
  mean_ = dev_ = std::numeric_limits<double>::quiet_NaN();
  if (measures_.empty()) return;
  double sum = 0;
  for (double value : measures_) sum += value;
  mean_ = sum / static_cast<double>(measures_.size());
  double squares = 0;
  for (double value : measures_) squares += (value - mean_) * (value - mean_);
  // For 2 and 4 the mean is 3, the squares add up to 2 and the deviation is 1.
  dev_ = std::sqrt(squares / static_cast<double>(measures_.size()));
}

double Statistical::mean() {
  std::lock_guard guard(lock_);
  Refresh();
  return mean_;
}

double Statistical::dev() {
  std::lock_guard guard(lock_);
  Refresh();
  return dev_;
}

int Statistical::sample_count() const {
  std::lock_guard guard(lock_);
  return static_cast<int>(measures_.size());
}

std::string Statistical::ToString() {
  std::lock_guard guard(lock_);
  // Reads the fields directly: mean() and dev() would lock the non-recursive mutex a second time.
  Refresh();
  char text[64];
  std::snprintf(text, sizeof text, "mean %.3f, dev %.3f", mean_, dev_);
  return text;
}

void Statistical::Reset() {
  std::lock_guard guard(lock_);
  measures_.clear();
  stale_ = true;
}

}  // namespace Common
