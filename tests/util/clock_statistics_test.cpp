/*
 * Checks the clocks that stand still between updates, the tick arithmetic of time values, and
 * running statistics. The clock keeps static state, so its tests reset it on both sides and must
 * call Update to see time move. The statistics are checked against small samples worked out by
 * hand, and once with several threads adding measures while another reads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "util/clock.h"
#include "util/statistical.h"

using Common::Time;

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }
  // Lets the device clock move on, so a refresh is visible.
  static void Tick() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

TEST_F(ClockTest, RefreshesOnTheFirstCallAndEveryTwentiethAfter) {
  std::vector<int> refreshed_on;
  Common::DateTimeOffset last = Time::systemClock().now();
  for (int call = 1; call <= 41; ++call) {
    // Without this pause a refresh could give the same time as before and go unnoticed.
    Tick();
    Time::Update();
    Common::DateTimeOffset now = Time::systemClock().now();
    if (now != last) refreshed_on.push_back(call);
    // Two reads in a row must agree, since the clock moves only in Update.
    EXPECT_EQ(Time::networkClock().now(), Time::networkClock().now());
    last = now;
  }
  EXPECT_EQ(refreshed_on, (std::vector<int>{1, 21, 41}));
}

TEST_F(ClockTest, NetworkClockRunsBehindByTheCompensation) {
  // A positive compensation puts the network clock behind, so system minus network is +2.5
  // seconds.
  Time::SetNetworkCompensation(2.5);
  Time::Update();
  auto behind = Time::systemClock().now().utc - Time::networkClock().now().utc;
  EXPECT_NEAR(std::chrono::duration<double>(behind).count(), 2.5, 0.05);

  Common::DateTimeOffset time = Common::DateTimeOffset::Now();
  EXPECT_EQ(Time::systemClock().Compensate(time), time);
  EXPECT_EQ(Time::networkClock().Compensate(time), time.AddSeconds(-2.5));
}

TEST(DateTimeOffsetTest, TicksCountFromYearOne) {
  Common::DateTimeOffset epoch{std::chrono::system_clock::time_point{}, std::chrono::hours(2)};
  EXPECT_EQ(epoch.UtcTicks(), 621355968000000000);
  // A tick is 100 nanoseconds, 10,000,000 to the second. The two-hour offset counts in Ticks but
  // not in UtcTicks.
  EXPECT_EQ(epoch.Ticks(), 621355968000000000 + 2 * 3600 * 10000000LL);
  EXPECT_EQ(epoch.AddSeconds(1.5).ToUnixTimeSeconds(), 1);
}

TEST(StatisticalTest, RunningMeanAndPopulationDeviation) {
  Common::Statistical statistics;
  EXPECT_TRUE(std::isnan(statistics.mean()));
  EXPECT_TRUE(std::isnan(statistics.dev()));
  for (double value : {1.0, 2.0, 3.0, 4.0}) statistics.addMeasure(value);
  EXPECT_EQ(statistics.sample_count(), 4);
  EXPECT_DOUBLE_EQ(statistics.mean(), 2.5);
  // The squared distances from 2.5 add up to 5; divided by all 4 samples that is 1.25, whose root
  // is 1.1180.
  EXPECT_NEAR(statistics.dev(), 1.1180, 1e-4);
  statistics.addMeasure(10);  // stale again: recomputed on the next read
  EXPECT_DOUBLE_EQ(statistics.mean(), 4.0);
}

TEST(StatisticalTest, MeasuresFromManyThreads) {
  Common::Statistical statistics;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) statistics.addMeasure(1);
    });
  }
  // Reads while the threads add; the results are ignored, as they depend on timing. The exact
  // checks wait for the joins.
  for (int i = 0; i < 100; ++i) statistics.mean();
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(statistics.sample_count(), 4000);
  EXPECT_EQ(statistics.dev(), 0);
}

TEST(StatisticalTest, ArrayRanges) {
  Common::Statistical::StatisticalArray values{1, 2, 3, 4};
  EXPECT_DOUBLE_EQ(values.Mean(), 2.5);
  // The end index is excluded: items 1 and 2 are 2 and 3, with mean 2.5.
  EXPECT_DOUBLE_EQ(values.Mean(1, 3), 2.5);
  EXPECT_DOUBLE_EQ(values.Variance(2.5, 0, 4), 1.25);
  EXPECT_DOUBLE_EQ(values.Variance(3, 1, 4), 1.0);  // from a later start the divisor is count - 1
  EXPECT_DOUBLE_EQ(values.StandardDeviation(3, 1, 4), 1.0);
  EXPECT_EQ(Common::Statistical::StatisticalArray().Mean(), 0);
}

}  // namespace
