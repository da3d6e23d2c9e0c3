// The touch side of InputHelper: corner buttons, help mode, the two virtual sticks and their states.
#include <algorithm>
#include <cmath>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "platform/texture.h"

namespace {

using platform::Vector2;

// Distance in pixels (not scaled) within which a touch hits a layout-0 button.
constexpr float kButtonRadius = 50.0f;
// Fixed centres of layout 0, before the input scale: left (100, H - 100), right (W - 150, H - 150).
constexpr float kLeftCentreInset = 100.0f, kRightCentreInset = 150.0f;

struct StickTest {
  int32_t stick;
  int32_t state;
};

// The stick and state a direction binding tests; stick -1 for the others.
StickTest DirectionTest(Sticks s) {
  switch (s) {
    case Sticks::LeftStickLeft: return {0, InputHelper::kLeft};
    case Sticks::LeftStickRight: return {0, InputHelper::kRight};
    case Sticks::LeftStickUp: return {0, InputHelper::kUp};
    case Sticks::LeftStickDown: return {0, InputHelper::kDown};
    case Sticks::RightStickLeft: return {1, InputHelper::kLeft};
    case Sticks::RightStickRight: return {1, InputHelper::kRight};
    case Sticks::RightStickUp: return {1, InputHelper::kUp};
    case Sticks::RightStickDown: return {1, InputHelper::kDown};
    default: return {-1, 0};
  }
}

// Screen y grows downwards, so it is negated here: a positive Y in a delta means up, which is how
// TestStick reads it.
Vector2 Delta(Vector2 offset) { return {offset.X / InputHelper::kStickRange, (0 - offset.Y) / InputHelper::kStickRange}; }

}  // namespace

// The left tap counts as held in every touched state, even while steering; the right tap needs
// plain kTouched, so pushing that stick in a direction drops it.
bool InputHelper::stickHold(Sticks s) const {
  if (const StickTest d = DirectionTest(s); d.stick >= 0) return stickState[size_t(d.stick)] == d.state;
  switch (s) {
    case Sticks::LeftStickTap: return stickState[0] != kUntouched;
    case Sticks::RightStickTap: return stickState[1] == kTouched;
    case Sticks::RightStickTouch: return stickState[1] != kUntouched;
    default: return false;
  }
}

// A tap fires on release, so its press is true while the stick is untouched, idle updates
// included. Set against oldStickPress it marks one moment: press true with old press false means
// kTouched has just given way to kUntouched.
bool InputHelper::stickPress(Sticks s) const {
  if (const StickTest d = DirectionTest(s); d.stick >= 0) return stickState[size_t(d.stick)] == d.state;
  switch (s) {
    case Sticks::LeftStickTap:
      return controlLayout() == 2 && stickState[0] == kUntouched && inputKind == kTouchInput;
    case Sticks::LeftStickLongHold: return stickState[0] == kLongHold;
    case Sticks::RightStickTap: return stickState[1] == kUntouched;
    default: return false;
  }
}

bool InputHelper::oldStickPress(Sticks s) const {
  if (const StickTest d = DirectionTest(s); d.stick >= 0) return oldStickState[size_t(d.stick)] == d.state;
  switch (s) {
    case Sticks::LeftStickTap: return oldStickState[0] != kTouched;
    case Sticks::LeftStickLongHold: return oldStickState[0] == kLongHold;
    case Sticks::RightStickTap: return oldStickState[1] != kTouched;
    default: return false;
  }
}

void InputHelper::InitializeIcons() {
  if (!iconsLoaded || !cornerButtonTexture) return;
  const float s = inputScale();
  const Vector2 origin(float(Globals::present_rect.X), float(Globals::present_rect.Y));
  const float w = float(cornerButtonTexture->Width()) * s;
  const float h = float(cornerButtonTexture->Height()) * s;
  // The right margin is taken to equal the left one: with a viewport 1280 wide, present_rect.X 160
  // and a button 100 wide, the button starts at 1280 - 160 - 100 = 1020.
  helpButtonPos = Vector2(float(Globals::viewport.Width) - origin.X - w, origin.Y);
  pauseButtonPos = origin;
  helpButtonRect = platform::Rectangle(int(helpButtonPos.X), int(helpButtonPos.Y), int(w), int(h));
  pauseButtonRect = platform::Rectangle(int(origin.X), int(origin.Y), int(w), int(h));
  // The menu button follows the pause button's place along the top.
  menuButtonPos = Vector2(float(pauseButtonRect.Right()), origin.Y);
  const float mw = menuIconTexture ? float(menuIconTexture->Width()) * s : 0.0f;
  const float mh = menuIconTexture ? float(menuIconTexture->Height()) * s : 0.0f;
  menuButtonRect = platform::Rectangle(int(menuButtonPos.X), int(menuButtonPos.Y), int(mw), int(mh));
}

// Touches outside the help corner are still passed on through touchPoints; one that newly enters
// the corner, by a press or by sliding in, ends help mode.
void InputHelper::processHelpModeTouches(const platform::TouchCollection& last) {
  const float zone_height = cornerButtonTexture ? float(cornerButtonTexture->Height()) : 0.0f;
  auto in_zone = [&](Vector2 p) { return p.X > helpButtonPos.X && p.Y < zone_height; };
  for (const platform::TouchLocation& t : touches) {
    if (!in_zone(t.Position)) {
      touchPoints.push_back(t.Position);
      continue;
    }
    // A touch that was already in the zone on the last update is the one that opened help mode
    // or one already used to leave it.
    const bool was_in_zone =
        t.State != platform::TouchLocationState::Pressed &&
        std::any_of(last.begin(), last.end(),
                    [&](const platform::TouchLocation& p) { return p.Id == t.Id && in_zone(p.Position); });
    if (was_in_zone) continue;
    helpMode = false;
    suppressFrames = kHelpExitFrames;
  }
}

void InputHelper::processTouchLocationForVirtualButton(const platform::TouchLocation& t) {
  using State = platform::TouchLocationState;
  touchedThisFrame = true;
  if (!cornerButtonTexture) return;
  const bool on_help = helpButtonRect.Contains(t.Position);
  const bool on_pause = pauseButtonRect.Contains(t.Position);
  const bool on_menu = menuButtonActive() && menuButtonRect.Contains(t.Position);
  switch (t.State) {
    case State::Pressed:
      // A press on a button claims the touch by its id and returns, keeping it out of touchPoints
      // so that the same finger does not move a stick. The button acts on release, if that touch
      // is on it then.
      if (on_help) {
        helpTouchId = t.Id;
        return;
      }
      if (on_pause) {
        pauseTouchId = t.Id;
        return;
      }
      if (on_menu) {
        menuTouchId = t.Id;
        return;
      }
      break;
    case State::Released:
      if (helpTouchId == t.Id && on_help) {
        helpMode = true;
        return;
      }
      if (pauseTouchId == t.Id && on_pause) {
        tapPending = true;
        return;
      }
      if (menuTouchId == t.Id && on_menu) {
        menuTouchId = -1;
        menu_tap_pending_ = true;
        return;
      }
      break;
    case State::Moved:
      if ((helpTouchId == t.Id && on_help) || (pauseTouchId == t.Id && on_pause) || (menuTouchId == t.Id && on_menu))
        return;
      break;
    case State::Invalid:
      break;
  }
  // Sliding off the help or the menu button cancels its press; the touch steers from there.
  if (helpTouchId == t.Id) helpTouchId = -1;
  // The pause id is not cleared here, so a finger that leaves the pause button and comes back
  // still taps it on release.
  if (menuTouchId == t.Id) menuTouchId = -1;
  touchPoints.push_back(t.Position);
}

// The old state must be saved first, because updateVirtualJoypad overwrites stickState and reads
// the saved copy; directions are tested last, on the new deltas.
void InputHelper::TestSticks() {
  oldStickState = stickState;
  updateVirtualJoypad();
  TestStick(stickDelta[0], 0);
  TestStick(stickDelta[1], 1);
}

void InputHelper::updateVirtualJoypad() {
  const int32_t W = Globals::viewport.Width, H = Globals::viewport.Height;
  const float s = inputScale();
  const int32_t layout = controlLayout();
  stickOffset = {};
  stickDelta = {};
  stickState[0] = kUntouched;
  bool taken0 = false, taken1 = false;
  if (!joypadDisabled) {
    stickState[1] = kUntouched;
    for (const Vector2& p : touchPoints) {
      // The first touch in the left half takes the left stick and a second one there is ignored.
      // In layout 2 the first touch takes it wherever it lands.
      if (!taken0 && (p.X < float(W / 2) || layout == 2)) {
        // A finger that has steered or held long gets kRecentred, not kTouched. Pushing right,
        // returning to the centre and letting go runs kTouched, kRight, kRecentred, kUntouched,
        // which oldStickPress does not let pass as a tap.
        stickState[0] = oldStickState[0] == kUntouched || oldStickState[0] == kTouched ? kTouched : kRecentred;
        // stickActive still holds the last update's value, so a floating centre is set where the
        // finger lands and stays there during the drag.
        if (!stickActive[0]) stickCenter[0] = p;
        stickOffset[0] = (p - stickCenter[0]) / s;
        stickDelta[0] = Delta(stickOffset[0]);
        taken0 = true;
      } else if (!taken1 && p.X > float(W / 2)) {
        stickState[1] = kTouched;
        // The lower button leaves the delta at zero, so the state stays kTouched; the one on the
        // right gives (-1, 0), which TestStick turns into kLeft if deadZone is below 1.
        if (layout == 0) {
          const Vector2 c = stickCenter[1];
          if ((p - (c + Vector2(0, 1) * kButtonOffset * s)).Length() < kButtonRadius) {
            stickDelta[1] = Vector2();
          } else if ((p - (c + Vector2(1, 0) * kButtonOffset * s)).Length() < kButtonRadius) {
            stickDelta[1] = Vector2(-1, 0);
          }
        } else {
          if (!stickActive[1]) stickCenter[1] = p;
          stickOffset[1] = (p - stickCenter[1]) / s;
          stickDelta[1] = Delta(stickOffset[1]);
        }
        taken1 = true;
      }
      if (taken0 || taken1) inputKind = kTouchInput;
    }
  }
  oldStickActive = stickActive;
  if (layout != 0) {
    stickActive = {taken0, taken1};
  } else {
    // Marking both sticks active keeps later touches from moving the fixed centres. With s = 1.5
    // and a 1280 by 720 viewport the right centre is (1055, 495).
    stickActive = {true, true};
    stickCenter[0] = Vector2(kLeftCentreInset * s, float(H) - kLeftCentreInset * s);
    stickCenter[1] = Vector2(float(W) - kRightCentreInset * s, float(H) - kRightCentreInset * s);
  }
}

// Inside the dead zone the touched state stands. Beyond it the longer axis wins and a tie goes to
// the vertical, so (0.5, 0.5) is kUp.
void InputHelper::TestStick(Vector2 d, int32_t i) {
  if (stickState[size_t(i)] == kUntouched || d.Length() <= deadZone) return;
  if (std::fabs(d.X) > std::fabs(d.Y))
    stickState[size_t(i)] = d.X > 0 ? kRight : kLeft;
  else
    stickState[size_t(i)] = d.Y > 0 ? kUp : kDown;
}

// Works on the states TestSticks has just set. The first touched update still has an untouched old
// state and counts 0, so with a holdThreshold of 30 the long hold begins on the 31st. A left stick
// held long arrives as kRecentred and, its count being at the threshold, becomes kLongHold again;
// after a direction the count stays 0.
void InputHelper::UpdateHold(int32_t i) {
  const size_t k = size_t(i);
  const int32_t state = stickState[k], old = oldStickState[k];
  if ((state == kTouched || state == kLongHold || state == kRecentred) && (old == kTouched || old == kLongHold)) {
    if (++holdFrames[k] >= holdThreshold) {
      holdFrames[k] = holdThreshold;
      stickState[k] = kLongHold;
    }
  } else {
    holdFrames[k] = 0;
  }
}
