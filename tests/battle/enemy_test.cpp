// Enemies: max hp and mp by difficulty, the hate table and the hate that damage stirs, targets
// chosen by hate, transformations, weapons and tag icons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_options.h"
#include "battle/game_battle_action.h"
#include "battle/game_enemy.h"
#include "battler_fixture.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "state/game_troop.h"
#include "util/random.h"

namespace enemy_rules_test {

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;
using battler_fixture::TestUnit;

class EnemyBattlerTest : public BattlerTest {
 protected:
  void SetUp() override {
    BattlerTest::SetUp();
    // The rules keep the address of the generator, so a test can reseed it in place and the rules
    // draw from the new sequence. They are handed over again afterwards, because the base SetUp
    // ran before this pointer was set.
    world.rules.random = &generator;
    game_battle_rules() = world.rules;
  }

  void TearDown() override {
    // The tables are global and outlive the fixture, so records left here would reach the next
    // test.
    Globals::data_enemies.clear();
    Globals::data_weapons.clear();
    BattlerTest::TearDown();
  }

  // The database record of an enemy id, made (with the record's defaults) when missing.
  static RPG::Enemy& Record(int32_t id) {
    // Ids start at 1 and sit at index id - 1; an id of 0 is not allowed. The table grows with
    // empty slots, so Record(3) may come first and leaves 1 and 2 to be made later.
    auto& table = Globals::data_enemies;
    while (table.size() < static_cast<size_t>(id)) table.push_back(nullptr);
    auto& slot = table[static_cast<size_t>(id) - 1];
    // An existing record is returned unchanged, so repeated calls edit the same one. The slots
    // hold pointers, so a reference taken earlier stays good when the table grows.
    if (!slot) {
      slot = std::make_unique<RPG::Enemy>();
      slot->id = id;
      slot->name = "enemy" + std::to_string(id);
    }
    return *slot;
  }

  // Three living party members facing a troop of three enemies of record 1.
  void ThreeAgainstThree() {
    Record(1);
    for (int32_t i = 0; i < 3; ++i) {
      fighters.push_back(TestBattler::Living());
      // The index must match the place in the party list, because the hate table is read by place
      // and the tests count their picks by get_index().
      fighters.back()->set_index(i);
      party.list.push_back(fighters.back().get());
    }
    // The units are linked after the party is filled and before the enemies are made. An enemy
    // sets up its hate table on construction, with one entry per opponent, so an earlier enemy
    // would get a table of the wrong size.
    troop.opponent = &party;
    party.opponent = &troop;
    for (int32_t i = 0; i < 3; ++i) {
      enemies.push_back(std::make_unique<Game_Enemy>(i, 1, &troop));
      troop.list.push_back(enemies.back().get());
    }
  }

  Random generator{17};
  TestUnit troop{Game_Unit::kTroopSide};
  // These two vectors own the battlers; the lists in party and troop only point into them.
  std::vector<std::unique_ptr<TestBattler>> fighters;
  std::vector<std::unique_ptr<Game_Enemy>> enemies;
};

TEST_F(EnemyBattlerTest, MaxHpGrowsByAQuarterPerDifficultyStep) {
  struct Case {
    int32_t hea;
    int32_t difficulty;
    int32_t maxhp;
  };
  Globals::game_options = std::make_shared<Game_Options>();
  // The plain maximum is multiplied by 1 + difficulty / 4: 50 * 1.5 = 75, and 300 * 1.25 = 375 for
  // hea 100.
  for (const Case& c : {Case{0, 0, 50}, Case{0, 2, 75}, Case{100, 1, 375}}) {
    SCOPED_TRACE(testing::Message() << "hea " << c.hea << " difficulty " << c.difficulty);
    Globals::game_options->set_Difficulty(c.difficulty);
    // The stat and the difficulty are set before the enemy is made, because it takes its starting
    // hp and its cached maximum on construction.
    Record(1).stats[5] = c.hea;
    Game_Enemy enemy(0, 1, nullptr);
    EXPECT_EQ(enemy.get_maxhp(), c.maxhp);
    EXPECT_EQ(enemy.hp, c.maxhp);
    EXPECT_EQ(enemy.cached_maxhp, c.maxhp);
  }
}

TEST_F(EnemyBattlerTest, AnEnemyWithoutMpStartsWithNone) {
  Record(1).stats[3] = 100;
  Record(2).stats[3] = 100;
  Record(2).no_initial_mp = true;
  Game_Enemy with_mp(0, 1, nullptr);
  Game_Enemy without(0, 2, nullptr);
  // A stat of 100 gives 5 * (50 * 2 - 40) = 300. The flag on the second record affects only the
  // starting mp and not the maximum.
  EXPECT_EQ(with_mp.mp, 300);
  EXPECT_EQ(without.get_maxmp(), 300);
  EXPECT_EQ(without.mp, 0);
}

TEST_F(EnemyBattlerTest, ATroopPutsItsEnemiesOnTheTroopSideAndAnyOtherUnitKeepsThemAsItsOwn) {
  Record(1);
  Game_Troop game_troop;
  Game_Enemy in_troop(0, 1, &game_troop);
  // This unit reports the troop side too, yet the enemy gets side 4. The side follows from the
  // unit being a Game_Troop and not from what get_side() returns.
  Game_Enemy in_unit(0, 1, &troop);
  Game_Enemy alone(0, 1, nullptr);
  EXPECT_EQ(in_troop.side, 1);
  EXPECT_EQ(in_unit.side, 4);
  EXPECT_EQ(in_unit.get_friends_unit(), &troop);
  EXPECT_EQ(alone.side, 4);
  EXPECT_EQ(alone.get_friends_unit(), nullptr);
  EXPECT_FALSE(alone.hate) << "no table before the opposing unit is known";
}

TEST_F(EnemyBattlerTest, TheHateTableStartsAt100PerOpponentAndGrowsToReachAnyPlace) {
  ThreeAgainstThree();
  Game_Enemy& enemy = *enemies[0];
  ASSERT_TRUE(enemy.hate);
  EXPECT_EQ(*enemy.hate, (std::vector<float>{100, 100, 100}));
  // Place 5 lies beyond the three entries. The gap is filled with 0, and the place asked for
  // starts at 100 before the 10 is added.
  enemy.add_hate(5, 10);
  EXPECT_EQ(*enemy.hate, (std::vector<float>{100, 100, 100, 0, 0, 110}));
  enemy.set_hate(1, 40);
  // Removing a place erases its entry, and the later ones move down by one: {100, 40, 100, 0, 0,
  // 110} becomes {40, 100, 0, 0, 110}. An index kept from before then points at another opponent.
  enemy.removeHate(0);
  EXPECT_EQ(*enemy.hate, (std::vector<float>{40, 100, 0, 0, 110}));
  enemy.add_hate(-1, 10);
  enemy.removeHate(9);
  EXPECT_EQ(enemy.hate->size(), 5U) << "places outside the table are ignored";

  Game_Enemy late(0, 1, nullptr);
  late.add_hate(1, 5);
  EXPECT_EQ(*late.hate, (std::vector<float>{0, 105})) << "a missing table starts empty";
}

TEST_F(EnemyBattlerTest, DamageStirsHateInTheEnemyAndASharedPartInTheOthers) {
  struct Case {
    const char* what;
    int32_t damage;
    bool no_hate_skill;
    std::vector<float> damaged;
    std::vector<float> other;
  };
  auto skill = std::make_unique<RPG::Skill>();
  skill->id = 1;
  skill->skill_flags = 1;
  Globals::data_skills.push_back(std::move(skill));
  // The damaged enemy takes the full amount as hate, and each of the others takes a third without
  // the fraction: 7 / 3 = 2, and 2 / 3 = 0.
  const std::vector<Case> cases = {
      {"damage 7 among three", 7, false, {100, 107, 100}, {100, 102, 100}},
      {"damage 2 shares nothing", 2, false, {100, 102, 100}, {100, 100, 100}},
      {"a skill that stirs no hate", 7, true, {100, 100, 100}, {100, 100, 100}},
      {"healing an enemy stirs no hate among enemies", -7, false, {100, 100, 100}, {100, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Everything is built anew for each row, so the tables start at 100 again. The lists are
    // emptied along with the owners, because they would otherwise point at destroyed battlers.
    fighters.clear();
    enemies.clear();
    party.list.clear();
    troop.list.clear();
    ThreeAgainstThree();
    // The user stands at place 1, which is why only the middle entry of each table changes.
    Game_Battler& user = *fighters[1];
    if (c.no_hate_skill) {
      user.action->kind = Game_BattleAction::kSkill;
      user.action->skill_id = 1;
    }
    Game_Enemy& damaged = *enemies[0];
    // Starting 20 below the maximum leaves room for the row that heals 7, so that the result is
    // not cut at the maximum.
    damaged.hp = damaged.get_maxhp() - 20;
    damaged.hp_damage = c.damage;
    damaged.execute_damage(&user);
    EXPECT_EQ(damaged.hp, damaged.get_maxhp() - 20 - c.damage) << "the damage is applied";
    EXPECT_EQ(*damaged.hate, c.damaged);
    EXPECT_EQ(*enemies[1]->hate, c.other);
    EXPECT_EQ(*enemies[2]->hate, c.other);
  }
}

TEST_F(EnemyBattlerTest, TheMostHatedLivingTargetIsChosenAndEqualHateSpreadsTheChoice) {
  ThreeAgainstThree();
  Game_Enemy& enemy = *enemies[0];
  // Two places tie at the top. An even draw gives each about 200 of the 400 picks, so the bound of
  // 100 leaves wide room for chance, and the lower place must get none.
  enemy.hate = std::vector<float>{100, 300, 300};
  std::vector<int32_t> picks(3, 0);
  constexpr int32_t kDraws = 400;
  for (int32_t i = 0; i < kDraws; ++i) {
    Game_Battler* target = enemy.targetWithHate(party.list);
    ASSERT_NE(target, nullptr);
    ++picks[static_cast<size_t>(target->get_index())];
  }
  EXPECT_EQ(picks[0], 0);
  EXPECT_GT(picks[1], kDraws / 4);
  EXPECT_GT(picks[2], kDraws / 4);

  // With both favourites down, the choice falls to the remaining one, although its hate is the
  // lowest.
  fighters[1]->hp = 0;
  fighters[2]->hp = 0;
  EXPECT_EQ(enemy.targetWithHate(party.list), fighters[0].get());
  fighters[0]->hp = 0;
  EXPECT_EQ(enemy.targetWithHate(party.list), nullptr);
  fighters[2]->hp = 1;
  // The only living fighter stands at place 2, but the table covers just places 0 and 1, so nobody
  // is found.
  enemy.hate = std::vector<float>{100, 300};
  EXPECT_EQ(enemy.targetWithHate(party.list), nullptr) << "candidates beyond the table are not looked at";

  // An empty table and a missing one differ: the empty one lets any living candidate be taken,
  // while the missing one gives no target at all.
  enemy.hate = std::vector<float>{};
  EXPECT_EQ(enemy.targetWithHate(party.list), fighters[2].get()) << "an empty table takes any living candidate";
  enemy.hate.reset();
  EXPECT_EQ(enemy.targetWithHate(party.list), nullptr);
  enemy.hate = std::vector<float>{100};
  EXPECT_EQ(enemy.targetWithHate({}), nullptr);
}

TEST_F(EnemyBattlerTest, TheSameDrawsChooseTheSameTargets) {
  ThreeAgainstThree();
  enemies[0]->hate = std::vector<float>{200, 200, 200};
  std::vector<Game_Battler*> first;
  for (int i = 0; i < 20; ++i) first.push_back(enemies[0]->targetWithHate(party.list));
  // This is the seed the fixture starts with, so the sequence begins anew. The comparison holds
  // only while nothing before the first loop draws from this generator. All three are tied, so the
  // choice really depends on the draws.
  generator = Random(17);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(enemies[0]->targetWithHate(party.list), first[static_cast<size_t>(i)]);
}

TEST_F(EnemyBattlerTest, TransformingKeepsTheSuffixOnlyUnderTheSameName) {
  Record(1).name = "wolf";
  Record(1).display_name = "Grey Wolf";
  Record(1).battler_name = "wolf_grey";
  Record(2).name = "wolf";
  Record(2).battler_name = "wolf_black";
  Record(2).stats[1] = 30;
  Record(3).name = "werewolf";
  Record(3).display_name = "Werewolf";
  Game_Enemy enemy(0, 1, nullptr);
  enemy.name_suffix = " B";
  enemy.use_suffix = true;
  enemy.hp = 3;
  enemy.hate = std::vector<float>{50};
  // Records 1 and 2 share the name wolf, so the suffix stays. Record 2 is given no display name
  // here, and the earlier one remains with the suffix behind it.
  enemy.transform(2);
  EXPECT_EQ(enemy.get_name(), "wolf B");
  EXPECT_EQ(enemy.get_loc_name(), "Grey Wolf B");
  EXPECT_EQ(enemy.graphic_name, "wolf_black");
  EXPECT_EQ(enemy.get_mig(), 30) << "the new record's stats apply";
  // Under a different name the suffix is dropped from both names. Hp and hate carry over, so a
  // transformed enemy is neither healed nor made to forget whom it hates.
  enemy.transform(3);
  EXPECT_EQ(enemy.get_name(), "werewolf");
  EXPECT_EQ(enemy.get_loc_name(), "Werewolf");
  EXPECT_EQ(enemy.hp, 3);
  EXPECT_EQ(*enemy.hate, (std::vector<float>{50}));
  // The lookup fails before anything is changed, so the enemy is still a complete record 3 after
  // the exception.
  EXPECT_THROW(enemy.transform(9), std::out_of_range);
  EXPECT_EQ(enemy.enemy_id, 3) << "a missing record changes nothing";
}

TEST_F(EnemyBattlerTest, AWeaponGivesItsElementsAndRanksBeyondTheTableAreNeutral) {
  auto weapon = std::make_unique<RPG::Weapon>();
  weapon->id = 1;
  // The weapon lists no elements, and the armed enemy then has none either: the weapon's set
  // replaces the {1} that an enemy without a weapon has.
  Globals::data_weapons.push_back(std::move(weapon));
  Record(1).weapon_id = 1;
  Record(2).weapon_id = 0;
  Record(2).element_ranks = RPG::Table(3);
  // The table covers elements 0 to 2. Element 2 returns its stored 5, while element 3 lies outside
  // and gives the neutral rank 3 instead of failing.
  Record(2).element_ranks.set(2, 0, 0, 5);
  Game_Enemy armed(0, 1, nullptr);
  Game_Enemy bare(0, 2, nullptr);
  EXPECT_TRUE(armed.get_element_set().empty());
  EXPECT_EQ(bare.get_element_set(), std::vector<int32_t>{1});
  EXPECT_EQ(bare.element_ranks(2), 5);
  EXPECT_EQ(bare.element_ranks(3), 3);
}

TEST_F(EnemyBattlerTest, TagIconsComeFromTheEnemyIconRowsOrAreNone) {
  // The sample enemies' tags show icons; the role tags none; unknown tags the default icon.
  for (const char* tag : {"ooze", "flying", "human", "boss", "beast", "undead"}) {
    const int32_t icon = Game_Enemy::getIconTag(tag);
    EXPECT_TRUE((icon >= 1980 && icon <= 1983) || (icon >= 1993 && icon <= 2007)) << tag << " " << icon;
  }
  EXPECT_NE(Game_Enemy::getIconTag("beast"), Game_Enemy::getIconTag("undead"));
  EXPECT_EQ(Game_Enemy::getIconTag("minion"), 0);
  EXPECT_EQ(Game_Enemy::getIconTag("unique"), 0);
  // Tags are matched with regard to case, so "Boss" is unknown although "boss" has an icon.
  // Unknown tags and the empty one give 1, while 0 is kept for known tags that show no icon.
  EXPECT_EQ(Game_Enemy::getIconTag("Boss"), 1);
  EXPECT_EQ(Game_Enemy::getIconTag(""), 1);
}

}  // namespace enemy_rules_test
