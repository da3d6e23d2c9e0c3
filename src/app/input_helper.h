#pragma once
// Touch and keyboard input as game commands. The screen is two virtual sticks, one on each half,
// plus two buttons in the top corners of the game picture: help (top right) opens a full-screen
// help picture, pause (top left) stands for the game-pad Back button. Each update turns the touches
// into a state code per stick; commands bind those states, and the game asks whether a command is
// held, pressed or clicked. A scene may also ask for a menu button beside the pause button; the map
// opens its main menu when it is tapped. On a desktop the mouse is a touch and the keyboard drives
// the commands through their keys. While a gameplay recording replays, the input comes from its
// snapshots.
//
// Touch positions and the controls are in back-buffer pixels, every size scaled by the input
// scale of the options file; windows work in virtual-screen pixels. One instance, Globals::input.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math_types.h"

namespace platform {
class Texture2D;
}
class Command;
enum class Sticks : int32_t;

class InputHelper {
 public:
  class Recorded_Input;
  using TexturePtr = std::shared_ptr<platform::Texture2D>;

  // Per-stick state codes.
  static constexpr int32_t kUntouched = 0, kTouched = 1, kUp = 2, kDown = 3, kLeft = 4, kRight = 5, kInitial = 6,
                           kLongHold = 7, kRecentred = 8;
  // inputKind of touch input.
  static constexpr int32_t kTouchInput = 4;
  // Deflection in pixels (before the input scale) that makes a stick delta of 1.
  static constexpr float kStickRange = 50.0f;
  // Offset of the layout-0 buttons from the right-hand centre, before the input scale.
  static constexpr float kButtonOffset = 96.0f;
  // Updates of input discarded after leaving help mode.
  static constexpr int32_t kHelpExitFrames = 30;
  // Updates the accept flash of the overlay runs.
  static constexpr int32_t kAcceptFlashFrames = 4;

  // Pictures of the system folder.
  static constexpr const char* kCornerButtonPicture = "input_corner_help";
  static constexpr const char* kPauseIconPicture = "input_corner_pause";
  static constexpr const char* kPausedIconPicture = "input_corner_paused";
  static constexpr const char* kMenuIconPicture = "input_corner_menu";
  static constexpr const char* kStickSheetPicture = "input_sticks";
  // The help picture of an input kind in a language.
  static std::string HelpPictureName(int32_t input_kind, const std::string& language);

  InputHelper();
  ~InputHelper();
  InputHelper(const InputHelper&) = delete;
  InputHelper& operator=(const InputHelper&) = delete;

  // --- Queries: all read the state of the last Update.
  bool hold(const Command& c) const;
  bool press(const Command& c) const;
  // The command's binding went from not pressed to pressed; a click of ACCEPT starts the accept flash.
  bool click(const Command& c);
  // press, then not again until the repeat counter comes round (every 14 updates while pressed).
  bool multiclick(const Command& c);
  // The pause corner button was tapped.
  bool clickBackbutton() const;
  bool generic_back();
  // 8, 2, 4 or 6 for a held direction (up first, then down, left, right); 0 for none.
  int32_t GetMoveDir() const;
  // The same for a direction that went down in this update only (a key's first update, the
  // stick's first push that way); 0 for none.
  int32_t GetMoveDirPressedNow() const;
  bool run() const;
  bool turbo() const;
  // The direction command of one of the names "DOWN", "LEFT", "RIGHT", "UP"; any other name throws
  // std::invalid_argument.
  static const Command& CommandFromString(const std::string& name);
  // The menu button was tapped (reported on the update after its release, for that update only);
  // clears the report.
  bool touchMainMenu();
  // The current scene asks for the menu button and is not paused: the button is drawn and taken.
  bool menuButtonActive() const;
  bool stickHold(Sticks s) const;
  bool stickPress(Sticks s) const;
  bool oldStickPress(Sticks s) const;

  // --- Life cycle.
  // Loads the overlay pictures from the system folder of the resource cache, then InitializeIcons.
  void LoadContent();
  // The corner buttons' places for the current screen set-up; nothing before LoadContent.
  void InitializeIcons();
  void Update();
  // Drops this update's touches and stick states (a touch that opened a popup must not answer it);
  // keys held now count as long holds until released.
  void clear();
  // Skips the next `frames` updates entirely.
  static void Sleep(int32_t frames) { inputPauseFrames = frames; }
  // This update's input as a snapshot for a recording.
  std::shared_ptr<Recorded_Input> Serialize() const;
  // Replays the snapshot from the next update on; null returns to the live input.
  void deserialize(std::shared_ptr<Recorded_Input> r);
  // The overlay: sticks or buttons, corner buttons, help picture. Inside the game object's batch.
  void Draw();
  // Rumble strength from the map; no rumble on this platform.
  void set_rumble(float, int32_t) {}

  // --- Statics.
  static int32_t inputPauseFrames;
  static float deadZone;
  static platform::Vector2 helpButtonPos, pauseButtonPos;
  static platform::Rectangle helpButtonRect, pauseButtonRect;
  // The menu button, right of the pause button's place.
  static platform::Vector2 menuButtonPos;
  static platform::Rectangle menuButtonRect;
  // Input kinds the device offers (flags 1, 2, 4 = touch); the pause corner button is drawn only
  // with the touch flag. The mouse is a touch here.
  static int32_t available_input_kinds;
  // Statics back to their start values (tests).
  static void ResetStatics();

  // --- State; other parts read touches, inputKind, helpMode and repeatCounter directly.
  TexturePtr cornerButtonTexture, helpScreenTexture, pauseIconTexture, pausedIconTexture, stickTexture,
      menuIconTexture;
  std::array<std::array<platform::Rectangle, 4>, 4> frameRects{};
  std::vector<platform::Vector2> touchPoints, previousTouchPoints;
  platform::TouchCollection touches;
  std::array<platform::Rectangle, 3> dotRects = {{{255, 0, 10, 10}, {265, 0, 10, 10}, {275, 0, 10, 10}}};
  std::array<int32_t, 2> oldStickState = {kInitial, kInitial};
  std::array<int32_t, 2> stickState = {kInitial, kInitial};
  std::array<int32_t, 2> holdFrames = {0, 0};
  std::array<bool, 2> stickActive = {false, false};
  std::array<bool, 2> oldStickActive = {false, false};
  std::array<platform::Color, 2> stickColor = {platform::Color(255, 255, 255, 0), platform::Color(255, 255, 255, 0)};
  std::array<platform::Vector2, 2> stickDelta{}, stickCenter{}, stickOffset{};
  std::shared_ptr<Recorded_Input> replayInput;
  bool textInputActive = false;
  bool helpMode = false;
  int32_t frameColumn = 1, frameRow = 2;
  platform::Rectangle helpRect;
  int32_t cornerAlphaTarget = 32;
  bool iconsLoaded = false;
  bool helpFallback = false;
  platform::Vector2 stickOrigin{64, 64};
  int32_t inputKind = kTouchInput;
  bool tapped = false;
  bool tapPending = false;
  int32_t holdThreshold = 30;
  int32_t repeatCounter = 0;
  // Presses already acted on in this update (a menu takes a sideways move only when none was).
  int32_t presses_consumed = 0;
  int32_t repeatPeriod = 15;
  int32_t acceptFlash = 0;
  platform::Color cornerColor = platform::Color::White();
  uint8_t cornerAlpha = 0;
  int32_t suppressFrames = 0;
  bool touchedThisFrame = false;
  bool joypadDisabled = false;
  int32_t helpTouchId = -1;
  int32_t pauseTouchId = 0;
  // Id of the touch that pressed the menu button; -1 for none.
  int32_t menuTouchId = -1;
  // Updates each key has been down (0: up), capped at holdThreshold, this update and the last.
  std::array<int32_t, size_t(platform::Keys::Count)> keyFrames{}, oldKeyFrames{};

 private:
  // The options file's control layout (0 two buttons, 1 two sticks, 2 left stick only), input
  // scale and control opacity; the defaults while there is no options file.
  static int32_t controlLayout();
  static float inputScale();
  static int32_t touchAlpha();

  // Touch processing and the sticks.
  void processTouchLocationForVirtualButton(const platform::TouchLocation& t);
  // In help mode: a new touch on the help button leaves it; the others go to the sticks.
  void processHelpModeTouches(const platform::TouchCollection& last);
  void TestSticks();
  void updateVirtualJoypad();
  void TestStick(platform::Vector2 d, int32_t i);
  void UpdateHold(int32_t i);
  void UpdateColors();
  void UpdateCorner();
  // Keys.
  void Update_Keyboard();
  bool keyHold(const Command& c) const;
  bool keyPress(const Command& c) const;
  bool keyClick(const Command& c) const;
  bool longKeyHold(const Command& c) const;
  // Drawing.
  void DrawHelpOverlay();
  void DrawHelpScreen();
  void DrawOverlayCornerButtons();
  void DrawMenuButton();
  void DrawLeftFinger();
  void DrawTwoFingers();

  // A tap of the menu button seen in this update's touches, and the one of the last update that
  // touchMainMenu reports.
  bool menu_tap_pending_ = false;
  bool main_menu_flag_ = false;
  // The help picture name asked for when the help picture was loaded.
  std::string help_name_;
};
