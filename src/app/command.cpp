/*
 * Builds the static commands out of fixed default lists and the key and button bindings of the
 * options file. Setup works in two passes: it first collects the keys the player has moved, then
 * rebuilds each command from its filtered default list plus its own key and button. The first pass
 * must finish before the second starts, since a key moved by a late row can take a fixed key from
 * an early one. Row i of the binding table belongs to entry i of kBoundCommands, so the two orders
 * must stay in step.
 */
#include "app/command.h"

#include <algorithm>
#include <array>

#include "app/key_codes.h"
#include "data/account_preferences.h"
#include "data/preferences.h"

namespace {

using S = Sticks;

// Key codes of the fixed lists.
constexpr int32_t kBackspace = 8, kEnter = 13, kEscape = 27, kSpace = 32, kA = 65, kD = 68, kE = 69, kP = 80,
                  kQ = 81, kS = 83, kW = 87, kAdd = 107, kSubtract = 109, kF12 = 123, kLeftShift = 160,
                  kPlus = 187, kMinus = 189;

using DefaultList = std::vector<Binding> (*)();

// Pairs a command with the function that returns its default list, so Setup can overwrite the
// command in place while the defaults stay available for collision checks.
struct Slot {
  Command* command;
  DefaultList defaults;
};

// The commands the options file binds, in the order of its binding table; then the two built from
// their default lists alone.
const std::array<Slot, RPG::AccountPreferences::kBindingCount> kBoundCommands = {{
    {&Command::LEFT, &Command::_LEFT},
    {&Command::RIGHT, &Command::_RIGHT},
    {&Command::UP, &Command::_UP},
    {&Command::DOWN, &Command::_DOWN},
    {&Command::RUN, &Command::_RUN},
    {&Command::BACK, &Command::_BACK},
    {&Command::ACCEPT, &Command::_ACCEPT},
    {&Command::HELP, &Command::_HELP},
    {&Command::PAUSE, &Command::_PAUSE},
    {&Command::CTRL, &Command::_CTRL},
    {&Command::SPACE, &Command::_SPACE},
    {&Command::PAGELEFT, &Command::_PAGELEFT},
    {&Command::PAGERIGHT, &Command::_PAGERIGHT},
}};
const std::array<Slot, 2> kUnboundCommands = {{
    {&Command::ADD, &Command::_ADD},
    {&Command::SUBTRACT, &Command::_SUBTRACT},
}};

// The kind has to match as well as the value, because the number ranges overlap: 8 is Backspace as
// a key but RightStickRight as a stick.
bool HasKey(const std::vector<Binding>& items, int32_t code) {
  return std::any_of(items.begin(), items.end(),
                     [code](const Binding& b) { return b.kind == Binding::Kind::Key && b.value == code; });
}

// A key of another command's fixed list.
bool FixedElsewhere(int32_t code, const Command* owner) {
  // This looks at the default lists, not at the commands built so far, so the answer does not
  // depend on how far Setup has got. The owner is skipped because its own fixed key is no
  // collision.
  auto fixed_in = [&](const Slot& slot) { return slot.command != owner && HasKey(slot.defaults(), code); };
  return std::any_of(kBoundCommands.begin(), kBoundCommands.end(), fixed_in) ||
         std::any_of(kUnboundCommands.begin(), kUnboundCommands.end(), fixed_in);
}

// The fixed list without the keys the options file has moved to other commands.
std::vector<Binding> FixedBindings(const Slot& slot, const std::vector<int32_t>& claimed, int32_t own_key) {
  // If the player moves HELP to E (69), PAGERIGHT loses its fixed E but keeps its stick binding. A
  // command's own key is spared, so moving a command onto a key of its own fixed list does not
  // remove it. Sticks are never filtered.
  std::vector<Binding> items = slot.defaults();
  std::erase_if(items, [&](const Binding& b) {
    return b.kind == Binding::Kind::Key && b.value != own_key &&
           std::find(claimed.begin(), claimed.end(), b.value) != claimed.end();
  });
  return items;
}

}  // namespace

Command Command::LEFT, Command::RIGHT, Command::UP, Command::DOWN, Command::RUN, Command::BACK, Command::ACCEPT,
    Command::HELP, Command::PAUSE, Command::CTRL, Command::SPACE, Command::PAGELEFT, Command::PAGERIGHT,
    Command::ADD, Command::SUBTRACT;
// Setup does not rebuild this one, so P stays on it whatever the options file binds.
Command Command::PAUSE_BUTTON({Binding::Button(Command::kBackButton), Binding::Key(kP)});

Command::Command(const std::vector<Binding>& items) {
  for (const Binding& item : items) {
    switch (item.kind) {
      case Binding::Kind::Stick:
        bindings.push_back(static_cast<Sticks>(item.value));
        if (item.value == int32_t(S::LeftStickTap) || item.value == int32_t(S::RightStickTap)) tap_keys = true;
        break;
      case Binding::Kind::Key:
        // A code without a platform key maps to None and is dropped, so keys never holds None.
        if (platform::Keys key = KeyCodes::KeyFromCode(item.value); key != platform::Keys::None) keys.push_back(key);
        break;
      case Binding::Kind::Button:
        // The button value must equal kBackButton exactly, and a later button in the list cannot
        // clear the flag again.
        cornerButtonTap = cornerButtonTap || item.value == kBackButton;
        break;
    }
  }
}

void Command::Setup() { Setup(RPG::Preferences::get_instance()); }

void Command::Setup(const RPG::AccountPreferences* preferences) {
  const auto& table = RPG::AccountPreferences::kDefaultBindings;
  std::array<int32_t, table.size()> keys{}, buttons{};
  std::vector<int32_t> claimed;  // keys the player has bound away from their defaults
  for (size_t i = 0; i < table.size(); ++i) {
    keys[i] = preferences ? preferences->key_bindings.at(table[i].command) : table[i].key;
    buttons[i] = preferences ? preferences->button_bindings.at(table[i].command) : table[i].button;
    // Keys still at their default are not claimed. Otherwise a default that matches another
    // command's fixed key would strip that key from its list.
    if (keys[i] != table[i].key) claimed.push_back(keys[i]);
  }
  for (size_t i = 0; i < table.size(); ++i) {
    const Slot& slot = kBoundCommands[i];
    std::vector<Binding> items = FixedBindings(slot, claimed, keys[i]);
    // A moved key is added unconditionally, since the pass above already took it from the other
    // lists. A key still at its default gives way to another command's fixed key: with RUN at A,
    // LEFT's fixed A wins and RUN keeps just its left Shift and stick.
    if (keys[i] != table[i].key || !FixedElsewhere(keys[i], slot.command)) items.push_back(Binding::Key(keys[i]));
    items.push_back(Binding::Button(buttons[i]));
    *slot.command = Command(items);
  }
  // These have no row in the binding table and so no key of their own; 0 matches nothing in their
  // lists, and any claimed key is removed.
  for (const Slot& slot : kUnboundCommands) *slot.command = Command(FixedBindings(slot, claimed, 0));
}

std::vector<Binding> Command::_LEFT() { return {Binding::Stick(S::LeftStickLeft), Binding::Key(kA)}; }
std::vector<Binding> Command::_RIGHT() { return {Binding::Stick(S::LeftStickRight), Binding::Key(kD)}; }
std::vector<Binding> Command::_UP() { return {Binding::Stick(S::LeftStickUp), Binding::Key(kW)}; }
std::vector<Binding> Command::_DOWN() { return {Binding::Stick(S::LeftStickDown), Binding::Key(kS)}; }
std::vector<Binding> Command::_RUN() { return {Binding::Key(kLeftShift), Binding::Stick(S::RightStickRight)}; }
// The two stick taps also set tap_keys in the constructor, so Enter and Space act on a short
// press's release.
std::vector<Binding> Command::_ACCEPT() {
  return {Binding::Key(kEnter), Binding::Key(kSpace), Binding::Stick(S::RightStickTap), Binding::Stick(S::LeftStickTap)};
}
std::vector<Binding> Command::_BACK() {
  return {Binding::Key(kEscape), Binding::Key(kBackspace), Binding::Stick(S::LeftStickLongHold),
          Binding::Stick(S::RightStickLeft)};
}
// An empty list leaves the command with just the key and button from the binding table.
std::vector<Binding> Command::_HELP() { return {}; }
std::vector<Binding> Command::_PAUSE() { return {Binding::Key(kF12)}; }
std::vector<Binding> Command::_CTRL() { return {}; }
std::vector<Binding> Command::_SPACE() { return {}; }
std::vector<Binding> Command::_PAGELEFT() { return {Binding::Key(kQ), Binding::Stick(S::RightStickUp)}; }
std::vector<Binding> Command::_PAGERIGHT() { return {Binding::Key(kE), Binding::Stick(S::RightStickDown)}; }
// RightStickUp is shared with PAGELEFT, and RightStickDown below with PAGERIGHT. Collision
// handling covers keys alone, so both commands react to the stick.
std::vector<Binding> Command::_ADD() { return {Binding::Key(kAdd), Binding::Key(kPlus), Binding::Stick(S::RightStickUp)}; }
std::vector<Binding> Command::_SUBTRACT() {
  return {Binding::Key(kSubtract), Binding::Key(kMinus), Binding::Stick(S::RightStickDown)};
}
