// Achievements earned through play: the town's chronicler unlocks "Old friend" and adds a secret
// through his event's achievement lines, the completion popup names it, and a won field battle
// counts its foes once; every raise reaches the local achievement service's file in the save
// storage. Screenshots are kept in <build>/achievements/.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/game_battler.h"
#include "battle_ui/scene_battle.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "online/achievement_provider.h"
#include "online/game_achievements.h"
#include "platform/achievement_service.h"
#include "play_fixture.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "ui/scene_map.h"
#include "util/file_manager.h"

namespace achievements_e2e {

using platform::Keys;

constexpr int32_t kChroniclerX = 20, kChroniclerY = 18, kFacingUp = 8;
constexpr int32_t kOldFriend = 9, kCurious = 29, kMonsterSlayer = 43;

class Achievements : public PlayTest {
 protected:
  Achievements() : PlayTest("achievements") {}

  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
  static Scene_Battle* BattleScene() { return dynamic_cast<Scene_Battle*>(Globals::get_scene()); }
  static int32_t Steps(int32_t id) { return Globals::game_achievements->get_Item(id)->steps; }

  // What the local achievement service holds, by identifier.
  static std::map<std::string, double> Held() {
    std::map<std::string, double> held;
    platform::AchievementService(RPG::FileTools::Saves->getWinPath("achievement_service.txt"))
        .LoadAchievements([&held](const std::vector<platform::PlatformAchievement>& list, const std::string&) {
          for (const auto& a : list) held[a.identifier] = a.percent_complete;
        });
    return held;
  }

  void GoTo(int32_t map, int32_t x, int32_t y, int32_t direction) {
    Player().reserve_transfer(map, x, y, direction);
    ASSERT_TRUE(StepUntil([&] { return Globals::game_map->get_map_id() == map && !Player().get_transfer(); }, 120));
    Settle();
  }
};

TEST_F(Achievements, TheChroniclerAndAWonBattleRaiseAchievementsOnTheService) {
  Boot("Desktop", 544, 416);
  RPG::Preferences::get_instance()->language = 1;
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
  runner->Step(30);
  ASSERT_TRUE(AchievementProviderBase::get_instance().get_Connected());
  ASSERT_EQ(Steps(kOldFriend), 0);

  // The chronicler writes the party down: the completion popup names the achievement.
  GoTo(kTown, kChroniclerX, kChroniclerY + 1, kFacingUp);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(MessageUp, 30));
  Shot("1_chronicler");
  // Accept until his words are through; the popup that follows is left up.
  for (int press = 0; press < 10 && Steps(kOldFriend) == 0; ++press) {
    runner->Step(10);
    Press(Keys::Enter);
    StepUntil([] { return Steps(kOldFriend) == 1; }, 30);
  }
  ASSERT_EQ(Steps(kOldFriend), 1);
  EXPECT_EQ(Steps(kCurious), 1);
  ASSERT_TRUE(StepUntil([] { return MessageUp() && TypedText().find("Old friend") != std::string::npos; }, 300))
      << "no completion popup";
  Shot("2_completion_popup");
  const std::map<std::string, double> after_talk = Held();
  EXPECT_EQ(after_talk.at(AchievementProvider::identifier_of(kOldFriend)), 100);
  EXPECT_EQ(after_talk.at(AchievementProvider::identifier_of(kCurious)), 5);
  // Speaking again finds the achievement unlocked already: it is not counted twice.
  StepUntil([] { return !MessageUp(); }, 400);
  Talk();
  EXPECT_EQ(Steps(kOldFriend), 1);

  // A field battle won on auto-battle counts its foes once, when it ends.
  GoTo(kField, 20, 15, 2);
  SeedRules(20261218);
  ASSERT_TRUE(WalkUntilAnEncounter()) << "no encounter on the field";
  ASSERT_TRUE(StepUntil([] { return BattleScene() != nullptr; }, 120));
  const int32_t foes = int32_t(Globals::game_troop->members().size());
  ASSERT_GT(foes, 0);
  for (Game_Battler* foe : Globals::game_troop->members()) foe->set_hp(std::min(foe->get_hp(), 1));
  runner->Key(Keys::Enter, true);
  ASSERT_TRUE(StepUntil([] { return BattleScene() == nullptr; }, 6000)) << "the battle never ended";
  runner->Key(Keys::Enter, false);
  runner->Step(2);
  EXPECT_EQ(Steps(kMonsterSlayer), foes);
  EXPECT_TRUE(AchievementProviderBase::fine_battle().empty());
  EXPECT_TRUE(Held().contains(AchievementProvider::identifier_of(kMonsterSlayer)));
}

}  // namespace achievements_e2e
