// How one tile id becomes pixels: its sheet, its 32 x 32 cell, or for auto-tiles the 16 x 16
// quarters of its block chosen by its shape and animation frame (tile_quarters.h).
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "data/insights_pool.h"
#include "map/game_set.h"
#include "platform/texture.h"
#include "render/tile_quarters.h"
#include "render/tilemap.h"

using platform::Rectangle;

namespace {

using TileQuarters::kA1Start, TileQuarters::kA2Start, TileQuarters::kA3Start, TileQuarters::kA4Start;
using TileQuarters::kA5End, TileQuarters::kA5Start, TileQuarters::kKindIds;
// The A4 sheet holds 48 kinds; ids from here on lie outside every sheet.
constexpr int32_t kA4End = kA4Start + 48 * kKindIds;
// Ids 1 to 1023 fill four sheets of 256 cells in slots 5 to 8; id 0 counts as outside the sheets.
constexpr int32_t kPlainEnd = 1023;
constexpr int32_t kTableKind = 7;
// A table is drawn just under the layer's depth; its legs just over it.
constexpr float kTableDepthShift = 0.005f;
constexpr float kLegDepthShift = 0.001f;
// Legs hang from 4 pixels into their quarter cell and are 12 pixels high.
constexpr int32_t kLegTop = 4, kLegHeight = 12;
constexpr int32_t kQuarter = 16;

// The plain cell of an index on a sheet of 16 x 16 cells: 0..127 on the left half, 128..255 on the right.
void PlainCell(int32_t m, Rectangle& src) {
  // Index 130 gives column 2 + 8 = 10 and row 16 % 16 = 0, so its cell starts at (320, 0).
  src = {((m % 8) + 8 * (m / 128)) * TileMap2D::tile_width, ((m / 8) % 16) * TileMap2D::tile_height,
         TileMap2D::tile_width, TileMap2D::tile_height};
}

// Null when checkTexture rejects the sheet, so callers test the result before drawing. The slot is
// not range-checked and must be 0 to 8.
const platform::Texture2D* Sheet(int32_t slot) {
  const platform::Texture2D* sheet = TileMap2D::bitmaps[slot].get();
  return MySpriteBatch::checkTexture(sheet) ? sheet : nullptr;
}

void DrawQuad(const platform::Texture2D* sheet, const Rectangle& dst, const Rectangle& src, platform::Color colour,
              float depth) {
  Globals::sprite_batch->Draw(sheet, dst, src, colour, 0.0f, platform::Vector2(), platform::SpriteEffects_None,
                              depth);
}

// The block and mode of an auto-tile kind.
struct Block {
  // x and y are the block's top left pixel on the sheet. The absolute mode picks the quarter table
  // and the block height; a negative mode marks an animated block, with frames side by side (-3)
  // or stacked (-1).
  int32_t sheet, x, y, mode;
};

Block A1Block(int32_t kind) {
  switch (kind) {
    case 0: return {0, 0, 0, -3};
    case 1: return {0, 0, 96, -3};
    case 2: return {0, 192, 0, 3};
    case 3: return {0, 192, 96, 3};
    default: break;
  }
  // From kind 4 on, four kinds share a 256 x 192 area. Kind 13 has its base at (256, 192) and 13 %
  // 4 = 1, so it is the waterfall block at (448, 192).
  const int32_t base_x = 256 * ((kind / 4) % 2), base_y = 192 * (kind / 8);
  switch (kind % 4) {
    case 0: return {0, base_x, base_y, -3};
    case 1: return {0, base_x + 192, base_y, -1};
    case 2: return {0, base_x, base_y + 96, -3};
    default: return {0, base_x + 192, base_y + 96, -1};
  }
}

// The id must already lie from kA1Start up to but not including kA4End: the comparisons run upward
// through the sheets and the last return takes whatever is left as A4.
Block AutoBlock(int32_t id) {
  if (id < kA2Start) return A1Block((id - kA1Start) / kKindIds);
  if (id < kA3Start) {
    const int32_t kind = (id - kA2Start) / kKindIds;
    return {1, 64 * (kind % 8), 96 * (kind / 8), kind % 8 == kTableKind ? 4 : 3};
  }
  if (id < kA4Start) {
    const int32_t kind = (id - kA3Start) / kKindIds;
    return {2, 64 * (kind % 8), 64 * (kind / 8), 2};
  }
  const int32_t kind = (id - kA4Start) / kKindIds, row = kind / 8;
  // A4 rows alternate between floor blocks 96 high and wall blocks 64 high, so a pair takes 160.
  // Kind 26 is row 3, column 2: its block starts at (128, 160 + 96) in mode 2.
  return {3, 64 * (kind % 8), 160 * (row / 2) + 96 * (row % 2), row % 2 == 0 ? 3 : 2};
}

int32_t BlockHeight(int32_t mode) { return (mode == 4 ? 3 : std::abs(mode)) * TileMap2D::tile_height; }

// The maps whose tiles outside the sheets were reported already.
std::set<int32_t> reported_maps;

}  // namespace

void TileMap2D::ReportTileOutsideSheets(int32_t id) {
  const int32_t map_id = Globals::game_set || Globals::game_map ? Game_Set::current().map_id : -1;
  if (!reported_maps.insert(map_id).second) return;
  // The exception is wrapped and queued, not thrown, so drawing goes on after a bad id.
  InsightsPool::AddMessage(std::make_exception_ptr(std::runtime_error(
      "map " + std::to_string(map_id) + " holds tile id " + std::to_string(id) + ", which no tile sheet has")));
}

void TileMap2D::ForgetReportedTiles() { reported_maps.clear(); }

bool TileMap2D::isTileA1(int32_t id) { return id >= kA1Start && id < kA2Start; }
bool TileMap2D::isTileA2(int32_t id) { return id >= kA2Start && id < kA3Start; }
bool TileMap2D::isTileA3(int32_t id) { return id >= kA3Start && id < kA4Start; }
bool TileMap2D::isTileA4(int32_t id) { return id >= kA4Start && id < kA4End; }
bool TileMap2D::isTileA5(int32_t id) { return id >= kA5Start && id <= kA5End; }
bool TileMap2D::isShadowCaster(int32_t id) { return isTileA3(id) || isTileA4(id); }
bool TileMap2D::isShadowReceiver(int32_t id) { return isTileA2(id) || isTileA5(id); }
// Tables are the last of the eight kinds in each A2 row, the same test by which AutoBlock chooses
// mode 4; the first table kind has ids 3152 to 3199.
bool TileMap2D::isTable(int32_t id) { return isTileA2(id) && ((id - kA2Start) / kKindIds) % 8 == kTableKind; }

void TileMap2D::DrawTile(int32_t id, Rectangle& src, const Rectangle& dst, float depth, int32_t frame) {
  if (id >= 1 && id <= 1023) {
    DrawTileBCDE(id, src, dst, depth);
  } else {
    DrawTileAx(id, src, dst, depth, frame);
  }
}

void TileMap2D::DrawTileBCDE(int32_t id, Rectangle& src, const Rectangle& dst, float depth) {
  if (id < 1 || id > kPlainEnd) {
    ReportTileOutsideSheets(id);
    return;
  }
  PlainCell(id % 256, src);
  // Id 300 reads slot 300 / 256 + 5 = 6 at index 44, the cell at (128, 160). These cells are drawn
  // in white, while the auto-tiles and A5 take the renderer's tint.
  if (const platform::Texture2D* sheet = Sheet(id / 256 + kSheetB))
    DrawQuad(sheet, dst, src, platform::Color::White(), depth);
}

void TileMap2D::DrawTileAx(int32_t id, Rectangle& src, const Rectangle& dst, float depth, int32_t frame) {
  src.Width = tile_width;
  src.Height = tile_height;
  // A5 has to be tested before the range check below: its ids lie under kA1Start and would be
  // reported as outside the sheets.
  if (isTileA5(id)) {
    PlainCell(id - kA5Start, src);
    if (const platform::Texture2D* sheet = Sheet(4)) DrawQuad(sheet, dst, src, tint, depth);
    return;
  }
  if (id < kA1Start || id >= kA4End) {
    // No sheet holds these ids (a damaged map): nothing is drawn.
    ReportTileOutsideSheets(id);
    return;
  }
  const Block block = AutoBlock(id);
  // The shift carries over to the legs, which end up at the layer's depth - 0.005 + 0.001, still
  // below the layer's other tiles.
  if (block.mode == 4) depth -= kTableDepthShift;
  src = {block.x, block.y, 2 * tile_width, BlockHeight(block.mode)};
  // One subtraction serves all four sheets because each starts a whole number of kinds after
  // kA1Start. Id 2900 gives 852 % 48 = 36, the same shape as counting from kA2Start.
  drawVariantX(block.sheet, dst, src, block.mode, (id - kA1Start) % kKindIds, depth, frame);
}

void TileMap2D::drawVariantX(int32_t sheet_slot, const Rectangle& dst, const Rectangle& block, int32_t mode,
                             int32_t shape, float depth, int32_t frame) {
  const TileQuarters::Entry* entry = TileQuarters::Find(mode, shape);
  const platform::Texture2D* sheet = Sheet(sheet_slot);
  // A shape beyond its table, such as 47 for a floor or 16 and up for a wall, draws nothing and is
  // not reported.
  if (!entry || !sheet) return;
  const int32_t half_w = dst.Width / 2, half_h = dst.Height / 2;
  // Frame 2 of a floor-shaped A1 block reads 128 pixels to the right, frame 2 of a waterfall 64
  // pixels down. Positive modes have a zero step, so the frame does not matter to them.
  const platform::Point step = mode == -3 ? platform::Point(64, 0) : mode == -1 ? platform::Point(0, 32)
                                                                                : platform::Point(0, 0);
  for (int32_t i = 0; i < entry->count; ++i) {
    const int32_t v = entry->cells[i];
    // Cells count from 1, hence the v - 1: cell 19 is column 2, row 4, at (32, 64) within the
    // block.
    Rectangle quarter_src(block.X + step.X * frame + ((v - 1) % 4) * kQuarter,
                          block.Y + step.Y * frame + ((v - 1) / 4) * kQuarter, kQuarter, kQuarter);
    Rectangle quarter_dst(dst.X + half_w * (i % 2), dst.Y + half_h * (i / 2), half_w, half_h);
    if (i <= 3) {
      DrawQuad(sheet, quarter_dst, quarter_src, tint, depth);
    } else {
      // Leg cell 5 is read from y 20 to 32 of the block. In a 32 pixel tile it lands from y 28 to
      // 40, covering the tile's last 4 pixels and reaching 8 into the row below.
      quarter_src.Y += kLegTop;
      quarter_src.Height = kLegHeight;
      quarter_dst.Y = dst.Y + half_h * 2 - kLegTop;
      quarter_dst.Height = kLegHeight;
      DrawQuad(sheet, quarter_dst, quarter_src, tint, depth + kLegDepthShift);
    }
  }
}
