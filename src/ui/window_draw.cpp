// The frame's drawing and the textures all windows share: the gradient and the window skin.
#include <vector>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "data/mc.h"
#include "data/texture_factory.h"
#include "platform/texture.h"
#include "ui/window.h"

using platform::Color;
using platform::Rectangle;

std::shared_ptr<platform::Texture2D> Window::gradient_;

// Builds the texture on first use or after it was disposed. While there is no graphics device and
// no texture yet, the result is a null pointer.
const std::shared_ptr<platform::Texture2D>& Window::get_gradient() {
  if (!gradient_ || gradient_->IsDisposed()) RemakeGradient(false);
  return gradient_;
}

// Without force a living texture is kept and repainted with the current colours. Changed gradient
// colours show only after a call to this, since get_gradient() does not repaint a texture that
// still exists.
void Window::RemakeGradient(bool force) {
  if (force) {
    RPG::MC::Dispose(gradient_);
    gradient_.reset();
  }
  if (!Globals::graphics_device) return;
  if (!gradient_ || gradient_->IsDisposed())
    gradient_ = RPG::TextureFactory::MakeTexture(*Globals::graphics_device, 1, kGradientRows, kGradientName);
  const auto channels = [](Color c) { return std::array<float, 4>{c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, c.A / 255.0f}; };
  const std::array<float, 4> high = channels(gradient_high_color), low = channels(gradient_low_color);
  std::vector<Color> pixels(kGradientRows);
  for (int32_t i = 0; i < kGradientRows; ++i) {
    // Row 0 is exactly the high colour and the last row stops one step short of the low one.
    // Halfway down, a red of 64 above and 0 below mixes to 32.
    const float amount = float(i) / float(kGradientRows);
    std::array<float, 4> v;
    for (size_t c = 0; c < 4; ++c) v[c] = high[c] + (low[c] - high[c]) * amount;
    pixels[size_t(i)] = Color::FromFloats(v[0], v[1], v[2], v[3]);
  }
  gradient_->SetData(pixels.data(), pixels.size());
}

const std::shared_ptr<platform::Texture2D>& Window::get_windowskin() {
  if (!windowskin || windowskin->IsDisposed()) windowskin = RPG::Cache::System(kWindowSkinName);
  return windowskin;
}

void Window::Reset() {
  RPG::MC::Dispose(gradient_);
  gradient_.reset();
  // The skin comes from the cache, so only the reference is dropped, while the gradient, made by
  // this class, is disposed. Both are fetched again at the next use.
  windowskin.reset();
  normal_font_color_ = Color::White();
  disabled_font_color = Color(128, 128, 128, 255);
  border_default_color = Color::White();
  gradient_high_color = Color(64, 127, 192, 255);
  gradient_low_color = Color(0, 1, 128, 255);
  create_detached = false;
}

void Window::Draw() { DrawBackGround(); }

void Window::DrawBackGround() {
  if (!visible || current_rectangle_.Height < kMinimumDrawnHeight) return;
  MySpriteBatch* batch = Globals::sprite_batch;
  if (!batch) return;
  // A zero alpha in either colour leaves out the gradient and the border together. The cursor is
  // tested separately, so it still shows on a window without a background.
  if (opacity_color_.A != 0 && back_color_.A != 0) {
    const Rectangle& c = current_rectangle_;
    batch->Draw(get_gradient().get(), Rectangle(c.X + 1, c.Y + 1, c.Width - 4, c.Height - 4), std::nullopt,
                back_color_, 0, platform::Vector2(), platform::SpriteEffects_None, layer_depths_[kGradientLayer]);
    Draw_Border();
  }
  if (!cursor_hidden && cursor_rect_.Width != 0) Draw_Cursor(layer_depths_[kBaseLayer]);
}

// Draws pieces 1 to 8 and leaves out piece 0, whereas the cursor draws all nine. The sprite batch
// is not tested here; DrawBackGround() does that before calling.
void Window::Draw_Border() {
  if (border_color.A == 0) return;
  const platform::Texture2D* skin = get_windowskin().get();
  for (size_t i = 1; i < 9; ++i)
    Globals::sprite_batch->Draw(skin, frame_rects_[i], frame_sources[i], border_color, 0, platform::Vector2(),
                                platform::SpriteEffects_None, layer_depths_[kBorderLayer]);
}

void Window::Draw_Cursor(float) {
  const Color cursor_color(cursor_alpha_, cursor_alpha_, cursor_alpha_, cursor_alpha_);
  const platform::Texture2D* skin = get_windowskin().get();
  for (size_t i = 0; i < 9; ++i)
    Globals::sprite_batch->Draw(skin, cursor_rects_[i], cursor_sources[i], cursor_color, 0, platform::Vector2(),
                                platform::SpriteEffects_None, layer_depths_[kCursorLayer]);
}
