// Side quests: levels built from their definition text, chained by name, their objectives'
// progress and the completion of a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/enemy.h"
#include "data/map_info.h"
#include "data/usable_item.h"
#include "state/game_sidequest.h"
#include "state/party_unlocks.h"
#include "state/sidequest_factory.h"
#include "util/ext_xna.h"
#include "util/local_dictionary.h"
#include "world_fixture.h"

namespace {

using Type = Sidequest_Objective::Objective_Type;
using RewardType = Sidequest_Reward::RewardType;

// Runs side-quest definition text through the factory and checks the objectives, rewards and level
// chains that come out. The fixture fills the global enemy, tag, item and map tables with a few
// entries whose ids the expectations rely on. Build puts whole chains into the global quest list,
// while Level gives a single level outside any chain. Progress is not set on a quest: a test
// raises the party's kill counts, visited maps or items, and completion is then worked out from
// those.
class SidequestTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Earlier tests may have loaded the sample game.
    Globals::game_sidequests.clear();
    Globals::data_enemies.clear();
    for (const char* name : {"Bat", "Cave Rat"}) {
      auto enemy = std::make_unique<RPG::Enemy>();
      // The id is taken before the push, so ids start at 1: "Bat" gets 1 and "Cave Rat" gets 2.
      enemy->id = static_cast<int32_t>(Globals::data_enemies.size()) + 1;
      enemy->name = name;
      enemy->display_name = name;
      Globals::data_enemies.push_back(std::move(enemy));
    }
    // A tag objective stores the position in this list, so "undead" is id 0.
    Globals::enemy_tags = {"undead"};
    // Each entry holds the kind (0 item, 1 weapon, 2 armor), the id and the icon; "ore" is thus
    // item 5 with icon 55.
    Globals::item_names = {{"ore", {0, 5, 55}}, {"weapon1", {1, 1, 101}}, {"armor2", {2, 2, 202}}};
    Globals::data_mapinfos.clear();
    // The empty first entry keeps the position equal to the map id, so map 2 is "Mine".
    for (const char* name : {"", "Town", "Mine"}) {
      Globals::data_mapinfos.push_back(std::make_unique<RPG::MapInfo>());
      Globals::data_mapinfos.back()->name = name;
    }
  }
  void TearDown() override {
    Globals::game_sidequests.clear();
    Globals::data_enemies.clear();
    Globals::enemy_tags.clear();
    Globals::item_names.clear();
    Globals::data_mapinfos.clear();
    WorldFixture::TearDown();
  }

  Party_Unlocks& unlocks() { return *Globals::game_party->party_unlocks; }

  // The quests of the definitions in the global list.
  using Definitions = std::vector<std::pair<std::string, std::vector<std::string>>>;
  // Returns the global list itself, not a copy, so the next and previous links between its levels
  // can be compared by address.
  static std::vector<std::shared_ptr<Game_Sidequest>>& Build(const Definitions& rows) {
    Common::LocalDictionary definitions;
    for (const auto& [name, lines] : rows) definitions[name] = lines;
    Sidequest_Factory::create_sidequests(definitions);
    return Globals::game_sidequests;
  }

  // Builds one level from one line, with a dummy description in front because the first line of a
  // definition is never a level. The size check must come before the dereference, since a line
  // without rewards gives an empty list.
  static Game_Sidequest Level(const std::string& line) {
    auto levels = Sidequest_Factory::Create("q", {"description", line});
    if (levels.size() != 1) throw std::runtime_error("no single level in " + line);
    return *levels[0];
  }
};

TEST_F(SidequestTest, LaterLevelsOfAChainDoNotCountEarlierKillsAgain) {
  const auto& quests = Build({{"bats", {"Clear the bats.", "kill 5 bat > 50 gold", "kill 10 bat > 1 ore"}},
                              {"ore", {"Bring ore.", "own 3 ore > 20 gold"}}});
  ASSERT_EQ(quests.size(), 3u);
  Game_Sidequest& first = *quests[0];
  Game_Sidequest& second = *quests[1];
  EXPECT_EQ(first.next, &second);
  EXPECT_EQ(second.previous, &first);
  EXPECT_EQ(second.level, 2);
  EXPECT_EQ(quests[2]->level, 1);
  // The index runs on through the whole list, while the level number starts again at 1 for each
  // name.
  EXPECT_EQ(quests[2]->index, 2);
  EXPECT_EQ(second.description, "Clear the bats.");

  // Twelve kills are enough to fill the first level (5) and still leave 7 for the second.
  for (int i = 0; i < 12; ++i) unlocks().add_kills("BAT");
  EXPECT_TRUE(first.get_isEnabled());
  // The second level stays closed, with a completion of 0, until the first is handed in, even
  // though the kills are already there.
  EXPECT_FALSE(second.get_isEnabled());
  EXPECT_EQ(first.getCompletion(), 1.0f);  // 12 of 5: no more than complete
  EXPECT_EQ(second.getCompletion(), 0.0f);

  unlocks().complete_quest_level(first);
  EXPECT_TRUE(second.get_isEnabled());
  // The 5 kills asked for by the first level are taken off: 12 - 5 = 7 of 10, which is 0.7.
  EXPECT_FLOAT_EQ(second.getCompletion(), 0.7f);
  EXPECT_EQ(first.getCompletion(), 1.0f);
}

TEST_F(SidequestTest, DefinitionLinesBecomeObjectivesAndRewards) {
  struct Case {
    std::string line;
    std::vector<std::tuple<Type, int32_t, int32_t>> objectives;
    std::vector<std::tuple<RewardType, int32_t, int32_t, int32_t>> rewards;  // type, id, icon, amount
  };
  // Objectives are split by comma or semicolon, rewards also by plus, and either > or | opens the
  // rewards. An unknown reward name such as "mystery" turns into gold with icon 0, while "coins"
  // gets the gold icon. An unknown objective name becomes a kill objective with id -1, even after
  // "own".
  const std::vector<Case> cases = {
      // The kind carries over; names are found case-insensitively; quotes group words.
      {"Kill 2 bat, 3 \"cave rat\"; 1 undead > 50 Gold",
       {{Type::KillEnemy, 1, 2}, {Type::KillEnemy, 2, 3}, {Type::KillTagged, 0, 1}},
       {{RewardType::Gold, 0, Sidequest_Reward::kGoldIcon, 50}}},
      {"own 3 ore, 1 weapon1; own 1 armor2 | 2 ore + 1 weapon1, 5 mystery",
       {{Type::OwnItem, 5, 3}, {Type::OwnWeapon, 1, 1}, {Type::OwnArmor, 2, 1}},
       {{RewardType::Item, 5, 55, 2}, {RewardType::Weapon, 1, 101, 1}, {RewardType::Gold, 0, 0, 5}}},
      // Unknown names never progress.
      {"visit 2, kill 4 ghost, own 1 feather > 1 coins",
       {{Type::VisitMap, 2, 1}, {Type::KillEnemy, -1, 4}, {Type::KillEnemy, -1, 1}},
       {{RewardType::Gold, 0, Sidequest_Reward::kGoldIcon, 1}}},
  };
  for (const Case& c : cases) {
    const Game_Sidequest level = Level(c.line);
    std::vector<std::tuple<Type, int32_t, int32_t>> objectives;
    for (const auto& o : level.objectives) objectives.emplace_back(o.type, o.id, o.amount);
    std::vector<std::tuple<RewardType, int32_t, int32_t, int32_t>> rewards;
    for (const auto& r : level.rewards) rewards.emplace_back(r.type, r.id, r.icon, r.amount);
    EXPECT_EQ(objectives, c.objectives) << c.line;
    EXPECT_EQ(rewards, c.rewards) << c.line;
  }

  // A line without a rewards part makes no level; the next line takes its place.
  const auto levels = Sidequest_Factory::Create("q", {"d", "kill 2 bat", "visit 1 > 5 gold"});
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0]->objectives[0].type, Type::VisitMap);
  EXPECT_TRUE(Sidequest_Factory::Create("q", {"only a description"}).empty());

  // In order: an unknown verb, no verb at all, an amount that is not a number, a visit without a
  // map, and a reward without an amount. These throw, unlike an unknown name, which is accepted.
  for (const char* bad :
       {"fetch 2 ore > 5 gold", "3 bat > 5 gold", "kill many bat > 5 gold", "visit > 5 gold", "kill 2 bat > gold"}) {
    EXPECT_THROW(Sidequest_Factory::Create("q", {"d", bad}), Sidequest_Definition_Error) << bad;
  }
}

TEST_F(SidequestTest, ObjectivesFollowTheirCounters) {
  Game_Sidequest level = Level("own 4 ore, visit 2, kill 2 undead > 5 gold");
  EXPECT_EQ(level.getCompletion(), 0.0f);
  // Item 5 is "ore" in the fixture's name table.
  Globals::game_party->items[5] = 3;
  unlocks().visit_map(2);
  // Kills of a tag are counted under the tag's own name, in any case, through the same call as
  // kills of an enemy.
  unlocks().add_kills("Undead");
  EXPECT_EQ(level.objectives[0].get_done(), 3);
  EXPECT_EQ(level.objectives[1].get_done(), 1);
  EXPECT_EQ(level.objectives[2].get_done(), 1);
  // Completion is the sum of what is done over the sum of what is asked: 3 ore, 1 visit and 1 kill
  // make 5 of 4 + 1 + 2 = 7.
  EXPECT_FLOAT_EQ(level.getCompletion(), 5.0f / 7.0f);
  Globals::game_party->items[5] = 4;
  unlocks().add_kills("undead");
  EXPECT_EQ(level.getCompletion(), 1.0f);

  // Ids outside their tables progress nothing.
  for (const Sidequest_Objective& objective :
       {Sidequest_Objective(Type::KillTagged, 3, 1), Sidequest_Objective(Type::KillEnemy, 9, 1),
        Sidequest_Objective(Type::OwnItem, -1, 1), Sidequest_Objective(Type::VisitMap, 800, 1),
        Sidequest_Objective(static_cast<Type>(6), 1, 1)}) {
    // The fixture has one tag and two enemies, map ids end at 799, and 6 is cast in as a kind with
    // no counter.
    EXPECT_EQ(objective.get_done(), 0);
  }

  // A level that asks for nothing is complete once it is available, not a division by zero.
  EXPECT_EQ(Level("kill 0 bat > 5 gold").getCompletion(), 1.0f);

  EXPECT_EQ(Sidequest_Objective(Type::VisitMap, 2, 1).ToString(), "Visit Mine");
  EXPECT_EQ(Sidequest_Objective(Type::KillEnemy, 1, 3).ToString(), "Defeat 3 " + Ext_Xna::pluralize("Bat", 3));
  EXPECT_EQ(Sidequest_Objective(Type::OwnWeapon, 7, 1).ToString(),
            std::string("Collect 1 ") + Sidequest_Objective::kUnknownName);
  EXPECT_EQ(Sidequest_Objective(static_cast<Type>(6), 1, 1).ToString(), "");
}

// A definition reads the same in every language: a thing is found by its key in the item texts, by
// its name in the current language, or by its untranslated name.
TEST_F(SidequestTest, OwnedThingsAreFoundByKeyOrByNameInAnyLanguage) {
  auto scroll = std::make_unique<RPG::Item>("Scroll", 77);
  scroll->id = 1;
  Globals::data_items.push_back(std::move(scroll));
  // Replaces the fixture's names, so "iron ore" can only be found through the base names below.
  Globals::item_names = {{"ferro grezzo", {0, 5, 55}}};
  Globals::item_base_names = {{"iron ore", {0, 5, 55}}};
  // The first two names lead to the same item 5, one by its untranslated and one by its current
  // name. The key item_1 leads to the scroll with id 1, and item_9 has no entry.
  const Game_Sidequest level = Level("own 2 \"iron ore\", 1 \"ferro grezzo\", 3 item_1, 1 item_9 > 1 item_1");
  std::vector<std::tuple<Type, int32_t, int32_t>> objectives;
  for (const auto& o : level.objectives) objectives.emplace_back(o.type, o.id, o.amount);
  const std::vector<std::tuple<Type, int32_t, int32_t>> expected = {
      {Type::OwnItem, 5, 2}, {Type::OwnItem, 5, 1}, {Type::OwnItem, 1, 3}, {Type::KillEnemy, -1, 1}};
  EXPECT_EQ(objectives, expected) << "a key past the table is unknown";
  ASSERT_EQ(level.rewards.size(), 1u);
  EXPECT_EQ(level.rewards[0].type, RewardType::Item);
  EXPECT_EQ(level.rewards[0].icon, 77);
  // TearDown of this fixture does not empty these two tables, so the test does it here.
  Globals::item_base_names.clear();
  Globals::data_items.clear();
}

}  // namespace
