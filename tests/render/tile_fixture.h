#pragma once
// A headless device with the hub's drawing services and a map built in code, drawn through a
// tile map whose nine sheets are all the same "coordinate sheet": every pixel's red and green say
// which 16 x 16 cell of the sheet it came from, and blue which slot. Reading a drawn pixel back
// therefore tells which sheet cell the renderer picked.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "data/rpg_map.h"
#include "harness/headless.h"
#include "map/game_map.h"
#include "platform/game.h"
#include "platform/graphics_device.h"
#include "platform/texture.h"
#include "render/tilemap.h"
#include "state/game_screen.h"
#include "state/game_temp.h"

namespace tile_test {

inline constexpr int kSheetSide = 512;

// The sheet cell a pixel was drawn from, in pixels of the sheet, and the sheet slot.
struct Source {
  int x = -1, y = -1, slot = -1;
  friend bool operator==(const Source&, const Source&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Source& s) {
  return out << "(" << s.x << ", " << s.y << ") of slot " << s.slot;
}

inline Source Decode(platform::Color c) {
  if (c.A == 0) return {};
  return {c.R * 16, c.G * 16, (c.B - 100) / 15};
}

class TileMapTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game_ = std::make_unique<platform::Game>(harness::HeadlessOptions(64, 64));
    Globals::graphics_device = &game_->Graphics();
    batch_ = std::make_unique<MySpriteBatch>(game_->Graphics());
    Globals::sprite_batch = batch_.get();
    Globals::graphics = std::make_shared<GraphicsManagement>(&game_->Graphics());
    for (int slot = 0; slot < TileMap2D::kSheetCount; ++slot) sheets_.push_back(CoordinateSheet(slot));
  }
  static void TearDownTestSuite() {
    TileMap2D::InvalidateRTs();
    TileMap2D::bitmaps = {};
    sheets_.clear();
    Globals::graphics.reset();
    Globals::sprite_batch = nullptr;
    batch_.reset();
    Globals::graphics_device = nullptr;
    game_.reset();
  }

  void SetUp() override {
    Globals::screen_width = 544;
    Globals::screen_height = 416;
    Globals::screen_tint = platform::Color::White();
    Globals::render_target.reset();
    Globals::game_temp = std::make_shared<Game_Temp>();
    Globals::game_map = std::make_shared<Game_Map>();
    Globals::game_map->screen = std::make_unique<Game_Screen>();
    Globals::game_set = Globals::game_map;
    TileMap2D::render_target_cache = true;
    for (int slot = 0; slot < TileMap2D::kSheetCount; ++slot) TileMap2D::bitmaps[slot] = sheets_[slot];
  }
  void TearDown() override {
    if (tilemap) tilemap->Dispose();
    tilemap.reset();
    Globals::game_set.reset();
    Globals::game_map.reset();
    Globals::game_temp.reset();
    TileMap2D::render_target_cache = true;
  }

  // Every pixel of the sheet names its 16 x 16 cell (red = column, green = row) and the slot.
  static std::shared_ptr<platform::Texture2D> CoordinateSheet(int slot) {
    std::vector<platform::Color> pixels(kSheetSide * kSheetSide);
    for (int y = 0; y < kSheetSide; ++y)
      for (int x = 0; x < kSheetSide; ++x)
        pixels[y * kSheetSide + x] = platform::Color(uint8_t(x / 16), uint8_t(y / 16), uint8_t(100 + 15 * slot), 255);
    auto sheet = std::make_shared<platform::Texture2D>(game_->Graphics(), kSheetSide, kSheetSide);
    sheet->SetData(pixels.data(), pixels.size());
    return sheet;
  }

  // A map of the size, every ground cell `ground`, set up as the current map with a tile map on it.
  RPG::Map& MakeMap(int width, int height, int ground, int scroll_type = 0) {
    auto record = std::make_shared<RPG::Map>(width, height);
    record->DigestParameters();
    record->scroll_type = scroll_type;
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) record->data.set(x, y, 0, ground);
    Globals::game_map->map_record = record;
    Globals::game_map->passages = RPG::ShortTable(8192);
    tilemap = std::make_unique<TileMap2D>(platform::Rectangle());
    tilemap->map_data = &record->data;
    tilemap->passages = &Globals::game_map->passages;
    tilemap->maxi_count_x = (width + 3) / 4;
    tilemap->maxi_count_y = (height + 3) / 4;
    return *record;
  }

  // Scrolls the view to (x, y) pixels and builds the frame's cache.
  void ViewAt(int x, int y) {
    tilemap->view_x = x;
    tilemap->view_y = y;
    tilemap->pre_draw();
  }

  // Draws the tile map into a screen-sized target the way the map scene does and keeps the target.
  void DrawScreen() {
    screen_ = std::make_unique<platform::RenderTarget2D>(game_->Graphics(), Globals::screen_width,
                                                         Globals::screen_height);
    Globals::graphics->SetRenderTarget(screen_.get());
    game_->Graphics().Clear(platform::Color::Transparent());
    Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::FrontToBack);
    tilemap->DrawTiles();
    Globals::sprite_batch->End();
    Globals::graphics->SetRenderTarget(nullptr);
  }

  Source ScreenSource(int x, int y) const { return Decode(screen_->GetData(platform::Rectangle(x, y, 1, 1))[0]); }

  // Draws one tile id at (0, 0) of a fresh target of the size and keeps the target.
  void DrawOne(int id, int frame, int width = 32, int height = 32) {
    screen_ = std::make_unique<platform::RenderTarget2D>(game_->Graphics(), width, height);
    Globals::graphics->SetRenderTarget(screen_.get());
    game_->Graphics().Clear(platform::Color::Transparent());
    Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::FrontToBack);
    platform::Rectangle src;
    tilemap->DrawTile(id, src, platform::Rectangle(0, 0, 32, 32), 0.5f, frame);
    Globals::sprite_batch->End();
    Globals::graphics->SetRenderTarget(nullptr);
  }

  static platform::GraphicsDevice& device() { return game_->Graphics(); }

  std::unique_ptr<TileMap2D> tilemap;

 private:
  static inline std::unique_ptr<platform::Game> game_;
  static inline std::unique_ptr<MySpriteBatch> batch_;
  static inline std::vector<std::shared_ptr<platform::Texture2D>> sheets_;
  std::unique_ptr<platform::RenderTarget2D> screen_;
};

}  // namespace tile_test
