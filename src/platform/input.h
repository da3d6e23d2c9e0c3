#pragma once
// Touch, keyboard and text input. The game object feeds window events in and calls
// BeginFrame before every update; the game reads snapshots.
//
// Touches: the mouse's left button is touch 1; touch-screen fingers get ids from 2 up. A touch is
// reported Pressed by the first read of an update after it starts, Moved by every later update's
// read while it is held (moved or not), and Released once by the read after it ends, even when it
// starts and ends between two updates. Reads within one update see the same snapshot; updates
// that do not read the touches (a game that takes one of several updates per drawn frame) pass
// over no press or release. Positions are back-buffer pixels.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math_types.h"

namespace platform {

enum class TouchLocationState { Invalid, Released, Pressed, Moved };

struct TouchLocation {
  int Id = 0;
  Vector2 Position;
  TouchLocationState State = TouchLocationState::Invalid;
};

using TouchCollection = std::vector<TouchLocation>;

class TouchPanel {
 public:
  static TouchCollection GetState();
};

enum class Keys {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  D0, D1, D2, D3, D4, D5, D6, D7, D8, D9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Up, Down, Left, Right,
  Enter, Escape, Space, Back, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  OemPlus, OemMinus, OemComma, OemPeriod,
  Count
};

class KeyboardState {
 public:
  bool IsKeyDown(Keys key) const { return (bits_[size_t(key) / 64] >> (size_t(key) % 64)) & 1u; }
  bool IsKeyUp(Keys key) const { return !IsKeyDown(key); }
  std::vector<Keys> GetPressedKeys() const;
  void Set(Keys key, bool down);

 private:
  uint64_t bits_[2] = {};
};

class Keyboard {
 public:
  static KeyboardState GetState();
};

// Text typed on the keyboard, for text entry fields.
class TextInput {
 public:
  static void Start();
  static void Stop();
  static bool IsActive();
  // The UTF-8 text typed since the last call.
  static std::string Take();
};

// The platform's keyboard dialog. Here it is the window's own text input: while it is visible the
// keyboard types into it (text events; Backspace deletes the last character) and its keys are no
// game input; Enter completes it with the text, Escape with nothing (cancelled). The completion
// runs on the game thread, inside the event processing before an update. It has no window of its
// own: the game shows the text.
class KeyboardDialog {
 public:
  using Completion = std::function<void(std::optional<std::string>)>;
  // The title and description are what the game asks for; the text starts as default_text.
  static void Show(const std::string& title, const std::string& description, const std::string& default_text,
                   Completion done);
  static bool IsVisible();
  // The text typed so far.
  static std::string Text();
  static std::string Title();
};

// The game object's side: window events in, one snapshot per update out.
namespace input_feed {
void TouchDown(int id, Vector2 position);
void TouchMove(int id, Vector2 position);
void TouchUp(int id, Vector2 position);
void Key(Keys key, bool down);
void Text(const std::string& utf8);
void BeginFrame();
// Forgets every touch, key and pending text (a new game object, or the window losing focus).
void Reset();
}  // namespace input_feed

}  // namespace platform
