/*
 * Runs a text entry from setup to the accept handlers. start resets the state and shows the
 * window; Update then feeds it from the on-screen keyboard, or counts guide_delay down and opens
 * the platform dialog. Either way the entry closes through EndInput before call_onAccept hands out
 * the result. The text is UTF-8 and cursor_pos counts its bytes, not its characters. The handler
 * list has its own lock because subscriptions may come from other threads.
 */
#include "ui/window_text_input.h"

#include <algorithm>

#include "app/command.h"
#include "app/game1.h"
#include "app/game_options.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/input_helper.h"
#include "platform/input.h"
#include "platform/sprite_font.h"
#include "ui/message_item.h"
#include "ui/window_virtual_keyboard.h"

using platform::Rectangle;

namespace {

// The prompt's line and the text's line inside the window.
constexpr int32_t kPromptY = 12;
constexpr int32_t kTextY = 36;
constexpr int32_t kTextX = 12;

// Counts the bytes that do not continue a character (10xxxxxx), so the two bytes C3 A9 count as
// one.
int32_t CodePoints(const std::string& utf8) {
  return static_cast<int32_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// Starts at program start, so an entry opened within the first second waits as if another had just
// ended.
Common::DateTimeOffset Window_TextInput::last_input_end = Common::DateTimeOffset::Now();

Window_TextInput::Window_TextInput() : Window_TextInput(Rectangle(0, 0, kDefaultWidth, kDefaultHeight)) {
  center_pair = true;
}

Window_TextInput::Window_TextInput(const Rectangle& r) : self_(std::make_shared<Window_TextInput*>(this)) {
  initialize(r);
}

// A callback that has locked its weak pointer keeps the cell alive; the null tells it that the
// window is gone.
Window_TextInput::~Window_TextInput() { *self_ = nullptr; }

int32_t Window_TextInput::add_onAccept(AcceptHandler handler) {
  std::lock_guard<std::mutex> guard(handlers_lock_);
  // Numbers go on counting across setup, so a number from an earlier entry cannot remove a newer
  // handler.
  handlers_.emplace_back(++next_handler_id_, std::move(handler));
  return next_handler_id_;
}

void Window_TextInput::remove_onAccept(int32_t id) {
  std::lock_guard<std::mutex> guard(handlers_lock_);
  std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void Window_TextInput::call_onAccept(const std::optional<std::string>& value) {
  std::vector<std::pair<int32_t, AcceptHandler>> handlers;
  {
    std::lock_guard<std::mutex> guard(handlers_lock_);
    // The handlers run from a copy, outside the lock: one that calls setup or unsubscribes would
    // otherwise lock the mutex twice. A handler removed during the round still gets its call.
    handlers = handlers_;
  }
  for (const auto& entry : handlers) entry.second(value);
}

void Window_TextInput::setup(const std::string& prompt_, int32_t width) {
  {
    std::lock_guard<std::mutex> guard(handlers_lock_);
    // Cleared in the caller's thread and not in start: a deferred start would also wipe the
    // handlers subscribed right after setup.
    handlers_.clear();
  }
  // Everything else belongs to the game thread, which may be drawing this window right now.
  if (Game1::instance && Game1::isUiThread()) {
    std::weak_ptr<Window_TextInput*> self = self_;
    Game1::RunOnUIThread([self, prompt_, width] {
      if (const auto window = self.lock(); window && *window) (*window)->start(prompt_, width);
    });
    return;
  }
  start(prompt_, width);
}

void Window_TextInput::refresh_input() {
  if (Globals::input) Globals::input->Update();
}

void Window_TextInput::start(const std::string& prompt_, int32_t width) {
  if (Globals::input) Globals::input->textInputActive = true;
  use_virtual_keyboard = Game_Options::get_ForceVKeyboard();
  if (use_virtual_keyboard) {
    if (keyboard) keyboard->Dispose();
    keyboard.reset();
    // UpdateVirtualKeyboard creates the keyboard on the change from hidden to shown, so both flags
    // must go back to false.
    keyboard_was_shown = keyboard_shown = false;
  }
  refresh_input();
  if (width == -1) {
    const platform::SpriteFont* font = Globals::fonts.empty() ? nullptr : Globals::fonts.front().get();
    // A prompt 100 pixels wide gives a window of 164.
    width = (font ? static_cast<int32_t>(font->MeasureString(prompt_).X) : 0) + kPromptPadding;
  }
  home_rect.Width = width;
  create_contents();
  update_base();
  visible = true;
  prompt = prompt_;
  text_items.clear();
  text_items.push_back(make_ttd(kTextX, kPromptY, contents_rect.Width, prompt));
  cursor_pos = 0;
  center();
  text.clear();
  if (use_virtual_keyboard) return;
  const double since = std::chrono::duration<double>(Common::DateTimeOffset::Now().utc - last_input_end.utc).count();
  const int32_t frame_rate = Globals::graphics ? Globals::graphics->frame_rate : 60;
  // Fills up one second since the last entry, but waits at least 15 frames: 0.25 seconds after it
  // at 60 frames per second the delay is 45, and after a full second it is 15.
  guide_delay = std::max(kMinimumGuideDelay, static_cast<int32_t>((1.0 - since) * frame_rate));
}

// Drops the on-screen keyboard so that the next Update of a visible window builds a new one; the
// text and the cursor stay.
void Window_TextInput::Reset() {
  use_virtual_keyboard = Game_Options::get_ForceVKeyboard();
  if (!use_virtual_keyboard) return;
  if (keyboard) keyboard->Dispose();
  keyboard.reset();
  keyboard_was_shown = keyboard_shown = false;
}

void Window_TextInput::Update() {
  Window_Base::Update();
  // An idle window waits for the next setup.
  if (!visible) return;
  blink = (blink + 1) % kBlinkPeriod;
  if (use_virtual_keyboard) {
    UpdateVirtualKeyboard();
    return;
  }
  if (platform::KeyboardDialog::IsVisible()) {
    // On the desktop the dialog is the physical keyboard: its text shows in this window.
    text = platform::KeyboardDialog::Text();
    cursor_pos = static_cast<int32_t>(text.size());
  }
  if (guide_delay > 0) {
    // The countdown opens the dialog once; after that ACCEPT opens it again whenever it is not
    // showing.
    if (--guide_delay == 0) TryShowGuide();
  } else if (Globals::input && Globals::input->click(Command::ACCEPT) && !platform::KeyboardDialog::IsVisible()) {
    TryShowGuide();
  }
}

void Window_TextInput::TryShowGuide() {
  if (platform::KeyboardDialog::IsVisible()) {
    guide_delay = kBusyGuideDelay;
    return;
  }
  std::weak_ptr<Window_TextInput*> self = self_;
  platform::KeyboardDialog::Show(prompt, prompt, "", [self](std::optional<std::string> result) {
    if (const auto window = self.lock(); window && *window) (*window)->onCompleteInput(result);
  });
}

void Window_TextInput::onCompleteInput(const std::optional<std::string>& result) {
  text = result.value_or("");
  refresh_input();
  // The entry ends before the handlers run, because a handler may start the next entry, which a
  // later EndInput would hide.
  EndInput();
  call_onAccept(result);
}

void Window_TextInput::process_confirm(const std::string& value) {
  EndInput();
  call_onAccept(value);
}

void Window_TextInput::process_cancel() {
  EndInput();
  call_onAccept(std::string());
}

void Window_TextInput::EndInput() {
  last_input_end = Common::DateTimeOffset::Now();
  if (keyboard) HideVk();
  visible = false;
  if (Globals::input) Globals::input->textInputActive = false;
}

std::string Window_TextInput::shown_text() const {
  std::string line;
  if (password) {
    for (int32_t i = CodePoints(text); i > 0; --i) line += kPasswordMark;
  } else {
    line = text;
  }
  if (blink < kBlinkPeriod / 2) {
    // The cursor's place in the line shown: in a masked line one mark stands for one character.
    const size_t at = password ? size_t(CodePoints(text.substr(0, size_t(cursor_pos)))) * std::string(kPasswordMark).size()
                               : size_t(cursor_pos);
    // With a masked text of C3 A9 31 and cursor_pos 2, one character lies before the cursor and
    // the line reads *|*. The limit keeps insert from throwing on a position past the end.
    line.insert(std::min(at, line.size()), kCursorMark);
  }
  return line;
}

void Window_TextInput::Draw() {
  Window_Base::Draw();
  DrawTextInternal();
  if (keyboard_shown && keyboard) keyboard->Draw();
}

void Window_TextInput::DrawTextInternal() {
  if (!visible) return;
  draw_text_now(kTextX, kTextY, contents_rect.Width, line_height, shown_text(), 0);
}

void Window_TextInput::Dispose() {
  if (keyboard) HideVk();
  Window_Base::Dispose();
}
