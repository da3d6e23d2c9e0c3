#include "samplegame/sample_map_rules.h"

#include <vector>

#include "data/rpg_map.h"
#include "data/short_table.h"
#include "samplegame/sample_database.h"
#include "samplegame/sample_harbour_map.h"
#include "samplegame/sample_vehicles.h"
#include "samplegame/sample_world_data.h"

namespace samplegame {

namespace {

// Passage bits: walk, boat, ship, airship landing (set = blocked), star, bush, counter.
constexpr int32_t kBlockAll = 0x0F;
constexpr int32_t kWater = 0x01 | 0x08;
constexpr int32_t kStar = 0x10;
constexpr int32_t kBush = 0x40;
constexpr int32_t kCounter = 0x80;

// Tile ids of the sample tile set (see sample_world_data.cpp).
constexpr int32_t kGrass = 1536;
constexpr int32_t kFloor = 1552;
constexpr int32_t kWaterTile = 2048;
constexpr int32_t kWall = 8;
constexpr int32_t kTree = 16;

// The day table, and a winter one (variable 49 = 2) on which water is frozen and can be walked.
RPG::ShortTable PassageTable(bool frozen_water) {
  RPG::ShortTable table(kPassageTableSize);
  table.set(0, 0, 0, kStar);  // no tile: the layer below decides
  for (int32_t id : {kWall, kTree}) table.set(id, 0, 0, kBlockAll);
  table.set(kTallGrassTile, 0, 0, kBush);
  table.set(kArchTile, 0, 0, kStar);
  table.set(kFenceTile, 0, 0, 0x01);
  table.set(kCounterTile, 0, 0, kCounter | kBlockAll);
  for (int32_t id : {kWindowTile, kInnSignTile, kShopSignTile, kArenaSignTile, kSignpostTile, kMineSignTile,
                     kShelfTile, kBannerTile, kBenchTile})
    table.set(id, 0, 0, kBlockAll);
  for (int32_t id = 2048; id < 2816; ++id) table.set(id, 0, 0, frozen_water ? 0 : kWater);
  for (int32_t id = 4352; id < kPassageTableSize; ++id) table.set(id, 0, 0, kBlockAll);  // buildings, walls
  AddReedsPassage(table);
  AddTablePassages(table);
  return table;
}

void Fill(RPG::Map& map, int32_t layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t tile) {
  for (int32_t x = x0; x < x1; ++x)
    for (int32_t y = y0; y < y1; ++y) map.data.set(x, y, layer, tile);
}

RPG::Map Ground(int32_t width, int32_t height, int32_t tile) {
  RPG::Map map(width, height);
  map.DigestParameters();
  Fill(map, 0, 0, 0, width, height, tile);
  return map;
}

// A route from its commands, each a move code followed by its integer parameters.
RPG::MoveRoute MakeRoute(const std::vector<std::vector<int32_t>>& commands) {
  RPG::MoveRoute route;
  route.list.clear();
  for (const std::vector<int32_t>& values : commands) {
    RPG::MoveCommand& command = route.list.emplace_back();
    command.code = values.front();
    command.parameters.assign(values.begin() + 1, values.end());
    command.ReverseDigest();
  }
  return route;
}

// An event of one page at the characters' level.
RPG::Event Walker(int32_t id, const std::string& name, int32_t x, int32_t y, const std::string& sheet,
                  int32_t move_type) {
  RPG::Event event;
  event.id = id;
  event.name = name;
  event.x = x;
  event.y = y;
  RPG::Event_Page& page = event.pages[0];
  page.graphic.character_name = sheet;
  page.priority_type = 1;
  page.move_type = move_type;
  page.list = {RPG::EventCommand()};
  return event;
}

// An event drawn as a tile.
RPG::Event TileEvent(int32_t id, const std::string& name, int32_t x, int32_t y, int32_t tile, int32_t priority) {
  RPG::Event event = Walker(id, name, x, y, "", 0);
  event.pages[0].graphic.tile_id = tile;
  event.pages[0].priority_type = priority;
  return event;
}

RPG::Map Meadow() {
  RPG::Map map = Ground(20, 15, kGrass);
  map.scroll_type = 3;
  map.encounter_list = {1};
  Fill(map, 1, 2, 2, 7, 6, kTallGrassTile);
  Fill(map, 0, 12, 9, 16, 13, kWaterTile);
  Fill(map, 1, 12, 9, 16, 10, kFenceTile);  // a fence over the pond
  Fill(map, 1, 8, 7, 11, 8, kFenceTile);    // and one over grass
  Fill(map, 1, 17, 3, 18, 6, kWall);
  map.data.set(17, 4, 2, kArchTile);  // the arch over the wall: still a wall below
  map.data.set(17, 5, 2, kArchTile);
  map.data.set(17, 5, 1, kArchTile);  // the arch's gate: the grass decides
  map.events.add(1, TileEvent(1, "Trapdoor", 5, 10, kWall, 0));
  map.events.add(2, Walker(2, "Sheep", 9, 11, "sheep", 1));
  RPG::Event clone = Walker(3, "clone 2", 3, 12, "", 0);
  map.events.add(3, clone);
  map.events.add(4, TileEvent(4, "Haystack", 6, 10, kWall, 1));
  return map;
}

RPG::Map Hall() {
  RPG::Map map = Ground(40, 30, kFloor);
  map.camera_areas = {{2, 2, 10, 6}, {14, 0, 26, 30}};
  Fill(map, 1, 0, 8, 14, 9, kWall);  // the small room's wall
  Fill(map, 0, 20, 8, 31, 9, kCounterTile);
  Fill(map, 1, 16, 20, 19, 23, kTallGrassTile);  // potted plants

  RPG::Event merchant = Walker(1, "Merchant", 25, 7, "npc_shop", 3);
  merchant.pages[0].move_route = MakeRoute({{17}, {15, 20}, {18}, {15, 20}, {0}});
  map.events.add(1, merchant);
  RPG::Event acrobat = Walker(2, "Acrobat", 20, 14, "npc_child", 3);
  acrobat.pages[0].move_route = MakeRoute({{14, 3, 4}, {15, 10}, {14, -3, -4}, {15, 10}, {0}});
  map.events.add(2, acrobat);
  map.events.add(3, Walker(3, "Page", 6, 4, "npc_elder", 1));
  return map;
}

}  // namespace

void WriteSampleMapRules(const std::string& content_root) {
  WriteRecordArray(content_root, kPassagesFile, std::vector<RPG::ShortTable>{PassageTable(false), PassageTable(true)});
  WriteDatabaseRecord(content_root, kMapsFolder, MapDatabaseName(kMeadowMap), Meadow());
  WriteDatabaseRecord(content_root, kMapsFolder, MapDatabaseName(kHallMap), Hall());
}

}  // namespace samplegame
