// A hero fought as an enemy: hp and mp from the heroes' growth curve, stats from twice the level,
// bonuses and equipment, and no element without a weapon.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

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

// A perk that sets a stat (to raise it by some points, say) sets it from the value the getter
// shows: twice the level, as for a hero, whatever base the enemy record keeps.
TEST_F(GameSuperEnemyTest, AStatSetReadsBackAsSetWhateverTheRecordsBase) {
  Globals::data_enemies[0]->level = 10;
  Globals::data_enemies[0]->stats.fill(13);
  Game_SuperEnemy enemy(0, 1, nullptr);
  enemy.stat_bonus[Game_Battler::kLuk] = 4;
  enemy.armor_ids = {1, 0, 0, 0};
  using Get = int32_t (Game_SuperEnemy::*)() const;
  using Set = void (Game_SuperEnemy::*)(int32_t);
  const std::vector<std::pair<Get, Set>> stats = {
      {&Game_SuperEnemy::get_mig, &Game_SuperEnemy::set_mig}, {&Game_SuperEnemy::get_luk, &Game_SuperEnemy::set_luk},
      {&Game_SuperEnemy::get_cha, &Game_SuperEnemy::set_cha}, {&Game_SuperEnemy::get_ski, &Game_SuperEnemy::set_ski},
      {&Game_SuperEnemy::get_hea, &Game_SuperEnemy::set_hea}, {&Game_SuperEnemy::get_cons, &Game_SuperEnemy::set_cons},
      {&Game_SuperEnemy::get_rfx, &Game_SuperEnemy::set_rfx}, {&Game_SuperEnemy::get_agi, &Game_SuperEnemy::set_agi}};
  for (size_t n = 0; n < stats.size(); ++n) {
    const auto [get, set] = stats[n];
    for (const int32_t value : {(enemy.*get)() + 5, 3, 40}) {
      (enemy.*set)(value);
      EXPECT_EQ((enemy.*get)(), value) << "stat " << n;
    }
  }
}

}  // namespace
