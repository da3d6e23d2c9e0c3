/*
 * Checks the static helpers that fit the game to its device: a hardware identifier maps to a
 * device number, a device number to frame timing and input scale, and a second input scale comes
 * from the identifier held by platform::DeviceInfo. The remaining tests cover the version texts,
 * screen dimming and the list of resume subscribers. They call the static functions directly,
 * without booting a game.
 */
#include <gtest/gtest.h>

#include "app/application_utilities.h"
#include "app/ios_device_hardware.h"
#include "platform/device_info.h"

namespace {

class ApplicationUtilitiesTest : public ::testing::Test {
 protected:
  // Both classes keep static state. Without these resets an identifier, a dimming setting or a
  // subscriber from one test would still be there in the next.
  void TearDown() override {
    platform::DeviceInfo::Reset();
    ApplicationUtilities::Reset();
  }
};

TEST_F(ApplicationUtilitiesTest, DeviceNumbersChooseFrameTimingAndInputScale) {
  struct Case {
    int32_t device;
    int32_t frame_rate, updates;
    bool fast;
    float input_scale;
  };
  // The rows sit on both sides of the numbers where a result changes, such as 5 and 6, 22 and 23
  // or 28 and 29. In every row the frame rate times the updates per frame is 60 (30 x 2 or 60 x
  // 1), so the game advances equally fast on all of them.
  const Case cases[] = {
      {0, 30, 2, true, 1.0f},   {5, 30, 2, true, 1.0f},   {6, 60, 1, false, 1.0f},  {9, 30, 2, true, 1.0f},
      {12, 30, 2, true, 1.0f},  {13, 60, 1, false, 1.0f}, {15, 30, 2, true, 1.0f},  {16, 60, 1, false, 1.0f},
      {22, 60, 1, false, 1.0f}, {23, 60, 1, false, 2.0f}, {28, 60, 1, false, 2.0f}, {29, 60, 1, false, 1.0f},
      {32, 60, 1, false, 2.0f}, {33, 60, 1, false, 1.0f}, {-1, 60, 1, false, 1.0f},
  };
  for (const Case& c : cases) {
    const DeviceSetup s = ApplicationUtilities::SetupFor(c.device);
    EXPECT_EQ(s.frame_rate, c.frame_rate) << c.device;
    EXPECT_EQ(s.updates_per_frame, c.updates) << c.device;
    EXPECT_EQ(s.fast_drawing, c.fast) << c.device;
    EXPECT_EQ(s.input_scale, c.input_scale) << c.device;
  }
}

TEST_F(ApplicationUtilitiesTest, HardwareIdentifiersMapToDeviceNumbers) {
  EXPECT_EQ(IOSDeviceHardware::VersionOf("Phone1,1", "Phone", 2), 0);
  EXPECT_EQ(IOSDeviceHardware::VersionOf("Pod3,1", "Pod", 2), 9);
  EXPECT_EQ(IOSDeviceHardware::VersionOf("Phone6,1", "Phone", 2), 23);
  EXPECT_EQ(IOSDeviceHardware::VersionOf("Slate4,2", "Slate", 2), 28);
  // For a simulator the third argument picks the number within a family: 1 and 2 give 29 and 30
  // here.
  EXPECT_EQ(IOSDeviceHardware::VersionOf("Simulator64", "Phone", 1), 29);
  EXPECT_EQ(IOSDeviceHardware::VersionOf("Simulator64", "Phone", 2), 30);
  EXPECT_EQ(IOSDeviceHardware::VersionOf("Simulator32", "Slate", 1), 31);
  EXPECT_EQ(IOSDeviceHardware::VersionOf("Simulator32", "Slate", 2), 32);
  EXPECT_EQ(IOSDeviceHardware::VersionOf("Desktop", "Desktop", 1), IOSDeviceHardware::kUnknown);
  EXPECT_EQ(IOSDeviceHardware::VersionOf("", "", 1), IOSDeviceHardware::kUnknown);
}

TEST_F(ApplicationUtilitiesTest, InputScaleFollowsTheModelFamily) {
  // Two models of one family can differ: Phone4,1 gives 326 * 0.004 = 1.304 and Phone4,2 gives 401
  // * 0.004 = 1.604.
  const std::pair<const char*, float> cases[] = {
      {"Slate1,1", 132 * 0.008f}, {"Slate3,1", 326 * 0.008f}, {"Pocket2,1", 163 * 0.008f},
      {"Phone4,1", 326 * 0.004f}, {"Phone4,2", 401 * 0.004f}, {"Watch1,1", 326 * 0.006f},
      {"Desktop", 132 * 0.006f},
  };
  for (const auto& [identifier, scale] : cases) {
    platform::DeviceInfo::SetHardwareIdentifier(identifier);
    EXPECT_FLOAT_EQ(ApplicationUtilities::GetInputScale({}), scale) << identifier;
  }
}

TEST_F(ApplicationUtilitiesTest, VersionTextsUseTheFourDigits) {
  EXPECT_EQ(ApplicationUtilities::intToVersionString(2760), "2.7.6.0");
  // A number with fewer than four digits is filled up with zeros on the left: 31 counts as 0031.
  EXPECT_EQ(ApplicationUtilities::intToVersionString(31), "0.0.3.1");
  // rfind from position 0 can match only at the start, so further text may follow the version.
  EXPECT_EQ(ApplicationUtilities::GetVersionString().rfind("2.7.6.0", 0), 0u);
}

TEST_F(ApplicationUtilitiesTest, ScreenDimmingChangesOnlyOnAChange) {
  EXPECT_TRUE(ApplicationUtilities::get_ScreenDimEnabled());
  ApplicationUtilities::set_ScreenDimEnabled(true);
  // The idle timer flag is the opposite of dimming: dimming on means the timer is not disabled.
  EXPECT_FALSE(platform::DeviceInfo::IdleTimerDisabled());
  ApplicationUtilities::set_ScreenDimEnabled(false);
  EXPECT_TRUE(platform::DeviceInfo::IdleTimerDisabled());
}

TEST_F(ApplicationUtilitiesTest, ResumedReachesEverySubscriberUntilItLeaves) {
  int a = 0, b = 0;
  const int first = ApplicationUtilities::add_Resumed([&] { ++a; });
  ApplicationUtilities::add_Resumed([&] { ++b; });
  ApplicationUtilities::onResumed();
  // The number returned by add_Resumed is the handle for leaving. The second call then reaches
  // only b, so a stays at 1.
  ApplicationUtilities::remove_Resumed(first);
  ApplicationUtilities::onResumed();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

}  // namespace
