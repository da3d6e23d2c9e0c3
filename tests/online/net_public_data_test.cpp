// The public-record exchange without the server: the save-header block, the published arena
// configuration laid over the own record, the shared values taken from one fair friend, and the
// local file names made from the names the server sends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "arena/game_battle_configurations.h"
#include "data/perk.h"
#include "data/usable_item.h"
#include "online/net_public_data.h"
#include "online/web_services.h"
#include "state/game_variables.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"
#include "util/random.h"

namespace net_public_data_test {

std::vector<uint8_t> Block(const Net_PublicData& data) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  data.binary_write(writer);
  return stream.ToArray();
}

// Reads over a record the caller already has, so a test can see what a block replaces and what it
// leaves alone. The position check makes sure the block is consumed to its last byte.
void ReadInto(Net_PublicData& data, const std::vector<uint8_t>& bytes) {
  Common::MemoryStream stream(bytes);
  Common::BinaryReader reader(stream);
  data.binary_read(reader);
  EXPECT_EQ(stream.Position(), stream.Length());
}

// A record with messages, published values, four heroes, perks and an order.
PublicData FullRecord(int32_t first_value) {
  // The numbers rise by one from first_value, so a value found later tells both the record and the
  // place it came from: 202 is the third value of a record made with 200.
  PublicData record;
  record.messages = {{"hello", 1, 2, 3, -1}};
  for (size_t i = 0; i < Net_PublicData::published_variables.size(); ++i)
    record.shared_variables.emplace_back(Net_PublicData::published_variables[i], first_value + static_cast<int>(i));
  record.actors.resize(PublicData::kActorCount);
  for (int32_t i = 0; i < PublicData::kActorCount; ++i) record.actors[static_cast<size_t>(i)].level = 5;
  record.equipped_perks = {3, 4, 0, 0, 0, 0, 0, 0};
  record.party_order = {2, 1, 4, 3};
  record.setup();
  return record;
}

// The seed 11 matters to the friend-drawing test, which runs a second generator from the same seed
// beside this one.
class NetPublicDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Globals::random = std::make_unique<Random>(11);
    Globals::game_variables = std::make_shared<Game_Variables>();
  }
  void TearDown() override {
    Globals::game_variables.reset();
    Globals::random.reset();
  }
};

TEST_F(NetPublicDataTest, TheSaveBlockKeepsItsSizeOverTenSavesAndABlockWithoutFriendsKeepsThem) {
  Net_PublicData data;
  data.my_data = FullRecord(1);
  data.friends_data["Ann"] = FullRecord(50);
  data.friends_data["Bob"] = FullRecord(0);
  const std::vector<uint8_t> first = Block(data);
  std::vector<uint8_t> bytes = first;
  // Each cycle loads into a fresh object and writes that out again. Comparing with the first
  // bytes, and not with the previous ones, also catches a small change that builds up from save to
  // save.
  for (int cycle = 0; cycle < 10; ++cycle) {
    Net_PublicData loaded;
    ReadInto(loaded, bytes);
    bytes = Block(loaded);
    ASSERT_EQ(bytes, first) << "cycle " << cycle;
  }
  Net_PublicData loaded;
  ReadInto(loaded, first);
  ASSERT_EQ(loaded.friends_data.size(), 2u);
  // Ann's record was made with 50, so her first shared value shows that the friends were not mixed
  // up with each other or with the own record.
  EXPECT_EQ(loaded.friends_data.at("Ann").shared_variables.front().second, 50);
  EXPECT_EQ(loaded.my_data.party_order, (std::vector<int32_t>{2, 1, 4, 3}));

  // A block without friends: the own record is read, the friends in memory stay.
  Net_PublicData alone;
  alone.my_data = FullRecord(9);
  ReadInto(loaded, Block(alone));
  EXPECT_EQ(loaded.my_data.shared_variables.front().second, 9);
  EXPECT_EQ(loaded.friends_data.size(), 2u);
}

TEST_F(NetPublicDataTest, ThePublishedConfigurationSetsPerksBackgroundAndOneRulePerSlottedSkill) {
  SingleBattleConfiguration config;
  config.battleback_id = 12;
  config.perks = {5, 6, 7};
  // Only the hero at index 1 gets a part; the one at index 0 has none and must come through
  // unchanged.
  config.actors[1] = std::make_unique<ActorBattleConfig>();
  ActorBattleConfig& part = *config.actors[1];
  part.class_id = 2;
  part.costume_id = 3;
  // Five slots lead to three rules, for skills 10, 11 and 12 in that order: the 0 is an empty
  // slot, and the 10 among the passive skills repeats one already taken.
  part.active_skills = {10, 0, 11};
  part.passive_skills = {10};
  part.item_skills = {12};
  RPG::Enemy_Action own;
  own.kind = 1;
  own.skill_id = 11;
  own.condition_type = 4;
  // The first entry is empty and the second is the ready-made rule for skill 11, which must be
  // used in place of a generated one.
  part.auto_actions = {std::nullopt, own};

  // The game's database holds the skills and perks the configuration names.
  for (int32_t id = 1; id <= 12; ++id) {
    auto skill = std::make_unique<RPG::Skill>();
    skill->id = id;
    Globals::data_skills.push_back(std::move(skill));
    auto perk = std::make_unique<RPG::Perk>("Perk " + std::to_string(id), id);
    perk->id = id;
    Globals::data_perks.push_back(std::move(perk));
  }
  PublicData record = FullRecord(1);
  // A copy taken before the call, to compare the hero without a part against afterwards.
  const PublicData::PublicActorData untouched = record.actors[0];
  Net_PublicData::ApplyBattleConfigOnPublicData(config, record);
  // The database lists are global and TearDown does not empty them. They are cleared before the
  // checks, as a failing ASSERT would leave the test at once.
  Globals::data_skills.clear();
  Globals::data_perks.clear();
  EXPECT_EQ(record.battleback_id, 12);
  // The three perks replace the record's 3 and 4, and the slots left over are 0.
  EXPECT_EQ(record.equipped_perks, (std::array<int32_t, PublicData::kPerkSlots>{5, 6, 7, 0, 0, 0, 0, 0}));
  const PublicData::PublicActorData& actor = record.actors[1];
  EXPECT_EQ(actor.class_id, 2);
  EXPECT_EQ(actor.costume_id, 3);
  ASSERT_EQ(actor.auto_actions.size(), 3u);
  EXPECT_EQ(actor.auto_actions[0].skill_id, 10);
  EXPECT_EQ(actor.auto_actions[0].int_e, -1);
  EXPECT_EQ(actor.auto_actions[1].condition_type, 4);  // the part's own rule for skill 11
  EXPECT_EQ(actor.auto_actions[2].skill_id, 12);
  // An empty part leaves its hero as the game has it.
  EXPECT_EQ(record.actors[0].class_id, untouched.class_id);
  EXPECT_EQ(record.actors[0].level, untouched.level);
}

TEST_F(NetPublicDataTest, SharedValuesComeFromOneFairFriendPerGroup) {
  Net_PublicData data;
  data.friends_data["Ann"] = FullRecord(100);
  data.friends_data["Bob"] = FullRecord(200);
  // The values from 900 on would give this record away if it were ever drawn, and one invalid hero
  // is enough to make it count as a cheater's.
  PublicData cheat = FullRecord(900);
  cheat.actors[0].invalid = true;
  ASSERT_TRUE(cheat.get_cheater());
  data.friends_data["Cheat"] = cheat;
  // The friend is drawn without the game's generator, which a battle recording replays.
  Random expected(11);
  // The draw is random, so it is repeated to give a wrong choice several chances to show.
  for (int round = 0; round < 8; ++round) {
    data.update_net_variables();
    const int32_t first = Globals::game_variables->get_Item(Net_PublicData::received_variables[0]);
    const int32_t second = Globals::game_variables->get_Item(Net_PublicData::received_variables[1]);
    ASSERT_TRUE(first == 100 || first == 200) << first;
    // The first two variables form one group, so the second value must come from the same friend
    // as the first.
    EXPECT_EQ(second, first + 1);
    // The second group starts at index 2, where a friend's value is two above his first: 202 leads
    // back to 200. That friend may differ from the first group's.
    const int32_t base = Globals::game_variables->get_Item(Net_PublicData::received_variables[2]) - 2;
    ASSERT_TRUE(base == 100 || base == 200) << base;
    for (size_t i = 2; i < Net_PublicData::received_variables.size(); ++i)
      EXPECT_EQ(Globals::game_variables->get_Item(Net_PublicData::received_variables[i]), base + static_cast<int>(i));
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Globals::random->Next(), expected.Next()) << i;
}

TEST_F(NetPublicDataTest, FileNamesFromServerNamesStayInTheirFolderAndApart) {
  // Dots and slashes are escaped, so a name cannot lead to another folder. The percent sign is
  // escaped too, which keeps "a b" and "a%20b" apart. An empty name becomes a lone percent sign,
  // unlike an escaped character, where two hex digits follow.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Aria", "Aria.public"},
      {"../../etc/passwd", "%2E%2E%2F%2E%2E%2Fetc%2Fpasswd.public"},
      {"a b", "a%20b.public"},
      {"a%20b", "a%2520b.public"},
      {"", "%.public"},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(RUVev::WebServices::LocalPublicFile(name), file) << name;
  // Escaping each slash as three characters would make 900, so a long name has to be shortened as
  // well.
  const std::string long_name = RUVev::WebServices::LocalPublicFile(std::string(300, '/'));
  EXPECT_LT(long_name.size(), 64u);
  EXPECT_EQ(long_name.find('/'), std::string::npos);
}

}  // namespace net_public_data_test
