// The sample game's side quests on a new game, and progress that survives a save and a load:
// visited maps, kills, owned ore, the side-quest completion, the quest log and the statistics.
#include <memory>
#include <string>

#include "save_fixture.h"
#include "state/actor_stats.h"
#include "state/game_sidequest.h"
#include "state/party_stats.h"
#include "state/party_unlocks.h"
#include "state/quest_log.h"

namespace {

using LSU = LoadSaveUtilities;
using Type = Sidequest_Objective::Objective_Type;

// The levels of a sample quest, in list order.
std::vector<Game_Sidequest*> Levels(const std::string& name) {
  std::vector<Game_Sidequest*> levels;
  for (const auto& quest : Globals::game_sidequests)
    if (quest->name == name) levels.push_back(quest.get());
  return levels;
}

TEST_F(SaveGameTest, SampleSideQuestProgressSurvivesASaveAndALoad) {
  const auto ore_run = Levels("ore_run");
  ASSERT_EQ(ore_run.size(), 2u);
  EXPECT_EQ(ore_run[1]->previous, ore_run[0]);
  EXPECT_EQ(ore_run[1]->level, 2);
  const auto& first = ore_run[0]->objectives;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].type, Type::KillEnemy);
  EXPECT_EQ(first[1].type, Type::OwnItem);
  EXPECT_EQ(first[2].type, Type::VisitMap);
  EXPECT_EQ(first[2].id, 4);

  Game_Party& party = *Globals::game_party;
  party.items[first[1].id] = 2;
  party.party_unlocks->visit_map(4);
  party.party_unlocks->add_kills("Bat");
  party.quest_logs.push_back(std::make_unique<Quest_Log>("main_1", Quest_Step(1, "main_1_1")));
  party.party_stats->set_battles_won(1);
  party.actor(0)->stats->set_enemies_killed(1);
  party.update_sidequest_state();
  const float completion = party.sidequest_completion.at(static_cast<size_t>(ore_run[0]->index));
  EXPECT_FLOAT_EQ(completion, 4.0f / 5.0f);  // 1 of 2 bats, 2 ore, the mine

  LSU::save_temp();
  LSU::load_complete(TempFile());
  const Game_Party& loaded = *Globals::game_party;
  EXPECT_TRUE(loaded.party_unlocks->is_visited(4));
  EXPECT_EQ(loaded.party_unlocks->get_kills("bat"), 1);
  ASSERT_EQ(loaded.quest_logs.size(), 1u);
  EXPECT_TRUE(loaded.quest_logs[0]->containsStep(Quest_Step(1, "")));
  EXPECT_EQ(loaded.party_stats->get_battles_won(), 1);
  EXPECT_EQ(loaded.actor(0)->stats->get_enemies_killed(), 1);
  // The load builds the side quests afresh: the levels are new ones, with the progress of the save.
  const auto reloaded = Levels("ore_run");
  ASSERT_EQ(reloaded.size(), 2u);
  EXPECT_FLOAT_EQ(loaded.sidequest_completion.at(static_cast<size_t>(reloaded[0]->index)), completion);
  EXPECT_FLOAT_EQ(reloaded[0]->getCompletion(), completion);
}

}  // namespace
