// Scripted touch traces through the input object: taps, long holds, the three control layouts,
// the corner buttons, help mode and paused input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/recorded_input.h"
#include "input_fixture.h"
#include "test_scene.h"

namespace {

// Right-hand half, away from the layout-0 buttons; left-hand half.
constexpr float kRightX = 800, kLeftX = 200, kY = 400;
// The layout-0 buttons at input scale 1: the right centre is (W - 150, H - 150).
constexpr float kBX = 1088 - 150 + 96, kBY = 832 - 150;
constexpr float kAX = 1088 - 150, kAY = 832 - 150 + 96;

// In layout 2 the left stick covers the whole screen, so a tap on either half has to click. The
// click comes in the second update after the finger is lifted: the first still reports the touch
// as released, and only the next one lets the stick go and judges the tap.
TEST_F(InputTest, ATapClicksAcceptOnceOnItsReleaseInEveryLayout) {
  const struct {
    int layout;
    float x;
  } cases[] = {{0, kRightX}, {1, kRightX}, {2, kLeftX}, {2, kRightX}};
  for (const auto& c : cases) {
    Restart();
    // Restart puts the options back to their defaults, so the layout has to be chosen after it.
    SetLayout(c.layout);
    Down(c.x, kY);
    Step();
    EXPECT_TRUE(input().hold(Command::ACCEPT)) << c.layout;
    EXPECT_FALSE(input().click(Command::ACCEPT)) << c.layout;
    Step(5);
    EXPECT_FALSE(input().click(Command::ACCEPT)) << c.layout;
    Lift(c.x, kY);
    EXPECT_FALSE(input().click(Command::ACCEPT)) << c.layout;
    Step();
    EXPECT_TRUE(input().click(Command::ACCEPT)) << c.layout << " at " << c.x;
    EXPECT_EQ(input().acceptFlash, InputHelper::kAcceptFlashFrames);
    Step();
    EXPECT_FALSE(input().click(Command::ACCEPT)) << c.layout;
  }
}

TEST_F(InputTest, HoldingThirtyUpdatesAfterTheTouchIsALongHoldThatDoesNotClick) {
  SetLayout(1);
  Down(kRightX, kY);
  Step(30);  // the landing update, then 29 still ones
  EXPECT_FALSE(input().turbo());
  EXPECT_EQ(input().stickState[1], InputHelper::kTouched);
  // This is the thirtieth still update. It turns kTouched into kLongHold, the state in which turbo
  // is on and a release no longer clicks.
  Step();
  EXPECT_TRUE(input().turbo());
  EXPECT_EQ(input().stickState[1], InputHelper::kLongHold);
  Lift(kRightX, kY);
  Step();
  EXPECT_FALSE(input().click(Command::ACCEPT));
  EXPECT_FALSE(input().turbo());
}

TEST_F(InputTest, LayoutZeroBButtonHoldsAndClicksBackWhileTheRestOfTheRightHalfIsA) {
  SetLayout(0);
  Step();  // an update in layout 0 sets its fixed centres
  // B clicks as soon as it is touched, 30 pixels off its centre here, while A waits for the
  // release like any other tap.
  Down(kBX + 30, kBY);
  Step();
  EXPECT_TRUE(input().hold(Command::BACK));
  EXPECT_TRUE(input().click(Command::BACK));
  Step();
  EXPECT_TRUE(input().hold(Command::BACK));
  EXPECT_FALSE(input().click(Command::BACK));
  Up(kBX + 30, kBY);
  Step();
  EXPECT_FALSE(input().click(Command::ACCEPT)) << "the B button was not a tap";

  // The point is 40 above A's centre and about 111 from B's (96 across, 56 down), so it falls
  // outside B and counts as A.
  Down(kAX, kAY - 40, 2);
  Step();
  EXPECT_FALSE(input().hold(Command::BACK));
  Lift(kAX, kAY - 40, 2);
  Step();
  EXPECT_TRUE(input().click(Command::ACCEPT));
}

// Back at its centre, the right stick returns to kTouched and starts over, so it can still become
// a tap or a long hold. The left stick goes to kRecentred instead and stays there until it is
// released, so a finger that has steered a direction does not confirm something by accident when
// it is lifted.
TEST_F(InputTest, ARecentredRightStickStillTapsButARecentredLeftStickDoesNot) {
  const struct {
    int layout;
    float x;
    int recentred_state;
    bool clicks;
  } cases[] = {{1, kRightX, InputHelper::kTouched, true}, {2, kLeftX, InputHelper::kRecentred, false}};
  for (const auto& c : cases) {
    Restart();
    SetLayout(c.layout);
    const size_t stick = c.layout == 1 ? 1 : 0;
    Down(c.x, kY);
    Step();
    MoveTo(c.x + 100, kY);
    Step();
    EXPECT_EQ(input().stickState[stick], InputHelper::kRight) << c.layout;
    MoveTo(c.x, kY);
    Step();
    EXPECT_EQ(input().stickState[stick], c.recentred_state) << c.layout;
    // Forty still updates are well past the thirty that a long hold needs.
    Step(40);
    EXPECT_EQ(input().stickState[stick], c.clicks ? InputHelper::kLongHold : InputHelper::kRecentred)
        << "the re-centred left stick never becomes a long hold";
  }
  // The second pass lifts the finger right after it returns to the centre, before a long hold can
  // build up, so only the stick's state decides whether it clicks.
  for (const auto& c : cases) {
    Restart();
    SetLayout(c.layout);
    Down(c.x, kY);
    Step();
    MoveTo(c.x, kY - 100);
    Step();
    MoveTo(c.x, kY);
    Step();
    Lift(c.x, kY);
    Step();
    EXPECT_EQ(input().click(Command::ACCEPT), c.clicks) << c.layout;
  }
}

TEST_F(InputTest, MulticlickFiresOnTheFirstUpdateThenEveryFourteen) {
  SetLayout(2);
  Down(kLeftX, kY);
  Step();
  MoveTo(kLeftX - 100, kY);
  std::vector<int> fired;
  // The count starts with the update that first sees the deflection, not with the landing. Repeats
  // follow at 1 + 14 = 15, 29 and 43, so the loop stops on the fourth one.
  for (int update = 1; update <= 43; ++update) {
    Step();
    ASSERT_TRUE(input().press(Command::LEFT));
    if (input().multiclick(Command::LEFT)) fired.push_back(update);
  }
  EXPECT_EQ(fired, (std::vector<int>{1, 15, 29, 43}));
}

// The release only sets tapPending; the following update turns it into a click that lasts for that
// update alone. PAUSE_BUTTON and HELP both see it, and the sticks do not take the same touch as an
// ACCEPT tap.
TEST_F(InputTest, APauseTapIsReportedOnTheNextUpdateOnly) {
  const platform::Rectangle pause = InputHelper::pauseButtonRect;
  ASSERT_GT(pause.Width, 0);
  const float x = float(pause.Center().X), y = float(pause.Center().Y);
  Down(x, y);
  Step();
  MoveTo(x + 300, y);  // sliding off the pause button keeps its press
  Step();
  MoveTo(x, y);
  Step();
  Up(x, y);
  Step();
  EXPECT_TRUE(input().tapPending);
  EXPECT_FALSE(input().clickBackbutton());
  Step();
  EXPECT_TRUE(input().clickBackbutton());
  EXPECT_TRUE(input().click(Command::PAUSE_BUTTON));
  EXPECT_TRUE(input().click(Command::HELP)) << "HELP's default button is Back";
  EXPECT_FALSE(input().click(Command::ACCEPT));
  Step();
  EXPECT_FALSE(input().clickBackbutton());
}

// Sliding off the menu button cancels it for good, even if the finger comes back, and the touch
// does not turn into ACCEPT either. On a scene without the button the same spot is ordinary stick
// area, so the tap is an ACCEPT.
TEST_F(InputTest, TheMenuButtonTapIsReportedOnceAndOnlyOnASceneThatShowsIt) {
  std::vector<std::string> journal;
  const struct {
    bool shown;
    bool slide_off;
    bool menu;
    bool accept;
  } cases[] = {{true, false, true, false}, {true, true, false, false}, {false, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shown ? "shown" : "not shown") + (c.slide_off ? ", slid off" : ""));
    Restart();
    SetLayout(2);
    Globals::scene_stack_push(std::make_unique<TestScene>("map", journal));
    Globals::scene_stack.back()->show_menu_button = c.shown;
    const platform::Rectangle button = InputHelper::menuButtonRect;
    ASSERT_GT(button.Width, 0);
    const float x = float(button.Center().X), y = float(button.Center().Y);
    Down(x, y);
    Step();
    if (c.slide_off) {
      MoveTo(x, y + 300);
      Step();
      MoveTo(x, y);
      Step();
    }
    Lift(x, y);
    EXPECT_FALSE(input().touchMainMenu()) << "reported before the update after the release";
    Step();
    bool accepted = input().click(Command::ACCEPT);
    EXPECT_EQ(input().touchMainMenu(), c.menu);
    // Reading touchMainMenu() uses up the tap, so a second call within the same update returns
    // false. Calling it twice per update would therefore lose the tap for the second caller.
    EXPECT_FALSE(input().touchMainMenu()) << "reported twice";
    Step();
    // ACCEPT is gathered over two updates, so a click that came one update late would be caught as
    // well.
    accepted = accepted || input().click(Command::ACCEPT);
    EXPECT_EQ(accepted, c.accept);
    EXPECT_FALSE(input().touchMainMenu());
  }
}

TEST_F(InputTest, PausedInputChangesNothingForItsUpdates) {
  SetLayout(1);
  Down(kRightX, kY);
  Step();
  // Sleep makes the next 180 updates leave everything as it was, so touch 1 stays listed although
  // it was lifted meanwhile.
  InputHelper::Sleep(180);
  Up(kRightX, kY);
  Down(kLeftX, kY, 2);
  Step(180);
  ASSERT_EQ(input().touches.size(), 1u);
  EXPECT_EQ(input().touches[0].Id, 1);
  EXPECT_EQ(input().stickState[1], InputHelper::kTouched);
  EXPECT_FALSE(input().click(Command::ACCEPT));
  // The first live update goes straight to what the panel shows now. Touch 1 is gone without its
  // release having been seen, and touch 2, which landed during the pause, is picked up as a new
  // one.
  Step();
  ASSERT_EQ(input().touches.size(), 1u);
  EXPECT_EQ(input().touches[0].Id, 2);
  EXPECT_EQ(input().stickState[0], InputHelper::kTouched);
}

TEST_F(InputTest, LeavingHelpModeDiscardsThirtyUpdates) {
  SetLayout(1);
  const platform::Rectangle help = InputHelper::helpButtonRect;
  const float hx = float(help.Center().X), hy = float(help.Center().Y);
  Down(hx, hy);
  Step();
  Up(hx, hy);
  Step();
  ASSERT_TRUE(input().helpMode);
  Down(kLeftX, kY, 2);  // the sticks keep working under the help picture
  Step();
  EXPECT_EQ(input().stickState[0], InputHelper::kTouched);
  Up(kLeftX, kY, 2);
  Step();

  // Help mode is entered on the release of the corner button but left as soon as it is pressed.
  Down(hx, hy, 3);
  Step();
  EXPECT_FALSE(input().helpMode);
  Up(hx, hy, 3);
  Down(kRightX, kY, 4);
  Step();
  Up(kRightX, kY, 4);
  // The update just before this loop was the first of the thirty discarded ones, which leaves 29.
  // Unlike Sleep, this wait empties the touch list, so touch 4 comes and goes unnoticed.
  for (int i = 0; i < 29; ++i) {
    Step();
    EXPECT_TRUE(input().touches.empty());
    EXPECT_FALSE(input().click(Command::ACCEPT));
  }
  Down(kRightX, kY, 5);
  Step();
  EXPECT_EQ(input().stickState[1], InputHelper::kTouched);
}

TEST_F(InputTest, TheMiddleLineBelongsToNeitherStickUnlessTheLeftTakesAll) {
  for (int layout : {0, 1, 2}) {
    Restart();
    SetLayout(layout);
    // x = 544 is exactly half the width. Neither half includes it, so both comparisons with the
    // middle have to be strict.
    Down(kWidth / 2, kY);
    Step();
    EXPECT_EQ(input().stickState[0], layout == 2 ? InputHelper::kTouched : InputHelper::kUntouched) << layout;
    EXPECT_EQ(input().stickState[1], InputHelper::kUntouched) << layout;
  }
}

TEST_F(InputTest, RunDependsOnTheLeftDeflectionAndTheRunCommand) {
  SetLayout(1);
  Step();
  EXPECT_TRUE(input().run()) << "untouched";
  Down(kLeftX, kY);
  Step();
  // Running is the normal case, and only a moderate push walks: 35 and 44 do, while 10 is too
  // small to count and 46 is already a full push. The limit lies between 44 and 46.
  const struct {
    float dx;
    bool runs;
  } cases[] = {{10, true}, {35, false}, {44, false}, {46, true}, {80, true}};
  for (const auto& c : cases) {
    MoveTo(kLeftX + c.dx, kY);
    Step();
    EXPECT_EQ(input().run(), c.runs) << c.dx;
  }
  Down(kRightX, kY, 2);
  Step();
  // In layout 1 a push to the right on the right stick gives RUN. It reverses the result: the left
  // stick is still at 80, which alone would run.
  MoveTo(kRightX + 100, kY, 2);
  Step();
  EXPECT_TRUE(input().hold(Command::RUN));
  EXPECT_FALSE(input().run());
}

TEST_F(InputTest, CornerAlphaJumpsUpAndFadesDownByOne) {
  Step();
  EXPECT_EQ(input().cornerAlpha, 32) << "no game yet";
  // From 255, three updates take off one each and give 252. The colour carries the same value in
  // all four channels, as premultiplied alpha needs for a white tint.
  input().cornerAlpha = 255;  // the pause menu shows the corners in full
  Step(3);
  EXPECT_EQ(input().cornerAlpha, 252);
  EXPECT_EQ(input().cornerColor, platform::Color(252, 252, 252, 252));
}

TEST_F(InputTest, ReplayedSnapshotsReplaceTheTouchPanel) {
  SetLayout(1);
  Down(kLeftX, kY);  // live input, ignored while replaying
  auto snapshot = std::make_shared<InputHelper::Recorded_Input>();
  snapshot->touches.push_back({7, {kRightX, kY}, platform::TouchLocationState::Pressed});
  input().deserialize(snapshot);
  Step();
  EXPECT_EQ(input().stickState[0], InputHelper::kUntouched);
  EXPECT_EQ(input().stickState[1], InputHelper::kTouched);
  EXPECT_TRUE(input().Serialize()->Equals(*snapshot));
  // A null snapshot hands control back to the live panel, where the finger put down at the start
  // is still held and now reaches the left stick.
  input().deserialize(nullptr);
  Step();
  EXPECT_EQ(input().stickState[0], InputHelper::kTouched);
}

}  // namespace
