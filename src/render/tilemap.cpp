/*
 * Keeps the state the tile renderer draws from: the sheets, the map's tile ids, the animation
 * clock and the cached render targets. Sheets and cache are static and shared by all renderers,
 * while map data, frames and minimap belong to one. Dropping the cache raises cache_generation,
 * which a renderer compares with its own rendered_generation to know that it must render again.
 * Layer levels and wall shadows are worked out on demand from the passage flags and the bottom map
 * layer.
 */
#include "render/tilemap.h"

#include <algorithm>

#include "app/globals.h"
#include "data/cache.h"
#include "data/date_time.h"
#include "data/mc.h"
#include "data/short_table.h"
#include "map/game_set.h"
#include "platform/texture.h"
#include "render/autolight_settings.h"
#include "render/light_map_generator.h"
#include "render/sprite_character.h"
#include "render/sprite_minimap.h"
#include "render/tile_quarters.h"

using platform::Rectangle;

bool TileMap2D::render_target_cache = true;
bool TileMap2D::slow_device = false;
std::vector<std::vector<int32_t>> TileMap2D::tile_replacements;
std::array<std::shared_ptr<platform::Texture2D>, TileMap2D::kSheetCount> TileMap2D::bitmaps;
int32_t TileMap2D::grid_width = 0;
int32_t TileMap2D::grid_height = 0;
std::vector<std::vector<std::array<std::unique_ptr<TileMap2D::Tile>, 2>>> TileMap2D::grid;
std::unique_ptr<TileMap2D::Tile> TileMap2D::screen_tile;
int64_t TileMap2D::maxi_tiles_rendered = 0;
int64_t TileMap2D::cache_generation = 0;

namespace {

using TileQuarters::kA1Start, TileQuarters::kA5Start, TileQuarters::kKindIds;
constexpr int32_t kSheetIds = 256;
// A5 indices of a replacement count from 128.
constexpr int32_t kA5ReplacementBase = kA5Start - 128;

// A run of consecutive ids: 48 long for an auto-tile kind, 1 for a plain cell.
struct IdRange {
  int32_t start, count;
};

// A (sheet, index) pair of a replacement as the ids it stands for: a B-E cell, every shape of an
// A1.. auto-tile kind, or an A5 cell.
IdRange rpgmTileToTileRange(int32_t sheet, int32_t index) {
  // Sheet 2, index 5 is id 261. On sheet 0, index 3 is the kind with ids 2192 to 2239, and index
  // 130 is the A5 cell 1538.
  if (sheet > 0) return {(sheet - 1) * kSheetIds + index, 1};
  if (index <= 127) return {kA1Start + index * kKindIds, kKindIds};
  return {kA5ReplacementBase + index, 1};
}

}  // namespace

TileMap2D::Tile::Tile(std::vector<std::shared_ptr<platform::RenderTarget2D>> textures_, const Rectangle& rect_,
                      float depth_, bool animated_)
    : textures(std::move(textures_)), rect(rect_), depth(depth_), animated(animated_) {}

// An emptied texture list makes CacheLost count the tile as lost.
void TileMap2D::Tile::Dispose() {
  for (const auto& texture : textures) RPG::MC::Dispose(texture);
  textures.clear();
}

TileMap2D::TileMap2D(const Rectangle&) {
  // slow_device is read once here, so it must be set before the renderer is made.
  frame_count = slow_device ? 1 : 3;
  CreateLightTarget();
}

// Defined here, where the sprite and minimap types held by unique_ptr are complete.
TileMap2D::~TileMap2D() = default;

void TileMap2D::SetBitmap(int32_t slot, std::shared_ptr<platform::Texture2D> texture) {
  std::shared_ptr<platform::Texture2D>& held = bitmaps.at(slot);
  // Setting the same sheet again must not release it from the cache while the slot goes on using
  // it.
  if (held == texture) return;
  if (held && !held->IsDisposed()) {
    // Cached textures are named by their cache key: the name, a separator and the hue.
    const std::string& key = held->Name;
    // The old texture, and with it the name behind key, stays alive until the assignment below. A
    // name without a separator is used whole.
    RPG::Cache::ReleaseSystem(key.substr(0, key.find(RPG::Cache::kHueSeparator)));
  }
  held = std::move(texture);
}

void TileMap2D::reptiles(const std::vector<std::vector<int32_t>>* list) {
  if (!list || !map_data) return;
  for (const std::vector<int32_t>& entry : *list) {
    if (entry.size() < 3) continue;
    const IdRange from = rpgmTileToTileRange(entry[0], entry[1]);
    const IdRange to = rpgmTileToTileRange(entry[0], entry[2]);
    for (int32_t z = 0; z < map_data->zsize(); ++z)
      for (int32_t y = 0; y < map_data->ysize(); ++y)
        for (int32_t x = 0; x < map_data->xsize(); ++x) {
          // Rules run in list order over the changed map, so a later rule also matches ids that an
          // earlier one wrote.
          const int32_t offset = map_data->get(x, y, z) - from.start;
          // An auto-tile keeps its shape in the new kind; the min collapses it when the target is
          // a single cell. On sheet 0, from 2 to 130, id 2150 has offset 6 and becomes 1538, not
          // 1544.
          if (offset >= 0 && offset < from.count)
            map_data->set(x, y, z, std::min(to.start + offset, to.start + to.count - 1));
        }
  }
}

void TileMap2D::CreateMiniMap() { minimap = std::make_unique<Sprite_Minimap>(); }

void TileMap2D::Update() {
  const double seconds =
      static_cast<double>(Globals::total_game_time) / static_cast<double>(RPG::DateTime::kTicksPerSecond);
  // A new frame every half second: at 1.6 seconds 3 % 3 gives frame 0 again.
  anim_frame = static_cast<int32_t>(static_cast<int64_t>(seconds * 2) % 3);
  const int32_t v = static_cast<int32_t>(static_cast<int64_t>(seconds / 0.2) % 4);
  // Folds the steps 0, 1, 2, 3 into 0, 1, 2, 1, so lights swing back and forth over 0.8 seconds.
  light_frame = v - (v / 3) * 2;
  if (minimap) minimap->update();
}

void TileMap2D::InvalidateRTs() {
  DropTileCache();
  RPG::MC::Dispose(light_target);
  light_target.reset();
  LightMapGenerator::Reset();
}

void TileMap2D::DropTileCache() {
  for (auto& column : grid)
    for (auto& cell : column)
      for (auto& tile : cell)
        if (tile) tile->Dispose();
  grid.clear();
  if (screen_tile) screen_tile->Dispose();
  screen_tile.reset();
  ++cache_generation;
}

bool TileMap2D::CacheLost() {
  const auto lost = [](const std::unique_ptr<Tile>& tile) {
    if (!tile || tile->textures.empty()) return true;
    for (const auto& texture : tile->textures)
      if (!texture || texture->IsDisposed()) return true;
    return false;
  };
  // A missing screen tile is not a loss, but a missing grid tile is. With neither screen tile nor
  // grid the answer is false, so false does not prove that a cache exists.
  if (screen_tile && lost(screen_tile)) return true;
  for (const auto& column : grid)
    for (const auto& cell : column)
      for (const auto& tile : cell)
        if (lost(tile)) return true;
  return false;
}

// Leaves the shared sheets and tile cache alone. With the map pointers null, reptiles does
// nothing, isShadow is false and getLayer falls back to flags of 0.
void TileMap2D::Dispose() {
  if (disposed) return;
  for (const auto& sprite : baked_sprites) sprite->dispose();
  baked_sprites.clear();
  if (minimap) minimap->dispose();
  minimap.reset();
  DisposeLights();
  map_data = nullptr;
  passages = nullptr;
  disposed = true;
}

int32_t TileMap2D::getLayer(int32_t id, int32_t layer) const {
  const std::vector<int16_t>* flags = passages ? &passages->cells() : nullptr;
  const int32_t f = (flags && id >= 0 && id < static_cast<int32_t>(flags->size())) ? (*flags)[id] : 0;
  // Whatever the flags, a tile without the star flag stays below those of the layers above it: 2
  // or 12, then 20 or 30, then 40.
  switch (layer) {
    case 0: return (f & Passage::kWalk) ? 12 : 2;
    case 1: return (f & Passage::kWalk) ? 30 : 20;
    default: return (f & Passage::kStar) ? 160 : 40;
  }
}

bool TileMap2D::isShadow(int32_t x, int32_t y) const {
  if ((Globals::autolight_settings && Globals::autolight_settings->get_enabled()) || x < 1 || y < 1 || !map_data)
    return false;
  // Both the left and the upper left cell must be walls, which is why row 0 and column 0 are ruled
  // out above. Beside a wall in rows 2 to 5, the floor is shaded in rows 3 to 5 but not in row 2.
  return isShadowReceiver(map_data->get(x, y, 0)) && isShadowCaster(map_data->get(x - 1, y, 0)) &&
         isShadowCaster(map_data->get(x - 1, y - 1, 0));
}
