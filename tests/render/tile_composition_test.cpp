// Tile ids into sheet cells: plain cells, auto-tile quarters per neighbour case, animation frames,
// table legs, and the shapes no table holds.
#include <gtest/gtest.h>

#include "render/tile_quarters.h"
#include "tile_fixture.h"

using namespace tile_test;
using namespace TileQuarters;

namespace {

// The sheet position of quarter cell v (1-based, four to a row) of a block.
Source Quarter(int block_x, int block_y, int v, int slot) {
  return {block_x + ((v - 1) % 4) * 16, block_y + ((v - 1) / 4) * 16, slot};
}

class TileCompositionTest : public TileMapTest {
 protected:
  void SetUp() override {
    TileMapTest::SetUp();
    MakeMap(4, 4, 0);
  }
  // The sheet cells shown in the four quarters of the tile drawn at (0, 0).
  std::array<Source, 4> Quarters() const {
    return {ScreenSource(8, 8), ScreenSource(24, 8), ScreenSource(8, 24), ScreenSource(24, 24)};
  }
};

constexpr int kDirt = 2816 + 48;  // A2 kind 1: block (64, 0) of slot 1

struct NeighbourCase {
  const char* name;
  uint8_t open;
  std::array<int, 4> cells;  // top-left, top-right, bottom-left, bottom-right
};

}  // namespace

TEST_F(TileCompositionTest, PlainCellsComeFromTheirSheetsHalves) {
  const struct {
    int id;
    Source expected;
  } cases[] = {
      {1, {32, 0, 5}},      // second cell of B
      {128, {256, 0, 5}},   // first cell of B's right half
      {256, {0, 0, 6}},     // first cell of C
      {1023, {480, 480, 8}},
      {1536 + 9, {32, 32, 4}},  // A5
  };
  for (const auto& c : cases) {
    DrawOne(c.id, 0);
    EXPECT_EQ(ScreenSource(2, 2), c.expected) << "id " << c.id;
    EXPECT_EQ(ScreenSource(31, 31), (Source{c.expected.x + 16, c.expected.y + 16, c.expected.slot})) << "id " << c.id;
  }
}

TEST_F(TileCompositionTest, FloorQuartersFollowTheNeighbours) {
  const NeighbourCase cases[] = {
      {"surrounded by its kind", 0, {19, 18, 15, 14}},
      {"alone", 0xFF, {9, 12, 21, 24}},
      {"shore on the left", kLeft, {17, 18, 13, 14}},
      {"shore above", kUp, {11, 10, 15, 14}},
      {"shore on the right", kRight, {19, 20, 15, 16}},
      {"shore below", kDown, {19, 18, 23, 22}},
      {"inner corner up-left", kUpLeft, {3, 18, 15, 14}},
      {"inner corner down-right", kDownRight, {19, 18, 15, 8}},
      {"corner beside an open edge does not count", kLeft | kUpLeft | kDownLeft, {17, 18, 13, 14}},
      {"channel left to right", kUp | kDown, {11, 10, 23, 22}},
      {"bay open downwards", kLeft | kUp | kRight, {9, 12, 13, 16}},
      {"outer corner with the opposite inner corner", kUp | kRight | kDownLeft, {11, 12, 7, 16}},
  };
  for (const NeighbourCase& c : cases) {
    const int shape = FloorShape(c.open);
    DrawOne(kDirt + shape, 0);
    const std::array<Source, 4> got = Quarters();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(got[i], Quarter(64, 0, c.cells[i], 1)) << c.name << ", shape " << shape << ", quarter " << i;
  }
}

TEST_F(TileCompositionTest, EveryNeighbourSetHasAShapeThatMapsBack) {
  // Distinct normalised neighbour sets give distinct shapes, all within the 47 of the table.
  std::array<int, kFloorShapes> seen{};
  for (int open = 0; open < 256; ++open) {
    const int shape = FloorShape(uint8_t(open));
    ASSERT_GE(shape, 0);
    ASSERT_LT(shape, kFloorShapes);
    ++seen[shape];
  }
  for (int shape = 0; shape < kFloorShapes; ++shape) EXPECT_GT(seen[shape], 0) << "shape " << shape;
  EXPECT_EQ(WallShape(kLeft | kDown | kUpRight), 9);
  EXPECT_EQ(WaterfallShape(kRight | kUp), 2);
}

TEST_F(TileCompositionTest, AnimatedKindsStepThroughTheirFrames) {
  const struct {
    const char* name;
    int id;
    int frame;
    Source top_left;
  } cases[] = {
      // Water (A1 kind 0, shape 0): frames 64 pixels apart across.
      {"water frame 0", 2048, 0, Quarter(0, 0, 19, 0)},
      {"water frame 1", 2048, 1, Quarter(64, 0, 19, 0)},
      {"water frame 2", 2048, 2, Quarter(128, 0, 19, 0)},
      // A waterfall (A1 kind 5, shape 0): block (448, 0), frames 32 pixels apart down.
      {"fall frame 0", 2048 + 5 * 48, 0, Quarter(448, 0, 3, 0)},
      {"fall frame 2", 2048 + 5 * 48, 2, Quarter(448, 64, 3, 0)},
      // A1 kind 2 does not animate; shape 5 misses its up-left corner.
      {"still kind", 2048 + 2 * 48 + 5, 2, Quarter(192, 0, 3, 0)},
      // A4 rows: a wall side (kind 8) is a 64 x 64 block at (0, 96), a ceiling (kind 16) at (0, 160).
      {"wall side", 5888 + 8 * 48, 1, Quarter(0, 96, 11, 3)},
      {"ceiling", 5888 + 16 * 48, 1, Quarter(0, 160, 19, 3)},
      {"roof", 4352 + 9 * 48 + 15, 0, Quarter(64, 64, 1, 2)},
  };
  for (const auto& c : cases) {
    DrawOne(c.id, c.frame);
    EXPECT_EQ(ScreenSource(8, 8), c.top_left) << c.name;
  }
}

TEST_F(TileCompositionTest, TableLegsHangIntoTheRowBelow) {
  constexpr int kTable = 2816 + 7 * 48;  // block (448, 0) of slot 1
  // Open below and on the left: the left leg, then the table's shadow under the right quarter.
  DrawOne(kTable + FloorShape(kLeft | kDown), 0, 32, 64);
  EXPECT_EQ(ScreenSource(3, 36), Quarter(448, 0, 5, 1));
  EXPECT_EQ(ScreenSource(20, 36), Quarter(448, 0, 1, 1));
  EXPECT_EQ(ScreenSource(3, 29), Quarter(448, 0, 5, 1)) << "the legs cover the tile's last 4 rows";
  EXPECT_EQ(ScreenSource(3, 40), Source()) << "the legs reach 8 pixels down";
  // Closed below: no legs.
  DrawOne(kTable + FloorShape(kLeft), 0, 32, 64);
  EXPECT_EQ(ScreenSource(3, 36), Source());
  EXPECT_EQ(table[28].count, 6);
  EXPECT_EQ(table[11].count, 4);
}

TEST_F(TileCompositionTest, ShapesBeyondTheirTableDrawNothing) {
  for (int id : {2816 + 47, 4352 + 16, 2048 + 5 * 48 + 4}) {
    DrawOne(id, 0);
    EXPECT_EQ(ScreenSource(8, 8), Source()) << "id " << id;
  }
}
