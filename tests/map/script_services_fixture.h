#pragma once
// The interpreter fixture with what the script services read: a database of numbered items and
// named skills, the achievement table with the two collector achievements, the light settings,
// and an offline game. Everything is put back afterwards.
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/usable_item.h"
#include "interpreter_fixture.h"
#include "online/game_achievements.h"
#include "online/game_mailbox.h"
#include "online/social_utilities.h"
#include "render/autolight_settings.h"
#include "state/game_switches.h"
#include "state/game_variables.h"

namespace interpreter_test {

class ScriptServicesTest : public InterpreterTest {
 protected:
  // Items 1 to kItemCount.
  static constexpr int32_t kItemCount = 540;
  static constexpr int32_t kCollectorAchievement = 14;
  static constexpr int32_t kPaintingsAchievement = 15;

  void SetUp() override {
    InterpreterTest::SetUp();
    for (int32_t id = 1; id <= kItemCount; ++id) {
      auto item = std::make_unique<RPG::Item>("item " + std::to_string(id), 0);
      item->id = id;
      Globals::data_items.push_back(std::move(item));
    }
    Game_Achievements::fixed_list = {{kCollectorAchievement, 10, 1, "Collector", 0},
                                     {kPaintingsAchievement, 10, 1, "Art lover", 0}};
    Globals::game_achievements = std::make_shared<Game_Achievements>();
    Globals::autolight_settings = std::make_shared<Autolight_Settings>();
    SocialUtilities::connesso = false;
  }

  void TearDown() override {
    Game_MailBox::set_instance(nullptr);
    SocialUtilities::connesso = false;
    Game_Achievements::fixed_list.clear();
    Globals::data_skills.clear();
    Globals::data_items.clear();
    InterpreterTest::TearDown();
  }

  static void AddSkill(int32_t id, const std::string& name) {
    auto skill = std::make_unique<RPG::Skill>(name, 0);
    skill->id = id;
    Globals::data_skills.push_back(std::move(skill));
  }

  static int32_t Steps(int32_t achievement) { return Globals::game_achievements->get_Item(achievement)->steps; }
  static int32_t Variable(int32_t id) { return Globals::game_variables->get_Item(id); }
  static bool Switch(int32_t id) { return Globals::game_switches->get_Item(id); }

  Game_Interpreter interpreter;
};

}  // namespace interpreter_test
