#pragma once
// The tile layers of the current map, drawn one of three ways chosen each frame:
//   0 whole map: the map fits the screen (or a battle runs): the lower layer is rendered once into
//     a screen-sized target, the upper layer into the cached maxi-tiles;
//   1 scrolling grid: a grid of cached 128 x 128 maxi-tiles (4 x 4 tiles, a lower and an upper
//     target per cell) covers the screen plus one maxi-tile; when the view crosses a maxi-tile
//     edge the grid rotates by a row or column and only the one that came into view is rendered;
//   2 direct: with the render-target cache off, every visible tile is drawn each frame.
// Event sprites marked for baking are rendered into the maxi-tiles with the tiles. Wall shadows
// fall on floor tiles right of walls; scripts may replace tiles. How one tile id becomes pixels
// is tile_composition.cpp.
//
// The tile sheets and the render-target cache are shared by every renderer of the process: a new
// renderer re-renders the cache, because its own grid origin starts unset.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math_types.h"
#include "render/light_source.h"

namespace platform {
class RenderTarget2D;
class Texture2D;
}  // namespace platform
namespace RPG {
class ShortTable;
}

class Game_Set;
class Sprite_Character;
class Sprite_Minimap;

class TileMap2D {
 public:
  // One cached image: a render target per animation frame, the part of them holding content and
  // the layer depth it is drawn at.
  struct Tile {
    Tile(std::vector<std::shared_ptr<platform::RenderTarget2D>> textures, const platform::Rectangle& rect,
         float depth, bool animated);
    // Disposes every texture at once and drops them.
    void Dispose();

    std::vector<std::shared_ptr<platform::RenderTarget2D>> textures;
    platform::Rectangle rect;
    float depth;
    bool animated;
    bool empty = true;
  };

  static constexpr int32_t tile_width = 32;
  static constexpr int32_t tile_height = 32;
  // A maxi-tile is 4 x 4 tiles.
  static constexpr int32_t maxi_tile_size = 4;
  static constexpr int32_t maxi_tile_pixels = maxi_tile_size * tile_width;
  // Layer depth of wall shadows.
  static constexpr float kShadowDepth = 0.075f;
  // The sheet slots: 0 A1 .. 4 A5, 5 B .. 8 E.
  static constexpr int32_t kSheetCount = 9;
  static constexpr int32_t kSheetB = 5;

  // Device set-up flags. Without the render-target cache every tile is drawn every frame; slow
  // devices keep one frame per animated maxi-tile.
  static bool render_target_cache;
  static bool slow_device;

  // The tile replacement rules that script lines keep, applied when a renderer is made.
  static std::vector<std::vector<int32_t>> tile_replacements;
  // The tile sheets by slot.
  static std::array<std::shared_ptr<platform::Texture2D>, kSheetCount> bitmaps;

  // The viewport is not used.
  explicit TileMap2D(const platform::Rectangle& viewport);
  ~TileMap2D();
  TileMap2D(const TileMap2D&) = delete;
  TileMap2D& operator=(const TileMap2D&) = delete;

  // Stores a sheet; a replaced live sheet is released from the resource cache by its name.
  void SetBitmap(int32_t slot, std::shared_ptr<platform::Texture2D> texture);
  // Tile replacements: each entry {sheet, from, to}. Changes map_data in place.
  void reptiles(const std::vector<std::vector<int32_t>>* list);
  void CreateMiniMap();
  // Animation frames from the game time; updates the minimap.
  void Update();
  // Builds or updates the cache; outside any sprite batch. Ends with the screen target set again.
  void pre_draw();
  // The tiles, into the batch the scene has open.
  void DrawTiles();
  // Drops the shared cache; the next pre_draw of every renderer makes it again and renders it anew.
  static void InvalidateRTs();
  void Dispose();

  // --- Tile composition (tile_composition.cpp) ---
  // Draws one tile id into dst (32 x 32); src is scratch that the call overwrites.
  void DrawTile(int32_t id, platform::Rectangle& src, const platform::Rectangle& dst, float depth, int32_t frame);
  void DrawTileBCDE(int32_t id, platform::Rectangle& src, const platform::Rectangle& dst, float depth);
  void DrawTileAx(int32_t id, platform::Rectangle& src, const platform::Rectangle& dst, float depth, int32_t frame);
  void drawVariantX(int32_t sheet, const platform::Rectangle& dst, const platform::Rectangle& block, int32_t mode,
                    int32_t shape, float depth, int32_t frame);
  static bool isTileA1(int32_t id);
  static bool isTileA2(int32_t id);
  static bool isTileA3(int32_t id);
  static bool isTileA4(int32_t id);
  static bool isTileA5(int32_t id);
  static bool isShadowCaster(int32_t id);
  static bool isShadowReceiver(int32_t id);
  static bool isTable(int32_t id);
  // Tile ids that no sheet holds draw nothing; the first one of each map is reported.
  static void ReportTileOutsideSheets(int32_t id);
  // Lets every map report again (tests).
  static void ForgetReportedTiles();

  // The battle-background map is the one shown.
  static bool InBattle();
  // A set's screen shake in whole pixels; 0 without a set or a screen.
  static int32_t ShakeOf(const Game_Set* set);

  // --- Lights (light_layer.cpp, light_definitions.cpp) ---
  // Each light of the map is rendered once with its shadows into a texture of its own; every
  // update adds them onto a quarter-size light map that starts in the ambient colour, and the
  // draw multiplies the light map over the tiles and characters.
  // The lights performance option: while off, no light target, lights or obstacles are made.
  static bool light_textures_enabled;
  void CreateLightSubTextures(const std::vector<std::unique_ptr<Sprite_Character>>& sprites);
  // Appends the lights that the current map's event names define; a malformed radius, variable
  // or colour throws std::invalid_argument.
  static void GenerateSources(const std::vector<std::unique_ptr<Sprite_Character>>& sprites, int32_t scale,
                              std::vector<LightSource>& lights);
  void GenerateObstacles(int32_t scale);
  void UpdateLightSubTextures();
  void UpdateCharacterLightMapSubTexture(const Sprite_Character& sprite);
  // The player's sprite while the player carries a light, else null.
  void CreateLightMapTex(const Sprite_Character* sprite);
  void DrawLight();
  // One update's light work of the map sprite set, after its character sprites.
  void UpdateLights(const std::vector<std::unique_ptr<Sprite_Character>>& sprites);

  // The layer depth level of a tile on a layer (2, 12, 20, 30, 40 or 160).
  int32_t getLayer(int32_t id, int32_t layer) const;
  // A wall shadow falls on (x, y); automatic lights replace the wall shadows.
  bool isShadow(int32_t x, int32_t y) const;

  // --- State ---
  // {exclusive lower bound, inclusive upper bound, draw depth} of the two maxi-tile layers. The
  // upper layer takes star tiles (0.8) and is drawn over every character (at most level 161) and
  // under the pictures (from level 171).
  std::array<float, 3> lower_range{0.0f, 0.325f, 0.2f};
  std::array<float, 3> upper_range{0.325f, 1.0f, 0.82f};
  // Event sprites rendered with the tiles; the renderer owns them.
  std::vector<std::unique_ptr<Sprite_Character>> baked_sprites;
  RPG::ShortTable* map_data = nullptr;
  const RPG::ShortTable* passages = nullptr;
  std::unique_ptr<Sprite_Minimap> minimap;
  int32_t maxi_count_x = 0;
  int32_t maxi_count_y = 0;
  platform::Rectangle camera_bounds;
  int32_t view_x = 0;
  int32_t view_y = 0;
  platform::Rectangle shadow_rect{32, 96, 32, 32};
  bool disposed = false;
  int32_t anim_frame = 0;
  int32_t light_frame = 0;
  int32_t grid_origin_x = -1;
  int32_t grid_origin_y = -1;
  // The shared cache this renderer last rendered into.
  int64_t rendered_generation = -1;
  int32_t draw_mode = 0;
  int32_t frame_count = 3;
  platform::Color tint = platform::Color::White();
  // The map's lights by index, and per light frame the texture of each.
  std::vector<LightSource> light_sources;
  std::vector<std::vector<std::shared_ptr<platform::Texture2D>>> light_textures;
  // The player's light, drawn again into the same target every update.
  std::shared_ptr<platform::Texture2D> player_light_texture;
  std::shared_ptr<platform::RenderTarget2D> light_map;
  int32_t light_view_x = 0;
  int32_t light_view_y = 0;
  // The light map every renderer draws into: the screen divided by light_divisor.
  static std::shared_ptr<platform::RenderTarget2D> light_target;
  static int32_t light_divisor;
  static int32_t light_frames;

  // --- Shared cache (tests and benchmarks look at it) ---
  static int32_t grid_width;
  static int32_t grid_height;
  // grid[i][j][0] the lower, [1] the upper maxi-tile of cell (i, j).
  static std::vector<std::vector<std::array<std::unique_ptr<Tile>, 2>>> grid;
  static std::unique_ptr<Tile> screen_tile;
  // Maxi-tiles rendered since start (a counter for tests and benchmarks).
  static int64_t maxi_tiles_rendered;
  // Counts the times the shared cache was dropped or made anew: a renderer whose contents came from
  // an older cache renders everything again.
  static int64_t cache_generation;

 private:
  enum class Layers { Both, UpperOnly };

  // --- Cache (tilemap_cache.cpp) ---
  // Disposes and drops the grid and the screen tile (the light target stays).
  static void DropTileCache();
  // True when a cached render target is missing or was disposed (a lost device, a dropped cache).
  static bool CacheLost();
  void CreateGrid();
  void CreateMaxiTile(int32_t mx, int32_t my, int32_t w, int32_t h, bool upper, Tile& tile, int32_t offset_x,
                      int32_t offset_y);
  int32_t FillWithTiles(bool upper, int32_t frame);
  // 1 when the sprite was drawn into the maxi-tile being rendered, else 0.
  int32_t draw_sprite_in_maxitile(Sprite_Character& sprite, const std::array<float, 3>& range, int32_t frame);
  void GrowBounds(const platform::Rectangle& item);
  bool AnyAnimated() const;
  void InitializeTileMatrix(int32_t px, int32_t py, Layers layers);
  void ShiftTileMatrix();
  void RenderCell(int32_t i, int32_t j, int32_t mx, int32_t my);
  static void SetScreenTarget();

  // v taken round a size (0 for an empty size).
  static int32_t Wrap(int32_t v, int32_t size) { return size > 0 ? ((v % size) + size) % size : 0; }

  // --- Lights (light_layer.cpp) ---
  static void CreateLightTarget();
  void DisposeLights();

  // --- Drawing (tilemap_draw.cpp) ---
  void DrawMaxiTile(const Tile& tile, platform::Point position, int32_t shake) const;
  platform::Point FixLoop(int32_t i, int32_t j, platform::Point position) const;
  void DrawWithoutRTs();
  void DrawAllTiles(int32_t view_left, int32_t view_top, int32_t view_width, int32_t view_height);
  // A tile of a layer through the path its layer and id ask for: layers 0 and 1 (outside 1..1023)
  // as auto-tiles, the rest as plain B-E cells.
  void DrawLayerTile(int32_t id, int32_t layer, const platform::Rectangle& dst, float depth, int32_t frame);
  // The table tile of the row above a first row, whose legs reach into it; false when there is none.
  bool DrawTableAbove(int32_t x, int32_t y, const platform::Rectangle& dst, int32_t frame);
  void DrawRPGMShadows(const platform::Rectangle& dst, float depth);

  // The range of map columns (or rows) a view covers: [first, last).
  struct Span {
    int32_t first, last;
  };
  Span Columns(int32_t x, int32_t w) const;
  Span Rows(int32_t y, int32_t h) const;
  static Span Covered(int32_t v, int32_t n, int32_t size, bool loop);

  // Working state of a maxi-tile being rendered.
  platform::Rectangle view_rect_;
  platform::Rectangle bounds_;
  platform::Rectangle src_;
};
