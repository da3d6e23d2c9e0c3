// A wide device played headless: the inn, narrower than the screen, stands in the middle with black
// at both sides, and a floating number lands over the player there. Screenshots are kept in
// <build>/wide_screen/.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "data/account_preferences.h"
#include "map/game_map.h"
#include "play_fixture.h"
#include "render/gameplay_message.h"
#include "state/game_party.h"
#include "ui/scene_map.h"

namespace {

using platform::Color;

class WideScreen : public PlayTest {
 protected:
  WideScreen() : PlayTest("wide_screen") {}
  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
  // The back-buffer pixel of a virtual-screen point.
  Color Virtual(int x, int y) const {
    const float s = Globals::present_matrix.M[0];
    return runner->PixelAt(Globals::present_rect.X + int((float(x) + 0.5f) * s),
                           Globals::present_rect.Y + int((float(y) + 0.5f) * s));
  }
};

TEST_F(WideScreen, TheInnStandsInTheMiddleOfAWideScreen) {
  Boot("Desktop", 1136, 640);
  RPG::Preferences::get_instance()->language = 1;
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
  ASSERT_EQ(Globals::screen_width, 736);
  Player().reserve_transfer(kInn, 8, 10, 8);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kInn && !Player().get_transfer(); }, 120));
  // The inn greets the party on its first visit.
  for (int i = 0; i < 10 && StepUntil(MessageUp, 40); ++i) {
    Press(platform::Keys::Enter);
    runner->Step(10);
  }
  runner->Step(60);
  Shot("01-inn");
  // 17 x 13 tiles: the inn's 544 pixels start 96 virtual pixels in, with darkness before them.
  const auto brightness = [](Color c) { return c.R + c.G + c.B; };
  for (int y : {40, 200, 380}) {
    EXPECT_LT(brightness(Virtual(40, y)), 30) << y;
    EXPECT_GT(brightness(Virtual(368, y)), 60) << y;
    EXPECT_GT(brightness(Virtual(110, y)), 60) << y;
  }

  // A number over the player lands where the player is drawn.
  Globals::game_party->gain_gold(5);
  ASSERT_FALSE(MapScene()->gameplay_messages.empty());
  const float number_x = MapScene()->gameplay_messages.back()->position.X + float((Globals::screen_width - 544) / 2);
  const float player_x = float(Player().get_screen_x()) + Globals::map_matrix.M[12];
  EXPECT_FLOAT_EQ(number_x - player_x, 16.0f);
}

}  // namespace
