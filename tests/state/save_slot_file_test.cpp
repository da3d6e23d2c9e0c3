// The slot stream in the running game: what a save writes, what a load installs, the versioned
// sections at the end, the older folder layout and the fix-ups by version.
#include <algorithm>

#include "data/event.h"
#include "map/game_event.h"
#include "online/game_achievements.h"
#include "online/net_public_data.h"
#include "save_fixture.h"
#include "state/game_patches.h"
#include "state/game_self_switches.h"
#include "state/game_system.h"
#include "state/save_data_base.h"
#include "state/save_load_records.h"
#include "state/self_switch_key.h"
#include "util/binary_writer.h"

namespace {

using LSU = LoadSaveUtilities;

// The slot file with these sections appended (version, body).
std::vector<uint8_t> WithSections(std::vector<uint8_t> bytes, const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& sections) {
  Common::MemoryStream stream(std::move(bytes));
  stream.SetPosition(stream.Length());
  Common::BinaryWriter writer(stream);
  for (const auto& [version, body] : sections) {
    writer.WriteInt32(version);
    writer.WriteInt32(static_cast<int32_t>(body.size()));
    writer.WriteBytes(body.data(), body.size());
  }
  return stream.ToArray();
}

// Where the map's record lies in a slot file of the live state.
std::pair<std::ptrdiff_t, std::ptrdiff_t> MapRecordSpan() {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  SaveDataBase header = LSU::prepareDataBase();
  --Globals::game_system->save_count;
  header.binary_write(writer);
  SaveDataGame::live().binary_write(writer);
  const auto records = save_records::live_records();
  records[0].second->binary_write(writer);
  const std::ptrdiff_t start = stream.Length();
  records[1].second->binary_write(writer);
  return {start, stream.Length()};
}

TEST_F(SaveGameTest, ASaveLoadAndSecondSaveWriteTheSameFileButForTheSaveTime) {
  Play();
  LSU::save_temp();
  const std::vector<uint8_t> first = Bytes(TempFile());
  Globals::game_variables->set_Item(10, 1);
  LSU::load_complete(TempFile());
  EXPECT_EQ(Globals::game_variables->get_Item(10), 3);
  EXPECT_EQ(Globals::game_party->gold, 345);
  EXPECT_EQ(Globals::game_variables->get_game_version(), LSU::kCurrentVersion);
  // The save counter counts saves: step it back so that the second save writes the same count.
  --Globals::game_system->save_count;
  LSU::save_temp();
  std::vector<uint8_t> second = WithoutSaveTime(Bytes(TempFile()));
  std::vector<uint8_t> expected = WithoutSaveTime(first);
  ASSERT_EQ(second.size(), expected.size());
  // Loading works the map's camera bounds out again from its camera areas, where the first save
  // still held the empty bounds of a map not yet updated: the map's span is left out here.
  const auto [map_start, map_end] = MapRecordSpan();
  std::fill(second.begin() + map_start, second.begin() + map_end, 0);
  std::fill(expected.begin() + map_start, expected.begin() + map_end, 0);
  const auto differ = std::mismatch(second.begin(), second.end(), expected.begin());
  EXPECT_EQ(differ.first, second.end()) << "first difference at byte " << (differ.first - second.begin());
}

TEST_F(SaveGameTest, TheHeaderPreviewsTheParty) {
  const int32_t count_before = Globals::game_system->save_count;
  Globals::game_variables->set_Item(10, 12);
  const SaveDataBase header = LSU::prepareDataBase();
  LSU::prepareDataBase();
  EXPECT_EQ(Globals::game_system->save_count, count_before + 2);
  const auto members = Globals::game_party->get_actor_members();
  ASSERT_EQ(header.member_classes.size(), members.size());
  EXPECT_EQ(header.zeros, std::vector<int32_t>(members.size(), 0));
  EXPECT_EQ(header.member_classes[0], LSU::kClassTextPrefix + std::to_string(members[0]->get_class_id()));
  EXPECT_EQ(header.member_levels[0], members[0]->get_level());
  EXPECT_EQ(header.chapter, 7);
  Globals::game_variables->set_Item(10, 0);
  EXPECT_EQ(LSU::prepareDataBase().chapter, 1);
}

TEST_F(SaveGameTest, UnknownSectionsSurviveAndImplausibleOnesEndTheBlock) {
  LSU::save_temp();
  const std::vector<uint8_t> kept(12, 0x5A);
  Write(TempFile(), WithSections(Bytes(TempFile()), {{2650, kept}, {1500, {1, 2, 3}}, {2700, {9}}}));
  LSU::load_complete(TempFile());
  const auto& unknown = Globals::game_patches->unknown_sections();
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_EQ(unknown.at(2650), kept);
  EXPECT_EQ(Globals::game_patches->last_version(), 1500);
  LSU::save_temp();
  // Written back after the nine known sections, byte for byte.
  const std::vector<uint8_t> saved = Bytes(TempFile());
  const std::vector<uint8_t> tail = WithSections({}, {{2650, kept}});
  ASSERT_GE(saved.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), saved.end() - static_cast<std::ptrdiff_t>(tail.size())));
}

TEST_F(SaveGameTest, ASectionLongerThanItsBodyIsSkippedByItsLength) {
  LSU::save_temp();
  // A file whose block ends in a padded empty section, then an unknown one.
  std::vector<uint8_t> bytes = Bytes(TempFile());
  bytes = WithSections(bytes, {{2190, std::vector<uint8_t>(7, 0xEE)}, {2655, {4, 5}}});
  Write(TempFile(), bytes);
  LSU::load_complete(TempFile());
  EXPECT_EQ(Globals::game_patches->unknown_sections().at(2655), (std::vector<uint8_t>{4, 5}));
}

TEST_F(SaveGameTest, TheAnalyticsNumberIsDrawnOnceAndKept) {
  RPG::AccountData& account = RPG::Preferences::get_instance()->account;
  account.analytics_number = 0;
  LSU::save_temp();
  const int32_t drawn = account.analytics_number;
  EXPECT_GE(drawn, 0);
  LSU::save_temp();
  account.analytics_number = 0;
  LSU::load_complete(TempFile());
  EXPECT_EQ(account.analytics_number, drawn);
}

TEST_F(SaveGameTest, TheFolderLayoutLoadsAndAFolderSaveReplacesTheOldFolder) {
  Play();
  const std::string folder = "folder_save";
  Write(folder + "/stale", {1});
  LSU::save_string(folder);
  EXPECT_FALSE(Saves().FileExists(folder + "/stale"));
  Globals::game_variables->set_Item(10, 1);
  Globals::game_party->gold = 0;
  LSU::load_string(folder);
  EXPECT_EQ(Globals::game_variables->get_Item(10), 3);
  EXPECT_EQ(Globals::game_party->gold, 345);
  EXPECT_EQ(Globals::game_variables->get_game_version(), LSU::kCurrentVersion);
}

TEST_F(SaveGameTest, FixUpsApplyByTheirVersionThresholds) {
  // Saves up to 2486 kept the save point's tile-map indexes at 1041 on: they move to 1000.
  for (const auto& [version, moved] : {std::pair{2486, true}, std::pair{2487, false}}) {
    Globals::game_variables->set_Item(1000, 0);
    Globals::game_variables->set_Item(1041, 7);
    Globals::game_variables->set_Item(18, version);
    LSU::save_temp();
    LSU::load_complete(TempFile());
    EXPECT_EQ(Globals::game_variables->get_Item(1000) == 7, moved) << version;
  }
  // Old folder saves kept found secrets in variables.
  const SelfSwitchKey secret(182, 96, u'A');
  for (const auto& [version, fixed] : {std::pair{2539, true}, std::pair{2540, false}}) {
    Globals::game_self_switches = std::make_shared<Game_SelfSwitches>();
    Globals::game_variables->set_Item(245, 20);
    Globals::game_variables->set_Item(18, version);
    LSU::save_string("old");
    LSU::load_string("old");
    EXPECT_EQ(Globals::game_self_switches->getData(secret), fixed) << version;
  }
}

TEST_F(SaveGameTest, SavesWithoutAVersionPutThePlayerOnTheMarkerEvent) {
  for (const auto& [version, moved] : {std::pair{0, true}, std::pair{1, false}}) {
    Globals::game_player->transferring = false;
    Globals::game_variables->set_Item(18, version);
    LSU::save_temp();
    LSU::begin_loading(TempFile());
    RPG::Event marker;
    marker.id = 900;
    marker.x = 3;
    marker.y = 4;
    marker.name = LSU::kMarkerEventName;
    Globals::game_map->add_event(marker);
    LSU::fix_player_position();
    EXPECT_EQ(Globals::game_player->get_transfer(), moved) << version;
  }
}

TEST_F(SaveGameTest, OtherSlotsAchievementsAreReadWithoutTouchingThePublicRecord) {
  EXPECT_TRUE(LSU::loadPerLocalSyncAchiev("").empty());
  Game_Achievements::fixed_list = {{1, 5, 3, "first", 0}};
  Globals::game_achievements = std::make_shared<Game_Achievements>();
  for (int32_t slot : {2, 0}) {
    Globals::game_achievements->SetSteps(1, slot + 1);
    LSU::save_new(LSU::account_folder(), LSU::kTemporaryKind, slot);
  }
  const Net_PublicData* own = Globals::net_public_data.get();
  const auto tables = LSU::loadPerLocalSyncAchiev("");
  Game_Achievements::fixed_list.clear();
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0]->get_Item(1)->steps, 1);
  EXPECT_EQ(tables[1]->get_Item(1)->steps, 3);
  EXPECT_EQ(Globals::net_public_data.get(), own);
}

}  // namespace
