// The tracker over the local achievement service: percentages truncated from single precision,
// reported only above what the service holds, the completion alert at exactly 100, resets that
// leave the local steps, and reports that failed being tried again.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/game1.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "harness/headless.h"
#include "online/achievement_provider.h"
#include "online/game_achievements.h"
#include "platform/achievement_service.h"

namespace achievement_service_test {

using Alert = std::pair<std::string, std::string>;

// A small table on a provider whose service keeps its file in a fresh folder.
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_list_ = Game_Achievements::fixed_list;
    saved_thread_ = Game1::game_thread_id;
    Game1::game_thread_id = std::this_thread::get_id();
    Game_Achievements::fixed_list = {{5, 5, 3, "Trio", 0}, {9, 5, 1, "Old friend", 0}, {36, 5, 1000, "Hoarder", 0},
                                     {67, 5, 4, "Unlisted on the service", 0}};
    Globals::game_achievements = std::make_shared<Game_Achievements>();
    Install();
  }
  void TearDown() override {
    AchievementProviderBase::set_instance(nullptr);
    Globals::game_achievements.reset();
    Game_Achievements::fixed_list = saved_list_;
    Game1::game_thread_id = saved_thread_;
  }

  // A new provider over the same file, as after a restart.
  void Install() {
    auto made = std::make_unique<AchievementProvider>(ServicePath());
    provider = made.get();
    AchievementProviderBase::set_instance(std::move(made));
    provider->manager()->alert = [this](const std::string& title, const std::string& message) {
      alerts.emplace_back(title, message);
    };
  }

  std::string ServicePath() const { return dir_ / "achievement_service.txt"; }

  // What the service holds, by identifier.
  std::map<std::string, double> Held() const {
    std::map<std::string, double> held;
    platform::AchievementService(ServicePath()).LoadAchievements(
        [&held](const std::vector<platform::PlatformAchievement>& list, const std::string&) {
          for (const auto& a : list) held[a.identifier] = a.percent_complete;
        });
    return held;
  }

  AchievementProvider* provider = nullptr;
  std::vector<Alert> alerts;

 private:
  std::vector<AchievementData> saved_list_;
  std::thread::id saved_thread_;
  harness::TempDir dir_;
};

TEST(AchievementPercentTest, StepsOverTargetAreTruncatedFromSinglePrecision) {
  const struct {
    int32_t steps, target;
    double percent;
  } cases[] = {{1, 3, 33}, {2, 3, 66}, {3, 3, 100}, {1, 1, 100}, {99, 100, 99}, {2, 7, 28}, {9998, 9999, 99}};
  for (const auto& c : cases)
    EXPECT_EQ(AchievementProvider::percent_of(c.steps, c.target), c.percent) << c.steps << "/" << c.target;
  EXPECT_EQ(AchievementProvider::identifier_of(66), "rpg.achievement.66");
  for (int32_t none : {0, 67, 70}) EXPECT_EQ(AchievementProvider::identifier_of(none), "") << none;
}

TEST_F(ServiceTest, EachRaiseIsReportedAndOnlyTheLastStepAlerts) {
  EXPECT_TRUE(provider->get_Connected());
  const std::string trio = AchievementProvider::identifier_of(5);
  std::vector<double> reported;
  for (int32_t steps = 1; steps <= 3; ++steps) {
    AchievementProviderBase::set_steps(5, steps, false);
    reported.push_back(Held()[trio]);
    EXPECT_EQ(alerts.size(), steps == 3 ? 1u : 0u) << steps;
  }
  EXPECT_EQ(reported, (std::vector<double>{33, 66, 100}));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].first, Vocab::achievement_done_title);
  EXPECT_NE(alerts[0].second.find("Trio"), std::string::npos);
  // A slot of target 1 completes with its first step; an id without an identifier reports nothing.
  AchievementProviderBase::unlock(9);
  AchievementProviderBase::set_steps(67, 4, false);
  EXPECT_EQ(Held(), (std::map<std::string, double>{{trio, 100}, {AchievementProvider::identifier_of(9), 100}}));
  EXPECT_EQ(alerts.size(), 2u);
}

TEST_F(ServiceTest, OnlyAPercentageAboveTheHeldOneIsReported) {
  const std::string hoarder = AchievementProvider::identifier_of(36);
  provider->manager()->submitAchievement(hoarder, 60, "Hoarder");
  provider->manager()->submitAchievement(hoarder, 40, "Hoarder");
  EXPECT_EQ(Held()[hoarder], 60);
  // A restart reloads what the service holds: one at 100 is never reported again, even after the
  // local steps went back to nothing.
  provider->manager()->submitAchievement(hoarder, 100, "Hoarder");
  alerts.clear();
  Install();
  Globals::game_achievements = std::make_shared<Game_Achievements>();
  AchievementProviderBase::set_steps(36, 10, false);
  EXPECT_EQ(Held()[hoarder], 100);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ServiceTest, AResetClearsTheServiceButNotTheLocalSteps) {
  AchievementProviderBase::set_steps(5, 2, false);
  AchievementProviderBase::get_instance().reset_achievements();
  EXPECT_EQ(Globals::game_achievements->get_Item(5)->steps, 2);
  EXPECT_FALSE(provider->manager()->achievements().has_value());
  EXPECT_TRUE(Held().empty());
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], Alert(Vocab::achievement_reset_title, Vocab::achievement_reset_done));
  // The next report loads the (now empty) service again and reports.
  AchievementProviderBase::set_steps(5, 1, true);
  EXPECT_EQ(Held()[AchievementProvider::identifier_of(5)], 33);
}

TEST_F(ServiceTest, AFailedReportIsTriedAgain) {
  const std::string hoarder = AchievementProvider::identifier_of(36);
  // A folder where the service writes its new file makes every write fail.
  const std::string blocker = ServicePath() + ".tmp";
  std::filesystem::create_directories(blocker);
  provider->manager()->submitAchievement(hoarder, 50, "Hoarder");
  EXPECT_TRUE(Held().empty());
  EXPECT_FALSE(provider->manager()->achievements()->contains(hoarder));
  std::filesystem::remove(blocker);
  provider->manager()->submitAchievement(hoarder, 50, "Hoarder");
  EXPECT_EQ(Held()[hoarder], 50);
}

}  // namespace achievement_service_test
