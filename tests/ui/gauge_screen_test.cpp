// Gauges drawn into a window of the running game: the bar, its background and the pending-change
// overlay, probed at their ends.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "ui/actor_drawing.h"
#include "ui/window_base.h"
#include "window_screen_fixture.h"

using platform::Color;
using platform::Rectangle;

namespace {

constexpr int32_t kX = 20, kY = 20, kWidth = 100, kSlotsY = 80;

// HP 50 of 100 with a pending loss of 20; a generic gauge half full from the right; empty state slots.
class GaugeWindow : public Window_Base {
 public:
  using Window_Base::Window_Base;
  void Draw() override {
    Window_Base::Draw();
    ActorDrawing::draw_hp_gauge(*this, {50, 50, 100, -20, false}, kX, kY, kWidth);
    ActorDrawing::draw_generic_gauge(*this, kX, kY + 40, kWidth, 10, 5, 2, 14, true);
    // No states: two empty slots.
    platform::Rectangle slots(kX, kSlotsY, 24, 24);
    ActorDrawing::draw_stateset(*this, slots, 24, {}, 2);
  }
};

}  // namespace

using GaugeScreenTest = WindowScreenTest;

TEST_F(GaugeScreenTest, GaugesShowTheirFillBackgroundAndChangeAndStateSlotsShow) {
  Boot("Desktop");
  ASSERT_TRUE(runner->Step());
  using GaugeScene = OneWindowScene<GaugeWindow>;
  Globals::scene_stack_push(std::make_unique<GaugeScene>([] {
    return std::make_unique<GaugeWindow>(Rectangle(100, 100, 200, 120));
  }));
  const auto* scene = static_cast<GaugeScene*>(Globals::get_scene());
  ASSERT_TRUE(runner->Step(20));
  const Rectangle hp = ActorDrawing::gauge_rect(*scene->window, kX, kY, kWidth);
  const int32_t mid = hp.Y + 3;
  runner->SaveFrame(::testing::TempDir() + "/gauges.png");
  // Start of the bar, the loss overlay ending at the fill's end (50), and the empty strip after it.
  EXPECT_TRUE(Close(Virtual(hp.X + 2, mid), Window_Base::hp_gauge_color1(), 80));
  EXPECT_TRUE(Close(Virtual(hp.X + 45, mid), Color(255, 0, 0, 255)));
  EXPECT_TRUE(Close(Virtual(hp.X + 70, mid), Window_Base::gauge_back_color()));
  EXPECT_TRUE(Close(Virtual(hp.X + kWidth - 1, mid), Window_Base::gauge_back_color()));
  // From the right: empty on the left, filled at the right end.
  const Rectangle generic = ActorDrawing::gauge_rect(*scene->window, kX, kY + 40, kWidth);
  EXPECT_TRUE(Close(Virtual(generic.X + 2, generic.Y + 3), Window_Base::gauge_back_color()));
  EXPECT_FALSE(Close(Virtual(generic.X + kWidth - 3, generic.Y + 3), Window_Base::gauge_back_color(), 10));
  // Each empty slot is a light frame around the window's own background.
  for (int32_t slot = 0; slot < 2; ++slot) {
    const int32_t x = scene->window->home_rect.X + kX + 24 * slot, y = scene->window->home_rect.Y + kSlotsY + 12;
    EXPECT_FALSE(Close(Virtual(x + 4, y), Virtual(x + 12, y), 30)) << "slot " << slot;
  }
}
