#include "samplegame/sample_interiors.h"

#include <utility>

#include "render/tile_quarters.h"
#include "samplegame/sample_arena_events.h"
#include "samplegame/sample_arena_hub.h"
#include "samplegame/sample_harbour_map.h"
#include "samplegame/sample_map_rules.h"

namespace samplegame {

namespace {

using TileQuarters::kA2Start;
using TileQuarters::kA4Start;
using TileQuarters::kKindIds;

// Auto-tile kinds (shape 0) of the rooms: the ground sheet's sand, stone, planks and carpet, and
// the wall sheet's top (seen from above, round the room) and its side (the back wall).
constexpr int32_t kSand = kA2Start + 2 * kKindIds;
constexpr int32_t kStone = kA2Start + 4 * kKindIds;
constexpr int32_t kPlanks = kA2Start + 5 * kKindIds;
constexpr int32_t kCarpet = kA2Start + 6 * kKindIds;
constexpr int32_t kWallTop = kA4Start;
constexpr int32_t kWallSide = kHouseWallTile;

constexpr int32_t kTown = 1;
constexpr int32_t kFacingDown = 2, kFacingUp = 8;

// Fills the cells from (x0, y0) to (x1, y1), both included.
void Fill(RPG::Map& map, int32_t layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t tile) {
  for (int32_t x = x0; x <= x1; ++x)
    for (int32_t y = y0; y <= y1; ++y) map.data.set(x, y, layer, tile);
}

// A room from `left` to `right`: wall tops all round, the back wall in rows 1 and 2, the floor
// below it down to the row above the bottom one, and the door out in the middle of the bottom row.
// Encounters never happen inside: the rooms have no troops.
RPG::Map Room(int32_t left, int32_t right, int32_t floor) {
  RPG::Map map(kInteriorWidth, kInteriorHeight);
  map.DigestParameters();
  map.encounter_step = 30;
  Fill(map, 0, 0, 0, kInteriorWidth - 1, kInteriorHeight - 1, kWallTop);
  Fill(map, 0, left, 1, right, 2, kWallSide);
  Fill(map, 0, left, 3, right, kInteriorDoorY - 1, floor);
  map.data.set(kInteriorDoorX, kInteriorDoorY, 0, floor);
  return map;
}

// Once the ground is laid: every auto-tile takes its edges, and the door is drawn in the bottom
// wall where the party leaves.
void Finish(RPG::Map& map) {
  ShapeAutotiles(map);
  map.data.set(kInteriorDoorX, kInteriorDoorY, 1, kDoorTile);
}

// Stepping on the room's door takes the party out onto the town tile below the house's door,
// facing away from it.
RPG::Event WayOut(int32_t town_door_x, int32_t town_door_y) {
  return MakeEvent(1, "Door", kInteriorDoorX, kInteriorDoorY, "",
                   {Command(kTransferPlayer, 0, {int32_t{0}, kTown, town_door_x, town_door_y + 1, kFacingDown})}, 1);
}

}  // namespace

RPG::Map ShopInterior(Commands goods) {
  constexpr int32_t kLeft = 3, kRight = 13;
  RPG::Map map = Room(kLeft, kRight, kPlanks);
  // A red runner from the door to the counter.
  Fill(map, 0, kInteriorDoorX - 1, kShopkeeperY + 3, kInteriorDoorX + 1, kInteriorDoorY - 1, kCarpet);
  Finish(map);
  // Shelves of goods against the back wall on both sides of the shopkeeper.
  Fill(map, 1, kLeft + 1, 3, kShopkeeperX - 2, 3, kShelfTile);
  Fill(map, 1, kShopkeeperX + 2, 3, kRight - 1, 3, kShelfTile);
  // The counter before him, closed at both ends so that nobody walks round it.
  Fill(map, 0, kShopkeeperX - 3, kShopkeeperY + 1, kShopkeeperX + 3, kShopkeeperY + 1, kCounterTile);
  for (int32_t x : {kShopkeeperX - 3, kShopkeeperX + 3}) map.data.set(x, kShopkeeperY, 0, kCounterTile);
  map.events.add(1, WayOut(kShopDoorX, kShopDoorY));
  map.events.add(2, MakeEvent(2, "Shopkeeper", kShopkeeperX, kShopkeeperY, "npc_shop", std::move(goods)));
  return map;
}

RPG::Map ArenaHallInterior() {
  constexpr int32_t kLeft = 1, kRight = 15;
  RPG::Map map = Room(kLeft, kRight, kStone);
  // The ring of sand where the bouts are fought, in the middle of the hall, and a carpet along the
  // back wall where the arena's people stand out from the grey stone.
  Fill(map, 0, kInteriorDoorX - 3, 6, kInteriorDoorX + 3, 10, kSand);
  Fill(map, 0, kLeft + 1, 3, kRight - 1, kArenaMasterY, kCarpet);
  Finish(map);
  // Benches for the onlookers on both sides of the ring, banners on the back wall.
  for (int32_t y : {7, 9}) {
    Fill(map, 1, kLeft + 1, y, kLeft + 2, y, kBenchTile);
    Fill(map, 1, kRight - 2, y, kRight - 1, y, kBenchTile);
  }
  for (int32_t x : {kLeft + 1, kLeft + 5, kRight - 5, kRight - 1}) map.data.set(x, 1, 1, kBannerTile);
  map.events.add(1, WayOut(kArenaHallDoorX, kArenaHallDoorY));
  for (RPG::Event event : {ArenaMaster(), LadderBoard(), ArenaGate()}) {
    const int32_t id = event.id;
    map.events.add(id, std::move(event));
  }
  return map;
}

}  // namespace samplegame
