#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "../platform/graphics_fixture.h"
#include "app/globals.h"
#include "platform/sprite_font.h"
#include "ui/window.h"
#include "ui/window_base.h"

using platform::Rectangle;

namespace {

std::shared_ptr<platform::SpriteFont> LoadFont(platform::GraphicsDevice& device) {
  std::ifstream in(harness::ContentRoot() + "/fonts/DejaVuSans.ttf", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  platform::SpriteFontOptions options;
  options.pixel_size = 20;
  options.spacing = 1.5f;
  return std::make_shared<platform::SpriteFont>(device, std::move(bytes), options);
}

}  // namespace

class WindowTextTest : public GraphicsTest {
 protected:
  void SetUp() override {
    Globals::Reset();
    font_ = LoadFont(device());
    Globals::fonts = {font_};
  }
  void TearDown() override {
    Globals::Reset();
    Window::Reset();
  }
  std::shared_ptr<platform::SpriteFont> font_;
};

TEST_F(WindowTextTest, ALongTextShrinksToItsBoxAndLeavesTheFontAsItWas) {
  Window_Base w(Rectangle(10, 0, 300, 80));
  const std::string text = "A rather long line of text that cannot fit";
  const float measured = font_->MeasureString(text).X;
  ASSERT_GT(measured, 120);
  // Right-aligned into 120 pixels: drawn at its width from the box's right edge, which lies
  // inside the box once the text has been shrunk.
  const float x = w.draw_text_now(0, 0, 120, 24, text, 2, 1.0f);
  EXPECT_GE(x, 10.0f);
  EXPECT_LT(x, 10.0f + 120);
  EXPECT_FLOAT_EQ(font_->Spacing(), 1.5f);
  // A scale other than 1 does not leave its mark on the shared font either.
  w.draw_text_now(0, 0, 500, 24, "short", 0, 0.5f);
  EXPECT_FLOAT_EQ(font_->Spacing(), 1.5f);
  // A text that fits is placed by its full width.
  const auto width = static_cast<int32_t>(font_->MeasureString("short").X);
  EXPECT_FLOAT_EQ(w.draw_text_now(0, 0, 200, 24, "short", 1), float(10 + (200 - width) / 2));
}

TEST_F(WindowTextTest, NothingIsDrawnForAnInvisibleWindowOrABoxNoTextFits) {
  Window_Base w(Rectangle(10, 0, 300, 80));
  EXPECT_FLOAT_EQ(w.draw_text_now(4, 0, -50, 24, "anything", 0), 14.0f) << "the shrinking ends";
  EXPECT_FLOAT_EQ(font_->Spacing(), 1.5f);
  w.visible = false;
  EXPECT_EQ(w.draw_text_now(4, 0, 100, 24, "anything"), 0);
}
