#pragma once
// The first screen of the program while the start-up scenes are not there yet: it shows that the
// drawing path works end to end. Text in two font sizes, a tinted, rotated and scaled sprite,
// alpha and additive blending, all drawn into a 544 x 416 render target that is presented scaled
// and letterboxed into the window.
#include <memory>

#include "platform/game.h"
#include "platform/math_types.h"

namespace platform {
class RenderTarget2D;
class SpriteBatch;
class SpriteFont;
class Texture2D;
}  // namespace platform

class CheckScreen : public platform::Game {
 public:
  static constexpr int kScreenWidth = 544;
  static constexpr int kScreenHeight = 416;

  explicit CheckScreen(const platform::GameOptions& options);
  ~CheckScreen() override;

  // Where the virtual screen lands on a back buffer of the given size: the largest whole-aspect
  // fit, centred; the rest is black bars.
  static platform::Rectangle PresentRect(int back_width, int back_height);

 protected:
  void LoadContent() override;
  void Update(const platform::GameTime& time) override;
  void Draw(const platform::GameTime& time) override;

 private:
  void DrawScene();
  void Present();

  std::unique_ptr<platform::SpriteBatch> batch_;
  std::unique_ptr<platform::RenderTarget2D> screen_;
  std::shared_ptr<platform::SpriteFont> title_font_;
  std::shared_ptr<platform::SpriteFont> body_font_;
  std::unique_ptr<platform::Texture2D> white_;
  std::unique_ptr<platform::Texture2D> disc_;
  std::unique_ptr<platform::Texture2D> arrow_;
  long long frame_ = 0;
};
