/*
 * Passes small hand-made dictionaries to GameConstants::Read and checks where the values land: in
 * static fields of GameConstants, Game_Unit and Game_Battler. A dictionary has to hold the base
 * resources key, or Read throws, so the tests that expect success supply it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/game_constants.h"
#include "app/globals.h"
#include "battle/game_battler.h"
#include "harness/fresh_world.h"
#include "state/game_unit.h"
#include "util/local_dictionary.h"

namespace {

// The constants go with the database when the game resets.
using GameConstantsTest = harness::FreshWorld;

TEST_F(GameConstantsTest, ValuesAreReadAndMissingKeysKeepTheirDefaults) {
  Common::LocalDictionary d;
  d[GameConstants::kMaxClassLevelKey] = {"15"};
  d[GameConstants::kBaseResourcesKey] = {"30", "10"};
  // Text that is no number leaves a single value at its default, here 138. Inside a list it
  // becomes 0 and keeps its place, so "4", "x", "6" reads as 4, 0, 6.
  d[GameConstants::kSecretsTotalKey] = {"not a number"};
  d[GameConstants::kBattleRulesKey] = {"4", "x", "6"};
  const int32_t variance = Game_Battler::damage_variance;
  GameConstants::Read(d);
  EXPECT_EQ(GameConstants::max_class_level, 15);
  EXPECT_EQ(GameConstants::secrets_total, 138);
  EXPECT_EQ(GameConstants::equipment_limit, 9);
  EXPECT_EQ(GameConstants::data_version, 1);
  // The two values fill entries 1 and 2, not 0 and 1.
  EXPECT_EQ(Game_Unit::base_resources_online[1], 30);
  EXPECT_EQ(Game_Unit::base_resources_online[2], 10);
  EXPECT_EQ(GameConstants::battle_rules, (std::vector<int32_t>{4, 0, 6}));
  EXPECT_EQ(Game_Battler::damage_variance, variance);
}

TEST_F(GameConstantsTest, AGameResetPutsBackWhatTheConstantsWrote) {
  // The starting values must be noted before Read overwrites them.
  const auto resources = Game_Unit::base_resources_online;
  const int32_t variance = Game_Battler::damage_variance;
  Common::LocalDictionary d;
  d[GameConstants::kSecretsTotalKey] = {"12"};
  d[GameConstants::kBaseResourcesKey] = {"30", "10"};
  d[GameConstants::kBattlerKeys[0]] = {"3"};
  GameConstants::Read(d);
  // Shows that Read did change the value; otherwise the check after the reset would prove nothing.
  ASSERT_EQ(Game_Battler::damage_variance, 3);
  Globals::Reset();
  EXPECT_EQ(GameConstants::secrets_total, 138);
  EXPECT_EQ(Game_Unit::base_resources_online, resources);
  EXPECT_EQ(Game_Battler::damage_variance, variance);
  EXPECT_TRUE(Globals::data_version_text.empty());
}

TEST_F(GameConstantsTest, AMissingBaseResourcesKeyIsReportedByName) {
  Common::LocalDictionary d;
  // One valid key is present, so the error is about the missing key and not about an empty
  // dictionary.
  d[GameConstants::kMaxClassLevelKey] = {"15"};
  try {
    GameConstants::Read(d);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(GameConstants::kBaseResourcesKey), std::string::npos) << e.what();
  }
}

}  // namespace
