#include "render/tile_quarters.h"

#include <cstdlib>

namespace TileQuarters {

namespace {

// The neighbours a floor shape stands for, corners kept only beside two closed edges.
constexpr uint8_t FloorOpen(int32_t shape) {
  constexpr uint8_t kCorners[4] = {kUpLeft, kUpRight, kDownRight, kDownLeft};
  auto bits = [](int32_t value, uint8_t first, uint8_t second) -> uint8_t {
    return static_cast<uint8_t>(((value & 1) ? first : 0) | ((value & 2) ? second : 0));
  };
  if (shape < 16) {
    uint8_t open = 0;
    for (int32_t i = 0; i < 4; ++i)
      if (shape & (1 << i)) open |= kCorners[i];
    return open;
  }
  if (shape < 20) return kLeft | bits(shape - 16, kUpRight, kDownRight);
  if (shape < 24) return kUp | bits(shape - 20, kDownRight, kDownLeft);
  if (shape < 28) return kRight | bits(shape - 24, kDownLeft, kUpLeft);
  if (shape < 32) return kDown | bits(shape - 28, kUpLeft, kUpRight);
  switch (shape) {
    case 32: return kLeft | kRight;
    case 33: return kUp | kDown;
    case 34: case 35: return kLeft | kUp | ((shape & 1) ? kDownRight : 0);
    case 36: case 37: return kUp | kRight | ((shape & 1) ? kDownLeft : 0);
    case 38: case 39: return kRight | kDown | ((shape & 1) ? kUpLeft : 0);
    case 40: case 41: return kDown | kLeft | ((shape & 1) ? kUpRight : 0);
    case 42: return kLeft | kUp | kRight;
    case 43: return kLeft | kUp | kDown;
    case 44: return kLeft | kDown | kRight;
    case 45: return kUp | kRight | kDown;
    default: return kLeft | kUp | kRight | kDown;
  }
}

// Drops the corners that an open edge beside them already covers.
constexpr uint8_t Normalise(uint8_t open) {
  const struct { uint8_t corner, a, b; } kCorners[4] = {
      {kUpLeft, kUp, kLeft}, {kUpRight, kUp, kRight}, {kDownRight, kDown, kRight}, {kDownLeft, kDown, kLeft}};
  for (const auto& c : kCorners)
    if (open & (c.a | c.b)) open &= static_cast<uint8_t>(~c.corner);
  return open;
}

// The quarter cell of one corner of a tile: both edges open (outer corner), one of them, the
// corner alone (inner corner) or nothing open (inside).
struct QuarterCells {
  uint8_t vertical_edge, horizontal_edge, corner;
  int8_t outer, vertical, horizontal, inner, inside;
};

constexpr int8_t Pick(const QuarterCells& q, uint8_t open) {
  const bool v = open & q.vertical_edge, h = open & q.horizontal_edge;
  if (v && h) return q.outer;
  if (v) return q.vertical;
  if (h) return q.horizontal;
  return (open & q.corner) ? q.inner : q.inside;
}

// Floor block quarters for the top-left, top-right, bottom-left and bottom-right of a tile.
constexpr QuarterCells kFloorQuarters[4] = {
    {kLeft, kUp, kUpLeft, 9, 17, 11, 3, 19},
    {kRight, kUp, kUpRight, 12, 20, 10, 4, 18},
    {kLeft, kDown, kDownLeft, 21, 13, 23, 7, 15},
    {kRight, kDown, kDownRight, 24, 16, 22, 8, 14},
};
// Wall block quarters; walls have no inner corners.
constexpr QuarterCells kWallQuarters[4] = {
    {kLeft, kUp, 0, 1, 9, 3, 11, 11},
    {kRight, kUp, 0, 4, 12, 2, 10, 10},
    {kLeft, kDown, 0, 13, 5, 15, 7, 7},
    {kRight, kDown, 0, 16, 8, 14, 6, 6},
};
// Waterfall block quarters: only the sides count.
constexpr QuarterCells kWaterfallQuarters[4] = {
    {kLeft, 0, 0, 1, 1, 3, 3, 3},
    {kRight, 0, 0, 4, 4, 2, 2, 2},
    {kLeft, 0, 0, 5, 5, 7, 7, 7},
    {kRight, 0, 0, 8, 8, 6, 6, 6},
};

// Table cells below the tile.
constexpr int8_t kTableShadow = 1, kTableNothing = 2, kLeftLeg = 5, kRightLeg = 6;

constexpr Entry Quarters(const QuarterCells (&quarters)[4], uint8_t open) {
  Entry entry;
  for (int32_t i = 0; i < 4; ++i) entry.cells[i] = Pick(quarters[i], open);
  return entry;
}

template <size_t N>
constexpr std::array<Entry, N> Build(const QuarterCells (&quarters)[4], uint8_t (*open_of)(int32_t)) {
  std::array<Entry, N> entries{};
  for (size_t shape = 0; shape < N; ++shape) entries[shape] = Quarters(quarters, open_of(static_cast<int32_t>(shape)));
  return entries;
}

constexpr uint8_t WallOpen(int32_t shape) { return static_cast<uint8_t>(shape); }
constexpr uint8_t WaterfallOpen(int32_t shape) {
  return static_cast<uint8_t>(((shape & 1) ? kLeft : 0) | ((shape & 2) ? kRight : 0));
}

// A table is drawn like the floor; where its lower edge is open, legs (at open sides) or its
// shadow hang into the row below. Below an inner corner at the bottom the table goes on, so
// nothing shows there.
constexpr std::array<Entry, kFloorShapes> BuildTable() {
  std::array<Entry, kFloorShapes> entries = Build<kFloorShapes>(kFloorQuarters, FloorOpen);
  for (int32_t shape = 0; shape < kFloorShapes; ++shape) {
    const uint8_t open = FloorOpen(shape);
    Entry& entry = entries[shape];
    if (open & kDown) {
      entry.count = 6;
      entry.cells[4] = (open & kLeft) ? kLeftLeg : kTableShadow;
      entry.cells[5] = (open & kRight) ? kRightLeg : kTableShadow;
    } else if (shape == 35 || shape == 37) {
      entry.count = 6;
      entry.cells[4] = entry.cells[5] = kTableNothing;
    }
  }
  return entries;
}

template <size_t N>
int32_t ShapeOf(uint8_t open, uint8_t (*open_of)(int32_t)) {
  for (size_t shape = 0; shape < N; ++shape)
    if (open_of(static_cast<int32_t>(shape)) == open) return static_cast<int32_t>(shape);
  return 0;
}

}  // namespace

const std::array<Entry, kWaterfallShapes> waterfall = Build<kWaterfallShapes>(kWaterfallQuarters, WaterfallOpen);
const std::array<Entry, kWallShapes> wall = Build<kWallShapes>(kWallQuarters, WallOpen);
const std::array<Entry, kFloorShapes> floor = Build<kFloorShapes>(kFloorQuarters, FloorOpen);
const std::array<Entry, kFloorShapes> table = BuildTable();

const Entry* Find(int32_t mode, int32_t shape) {
  if (shape < 0) return nullptr;
  switch (std::abs(mode)) {
    case 1: return shape < kWaterfallShapes ? &waterfall[shape] : nullptr;
    case 2: return shape < kWallShapes ? &wall[shape] : nullptr;
    case 3: return shape < kFloorShapes ? &floor[shape] : nullptr;
    case 4: return shape < kFloorShapes ? &table[shape] : nullptr;
    default: return nullptr;
  }
}

int32_t FloorShape(uint8_t open) { return ShapeOf<kFloorShapes>(Normalise(open), FloorOpen); }
int32_t WallShape(uint8_t open) { return open & (kLeft | kUp | kRight | kDown); }
int32_t WaterfallShape(uint8_t open) { return ShapeOf<kWaterfallShapes>(open & (kLeft | kRight), WaterfallOpen); }

}  // namespace TileQuarters
