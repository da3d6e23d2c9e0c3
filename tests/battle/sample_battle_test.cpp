// Battles between the sample party and the sample troops, played headless to their end: they end,
// and the same seed plays the same battle twice in one process and in two runs of the program,
// whatever token ids were handed out before.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/globals.h"
#include "battle/battle_rules.h"
#include "battle/game_battle_log.h"
#include "battle/headless_battles.h"
#include "battle/game_enemy.h"
#include "battle/token.h"
#include "harness/headless.h"
#include "harness/sample_game_test.h"
#include "map/game_battle.h"
#include "map/game_map.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "ui/scene_loading.h"
#include "util/random.h"

namespace {

// The sample's marsh troop and the enemy skills it exercises.
constexpr int32_t kMarshSpirits = 4;
constexpr int32_t kHeal = 2, kDrain = 4, kMindSpike = 5, kVenomBite = 6, kCallSlime = 8, kSpite = 9;

class SampleBattle : public harness::SampleGameTest {
 protected:
  void SetUp() override {
    NewGame(true);
    HeadlessBattles::EquipFirstSkills(*Globals::game_party);
  }

  // One battle of the party against a sample troop.
  static HeadlessBattles::Played Play(int32_t troop_id, int32_t seed) {
    return HeadlessBattles::Play(Globals::database(), *Globals::game_party, troop_id, seed, 100000);
  }

};

TEST_F(SampleBattle, TheGameObjectsIncludeATroopABattleMapAndABattleLog) {
  EXPECT_TRUE(Globals::game_troop);
  EXPECT_TRUE(Globals::game_battle);
  EXPECT_TRUE(Globals::game_battle_log);
  EXPECT_EQ(Globals::game_set.get(), Globals::game_map.get());
}

TEST_F(SampleBattle, EverySampleTroopIsFoughtToAnEnd) {
  bool skill_used = false;
  for (int32_t troop_id = 1; troop_id <= static_cast<int32_t>(Globals::data_troops.size()); ++troop_id) {
    // The online troop has no members of its own and the ids below it are empty.
    if (troop_id == Game_Troop::kOnlineTroop || !Globals::data_troops[size_t(troop_id - 1)]) continue;
    SCOPED_TRACE(troop_id);
    const HeadlessBattles::Played played = Play(troop_id, 11);
    EXPECT_TRUE(played.result == Scene_BattleHeadless::kVictory || played.result == Scene_BattleHeadless::kDefeat)
        << played.result;
    EXPECT_GT(played.entries, 0);
    skill_used = skill_used || played.skill_used;
  }
  EXPECT_TRUE(skill_used);
}

TEST_F(SampleBattle, TheMarshSpiritsChooseTheirSkillsByTheirConditions) {
  // The wisp drains when hurt, wounds minds and lashes back when struck; the shaman heals, cures,
  // poisons and calls slimes.
  std::set<int32_t> used;
  for (int32_t seed = 1; seed <= 20; ++seed) {
    const HeadlessBattles::Played played = Play(kMarshSpirits, seed);
    EXPECT_NE(played.result, Scene_BattleHeadless::kDraw) << "seed " << seed;
    used.insert(played.skills_used.begin(), played.skills_used.end());
  }
  for (int32_t skill : {kDrain, kMindSpike, kVenomBite, kHeal, kCallSlime, kSpite})
    EXPECT_TRUE(used.count(skill)) << "skill " << skill;
}

TEST_F(SampleBattle, TheSameSeedPlaysTheSameBattleWhateverTokenIdsWereTaken) {
  const uint64_t first = Play(2, 7).event_hash;
  // Ids handed out before a battle must not change it.
  for (int i = 0; i < 1000; ++i) Token(2, 1, nullptr);
  EXPECT_EQ(Play(2, 7).event_hash, first);
  EXPECT_NE(Play(2, 8).event_hash, first);
}

// The field's encounters are a new party's first battles: fought with attacks and the first skills,
// most are won, and three wins bring every hero to the next level.
TEST_F(SampleBattle, ANewPartyWinsMostFieldBattlesAndLevelsUpWithinThree) {
  constexpr int32_t kSlimes = 1, kBats = 2, kSeeds = 20;
  for (const int32_t troop_id : {kSlimes, kBats}) {
    SCOPED_TRACE("troop " + std::to_string(troop_id));
    int32_t won = 0;
    for (int32_t seed = 1; seed <= kSeeds; ++seed) won += Play(troop_id, seed).result == Scene_BattleHeadless::kVictory;
    EXPECT_GE(won * 5, kSeeds * 4) << won << " of " << kSeeds << " won";

    Game_Troop troop;
    troop.setup(troop_id);
    int32_t exp = 0;
    for (Game_Battler* foe : troop.members())
      if (const auto* enemy = dynamic_cast<const Game_Enemy*>(foe)) exp += enemy->get_exp();
    const std::vector<int32_t> shares = Globals::game_party->make_exp(exp);
    const std::vector<Game_Actor*> heroes = Globals::game_party->get_actor_members();
    ASSERT_EQ(shares.size(), heroes.size());
    for (size_t i = 0; i < heroes.size(); ++i)
      EXPECT_GE(heroes[i]->exp + 3 * shares[i], heroes[i]->exp_at(heroes[i]->get_level() + 1)) << heroes[i]->get_name();
  }
}

// A newcomer does not heal between the first field battles: each is fought with what the last left
// (the fallen get up with 1 hp, as after any battle), and the experience won is kept. Most runs of
// the first four fights, slimes and bats in turn, are won from the first to the last.
TEST_F(SampleBattle, ANewPartyWinsItsFirstFourFieldBattlesInARowWithoutHealing) {
  constexpr int32_t kSlimes = 1, kBats = 2, kRuns = 20, kFights = 4;
  int32_t whole_runs = 0;
  for (int32_t run = 1; run <= kRuns; ++run) {
    NewGame(true);
    Game_Party& party = *Globals::game_party;
    HeadlessBattles::EquipFirstSkills(party);
    int32_t won = 0;
    for (int32_t fight = 0; fight < kFights; ++fight) {
      const int32_t troop_id = (run + fight) % 2 ? kSlimes : kBats;
      Game_Troop troop;
      troop.setup(troop_id);
      Random rules(run * 100 + fight);
      BattleListener quiet;
      Scene_BattleHeadless battle(Globals::database(), party, troop, rules, quiet, 100000);
      if (battle.Play() != Scene_BattleHeadless::kVictory) break;
      ++won;
      party.battle_recovery();
      const std::vector<int32_t> shares = party.make_exp(troop.get_exp_total());
      const std::vector<Game_Actor*> heroes = party.get_actor_members();
      for (size_t i = 0; i < heroes.size() && i < shares.size(); ++i) heroes[i]->change_exp(heroes[i]->exp + shares[i], false);
    }
    whole_runs += won == kFights;
  }
  EXPECT_GE(whole_runs * 5, kRuns * 4) << whole_runs << " of " << kRuns << " runs won every fight";
}

// Prints one battle's hash for the cross-run test, which runs it on its own; not part of a normal run.
TEST_F(SampleBattle, DISABLED_PrintsItsHash) {
  std::printf("sample battle hash %llu\n", static_cast<unsigned long long>(Play(3, 5).event_hash));
}

// The hash another run of this program prints.
std::string HashOfAnotherRun() {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  // The run is whole, whatever shard of the tests this one is.
  const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX '" + program +
                              "' --gtest_also_run_disabled_tests"
                              " --gtest_filter=SampleBattle.DISABLED_PrintsItsHash 2>/dev/null";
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
  EXPECT_EQ(first, std::to_string(Play(3, 5).event_hash) + "\n");
}

}  // namespace
