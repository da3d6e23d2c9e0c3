#include "samplegame/sample_harbour_map.h"

#include "data/rpg_map.h"
#include "render/tile_quarters.h"
#include "render/tilemap.h"
#include "samplegame/sample_database.h"
#include "samplegame/sample_world_data.h"

namespace samplegame {

namespace {

// First ids (shape 0) of the auto-tile kinds used, and plain tiles of the B sheet.
constexpr int32_t kWater = 2048;                // A1 kind 0
constexpr int32_t kWaterfall = 2048 + 5 * 48;   // A1 kind 5
constexpr int32_t kGrass = 2816;                // A2 kind 0
constexpr int32_t kDirt = 2816 + 1 * 48;        // A2 kind 1
constexpr int32_t kPlanks = 2816 + 5 * 48;      // A2 kind 5
constexpr int32_t kTable = 2816 + 7 * 48;       // A2 kind 7
constexpr int32_t kRoof = 4352;                 // A3 kind 0
constexpr int32_t kWallTop = 5888;              // A4 kind 0 (row 0)
constexpr int32_t kWallSide = 5888 + 8 * 48;    // A4 kind 8 (row 1)
constexpr int32_t kTree = 16;
constexpr int32_t kArch = 32;
constexpr int32_t kSignpost = 9;

constexpr int32_t kWidth = 36, kHeight = 20;

void Fill(RPG::Map& map, int32_t layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t tile) {
  for (int32_t x = x0; x < x1; ++x)
    for (int32_t y = y0; y < y1; ++y) map.data.set(x, y, layer, tile);
}

// The first id of a cell's auto-tile kind; 0 for other tiles.
int32_t KindOf(const RPG::Map& map, int32_t x, int32_t y) {
  const int32_t id = map.data.get(x, y, 0);
  return id >= 2048 ? id - (id - 2048) % 48 : 0;
}

RPG::Event Signpost() {
  RPG::Event event;
  event.id = 1;
  event.name = "Signpost";
  event.x = 18;
  event.y = 15;
  event.static_event = true;
  event.pages[0].graphic.tile_id = kSignpost;
  event.pages[0].priority_type = 0;
  event.pages[0].list = {RPG::EventCommand()};
  return event;
}

RPG::Map Harbour() {
  RPG::Map map(kWidth, kHeight);
  map.DigestParameters();
  Fill(map, 0, 0, 0, kWidth, kHeight, kGrass);
  // The lake, its corners rounded, fed by a fall at its top.
  Fill(map, 0, 20, 4, 32, 12, kWater);
  for (int32_t x : {20, 31})
    for (int32_t y : {4, 11}) map.data.set(x, y, 0, kGrass);
  Fill(map, 0, 24, 1, 26, 4, kWaterfall);
  Fill(map, 0, 0, 14, kWidth, 16, kDirt);
  // The house: wall tops, then the wall side; its plank floor to the right gets the shadows.
  Fill(map, 0, 3, 2, 11, 4, kWallTop);
  Fill(map, 0, 3, 4, 11, 6, kWallSide);
  Fill(map, 0, 11, 2, 17, 9, kPlanks);
  Fill(map, 0, 13, 5, 16, 7, kTable);
  // The shed's roof.
  Fill(map, 0, 3, 9, 9, 12, kRoof);
  ShapeAutotiles(map);
  for (int32_t x = 1; x < kWidth; x += 5) map.data.set(x, 18, 1, kTree);
  map.data.set(30, 15, 2, kArch);
  map.events.add(1, Signpost());
  return map;
}

}  // namespace

void ShapeAutotiles(RPG::Map& map) {
  RPG::ShortTable kinds = map.data;
  const auto same = [&](int32_t x, int32_t y, int32_t kind) {
    if (x < 0 || y < 0 || x >= map.width || y >= map.height) return true;
    const int32_t id = kinds.get(x, y, 0);
    return id >= 2048 && id - (id - 2048) % 48 == kind;
  };
  using namespace TileQuarters;
  for (int32_t x = 0; x < map.width; ++x)
    for (int32_t y = 0; y < map.height; ++y) {
      const int32_t kind = KindOf(map, x, y);
      if (kind == 0) continue;
      const uint8_t open = OpenNeighbours(x, y, [&](int32_t nx, int32_t ny) { return same(nx, ny, kind); });
      int32_t shape = FloorShape(open);
      if (TileMap2D::isTileA3(kind) || (TileMap2D::isTileA4(kind) && ((kind - 5888) / 48 / 8) % 2 == 1)) {
        shape = WallShape(open);
      } else if (kind == kWaterfall) {
        shape = WaterfallShape(open);
      }
      map.data.set(x, y, 0, kind + shape);
    }
}

void AddTablePassages(RPG::ShortTable& passages) {
  // The table kinds of the A2 sheet: every eighth kind from kind 7.
  for (int32_t kind = 7; kind < 32; kind += 8)
    for (int32_t shape = 0; shape < 48; ++shape) passages.set(2816 + kind * 48 + shape, 0, 0, 0x0F);
}

void WriteHarbourMap(const std::string& content_root) {
  WriteDatabaseRecord(content_root, kMapsFolder, MapDatabaseName(kHarbourMap), Harbour());
}

}  // namespace samplegame
