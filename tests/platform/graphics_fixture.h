#pragma once
// A headless graphics device shared by the drawing tests, with helpers to draw into a render
// target and read it back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "harness/headless.h"
#include "platform/graphics_device.h"
#include "platform/sprite_batch.h"
#include "platform/texture.h"

class GraphicsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { game_ = std::make_unique<platform::Game>(harness::HeadlessOptions(64, 64)); }
  static void TearDownTestSuite() { game_.reset(); }

  static platform::GraphicsDevice& device() { return game_->Graphics(); }

  // A texture of the given pixels (already premultiplied), row by row.
  static std::unique_ptr<platform::Texture2D> MakeTexture(int w, int h, const std::vector<platform::Color>& pixels) {
    auto t = std::make_unique<platform::Texture2D>(device(), w, h);
    t->SetData(pixels.data(), pixels.size());
    return t;
  }
  static std::unique_ptr<platform::Texture2D> Solid(platform::Color c) { return MakeTexture(1, 1, {c}); }

  // A render target cleared to the colour, made current.
  static std::unique_ptr<platform::RenderTarget2D> Target(int w, int h, platform::Color clear) {
    auto t = std::make_unique<platform::RenderTarget2D>(device(), w, h);
    device().SetRenderTarget(t.get());
    device().Clear(clear);
    return t;
  }

  static platform::Color Pixel(const platform::Texture2D& t, int x, int y) {
    return t.GetData(platform::Rectangle(x, y, 1, 1))[0];
  }

 private:
  static inline std::unique_ptr<platform::Game> game_;
};

// Colours equal within one step per channel (blending rounds).
inline ::testing::AssertionResult Near(platform::Color actual, platform::Color expected, int tolerance = 1) {
  auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  if (close(actual.R, expected.R) && close(actual.G, expected.G) && close(actual.B, expected.B) &&
      close(actual.A, expected.A))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(actual.R) << "," << int(actual.G) << "," << int(actual.B)
                                       << "," << int(actual.A) << ") expected (" << int(expected.R) << ","
                                       << int(expected.G) << "," << int(expected.B) << "," << int(expected.A) << ")";
}
