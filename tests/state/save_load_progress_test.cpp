// What a load brings back besides the records themselves: side quests completed before the save,
// the quest names of old saves, the particle option of the versioned sections, and the
// achievements other save slots reached.
#include <algorithm>

#include "online/game_achievements.h"
#include "render/particle_engine.h"
#include "save_fixture.h"
#include "state/game_patches.h"
#include "state/game_sidequest.h"
#include "state/party_unlocks.h"
#include "state/quest_log.h"
#include "util/binary_writer.h"

namespace {

using LSU = LoadSaveUtilities;

// The slot file of the current slot, written straight through the rotation.
void SaveSlot(int32_t slot = 0) { LSU::save_new(LSU::account_folder(), LSU::kTemporaryKind, slot); }

Game_Sidequest* SideQuest(const std::string& name, int32_t level) {
  for (const auto& quest : Globals::game_sidequests)
    if (quest->name == name && quest->level == level) return quest.get();
  return nullptr;
}

std::vector<uint8_t> Section(int32_t version, const std::vector<uint8_t>& body) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  writer.WriteInt32(version);
  writer.WriteInt32(static_cast<int32_t>(body.size()));
  writer.WriteBytes(body.data(), body.size());
  return stream.ToArray();
}

TEST_F(SaveGameTest, CompletedSideQuestsStayCompletedAfterALoad) {
  Game_Sidequest* bats = SideQuest("bat_trouble", 1);
  ASSERT_NE(bats, nullptr);
  Globals::game_party->party_unlocks->complete_quest_level(*bats);
  SaveSlot();
  // Starting the game builds the side quests afresh, none of them completed.
  LSU::start_new_game();
  ASSERT_FALSE(SideQuest("bat_trouble", 1)->completed);
  LSU::load_complete(TempFile());
  EXPECT_TRUE(SideQuest("bat_trouble", 1)->completed);
  EXPECT_FALSE(SideQuest("ore_run", 1)->completed);
}

TEST_F(SaveGameTest, SavesOfTheFirstReleasesGetTheNewQuestNames) {
  for (const auto& [version, renamed] : {std::pair{3, true}, std::pair{4, false}}) {
    auto& logs = Globals::game_party->quest_logs;
    logs.clear();
    logs.push_back(std::make_unique<Quest_Log>("mine_mystery", Quest_Step(1, "Ask around.")));
    Globals::game_variables->set_Item(18, version);
    SaveSlot();
    LSU::load_complete(TempFile());
    ASSERT_EQ(Globals::game_party->quest_logs.size(), 1u);
    const Quest_Log& log = *Globals::game_party->quest_logs[0];
    EXPECT_EQ(log.name, renamed ? "main_1" : "mine_mystery") << version;
    EXPECT_EQ(log.steps[0]->text == "Ask around.", !renamed) << version;
  }
}

TEST_F(SaveGameTest, TheParticleLimitTravelsInItsSection) {
  Particle_Engine::set_limit_particle(true);
  SaveSlot();
  std::vector<uint8_t> bytes = Bytes(TempFile());
  const std::vector<uint8_t> written = Section(2590, {1});
  ASSERT_GE(bytes.size(), written.size());
  EXPECT_TRUE(std::equal(written.begin(), written.end(), bytes.end() - static_cast<std::ptrdiff_t>(written.size())));
  Particle_Engine::set_limit_particle(false);
  LSU::load_complete(TempFile());
  EXPECT_TRUE(Particle_Engine::get_limit_particle());

  // Saves written before the option was kept end with an empty section: the option's default.
  bytes.resize(bytes.size() - written.size());
  const std::vector<uint8_t> empty = Section(2590, {});
  bytes.insert(bytes.end(), empty.begin(), empty.end());
  Write(TempFile(), bytes);
  LSU::load_complete(TempFile());
  EXPECT_FALSE(Particle_Engine::get_limit_particle());
  EXPECT_EQ(Globals::game_patches->last_version(), 2590);
}

TEST_F(SaveGameTest, AchievementsOfOtherSlotsJoinALoadAndANewGame) {
  Game_Achievements::fixed_list = {{1, 5, 9, "first", 0}};
  Globals::game_achievements = std::make_shared<Game_Achievements>();
  Globals::game_achievements->SetSteps(1, 6);
  SaveSlot(2);
  Globals::game_achievements->SetSteps(1, 2);
  SaveSlot(0);
  // A slot that does not read gives nothing and takes nothing away.
  Write(TempFile(1), {1, 2, 3});
  LSU::load_complete(TempFile());
  EXPECT_EQ(Globals::game_achievements->get_Item(1)->steps, 6);
  LSU::start_new_game();
  EXPECT_EQ(Globals::game_achievements->get_Item(1)->steps, 6);
  Game_Achievements::fixed_list.clear();
}

}  // namespace
