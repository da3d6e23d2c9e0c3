// The class table: first access, the record, and the class level-up costs of every element kind.
#include <gtest/gtest.h>

#include <vector>

#include "../data/record_bytes.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "world_fixture.h"

namespace {

using Costs = std::vector<Game_Classes::Cost>;

TEST(ClassLevelupCost, EveryElementKindPaysItsItems) {
  struct Case {
    int32_t class_id, level;
    Costs costs;
  };
  const Case cases[] = {
      {1, 0, {{221, 1}}},                // pure element 1, tier 1
      {4, 4, {{225, 2}}},                // mixed element 2, tier 2
      {7, 4, {{222, 2}, {228, 2}}},      // combined 12: halves of pure 1 and pure 3
      {8, 0, {{227, 0}, {233, 0}}},      // combined 14: halves truncate to 0
      {9, 8, {{235, 3}, {223, 3}}},      // combined 16: pure 5 and pure 1, tier 3
      {9, 12, {{235, 2}}},               // combined 16 without the split flag: mixed 6, tier 0
      {10, 3, {}},                       // no element kind: nothing, but a cost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.class_id << " at " << c.level);
    const auto costs = Game_Classes::class_levelup_cost(c.class_id, c.level);
    ASSERT_TRUE(costs.has_value());
    EXPECT_EQ(*costs, c.costs);
  }
  EXPECT_FALSE(Game_Classes::class_levelup_cost(1, 20).has_value());
  EXPECT_FALSE(Game_Classes::class_levelup_cost(41, 0).has_value());
  EXPECT_THROW(Game_Classes::class_levelup_cost(0, 0), std::out_of_range);
}

TEST(ClassTables, TagsOfAClass) {
  EXPECT_EQ(Game_Classes::class_tags.at(2), (std::vector<std::string>{"Hero", "Archer", "Physical"}));
  EXPECT_EQ(Game_Classes::class_tags.count(5), 0u);
  EXPECT_EQ(Game_Class::color(15), 6);
  EXPECT_EQ(Game_Class::color(45), 0);
}

class ClassesTest : public WorldFixture {};

TEST_F(ClassesTest, ClassesAreCreatedOnFirstAccessWhenTheDatabaseHasThem) {
  Game_Classes& table = *Globals::game_classes;
  Game_Class* first = table[3];
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->class_id, 3);
  EXPECT_EQ(table[3], first);
  Globals::data_classes[5].reset();
  EXPECT_EQ(table[6], nullptr);
  EXPECT_EQ(table[46], nullptr);
  EXPECT_THROW(table[0], std::out_of_range);
  EXPECT_THROW(table[50], std::out_of_range);
  EXPECT_EQ(first->get_tags(), (std::vector<std::string>{"Mage", "Physical"}));
}

TEST_F(ClassesTest, RecordKeepsOnlyTheClassesUsed) {
  variables().set_Item(18, 2500);
  Game_Classes& table = *Globals::game_classes;
  table[2]->change_cLevel(6, false);
  table[17];
  const auto bytes = record_bytes::Bytes(table);
  const Game_Classes copy = record_bytes::Read<Game_Classes>(bytes);
  EXPECT_EQ(record_bytes::Bytes(copy), bytes);
  ASSERT_EQ(copy.classes.size(), 50u);
  for (size_t i = 0; i < copy.classes.size(); ++i) EXPECT_EQ(copy.classes[i] != nullptr, i == 2 || i == 17) << i;
  EXPECT_EQ(copy.classes[2]->level, 6);
}

}  // namespace
