// A hero fought as an enemy: hp and mp from the heroes' growth curve, stats from twice the level,
// bonuses and equipment, and no element without a weapon.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "arena/game_super_enemy.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "harness/world_globals.h"

namespace {

class GameSuperEnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto record = std::make_unique<RPG::Enemy>();
    record->id = 1;
    record->name = "mirror";
    Globals::data_enemies.push_back(std::move(record));
    auto armor = std::make_unique<RPG::Armor>("helm", 1);
    armor->id = 1;
    armor->int_b = Game_Battler::kAgi;
    armor->int_c = 3;
    armor->state_set = {5, 5};
    Globals::data_armors.push_back(std::move(armor));
  }
  void TearDown() override {
    Globals::data_enemies.clear();
    Globals::data_armors.clear();
    harness::ResetWorldGlobals();
  }
};

TEST_F(GameSuperEnemyTest, HpAndMpFollowTheHeroesCurve) {
  Game_SuperEnemy enemy(0, 1, nullptr);
  struct Case {
    int32_t hea;
    int32_t maxhp;
  };
  for (const Case c : {Case{0, 50}, Case{100, 300}, Case{150, 507}, Case{250, 1214}}) {
    enemy.hea_plus = c.hea;
    enemy.cha_plus = c.hea;
    EXPECT_EQ(enemy.get_base_maxhp(), c.maxhp) << c.hea;
    EXPECT_EQ(enemy.get_base_maxmp(), c.maxhp) << c.hea;
  }
}

TEST_F(GameSuperEnemyTest, StatsAreTwiceTheLevelPlusBonusesAndArmour) {
  Globals::data_enemies[0]->level = 10;
  Game_SuperEnemy enemy(2, 1, nullptr);
  EXPECT_EQ(enemy.portrait_slot, 3);
  EXPECT_EQ(enemy.graphic_slot, 6);
  for (int32_t n = 0; n < Game_Battler::kStatCount; ++n) EXPECT_EQ(enemy.GetChar(n), 20) << n;
  enemy.stat_bonus[Game_Battler::kMig] = 4;
  enemy.armor_ids = {1, 0, -1, 77};
  EXPECT_EQ(enemy.get_mig(), 24);
  EXPECT_EQ(enemy.get_agi(), 23);
  EXPECT_EQ(enemy.state_resist(5), 2);
  EXPECT_TRUE(enemy.get_element_set().empty()) << "unarmed: no element";
}

}  // namespace
