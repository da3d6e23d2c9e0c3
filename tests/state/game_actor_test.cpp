// Actors: the experience curve, level-up points and their history, equipment through the class,
// helpers and hero copies, the record in its current and older layout, and the actor table.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../data/record_bytes.h"
#include "state/battler_fractions.h"
#include "world_fixture.h"

namespace {

using Bonus = std::array<int32_t, Game_Battler::kStatCount>;

// A battler cannot be moved out of record_bytes::Read: the same reading, into a new actor.
std::unique_ptr<Game_Actor> ReadActor(std::vector<uint8_t> bytes) {
  Common::MemoryStream stream(std::move(bytes));
  Common::BinaryReader reader(stream);
  auto actor = std::make_unique<Game_Actor>();
  actor->binary_read(reader);
  EXPECT_EQ(stream.Position(), stream.Length());
  return actor;
}

class ActorTest : public WorldFixture {
 protected:
  Game_Actor& Actor(int32_t id) { return *Globals::game_actors->get_Item(id); }
};

TEST_F(ActorTest, ExperienceRaisesLevelsUpToTheCap) {
  Game_Actor& a = Actor(3);
  EXPECT_EQ(a.level, 1);
  EXPECT_EQ(a.exp, 0);
  a.hp = 1;
  a.add_state(5, 1, nullptr);
  a.gain_exp(100, false);
  EXPECT_EQ(a.level, 2);
  EXPECT_EQ(a.pending_levelups, 1);
  EXPECT_EQ(a.hp, a.get_maxhp());
  EXPECT_EQ(a.mp, a.get_maxmp());
  EXPECT_TRUE(a.state_ids.empty());
  a.change_level(40, false);
  EXPECT_EQ(a.level, 30);
  EXPECT_EQ(a.exp, 43500);
  EXPECT_EQ(a.exp_list[3], 300);
  a.change_level(0, false);
  EXPECT_EQ(a.level, 1);
  EXPECT_EQ(a.pending_levelups, 0);
}

TEST_F(ActorTest, LevelUpPointsAndTheirHistory) {
  Game_Actor& a = Actor(1);
  EXPECT_FALSE(a.levelup_can_choose(0));
  a.change_level(4, false);
  EXPECT_TRUE(a.levelup_can_choose(0));
  a.consume_levelup(2);
  a.consume_levelup(5);
  a.consume_levelup(3, true);
  EXPECT_EQ(a.stat_bonus, (Bonus{0, 0, 2, 2, 0, 2, 0, 0}));
  EXPECT_EQ(a.levelup_history, (std::vector<int32_t>{2, 5, 3, -1}));
  EXPECT_EQ(a.pending_levelups, 0);
  a.consume_levelup(7);
  EXPECT_EQ(a.stat_bonus[7], 0);

  a.restore_levelup();
  EXPECT_EQ(a.stat_bonus, (Bonus{0, 0, 2, 0, 0, 2, 0, 0}));
  a.change_level(3, false);  // no pending point left: the last spent one goes
  EXPECT_EQ(a.stat_bonus, (Bonus{0, 0, 2, 0, 0, 0, 0, 0}));
  a.levelup_history.clear();
  a.stat_bonus[6] = 2;
  a.change_level(2, false);  // empty history: the first stat with a bonus
  EXPECT_EQ(a.stat_bonus, (Bonus{0, 0, 0, 0, 0, 0, 2, 0}));
  a.clear_levelup();
  EXPECT_EQ(a.stat_bonus, Bonus{});
  EXPECT_EQ(a.pending_levelups, 1);
}

TEST_F(ActorTest, ValidateCutsBonusesToTheirLimits) {
  struct Case {
    int32_t level;
    Bonus before, after;
  };
  const Case cases[] = {
      {3, {4, 4, 0, 0, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0, 0, 0}},
      {4, {-2, 4, 4, 4, 0, 0, 0, 0}, {0, 4, 2, 0, 0, 0, 0, 0}},
      {40, {60, 0, 0, 0, 0, 0, 0, 0}, {30, 0, 0, 0, 0, 0, 0, 0}},
  };
  Game_Actor& a = Actor(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    a.level = c.level;
    a.stat_bonus = c.before;
    a.validate();
    EXPECT_EQ(a.stat_bonus, c.after);
  }
  EXPECT_EQ(a.level, 30);
}

TEST_F(ActorTest, EquipmentKeepsHpFractionAndIgnoresTheFifthSlot) {
  Game_Actor& a = Actor(1);
  a.change_level(10, false);
  a.set_hp(a.cached_maxhp / 3);
  const float before = static_cast<float>(a.hp) / static_cast<float>(a.cached_maxhp);
  // Equipping takes the item from the party's inventory.
  Globals::game_party->armors[2] = 1;
  Globals::game_party->weapons[1] = 1;
  a.change_equip_by_id(2, 2);
  EXPECT_EQ(a.get_game_class()->armor2_id, 2);
  EXPECT_EQ(a.get_hea(), 20 + 20);
  EXPECT_EQ(a.hp, BattlerFractions::Scaled(before, a.cached_maxhp, 0.5));
  a.change_equip(4, Globals::data_armors[0].get(), false);
  EXPECT_EQ(a.get_game_class()->armor4_id, 0);
  a.change_equip_by_id(0, 1);
  EXPECT_EQ(a.get_mig(), 20 + 4);
  EXPECT_EQ(a.attack_skill->icon_index, 101);
  EXPECT_EQ(a.state_resist(3), 1);
}

// The class remembers hp and mp as fractions of the maxima after the change: a piece that raises
// them at full hp leaves the hero whole (not above 1, which a later return to the class would turn
// into hp above the maximum), one taken off leaves him whole too, and the saved class reads the same.
TEST_F(ActorTest, EquipmentThatMovesTheMaximaLeavesTheClassFractionsOfTheNewMaxima) {
  Game_Actor& a = Actor(1);
  Game_Class& own = *a.get_game_class();
  variables().set_Item(18, 2191);  // a version whose saved classes hold the fractions
  const int32_t bare = a.cached_maxhp;
  Globals::game_party->armors[2] = 1;
  a.change_equip_by_id(2, 2);
  ASSERT_GT(a.cached_maxhp, bare) << "the armour raises the maximum";
  EXPECT_EQ(a.hp, a.cached_maxhp);
  EXPECT_FLOAT_EQ(own.hp_ratio, 1.0f);
  EXPECT_FLOAT_EQ(own.mp_ratio, 1.0f);
  const Game_Class saved = record_bytes::Read<Game_Class>(record_bytes::Bytes(own));
  EXPECT_EQ(record_bytes::Bytes(saved), record_bytes::Bytes(own));
  EXPECT_FLOAT_EQ(saved.hp_ratio, 1.0f);
  // Away to another class and back: whole again, and no more than whole.
  a.set_class_id(2);
  a.set_class_id(1);
  EXPECT_EQ(a.hp, a.cached_maxhp);
  // Taken off at full hp.
  a.change_equip(2, nullptr, true);
  EXPECT_EQ(a.hp, a.cached_maxhp);
  EXPECT_FLOAT_EQ(own.hp_ratio, 1.0f);
}

TEST_F(ActorTest, HelpersAndCopiesFollowTheirRoles) {
  Actor(1).change_level(7, false);
  Actor(1).stat_bonus[4] = 6;
  const Game_Actor& helper = Actor(6);
  EXPECT_EQ(helper.get_game_class()->level, Game_Classes::max_level_of(41));
  const Game_Actor& copy = Actor(12);
  EXPECT_EQ(copy.level, 7);
  EXPECT_EQ(copy.stat_bonus[4], 6);
  EXPECT_EQ(copy.character_name, std::string(Game_Actor::kCopyGraphicPattern) + "41");
}

TEST_F(ActorTest, RecordRoundTripsAndOlderRecordsHaveNoHistory) {
  Game_Actor& a = Actor(7);
  a.change_level(5, false);
  a.consume_levelup(1);
  a.consume_levelup(4, true);
  const auto bytes = record_bytes::Bytes(a);
  const auto copy = ReadActor(bytes);
  EXPECT_EQ(record_bytes::Bytes(*copy), bytes);
  EXPECT_EQ(copy->levelup_history, a.levelup_history);

  // The older layout: the pending count where the marker is, and no history.
  const size_t tail = 4 * (1 + 1 + a.levelup_history.size() + 1 + 8);
  std::vector<uint8_t> older(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(tail));
  const auto rest = record_bytes::Fields().Int32s({3, 0, 2, 0, 0, 2, 0, 0, 0}).bytes();
  older.insert(older.end(), rest.begin(), rest.end());
  const auto old = ReadActor(older);
  EXPECT_TRUE(old->levelup_history.empty());
  EXPECT_EQ(old->pending_levelups, 3);
  EXPECT_EQ(old->stat_bonus, (Bonus{0, 2, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(old->level, 5);
}

TEST_F(ActorTest, TableCreatesOnFirstAccessAndReadsOnlyPresentSlots) {
  Game_Actors& table = *Globals::game_actors;
  Game_Actor* first = table[3];
  EXPECT_EQ(table[3], first);
  EXPECT_EQ(first->level, 1);
  for (int32_t id : {1, 2, 5}) table[id]->change_level(4, false);
  const auto bytes = record_bytes::Bytes(table);
  Globals::game_actors = std::make_shared<Game_Actors>(record_bytes::Read<Game_Actors>(bytes));
  Game_Actors& loaded = *Globals::game_actors;
  EXPECT_EQ(record_bytes::Bytes(loaded), bytes);
  for (int32_t id = 0; id < Game_Actors::kSlotCount; ++id) {
    EXPECT_EQ(loaded.actors[static_cast<size_t>(id)] != nullptr, id == 1 || id == 2 || id == 3 || id == 5) << id;
  }
  EXPECT_EQ(loaded[5]->level, 4);
  EXPECT_EQ(loaded[4]->level, 1);
}

}  // namespace

namespace {

TEST_F(ActorTest, ASkillWhoseResourceThePartyLacksCannotBeUsed) {
  Globals::game_party->add_actor(1);
  const Game_Actor& a = Actor(1);
  RPG::Skill skill("spark", 1);
  skill.id = 9;
  skill.scope = 1;
  skill.occasion = 0;
  const struct {
    int32_t resource_cost;
    bool usable;
  } cases[] = {{0, true}, {-2, true}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resource_cost);
    skill.resource_cost = c.resource_cost;
    skill.resource_item_id = 2;
    EXPECT_EQ(a.skill_can_use(&skill), c.usable);
    EXPECT_EQ(a.skill_can_use_menu(&skill), c.usable);
  }
  EXPECT_FALSE(a.skill_can_use(nullptr));
  EXPECT_FALSE(a.skill_can_use_menu(nullptr));
  skill.id = -1;
  skill.scope = 0;
  EXPECT_TRUE(a.skill_can_use(&skill));
}

}  // namespace
