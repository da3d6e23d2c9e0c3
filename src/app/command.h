#pragma once
// One logical input of the game (accept, back, a direction, page left, ...): the stick bindings of
// the touch controls that trigger it, the keyboard keys that drive it on a desktop, and whether
// the pause corner button triggers it too. The game never looks at raw input to decide on
// cancelling or moving: it asks InputHelper whether a static command is held, pressed or clicked.
//
// The static commands are built by Setup from fixed default lists plus the key and the game-pad
// button the options file binds to each command by name. On the keyboard, a key bound in the
// options file replaces the fixed key of another command it collides with, and a fixed key wins
// over a colliding key that the options file still holds at its default (so the default table's
// A for RUN leaves A to LEFT of the WASD keys).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"

namespace RPG {
class AccountPreferences;
}

// The values a command binds, tested against the two virtual sticks (InputHelper::stickHold,
// stickPress, oldStickPress).
enum class Sticks : int32_t {
  LeftStickLeft = 0,
  LeftStickRight = 1,
  LeftStickUp = 2,
  LeftStickDown = 3,
  LeftStickTap = 4,
  Reserved = 5,
  LeftStickLongHold = 6,
  RightStickLeft = 7,
  RightStickRight = 8,
  RightStickUp = 9,
  RightStickDown = 10,
  RightStickTap = 11,
  RightStickTouch = 12,
};

// One item of a binding list: a stick binding, a keyboard key code (the codes of the options file)
// or a game-pad button bit.
struct Binding {
  enum class Kind { Stick, Key, Button };
  Kind kind;
  int32_t value;

  static Binding Stick(Sticks s) { return {Kind::Stick, static_cast<int32_t>(s)}; }
  static Binding Key(int32_t code) { return {Kind::Key, code}; }
  static Binding Button(int32_t bit) { return {Kind::Button, bit}; }
};

class Command {
 public:
  // The game-pad Back button, which the pause corner button stands for.
  static constexpr int32_t kBackButton = 32;

  Command() = default;
  // Sticks go to bindings in order; keys the platform knows go to keys; a Back button sets
  // cornerButtonTap; other buttons and unknown keys are ignored.
  explicit Command(const std::vector<Binding>& items);

  std::vector<Sticks> bindings;
  bool cornerButtonTap = false;
  std::vector<platform::Keys> keys;
  // The command is bound to a stick tap: its keys behave as a tap too (hold while down, press and
  // click on a short press's release) instead of clicking on the first update down.
  bool tap_keys = false;

  // Builds the static commands from the current options file (the default tables when there is
  // none). Run again whenever a new input object is made, so a changed binding takes effect.
  static void Setup();
  // The same from the given options (null: the default tables).
  static void Setup(const RPG::AccountPreferences* preferences);

  // The default binding lists, each a new list.
  static std::vector<Binding> _LEFT();
  static std::vector<Binding> _RIGHT();
  static std::vector<Binding> _UP();
  static std::vector<Binding> _DOWN();
  static std::vector<Binding> _RUN();
  static std::vector<Binding> _ACCEPT();
  static std::vector<Binding> _BACK();
  static std::vector<Binding> _HELP();
  static std::vector<Binding> _PAUSE();
  static std::vector<Binding> _CTRL();
  static std::vector<Binding> _SPACE();
  static std::vector<Binding> _PAGELEFT();
  static std::vector<Binding> _PAGERIGHT();
  static std::vector<Binding> _ADD();
  static std::vector<Binding> _SUBTRACT();

  static Command LEFT, RIGHT, UP, DOWN, RUN, BACK, ACCEPT, HELP, PAUSE, CTRL, SPACE, PAGELEFT, PAGERIGHT, ADD,
      SUBTRACT;
  // The pause corner button alone; it pauses the map and the battle.
  static Command PAUSE_BUTTON;
};
