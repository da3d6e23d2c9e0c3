#include "samplegame/tile_sheets.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>

#include "render/spriteset_map.h"
#include "samplegame/canvas.h"
#include "samplegame/sample_graphics.h"
#include "samplegame/sample_map_rules.h"
#include "samplegame/sample_vehicles.h"

namespace samplegame {

namespace {

namespace fs = std::filesystem;

constexpr int kTile = 32;
// The first tile id of the plain A5 cells.
constexpr int kA5First = 1536;
constexpr int kQuarter = 16;
constexpr int kEdge = 4;

// A kind's look: its inside, its rim where it meets another kind, and a detail colour.
struct Look {
  Color inside, rim, detail;
};

Look Shifted(const Look& look, float amount) {
  return {Shade(look.inside, amount), Shade(look.rim, amount), Shade(look.detail, amount)};
}

// A patch of the kind with its rim round the outside: the 2 x 2 tiles (or 2 x 1 for falls)
// whose quarters make every edge and outer corner. `sides_only` leaves the top and bottom open.
void Patch(Canvas& canvas, Rectangle area, const Look& look, bool sides_only = false) {
  canvas.FillRect(area, look.inside);
  // A little texture so that scrolling and animation show.
  for (int y = area.Y + 6; y < area.Bottom() - 4; y += 11)
    for (int x = area.X + 5 + (y / 11 % 2) * 6; x < area.Right() - 4; x += 13)
      canvas.FillRect({x, y, 3, 2}, look.detail);
  canvas.FillRect({area.X, area.Y, kEdge, area.Height}, look.rim);
  canvas.FillRect({area.Right() - kEdge, area.Y, kEdge, area.Height}, look.rim);
  if (sides_only) return;
  canvas.FillRect({area.X, area.Y, area.Width, kEdge}, look.rim);
  canvas.FillRect({area.X, area.Bottom() - kEdge, area.Width, kEdge}, look.rim);
}

// The four inner corners (top right of a block) and the 2 x 2 patch below them.
void CornersAndPatch(Canvas& canvas, int x, int y, const Look& look) {
  canvas.FillRect({x + kTile, y, kTile, kTile}, look.inside);
  // Inner corners: a notch of rim in the corner of each quarter that touches the missing diagonal.
  canvas.FillRect({x + kTile, y, kEdge, kEdge}, look.rim);
  canvas.FillRect({x + 2 * kTile - kEdge, y, kEdge, kEdge}, look.rim);
  canvas.FillRect({x + kTile, y + kTile - kEdge, kEdge, kEdge}, look.rim);
  canvas.FillRect({x + 2 * kTile - kEdge, y + kTile - kEdge, kEdge, kEdge}, look.rim);
  Patch(canvas, {x, y + kTile, 2 * kTile, 2 * kTile}, look);
}

// The floor block (64 x 96): a preview tile, the inner corners and the patch.
void FloorBlock(Canvas& canvas, int x, int y, const Look& look) {
  Patch(canvas, {x, y, kTile, kTile}, look);
  CornersAndPatch(canvas, x, y, look);
}

// A table block: the floor layout for the top, and under the preview the shadow it casts, an
// empty cell and the two legs.
void TableBlock(Canvas& canvas, int x, int y, const Look& look) {
  CornersAndPatch(canvas, x, y, look);
  canvas.FillRect({x, y + 4, kQuarter, 6}, Color(0, 0, 0, 90));                    // 1: shadow
  canvas.FillRect({x + 2, y + kQuarter + 4, 4, 12}, look.detail);                   // 5: left leg
  canvas.FillRect({x + kQuarter + 10, y + kQuarter + 4, 4, 12}, look.detail);       // 6: right leg
}

// A wall block (64 x 64): the 2 x 2 patch alone.
void WallBlock(Canvas& canvas, int x, int y, const Look& look) { Patch(canvas, {x, y, 2 * kTile, 2 * kTile}, look); }

// Three frames of a floor block side by side, 64 pixels apart, the water lighter in each.
void AnimatedFloor(Canvas& canvas, int x, int y, const Look& look) {
  for (int frame = 0; frame < 3; ++frame) FloorBlock(canvas, x + 64 * frame, y, Shifted(look, 0.12f * frame));
}

// Three frames of a two-tile-wide fall stacked 32 pixels apart, the stripes moving down.
void Waterfall(Canvas& canvas, int x, int y, const Look& look) {
  for (int frame = 0; frame < 3; ++frame) {
    const Rectangle area{x, y + kTile * frame, 2 * kTile, kTile};
    Patch(canvas, area, look, true);
    for (int stripe = (frame * 4) % 12; stripe < kTile; stripe += 12)
      canvas.FillRect({x + kEdge, area.Y + stripe, 2 * kTile - 2 * kEdge, 3}, look.detail);
  }
}

const Look kWater{{40, 100, 200}, {200, 220, 240}, {90, 150, 230}};
const Look kDeepWater{{20, 60, 150}, {150, 190, 230}, {50, 100, 190}};
const Look kFall{{120, 170, 235}, {70, 90, 120}, {235, 245, 255}};
const Look kGround[8] = {
    {{90, 160, 70}, {60, 110, 45}, {110, 185, 85}},    // grass
    {{180, 150, 100}, {130, 100, 60}, {200, 170, 120}},  // dirt
    {{225, 205, 140}, {180, 160, 100}, {240, 225, 170}},  // sand
    {{60, 120, 60}, {40, 80, 40}, {80, 140, 75}},      // dark grass
    {{150, 150, 160}, {100, 100, 110}, {170, 170, 180}},  // stone floor
    {{170, 120, 70}, {120, 80, 45}, {190, 140, 90}},    // planks
    {{160, 50, 60}, {110, 30, 40}, {190, 80, 80}},      // carpet
    {{150, 100, 55}, {90, 55, 25}, {70, 40, 20}},       // table
};
const Look kRoof{{170, 60, 50}, {100, 35, 30}, {200, 90, 70}};
const Look kWallTop{{120, 110, 100}, {70, 65, 60}, {140, 130, 120}};
const Look kWallSide{{200, 190, 170}, {120, 110, 95}, {170, 160, 140}};
// The hill of the mine: a stony top and a face of grey boulders.
const Look kRockTop{{112, 104, 92}, {64, 58, 52}, {138, 128, 112}};
const Look kRock{{96, 90, 86}, {48, 44, 42}, {128, 122, 116}};
constexpr int kRockTopKind = 1, kRockFaceKind = 9;

// A wall block of rock: the face's rim, and boulders set in uneven courses, each lit from above
// and shadowed below.
void RockFace(Canvas& canvas, int x, int y) {
  Patch(canvas, {x, y, 2 * kTile, 2 * kTile}, kRock);
  struct Stone {
    int dx, dy, w, h;
  };
  constexpr Stone stones[] = {{6, 6, 16, 10},  {25, 5, 12, 11}, {40, 7, 17, 9},  {5, 20, 11, 12}, {19, 21, 18, 10},
                              {40, 19, 12, 13}, {7, 36, 18, 10}, {28, 35, 11, 12}, {42, 36, 15, 10}, {5, 50, 13, 9},
                              {22, 49, 16, 10}, {42, 50, 15, 9}};
  for (const Stone& stone : stones) {
    const Rectangle r{x + stone.dx, y + stone.dy, stone.w, stone.h};
    canvas.FillRoundedRect(r, 3, kRock.detail);
    canvas.FillRect({r.X + 2, r.Y + 1, r.Width - 4, 2}, Shade(kRock.detail, 0.15f));
    canvas.FillRect({r.X + 1, r.Bottom(), r.Width - 2, 2}, kRock.rim);
  }
}

Canvas SheetA1() {
  Canvas canvas(512, 384);
  AnimatedFloor(canvas, 0, 0, kWater);
  AnimatedFloor(canvas, 0, 96, kDeepWater);
  FloorBlock(canvas, 192, 0, kGround[2]);
  FloorBlock(canvas, 192, 96, kGround[4]);
  for (int kind = 4; kind < 16; ++kind) {
    const int bx = 256 * ((kind / 4) % 2), by = 192 * (kind / 8);
    const float shade = -0.1f * float(kind / 4);
    switch (kind % 4) {
      case 0: AnimatedFloor(canvas, bx, by, Shifted(kWater, shade)); break;
      case 1: Waterfall(canvas, bx + 192, by, Shifted(kFall, shade)); break;
      case 2: AnimatedFloor(canvas, bx, by + 96, Shifted(kDeepWater, shade)); break;
      default: Waterfall(canvas, bx + 192, by + 96, Shifted(kFall, shade)); break;
    }
  }
  return canvas;
}

Canvas SheetA2() {
  Canvas canvas(512, 384);
  for (int kind = 0; kind < 32; ++kind) {
    const Look look = Shifted(kGround[kind % 8], -0.12f * float(kind / 8));
    if (kind % 8 == 7) {
      TableBlock(canvas, 64 * (kind % 8), 96 * (kind / 8), look);
    } else {
      FloorBlock(canvas, 64 * (kind % 8), 96 * (kind / 8), look);
    }
  }
  return canvas;
}

Canvas SheetA3() {
  Canvas canvas(512, 256);
  for (int kind = 0; kind < 32; ++kind)
    WallBlock(canvas, 64 * (kind % 8), 64 * (kind / 8), Shifted(kRoof, 0.08f * float(kind % 8) - 0.1f * float(kind / 8)));
  return canvas;
}

Canvas SheetA4() {
  Canvas canvas(512, 480);
  for (int row = 0; row < 6; ++row) {
    const int y = 160 * (row / 2) + 96 * (row % 2);
    for (int column = 0; column < 8; ++column) {
      const float shade = 0.06f * float(column) - 0.08f * float(row / 2);
      const int kind = 8 * row + column;
      if (kind == kRockTopKind) {
        FloorBlock(canvas, 64 * column, y, kRockTop);
      } else if (kind == kRockFaceKind) {
        RockFace(canvas, 64 * column, y);
      } else if (row % 2 == 0) {
        FloorBlock(canvas, 64 * column, y, Shifted(kWallTop, shade));
      } else {
        WallBlock(canvas, 64 * column, y, Shifted(kWallSide, shade));
      }
    }
  }
  return canvas;
}

// Plain cells: cell m at column m mod 8 (+ 8 for 128 and up), row (m / 8) mod 16.
Rectangle Cell(int m) { return {((m % 8) + 8 * (m / 128)) * kTile, ((m / 8) % 16) * kTile, kTile, kTile}; }

Canvas SheetA5() {
  Canvas canvas(256, 512);
  for (int m = 0; m < 128; ++m) {
    const Look look = Shifted(kGround[(m / 8) % 8], 0.05f * float(m % 8) - 0.1f * float(m / 64));
    const Rectangle cell = Cell(m);
    canvas.FillRect(cell, look.inside);
    canvas.FillRect({cell.X + 6 + (m % 3) * 6, cell.Y + 8, 4, 3}, look.detail);
    canvas.FillRect({cell.X + 18, cell.Y + 20 - (m % 4) * 3, 4, 3}, look.detail);
  }
  // The counter (cell 32): a wooden top with a front.
  canvas.FillRect(Cell(32), Color(150, 100, 55));
  canvas.FillRect({Cell(32).X, Cell(32).Y + 20, kTile, 12}, Color(100, 65, 35));
  // The mine's floor: dark grey rock, a crack and a few pebbles, no greener than it is red.
  const Rectangle rock = Cell(kMineFloorTile - kA5First);
  canvas.FillRect(rock, kRock.inside);
  canvas.FillRect({rock.X + 3, rock.Y + 14, 12, 1}, kRock.rim);
  canvas.FillRect({rock.X + 14, rock.Y + 15, 9, 1}, kRock.rim);
  for (const Vector2 pebble : {Vector2{7, 6}, Vector2{24, 8}, Vector2{10, 24}, Vector2{25, 25}})
    canvas.FillCircle({rock.X + pebble.X, rock.Y + pebble.Y}, 2, kRock.detail);
  return canvas;
}

// Objects: each cell one simple shape on transparency, its colour and shape set by its index.
void Object(Canvas& canvas, int m, int sheet) {
  const Rectangle cell = Cell(m);
  const Vector2 centre{cell.X + 16.0f, cell.Y + 16.0f};
  const Color colour(uint8_t(60 + (m * 37 + sheet * 50) % 180), uint8_t(60 + (m * 61 + sheet * 20) % 180),
                     uint8_t(60 + (m * 97 + sheet * 80) % 180));
  switch ((m + sheet) % 4) {
    case 0: canvas.FillCircle(centre, 9, colour); break;
    case 1: canvas.FillRoundedRect({cell.X + 7, cell.Y + 9, 18, 18}, 3, colour); break;
    case 2: canvas.FillRect({cell.X + 12, cell.Y + 4, 8, 24}, colour); break;
    default: {
      const Vector2 points[3] = {{centre.X, cell.Y + 4.0f}, {cell.X + 28.0f, cell.Y + 28.0f}, {cell.X + 4.0f, cell.Y + 28.0f}};
      canvas.FillPolygon(points, colour);
      break;
    }
  }
}

// Cell 0 stays empty (no tile); so do the cells of `reserved`.
Canvas SheetObjects(int sheet, std::initializer_list<int> reserved = {}) {
  Canvas canvas(512, 512);
  for (int m = 1; m < 256; ++m)
    if (std::find(reserved.begin(), reserved.end(), m) == reserved.end()) Object(canvas, m, sheet);
  return canvas;
}

// B: the objects of the sample maps on top of the generic ones.
Canvas SheetB() {
  Canvas canvas = SheetObjects(0, {8, 16, 24, 25, 32, 40, kDoorTile, kWindowTile, kInnSignTile, kShopSignTile,
                                   kArenaSignTile, kSignpostTile, kCaveMouthTile, kMineSignTile, kReedsTile,
                                   kShelfTile, kBannerTile, kBenchTile});
  const Rectangle wall = Cell(8), tree = Cell(16), grass = Cell(24), shadow = Cell(25), arch = Cell(32), fence = Cell(40);
  canvas.FillRect(wall, Color(130, 120, 110));
  canvas.StrokeRect(wall, 2, Color(80, 75, 70));
  canvas.FillRect({tree.X + 13, tree.Y + 20, 6, 12}, Color(100, 70, 40));
  canvas.FillCircle({tree.X + 16.0f, tree.Y + 13.0f}, 12, Color(40, 110, 50));
  for (int i = 0; i < 5; ++i) canvas.DrawLine({grass.X + 4.0f + 6 * i, grass.Y + 30.0f}, {grass.X + 6.0f + 6 * i, grass.Y + 14.0f}, 2, Color(50, 140, 40));
  // The wall shadow: dark on the left, fading to the right.
  for (int x = 0; x < kTile; ++x) canvas.FillRect({shadow.X + x, shadow.Y, 1, kTile}, Color(0, 0, 0, uint8_t(110 - 3 * x)));
  canvas.StrokeRoundedRect({arch.X + 2, arch.Y + 2, 28, 40}, 12, 5, Color(170, 150, 120));
  canvas.FillRect({fence.X, fence.Y + 10, kTile, 3}, Color(140, 100, 60));
  canvas.FillRect({fence.X, fence.Y + 20, kTile, 3}, Color(140, 100, 60));
  for (int x : {3, 15, 27}) canvas.FillRect({fence.X + x, fence.Y + 6, 3, 24}, Color(120, 85, 50));
  // A wooden door in its frame, with a brass knob and a step.
  const Rectangle door = Cell(kDoorTile);
  canvas.FillRect({door.X + 4, door.Y, 24, 30}, Color(70, 45, 25));
  canvas.FillRect({door.X + 6, door.Y + 2, 20, 28}, Color(150, 95, 45));
  for (int x : {11, 16, 21}) canvas.FillRect({door.X + x, door.Y + 3, 1, 26}, Color(110, 70, 35));
  canvas.FillCircle({door.X + 22.0f, door.Y + 17.0f}, 2, Color(240, 200, 80));
  canvas.FillRect({door.X + 2, door.Y + 29, 28, 3}, Color(120, 120, 125));
  // A window: a light blue pane with a cross in a wooden frame.
  const Rectangle window = Cell(kWindowTile);
  canvas.FillRect({window.X + 6, window.Y + 6, 20, 18}, Color(90, 60, 35));
  canvas.FillRect({window.X + 8, window.Y + 8, 16, 14}, Color(170, 210, 240));
  canvas.FillRect({window.X + 15, window.Y + 8, 2, 14}, Color(90, 60, 35));
  canvas.FillRect({window.X + 8, window.Y + 14, 16, 2}, Color(90, 60, 35));
  // Hanging signs: a board on a bracket with the trade's mark.
  const auto sign = [&](int tile, Color board) {
    const Rectangle cell = Cell(tile);
    canvas.FillRect({cell.X + 2, cell.Y + 4, 28, 2}, Color(60, 50, 45));
    canvas.FillRect({cell.X + 4, cell.Y + 8, 24, 18}, board);
    canvas.StrokeRect({cell.X + 4, cell.Y + 8, 24, 18}, 2, Color(70, 45, 25));
    return cell;
  };
  const Rectangle inn = sign(kInnSignTile, Color(60, 70, 140));  // a moon and a star: a bed for the night
  canvas.FillCircle({inn.X + 14.0f, inn.Y + 17.0f}, 6, Color(250, 230, 120));
  canvas.FillCircle({inn.X + 17.0f, inn.Y + 15.0f}, 5, Color(60, 70, 140));
  canvas.FillCircle({inn.X + 22.0f, inn.Y + 13.0f}, 1.5f, Color(250, 230, 120));
  const Rectangle shop = sign(kShopSignTile, Color(200, 170, 110));  // a potion bottle
  canvas.FillCircle({shop.X + 16.0f, shop.Y + 19.0f}, 5, Color(200, 50, 60));
  canvas.FillRect({shop.X + 14, shop.Y + 10, 4, 5}, Color(150, 150, 160));
  const Rectangle arena = sign(kArenaSignTile, Color(150, 40, 40));  // crossed swords
  canvas.DrawLine({arena.X + 9.0f, arena.Y + 23.0f}, {arena.X + 23.0f, arena.Y + 11.0f}, 2, Color(230, 230, 235));
  canvas.DrawLine({arena.X + 9.0f, arena.Y + 11.0f}, {arena.X + 23.0f, arena.Y + 23.0f}, 2, Color(230, 230, 235));
  // A signpost: two arrow boards on a post.
  const Rectangle post = Cell(kSignpostTile);
  canvas.FillRect({post.X + 14, post.Y + 6, 4, 26}, Color(110, 75, 40));
  const Vector2 east[] = {{post.X + 6.0f, post.Y + 6.0f}, {post.X + 24.0f, post.Y + 6.0f}, {post.X + 29.0f, post.Y + 10.0f},
                          {post.X + 24.0f, post.Y + 14.0f}, {post.X + 6.0f, post.Y + 14.0f}};
  canvas.FillPolygon(east, Color(210, 180, 120));
  const Vector2 south[] = {{post.X + 26.0f, post.Y + 17.0f}, {post.X + 8.0f, post.Y + 17.0f}, {post.X + 3.0f, post.Y + 21.0f},
                           {post.X + 8.0f, post.Y + 25.0f}, {post.X + 26.0f, post.Y + 25.0f}};
  canvas.FillPolygon(south, Color(190, 160, 100));
  // Reeds by the lake: green stalks with brown heads.
  const Rectangle reeds = Cell(kReedsTile);
  for (int i = 0; i < 5; ++i) {
    const float x = reeds.X + 5.0f + 5.5f * i, lean = (i % 2 == 0 ? -2.0f : 2.0f);
    canvas.DrawLine({x, reeds.Y + 31.0f}, {x + lean, reeds.Y + 8.0f + 3 * (i % 3)}, 2, Color(70, 130, 50));
    if (i % 2 == 0) canvas.FillRoundedRect({int(x + lean) - 2, reeds.Y + 6 + 3 * (i % 3), 4, 9}, 2, Color(120, 80, 40));
  }
  // The shop's shelves: a wooden case of two boards, bottles on the upper one and boxes below.
  const Rectangle shelf = Cell(kShelfTile);
  canvas.FillRect({shelf.X + 1, shelf.Y + 1, 30, 31}, Color(85, 55, 30));
  canvas.FillRect({shelf.X + 3, shelf.Y + 3, 26, 27}, Color(125, 88, 52));
  for (int board : {14, 27}) canvas.FillRect({shelf.X + 3, shelf.Y + board, 26, 3}, Color(160, 112, 64));
  const Color bottles[] = {Color(200, 50, 60), Color(60, 110, 210), Color(70, 170, 80), Color(220, 190, 70)};
  for (int i = 0; i < 4; ++i) {
    canvas.FillRect({shelf.X + 5 + 6 * i, shelf.Y + 7, 4, 7}, bottles[i]);
    canvas.FillRect({shelf.X + 6 + 6 * i, shelf.Y + 5, 2, 2}, Color(150, 150, 160));
  }
  canvas.FillRect({shelf.X + 5, shelf.Y + 19, 9, 8}, Color(190, 150, 95));
  canvas.FillRect({shelf.X + 16, shelf.Y + 21, 11, 6}, Color(170, 130, 80));
  canvas.StrokeRect({shelf.X + 5, shelf.Y + 19, 9, 8}, 1, Color(110, 75, 40));
  canvas.StrokeRect({shelf.X + 16, shelf.Y + 21, 11, 6}, 1, Color(110, 75, 40));
  // The arena's banner: a red cloth on a brass rod with crossed swords, its foot cut in a swallowtail.
  const Rectangle banner = Cell(kBannerTile);
  const Color cloth(165, 35, 40), trim(230, 190, 80);
  canvas.FillRect({banner.X + 3, banner.Y + 1, 26, 3}, trim);
  const Vector2 flag[] = {{banner.X + 7.0f, banner.Y + 4.0f},  {banner.X + 25.0f, banner.Y + 4.0f},
                          {banner.X + 25.0f, banner.Y + 31.0f}, {banner.X + 16.0f, banner.Y + 25.0f},
                          {banner.X + 7.0f, banner.Y + 31.0f}};
  canvas.FillPolygon(flag, cloth);
  for (int side : {7, 23}) canvas.FillRect({banner.X + side, banner.Y + 4, 2, 22}, trim);
  canvas.DrawLine({banner.X + 11.0f, banner.Y + 20.0f}, {banner.X + 21.0f, banner.Y + 9.0f}, 2, Color(235, 235, 240));
  canvas.DrawLine({banner.X + 11.0f, banner.Y + 9.0f}, {banner.X + 21.0f, banner.Y + 20.0f}, 2, Color(235, 235, 240));
  // A bench seen from above: a seat of two planks across the whole cell, so benches side by side
  // make one long one, and its legs.
  const Rectangle bench = Cell(kBenchTile);
  canvas.FillRect({bench.X, bench.Y + 9, kTile, 14}, Color(150, 100, 55));
  canvas.FillRect({bench.X, bench.Y + 9, kTile, 2}, Color(185, 135, 80));
  canvas.FillRect({bench.X, bench.Y + 15, kTile, 1}, Color(100, 65, 35));
  canvas.FillRect({bench.X, bench.Y + 21, kTile, 2}, Color(90, 58, 30));
  for (int x : {4, 25}) canvas.FillRect({bench.X + x, bench.Y + 23, 3, 6}, Color(80, 50, 25));
  // The mine's mouth: a dark hole under a timber frame, cut into the rock face around it.
  const Rectangle mouth = Cell(kCaveMouthTile);
  canvas.FillRect(mouth, kRock.inside);
  canvas.FillRect({mouth.X, mouth.Y, kTile, 3}, kRock.detail);
  canvas.FillCircle({mouth.X + 16.0f, mouth.Y + 15.0f}, 10, Color(18, 14, 12));
  canvas.FillRect({mouth.X + 6, mouth.Y + 15, 20, 17}, Color(18, 14, 12));
  canvas.FillRect({mouth.X + 10, mouth.Y + 20, 12, 12}, Color(8, 6, 6));
  for (int side : {3, 25}) canvas.FillRect({mouth.X + side, mouth.Y + 8, 4, 24}, Color(125, 85, 45));
  canvas.FillRect({mouth.X + 1, mouth.Y + 5, 30, 5}, Color(145, 100, 55));
  canvas.FillRect({mouth.X + 1, mouth.Y + 9, 30, 1}, Color(80, 50, 25));
  // The mine's board: crossed pick and hammer on a post.
  const Rectangle board = Cell(kMineSignTile);
  canvas.FillRect({board.X + 14, board.Y + 16, 4, 16}, Color(110, 75, 40));
  canvas.FillRect({board.X + 3, board.Y + 3, 26, 15}, Color(200, 170, 115));
  canvas.StrokeRect({board.X + 3, board.Y + 3, 26, 15}, 2, Color(90, 60, 30));
  canvas.DrawLine({board.X + 9.0f, board.Y + 15.0f}, {board.X + 22.0f, board.Y + 6.0f}, 2, Color(90, 60, 30));
  const Vector2 pick[] = {{board.X + 16.0f, board.Y + 5.0f}, {board.X + 26.0f, board.Y + 7.0f}, {board.X + 22.0f, board.Y + 10.0f}};
  canvas.FillPolygon(pick, Color(80, 80, 90));
  return canvas;
}

void Save(const Canvas& canvas, const fs::path& path) {
  if (!canvas.SavePng(path.string())) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteTileSheets(const std::string& content_root) {
  const fs::path folder = fs::path(content_root) / kSystemGraphicsFolder;
  fs::create_directories(folder);
  const Canvas sheets[9] = {SheetA1(), SheetA2(), SheetA3(), SheetA4(), SheetA5(),
                            SheetB(),  SheetObjects(1), SheetObjects(2), SheetObjects(3)};
  for (int slot = 0; slot < 9; ++slot) Save(sheets[slot], folder / (Spriteset_Map::SheetName(slot, 0) + ".png"));
}

}  // namespace samplegame
