// The touch overlay in the running game: the left stick where the mouse presses, the help corner
// at the top right, and the help picture it opens, in the frames the game object presents.
#include <gtest/gtest.h>

#include "../app/game1_fixture.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "data/account_preferences.h"
#include "data/preferences.h"
#include "platform/image_io.h"

using platform::Color;

namespace {

class InputOverlayGameTest : public Game1Test {
 protected:
  void SetUp() override {
    Game1Test::SetUp();
    Boot("Desktop");
    ASSERT_TRUE(runner->Step(20));
    scale = RPG::Preferences::get_instance()->input_scale;
  }
  // The desktop's input scale: the overlay pictures are drawn this many times their size.
  float scale = 1;
};

TEST_F(InputOverlayGameTest, TheStickShowsWhereTheMousePressesAndFadesAfterTheRelease) {
  const int ring = 300 + int(60 * scale), between = 300 + int(45 * scale);
  const Color knob_before = runner->PixelAt(300, 400), ring_before = runner->PixelAt(ring, 400),
              between_before = runner->PixelAt(between, 400);
  runner->Press(300, 400);
  ASSERT_TRUE(runner->Step(10));
  EXPECT_NE(runner->PixelAt(300, 400), knob_before);
  EXPECT_NE(runner->PixelAt(ring, 400), ring_before);
  EXPECT_EQ(runner->PixelAt(between, 400), between_before) << "between knob and ring";

  const std::string shot = dir / "overlay.png";
  ASSERT_TRUE(runner->SaveFrame(shot));
  platform::Image image;
  ASSERT_TRUE(platform::LoadImageFile(shot, image));
  const uint8_t* p = &image.rgba[(size_t(400) * image.width + 300) * 4];
  EXPECT_EQ(Color(p[0], p[1], p[2], p[3]), runner->PixelAt(300, 400));

  runner->Release(300, 400);
  ASSERT_TRUE(runner->Step(12));
  EXPECT_EQ(runner->PixelAt(300, 400), knob_before);
}

TEST_F(InputOverlayGameTest, TheHelpCornerOpensTheHelpPictureAndANewTouchThereClosesIt) {
  const platform::Rectangle corner = InputHelper::helpButtonRect;
  EXPECT_EQ(corner.Y, 0);
  EXPECT_NEAR(corner.Right(), 1088, 1);
  EXPECT_EQ(corner.Width, int(120 * scale));
  const Color middle_before = runner->PixelAt(544, 100);
  runner->Tap(corner.X + 60, 20);
  ASSERT_TRUE(runner->Step(2));
  ASSERT_TRUE(Globals::input->helpMode);
  EXPECT_NE(runner->PixelAt(544, 100), middle_before) << "the help picture covers the game";
  runner->Tap(corner.X + 60, 20);
  ASSERT_TRUE(runner->Step(2));
  EXPECT_FALSE(Globals::input->helpMode);
  EXPECT_EQ(runner->PixelAt(544, 100), middle_before);
}

}  // namespace
