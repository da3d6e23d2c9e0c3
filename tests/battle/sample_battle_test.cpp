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
#include "state/game_class.h"
#include "state/game_class_slot.h"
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
    EquipFirstSkills();
  }

  // Every member takes the first skill its class learned into its first active slot, so the
  // battles use skills as well as attacks.
  static void EquipFirstSkills() {
    for (Game_Actor* actor : Globals::game_party->get_actor_members()) {
      Game_Class* game_class = actor->get_game_class();
      if (game_class && !game_class->learned_skills.empty() && !game_class->active_slots.empty()) {
        game_class->equip_skill(game_class->learned_skills.front(), 0, Game_Class_Slot::Active);
      }
    }
  }

  struct Played {
    Scene_BattleHeadless::Result result;
    uint64_t hash;
    int64_t entries;
    bool skill_used;
  };

  // One battle of the party, at full strength and without states, against a sample troop.
  static Played Play(int32_t troop_id, int32_t seed) {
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
    return {result, battle.event_hash, battle.processed_entries, battle.last_skill_used != nullptr};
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
  bool skill_used = false;
  for (int32_t troop_id = 1; troop_id <= static_cast<int32_t>(Globals::data_troops.size()); ++troop_id) {
    SCOPED_TRACE(troop_id);
    const Played played = Play(troop_id, 11);
    EXPECT_TRUE(played.result == Scene_BattleHeadless::kVictory || played.result == Scene_BattleHeadless::kDefeat)
        << played.result;
    EXPECT_GT(played.entries, 0);
    skill_used = skill_used || played.skill_used;
  }
  EXPECT_TRUE(skill_used);
}

TEST_F(SampleBattle, TheSameSeedPlaysTheSameBattleWhateverTokenIdsWereTaken) {
  const uint64_t first = Play(2, 7).hash;
  // Ids handed out before a battle must not change it.
  for (int i = 0; i < 1000; ++i) Token(2, 1, nullptr);
  EXPECT_EQ(Play(2, 7).hash, first);
  EXPECT_NE(Play(2, 8).hash, first);
}

// Prints one battle's hash for the cross-run test; skipped in a normal run.
TEST_F(SampleBattle, PrintsItsHash) {
  if (!std::getenv(kPrintVariable)) GTEST_SKIP() << "only when started by the cross-run test";
  std::printf("sample battle hash %llu\n", static_cast<unsigned long long>(Play(3, 5).hash));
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
  EXPECT_EQ(first, std::to_string(Play(3, 5).hash) + "\n");
}

}  // namespace
