// Party unlocks (kills, quest levels, visited maps, the fit to the database and the copy into a
// fitting object) and the quest log with its steps; their records.
#include <gtest/gtest.h>

#include <vector>

#include "../data/record_bytes.h"
#include "state/game_sidequest.h"
#include "state/party_unlocks.h"
#include "state/quest_log.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"
#include "world_fixture.h"

namespace {

// Checks what the party remembers (kills, quest levels, visited maps, counters per database entry)
// and the quest log, both in memory and through their binary records. The unlock tests need the
// world fixture because the counter arrays are sized by the global database tables; the quest log
// tests need no world. Round trips are mostly checked by writing the copy again and comparing
// bytes, which also covers fields that no getter is asked for.
class UnlocksTest : public WorldFixture {};

TEST_F(UnlocksTest, KillsAndQuestLevelsCountByName) {
  Party_Unlocks unlocks;
  unlocks.add_kills("Bat");
  unlocks.add_kills("bAT");
  EXPECT_EQ(unlocks.get_kills("BAT"), 2);
  EXPECT_EQ(unlocks.get_kills("rat"), 0);

  Game_Sidequest quest("bats", "", {}, {});
  unlocks.complete_quest_level(quest);
  // Completing the same quest again is not ignored: each call raises the level stored under its
  // name, so two calls give 2.
  unlocks.complete_quest_level(quest);
  EXPECT_TRUE(quest.completed);
  EXPECT_EQ(unlocks.get_quest_level(quest), 2);

  unlocks.visit_map(799);
  // Map ids run from 0 to 799. Ids outside are dropped without an error and the array keeps its
  // 800 entries.
  unlocks.visit_map(800);
  unlocks.visit_map(-1);
  EXPECT_TRUE(unlocks.is_visited(799));
  EXPECT_FALSE(unlocks.is_visited(800));
  EXPECT_EQ(unlocks.visited_maps.size(), 800u);
}

TEST_F(UnlocksTest, CopyIntoAFittingObjectSharesTheNameTables) {
  Party_Unlocks old;
  ASSERT_TRUE(old.get_isLegal());
  old.weapon_counters = {4, 5};
  old.add_kills("bat");
  old.visit_map(3);

  // The database gains a weapon: the old object no longer fits.
  Globals::data_weapons.push_back(std::make_unique<RPG::Weapon>("weapon3", 103));
  // The object still has two weapon counters while the table now has three weapons.
  EXPECT_FALSE(old.get_isLegal());
  Party_Unlocks fitting;
  old.CopyTo(fitting);
  EXPECT_TRUE(fitting.get_isLegal());
  // Counters are copied by position and the slot of the new weapon stays 0.
  EXPECT_EQ(fitting.weapon_counters, (std::vector<int32_t>{4, 5, 0}));
  EXPECT_TRUE(fitting.is_visited(3));
  EXPECT_EQ(fitting.kills, old.kills);
  EXPECT_EQ(fitting.quest_levels, old.quest_levels);
  fitting.add_kills("bat");
  // One kill was added through each object, yet the old one reports both, because the two share
  // one kill table. A change through either shows in the other.
  EXPECT_EQ(old.get_kills("bat"), 2);
}

TEST_F(UnlocksTest, RecordRoundTripsAndDropsTheJoinSeparatorFromQuestKeys) {
  Party_Unlocks unlocks;
  unlocks.state_counters[5] = 3;
  unlocks.visit_map(4);
  unlocks.add_kills("Rat");
  unlocks.add_kills("bat");
  (*unlocks.quest_levels)["ore run"] = 1;
  (*unlocks.quest_levels)["orerun"] = 2;
  (*unlocks.quest_levels)["bats"] = 1;
  const auto bytes = record_bytes::Bytes(unlocks);
  const auto copy = record_bytes::Read<Party_Unlocks>(bytes);
  EXPECT_EQ(copy.state_counters, unlocks.state_counters);
  EXPECT_TRUE(copy.is_visited(4));
  EXPECT_EQ(copy.get_kills("rat"), 1);
  // "ore run" and "orerun" meet; the later one wins.
  EXPECT_EQ(copy.quest_levels->size(), 2u);
  // Three keys were written and two come back, since "ore run" loses its space and falls on
  // "orerun".
  EXPECT_EQ(copy.get_quest_level("orerun"), 2);

  (*unlocks.quest_levels).erase("ore run");
  const auto plain = record_bytes::Bytes(unlocks);
  // With no space left in a key nothing is merged, so the record comes back byte for byte.
  EXPECT_EQ(record_bytes::Bytes(record_bytes::Read<Party_Unlocks>(plain)), plain);
}

TEST(QuestLogTest, StepsStaySortedAndMatchById) {
  // The steps are added in the order 3, 1, 2, so both inserting at the front and inserting in the
  // middle are covered.
  Quest_Log log("main_1", Quest_Step(3, "main_1_3"));
  log.Add_Step(Quest_Step(1, "main_1_1"));
  log.Add_Step(Quest_Step(2, "main_1_2"));
  std::vector<int32_t> ids;
  for (const auto& step : log.steps) ids.push_back(step->id);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
  // Only the id decides: another text still matches, and a known text under id 4 does not.
  EXPECT_TRUE(log.containsStep(Quest_Step(2, "other text")));
  EXPECT_FALSE(log.containsStep(Quest_Step(4, "main_1_2")));
  EXPECT_FALSE(Quest_Log().containsStep(Quest_Step(0, "")));
}

TEST(QuestLogTest, RecordsWithAbsentStepsAndWithoutSteps) {
  Quest_Log log("main_1", Quest_Step(2, "main_1_2"));
  // A step may be absent, and its place in the list must survive the record, so the real step
  // stays at position 1.
  log.steps.insert(log.steps.begin(), std::nullopt);
  log.set_isStarted(true);
  const auto bytes = record_bytes::Bytes(log);
  const auto copy = record_bytes::Read<Quest_Log>(bytes);
  ASSERT_EQ(copy.steps.size(), 2u);
  EXPECT_FALSE(copy.steps[0].has_value());
  EXPECT_EQ(copy.steps[1]->text, "main_1_2");
  EXPECT_FALSE(copy.get_isCompleted());
  EXPECT_TRUE(copy.get_isStarted());
  EXPECT_EQ(record_bytes::Bytes(copy), bytes);

  // No steps: the completed flag follows the count at once.
  Common::MemoryStream stream;
  // Writes the record by hand in its field order: name, step count, completed flag, started flag.
  Common::BinaryWriter writer(stream);
  writer.WriteString("side");
  writer.WriteInt32(0);
  writer.WriteBoolean(true);
  writer.WriteBoolean(false);
  const auto empty = record_bytes::Read<Quest_Log>(stream.ToArray());
  EXPECT_TRUE(empty.steps.empty());
  EXPECT_TRUE(empty.get_isCompleted());
  EXPECT_FALSE(empty.get_isStarted());
}

}  // namespace
