// What a hit leaves in the statistics of the actors it involves: damage dealt and taken, kills
// and deaths (an exactly lethal hit is one), and the party members brought back.
#include <gtest/gtest.h>

#include <memory>

#include "battle/game_enemy.h"
#include "data/enemy.h"
#include "state/actor_stats.h"
#include "world_fixture.h"

namespace {

class ActorHitStatsTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Globals::game_party->add_actor(1);
    Globals::game_party->add_actor(2);
    auto record = std::make_unique<RPG::Enemy>();
    record->id = 1;
    record->name = "slime";
    Globals::data_enemies.push_back(std::move(record));
    enemy = std::make_unique<Game_Enemy>(0, 1, nullptr, true);
    // A blow that neither misses nor lands a critical, and deals exactly its base damage.
    blow.id = 9;
    blow.scope = 1;
    blow.variance = 0;
    blow.ignore_elements = true;
  }
  void TearDown() override {
    enemy.reset();
    Globals::data_enemies.clear();
    WorldFixture::TearDown();
  }

  static Game_Actor& Hero(int32_t id) { return *Globals::game_actors->get_Item(id); }
  static int32_t Count(int32_t id, Actor_Stats::Counter counter) { return Hero(id).stats->get(counter); }

  // `user` hits `target` for `damage`; the statistics are taken, the damage not yet applied.
  void Hit(Game_Battler& user, Game_Battler& target, int32_t damage) {
    blow.base_damage = damage;
    target.hp_damage = 0;
    target.make_obj_damage_value(user, blow);
  }

  std::unique_ptr<Game_Enemy> enemy;
  RPG::Skill blow{"blow", 1};
};

TEST_F(ActorHitStatsTest, AnExactlyLethalHitCountsAsAKillAndADeath) {
  Game_Actor& hero = Hero(1);
  Game_Actor& friend_ = Hero(2);
  const int32_t hp = friend_.get_hp();
  ASSERT_GT(hp, 1);

  Hit(hero, friend_, hp - 1);
  EXPECT_EQ(Count(1, Actor_Stats::kEnemiesKilled), 0);
  Hit(hero, friend_, hp);
  EXPECT_EQ(Count(1, Actor_Stats::kEnemiesKilled), 1);
  EXPECT_EQ(Count(1, Actor_Stats::kDamageDealt), 2 * hp - 1);

  Hit(*enemy, friend_, hp);
  EXPECT_EQ(Count(2, Actor_Stats::kDeaths), 1);
  EXPECT_EQ(Count(2, Actor_Stats::kDamageTaken), hp);
  EXPECT_EQ(Count(1, Actor_Stats::kDeaths), 0) << "an actor's hit counts no death";
}

TEST_F(ActorHitStatsTest, HealingCountsAsHealedAndBringingBackAMemberIsCounted) {
  Game_Actor& hero = Hero(1);
  Game_Actor& friend_ = Hero(2);
  friend_.set_hp(0);
  Hit(hero, friend_, -30);
  EXPECT_EQ(Count(1, Actor_Stats::kDamageHealed), 30);
  friend_.execute_damage(&hero);
  EXPECT_GT(friend_.get_hp(), 0);
  EXPECT_EQ(Count(1, Actor_Stats::kPartyMembersResurrected), 1);
}

}  // namespace
