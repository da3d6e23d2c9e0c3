// A saved arena configuration put to use: as the player's published party, as the opponent of a
// test battle, and loaded back onto the party. What the game's database does not know (a damaged
// save, or content that dropped a skill or a perk) is left out wherever a configuration is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "arena/game_battle_configurations.h"
#include "arena/opponent_records.h"
#include "arena/public_data.h"
#include "battle/game_perks.h"
#include "data/usable_item.h"
#include "harness/sample_game_test.h"
#include "online/net_public_data.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace {

constexpr int32_t kUnknown = 9999;

RPG::Enemy_Action SkillRule(int32_t skill_id) {
  RPG::Enemy_Action rule;
  rule.kind = 1;
  rule.skill_id = skill_id;
  return rule;
}

std::vector<uint8_t> BytesOf(const PublicData& record) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  record.binary_write(writer);
  return stream.ToArray();
}

class ConfigurationApplyTest : public harness::SampleGameTest {
 protected:
  void SetUp() override {
    NewGame(true);
    Globals::game_battle_configurations = std::make_shared<Game_BattleConfigurations>();
  }
  void TearDown() override { Game_Troop::online_challenge = false; }

  // A configuration of the party's first hero in its present class, with one skill and one rule
  // the database knows and one of each it does not, and a known and an unknown perk.
  static std::unique_ptr<SingleBattleConfiguration> Mixed() {
    const Game_Actor& hero = *Globals::game_party->get_actor_members().front();
    auto config = std::make_unique<SingleBattleConfiguration>();
    config->name = "mixed";
    config->battleback_id = 292;
    config->perks = {28, kUnknown, 31};
    auto part = std::make_unique<ActorBattleConfig>();
    part->class_id = hero.get_class_id();
    part->active_skills = {1, kUnknown};
    part->passive_skills = {kUnknown};
    part->auto_actions = {SkillRule(kUnknown), SkillRule(1)};
    config->actors[size_t(hero.get_id() - 1)] = std::move(part);
    return config;
  }
};

TEST_F(ConfigurationApplyTest, SkillsAndPerksTheDatabaseLacksAreDroppedWhenAConfigurationIsUsed) {
  ASSERT_FALSE(Game_Perks::find_perk(kUnknown));
  ASSERT_FALSE(Game_Troop::skill_known(kUnknown));
  // Loaded onto the party: the slots stay, empty; the rule goes; the perk slot empties.
  std::unique_ptr<SingleBattleConfiguration> loaded = Mixed();
  loaded->drop_unknown_ids();
  const ActorBattleConfig& part = *loaded->actors[0];
  EXPECT_EQ(loaded->perks, (std::vector<int32_t>{28, 0, 31}));
  EXPECT_EQ(part.active_skills, (std::vector<int32_t>{1, -1}));
  EXPECT_EQ(part.passive_skills, (std::vector<int32_t>{-1}));
  ASSERT_EQ(part.auto_actions.size(), size_t{1});
  EXPECT_EQ(part.auto_actions[0]->skill_id, 1);

  // Applied to the published record: neither reaches it.
  PublicData record = Net_PublicData::generate_public_data_from_local_state();
  Net_PublicData::ApplyBattleConfigOnPublicData(*Mixed(), record);
  EXPECT_EQ(record.equipped_perks[1], 0);
  EXPECT_EQ(record.equipped_perks[2], 31);
  for (const PublicData::PublicActorData& actor : record.actors)
    for (const RPG::Enemy_Action& rule : actor.auto_actions)
      EXPECT_FALSE(rule.get_skill() && rule.skill_id == kUnknown);
}

// The test battle fights the party the configuration publishes: the same record, byte for byte,
// as the one the player's public record becomes with that configuration published.
TEST_F(ConfigurationApplyTest, TheTestBattleFightsThePartyTheConfigurationPublishes) {
  std::unique_ptr<SingleBattleConfiguration> config = Mixed();
  config->is_public = true;
  Globals::game_battle_configurations->configurations[2] = std::move(config);
  Net_PublicData published;
  published.refreshMyData();
  const std::shared_ptr<PublicData> fought = OpponentRecords::from_configuration("2");
  ASSERT_TRUE(fought);
  EXPECT_EQ(BytesOf(*fought), BytesOf(published.my_data));

  // The troop of that test battle is built from it, rules and all.
  Game_Troop::online_challenge = true;
  Globals::game_troop->opponent_key = std::string(Game_Troop::kConfigurationKeyPrefix) + "2";
  Globals::game_troop->setup(Game_Troop::kOnlineTroop);
  ASSERT_FALSE(Globals::game_troop->enemies.empty());
  EXPECT_EQ(BytesOf(*Globals::game_troop->opponent_data), BytesOf(published.my_data));
}

}  // namespace
