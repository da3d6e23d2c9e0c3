/*
 * Sets where the boat and the airship start and rings the lake with reeds, which stop the boat
 * only where the passage table in use has been through AddReedsPassage.
 */
#include "samplegame/sample_vehicles.h"

#include "data/rpg_map.h"
#include "data/short_table.h"
#include "data/system.h"

namespace samplegame {

namespace {

// Passage bits of a boat and a ship (set = blocked).
constexpr int32_t kBoatAndShipBlocked = 0x02 | 0x04;
constexpr int32_t kGreenway = 3;

}  // namespace

void AddReedsPassage(RPG::ShortTable& table) { table.set(kReedsTile, 0, 0, kBoatAndShipBlocked); }

void AddLakeShore(RPG::Map& greenway) {
  // These two rows take the corners, running from column 24 to 35, so the side columns below need
  // only rows 18 to 25.
  for (int32_t x = kLakeLeft - 1; x <= kLakeRight; ++x) {
    greenway.data.set(x, kLakeTop - 1, 1, kReedsTile);
    greenway.data.set(x, kLakeBottom, 1, kReedsTile);
  }
  for (int32_t y = kLakeTop; y < kLakeBottom; ++y) {
    greenway.data.set(kLakeLeft - 1, y, 1, kReedsTile);
    greenway.data.set(kLakeRight, y, 1, kReedsTile);
  }
}

// Leaves vehicle_2 as it finds it.
void PlaceSampleVehicles(RPG::System& system) {
  system.vehicle_1.start_map_id = kGreenway;
  system.vehicle_1.start_x = kBoatX;
  system.vehicle_1.start_y = kBoatY;
  system.vehicle_3.start_map_id = kGreenway;
  system.vehicle_3.start_x = kAirshipX;
  system.vehicle_3.start_y = kAirshipY;
}

}  // namespace samplegame
