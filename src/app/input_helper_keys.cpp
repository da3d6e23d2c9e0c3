// The keyboard side of InputHelper. A command's keys act like its touch binding: a direction
// holds and presses while its key is down and clicks on the first update down; a tap command
// (accept) holds while its key is down and presses and clicks on the update the key comes up,
// unless it was down for a long hold. Keys are not commands while text is being typed.
#include <algorithm>

#include "app/command.h"
#include "app/input_helper.h"
#include "app/key_codes.h"
#include "app/recorded_input.h"

void InputHelper::Update_Keyboard() {
  std::array<bool, size_t(platform::Keys::Count)> down{};
  if (replayInput) {
    for (int32_t code : replayInput->keys) down[size_t(KeyCodes::KeyFromCode(code))] = true;
  } else {
    // Read while typing too: the keys typed then are used up, not seen as commands afterwards.
    const platform::KeyboardState state = platform::Keyboard::GetState();
    if (!textInputActive && !platform::TextInput::IsActive())
      for (platform::Keys key : state.GetPressedKeys()) down[size_t(key)] = true;
  }
  down[size_t(platform::Keys::None)] = false;
  oldKeyFrames = keyFrames;
  for (size_t k = 0; k < keyFrames.size(); ++k) keyFrames[k] = down[k] ? std::min(keyFrames[k] + 1, holdThreshold) : 0;
}

bool InputHelper::keyHold(const Command& c) const {
  return std::any_of(c.keys.begin(), c.keys.end(), [this](platform::Keys k) { return keyFrames[size_t(k)] > 0; });
}

bool InputHelper::keyPress(const Command& c) const {
  if (!c.tap_keys) return keyHold(c);
  return std::any_of(c.keys.begin(), c.keys.end(), [this](platform::Keys k) {
    const int32_t old = oldKeyFrames[size_t(k)];
    return keyFrames[size_t(k)] == 0 && old >= 1 && old < holdThreshold;
  });
}

bool InputHelper::keyClick(const Command& c) const {
  if (c.tap_keys) return keyPress(c);
  return std::any_of(c.keys.begin(), c.keys.end(), [this](platform::Keys k) { return keyFrames[size_t(k)] == 1; });
}

bool InputHelper::longKeyHold(const Command& c) const {
  return std::any_of(c.keys.begin(), c.keys.end(),
                     [this](platform::Keys k) { return keyFrames[size_t(k)] >= holdThreshold; });
}
