#pragma once
// Sprites drawn headless into a render target through the game's own sprite batch, with the
// resource cache over the built sample game and a downloaded-content folder where a test adds
// pictures of its own. The target starts fully transparent, so a sprite drawn opaque and
// unscaled leaves exactly its texels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "data/file_tools.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "harness/headless.h"
#include "platform/content_manager.h"
#include "platform/game.h"
#include "platform/graphics_fixture.h"
#include "platform/graphics_device.h"
#include "platform/image_io.h"
#include "platform/texture.h"
#include "render/sprite.h"
#include "state/game_temp.h"
#include "util/file_manager_storage_folder.h"

class SpriteTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 192;
  static constexpr int kHeight = 160;

  static void SetUpTestSuite() { game_ = std::make_unique<platform::Game>(harness::HeadlessOptions(kWidth, kHeight)); }
  static void TearDownTestSuite() { game_.reset(); }

  void SetUp() override {
    saved_root_ = platform::TitleContainer::Root();
    platform::TitleContainer::SetRoot(harness::ContentRoot());
    downloaded_ = std::make_shared<FileManager_StorageFolder>(downloads_dir_.path(), true);
    RPG::FileTools::setContentManager(downloaded_);
    content_ = std::make_unique<RPG::MyContentManager>(device(), "", true);
    RPG::GameServices services;
    services.graphics_device = &device();
    services.content = content_.get();
    RPG::Cache::initialize(services, nullptr);
    batch_ = std::make_unique<MySpriteBatch>(device());
    Globals::sprite_batch = batch_.get();
    Globals::screen_tint = platform::Color::White();
    Globals::additive_sprites.clear();
    Globals::game_temp = std::make_shared<Game_Temp>();
    Globals::screen_width = 544;
    Globals::screen_height = 416;
    target_ = std::make_unique<platform::RenderTarget2D>(device(), kWidth, kHeight);
    device().SetRenderTarget(target_.get());
    device().Clear(platform::Color::Transparent());
  }

  void TearDown() override {
    device().SetRenderTarget(nullptr);
    target_.reset();
    Globals::additive_sprites.clear();
    Globals::screen_tint = platform::Color::White();
    Globals::game_temp.reset();
    Globals::sprite_batch = nullptr;
    batch_.reset();
    RPG::Cache::Reset();
    content_.reset();
    RPG::FileTools::Reset();
    platform::TitleContainer::SetRoot(saved_root_);
  }

  static platform::GraphicsDevice& device() { return game_->Graphics(); }

  // Opens the batch as the map scene does: front to back, premultiplied alpha, point sampling.
  void Begin(const platform::BlendState& blend = platform::BlendState::AlphaBlend()) {
    batch_->Begin(platform::SpriteSortMode::FrontToBack, blend, platform::SamplerState::PointClamp(),
                  platform::DepthStencilState::None(), platform::RasterizerState::CullNone(),
                  platform::Matrix::Identity());
  }
  void End() { batch_->End(); }
  // Clears the target, then draws the sprite alone.
  void DrawAlone(Sprite& sprite) {
    device().Clear(platform::Color::Transparent());
    Begin();
    sprite.Draw(0);
    End();
  }

  // Sprites handed to the batch so far.
  long long SpritesDrawn() const { return batch_->SpritesDrawn(); }

  platform::Color Pixel(int x, int y) const { return Texel(*target_, x, y); }
  static platform::Color Texel(const platform::Texture2D& t, int x, int y) {
    return t.GetData(platform::Rectangle(x, y, 1, 1))[0];
  }

  // The target's pixels at `at` are the texture's pixels of `source` (same size, unscaled).
  ::testing::AssertionResult Shows(const platform::Texture2D& texture, platform::Rectangle source,
                                   platform::Point at) const {
    const auto drawn = target_->GetData(platform::Rectangle(at.X, at.Y, source.Width, source.Height));
    const auto expected = texture.GetData(source);
    if (drawn.empty() || drawn.size() != expected.size()) return ::testing::AssertionFailure() << "nothing to compare";
    for (size_t i = 0; i < drawn.size(); ++i) {
      const platform::Color a = drawn[i], b = expected[i];
      if (std::abs(a.R - b.R) > 1 || std::abs(a.G - b.G) > 1 || std::abs(a.B - b.B) > 1 || std::abs(a.A - b.A) > 1)
        return ::testing::AssertionFailure()
               << "pixel (" << i % size_t(source.Width) << ", " << i / size_t(source.Width) << ") of (" << source.X
               << ", " << source.Y << ") differs";
    }
    return ::testing::AssertionSuccess();
  }

  // A texture of one colour (premultiplied).
  static std::shared_ptr<platform::Texture2D> Solid(int w, int h, platform::Color c) {
    auto t = std::make_shared<platform::Texture2D>(device(), w, h);
    const std::vector<platform::Color> pixels(size_t(w) * size_t(h), c);
    t->SetData(pixels.data(), pixels.size());
    return t;
  }

  // A picture of one colour, w x h, as a downloaded file of the folder ("graphics/characters").
  void AddPicture(const std::string& folder, const std::string& name, int w, int h, platform::Color c) {
    const std::string path = folder + "/" + name + ".png";
    downloaded_->CreateDirectory(folder);
    const std::vector<uint8_t> rgba = [&] {
      std::vector<uint8_t> bytes;
      for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {c.R, c.G, c.B, c.A});
      return bytes;
    }();
    ASSERT_TRUE(platform::SavePng(downloaded_->getWinPath(path), w, h, rgba.data()));
  }

  std::unique_ptr<platform::RenderTarget2D> target_;

 private:
  static inline std::unique_ptr<platform::Game> game_;
  std::unique_ptr<MySpriteBatch> batch_;
  harness::TempDir downloads_dir_;
  std::shared_ptr<FileManager> downloaded_;
  std::unique_ptr<RPG::MyContentManager> content_;
  std::string saved_root_;
};
