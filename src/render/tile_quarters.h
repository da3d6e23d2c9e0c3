#pragma once
// Auto-tile shapes and the quarter tables that assemble them: the one place that says which
// neighbours a shape number stands for and which 16 x 16 quarters of the sheet block draw it.
//
// A block is a grid of quarter cells, four to a row, numbered from 1 row by row. The tile sets
// lay their blocks out like this (floor and table blocks 64 x 96, wall blocks 64 x 64, waterfall
// blocks 64 x 32):
//
//   floor    row 0: [1 2] preview, [3 4] inner corners (up-left, up-right)
//            row 1: [5 6] preview, [7 8] inner corners (down-left, down-right)
//            rows 2-5: a 2 x 2 patch of the ground with its outer edge, 9 up-left to 24 down-right
//   table    as the floor, but row 0-1 left: 1 the table's shadow on the floor below, 2 empty,
//            5 the left leg, 6 the right leg (legs hang from the quarter's top 4 pixels down)
//   wall     rows 0-3: a 2 x 2 patch of the wall with its outer edge, 1 up-left to 16 down-right
//   waterfall row 0: the top of a two-tile-wide fall, row 1 its bottom; frames are stacked below
//
// Shape numbers (the map data holds them as the tile id's offset within its kind):
//   floor and table, 47 shapes: the edges that border another kind ("open") and, where both
//   edges beside a corner are closed, whether the diagonal neighbour is another kind:
//     0-15   no open edge; bits 1 up-left, 2 up-right, 4 down-right, 8 down-left corner
//     16-19  left open; bits 1 up-right, 2 down-right corner
//     20-23  up open; bits 1 down-right, 2 down-left corner
//     24-27  right open; bits 1 down-left, 2 up-left corner
//     28-31  down open; bits 1 up-left, 2 up-right corner
//     32 left and right, 33 up and down
//     34-35 left and up, 36-37 up and right, 38-39 right and down, 40-41 down and left;
//           bit 1 the one corner left (down-right, down-left, up-left, up-right)
//     42 all but down, 43 all but right, 44 all but up, 45 all but left, 46 all four
//   wall, 16 shapes: bits 1 left, 2 up, 4 right, 8 down open
//   waterfall, 4 shapes: bits 1 left, 2 right open
#include <array>
#include <cstdint>

namespace TileQuarters {

// Tile ids: the plain A5 sheet from 1536, then the auto-tile sheets A1 to A4, 48 ids per kind.
inline constexpr int32_t kKindIds = 48;
inline constexpr int32_t kA5Start = 1536, kA5End = 1663;
inline constexpr int32_t kA1Start = 2048, kA2Start = 2816, kA3Start = 4352, kA4Start = 5888;

// Neighbours of a cell; a set bit means the neighbour is not of the same kind.
enum Neighbour : uint8_t {
  kLeft = 1,
  kUp = 2,
  kRight = 4,
  kDown = 8,
  kUpLeft = 16,
  kUpRight = 32,
  kDownRight = 64,
  kDownLeft = 128,
};

inline constexpr int32_t kFloorShapes = 47;
inline constexpr int32_t kWallShapes = 16;
inline constexpr int32_t kWaterfallShapes = 4;

// Top-left, top-right, bottom-left, bottom-right quarter cells, then for table shapes with legs
// the left and right leg cells; `count` is 4 or 6.
struct Entry {
  int32_t count = 4;
  std::array<int8_t, 6> cells{};
};

// The tables by shape: |mode| 1 waterfall, 2 wall, 3 floor, 4 table.
extern const std::array<Entry, kWaterfallShapes> waterfall;
extern const std::array<Entry, kWallShapes> wall;
extern const std::array<Entry, kFloorShapes> floor;
extern const std::array<Entry, kFloorShapes> table;

// The entry of a shape in the table that |mode| chooses; null for a mode outside 1..4 or a shape
// beyond its table.
const Entry* Find(int32_t mode, int32_t shape);

// The shape a map cell gets from its neighbours (Neighbour bits): what the sample maps are
// authored with.
int32_t FloorShape(uint8_t open);
int32_t WallShape(uint8_t open);
int32_t WaterfallShape(uint8_t open);

// The Neighbour bits of the cell at (x, y) whose neighbour `same(nx, ny)` does not count as of the
// cell's kind: what FloorShape and its kin take.
template <class Same>
uint8_t OpenNeighbours(int32_t x, int32_t y, Same same) {
  constexpr struct {
    int32_t dx, dy;
    Neighbour bit;
  } around[8] = {{-1, 0, kLeft},    {0, -1, kUp},      {1, 0, kRight},     {0, 1, kDown},
                 {-1, -1, kUpLeft}, {1, -1, kUpRight}, {1, 1, kDownRight}, {-1, 1, kDownLeft}};
  uint8_t open = 0;
  for (const auto& n : around)
    if (!same(x + n.dx, y + n.dy)) open |= n.bit;
  return open;
}

}  // namespace TileQuarters
