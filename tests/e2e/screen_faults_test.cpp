// What a player sees after the window changes under the game and on the screens with small print:
// the town after a resize to 1500 x 700 and back, full screen and back, the pause menu, the save
// screen and the language choice. Each screenshot is kept in <build>/screen_faults/ and its pixel
// check looks at what the fault hid or covered: the tiles' colours where the map must be, an empty
// band where labels must not stand, the window's own colour between the flags.
#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "data/account_preferences.h"
#include "app/input_helper.h"
#include "data/preferences.h"
#include "earlier_frame.h"
#include "map/game_map.h"
#include "platform/graphics_device.h"
#include "play_fixture.h"
#include "ui/scene_base.h"
#include "ui/scene_file.h"
#include "ui/scene_map.h"
#include "ui/window_action.h"
#include "ui/window_help.h"
#include "ui/window_savefile.h"
#include "platform/sprite_font.h"

namespace {

using platform::Color;
using platform::Keys;

bool Grass(Color c) { return c.G > c.R && c.G > c.B && c.G > 100; }
bool White(Color c) { return c.R > 200 && c.G > 200 && c.B > 200; }
// The pause menu's print is light grey over the darkened map.
bool Print(Color c) { return c.R > 120 && c.G > 120 && c.B > 120; }

class ScreenFaults : public PlayTest {
 protected:
  ScreenFaults() : PlayTest("screen_faults") {}
  void TearDown() override {
    Scene_Base::developer_mode = false;
    PlayTest::TearDown();
  }

  static bool OnMap() { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }

  // The frame's pixel at a point of the virtual screen, through the letterboxed presentation.
  Color AtVirtual(float x, float y) const {
    const platform::Rectangle& at = Globals::present_rect;
    const float scale = float(at.Width) / float(Globals::screen_width);
    return runner->PixelAt(at.X + int(x * scale), at.Y + int(y * scale));
  }

  // Share of a grid of points over the map view whose frame pixel has the grass tiles' colour.
  float GrassShare() const {
    int grass = 0, total = 0;
    for (int gy = 1; gy < 8; ++gy)
      for (int gx = 1; gx < 10; ++gx, ++total)
        grass += Grass(AtVirtual(float(Globals::screen_width * gx) / 10, float(Globals::screen_height * gy) / 8));
    return float(grass) / float(total);
  }

  // White print in the corner button's right margin, where a label that does not fit runs on
  // (and is cut by the window's edge).
  int LabelSpill() const {
    const platform::Rectangle& corner = InputHelper::helpButtonRect;
    const float s = RPG::Preferences::get_instance()->input_scale;
    int spill = 0;
    for (int y = corner.Y + corner.Height / 4; y < corner.Y + corner.Height * 3 / 4; ++y)
      for (int x = corner.Right() - int(14 * s); x < corner.Right() - int(4 * s); ++x)
        spill += White(runner->PixelAt(x, y));
    return spill;
  }

  void Settle() {
    StepUntil(
        [] {
          const Scene_Base& scene = *Globals::get_scene();
          return Globals::graphics->can_pause() && !scene.transition_in && !scene.transition_out;
        },
        120);
    runner->Step(2);
  }

  void BootInTown() {
    Boot("Desktop", 544, 416);
    RPG::Preferences::get_instance()->language = 1;
    ASSERT_TRUE(StepUntil(OnMap, 2000));
    Settle();
  }
};

TEST_F(ScreenFaults, TheTownKeepsItsTilesThroughAResizeAndFullScreen) {
  BootInTown();
  ASSERT_EQ(Globals::game_map->get_map_id(), 1);
  Shot("01-town");
  const float before = GrassShare();
  ASSERT_GT(before, 0.5f) << "the town is mostly grass";
  const platform::Rectangle present = Globals::present_rect;

  // Wide and low: more tiles across, the tile cache made again for the wider screen. The frame
  // read is the one drawn at that size.
  runner->game().SetBackBufferSize(1500, 700);
  runner->Step(3);
  Shot("02-town-1500x700");
  ASSERT_EQ(runner->game().LastFrameSize(), platform::Point(1500, 700));
  EXPECT_EQ(Globals::screen_width, 800) << "25 tiles across";
  EXPECT_NEAR(GrassShare(), before, 0.2f) << "tiles at 1500 x 700";
  // A step along the row while wide: the cache scrolls with the view.
  Walk(Keys::Left, 2);
  runner->Step(2);
  Shot("02-town-1500x700-walked");
  EXPECT_NEAR(GrassShare(), before, 0.2f) << "tiles at 1500 x 700 after a walk";
  runner->game().SetBackBufferSize(544, 416);
  runner->Step(3);
  Shot("03-town-back");
  EXPECT_NEAR(GrassShare(), before, 0.2f) << "tiles after the window came back";
  EXPECT_EQ(Globals::present_rect, present);

  // Full screen and back: the picture and the touch mapping are as before.
  const platform::Matrix input = Globals::input_matrix;
  runner->game().ToggleFullScreen();
  runner->Step(3);
  Shot("04-full-screen");
  EXPECT_TRUE(runner->game().IsFullScreen());
  EXPECT_EQ(runner->game().LastFrameSize(), platform::Point(Globals::graphics_device->BackBufferWidth(),
                                                            Globals::graphics_device->BackBufferHeight()));
  runner->game().ToggleFullScreen();
  runner->Step(3);
  Shot("05-full-screen-back");
  EXPECT_FALSE(runner->game().IsFullScreen());
  EXPECT_EQ(runner->game().LastFrameSize(), platform::Point(544, 416));
  EXPECT_EQ(Globals::present_rect, present);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(Globals::input_matrix.M[i], input.M[i]) << "input matrix " << i;
  EXPECT_NEAR(GrassShare(), before, 0.2f) << "tiles after full screen";
  EXPECT_EQ(runner->PixelAt(543, 415).A, 255) << "the frame is opaque to its corner";
}

TEST_F(ScreenFaults, PauseMenuAndSaveScreenKeepTheirPrintClearOfTheCornerButtons) {
  Scene_Base::developer_mode = true;
  BootInTown();
  Press(Keys::P);
  const Window_Action* menu = Scene_Base::get_pause_menu();
  ASSERT_TRUE(menu && menu->visible);
  ASSERT_TRUE(StepUntil([menu] { return menu->get_openness() == 255; }, 60));
  runner->Step(2);
  Shot("06-pause-menu");
  // Between the pause icon and the corner button, along the top, only the map shows: no version
  // or date print runs into the buttons.
  const platform::Rectangle& pause = InputHelper::pauseButtonRect;
  const platform::Rectangle& corner = InputHelper::helpButtonRect;
  int white = 0;
  for (int y = pause.Y + 4; y < pause.Bottom() - 4; y += 2)
    for (int x = pause.Right() + 2; x < corner.X - 2; x += 2) white += Print(runner->PixelAt(x, y));
  EXPECT_EQ(white, 0) << "print along the top between the corner buttons";
  // The version stands at the foot of the screen instead.
  int print = 0;
  for (int y = 330; y < 410; ++y)
    for (int x = 6; x < 200; ++x) print += Print(AtVirtual(float(x), float(y)));
  EXPECT_GT(print, 20) << "version print at the foot";
  EXPECT_EQ(LabelSpill(), 0) << "label print at the corner button's right end";

  // The developer's save row opens the save screen, over which the corner button still shows.
  Press(Keys::Down);
  ASSERT_EQ(menu->commands[size_t(menu->get_index())], Scene_Base::kDeveloperSaveText);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_File*>(Globals::get_scene()) != nullptr; }, 60));
  Settle();
  Shot("07-save-screen");
  EXPECT_EQ(EarlierFramePixels(*runner), 0) << "an earlier frame shows under the save screen";
  ASSERT_GT(Globals::input->cornerColor.A, 100) << "the corner button is shown";
  EXPECT_EQ(LabelSpill(), 0) << "label print at the corner button's right end";
  // At this smallest window the corner button stays in the top bar's free right end: below it no
  // file row, beside it none of the bar's text; also at the largest scale the player may choose.
  const auto& file = *dynamic_cast<Scene_File*>(Globals::get_scene());
  const platform::Rectangle bar = file.help_window->get_current_rectangle();
  // The bar's text starts within its first 24 pixels (16 with the sample font).
  const float text_end = float(bar.X + 24) + Globals::fonts[0]->MeasureString(file.help_window->text.value_or("")).X;
  for (const int32_t step : {RPG::Preferences::get_inputScaleX(), RPG::Preferences::kMaxInputScaleStep}) {
    SCOPED_TRACE("input scale step " + std::to_string(step));
    RPG::Preferences::set_inputScaleX(step);
    Globals::input->InitializeIcons();
    const platform::Rectangle button = InputHelper::helpButtonRect;  // the window is the virtual screen
    EXPECT_LE(button.Bottom(), bar.Bottom()) << "the corner button reaches below the top bar";
    EXPECT_GT(float(button.X), text_end) << "the corner button covers the top bar's text";
    for (const auto& row : file.savefile_windows)
      EXPECT_FALSE(button.Intersects(row->get_current_rectangle())) << "covers the row of " << row->filename;
  }
}

TEST_F(ScreenFaults, LanguageChoiceShowsOnlyTheWindowsColourBetweenTheFlags) {
  Boot("Desktop", 544, 416);
  ASSERT_TRUE(StepUntil([] { return Globals::scene_stack.size() >= 2; }, 600));
  // Let the intro run on behind the windows for a while.
  runner->Step(60);
  Shot("08-language");
  // The gaps between the three flags and the window's margin left of the first flag show the
  // same window colour; the intro's picture would show through the gaps.
  const Color margin = AtVirtual(124, 208);
  for (const float x : {223.0f, 321.0f}) {
    const Color gap = AtVirtual(x, 208);
    EXPECT_NEAR(gap.R, margin.R, 24) << "gap at " << x;
    EXPECT_NEAR(gap.G, margin.G, 24) << "gap at " << x;
    EXPECT_NEAR(gap.B, margin.B, 24) << "gap at " << x;
  }
  // Left and right of the windows only the dark backdrop: no frame out of line with them.
  for (const float x : {95.0f, 448.0f}) EXPECT_LT(AtVirtual(x, 208).R + AtVirtual(x, 208).G, 200) << "at " << x;
}

}  // namespace
