// The sample game's maps, map list, common events and item records load through the database
// loaders, write back byte for byte and digest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <variant>

#include <set>

#include "data/common_event.h"
#include "data/equip.h"
#include "data/map_info.h"
#include "data/perk.h"
#include "data/rpg_map.h"
#include "data/usable_item.h"
#include "data/xna_extensions.h"
#include "harness/headless.h"
#include "platform/content_manager.h"
#include "platform/image_io.h"
#include "samplegame/sample_graphics.h"
#include "samplegame/sample_interiors.h"
#include "samplegame/sprite_content.h"
#include "samplegame/sample_database.h"
#include "samplegame/sample_map_rules.h"
#include "samplegame/sample_vehicles.h"
#include "samplegame/sample_world_data.h"
#include "util/file_manager_storage_folder.h"
#include "util/memory_stream.h"

namespace {

class SampleWorldData : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_root_ = platform::TitleContainer::Root();
    samplegame::WriteSampleWorldData(dir_.path());
    platform::TitleContainer::SetRoot(dir_.path());
  }
  void TearDown() override { platform::TitleContainer::SetRoot(saved_root_); }

  std::vector<uint8_t> FileBytes(const std::string& name) {
    return FileManager_StorageFolder(dir_.path(), true).getBytes(name + XnaExtensions::kDatabaseSuffix);
  }

  template <class Record>
  std::vector<std::unique_ptr<Record>> LoadArray(const char* file) {
    const std::string name = std::string(samplegame::kDataFolder) + "/" + file;
    auto records = XnaExtensions::Content_Load_Binary_KR<Record>(name);
    Common::MemoryStream stream;
    Common::BinaryWriter writer(stream);
    BinaryExtensions::binary_write(records, writer);
    EXPECT_EQ(stream.ToArray(), FileBytes(name)) << file;
    return records;
  }

  harness::TempDir dir_;

 private:
  std::string saved_root_;
};

TEST_F(SampleWorldData, MapsLoadWriteBackAndDigestTheirEvents) {
  // The town: nine townsfolk and things, the class mentor, the chronicler, the chat stone, the
  // post box, the shop's and the arena hall's doors, the signpost and the first save point.
  // The field: its fights, shrine, crystal and exits, the milestone that takes a checkpoint, the
  // signpost and the mine's board. The shop: its door and the shopkeeper; the arena hall: its door,
  // the arena master, the ladder board and the arena gate.
  const size_t event_counts[samplegame::kSampleMapCount] = {17, 7, 10, 16, 2, 4};
  for (int32_t i = 0; i < samplegame::kSampleMapCount; ++i) {
    const int32_t id = samplegame::kSampleMapIds[i];
    SCOPED_TRACE(id);
    const std::string name = std::string(samplegame::kMapsFolder) + "/" + samplegame::MapDatabaseName(id);
    RPG::Map map = XnaExtensions::Content_Load_Binary1<RPG::Map>(name);
    Common::MemoryStream stream;
    Common::BinaryWriter writer(stream);
    map.binary_write(writer);
    EXPECT_EQ(stream.ToArray(), FileBytes(name));
    map.DigestParameters();
    EXPECT_EQ(map.events.size(), event_counts[i]);
  }
  RPG::Map town = XnaExtensions::Content_Load_Binary1<RPG::Map>("maps/0/Map001");
  town.DigestParameters();
  EXPECT_EQ(town.width, 30);
  EXPECT_EQ(town.height, 22);
  // The elder: a message of two lines, then the choices.
  const auto& choices = town.events.at(1).pages[0].list[3].parameters;
  EXPECT_EQ(std::get<std::vector<std::string>>(choices.at(0)).size(), 2u);
  EXPECT_EQ(town.events.at(3).pages.size(), 2u);
  // The Greenway's fights: the troop, then whether the party may flee and may lose, as flags.
  RPG::Map field = XnaExtensions::Content_Load_Binary1<RPG::Map>("maps/0/Map003");
  field.DigestParameters();
  for (const auto& [event_id, troop_id, may_flee, may_lose] :
       {std::tuple{1, 3, true, true}, std::tuple{7, 5, false, false}}) {
    SCOPED_TRACE(event_id);
    const auto& list = field.events.at(event_id).pages[0].list;
    const auto battle = std::find_if(list.begin(), list.end(), [](const auto& c) { return c.code == 301; });
    ASSERT_NE(battle, list.end());
    const auto& params = battle->parameters;
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(std::get<int32_t>(params[0]), 0);
    EXPECT_EQ(std::get<int32_t>(params[1]), troop_id);
    EXPECT_EQ(std::get<bool>(params[2]), may_flee);
    EXPECT_EQ(std::get<bool>(params[3]), may_lose);
  }
}

TEST_F(SampleWorldData, DatabaseArraysLoadAndWriteBackByteForByte) {
  const auto infos = LoadArray<RPG::MapInfo>(samplegame::kMapInfosFile);
  ASSERT_EQ(infos.size(), 10u);
  EXPECT_EQ(infos[0], nullptr);
  EXPECT_EQ(infos[1]->name, "Brookvale");
  EXPECT_EQ(infos[samplegame::kShopMap]->name, "Shop");
  EXPECT_EQ(infos[samplegame::kArenaHallMap]->name, "Arena Hall");
  auto common = LoadArray<RPG::CommonEvent>(samplegame::kCommonEventsFile);
  ASSERT_EQ(common.size(), 3u);  // the blessing and the potion
  common[1]->DigestParameters();
  // A message header (face, face index, background, position) and its line.
  ASSERT_GE(common[1]->list.size(), 2u);
  EXPECT_EQ(common[1]->list[0].parameters.size(), 4u);
  EXPECT_EQ(common[1]->list[1].code, 401);
  const auto items = LoadArray<RPG::Item>(samplegame::kItemsFile);
  ASSERT_EQ(items.size(), 238u);  // up to the last class crystal
  EXPECT_EQ(items[6]->name, "Potion");
  EXPECT_TRUE(items[8]->short_name.has_value());
  const auto skills = LoadArray<RPG::Skill>(samplegame::kSkillsFile);
  ASSERT_EQ(skills.size(), 11u);
  EXPECT_EQ(skills[9]->name, "Flee");
  EXPECT_EQ(skills[9]->special_kind(), RPG::Skill::kEscapeKind);
  // The volley is paid with two embers (resource 6), not with mp.
  EXPECT_EQ(skills[10]->resource_item_id, 6);
  EXPECT_EQ(skills[10]->resource_cost, 2);
  // Weapons sit in the id blocks of the classes that wear them: the mage's staves in her starting
  // class's, from 111, the better one second; the ranger's bow in his, from 221.
  const auto weapons = LoadArray<RPG::Weapon>(samplegame::kWeaponsFile);
  ASSERT_EQ(weapons.size(), 221u);
  EXPECT_EQ(weapons[0]->name, "Bronze Sword");
  EXPECT_EQ(weapons[110]->name, "Ash Staff");
  EXPECT_EQ(weapons[111]->name, "Oak Staff");
  EXPECT_EQ(weapons[220]->name, "Hunting Bow");
  // So do armours: the ranger's jerkin among his body pieces, the fencer's helm among the head
  // pieces from 401.
  const auto armours = LoadArray<RPG::Armor>(samplegame::kArmorsFile);
  ASSERT_EQ(armours.size(), 621u);
  EXPECT_EQ(armours[220]->name, "Hide Jerkin");
  EXPECT_EQ(armours[400]->name, "Iron Helm");
  EXPECT_EQ(armours[620]->name, "Ranger's Hood");
  // The perks cover every effect type.
  std::set<int32_t> types;
  for (const auto& perk : LoadArray<RPG::Perk>(samplegame::kPerksFile)) {
    for (const RPG::Perk_PerkEffect& effect : perk->effects) types.insert(effect.type);
  }
  EXPECT_EQ(types.size(), 45u);
  EXPECT_EQ(*types.begin(), 0);
  EXPECT_EQ(*types.rbegin(), 44);
}

// Whether the 24 x 24 cell `index` of a sheet `columns` cells wide holds a picture (some pixel at
// least half opaque).
bool CellDrawn(const platform::Image& sheet, int columns, int32_t index) {
  if (index <= 0) return false;
  const int left = 24 * (index % columns), top = 24 * (index / columns);
  if (left + 24 > sheet.width || top + 24 > sheet.height) return false;
  int alpha = 0;
  for (int y = top; y < top + 24; ++y)
    for (int x = left; x < left + 24; ++x) alpha = std::max<int>(alpha, sheet.rgba[(size_t(y) * sheet.width + x) * 4 + 3]);
  return alpha >= 128;
}

platform::Image SystemPicture(const std::string& root, const char* file) {
  platform::Image image;
  EXPECT_TRUE(platform::LoadImageFile(
      (std::filesystem::path(root) / samplegame::kSystemGraphicsFolder / file).string(), image)) << file;
  return image;
}

// Every good of the town's shop shows a picture of its own in the lists: its icon cell of the
// sample's icon sheet is drawn.
TEST_F(SampleWorldData, EveryShopGoodHasADrawnIcon) {
  samplegame::WriteSampleGraphics(dir_.path());
  const platform::Image icons = SystemPicture(dir_.path(), samplegame::kIconSheetFile);
  std::vector<const RPG::BaseItem*> goods;
  const auto items = LoadArray<RPG::Item>(samplegame::kItemsFile);
  const auto weapons = LoadArray<RPG::Weapon>(samplegame::kWeaponsFile);
  const auto armours = LoadArray<RPG::Armor>(samplegame::kArmorsFile);
  goods.push_back(items.at(6).get());  // the potion
  for (const auto& weapon : weapons)
    if (weapon && !weapon->name.empty()) goods.push_back(weapon.get());
  for (const auto& armour : armours)
    if (armour && !armour->name.empty()) goods.push_back(armour.get());
  for (const RPG::BaseItem* good : goods)
    EXPECT_TRUE(CellDrawn(icons, 16, good->icon_index)) << good->name << " " << good->icon_index;
}

// Every perk shows its picture wherever it is listed: the battle draws it from the icon sheet
// (16 cells a row), the menus, the opponent preview and the results from the rank sheet (10 a
// row), and both hold the same picture in the perk's cell.
TEST_F(SampleWorldData, EveryPerkHasADrawnIconInTheBattleAndInTheMenus) {
  samplegame::WriteSampleGraphics(dir_.path());
  const platform::Image icons = SystemPicture(dir_.path(), samplegame::kIconSheetFile);
  const platform::Image ranks = SystemPicture(dir_.path(), "rank_sheet.png");
  const auto perks = LoadArray<RPG::Perk>(samplegame::kPerksFile);
  ASSERT_GT(perks.size(), 1u);
  for (const auto& perk : perks) {
    if (!perk) continue;
    EXPECT_TRUE(CellDrawn(icons, 16, perk->icon_index)) << perk->name << " in battle, icon " << perk->icon_index;
    EXPECT_TRUE(CellDrawn(ranks, 10, perk->icon_index)) << perk->name << " in the menus, icon " << perk->icon_index;
  }
}

// Each object tile the maps name is a picture of its own: a door is no reed by the lake.
TEST(SampleTiles, TheMapsObjectTilesAreDistinctCells) {
  const std::vector<int32_t> tiles = {samplegame::kTallGrassTile, samplegame::kArchTile,     samplegame::kFenceTile,
                                      samplegame::kReedsTile,     samplegame::kDoorTile,     samplegame::kWindowTile,
                                      samplegame::kInnSignTile,   samplegame::kShopSignTile, samplegame::kArenaSignTile,
                                      samplegame::kSignpostTile,  samplegame::kCaveMouthTile, samplegame::kMineSignTile,
                                      samplegame::kShelfTile,     samplegame::kBannerTile,   samplegame::kBenchTile};
  EXPECT_EQ(std::set<int32_t>(tiles.begin(), tiles.end()).size(), tiles.size());
}

}  // namespace
