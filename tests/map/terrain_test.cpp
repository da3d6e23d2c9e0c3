// Passability by layers, star tiles, multi-bit flags and tile events; the passage table chosen by
// variable 49; bushes, counters; looping coordinates.
#include "map_fixture.h"

namespace map_test {
namespace {

using Terrain = MapFixture;

TEST_F(Terrain, TheTopmostLayerThatIsNoStarTileDecides) {
  Setup(kMeadow);
  EXPECT_FALSE(map().passable(17, 3));  // a wall
  EXPECT_FALSE(map().passable(17, 4));  // the arch is a star tile over the wall: the wall decides
  EXPECT_TRUE(map().passable(17, 5));   // arch over arch: the grass decides
  EXPECT_TRUE(map().passable(1, 1));
}

TEST_F(Terrain, AFlagWhoseBitsArePartlyBlockedLeavesTheDecisionToTheLayerBelow) {
  Setup(kMeadow);
  // The fence blocks walking (0x01) only: asked for 0x03 it decides nothing.
  EXPECT_FALSE(map().passable(9, 7));
  EXPECT_TRUE(map().passable(9, 7, 0x03));    // grass below: passable
  EXPECT_FALSE(map().passable(13, 9, 0x03));  // the pond below blocks walking too: no layer decides
  EXPECT_TRUE(map().boat_passable(13, 11));
  EXPECT_FALSE(map().passable(13, 11));
  EXPECT_FALSE(map().airship_land_ok(13, 11));
}

TEST_F(Terrain, TileEventsBelowTheCharactersCountAsATopLayer) {
  Setup(kMeadow);
  EXPECT_FALSE(map().passable(5, 10));  // the trapdoor, a wall tile at priority 0
  // The haystack stands at the characters' level: the map lets walking through, the haystack
  // itself is in the way of characters.
  EXPECT_TRUE(map().passable(6, 10));
  player().moveto(7, 10);
  EXPECT_FALSE(player().passable(6, 10));
  Event(1).through = true;
  EXPECT_TRUE(map().passable(5, 10));
  EXPECT_FALSE(map().visible(6, 10));
  EXPECT_TRUE(map().visible(4, 10));
}

TEST_F(Terrain, Variable49ChoosesThePassageTable) {
  const struct {
    int32_t variable;
    bool set;
    bool water_walkable;
  } cases[] = {{0, false, false}, {0, true, false}, {1, true, false}, {2, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable);
    Globals::game_variables = std::make_shared<Game_Variables>();
    if (c.set) Globals::game_variables->set_passages_index(c.variable);
    Setup(kMeadow);
    EXPECT_EQ(map().passable(13, 11), c.water_walkable);
  }
  Globals::game_variables->set_passages_index(3);
  EXPECT_THROW(Setup(kMeadow), std::out_of_range);
}

TEST_F(Terrain, BushesAndCountersAreReadOnTheirLayersInsideTheMap) {
  Setup(kMeadow);
  EXPECT_TRUE(map().bush(3, 3));
  EXPECT_FALSE(map().bush(8, 3));
  EXPECT_FALSE(map().bush(-1, 3));
  EXPECT_FALSE(map().bush(3, 15));
  Setup(kHall);
  EXPECT_TRUE(map().counter(22, 8));
  EXPECT_FALSE(map().counter(22, 9));
  EXPECT_FALSE(map().counter(40, 8));
  EXPECT_FALSE(map().passable(22, 8));
}

TEST_F(Terrain, CoordinatesWrapOnlyOnLoopingAxes) {
  Setup(kMeadow);
  EXPECT_EQ(map().round_x(-1), 19);
  EXPECT_EQ(map().round_y(15), 0);
  EXPECT_EQ(map().x_with_direction(19, 6), 0);
  EXPECT_EQ(map().y_with_direction(0, 8), 14);
  EXPECT_TRUE(map().valid(19, 14));
  EXPECT_FALSE(map().valid(20, 0));
  Setup(kField);  // loops horizontally only
  EXPECT_EQ(map().round_x(-1), 39);
  EXPECT_EQ(map().round_y(-1), -1);
  Setup(kHall);
  EXPECT_EQ(map().round_x(-1), -1);
  EXPECT_EQ(map().x_with_direction(0, 4), -1);
}

}  // namespace
}  // namespace map_test
