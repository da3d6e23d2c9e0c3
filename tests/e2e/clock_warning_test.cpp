// The clock warning on the map: once the network scheduler has found the device clock steadily off,
// the next free moment tells the player by how much, once per process.
#include <gtest/gtest.h>

#include "data/account_preferences.h"
#include "data/preferences.h"
#include "online/network_scheduler.h"
#include "online/smart_request.h"
#include "play_fixture.h"
#include "ui/scene_map.h"
#include "util/statistical.h"

namespace clock_warning_test {

class ClockWarning : public PlayTest {
 protected:
  ClockWarning() : PlayTest("clock_warning") {}
  void TearDown() override {
    NetworkScheduler::clock_error = false;
    RUVev::SmartRequest::ClockOffset().Reset();
    PlayTest::TearDown();
  }
};

TEST_F(ClockWarning, AClockBehindTheServerIsToldOnceWithTheGap) {
  Boot("Desktop", 544, 416);
  RPG::Preferences::get_instance()->language = 1;
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }, 2000));
  runner->Step(30);
  NoEncounters();
  ASSERT_FALSE(MessageUp());
  Common::Statistical& offsets = RUVev::SmartRequest::ClockOffset();
  offsets.Reset();
  for (double o : {-4001.0, -4000.0, -3999.0}) offsets.addMeasure(o);
  NetworkScheduler::CheckClock(offsets);
  ASSERT_TRUE(NetworkScheduler::clock_error);
  ASSERT_TRUE(StepUntil(MessageUp, 30)) << "no warning";
  runner->Step(60);
  EXPECT_NE(TypedText().find("01:06:40 behind"), std::string::npos) << TypedText();
  Shot("warning");
  Talk(false);
  ASSERT_FALSE(MessageUp());
  runner->Step(60);
  EXPECT_FALSE(MessageUp()) << "told once";
}

}  // namespace clock_warning_test
