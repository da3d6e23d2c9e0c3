// The sample game's party and battle data load through the database loaders and write back byte
// for byte.
#include <gtest/gtest.h>

#include <functional>

#include "data/actor.h"
#include "data/animation.h"
#include "data/animations.h"
#include "data/area.h"
#include "data/battle_graphics.h"
#include "data/class.h"
#include "data/enemy.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/secret.h"
#include "data/state.h"
#include "data/system.h"
#include "data/troop.h"
#include "data/xna_extensions.h"
#include "harness/headless.h"
#include "platform/content_manager.h"
#include "samplegame/sample_battle_data.h"
#include "samplegame/sample_database.h"
#include "util/file_manager_storage_folder.h"
#include "util/memory_stream.h"

namespace {

class SampleBattleData : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_root_ = platform::TitleContainer::Root();
    samplegame::WriteSampleBattleData(dir_.path());
    platform::TitleContainer::SetRoot(dir_.path());
  }
  void TearDown() override {
    platform::TitleContainer::SetRoot(saved_root_);
    RPG::Animations::init({}, {});
  }

  static std::string Name(const char* file) { return std::string(samplegame::kDataFolder) + "/" + file; }
  std::vector<uint8_t> FileBytes(const char* file) {
    return FileManager_StorageFolder(dir_.path(), true).getBytes(Name(file) + XnaExtensions::kDatabaseSuffix);
  }

  template <class Record>
  std::vector<std::unique_ptr<Record>> LoadArray(const char* file) {
    auto records = XnaExtensions::Content_Load_Binary_KR<Record>(Name(file));
    Common::MemoryStream stream;
    Common::BinaryWriter writer(stream);
    BinaryExtensions::binary_write(records, writer);
    EXPECT_EQ(stream.ToArray(), FileBytes(file)) << file;
    return records;
  }

  harness::TempDir dir_;

 private:
  std::string saved_root_;
};

TEST_F(SampleBattleData, EveryArrayLoadsAndWritesBackByteForByte) {
  EXPECT_EQ(LoadArray<RPG::Actor>(samplegame::kActorsFile).size(), 3u);
  EXPECT_EQ(LoadArray<RPG::Class>(samplegame::kClassesFile).size(), 30u);  // ten per hero
  const auto enemies = LoadArray<RPG::Enemy>(samplegame::kEnemiesFile);
  ASSERT_EQ(enemies.size(), 5u);
  EXPECT_EQ(enemies[2]->level_int(), 5);
  EXPECT_EQ(enemies[2]->tags, (std::vector<std::string>{"boss", "human"}));
  auto troops = LoadArray<RPG::Troop>(samplegame::kTroopsFile);
  ASSERT_EQ(troops.size(), 4u);
  troops[2]->DigestParameters();
  // The chief's taunt: a message whose line is a key of the data texts.
  EXPECT_EQ(troops[2]->pages[0].list[0].code, 101);
  ASSERT_GE(troops[2]->pages[0].list.size(), 2u);
  EXPECT_EQ(troops[2]->pages[0].list[1].code, 401);
  EXPECT_EQ(troops[2]->pages[0].list[1].string_params, std::vector<std::string>{"boss_taunt"});
  EXPECT_EQ(LoadArray<RPG::State>(samplegame::kStatesFile).size(), 5u);
  EXPECT_EQ(LoadArray<RPG::Secret>(samplegame::kSecretsFile).size(), 2u);
  EXPECT_EQ(LoadArray<RPG::Area>(samplegame::kAreasFile).size(), 2u);
  EXPECT_EQ(LoadArray<RPG::Animation>(samplegame::kAnimationsFile).size(), 2u);
  EXPECT_EQ(LoadArray<RPG::BattleGraphics>(samplegame::kBattleGraphicsFile).size(), 3u);
  EXPECT_EQ(LoadArray<RPG::Particle_Data>(samplegame::kParticlesFile).size(), 2u);
  EXPECT_EQ(LoadArray<RPG::Particle_Generator_Data>(samplegame::kParticleGeneratorsFile).size(), 2u);
}

TEST_F(SampleBattleData, SystemRecordStartsInTownWithTheParty) {
  const auto system = XnaExtensions::Content_Load_Binary1<RPG::System>(Name(samplegame::kSystemFile));
  EXPECT_EQ(system.start_map_id, 1);
  EXPECT_EQ(system.party_members, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(system.vehicle_1.character_name, "boat");
  EXPECT_EQ(system.terms.terms[0], "Level");
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  system.binary_write(writer);
  EXPECT_EQ(stream.ToArray(), FileBytes(samplegame::kSystemFile));
}

TEST_F(SampleBattleData, ClipsPlayFromTheRegistry) {
  RPG::Animations::init(LoadArray<RPG::AnimationEvent>(samplegame::kAnimationEventsFile),
                        LoadArray<RPG::BattleClip>(samplegame::kBattleClipsFile));
  const RPG::AnimatiOne animation = RPG::Animations::Parse("heavy_attack[1]");
  std::vector<std::string> names;
  for (const auto& event : animation.events) names.push_back(event.name);
  EXPECT_EQ(names, (std::vector<std::string>{"record_position", "step_in", "swing", "hit_animation", "step_back",
                                             "shake"}));
  EXPECT_EQ(animation.parameters, std::vector<int32_t>{1});
}

}  // namespace
