// The bubble layout of the message window over the player on the map.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "harness/headless.h"
#include "map/game_message.h"
#include "map/game_player.h"
#include "map_fixture.h"
#include "platform/game.h"
#include "ui/scene_base.h"
#include "ui/window_message.h"

namespace {

class MapScene : public Scene_Base {
 public:
  int32_t get_screen_type() override { return 2; }
  int32_t get_scene_type() override { return 0; }
};

class MessageBubble : public map_test::MapFixture {
 protected:
  // The map view is the back buffer: the whole 544 x 416 screen here.
  static void SetUpTestSuite() { game_ = std::make_unique<platform::Game>(harness::HeadlessOptions(544, 416)); }
  static void TearDownTestSuite() { game_.reset(); }
  void SetUp() override {
    MapFixture::SetUp();
    Globals::graphics_device = &game_->Graphics();
  }
  void TearDown() override {
    Globals::graphics_device = nullptr;
    Globals::scene_stack.clear();
    Globals::new_scene = nullptr;
    Globals::game_message.reset();
    MapFixture::TearDown();
  }
  static inline std::unique_ptr<platform::Game> game_;
};

}  // namespace

TEST_F(MessageBubble, TheBubbleSitsAboveThePlayer) {
  Setup(map_test::kTown);
  player().moveto(12, 10);
  Globals::scene_stack_push(std::make_unique<MapScene>());
  Globals::game_message = std::make_shared<Game_Message>();
  Globals::game_message->position = 4;
  Globals::game_message->text_lines = {"Over here!"};
  Window::create_detached = true;
  Window_Message w(false);
  Window::create_detached = false;
  for (int i = 0; i < 3 && !w.text; ++i) w.Update();
  ASSERT_TRUE(w.text);
  // Centred on the player, 40 pixels above its feet, in the menu area's coordinates.
  const platform::Point map = Globals::getMapSize();
  const platform::Rectangle r = w.home_rect;
  EXPECT_EQ(r.X + r.Width / 2 + (map.X - Window::kMenuWidth) / 2, player().get_screen_x());
  EXPECT_EQ(r.Y + r.Height + Window_Message::kBubbleGap, player().get_screen_y());
}
