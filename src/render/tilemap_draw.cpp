// Drawing the tile map into the scene's batch: the cached maxi-tiles (modes 0 and 1) or every
// visible tile (mode 2).
#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "data/rpg_map.h"
#include "data/short_table.h"
#include "map/game_character.h"
#include "map/game_map.h"
#include "platform/texture.h"
#include "render/sprite_character.h"
#include "render/tilemap.h"
#include "state/game_screen.h"

using platform::Point;
using platform::Rectangle;

namespace {

// The map size in pixels that looping wraps by: the map's record, or the menu-sized default.
Point LoopSize() {
  const RPG::Map* map = Globals::game_map ? Globals::game_map->get_map() : nullptr;
  if (!map) return {544, 416};
  return {map->width * TileMap2D::tile_width, map->height * TileMap2D::tile_height};
}

}  // namespace

// Truncates toward zero, so a shake of -1.7 becomes -1; without a set or a screen it is 0.
int32_t TileMap2D::ShakeOf(const Game_Set* set) {
  return (set && set->screen) ? static_cast<int32_t>(std::trunc(set->screen->shake)) : 0;
}

// Draws what pre_draw prepared, so pre_draw has to run first to settle draw_mode and the grid
// origin.
void TileMap2D::DrawTiles() {
  const Game_Set& set = Game_Set::current();
  const int32_t shake = ShakeOf(&set);
  // Draws the upper tiles, and the lower ones too when asked. Mode 0 passes false because
  // screen_tile already holds its lower layer.
  const auto draw_grid = [&](bool lower) {
    for (int32_t i = 0; i < std::min(grid_width, maxi_count_x); ++i)
      for (int32_t j = 0; j < std::min(grid_height, maxi_count_y); ++j) {
        const Point position(maxi_tile_pixels * (i + grid_origin_x), maxi_tile_pixels * (j + grid_origin_y));
        for (int32_t layer = lower ? 0 : 1; layer < 2; ++layer) {
          const Tile& tile = *grid[i][j][layer];
          if (!tile.empty) DrawMaxiTile(tile, lower ? FixLoop(i, j, position) : position, shake);
        }
      }
  };
  switch (draw_mode) {
    case 0: {
      if (grid.empty()) return;
      if (screen_tile && !screen_tile->empty) {
        // The battle tile was rendered from the view's position, so passing that position cancels
        // the subtraction in DrawMaxiTile and the tile stays fixed on the screen.
        DrawMaxiTile(*screen_tile, InBattle() ? Point(view_x, view_y) : Point(), shake);
      }
      draw_grid(false);
      break;
    }
    case 1:
      if (!grid.empty()) draw_grid(true);
      break;
    default:
      DrawWithoutRTs();
      break;
  }
}

// Copies the used part of a tile to the screen unscaled. position is the tile's corner in map
// pixels, and tile.rect shifts it to where the content begins.
void TileMap2D::DrawMaxiTile(const Tile& tile, Point position, int32_t shake) const {
  const Game_Set& set = Game_Set::current();
  const int32_t width = tile.rect.Width, height = tile.rect.Height;
  int32_t x = position.X + tile.rect.X - view_x;
  int32_t y = position.Y + tile.rect.Y - view_y;
  const Point loop = LoopSize();
  const int32_t sw = Globals::screen_width, sh = Globals::screen_height;
  // On a looping map a maxi-tile that lies a lap behind is drawn a lap further on. On a map hardly
  // bigger than the screen both places can show, so each is drawn where it is visible.
  const int32_t xs[2] = {x, x + loop.X}, ys[2] = {y, y + loop.Y};
  // The second place counts when x + loop.X is still within a tile of the screen's right edge.
  // With a 640-pixel lap and a 544-pixel screen, x = -600 is below 544 + 32 - 640 = -64, so the
  // tile is also tried at 40, while the copy at -600 is culled below.
  const int32_t x_count = set.get_loop_horizontal() && x < sw + tile_width - loop.X ? 2 : 1;
  const int32_t y_count = set.get_loop_vertical() && y < sh - loop.Y ? 2 : 1;
  const size_t frame = (tile.animated && frame_count >= 2) ? static_cast<size_t>(anim_frame) : 0;
  // The clamp keeps the index valid for a tile that holds fewer textures than there are frames.
  const platform::Texture2D* texture = tile.textures[std::min(frame, tile.textures.size() - 1)].get();
  for (int32_t i = 0; i < x_count; ++i)
    for (int32_t j = 0; j < y_count; ++j) {
      if (xs[i] > sw || xs[i] < -width || ys[j] > sh || ys[j] < -height) continue;
      Globals::sprite_batch->Draw(texture, Rectangle(xs[i] + shake, ys[j], width, height), tile.rect,
                                  Globals::screen_tint, 0.0f, platform::Vector2(), platform::SpriteEffects_None,
                                  tile.depth);
    }
}

// Pulls back the maxi-tiles past the seam when the map's size is no multiple of the maxi-tile
// size, since the last one before the seam is only partly filled. For 18 columns and maxi-tiles of
// 4, column 20 gives (20 % 18) % 4 = 2, so the tile moves back two tiles and starts at column 18,
// right on the seam.
Point TileMap2D::FixLoop(int32_t i, int32_t j, Point position) const {
  const Game_Set& set = Game_Set::current();
  const int32_t w = set.get_width(), h = set.get_height();
  const int32_t column = maxi_tile_size * (i + grid_origin_x), row = maxi_tile_size * (j + grid_origin_y);
  if (set.get_loop_horizontal() && column > w) position.X -= tile_width * ((column % w) % maxi_tile_size);
  if (set.get_loop_vertical() && row > h) position.Y -= tile_height * ((row % h) % maxi_tile_size);
  return position;
}

void TileMap2D::DrawWithoutRTs() {
  if (!map_data) return;
  const int32_t shake = ShakeOf(Globals::game_map.get());
  const int32_t columns = std::min(Globals::screen_width / tile_width, map_data->xsize());
  const int32_t rows = std::min(Globals::screen_height / tile_height, map_data->ysize());
  // Taking the shake off the view's left edge moves everything right by it, matching the shake
  // DrawMaxiTile adds.
  DrawAllTiles(view_x - shake, view_y, columns, rows);
}

// Draws straight into the open batch, with no depth range filter, so lower and upper tiles go in
// together and the depth sorts them.
void TileMap2D::DrawAllTiles(int32_t view_left, int32_t view_top, int32_t columns, int32_t rows) {
  const int32_t view_width = columns * tile_width, view_height = rows * tile_height;
  const Span xs = Columns(view_left, columns), ys = Rows(view_top, rows);
  const int32_t width = map_data->xsize(), height = map_data->ysize();
  // The member tint also colours the shadows. It is set back to white at the end because
  // FillWithTiles draws shadows into the cache with it, and DrawMaxiTile applies the screen tint
  // to those later.
  tint = Globals::screen_tint;
  for (int32_t x = xs.first; x < xs.last; ++x) {
    const int32_t cx = Wrap(x, width);
    for (int32_t y = ys.first; y < ys.last; ++y) {
      const int32_t cy = Wrap(y, height);
      // Placed by the unwrapped column and row, so that a looping map goes on past its seam.
      const Rectangle dst(tile_width * x - view_left, tile_height * y - view_top, tile_width, tile_height);
      for (int32_t layer = 0; layer < 3; ++layer) {
        const int32_t id = map_data->get(cx, cy, layer);
        if (id == 0) continue;
        DrawLayerTile(id, layer, dst, static_cast<float>(getLayer(id, layer)) / 200.0f, anim_frame);
        if (layer == 0 && isShadow(cx, cy)) DrawRPGMShadows(dst, kShadowDepth);
      }
      if (y == ys.first && ys.first >= 1) DrawTableAbove(cx, cy, dst, anim_frame);
    }
  }
  for (const auto& sprite : baked_sprites) {
    const int32_t x = sprite->character->x, y = sprite->character->y;
    const int32_t width_px = sprite->get_width(), height_px = sprite->get_height();
    const int32_t left = tile_width * x - view_left + 16 - width_px / 2;
    const int32_t bottom = tile_height * y - view_top + 32, top = bottom - height_px;
    // Skips a sprite that lies wholly outside the view.
    if (bottom < 1 || left + width_px < 1 || left >= view_width || top >= view_height) continue;
    sprite->DrawInstant(platform::Vector2(float(tile_width * x - view_left), float(tile_height * y - view_top)),
                        static_cast<float>(sprite->z) + static_cast<float>(y) / 300.0f, tint);
  }
  tint = platform::Color::White();
}

// Layer 0 goes to DrawTileAx whatever the id, and layer 2 to DrawTileBCDE. Layer 1 depends on the
// id: 500 is plain and goes to DrawTileBCDE, 2100 goes to DrawTileAx.
void TileMap2D::DrawLayerTile(int32_t id, int32_t layer, const Rectangle& dst, float depth, int32_t frame) {
  const bool plain = id >= 1 && id <= 1023;
  if (layer == 0 || (layer == 1 && !plain)) {
    DrawTileAx(id, src_, dst, depth, frame);
  } else {
    DrawTileBCDE(id, src_, dst, depth);
  }
}

// Draws the table in the cell above (x, y) one tile higher than dst and tells whether there was
// one. x must already be wrapped; y - 1 is wrapped here.
bool TileMap2D::DrawTableAbove(int32_t x, int32_t y, const Rectangle& dst, int32_t frame) {
  const int32_t above = map_data->get(x, Wrap(y - 1, map_data->ysize()), 0);
  if (!isTable(above)) return false;
  const Rectangle up(dst.X, dst.Y - tile_height, dst.Width, dst.Height);
  DrawTileAx(above, src_, up, static_cast<float>(getLayer(above, 0)) / 200.0f, frame);
  return true;
}

// The shadow is the shadow_rect part of sheet B stretched over the cell.
void TileMap2D::DrawRPGMShadows(const Rectangle& dst, float depth) {
  Globals::sprite_batch->Draw(bitmaps[kSheetB].get(), dst, shadow_rect, tint, 0.0f, platform::Vector2(),
                              platform::SpriteEffects_None, depth);
}
