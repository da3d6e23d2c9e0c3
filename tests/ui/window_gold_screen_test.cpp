// The resource window in the running game: a row per resource asked for, with a gauge of the
// amount against its maximum in the resource's colours, probed at the gauge's ends.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "state/game_party.h"
#include "ui/actor_drawing.h"
#include "ui/window_gold.h"
#include "window_screen_fixture.h"

using platform::Color;
using platform::Rectangle;

using WindowGoldScreenTest = WindowScreenTest;

TEST_F(WindowGoldScreenTest, EachRowShowsItsAmountAgainstItsMaximum) {
  Boot("Desktop");
  ASSERT_TRUE(runner->Step());
  if (!Globals::game_party) Globals::game_party = std::make_shared<Game_Party>();
  Game_Party& party = *Globals::game_party;
  party.items[1] = 90;
  party.max_counts[1] = 100;
  party.gold = 999;
  using GoldScene = OneWindowScene<Window_Gold>;
  Globals::scene_stack_push(std::make_unique<GoldScene>([] {
    auto window = std::make_unique<Window_Gold>();
    window->add(1);
    window->add(Game_Party::kGoldItemId);
    window->open();
    return window;
  }));
  const auto* scene = static_cast<GoldScene*>(Globals::get_scene());
  ASSERT_TRUE(runner->Step(40));
  runner->SaveFrame(::testing::TempDir() + "/gold_window.png");
  const Window_Gold& window = *scene->window;
  EXPECT_EQ(window.home_rect.Height, 2 * Window_Gold::kRowHeight + 12) << "two rows";

  const int32_t x = window.line_height / 2 + 32;
  const int32_t width = window.window_width - window.line_height - 32;
  // Item 1: nine tenths full in its first colour (probed past the item's name), then the empty strip.
  const Rectangle first = ActorDrawing::gauge_rect(window, x, 4, width);
  EXPECT_TRUE(Close(Virtual(first.X + width * 8 / 10, first.Y + 3),
                    Window_Base::text_color(Game_Party::resource_colors1[0]), 80));
  EXPECT_TRUE(Close(Virtual(first.X + width - 3, first.Y + 3), Window_Base::gauge_back_color()));
  // Gold at its maximum: full to the end.
  const Rectangle gold = ActorDrawing::gauge_rect(window, x, 4 + window.line_height + 4, width);
  EXPECT_FALSE(Close(Virtual(gold.X + width - 3, gold.Y + 3), Window_Base::gauge_back_color(), 10));
}
