// The network scheduler's ping against the local server whose clock runs ahead: the clock-error
// flag follows the offsets the replies' dates give.
#include <gtest/gtest.h>

#include <thread>

#include "online/network_scheduler.h"
#include "online/smart_request.h"
#include "online/web_services.h"
#include "util/statistical.h"
#include "web_fixture.h"

class ClockCheck : public WebTest::WebLayerTest {
 protected:
  void SetUp() override {
    WebLayerTest::SetUp();
    RUVev::SmartRequest::ClockOffset().Reset();
    NetworkScheduler::clock_error = false;
  }
  void TearDown() override {
    LocalServices::Post(port(), "/_control/advance", {{"seconds", std::to_string(-skew_)}}, {});
    RUVev::SmartRequest::ClockOffset().Reset();
    NetworkScheduler::clock_error = false;
    WebLayerTest::TearDown();
  }
  void Skew(int seconds) {
    skew_ += seconds;
    LocalServices::Post(port(), "/_control/advance", {{"seconds", std::to_string(seconds)}}, {});
  }
  // One scheduled ping, waited for until its reply was measured.
  static void Ping() {
    const int before = RUVev::SmartRequest::ClockOffset().sample_count();
    NetworkScheduler::runPing();
    for (int i = 0; i < 500 && RUVev::SmartRequest::ClockOffset().sample_count() == before; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The flag is set after the measure, on the same thread: give it a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  int skew_ = 0;
};

TEST_F(ClockCheck, AServerDateSteadilyAheadSetsTheFlagFromTheThirdReply) {
  Skew(400);
  Ping();
  Ping();
  EXPECT_FALSE(NetworkScheduler::clock_error) << "two samples are not enough";
  Ping();
  EXPECT_NEAR(RUVev::SmartRequest::ClockOffset().mean(), -400, 2);
  EXPECT_TRUE(NetworkScheduler::clock_error);
  EXPECT_TRUE(RUVev::WebServices::connected());
}

TEST_F(ClockCheck, AServerInStepClearsTheFlag) {
  NetworkScheduler::clock_error = true;
  for (int i = 0; i < 3; ++i) Ping();
  EXPECT_FALSE(NetworkScheduler::clock_error);
}
