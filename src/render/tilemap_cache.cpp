// The render-target cache of the tile map: the screen-sized lower layer of mode 0 and the grid of
// maxi-tiles that rotates as the view scrolls.
#include <algorithm>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "data/short_table.h"
#include "data/texture_factory.h"
#include "map/game_character.h"
#include "map/game_set.h"
#include "platform/texture.h"
#include "render/sprite_character.h"
#include "render/tilemap.h"
#include "state/game_temp.h"

using platform::Rectangle;

namespace {

// The screen-sized lower layer of mode 0 is drawn just above the wall shadows.
constexpr float kScreenTileDepth = 0.06f;

// Makes one target per index and appends that index to the name, so a count of 3 for "screen tile
// " ends in 0, 1 and 2.
std::vector<std::shared_ptr<platform::RenderTarget2D>> Targets(int32_t count, int32_t width, int32_t height,
                                                               const char* name) {
  std::vector<std::shared_ptr<platform::RenderTarget2D>> targets;
  for (int32_t i = 0; i < count; ++i)
    targets.push_back(
        RPG::TextureFactory::MakeRenderTarget(*Globals::graphics_device, width, height, name + std::to_string(i)));
  return targets;
}

}  // namespace

bool TileMap2D::InBattle() { return Globals::game_temp && Globals::game_temp->get_in_battle(); }

// CreateMaxiTile leaves a maxi-tile's target bound, so a run of cell renders has to end with this
// call, or the scene would go on drawing into the cache.
void TileMap2D::SetScreenTarget() { Globals::graphics->SetRenderTarget(Globals::render_target.get()); }

// Picks the draw_mode that DrawTiles switches on and brings the cached targets up to date for it.
// It has to run before the scene's batch is opened, because CreateMaxiTile begins and ends the
// shared sprite batch itself.
void TileMap2D::pre_draw() {
  if (!render_target_cache) {
    draw_mode = 2;
    return;
  }
  const int32_t sw = Globals::screen_width, sh = Globals::screen_height;
  // A target that was lost (the device dropped it, the screen was rebuilt) takes the whole cache
  // with it: it is made again below and rendered anew.
  if (CacheLost()) DropTileCache();
  // The screen's tiles are divided by 4, rounded up, plus one for the extra maxi-tile a scrolled
  // view cuts into: 17 tiles across give (4 + 17 - 1) / 4 + 1 = 6 columns. CreateGrid must use the
  // same formula, or the sizes never match and the grid is rebuilt on every call.
  if (grid.empty() || grid_width != (4 + sw / tile_width - 1) / 4 + 1 ||
      grid_height != (4 + sh / tile_height - 1) / 4 + 1)
    CreateGrid();
  if (!screen_tile || screen_tile->textures.size() != static_cast<size_t>(frame_count) ||
      screen_tile->textures.front()->Width() != sw || screen_tile->textures.front()->Height() != sh) {
    if (screen_tile) screen_tile->Dispose();
    screen_tile = std::make_unique<Tile>(Targets(frame_count, sw, sh, "screen tile "), Rectangle(0, 0, sw, sh),
                                         kScreenTileDepth, true);
    ++cache_generation;
  }
  // The cache holds another renderer's map, or nothing yet: everything is rendered again.
  if (rendered_generation != cache_generation) {
    // An origin of -1 means nothing valid is rendered; both modes below test for it and then
    // render in full.
    grid_origin_x = grid_origin_y = -1;
    rendered_generation = cache_generation;
  }
  const Game_Set& set = Game_Set::current();
  const int32_t width = set.get_width(), height = set.get_height();
  // Mode 0 draws the lower layer as one screen-sized tile, which is enough when the whole map fits
  // on the screen or the view belongs to a battle.
  if ((width * tile_width <= sw && height * tile_height <= sh) || InBattle()) {
    draw_mode = 0;
    if (grid_origin_x != -1 && grid_origin_y != -1) return;
    const bool battle = InBattle();
    // In battle the tile is rendered from the view's position instead of the map's corner;
    // DrawTiles passes that same position so that the two cancel out.
    CreateMaxiTile(0, 0, std::min(width, sw / tile_width), std::min(height, sh / tile_height), false, *screen_tile,
                   battle ? view_x : 0, battle ? view_y : 0);
    grid_origin_x = grid_origin_y = 0;
    // The lower layer is already in screen_tile, so the grid supplies the upper one. This call
    // also sets the real grid origin and binds the screen target again.
    InitializeTileMatrix(view_x, view_y, Layers::UpperOnly);
    return;
  }
  draw_mode = 1;
  if (grid_origin_x != -1 && grid_origin_y != -1) {
    ShiftTileMatrix();
  } else {
    InitializeTileMatrix(view_x, view_y, Layers::Both);
  }
}

// Fills grid[column][row] with a lower tile at index 0 and an upper tile at index 1. The lower one
// gets a target per animation frame, the upper one a single target because CreateMaxiTile never
// animates it. The third entry of each range is the depth at which the finished tile is drawn.
void TileMap2D::CreateGrid() {
  DropTileCache();
  grid_width = (4 + Globals::screen_width / tile_width - 1) / 4 + 1;
  grid_height = (4 + Globals::screen_height / tile_height - 1) / 4 + 1;
  const Rectangle whole(0, 0, maxi_tile_pixels, maxi_tile_pixels);
  grid.resize(grid_width);
  for (auto& column : grid) {
    column.resize(grid_height);
    for (auto& cell : column) {
      cell[0] = std::make_unique<Tile>(Targets(frame_count, maxi_tile_pixels, maxi_tile_pixels, "lower maxi-tile "),
                                       whole, lower_range[2], false);
      cell[1] = std::make_unique<Tile>(Targets(1, maxi_tile_pixels, maxi_tile_pixels, "upper maxi-tile "), whole,
                                       upper_range[2], false);
    }
  }
  SetScreenTarget();
}

// The tiles a view from pixel v, n tiles long, touches: one more when it starts inside a tile (also
// on a looping map, where the direct draw would otherwise leave the last partial column empty).
TileMap2D::Span TileMap2D::Columns(int32_t x, int32_t w) const {
  return Covered(x, w, map_data->xsize(), Game_Set::current().get_loop_horizontal());
}

TileMap2D::Span TileMap2D::Rows(int32_t y, int32_t h) const {
  return Covered(y, h, map_data->ysize(), Game_Set::current().get_loop_vertical());
}

// Returns a half-open range of tile indices. With 32-pixel tiles, v = 40 and n = 17 give first = 1
// and last = 1 + 17 + 1 = 19. A looping range is left unclamped and may run past size, so callers
// wrap each index before reading the map.
TileMap2D::Span TileMap2D::Covered(int32_t v, int32_t n, int32_t size, bool loop) {
  const int32_t first = v / tile_width, last = first + n + (v % tile_width > 0 ? 1 : 0);
  if (loop) return {first, last};
  return {std::max(0, first), std::min(size, last)};
}

// Renders w by h tiles into the tile's targets, one pass per frame, and records which part of them
// holds anything. view_rect_ and bounds_ are shared working state: AnyAnimated, FillWithTiles and
// GrowBounds read what is set here, so both must be set first.
void TileMap2D::CreateMaxiTile(int32_t mx, int32_t my, int32_t w, int32_t h, bool upper, Tile& tile,
                               int32_t offset_x, int32_t offset_y) {
  ++maxi_tiles_rendered;
  view_rect_ = {offset_x + w * tile_width * Wrap(mx, maxi_count_x), offset_y + h * tile_height * Wrap(my, maxi_count_y),
                w * tile_width, h * tile_height};
  // Starts inside out, with its right and bottom edges at 0, so that the first item passed to
  // GrowBounds replaces it entirely.
  bounds_ = {view_rect_.Width, view_rect_.Height, -view_rect_.Width, -view_rect_.Height};
  tile.animated = !upper && AnyAnimated();
  // A tile without animated cells is rendered once, and DrawMaxiTile then reads texture 0 for it
  // whatever the current frame is.
  const int32_t frames = tile.animated ? std::min<int32_t>(frame_count, tile.textures.size()) : 1;
  int32_t drawn = 0;
  for (int32_t f = 0; f < frames; ++f) {
    Globals::graphics->SetRenderTarget(tile.textures[f].get());
    Globals::graphics_device->Clear(platform::Color::Transparent());
    Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::FrontToBack);
    drawn += FillWithTiles(upper, f);
    Globals::sprite_batch->End();
  }
  // An empty tile keeps its old rect, so empty has to be checked before rect is used, as DrawTiles
  // does.
  tile.empty = !(drawn > 0 && bounds_.Width > 0 && bounds_.Height > 0);
  if (!tile.empty) tile.rect = bounds_;
}

// Looks at layers 0 and 1 of the cells under view_rect_ and stops at the first A1 tile; without
// map data the answer is false.
bool TileMap2D::AnyAnimated() const {
  if (!map_data) return false;
  const Span columns = Columns(view_rect_.X, view_rect_.Width / tile_width);
  const Span rows = Rows(view_rect_.Y, view_rect_.Height / tile_height);
  for (int32_t x = columns.first; x < columns.last; ++x)
    for (int32_t y = rows.first; y < rows.last; ++y)
      for (int32_t layer = 0; layer < 2; ++layer)
        if (isTileA1(map_data->get(Wrap(x, map_data->xsize()), Wrap(y, map_data->ysize()), layer))) return true;
  return false;
}

// Draws the cells and baked sprites whose depth falls in the upper or lower range and returns how
// many items were drawn. A return of 0 makes CreateMaxiTile mark the tile empty.
int32_t TileMap2D::FillWithTiles(bool upper, int32_t frame) {
  if (!map_data) return 0;
  const std::array<float, 3>& range = upper ? upper_range : lower_range;
  const Span columns = Columns(view_rect_.X, view_rect_.Width / tile_width);
  const Span rows = Rows(view_rect_.Y, view_rect_.Height / tile_height);
  int32_t count = 0;
  for (int32_t x = columns.first; x < columns.last; ++x) {
    const int32_t cx = Wrap(x, map_data->xsize());
    for (int32_t y = rows.first; y < rows.last; ++y) {
      const int32_t cy = Wrap(y, map_data->ysize());
      // Placed by the wrapped cell, so a cell beyond the map's seam lands outside the target
      // instead of filling its end. FixLoop closes the resulting gap when the tile is drawn.
      const Rectangle dst(tile_width * cx - view_rect_.X, tile_height * cy - view_rect_.Y, tile_width, tile_height);
      for (int32_t layer = 0; layer < 3; ++layer) {
        const int32_t id = map_data->get(cx, cy, layer);
        if (id == 0) continue;
        const float depth = static_cast<float>(getLayer(id, layer)) / 200.0f;
        // The lower limit is excluded and the upper one included, so a depth equal to range[1] is
        // drawn and one equal to range[0] is not.
        if (!(range[0] < depth && depth <= range[1])) continue;
        ++count;
        // Later frames draw the same cells, so measuring frame 0 is enough.
        if (frame == 0) GrowBounds(dst);
        DrawLayerTile(id, layer, dst, depth, frame);
        if (layer == 0 && !upper && isShadow(cx, cy)) DrawRPGMShadows(dst, kShadowDepth);
      }
      // The row above the first one lies outside the target, but a table there can reach down into
      // this row. The bounds therefore grow by dst, the cell inside the target.
      if (!upper && y == rows.first && rows.first >= 1 && DrawTableAbove(cx, cy, dst, frame)) {
        ++count;
        if (frame == 0) GrowBounds(dst);
      }
    }
  }
  for (const auto& sprite : baked_sprites) {
    const Game_Character* character = sprite->character;
    if (camera_bounds.Width > 0) {
      // The sprite's size in tiles: an odd width centred on its column and a height rounded up. A
      // sprite of 96 by 48 pixels gives (127 / 64) * 2 + 1 = 3 by 79 / 32 = 2.
      const int32_t w = ((sprite->get_width() + 31) / 64) * 2 + 1, h = (sprite->get_height() + 31) / 32;
      if (!Rectangle(character->x - w / 2, character->y - h + 1, w, h).Intersects(camera_bounds)) continue;
    }
    count += draw_sprite_in_maxitile(*sprite, range, frame);
  }
  return count;
}

// Draws one sprite if it touches view_rect_ and its z / 200 lies in the range, and returns 1 or 0
// for the caller's count.
int32_t TileMap2D::draw_sprite_in_maxitile(Sprite_Character& sprite, const std::array<float, 3>& range,
                                           int32_t frame) {
  const int32_t cx = sprite.character->x, cy = sprite.character->y;
  const int32_t width = sprite.get_width(), height = sprite.get_height();
  // The sprite is centred on its cell and stands on the cell's bottom edge. At column 3 with
  // view_rect_.X = 0 and 32-pixel tiles, a width of 64 gives 16 + 96 - 32 = 80, so it spans 80 to
  // 144 around the centre 112.
  const int32_t left = 16 - view_rect_.X + tile_width * cx - width / 2;
  const int32_t bottom = 32 - view_rect_.Y + tile_height * cy;
  const int32_t top = bottom - height;
  if (bottom < 1 || left + width < 1 || left >= view_rect_.Width || top >= view_rect_.Height) return 0;
  const float level = static_cast<float>(sprite.z) / 200.0f;
  if (!(range[0] < level && level <= range[1])) return 0;
  if (frame == 0) GrowBounds({left, top, width, height});
  // The row adds a fraction to z, 0.5 for row 150, so that sprites of equal z are ordered by their
  // row.
  sprite.DrawInstant(platform::Vector2(float(tile_width * cx - view_rect_.X), float(tile_height * cy - view_rect_.Y)),
                     static_cast<float>(sprite.z) + static_cast<float>(cy) / 300.0f, platform::Color::White());
  return 1;
}

// Extends bounds_ to take in the item, cut to the target. The right and bottom edges are computed
// before X and Y change, since they depend on the old values. In a 128-pixel target, a first item
// {32, 64, 32, 32} turns {128, 128, -128, -128} into exactly that item.
void TileMap2D::GrowBounds(const Rectangle& item) {
  const int32_t right = std::max(bounds_.X + bounds_.Width, item.X + item.Width);
  const int32_t bottom = std::max(bounds_.Y + bounds_.Height, item.Y + item.Height);
  bounds_.X = std::max(0, std::min(bounds_.X, item.X));
  bounds_.Y = std::max(0, std::min(bounds_.Y, item.Y));
  bounds_.Width = std::min(view_rect_.Width, right) - bounds_.X;
  bounds_.Height = std::min(view_rect_.Height, bottom) - bounds_.Y;
}

// Renders the whole grid anew around the maxi-tile that holds pixel (px, py). UpperOnly leaves the
// lower tiles as they were.
void TileMap2D::InitializeTileMatrix(int32_t px, int32_t py, Layers layers) {
  const Game_Set& set = Game_Set::current();
  const int32_t map_w = set.get_width() * tile_width, map_h = set.get_height() * tile_height;
  grid_origin_x = (set.get_loop_horizontal() ? Wrap(px, map_w) : px) / maxi_tile_pixels;
  grid_origin_y = (set.get_loop_vertical() ? Wrap(py, map_h) : py) / maxi_tile_pixels;
  // On a small map the cells past the map's own count of maxi-tiles are skipped here, and
  // DrawTiles skips them by the same limit.
  for (int32_t i = 0; i < std::min(grid_width, maxi_count_x); ++i)
    for (int32_t j = 0; j < std::min(grid_height, maxi_count_y); ++j) {
      if (layers == Layers::Both) {
        CreateMaxiTile(grid_origin_x + i, grid_origin_y + j, maxi_tile_size, maxi_tile_size, false, *grid[i][j][0], 0,
                       0);
      }
      CreateMaxiTile(grid_origin_x + i, grid_origin_y + j, maxi_tile_size, maxi_tile_size, true, *grid[i][j][1], 0, 0);
    }
  SetScreenTarget();
}

// Leaves the cell's target bound; ShiftTileMatrix restores the screen target once after all its
// cells.
void TileMap2D::RenderCell(int32_t i, int32_t j, int32_t mx, int32_t my) {
  CreateMaxiTile(mx, my, maxi_tile_size, maxi_tile_size, false, *grid[i][j][0], 0, 0);
  CreateMaxiTile(mx, my, maxi_tile_size, maxi_tile_size, true, *grid[i][j][1], 0, 0);
}

// Follows the view by reusing the cells still in sight: the grid is rotated by one column or row
// and the newly exposed edge is rendered.
void TileMap2D::ShiftTileMatrix() {
  // The counts are divisors in the modulo steps below.
  if (maxi_count_x <= 0 || maxi_count_y <= 0) return;
  const int32_t nx = (view_x / tile_width) / maxi_tile_size;
  const int32_t ny = (view_y / tile_height) / maxi_tile_size;
  // The last column and row drawn: on a map of fewer maxi-tiles than the grid holds, the cells
  // past them are never drawn, so what comes into view is rendered into the last drawn one.
  const int32_t last_x = std::min(grid_width, maxi_count_x) - 1;
  const int32_t last_y = std::min(grid_height, maxi_count_y) - 1;
  // A jump of more than one maxi-tile (a transfer, a camera move) leaves no cell that still shows
  // the right place: the whole grid is rendered at the new origin.
  const auto next_to = [](int32_t n, int32_t origin, int32_t count, bool loop) {
    // On a looping map of 5 maxi-tiles, going from 4 to 0 wraps -4 to 1, a step forward, and going
    // from 0 to 4 gives 4 = count - 1, a step back.
    const int32_t d = loop ? Wrap(n - origin, count) : n - origin;
    return d == 0 || d == 1 || d == -1 || (loop && d == count - 1);
  };
  const Game_Set& set = Game_Set::current();
  if (!next_to(nx, grid_origin_x, maxi_count_x, set.get_loop_horizontal()) ||
      !next_to(ny, grid_origin_y, maxi_count_y, set.get_loop_vertical())) {
    InitializeTileMatrix(view_x, view_y, Layers::Both);
    return;
  }
  bool rendered = false;
  // A map of one maxi-tile across has nothing to rotate.
  if (nx != grid_origin_x && nx == (grid_origin_x + 1) % maxi_count_x) {
    // The column that left the view moves to the back and its targets are reused. With 6 columns,
    // going from origin 2 to 3 renders maxi-column 3 + 5 = 8 into cell 5.
    std::rotate(grid.begin(), grid.begin() + 1, grid.end());
    for (int32_t j = 0; j < grid_height; ++j) RenderCell(last_x, j, nx + last_x, grid_origin_y + j);
    rendered = true;
  } else if (nx != grid_origin_x && nx == (grid_origin_x + maxi_count_x - 1) % maxi_count_x) {
    std::rotate(grid.rbegin(), grid.rbegin() + 1, grid.rend());
    for (int32_t j = 0; j < grid_height; ++j) RenderCell(0, j, nx, grid_origin_y + j);
    rendered = true;
  }
  // Must be set before the vertical step, whose new row is rendered from the new column origin. On
  // a diagonal move the column rendered above still used the old row origin, and the row rotation
  // below then carries its cells into place.
  grid_origin_x = nx;
  if (ny != grid_origin_y && ny == (grid_origin_y + 1) % maxi_count_y) {
    for (auto& column : grid) std::rotate(column.begin(), column.begin() + 1, column.end());
    for (int32_t i = 0; i < grid_width; ++i) RenderCell(i, last_y, grid_origin_x + i, ny + last_y);
    rendered = true;
  } else if (ny != grid_origin_y && ny == (grid_origin_y + maxi_count_y - 1) % maxi_count_y) {
    for (auto& column : grid) std::rotate(column.rbegin(), column.rbegin() + 1, column.rend());
    for (int32_t i = 0; i < grid_width; ++i) RenderCell(i, 0, grid_origin_x + i, ny);
    rendered = true;
  }
  grid_origin_y = ny;
  if (rendered) SetScreenTarget();
}
