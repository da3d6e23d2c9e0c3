// The text entry window with the on-screen keyboard: showing and placing the keyboard, and the
// keys it hands over, one per frame.
#include "ui/window_text_input.h"
#include "ui/window_virtual_keyboard.h"
#include "util/ext_generic.h"

namespace {

using VK = Window_VirtualKeyboard;

// The caller passes the key already in lower case, so only the name is converted here.
bool Named(const std::string& lower_key, const char* name) { return lower_key == Ext_Generic::ToLowerInvariant(name); }

// Bytes of the UTF-8 character that ends before `end`.
size_t CharacterBefore(const std::string& text, size_t end) {
  // Steps back over continuation bytes to the lead byte: in 61 C3 A9 with end 3 it stops at 1 and
  // returns 2. At 0 it returns 0.
  size_t start = end;
  while (start > 0 && (static_cast<unsigned char>(text[--start]) & 0xC0) == 0x80) {
  }
  return end - start;
}

size_t CharacterAt(const std::string& text, size_t at) {
  // Counts the byte at the position unseen, so the caller checks first that it lies inside the
  // text.
  size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - at;
}

}  // namespace

void Window_TextInput::UpdateVirtualKeyboard() {
  keyboard_was_shown = keyboard_shown;
  keyboard_shown = true;
  // The first frame only builds the keyboard; keys are taken from the next one on.
  if (keyboard_shown != keyboard_was_shown) {
    if (!keyboard) ShowVk();
    return;
  }
  if (!keyboard) return;
  keyboard->Update();
  if (keyboard->key_queue.empty()) return;
  // Copied, because the pop and a key that ends the entry, which destroys the keyboard, would
  // leave a reference dangling.
  const std::string key = keyboard->key_queue.front();
  keyboard->key_queue.pop();
  apply_key(key);
}

void Window_TextInput::apply_key(const std::string& key) {
  const std::string k = Ext_Generic::ToLowerInvariant(key);
  const auto at = size_t(cursor_pos);
  if (Named(k, VK::kBackspaceKey)) {
    // Backspace at the start of the line cancels the entry, even with text after the cursor.
    if (cursor_pos == 0) {
      refresh_input();
      process_cancel();
    } else {
      const size_t bytes = CharacterBefore(text, at);
      text.erase(at - bytes, bytes);
      cursor_pos -= int32_t(bytes);
    }
    return;
  }
  if (Named(k, VK::kEscapeKey)) {
    refresh_input();
    process_cancel();
    return;
  }
  if (Named(k, VK::kEnterKey) || Named(k, VK::kOkKey)) {
    refresh_input();
    EndInput();
    // The argument becomes a temporary copy, so a handler that starts a new entry and clears text
    // does not change what the next handler gets.
    call_onAccept(text);
    return;
  }
  if (key == VK::kRightKey) {
    if (at < text.size()) cursor_pos += int32_t(CharacterAt(text, at));
    return;
  }
  if (key == VK::kLeftKey) {
    if (at > 0) cursor_pos -= int32_t(CharacterBefore(text, at));
    return;
  }
  if (key == VK::kHomeKey) {
    cursor_pos = 0;
    return;
  }
  if (key == VK::kEndKey) {
    cursor_pos = int32_t(text.size());
    return;
  }
  // Whatever is no named key is typed as it came, in its own case.
  const std::string typed = Named(k, VK::kSpaceKey) ? " " : key;
  text.insert(at, typed);
  cursor_pos += int32_t(typed.size());
}

void Window_TextInput::ShowVk() {
  saved_x = home_rect.X;
  saved_y = home_rect.Y;
  // This window alone updates and draws its keyboard.
  Window::create_detached = true;
  keyboard = std::make_unique<Window_VirtualKeyboard>();
  Window::create_detached = false;
  const int32_t centre = kMenuWidth / 2;
  const int32_t kw = keyboard->home_rect.Width, kh = keyboard->home_rect.Height;
  // With a menu height of 480, a window of 62 and a keyboard of 200, the centred pair puts the
  // window at 109 and the keyboard at 171; otherwise they go to 218 and 280.
  const int32_t window_y =
      center_pair ? (kMenuHeight - home_rect.Height - kh) / 2 : kMenuHeight - home_rect.Height - kh;
  setXY(centre - home_rect.Width / 2, window_y);
  keyboard->setXY(centre - kw / 2, center_pair ? window_y + home_rect.Height : kMenuHeight - kh);
}

// Needs a keyboard: the callers test for one first. The window returns to the place ShowVk saved.
void Window_TextInput::HideVk() {
  setXY(saved_x, saved_y);
  keyboard->visible = false;
  keyboard->Dispose();
  keyboard.reset();
}
