/*
 * Drives Program through launch, push registration and notification handling. The results are read
 * back from two places: the service log, whose lines a sink copies into the fixture, and the tags
 * NotificationHub keeps for a device token. Language and hub are static and outlive a single test,
 * so the fixture clears both before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game1_fixture.h"
#include "app/program.h"
#include "platform/notification_hub.h"
#include "platform/remote_notifications.h"
#include "platform/service_log.h"

namespace {

class ProgramTest : public Game1Test {
 protected:
  void SetUp() override {
    Game1Test::SetUp();
    platform::ServiceLog::SetSink([this](const std::string& line) { lines.push_back(line); });
    platform::NotificationHub::Reset();
    Program::set_language("");
  }
  void TearDown() override {
    Program::set_language("");
    // The sink captures this fixture, so it is removed before the fixture dies; a later log line
    // would otherwise be pushed into a destroyed vector.
    platform::ServiceLog::SetSink(nullptr);
    platform::NotificationHub::Reset();
    Game1Test::TearDown();
  }

  bool Logged(const std::string& part) const {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> lines;
};

TEST_F(ProgramTest, LaunchRegistersByOsVersionAndTagsTheDeviceWithTheLanguage) {
  const std::string token = platform::RemoteNotifications::DeviceToken();
  for (const char* version : {"7.1", "8.0", "17.2"}) {
    SCOPED_TRACE(version);
    // Lines and language carry over from the previous round, so both are emptied to make each
    // launch log and choose its own.
    lines.clear();
    Program::set_language("");
    platform::DeviceInfo::SetSystemVersion(version);
    Program program;
    program.FinishedLaunching(harness::HeadlessOptions());
    ASSERT_NE(program.game(), nullptr);
    EXPECT_EQ(Program::instance, &program);
    // 7.1 has major number 7 and takes the legacy way; 8.0 and 17.2 take the settings way.
    // Comparing both log searches with the number also proves that the other way was not taken.
    EXPECT_EQ(Logged("legacy registration"), Program::MajorVersion(version) < 8);
    EXPECT_EQ(Logged("user notification settings"), Program::MajorVersion(version) >= 8);
    EXPECT_TRUE(Logged("crash reporter started"));
    // The game object set the language of the preferences, which registered the device.
    ASSERT_FALSE(Program::get_language().empty());
    EXPECT_EQ(platform::NotificationHub::TagsOf(token), std::vector<std::string>{Program::get_language()});
    // With a Program alive, a change of language replaces the tag: the list holds "es" alone, not
    // both languages.
    Program::set_language("es");
    EXPECT_EQ(platform::NotificationHub::TagsOf(token), std::vector<std::string>{"es"});
  }
}

TEST_F(ProgramTest, NoRegistrationIsMadeUntilALanguageIsKnown) {
  Program program;
  program.RegisteredForRemoteNotifications("token-1");
  EXPECT_EQ(program.Hub(), nullptr);
  EXPECT_TRUE(platform::NotificationHub::TagsOf("token-1").empty());
  // The token arrived before the language and must have been remembered, because nothing hands it
  // over again here.
  Program::set_language("it");
  program.onChannelChanged();
  EXPECT_EQ(platform::NotificationHub::TagsOf("token-1"), std::vector<std::string>{"it"});
}

TEST_F(ProgramTest, NotificationsShowTheirAlertAndTheFirstButtonAnswersHeadless) {
  Program program;
  // Three calls that show nothing: no payload, a payload without an alert, and an alert with the
  // second argument true.
  program.ProcessNotification(std::nullopt, false);
  program.ProcessNotification(std::map<std::string, std::string>{{"badge", "1"}}, false);
  program.ProcessNotification(std::map<std::string, std::string>{{"alert", "News|Read this|https://x"}}, true);
  EXPECT_TRUE(lines.empty());
  program.ProcessNotification(std::map<std::string, std::string>{{"alert", "News|Read this|https://x"}}, false);
  EXPECT_TRUE(Logged("alert: News - Read this [Close] [Open]"));
  // Answer 0 is the first button, Close, so the address in the third part of the alert is not
  // opened.
  EXPECT_TRUE(Logged("alert answered: 0"));
  EXPECT_FALSE(Logged("open url"));
}

TEST(ProgramVersion, MajorVersionIsTheFirstDottedNumber) {
  EXPECT_EQ(Program::MajorVersion("7.1"), 7);
  EXPECT_EQ(Program::MajorVersion("17.0.2"), 17);
  EXPECT_EQ(Program::MajorVersion("8"), 8);
  EXPECT_EQ(Program::MajorVersion("beta"), 0);
  EXPECT_EQ(Program::MajorVersion(""), 0);
}

}  // namespace
