/*
 * Turns touches and keys into per-update state that the game queries as commands. Update must run
 * once per step before the queries: it moves the current touches to the previous ones, reads the
 * panel or a replay snapshot, and then refreshes the sticks, hold counts, keys and overlay colours
 * in that order. Clicks compare this update's state with the last one's, while taps of the corner
 * buttons wait in pending flags and are reported one update later. A pause or a suppressed update
 * leaves this path early.
 */
#include "app/input_helper.h"

#include <algorithm>
#include <stdexcept>

#include "app/command.h"
#include "app/game_options.h"
#include "app/globals.h"
#include "app/key_codes.h"
#include "app/recorded_input.h"
#include "data/account_preferences.h"
#include "data/preferences.h"
#include "state/game_variables.h"
#include "ui/scene_base.h"

namespace {

// Game variable of the corner buttons' opacity in percent.
constexpr int32_t kCornerOpacityVariable = 358;
// Corner alpha while no game runs or the scene is paused.
constexpr int32_t kIdleCornerAlpha = 32;
// Fade steps of the stick colours per update.
constexpr int32_t kStickFadeIn = 32, kLeftFadeOut = 32, kRightFadeOut = 16;

// The sum is made in int, so it cannot wrap before the clamp: 240 + 32 = 272 becomes 255, and 20 -
// 32 = -12 becomes 0. Clamping max_alpha first keeps the outer clamp's bounds in order, even for a
// negative setting.
uint8_t FadeAlpha(uint8_t alpha, bool active, int32_t fade_out, int32_t max_alpha) {
  const int32_t next = active ? alpha + kStickFadeIn : alpha - fade_out;
  return static_cast<uint8_t>(std::clamp(next, 0, std::clamp(max_alpha, 0, 255)));
}

}  // namespace

int32_t InputHelper::inputPauseFrames = 0;
float InputHelper::deadZone = 0.5f;
platform::Vector2 InputHelper::helpButtonPos, InputHelper::pauseButtonPos;
platform::Rectangle InputHelper::helpButtonRect, InputHelper::pauseButtonRect;
platform::Vector2 InputHelper::menuButtonPos;
platform::Rectangle InputHelper::menuButtonRect;
int32_t InputHelper::available_input_kinds = InputHelper::kTouchInput;

// These values repeat the definitions above; a changed start value has to be changed in both
// places.
void InputHelper::ResetStatics() {
  inputPauseFrames = 0;
  deadZone = 0.5f;
  helpButtonPos = pauseButtonPos = platform::Vector2();
  helpButtonRect = pauseButtonRect = platform::Rectangle();
  menuButtonPos = platform::Vector2();
  menuButtonRect = platform::Rectangle();
  available_input_kinds = kTouchInput;
}

InputHelper::InputHelper() { Command::Setup(); }

InputHelper::~InputHelper() = default;

int32_t InputHelper::controlLayout() {
  const RPG::AccountPreferences* prefs = RPG::Preferences::get_instance();
  return prefs ? prefs->control_layout : RPG::AccountPreferences().control_layout;
}

float InputHelper::inputScale() {
  const RPG::AccountPreferences* prefs = RPG::Preferences::get_instance();
  return prefs ? prefs->input_scale : RPG::AccountPreferences().input_scale;
}

int32_t InputHelper::touchAlpha() {
  const RPG::AccountPreferences* prefs = RPG::Preferences::get_instance();
  return prefs ? prefs->touch_alpha : RPG::AccountPreferences().touch_alpha;
}

void InputHelper::Update() {
  // A positive count runs down by one per update; a negative one is not counted and holds the
  // pause until the value is set again. Meanwhile the remaining state stays as the last full
  // update left it.
  if (inputPauseFrames != 0) {
    if (inputPauseFrames > 0) --inputPauseFrames;
    // What the player touches during the pause is dropped, not kept for the first update after.
    platform::TouchPanel::GetState();
    return;
  }
  if (repeatCounter >= 1) repeatCounter = (repeatCounter + 1) % repeatPeriod;
  presses_consumed = 0;
  // Taps move from pending to reported before new touches are processed, so a tap found below is
  // seen by queries after the next update and lasts for one.
  tapped = tapPending;
  tapPending = false;
  main_menu_flag_ = menu_tap_pending_;
  menu_tap_pending_ = false;
  // The swap keeps the last points as previousTouchPoints and reuses the older vector's storage
  // for the new ones.
  std::swap(touchPoints, previousTouchPoints);
  touchPoints.clear();
  // Last update's touches are saved before being overwritten, because help mode needs them to tell
  // a new touch from a continuing one.
  platform::TouchCollection last = std::move(touches);
  touches = replayInput ? replayInput->touches : platform::TouchPanel::GetState();
  // Touches have already been read here, so those made during suppression are discarded by clear
  // and do not queue up.
  if (suppressFrames > 0) {
    --suppressFrames;
    clear();
    return;
  }
  if (acceptFlash >= 1) --acceptFlash;
  touchedThisFrame = false;
  if (helpMode) {
    processHelpModeTouches(last);
  } else {
    for (const platform::TouchLocation& t : touches) processTouchLocationForVirtualButton(t);
  }
  if (touchedThisFrame) inputKind = kTouchInput;
  TestSticks();
  UpdateHold(0);
  UpdateHold(1);
  Update_Keyboard();
  UpdateColors();
  UpdateCorner();
}

// All four channels carry the same value, which is white in premultiplied alpha. The alpha of the
// last update is the fade's only memory.
void InputHelper::UpdateColors() {
  const int32_t max_alpha = touchAlpha();
  const uint8_t left = FadeAlpha(stickColor[0].A, stickActive[0], kLeftFadeOut, max_alpha);
  const uint8_t right = FadeAlpha(stickColor[1].A, stickActive[1], kRightFadeOut, max_alpha);
  stickColor[0] = platform::Color(left, left, left, left);
  stickColor[1] = platform::Color(right, right, right, right);
}

void InputHelper::UpdateCorner() {
  Scene_Base* scene = Globals::get_scene();
  if (Game_Options::get_HiddenOverlay()) {
    cornerAlphaTarget = 0;
  } else if (!Globals::game_variables || !scene || scene->get_paused()) {
    cornerAlphaTarget = kIdleCornerAlpha;
  } else {
    // The variable is limited to 0..100 before scaling, so 50 percent gives 50 * 255 / 100 = 127.
    const int32_t percent = std::clamp(Globals::game_variables->get_Item(kCornerOpacityVariable), 0, 100);
    cornerAlphaTarget = percent * 255 / 100;
  }
  // Rises at once to a higher target but falls by one per update: from 255 to the idle 32 takes
  // 223 updates.
  cornerAlpha = static_cast<uint8_t>(std::max(cornerAlphaTarget, cornerAlpha - 1));
  cornerColor = platform::Color(cornerAlpha, cornerAlpha, cornerAlpha, cornerAlpha);
}

void InputHelper::clear() {
  touches.clear();
  touchPoints.clear();
  oldStickState = {kUntouched, kUntouched};
  stickState = {kUntouched, kUntouched};
  stickActive = {false, false};
  stickDelta = {};
  // Both arrays get the same count, so a held key does not look newly pressed after the clear;
  // keys that are up keep 0.
  for (size_t k = 0; k < keyFrames.size(); ++k)
    if (keyFrames[k] > 0) keyFrames[k] = oldKeyFrames[k] = holdThreshold;
}

bool InputHelper::hold(const Command& c) const {
  return std::any_of(c.bindings.begin(), c.bindings.end(), [this](Sticks s) { return stickHold(s); }) || keyHold(c);
}

bool InputHelper::press(const Command& c) const {
  return std::any_of(c.bindings.begin(), c.bindings.end(), [this](Sticks s) { return stickPress(s); }) ||
         keyPress(c);
}

// The stick edge is tested per binding, so a newly pressed binding counts even while another one
// of the same command is held. The flash is started by comparing addresses, so a copy of ACCEPT
// would not trigger it. A corner tap also counts for commands that allow it, without the flash.
bool InputHelper::click(const Command& c) {
  const bool clicked = std::any_of(c.bindings.begin(), c.bindings.end(),
                                   [this](Sticks s) { return stickPress(s) && !oldStickPress(s); }) ||
                       keyClick(c);
  if (clicked) {
    if (&c == &Command::ACCEPT) acceptFlash = kAcceptFlashFrames;
    return true;
  }
  return c.cornerButtonTap && clickBackbutton();
}

// The counter is shared by all commands: after one succeeds, the others are refused too until it
// returns to 0. With a period of 15 it goes from 1 to 14 and wraps on the 14th update.
bool InputHelper::multiclick(const Command& c) {
  if (repeatCounter != 0 || !press(c)) return false;
  repeatCounter = 1;
  return true;
}

// A further tap found in the same update suppresses this report; that tap is reported after the
// next update instead.
bool InputHelper::clickBackbutton() const { return tapped && !tapPending; }

bool InputHelper::generic_back() { return click(Command::BACK); }

int32_t InputHelper::GetMoveDir() const {
  if (hold(Command::UP)) return 8;
  if (hold(Command::DOWN)) return 2;
  if (hold(Command::LEFT)) return 4;
  if (hold(Command::RIGHT)) return 6;
  return 0;
}

int32_t InputHelper::GetMoveDirPressedNow() const {
  // Repeats click's edge tests without calling it, since click is not const, can start the accept
  // flash and also accepts corner taps.
  const auto pressed_now = [this](const Command& c) {
    return std::any_of(c.bindings.begin(), c.bindings.end(),
                       [this](Sticks s) { return stickPress(s) && !oldStickPress(s); }) ||
           keyClick(c);
  };
  if (pressed_now(Command::UP)) return 8;
  if (pressed_now(Command::DOWN)) return 2;
  if (pressed_now(Command::LEFT)) return 4;
  if (pressed_now(Command::RIGHT)) return 6;
  return 0;
}

// A delta inside the dead zone counts as running, as does a push of at least 0.9; with the default
// dead zone of 0.5 a push of 0.7 walks. Holding RUN turns running off whatever the stick does.
bool InputHelper::run() const {
  if (hold(Command::RUN)) return false;
  const float m = stickDelta[0].Length();
  return m <= deadZone || m >= 0.9f;
}

// Layout 2 has just the left stick, so its hold count is used in place of the right one's. A long
// hold of ACCEPT's keys works in every layout.
bool InputHelper::turbo() const {
  const int32_t frames = controlLayout() == 2 ? holdFrames[0] : holdFrames[1];
  return frames >= holdThreshold || longKeyHold(Command::ACCEPT);
}

const Command& InputHelper::CommandFromString(const std::string& name) {
  if (name == "DOWN") return Command::DOWN;
  if (name == "LEFT") return Command::LEFT;
  if (name == "RIGHT") return Command::RIGHT;
  if (name == "UP") return Command::UP;
  throw std::invalid_argument("no direction command is named \"" + name + "\"");
}

bool InputHelper::menuButtonActive() const {
  const Scene_Base* scene = Globals::get_scene();
  return iconsLoaded && menuIconTexture && scene && scene->show_menu_button && !scene->get_paused();
}

bool InputHelper::touchMainMenu() {
  const bool flag = main_menu_flag_;
  main_menu_flag_ = false;
  return flag;
}

std::shared_ptr<InputHelper::Recorded_Input> InputHelper::Serialize() const {
  auto snapshot = std::make_shared<Recorded_Input>();
  snapshot->touches = touches;
  // Only the fact that a key is down is recorded, as a key code; how long it has been held is not
  // part of the snapshot.
  for (size_t k = 0; k < keyFrames.size(); ++k)
    if (keyFrames[k] > 0) snapshot->keys.push_back(KeyCodes::CodeFromKey(platform::Keys(k)));
  return snapshot;
}

void InputHelper::deserialize(std::shared_ptr<Recorded_Input> r) { replayInput = std::move(r); }
