#include <gtest/gtest.h>

#include "harness/headless.h"
#include "platform/graphics_device.h"
#include "platform/input.h"

using namespace platform;

namespace {

// Records what every update saw.
class ProbeGame : public Game {
 public:
  using Game::Game;
  int initialized = 0;
  int updates = 0;
  int draws = 0;
  int exiting = 0;
  std::vector<TouchCollection> touches;
  std::vector<bool> space_down;
  std::string typed;
  // Reads the touches only every this many updates, as a game that updates several times for one
  // drawn frame and reads its input once.
  int touch_read_period = 1;

 protected:
  void LoadContent() override { ++initialized; }
  void Update(const GameTime&) override {
    ++updates;
    if ((updates - 1) % touch_read_period == 0) touches.push_back(TouchPanel::GetState());
    space_down.push_back(Keyboard::GetState().IsKeyDown(Keys::Space));
    typed += TextInput::Take();
  }
  void Draw(const GameTime&) override {
    ++draws;
    Graphics().Clear(Color::CornflowerBlue());
  }
  void OnExiting() override { ++exiting; }
};

}  // namespace

TEST(GameLoop, FrameLimitRunsExactlyThatManyUpdates) {
  GameOptions options = harness::HeadlessOptions(64, 48);
  options.max_updates = 7;
  ProbeGame game(options);
  game.Run();
  EXPECT_EQ(game.initialized, 1);
  EXPECT_EQ(game.updates, 7);
  EXPECT_EQ(game.draws, 7);
  EXPECT_EQ(game.exiting, 1);
  EXPECT_EQ(game.UpdateCount(), 7);
  ASSERT_EQ(game.LastFrame().size(), size_t(64 * 48));
  EXPECT_EQ(game.LastFrame()[100], Color::CornflowerBlue());
}

TEST(GameLoop, MouseBecomesOneTouchPressedMovedReleased) {
  auto owned = std::make_unique<ProbeGame>(harness::HeadlessOptions(64, 48));
  ProbeGame& game = *owned;
  harness::GameRunner runner(std::move(owned));
  runner.Press(10, 20);
  runner.Step();
  runner.Step();  // held without moving still reports Moved
  runner.Move(30, 40);
  runner.Step();
  runner.Release(31, 41);
  runner.Step();
  runner.Step();
  // A press and release between two updates still shows both.
  runner.Press(5, 5);
  runner.Release(5, 5);
  runner.Step(3);

  using S = TouchLocationState;
  const std::vector<std::vector<std::pair<S, Vector2>>> expected = {
      {{S::Pressed, {10, 20}}}, {{S::Moved, {10, 20}}}, {{S::Moved, {30, 40}}}, {{S::Released, {31, 41}}}, {},
      {{S::Pressed, {5, 5}}},   {{S::Released, {5, 5}}}, {}};
  ASSERT_EQ(game.touches.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(game.touches[i].size(), expected[i].size()) << "update " << i;
    for (size_t k = 0; k < expected[i].size(); ++k) {
      EXPECT_EQ(game.touches[i][k].Id, 1);
      EXPECT_EQ(game.touches[i][k].State, expected[i][k].first) << "update " << i;
      EXPECT_EQ(game.touches[i][k].Position, expected[i][k].second) << "update " << i;
    }
  }
}

// A quick click while the game skips reading its input for a few updates (one read per drawn frame
// while the loop catches up) still reaches it as a press and then a release.
TEST(GameLoop, ATouchSkippedByUpdatesThatDoNotReadIsStillPressedAndReleased) {
  auto owned = std::make_unique<ProbeGame>(harness::HeadlessOptions(64, 48));
  ProbeGame& game = *owned;
  game.touch_read_period = 3;
  harness::GameRunner runner(std::move(owned));
  runner.Step();  // read
  runner.Press(7, 9);
  runner.Release(7, 9);
  runner.Step(6);  // two updates unread, one read, two unread, one read
  runner.Step(3);
  using S = TouchLocationState;
  ASSERT_EQ(game.touches.size(), size_t(4));
  EXPECT_TRUE(game.touches[0].empty());
  ASSERT_EQ(game.touches[1].size(), size_t(1));
  EXPECT_EQ(game.touches[1][0].State, S::Pressed);
  ASSERT_EQ(game.touches[2].size(), size_t(1));
  EXPECT_EQ(game.touches[2][0].State, S::Released);
  EXPECT_EQ(game.touches[2][0].Position, Vector2(7, 9));
  EXPECT_TRUE(game.touches[3].empty());
}

TEST(GameLoop, KeysAndTypedText) {
  auto owned = std::make_unique<ProbeGame>(harness::HeadlessOptions(64, 48));
  ProbeGame& game = *owned;
  harness::GameRunner runner(std::move(owned));
  TextInput::Start();
  runner.Key(Keys::Space, true);
  runner.Type("hé");
  runner.Step();
  runner.Key(Keys::Space, false);
  runner.Step();
  TextInput::Stop();
  EXPECT_EQ(game.space_down, (std::vector<bool>{true, false}));
  EXPECT_EQ(game.typed, "hé");
}

// A key that goes down and up again before the next update (a quick press while a frame takes
// long) is seen down by one update, as a short tap is; a key held across updates is seen as before.
TEST(GameLoop, APressShorterThanAFrameIsSeenOnce) {
  auto owned = std::make_unique<ProbeGame>(harness::HeadlessOptions(64, 48));
  ProbeGame& game = *owned;
  harness::GameRunner runner(std::move(owned));
  runner.Key(Keys::Space, true);
  runner.Key(Keys::Space, false);
  runner.Step(3);
  runner.Key(Keys::Space, true);
  runner.Step(2);
  runner.Key(Keys::Space, false);
  runner.Step();
  EXPECT_EQ(game.space_down, (std::vector<bool>{true, false, false, true, true, false}));
}

TEST(GameLoop, FrameRateIsThirtyOrSixty) {
  ProbeGame game(harness::HeadlessOptions(32, 32));
  game.SetTargetFrameRate(30);
  EXPECT_EQ(game.TargetFrameRate(), 30);
  EXPECT_THROW(game.SetTargetFrameRate(45), std::invalid_argument);
}

// Full screen covers the display with the picture drawn for that size, and a second toggle puts
// the window back as it was, with the whole drawn frame kept.
TEST(GameLoop, FullScreenFillsTheDisplayAndComesBackToTheWindow) {
  ProbeGame game(harness::HeadlessOptions(320, 200));
  ASSERT_TRUE(game.Tick());
  game.ToggleFullScreen();
  ASSERT_TRUE(game.Tick());
  EXPECT_TRUE(game.IsFullScreen());
  const Point full(game.Graphics().BackBufferWidth(), game.Graphics().BackBufferHeight());
  EXPECT_NE(full, Point(320, 200));
  EXPECT_EQ(game.LastFrameSize(), full);
  game.ToggleFullScreen();
  ASSERT_TRUE(game.Tick());
  EXPECT_FALSE(game.IsFullScreen());
  EXPECT_EQ(game.LastFrameSize(), Point(320, 200));
  EXPECT_EQ(game.LastFrame().back(), Color::CornflowerBlue());
}

// Headless, the frame is read back when first asked for: what comes is the frame drawn last, also
// when the back buffer was resized after it and before anyone looked.
TEST(GameLoop, TheLastFrameIsTheOneDrawnLastAlsoAcrossAResize) {
  class ColourGame : public Game {
   public:
    using Game::Game;
    std::vector<Color> colours = {Color(200, 0, 0), Color(0, 200, 0), Color(0, 0, 200)};
    size_t draws = 0;

   protected:
    void Draw(const GameTime&) override { Graphics().Clear(colours[draws++ % colours.size()]); }
  };
  ColourGame game(harness::HeadlessOptions(64, 48));
  ASSERT_TRUE(game.Tick());
  ASSERT_TRUE(game.Tick());
  EXPECT_EQ(game.LastFrame().front(), Color(0, 200, 0));
  ASSERT_TRUE(game.Tick());
  game.SetBackBufferSize(100, 80);
  EXPECT_EQ(game.LastFrameSize(), Point(64, 48));
  ASSERT_EQ(game.LastFrame().size(), size_t(64 * 48));
  EXPECT_EQ(game.LastFrame().back(), Color(0, 0, 200));
  ASSERT_TRUE(game.Tick());
  EXPECT_EQ(game.LastFrameSize(), Point(100, 80));
  EXPECT_EQ(game.LastFrame()[100 * 80 - 1], Color(200, 0, 0));
}

// The window opens within the display's usable area: the wished size when it fits, else the
// largest whole multiple of the base that fits, else the base's shape as large as fits.
TEST(GameLoop, WindowSizeFitsTheUsableAreaAtTheLargestScale) {
  struct Case {
    int usable_w, usable_h;
    Point expected;
  } cases[] = {
      {1280, 1024, {1088, 832}},  // the wished twice the base fits
      {1280, 800, {544, 416}},    // an 800-pixel-tall screen: once the base
      {1920, 770, {544, 416}},
      {1088, 832, {1088, 832}},   // just fits
      {500, 600, {500, 382}},     // narrower than the base: its shape, as wide as fits
      {800, 300, {392, 300}},     // lower than the base
      {0, 0, {1088, 832}},        // no display known: the wished size
  };
  for (const Case& c : cases) {
    const Point size = FitWindowSize({1088, 832}, {544, 416}, c.usable_w, c.usable_h);
    EXPECT_EQ(size, c.expected) << c.usable_w << " x " << c.usable_h;
  }
}
