/*
 * Draws a test scene at a fixed size and then scales it into whatever back buffer the window has.
 * LoadContent creates the batch, render target, fonts and textures that DrawScene and Present use,
 * so it has to run before the first Draw. Update just advances the frame counter, which feeds both
 * the printed number and the rotation angles. Each Draw fills the render target first and then
 * copies it out, because the copy samples what was just drawn.
 */
#include "app/check_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/content_manager.h"
#include "platform/graphics_device.h"
#include "platform/sprite_batch.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"

using namespace platform;

namespace {

// A soft white disc, premultiplied.
std::unique_ptr<Texture2D> MakeDisc(GraphicsDevice& device, int size) {
  std::vector<Color> px(size_t(size) * size);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance is taken from the pixel's centre, hence the 0.5, and divided by the radius. At
      // size 64, pixel (32, 32) gives about 0.02 and alpha 249, while corner (0, 0) gives about
      // 1.39, which the clamp below turns into 0.
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      const auto a = uint8_t(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f);
      px[size_t(y) * size + x] = Color(a, a, a, a);
    }
  auto t = std::make_unique<Texture2D>(device, size, size);
  t->SetData(px.data(), px.size());
  return t;
}

// A white arrow pointing right, to show rotation and flips.
std::unique_ptr<Texture2D> MakeArrow(GraphicsDevice& device, int size) {
  std::vector<Color> px(size_t(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Rows are measured from the middle one. At size 32 the shaft covers rows 13 to 19 of the
      // left half, and the head narrows from rows 1 to 31 at x = 16 down to row 16 alone at x =
      // 31.
      const int dy = std::abs(y - size / 2);
      const bool shaft = x < size / 2 && dy < size / 8;
      const bool head = x >= size / 2 && dy < (size - x);
      if (shaft || head) px[size_t(y) * size + x] = Color::White();
    }
  auto t = std::make_unique<Texture2D>(device, size, size);
  t->SetData(px.data(), px.size());
  return t;
}

}  // namespace

CheckScreen::CheckScreen(const GameOptions& options) : Game(options) {}

CheckScreen::~CheckScreen() = default;

Rectangle CheckScreen::PresentRect(int back_width, int back_height) {
  // The smaller ratio wins so that both sides fit. A 1088 x 1000 back buffer gives min(2, 2.4) =
  // 2, so the picture is 1088 x 832 and starts at y = 84.
  const float scale = std::min(float(back_width) / kScreenWidth, float(back_height) / kScreenHeight);
  const int w = int(kScreenWidth * scale), h = int(kScreenHeight * scale);
  return {std::max((back_width - w) / 2, 0), std::max((back_height - h) / 2, 0), w, h};
}

void CheckScreen::LoadContent() {
  batch_ = std::make_unique<SpriteBatch>(Graphics());
  screen_ = std::make_unique<RenderTarget2D>(Graphics(), kScreenWidth, kScreenHeight);
  title_font_ = Content().Load<SpriteFont>("fonts/title");
  body_font_ = Content().Load<SpriteFont>("fonts/body");
  // A single white pixel is enough for solid rectangles: the destination rectangle stretches it
  // and the tint colours it.
  white_ = std::make_unique<Texture2D>(Graphics(), 1, 1);
  const Color white = Color::White();
  white_->SetData(&white, 1);
  disc_ = MakeDisc(Graphics(), 64);
  arrow_ = MakeArrow(Graphics(), 32);
}

void CheckScreen::Update(const GameTime&) { ++frame_; }

void CheckScreen::Draw(const GameTime&) {
  DrawScene();
  Present();
}

void CheckScreen::DrawScene() {
  GraphicsDevice& device = Graphics();
  device.SetRenderTarget(screen_.get());
  device.Clear(Color(24, 32, 64, 255));
  SpriteBatch& b = *batch_;

  b.Begin();
  b.DrawString(*title_font_, "Check screen", Vector2(24, 16), Color::White());
  b.DrawString(*body_font_, "Text, sprites, blending and render targets.", Vector2(24, 60),
               Color(200, 220, 255, 255));
  b.DrawString(*body_font_, "Frame " + std::to_string(frame_) + " at " + std::to_string(TargetFrameRate()) + " fps",
               Vector2(24, 84), Color(255, 230, 140, 255));
  // Alpha blending: three half-transparent squares overlapping.
  const Color squares[] = {Color(255, 60, 60, 255), Color(60, 255, 60, 255), Color(60, 60, 255, 255)};
  // Each square moves 40 right and 24 down, so 96-pixel neighbours share a 56 x 72 area and all
  // three share 16 x 48.
  for (int i = 0; i < 3; ++i) b.Draw(*white_, Rectangle(32 + i * 40, 140 + i * 24, 96, 96), squares[i] * 0.5f);
  // A tinted sprite, rotated and scaled about its centre, and a flipped copy.
  const float angle = float(frame_) * 0.05f;
  // The origin (16, 16) is the middle of the 32-pixel arrow, so it turns in place around (300,
  // 200).
  b.Draw(*arrow_, Vector2(300, 200), std::nullopt, Color(255, 200, 60, 255), angle, Vector2(16, 16), 2.5f,
         SpriteEffects_None, 0);
  b.Draw(*arrow_, Vector2(300, 300), std::nullopt, Color(120, 220, 255, 255), 0, Vector2(16, 16),
         Vector2(2.0f, 1.0f), FlipHorizontally, 0);
  b.End();

  // Additive blending: coloured lights that brighten where they meet.
  b.Begin(SpriteSortMode::Deferred, BlendState::Make(Blend::One, Blend::One, BlendFunction::Add));
  const Color lights[] = {Color(255, 0, 0, 255), Color(0, 255, 0, 255), Color(0, 0, 255, 255)};
  for (int i = 0; i < 3; ++i) {
    // 2.0944 radians is a third of a turn, which spaces the three lights evenly on their circle.
    const float a = angle + float(i) * 2.0944f;
    const Vector2 centre(440 + std::cos(a) * 24, 250 + std::sin(a) * 24);
    // The 64-pixel disc at scale 1.5 is 96 wide, so stepping back 48 puts its middle on the centre
    // point.
    b.Draw(*disc_, centre - Vector2(48, 48), std::nullopt, lights[i], 0, Vector2(), 1.5f, SpriteEffects_None, 0);
  }
  b.End();
  b.Begin();
  b.DrawString(*body_font_, "Alpha", Vector2(40, 372), Color::White());
  b.DrawString(*body_font_, "Additive", Vector2(404, 340), Color::White());
  b.End();
}

void CheckScreen::Present() {
  GraphicsDevice& device = Graphics();
  // The render target must be unbound before it can be drawn from as a texture.
  device.SetRenderTarget(nullptr);
  device.Clear(Color::Black());
  const Rectangle rect = PresentRect(device.BackBufferWidth(), device.BackBufferHeight());
  batch_->Begin(SpriteSortMode::Deferred, BlendState::Opaque(), SamplerState::LinearClamp(),
                DepthStencilState::None(), RasterizerState::CullNone(), Matrix::Identity());
  batch_->Draw(*screen_, rect, Color::White());
  batch_->End();
}
