// Battles between the sample party and the sample troops, played headless to their end: they end,
// and the same seed plays the same battle twice in one process and in two runs of the program,
// whatever token ids were handed out before.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/globals.h"
#include "app/vocab.h"
#include "battle/battle_rules.h"
#include "battle/scene_battle_headless.h"
#include "battle/token.h"
#include "data/cache.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "data/system.h"
#include "harness/headless.h"
#include "platform/content_manager.h"
#include "platform/game.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "ui/scene_loading.h"
#include "battle/game_battle_log.h"
#include "map/game_battle.h"
#include "map/game_map.h"
#include "util/random.h"

namespace {

// Set when this program is started by the cross-run test to print one battle's hash.
constexpr const char* kPrintVariable = "RPG_PRINT_SAMPLE_BATTLE_HASH";

class SampleBattle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::TitleContainer::SetRoot(harness::ContentRoot());
    game_ = new platform::Game(harness::HeadlessOptions(64, 64));
    content_ = new RPG::MyContentManager(game_->Graphics(), "", false);
    RPG::GameServices services;
    services.graphics_device = &game_->Graphics();
    services.content = content_;
    RPG::Cache::initialize(services, nullptr);
    Globals::content = content_;
    Vocab::Initialize();
    Scene_Loading::load_database_thread();
    Globals::data_system = std::make_unique<RPG::System>(
        content_->Load_Binary<RPG::System>(Scene_Loading::kCommonFolder, Scene_Loading::kSystemFile));
  }
  static void TearDownTestSuite() {
    Globals::Reset();
    RPG::Cache::Reset();
    delete content_;
    delete game_;
  }

  void SetUp() override {
    Globals::random = std::make_unique<Random>(1);
    Globals::presentation_random = std::make_unique<Random>(2);
    Scene_Loading::create_game_objects();
    Globals::game_party->setup_starting_members();
  }

  // One battle of the party, at full strength and without states, against a sample troop.
  static Scene_BattleHeadless::Result Play(int32_t troop_id, int32_t seed, uint64_t* hash = nullptr,
                                           int64_t* entries = nullptr) {
    for (Game_Actor* actor : Globals::game_party->get_actor_members()) {
      actor->clear_states(true);
      actor->recover_all();
    }
    Game_Troop troop;
    troop.setup(troop_id);
    Random rules(seed);
    BattleListener quiet;
    Scene_BattleHeadless battle(Globals::database(), *Globals::game_party, troop, rules, quiet, 100000);
    const Scene_BattleHeadless::Result result = battle.Play();
    if (hash) *hash = battle.event_hash;
    if (entries) *entries = battle.processed_entries;
    return result;
  }

  static platform::Game* game_;
  static RPG::MyContentManager* content_;
};

platform::Game* SampleBattle::game_ = nullptr;
RPG::MyContentManager* SampleBattle::content_ = nullptr;

TEST_F(SampleBattle, TheGameObjectsIncludeATroopABattleMapAndABattleLog) {
  EXPECT_TRUE(Globals::game_troop);
  EXPECT_TRUE(Globals::game_battle);
  EXPECT_TRUE(Globals::game_battle_log);
  EXPECT_EQ(Globals::game_set.get(), Globals::game_map.get());
}

TEST_F(SampleBattle, EverySampleTroopIsFoughtToAnEnd) {
  for (int32_t troop_id = 1; troop_id <= static_cast<int32_t>(Globals::data_troops.size()); ++troop_id) {
    SCOPED_TRACE(troop_id);
    int64_t entries = 0;
    const auto result = Play(troop_id, 11, nullptr, &entries);
    EXPECT_TRUE(result == Scene_BattleHeadless::kVictory || result == Scene_BattleHeadless::kDefeat) << result;
    EXPECT_GT(entries, 0);
  }
}

TEST_F(SampleBattle, TheSameSeedPlaysTheSameBattleWhateverTokenIdsWereTaken) {
  uint64_t first = 0, second = 0, other = 0;
  Play(2, 7, &first);
  // Ids handed out before a battle must not change it.
  for (int i = 0; i < 1000; ++i) Token(2, 1, nullptr);
  Play(2, 7, &second);
  EXPECT_EQ(first, second);
  Play(2, 8, &other);
  EXPECT_NE(first, other);
}

// Prints one battle's hash for the cross-run test; skipped in a normal run.
TEST_F(SampleBattle, PrintsItsHash) {
  if (!std::getenv(kPrintVariable)) GTEST_SKIP() << "only when started by the cross-run test";
  uint64_t hash = 0;
  Play(3, 5, &hash);
  std::printf("sample battle hash %llu\n", static_cast<unsigned long long>(hash));
}

// The hash another run of this program prints.
std::string HashOfAnotherRun() {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = std::string("env ") + kPrintVariable + "=1 '" + program +
                              "' --gtest_filter=SampleBattle.PrintsItsHash 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string found;
  std::array<char, 256> line{};
  while (fgets(line.data(), static_cast<int>(line.size()), pipe)) {
    const std::string text = line.data();
    const std::string prefix = "sample battle hash ";
    if (text.rfind(prefix, 0) == 0) found = text.substr(prefix.size());
  }
  pclose(pipe);
  return found;
}

TEST_F(SampleBattle, TwoRunsOfTheProgramPlayTheSameBattle) {
  const std::string first = HashOfAnotherRun();
  const std::string second = HashOfAnotherRun();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  uint64_t here = 0;
  Play(3, 5, &here);
  EXPECT_EQ(first, std::to_string(here) + "\n");
}

}  // namespace
