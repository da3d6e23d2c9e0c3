// Vehicles: boarding the boat from the shore, sailing on water only and leaving it onto land; the
// airship's climb, flight and landing rules; vehicles on other maps; the saved record.
#include <vector>

#include "data/system.h"
#include "data/xna_extensions.h"
#include "map/game_follower.h"
#include "player_fixture.h"

namespace map_test {
namespace {

using platform::Keys;

// Drives the player into, with and out of vehicles by simulated keys and frames, then reads the
// outcome from the player, the vehicle and the party. Boarding and leaving run over several
// frames: Accept and Run(1) start them, and the tests check one set of flags then and another
// after further frames. The map owns the vehicles and the accessors return references to them, so
// a position set before the key press is the one the player meets.
class Vehicles : public PlayerFixture {
 protected:
  Game_Vehicle& boat() { return map().get_boat(); }
  Game_Vehicle& airship() { return map().get_airship(); }
};

TEST_F(Vehicles, TheBoatIsBoardedFromTheShoreSailsOnWaterOnlyAndIsLeftOntoLand) {
  boat().set_location(kLakeMap, 5, 3);
  player().moveto(4, 3);
  player().direction = 6;
  Accept();
  Run(1);
  // One frame after the key the player already counts as being in the vehicle while the boarding
  // flag is still set. Driving and transparency are checked only after Settle and one more frame.
  EXPECT_TRUE(player().get_in_vehicle());
  EXPECT_TRUE(player().vehicle_getting_on);
  EXPECT_FALSE(player().get_stopping());
  EXPECT_EQ(player().x, 5) << "the player steps aboard";
  Settle();
  Run(1);
  EXPECT_FALSE(player().vehicle_getting_on);
  EXPECT_TRUE(player().get_transparent());
  EXPECT_TRUE(boat().driving);
  EXPECT_FALSE(player().get_dash());

  Step(Keys::D);
  EXPECT_EQ(player().x, 6);
  EXPECT_EQ(boat().x, 6) << "the boat moves with the player";
  // Real positions count 256 to a tile, so this comparison also catches a lag within a tile that
  // equal x values would hide.
  EXPECT_EQ(boat().real_x, player().real_x);
  Step(Keys::D);
  Step(Keys::D);
  EXPECT_EQ(player().x, 8);
  Step(Keys::D);  // the reeds: no boat passes
  EXPECT_EQ(player().x, 8);

  // Leaving onto the water is refused; onto the reeds it works.
  player().direction = 2;
  // From (8, 3) direction 2 faces (8, 4), which is water, so the key leaves the player aboard.
  // Direction 6 then faces the reeds at (9, 3).
  Accept();
  Run(1);
  EXPECT_TRUE(player().get_in_vehicle());
  player().direction = 6;
  Accept();
  Run(1);
  EXPECT_TRUE(player().vehicle_getting_off);
  EXPECT_FALSE(boat().driving);
  EXPECT_EQ(boat().direction, 4) << "a left vehicle always faces left";
  EXPECT_EQ(player().x, 9);
  Settle();
  Run(1);
  EXPECT_FALSE(player().get_in_vehicle());
  EXPECT_FALSE(player().get_transparent());
  // The boat keeps its last water tile while the player stands one tile further on.
  EXPECT_TRUE(boat().pos(8, 3));
  EXPECT_EQ(player().move_speed, 4);
}

TEST_F(Vehicles, TheAirshipClimbsFor32FramesBeforeItFliesAndLandsOnlyOnFreeLand) {
  airship().set_location(kLakeMap, 2, 4);
  Accept();
  Run(1);
  EXPECT_TRUE(player().get_in_airship());
  EXPECT_EQ(player().x, 2) << "the airship is boarded on the player's own tile";
  EXPECT_EQ(airship().priority_type, 2);
  // The key stays down during the whole climb. The boarding frame adds no altitude, so 31 frames
  // give 31, and the 32nd both completes the climb and starts the step from x 2 to 3.
  Key(Keys::D, true);
  Run(31);
  EXPECT_EQ(airship().altitude, 31);
  EXPECT_EQ(player().x, 2);
  Run(1);
  EXPECT_EQ(airship().altitude, Game_Vehicle::MAX_ALTITUDE);
  EXPECT_EQ(player().x, 3);
  Key(Keys::D, false);
  Settle();
  Run(1);
  EXPECT_EQ(airship().x, 3);

  // Over the lake and onto events no landing; on free grass it lands.
  const struct {
    // The last place, (3, 4), is the tile the airship hovers over, so the Accept below is allowed
    // to land.
    int32_t x, y;
    bool ok;
  } places[] = {{6, 3, false}, {4, 2, true}, {2, 7, false}, {3, 4, true}};
  for (const auto& p : places) EXPECT_EQ(player().airship_land_ok(p.x, p.y), p.ok) << p.x << "," << p.y;
  player().direction = 6;
  Accept();
  Run(1);
  EXPECT_TRUE(player().vehicle_getting_off);
  EXPECT_EQ(player().direction, 2) << "the player faces down after landing";
  EXPECT_EQ(player().x, 3);
  // The frame that accepts the landing lowers nothing: 31 more frames bring the altitude from 32
  // to 1, and the next one reaches 0 and releases the player.
  Run(31);
  EXPECT_EQ(airship().altitude, 1);
  EXPECT_EQ(airship().priority_type, 2);
  EXPECT_TRUE(player().get_in_vehicle()) << "the player leaves once the airship is down";
  Run(1);
  EXPECT_EQ(airship().altitude, 0);
  EXPECT_EQ(airship().priority_type, 0);
  EXPECT_FALSE(player().get_in_vehicle());
}

TEST_F(Vehicles, TheSampleBoatWaitsAtTheGreenwayLakeAndSailsItToTheReeds) {
  // Only the boat's record is taken from the sample data. It has to be in place before
  // create_vehicles, as no set_location follows to position the boat.
  const auto system = XnaExtensions::Content_Load_Binary1<RPG::System>("data/System");
  Globals::data_system->vehicle_1 = system.vehicle_1;
  map().create_vehicles();
  Setup(kField);
  player().moveto(24, 20);
  player().direction = 6;
  Accept();
  Run(1);
  ASSERT_EQ(player().vehicle_type, Game_Vehicle::kBoat);
  Settle();
  // Boarding puts the player on x 25. Nine steps reach 34 and the tenth is refused.
  for (int i = 0; i < 10; ++i) Step(Keys::D);
  EXPECT_EQ(player().x, 34) << "the reeds on the east shore stop the boat";
  EXPECT_EQ(boat().x, 34);
}

TEST_F(Vehicles, AVehicleOnAnotherMapIsHiddenAndNotInTheWay) {
  boat().set_location(kLakeMap, 3, 4);
  EXPECT_FALSE(player().passable(3, 4));
  map().setup(kOtherLakeMap, LakeMap());
  EXPECT_TRUE(boat().get_transparent());
  EXPECT_FALSE(boat().pos(3, 4));
  EXPECT_TRUE(player().passable(3, 4));
  SetupLake(kLakeMap);
  EXPECT_FALSE(boat().get_transparent());
  EXPECT_TRUE(boat().pos(3, 4));
  EXPECT_EQ(boat().real_x, 3 * 256);
}

TEST_F(Vehicles, RefreshingADrivenVehicleGathersTheFollowersOnThePlayer) {
  // The followers start at (0, 0) and (1, 0) with a queued move for each, so both the gathering
  // and the emptied queue are visible.
  for (int i = 0; i < 2; ++i) {
    party().followers.push_back(std::make_unique<Game_Follower>());
    party().followers.back()->moveto(i, 0);
    party().move_list.push_back(std::make_unique<Game_MoveListElement>(2, true));
  }
  player().moveto(7, 6);
  boat().driving = true;
  boat().refresh();
  // The boat was given no location here: its map id and tile come from the player because it is
  // being driven.
  EXPECT_EQ(boat().vehicle_map_id, kLakeMap);
  EXPECT_TRUE(boat().pos(7, 6));
  for (const auto& follower : party().followers) {
    EXPECT_EQ(follower->x, 7);
    EXPECT_EQ(follower->y, 6);
  }
  EXPECT_TRUE(party().move_list.empty());
}

TEST_F(Vehicles, RecordRoundTripsByteForByte) {
  Game_Vehicle& ship = map().get_ship();
  ship.set_location(kLakeMap, 6, 2);
  ship.altitude = 3;
  ship.driving = true;
  for (bool with_music : {true, false}) {
    ship.bgm = with_music ? std::optional<RPG::BGM>(RPG::BGM("sea", 80, 95)) : std::nullopt;
    const std::vector<uint8_t> bytes = Bytes(ship);
    // The copy starts as another type, so kShip can only come from the record. Comparing the bytes
    // again covers the fields without an expectation of their own.
    Game_Vehicle copy(Game_Vehicle::kBoat);
    ReadBack(bytes, copy);
    EXPECT_EQ(copy.type, Game_Vehicle::kShip);
    EXPECT_EQ(copy.bgm.has_value(), with_music);
    EXPECT_EQ(Bytes(copy), bytes);
  }
}

}  // namespace
}  // namespace map_test
