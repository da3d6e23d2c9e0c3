// The on-screen controls drawn over a black back buffer, read back pixel by pixel.
#include <gtest/gtest.h>

#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "input_fixture.h"
#include "ui/scene_base.h"

namespace {

using platform::Color;

class InputOverlayTest : public InputTest {
 protected:
  // Draw() is given no batch, so the test's own batch is published through Globals, which holds a
  // plain pointer while batch_ keeps ownership.
  void SetUp() override {
    InputTest::SetUp();
    batch_ = std::make_unique<MySpriteBatch>(device());
    Globals::sprite_batch = batch_.get();
  }
  // The visibility flag and the vocabulary are static and would leak into later tests. The batch
  // is destroyed last, so that it still exists while the base class resets Globals.
  void TearDown() override {
    Scene_Base::interface_visible = true;
    Vocab::Initialize();
    InputTest::TearDown();
    batch_.reset();
  }

  // Returns the finished picture with the target already unbound from the device, so its pixels
  // can be read back.
  std::unique_ptr<platform::RenderTarget2D> DrawOverlay() {
    auto target = Target(kWidth, kHeight, Color::Black());
    batch_->Begin();
    input().Draw();
    batch_->End();
    device().SetRenderTarget(nullptr);
    return target;
  }
  // Anything but exact black counts as lit, so even a very faint control is found.
  static bool Lit(const platform::Texture2D& t, int x, int y) { return !(Pixel(t, x, y) == Color::Black()); }

  std::unique_ptr<MySpriteBatch> batch_;
};

TEST_F(InputOverlayTest, LayoutZeroDrawsTheLeftStickBothButtonsAndTheHelpCorner) {
  SetLayout(0);
  Step(8);  // the sticks fade in by 32 an update
  auto shot = DrawOverlay();
  EXPECT_TRUE(Lit(*shot, 100, 732)) << "left knob at (100, H - 100)";
  EXPECT_TRUE(Lit(*shot, 100 + 60, 732)) << "left ring";
  EXPECT_FALSE(Lit(*shot, 100 + 45, 732)) << "between knob and ring";
  EXPECT_TRUE(Lit(*shot, 938 + 96, 682 + 25)) << "B button, 96 right of the right centre";
  EXPECT_TRUE(Lit(*shot, 938, 682 + 96 + 25)) << "A button, 96 below it";
  EXPECT_FALSE(Lit(*shot, 938, 682)) << "no right stick in layout 0";
  const platform::Rectangle help = InputHelper::helpButtonRect;
  EXPECT_EQ(help, platform::Rectangle(kWidth - 120, 0, 120, 40));
  EXPECT_TRUE(Lit(*shot, help.X + 60, 20)) << "the faint help corner";
  EXPECT_FALSE(Lit(*shot, help.X - 10, 20));
}

TEST_F(InputOverlayTest, LayoutTwoDrawsTheHoldDotsAndNothingOnTheRight) {
  SetLayout(2);
  Down(300, 400);
  Step(12);  // 11 still updates: 8 x 11 / 30 gives 2 dots
  auto shot = DrawOverlay();
  EXPECT_TRUE(Lit(*shot, 300, 400)) << "the knob where the touch landed";
  // The dots sit 45 degrees apart on a circle of radius 54 around the touch. The first is 54
  // straight down, the second 38 left and 38 down (54 x cos 45 is about 38), and the third would
  // be 54 to the left.
  EXPECT_TRUE(Near(Pixel(*shot, 299, 454), Color(180, 180, 180, 255), 40)) << "first dot, below the centre";
  EXPECT_TRUE(Lit(*shot, 300 - 38 - 1, 400 + 38)) << "second dot, clockwise";
  EXPECT_FALSE(Lit(*shot, 300 - 54 - 1, 400)) << "no third dot yet";
  for (int x : {600, 800, 1000}) EXPECT_FALSE(Lit(*shot, x, 700));
}

TEST_F(InputOverlayTest, NothingIsDrawnWhileTheInterfaceIsHiddenButInputGoesOn) {
  SetLayout(0);
  // The controls are brought to full strength first, so the black pixels below can only come from
  // the hidden interface.
  Step(8);
  Scene_Base::interface_visible = false;
  Down(900, 300);
  Step();
  auto shot = DrawOverlay();
  EXPECT_FALSE(Lit(*shot, 100, 732));
  EXPECT_FALSE(Lit(*shot, InputHelper::helpButtonRect.X + 60, 20));
  EXPECT_TRUE(input().hold(Command::ACCEPT));
}

TEST_F(InputOverlayTest, HelpModeFitsTheHelpPictureAndFallsBackOnceForALanguageWithout) {
  const platform::Rectangle help = InputHelper::helpButtonRect;
  Down(float(help.X + 10), 10);
  Step();
  Up(float(help.X + 10), 10);
  Step();
  ASSERT_TRUE(input().helpMode);
  Vocab::data_language = "es";
  DrawOverlay();
  EXPECT_TRUE(input().helpFallback);
  // 544 x 416 fitted into 1088 x 832 fills it exactly.
  EXPECT_EQ(input().helpRect, platform::Rectangle(0, 0, kWidth, kHeight));
  // The same texture pointer after another draw shows that the fallback is remembered and the
  // failed load is not tried again.
  const auto picture = input().helpScreenTexture;
  DrawOverlay();
  EXPECT_EQ(input().helpScreenTexture, picture) << "not loaded again every frame";
  // The height now limits the fit: the scale is 600 / 416, the width 544 x 600 / 416 = 784 rounded
  // down, and the left edge (1088 - 784) / 2 = 152. That leaves x = 100 outside the picture.
  Globals::present_rect = {0, 0, kWidth, 600};
  auto shot = DrawOverlay();
  EXPECT_EQ(input().helpRect, platform::Rectangle(152, 0, 784, 600));
  EXPECT_FALSE(Lit(*shot, 100, 300));
  EXPECT_TRUE(Lit(*shot, 544, 300));
  // A change of language has to drop the remembered fallback, or Italian would go on showing the
  // substitute picture.
  Vocab::data_language = "it";
  DrawOverlay();
  EXPECT_FALSE(input().helpFallback);
  EXPECT_NE(input().helpScreenTexture, picture);
}

}  // namespace
