// Arena battles replayed headless from their recordings: the same recording always plays the same
// battle, read back from its file form too; the replayed inputs (auto actions, commands, cancelled
// targets, unusable skills) are consumed as the battle scene wrote them; a mutual wipe is a loss;
// and the game's party and troop are back when the emulation ends, whatever happened.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "app/globals.h"
#include "arena/battle_emulator.h"
#include "arena/game_battle_recording.h"
#include "arena/game_emulation_troop.h"
#include "arena/opponent_records.h"
#include "arena/public_data.h"
#include "battle/game_perks.h"
#include "battle/game_battler.h"
#include "battle/game_enemy.h"
#include "data/enemy.h"
#include "data/file_tools.h"
#include "data/usable_item.h"
#include "harness/sample_game_test.h"
#include "arena_test_support.h"
#include "menus/node_menu_debug.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/file_manager_storage_folder.h"
#include "util/log.h"
#include "util/memory_stream.h"
#include "util/random.h"

namespace {

using Recording = Game_BattleRecording;

class BattleEmulatorTest : public harness::SampleGameTest {
 protected:
  void SetUp() override { NewGame(true); }
  void TearDown() override { Game_Troop::online_ranked = false; }

  // Both sides from the sample party; the opponent stands in another order.
  static std::shared_ptr<Recording> Stored(int32_t seed, std::vector<Recording::Entry> entries) {
    auto recording = std::make_shared<Recording>();
    recording->seed = seed;
    recording->opponent_name = "rival";
    recording->own_record = Party();
    recording->opponent_record = Party();
    recording->opponent_record->party_order = {3, 1, 4, 2};
    recording->entries = std::move(entries);
    return recording;
  }
  // The sample party's record; the sample has three heroes, the first stands in for the fourth.
  // Passed through its stored form, as every record the arena fights is.
  static std::shared_ptr<PublicData> Party() {
    auto record = OpponentRecords::own_party_record();
    record->actors.at(3) = record->actors.at(0);
    return arena_test::Stored(*record);
  }
  // Every side-0 turn decided by the auto-battle rules.
  static std::vector<Recording::Entry> AutoTurns(size_t turns) {
    std::vector<Recording::Entry> entries;
    for (size_t i = 0; i < turns; ++i) {
      entries.push_back({Recording::AutoAction, -1});
      entries.push_back({Recording::TargetSelection, 0});
    }
    return entries;
  }
  struct Run {
    BattleEmulationReport report;
    std::vector<std::string> trace;
    size_t read = 0;
  };
  Run Emulate(const std::shared_ptr<Recording>& recording) {
    auto trace = std::make_shared<arena_test::LinesLog>(storage, "emulation.log");
    BattleEmulator emulator(nullptr, recording, trace);
    Run run;
    run.report = emulator.Emulate();
    run.trace = trace->lines;
    run.read = recording->replay_cursor;
    return run;
  }

  FileManager_StorageFolder storage{::testing::TempDir(), false};
};

TEST_F(BattleEmulatorTest, ARecordingPlaysTheSameBattleEveryTimeAndFromItsFile) {
  const auto party = Globals::game_party.slot();
  const auto troop = Globals::game_troop.slot();
  const Run first = Emulate(Stored(77, AutoTurns(2000)));
  EXPECT_TRUE(first.report.failure.empty()) << first.report.failure;
  EXPECT_TRUE(first.report.result == BattleEmulationReport::kWon ||
              first.report.result == BattleEmulationReport::kLost);
  EXPECT_EQ(Globals::game_party.slot(), party);
  EXPECT_EQ(Globals::game_troop.slot(), troop);
  EXPECT_FALSE(Game_Troop::online_ranked);
  ASSERT_GT(first.trace.size(), 4u);

  // Written and read back: the same battle.
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  Stored(77, AutoTurns(2000))->binary_write(writer);
  Common::MemoryStream bytes(stream.ToArray());
  Common::BinaryReader reader(bytes);
  auto read = std::make_shared<Recording>();
  read->binary_read(reader);
  const Run again = Emulate(read);
  EXPECT_EQ(again.report.result, first.report.result);
  EXPECT_EQ(again.read, first.read);
  EXPECT_EQ(again.trace, first.trace);

  // Another seed is another battle.
  EXPECT_NE(Emulate(Stored(78, AutoTurns(2000))).trace, first.trace);
}

TEST_F(BattleEmulatorTest, CancelledTargetsAndUnusableSkillsAreReadAsTheSceneWroteThem) {
  // A skill that costs mana: an arena battle starts without any, so it cannot be used.
  int32_t costly = 0;
  for (const auto& skill : Globals::data_skills)
    if (skill && skill->mp_cost > 0 && skill->for_opponent()) {
      costly = skill->id;
      break;
    }
  ASSERT_GT(costly, 0);
  const auto recording = Stored(5, {});
  // The first foe's battler id: side 0 takes ids 0..3, side 2 follows.
  std::vector<Recording::Entry> entries = {{Recording::ActorCommand, costly},
                                           {Recording::ActorCommand, -1},
                                           {Recording::TargetCancel, 0},
                                           {Recording::ActorCommand, -1},
                                           {Recording::TargetSelection, 4}};
  for (const Recording::Entry& entry : AutoTurns(2000)) entries.push_back(entry);
  recording->entries = entries;
  const Run run = Emulate(recording);
  // Any misread pairs a command with a target step (or the reverse) and stops the replay.
  EXPECT_TRUE(run.report.failure.empty()) << run.report.failure;
  EXPECT_NE(run.report.result, BattleEmulationReport::kUndecided);
  EXPECT_GT(run.read, 5u);
}

TEST_F(BattleEmulatorTest, RunningOutOfInputsEndsUndecidedWithTheGlobalsBack) {
  const auto party = Globals::game_party.slot();
  for (const auto& entries : {std::vector<Recording::Entry>{},
                              std::vector<Recording::Entry>{{Recording::BattleEnd, 1}},
                              std::vector<Recording::Entry>{{Recording::TargetSelection, 0}}}) {
    const Run run = Emulate(Stored(3, entries));
    EXPECT_EQ(run.report.result, BattleEmulationReport::kUndecided);
    EXPECT_FALSE(run.report.failure.empty());
    EXPECT_EQ(Globals::game_party.slot(), party);
    EXPECT_FALSE(Game_Troop::online_ranked);
  }
}

TEST_F(BattleEmulatorTest, AMutualWipeIsALoss) {
  BattleEmulator emulator(nullptr, Stored(1, {}));
  for (Game_Unit* unit : emulator.units)
    for (Game_Battler* member : unit->members()) {
      member->immortal = false;
      member->set_hp(0);
    }
  EXPECT_TRUE(emulator.judge_win_loss());
  EXPECT_EQ(emulator.report.result, BattleEmulationReport::kLost);
  const BattleEmulationReport report = emulator.Emulate();
  EXPECT_EQ(report.result, BattleEmulationReport::kLost);
}

TEST_F(BattleEmulatorTest, EachSideIsBuiltInItsPartyOrderIntoItsOwnEnemyRecords) {
  auto record = Party();
  record->party_order = {3, 1, 4, 2};
  for (int round = 0; round < 2; ++round) {
    Game_EmulationTroop opponent(Game_Unit::kTroopSide, record);
    Game_EmulationTroop own(Game_Unit::kPartySide, record);
    const std::vector<int32_t> ids_by_order = {232, 230, 233, 231};
    ASSERT_EQ(opponent.enemies.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(opponent.enemies[k]->get_enemy_id(), ids_by_order[k]);
      EXPECT_EQ(own.enemies[k]->get_enemy_id(), ids_by_order[k] + 4);
      EXPECT_EQ(opponent.enemies[k]->index, int32_t(k));
    }
    EXPECT_EQ(Globals::data_enemies.at(229)->level, float(record->actors[0].level));
  }
  // Another player's order is mended as the live troop mends it: numbers outside the party and
  // repeats are passed over and the heroes it leaves out follow; a place without a hero (a game of
  // fewer heroes) stands for nobody; a record without any hero builds no side.
  struct Case {
    std::vector<int32_t> order;
    size_t heroes;
    std::vector<int32_t> ids;
  };
  for (const Case& c : {Case{{0, 2, 3, 5}, 4, {231, 232, 230, 233}}, Case{{2, 2, 3, 3}, 4, {231, 232, 230, 233}},
                        Case{{4, 1, 2, 3}, 3, {230, 231, 232}}}) {
    auto mended = Party();
    mended->party_order = c.order;
    if (c.heroes == 3) mended->actors[3] = PublicData::PublicActorData();
    Game_EmulationTroop side(Game_Unit::kTroopSide, mended);
    std::vector<int32_t> ids;
    for (const auto& enemy : side.enemies) ids.push_back(enemy->get_enemy_id());
    EXPECT_EQ(ids, c.ids) << ::testing::PrintToString(c.order);
  }
  for (auto& actor : record->actors) actor = PublicData::PublicActorData();
  EXPECT_THROW(Game_EmulationTroop(Game_Unit::kTroopSide, record), std::invalid_argument);
}

TEST_F(BattleEmulatorTest, ResourcesCountFromTheEntryAfterTheKindAndPerksWidenNothingByDefault) {
  auto record = Party();
  record->equipped_perks = {};
  Game_EmulationTroop side(Game_Unit::kTroopSide, record);
  side.activatePerks();
  for (int32_t id : {1, 2, 3, 4, 6}) EXPECT_EQ(side.resource_max(id), 100) << id;
  EXPECT_EQ(side.resource_max(5), 0);
  side.change_resource(0, 5, false);
  EXPECT_EQ(side.resource_count(1), 5);
  side.change_resource(0, 500, false);
  EXPECT_EQ(side.resource_count(1), 100);
  side.change_resource(0, -900, false);
  EXPECT_EQ(side.resource_count(1), 0);
  EXPECT_EQ(side.resource_count(11), 0);

  for (const auto& enemy : side.enemies) enemy->set_hp(0);
  side.enemies[1]->immortal = true;
  EXPECT_FALSE(side.get_all_dead());
  side.enemies[1]->immortal = false;
  EXPECT_TRUE(side.get_all_dead());
}

TEST_F(BattleEmulatorTest, TheDeveloperPageEmulatesAStoredRecordingToTheSameResult) {
  const std::shared_ptr<FileManager> saves = RPG::FileTools::Saves;
  auto folder = std::make_shared<FileManager_StorageFolder>(::testing::TempDir() + "/developer_saves", false);
  RPG::FileTools::Saves = folder;
  const std::string file = Recording::file_name_for("Rival");
  {
    std::unique_ptr<Common::Stream> stream = folder->OpenStreamWrite(file, Common::FileMode::Create);
    Common::BinaryWriter writer(*stream);
    Stored(77, AutoTurns(2000))->binary_write(writer);
  }
  EXPECT_EQ(Node_Menu_Debug::battle_recording_files(), std::vector<std::string>{file});
  const int32_t result = Node_Menu_Debug::emulate_recording(file);
  EXPECT_EQ(result, Emulate(Stored(77, AutoTurns(2000))).report.result) << "the arena's emulator, the same end";
  EXPECT_EQ(Node_Menu_Debug::emulate_recording("battle_missing.rec"), BattleEmulationReport::kUndecided);
  folder->DeleteFile(file);
  RPG::FileTools::Saves = saves;
}

std::vector<uint8_t> BytesOf(const Recording& recording) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  recording.binary_write(writer);
  return stream.ToArray();
}

std::shared_ptr<Recording> ReadBytes(std::vector<uint8_t> bytes) {
  Common::MemoryStream stream(std::move(bytes));
  Common::BinaryReader reader(stream);
  auto read = std::make_shared<Recording>();
  read->binary_read(reader);
  return read;
}

// What the records do not carry travels behind the events: both ranks (perks draw by them) and the
// perk slots each side fought with (a record whose slots are all empty reads back with the default
// perks). A recording of the first form, which ends with its events, reads as it always did.
TEST_F(BattleEmulatorTest, TheRanksAndThePerksFoughtWithTravelInTheRecordingFile) {
  const auto recording = Stored(9, AutoTurns(3));
  recording->own_record->rank = 17;
  recording->own_record->equipped_perks = {};
  recording->opponent_record->rank = 33;
  recording->opponent_record->equipped_perks = {28, 0, 31};
  const std::vector<uint8_t> bytes = BytesOf(*recording);
  const auto read = ReadBytes(bytes);
  EXPECT_EQ(read->own_record->rank, 17);
  EXPECT_EQ(read->opponent_record->rank, 33);
  EXPECT_EQ(read->own_record->equipped_perks, recording->own_record->equipped_perks);
  EXPECT_EQ(read->opponent_record->equipped_perks, recording->opponent_record->equipped_perks);
  EXPECT_EQ(read->entries, recording->entries);
  EXPECT_EQ(BytesOf(*read), bytes);

  // The first form: everything up to the events.
  const size_t appended = 2 * 4 + 2 * (4 + 4 * PublicData::kPerkSlots);
  const auto old = ReadBytes(std::vector<uint8_t>(bytes.begin(), bytes.end() - appended));
  EXPECT_EQ(old->entries, recording->entries);
  EXPECT_EQ(old->own_record->rank, 0);
  EXPECT_EQ(old->own_record->equipped_perks[0], 1) << "the record's own defaults";
  EXPECT_EQ(old->opponent_record->equipped_perks[2], 31);
}

// Who replays a recording does not matter: its own record comes from its bytes alone, so a short
// or damaged one reads the same for every player, whatever party the game has.
TEST_F(BattleEmulatorTest, TheRecordingsOwnRecordIsReadFromItsBytesAlone) {
  const auto recording = Stored(9, {});
  std::vector<uint8_t> bytes;
  {
    Common::MemoryStream stream;
    Common::BinaryWriter writer(stream);
    writer.WriteInt32(Recording::kRecordVersion);
    writer.WriteInt32(1);
    writer.WriteInt32(9);
    writer.WriteString("rival");
    // The own record in its older form, without actors: messages, pairs, actors, background.
    for (int32_t value : {0, 0, 0, 0}) writer.WriteInt32(value);
    recording->opponent_record->binary_write(writer);
    writer.WriteInt32(0);
    bytes = stream.ToArray();
  }
  ASSERT_FALSE(Globals::game_party->actors.empty());
  Globals::game_party->get_perks().equipPerk(31, 3);
  std::swap(Globals::game_party->actors.front(), Globals::game_party->actors.back());
  const auto read = ReadBytes(bytes);
  EXPECT_TRUE(read->own_record->actors.empty());
  EXPECT_EQ(read->own_record->party_order, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(read->own_record->equipped_perks, (std::array<int32_t, 8>{1, 2, 0, 0, 0, 0, 0, 0}));
}

// A damaged recording opened from the developer page is reported and the game goes on: the page
// answers undecided for one whose sides cannot be built, and whatever it answers for the others.
TEST_F(BattleEmulatorTest, ADamagedRecordingOnTheDeveloperPageIsReportedAndTheGameGoesOn) {
  const std::shared_ptr<FileManager> saves = RPG::FileTools::Saves;
  auto folder = std::make_shared<FileManager_StorageFolder>(::testing::TempDir() + "/damaged_saves", false);
  RPG::FileTools::Saves = folder;
  const std::vector<uint8_t> sound = BytesOf(*Stored(77, AutoTurns(200)));
  std::vector<std::vector<uint8_t>> damaged;
  // Sides that cannot be built: no heroes in the own record, or none in the opponent's.
  for (bool own : {true, false}) {
    const auto recording = Stored(77, AutoTurns(200));
    auto& record = own ? recording->own_record : recording->opponent_record;
    for (auto& actor : record->actors) actor = PublicData::PublicActorData();
    damaged.push_back(BytesOf(*recording));
  }
  // Cut short, and bytes changed here and there.
  for (size_t cut : {size_t{20}, sound.size() / 3, sound.size() / 2}) damaged.emplace_back(sound.begin(), sound.begin() + cut);
  Random flips(5);
  for (int n = 0; n < 40; ++n) {
    std::vector<uint8_t> bytes = sound;
    for (int k = 0; k < 3; ++k) bytes[size_t(flips.Next(int32_t(bytes.size())))] ^= uint8_t(1 + flips.Next(255));
    damaged.push_back(std::move(bytes));
  }
  const auto party = Globals::game_party.slot();
  for (size_t i = 0; i < damaged.size(); ++i) {
    const std::string file = Recording::file_name_for("damaged" + std::to_string(i));
    {
      std::unique_ptr<Common::Stream> stream = folder->OpenStreamWrite(file, Common::FileMode::Create);
      stream->Write(damaged[i].data(), damaged[i].size());
    }
    int32_t result = 0;
    EXPECT_NO_THROW(result = Node_Menu_Debug::emulate_recording(file)) << i;
    if (i < 2) {
      EXPECT_EQ(result, BattleEmulationReport::kUndecided) << i;
    }
    EXPECT_EQ(Globals::game_party.slot(), party) << i;
    EXPECT_FALSE(Game_Troop::online_ranked) << i;
    folder->DeleteFile(file);
  }
  RPG::FileTools::Saves = saves;
}

}  // namespace
