// Gameplay checkpoints: the snapshot of a small party, one checkpoint per id, the battle counts
// and times against the earlier checkpoints, the observed switches and variables, both records
// byte for byte, and the record of checkpoint times that a stream may lack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application_utilities.h"
#include "app/game_constants.h"
#include "data/usable_item.h"
#include "party_fixture.h"
#include "save_fixture.h"
#include "state/game_patches.h"
#include "state/game_analitics.h"
#include "state/party_stats.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/clock.h"
#include "util/io_errors.h"
#include "util/memory_stream.h"

namespace {

using InfoCheckpoint = Game_Analitics::InfoCheckpoint;
using Pairs = Common::OrderedMap<int32_t, int32_t>;

constexpr int32_t kSkillItem = 230;
constexpr int32_t kSkillCode = 1006;

std::vector<uint8_t> Written(const Game_Analitics& analytics) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  analytics.binary_write(writer);
  return stream.ToArray();
}

class AnalyticsTest : public PartyMapFixture {
 protected:
  void SetUp() override {
    PartyMapFixture::SetUp();
    Common::Time::Update();
    for (int32_t id = 1; id <= 240; ++id) {
      auto item = std::make_unique<RPG::Item>("item" + std::to_string(id), 0);
      item->id = id;
      Globals::data_items.push_back(std::move(item));
    }
    Globals::data_items[kSkillItem - 1]->int_m = kSkillCode;
  }
  void TearDown() override {
    Globals::data_items.clear();
    Common::Time::Reset();
    PartyMapFixture::TearDown();
  }

  Party_Stats& stats() { return *party().party_stats; }
  // The battle counts of the party's statistics, as totals.
  void Battles(int32_t fought, int32_t won, int32_t fled) {
    stats().set_battles_fought(fought);
    stats().set_battles_won(won);
    stats().set_battles_fled(fled);
  }
  // Play time by kind of scene, in milliseconds.
  void Times(int64_t menus, int64_t battle, int64_t dialogues, int64_t map) {
    stats().set_time_spent_in_menus(menus);
    stats().set_time_spent_in_battle(battle);
    stats().set_time_spent_in_dialogues(dialogues);
    stats().set_time_spent_in_map(map);
  }

  Game_Analitics analytics;
};

TEST_F(AnalyticsTest, ACheckpointRecordsTheParty) {
  AddAll({1, 2});
  Globals::game_actors->get_Item(1)->set_level(3);
  Globals::game_actors->get_Item(2)->set_level(6);
  // Hero 1 owns the unlock items of classes 1 and 2; class 3 has a blank name.
  party().items = {{181, 1}, {182, 1}, {221, 3}, {225, 0}, {kSkillItem, 1}};
  party().gold = 500;
  party().max_counts = {{1, 50}, {6, 9999}, {7, 5}};
  Globals::data_classes[2]->name = "  ";
  Game_Class& first = *Globals::game_classes->get_Item(1);
  first.learned_skills = {kActive1, kActive2};
  first.change_active_slots() = {Game_Class_Slot(Game_Class_Slot::Active, 1),
                                 Game_Class_Slot(Game_Class_Slot::Active, 3),
                                 Game_Class_Slot(Game_Class_Slot::Active, 1)};
  first.change_active_slots()[0].skill_id = kActive2;
  first.change_active_slots()[1].skill_id = kActive5;  // a slot not open yet
  first.change_passive_slots().clear();
  first.change_item_slots().clear();
  variables().set_Item(7, 12);
  Battles(10, 7, 1);
  Times(180000, 125000, 60000, 300000);
  analytics.ObserveSw(5);
  analytics.ObserveSw(6);
  analytics.ObserveSw(5);
  analytics.ObserveVar(8);
  analytics.ObserveVar(9);
  switches().set_Item(5, true);
  variables().set_Item(8, 42);

  analytics.Checkpoint(1);

  ASSERT_EQ(analytics.checkpoints().size(), 1u);
  const InfoCheckpoint& c = analytics.checkpoints().at(1);
  EXPECT_EQ(c.id, 1);
  // Ten classes for each of the four heroes, less the nameless one.
  EXPECT_EQ(c.classes.size(), 39u);
  EXPECT_FALSE(c.classes.contains(3));
  const auto& one = c.classes.at(1);
  EXPECT_TRUE(one.in_use);
  EXPECT_TRUE(one.unlocked);
  EXPECT_EQ(one.level, 1.0f);
  EXPECT_EQ(one.equipment_tier, party().get_equip_tier(1));
  EXPECT_EQ(one.equipped_skills, (std::vector<int32_t>{kActive2}));
  EXPECT_EQ(one.known_skills, (std::vector<int32_t>{kActive1, kActive2, kSkillCode}));
  EXPECT_TRUE(c.classes.at(2).unlocked);
  EXPECT_FALSE(c.classes.at(2).in_use);
  EXPECT_TRUE(c.classes.at(11).in_use);
  EXPECT_FALSE(c.classes.at(11).unlocked);
  EXPECT_EQ(c.average_level, 4.5f);
  EXPECT_EQ(c.secrets, 12);
  EXPECT_EQ(c.battles_fought, 10);
  EXPECT_EQ(c.battles_won, 7);
  EXPECT_EQ(c.fought_not_won, 3);
  EXPECT_EQ(c.battles_fled, 1);
  EXPECT_EQ(c.party_values, (Pairs{{6, 500}, {221, 3}, {225, 0}, {kSkillItem, 1}}));
  EXPECT_EQ(c.party_maxima, (Pairs{{1, 50}, {6, 9999}}));
  // 665 seconds of play; 3, 2 and 1 whole minutes in menus, battle and dialogues.
  EXPECT_EQ(c.play_time, 11);
  EXPECT_EQ(c.menu_time, 3);
  EXPECT_EQ(c.battle_time, 2);
  EXPECT_EQ(c.dialogue_time, 1);
  // The first checkpoint's deltas are its times, its previous versions the current ones.
  EXPECT_EQ(c.play_time_delta, 11);
  EXPECT_EQ(c.menu_time_delta, 3);
  EXPECT_EQ(c.battle_time_delta, 2);
  EXPECT_EQ(c.dialogue_time_delta, 1);
  EXPECT_EQ(c.switches_on, (std::vector<int32_t>{5}));
  EXPECT_EQ(c.variables, (Pairs{{8, 42}}));
  EXPECT_EQ(c.content_version, GameConstants::data_version);
  EXPECT_EQ(c.previous_content_version, GameConstants::data_version);
  EXPECT_EQ(c.game_version, ApplicationUtilities::kVersion);
  EXPECT_EQ(c.previous_game_version, ApplicationUtilities::kVersion);
  EXPECT_EQ(c.time, Common::Time::systemClock().now().ToUnixTimeSeconds());
  EXPECT_FALSE(analytics.developer());
  // The observed lists start again.
  EXPECT_TRUE(analytics.observed_switches().empty());
  EXPECT_TRUE(analytics.observed_variables().empty());
}

TEST_F(AnalyticsTest, LaterCheckpointsCountFromTheEarlierOnes) {
  AddAll({1});
  Battles(10, 7, 1);
  Times(60000, 0, 0, 60000);
  analytics.Checkpoint(1);
  Battles(15, 11, 1);
  Times(120000, 60000, 0, 300000);
  analytics.Checkpoint(2);
  const InfoCheckpoint& second = analytics.checkpoints().at(2);
  EXPECT_EQ(second.battles_fought, 5);
  EXPECT_EQ(second.battles_won, 4);
  EXPECT_EQ(second.fought_not_won, 1);
  EXPECT_EQ(second.battles_fled, 0);
  EXPECT_EQ(second.play_time_delta, 8 - 2);
  EXPECT_EQ(second.menu_time_delta, 1);
  EXPECT_EQ(second.battle_time_delta, 1);
  EXPECT_EQ(second.dialogue_time_delta, 0);
  EXPECT_EQ(analytics.sommaCumulativaCkPrecedenti().battles_fought, 15);
  EXPECT_EQ(analytics.sommaCumulativaCkPrecedenti().battles_won, 11);
  EXPECT_EQ(analytics.sommaCumulativaCkPrecedenti().battles_fled, 1);

  // Totals below the sums (statistics of another episode) count as none.
  Battles(12, 3, 0);
  analytics.Checkpoint(7);
  const InfoCheckpoint& seventh = analytics.checkpoints().at(7);
  EXPECT_EQ(seventh.battles_fought, 0);
  EXPECT_EQ(seventh.battles_won, 0);
  EXPECT_EQ(seventh.battles_fled, 0);
  // Against the checkpoint of the highest id, whatever order they came in.
  analytics.Checkpoint(4);
  EXPECT_EQ(analytics.checkpoints().at(4).play_time_delta, 0);
  EXPECT_EQ(analytics.checkpoints().at(4).previous_game_version, ApplicationUtilities::kVersion);
}

TEST_F(AnalyticsTest, ACheckpointIsTakenOnceAndDeveloperModeSticks) {
  AddAll({1});
  Battles(3, 2, 0);
  analytics.Checkpoint(3);
  // A checkpoint other than 1 with none before it has nothing to take its versions from.
  EXPECT_EQ(analytics.checkpoints().at(3).previous_game_version, 0);
  analytics.ObserveVar(8);
  Battles(9, 9, 0);
  switches().set_Item(Game_Analitics::kDeveloperSwitch, true);
  analytics.Checkpoint(3);
  EXPECT_EQ(analytics.checkpoints().size(), 1u);
  EXPECT_EQ(analytics.checkpoints().at(3).battles_fought, 3);
  EXPECT_EQ(analytics.observed_variables(), (std::vector<int32_t>{8}));
  EXPECT_TRUE(analytics.developer());
  switches().set_Item(Game_Analitics::kDeveloperSwitch, false);
  analytics.Checkpoint(4);
  EXPECT_TRUE(analytics.developer());
}

TEST_F(AnalyticsTest, TheRecordsHoldTheirLayoutAndRoundTrip) {
  // The version-2480 record of one checkpoint with one class, written field by field.
  Common::MemoryStream stream;
  Common::BinaryWriter w(stream);
  w.WriteInt32(1);                    // checkpoints
  w.WriteInt32(4);                    // id
  w.WriteInt32(1);                    // classes
  w.WriteInt32(12);                   // class id
  w.WriteBoolean(true);               // in use
  w.WriteBoolean(false);              // unlocked
  w.WriteSingle(3.0f);                // level
  w.WriteSingle(1.5f);                // equipment tier
  w.WriteInt32(1), w.WriteInt32(77);  // equipped skills
  w.WriteInt32(2), w.WriteInt32(77), w.WriteInt32(78);  // known skills
  w.WriteSingle(2.5f);                                   // average level
  for (int32_t v : {9, 8, 6, 2, 1}) w.WriteInt32(v);     // secrets, fought, won, not won, fled
  w.WriteInt32(1), w.WriteInt32(6), w.WriteInt32(300);   // party values
  w.WriteInt32(0);                                       // party maxima
  for (int32_t v : {20, 5, 4, 3, 10, 2, 1, 1}) w.WriteInt32(v);  // times and deltas
  w.WriteInt32(1), w.WriteInt32(33);                             // switches on
  w.WriteInt32(1), w.WriteInt32(44), w.WriteInt32(-2);           // variables
  for (int32_t v : {5, 6, 2700, 2760}) w.WriteInt32(v);          // versions
  w.WriteInt32(3), w.WriteInt32(50), w.WriteInt32(51), w.WriteInt32(50);  // observed switches
  w.WriteInt32(1), w.WriteInt32(60);                                       // observed variables
  // The version-2507 record.
  for (int32_t v : {2507, 2760, 6, 1, 4, 1700000000}) w.WriteInt32(v);
  w.WriteBoolean(true);
  w.WriteInt32(2507);
  const std::vector<uint8_t> bytes = stream.ToArray();

  Common::MemoryStream source(bytes);
  Common::BinaryReader reader(source);
  analytics.binary_read(reader);
  const InfoCheckpoint& c = analytics.checkpoints().at(4);
  const auto& info = c.classes.at(12);
  EXPECT_TRUE(info.in_use);
  EXPECT_FALSE(info.unlocked);
  EXPECT_EQ(info.equipment_tier, 1.5f);
  EXPECT_EQ(info.known_skills, (std::vector<int32_t>{77, 78}));
  EXPECT_EQ(c.average_level, 2.5f);
  EXPECT_EQ(c.fought_not_won, 2);
  EXPECT_EQ(c.party_values, (Pairs{{6, 300}}));
  EXPECT_EQ(c.dialogue_time, 3);
  EXPECT_EQ(c.play_time_delta, 10);
  EXPECT_EQ(c.variables, (Pairs{{44, -2}}));
  EXPECT_EQ(c.previous_game_version, 2700);
  EXPECT_EQ(c.time, 1700000000);
  // A written-down list that repeats an id keeps it once.
  EXPECT_EQ(analytics.observed_switches(), (std::vector<int32_t>{50, 51}));
  EXPECT_EQ(analytics.observed_variables(), (std::vector<int32_t>{60}));
  EXPECT_TRUE(analytics.developer());
  EXPECT_EQ(analytics.content_version(), 6);

  // Written back, the only change is the repeated observed switch; read again, byte for byte.
  const std::vector<uint8_t> written = Written(analytics);
  Game_Analitics again;
  Common::MemoryStream copy(written);
  Common::BinaryReader copy_reader(copy);
  again.binary_read(copy_reader);
  EXPECT_EQ(Written(again), written);
  EXPECT_EQ(written.size(), bytes.size() - sizeof(int32_t));
}

TEST_F(AnalyticsTest, ACheckpointTakenInPlayRoundTrips) {
  AddAll({1, 2});
  party().gold = 77;
  Battles(4, 3, 1);
  analytics.ObserveSw(5);
  switches().set_Item(5, true);
  analytics.Checkpoint(1);
  analytics.Checkpoint(2);
  analytics.ObserveVar(9);
  const std::vector<uint8_t> written = Written(analytics);
  Game_Analitics read;
  Common::MemoryStream stream(written);
  Common::BinaryReader reader(stream);
  read.binary_read(reader);
  EXPECT_EQ(Written(read), written);
  EXPECT_EQ(read.checkpoints().at(1).time, analytics.checkpoints().at(1).time);
  EXPECT_EQ(read.observed_variables(), (std::vector<int32_t>{9}));
}

TEST_F(AnalyticsTest, TheTimesRecordIsReadOnlyWhereItIs) {
  // Another record follows: the reader steps back and leaves everything as it was.
  {
    Common::MemoryStream stream;
    Common::BinaryWriter writer(stream);
    writer.WriteInt32(2590);
    writer.WriteBoolean(true);
    stream.SetPosition(0);
    Common::BinaryReader reader(stream);
    analytics.binary_read_v2507(reader);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(analytics.game_version(), 0);
  }
  // At the end (one byte or none left) nothing is read.
  for (size_t left : {0u, 1u}) {
    Common::MemoryStream stream(std::vector<uint8_t>(left, 0));
    Common::BinaryReader reader(stream);
    analytics.binary_read_v2507(reader);
    EXPECT_EQ(stream.Position(), 0) << left;
  }
  // A time for a checkpoint the table lacks is a damaged record.
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  for (int32_t v : {2507, 2760, 1, 1, 9, 100}) writer.WriteInt32(v);
  writer.WriteBoolean(false);
  writer.WriteInt32(2507);
  stream.SetPosition(0);
  Common::BinaryReader reader(stream);
  EXPECT_THROW(analytics.binary_read_v2507(reader), Common::FormatError);
}

TEST_F(SaveGameTest, CheckpointsTravelWithTheSave) {
  Game_Analitics& analytics = *Globals::game_analitics;
  analytics.ObserveSw(5);
  Globals::game_switches->set_Item(5, true);
  analytics.Checkpoint(1);
  analytics.ObserveVar(9);
  const std::vector<uint8_t> expected = Written(analytics);
  LoadSaveUtilities::save_temp();
  Globals::game_analitics = std::make_shared<Game_Analitics>();
  LoadSaveUtilities::load_complete(TempFile());
  EXPECT_EQ(Written(*Globals::game_analitics), expected);
  EXPECT_EQ(Globals::game_analitics->checkpoints().at(1).switches_on, (std::vector<int32_t>{5}));
}

TEST_F(SaveGameTest, SavesFromBeforeCheckpointsLoadWithoutThem) {
  // Such a save carries only the analytics number in section 2480 and nothing in section 2507;
  // the particle option after them must still be read as a section.
  Common::MemoryStream block;
  Common::BinaryWriter writer(block);
  for (int32_t v : {2480, 4, 1234, 2507, 0, 2590, 1}) writer.WriteInt32(v);
  writer.WriteBoolean(true);
  block.SetPosition(0);
  Common::BinaryReader reader(block);
  Game_patches patches;
  patches.binary_read(reader);
  EXPECT_EQ(RPG::Preferences::get_instance()->account.analytics_number, 1234);
  EXPECT_TRUE(Globals::game_analitics->checkpoints().empty());
  EXPECT_EQ(patches.last_version(), 2590);
  EXPECT_TRUE(patches.unknown_sections().empty());
}

}  // namespace
