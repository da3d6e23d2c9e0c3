#pragma once
// Asks the player for one line of text (a name, a password, a mail, chat or feedback text): shows
// a prompt and the text typed so far with a blinking cursor, and takes the text from the platform's
// keyboard dialog (on the desktop: typed on the physical keyboard) or from the on-screen keyboard,
// as the option says. When the entry ends every accept handler gets the result: the text, the empty
// text on a cancel from the on-screen keyboard, or nothing on a cancel from the platform dialog.
//
// Menus and online procedures create it, call setup and then subscribe; setup may come from a
// worker thread, in which case the entry starts on the game thread at the end of the next update
// (the window is never changed while it is drawn). The accept handlers run on the game thread.
// Password entries show one mark per character.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ui/window_base.h"
#include "util/date_time_offset.h"

class Window_VirtualKeyboard;

class Window_TextInput : public Window_Base {
 public:
  using AcceptHandler = std::function<void(const std::optional<std::string>&)>;

  static constexpr int32_t kDefaultWidth = 256;
  static constexpr int32_t kDefaultHeight = 62;
  // Room beside the prompt when setup measures the width.
  static constexpr int32_t kPromptPadding = 64;
  static constexpr int32_t kBlinkPeriod = 60;
  static constexpr int32_t kMinimumGuideDelay = 15;
  // Frames before trying again while the platform dialog is busy.
  static constexpr int32_t kBusyGuideDelay = 30;
  static constexpr const char* kCursorMark = "|";
  static constexpr const char* kPasswordMark = "*";

  // (0, 0, 256, 62); window and keyboard are centred together on the screen.
  Window_TextInput();
  // The keyboard goes to the bottom of the screen with the window right above it.
  explicit Window_TextInput(const platform::Rectangle& r);
  ~Window_TextInput() override;

  // Subscription from any thread; the number unsubscribes.
  int32_t add_onAccept(AcceptHandler handler);
  void remove_onAccept(int32_t id);

  void setup(const std::string& prompt_) { setup(prompt_, -1); }
  // Starts an entry; width -1 fits the prompt. Clears every accept handler at once: subscribe after.
  virtual void setup(const std::string& prompt, int32_t width);
  void Reset();
  void Update() override;
  void Draw() override;
  void Dispose() override;
  void process_confirm(const std::string& value);
  void process_cancel();
  // Ends the entry without calling the handlers.
  void EndInput();
  void TryShowGuide();
  void onCompleteInput(const std::optional<std::string>& result);
  void ShowVk();
  void HideVk();
  void UpdateVirtualKeyboard();

  bool get_virtual_keyboard() const { return keyboard_shown; }
  Window_VirtualKeyboard* get_keyboard() const { return keyboard.get(); }
  const std::string& get_text() const { return text; }
  int32_t get_cursor_pos() const { return cursor_pos; }
  int32_t get_guide_delay() const { return guide_delay; }
  bool get_use_virtual_keyboard() const { return use_virtual_keyboard; }
  // The text line as drawn: masked for a password, with the cursor mark in the first half of the blink.
  std::string shown_text() const;

  // Set by the creator for secret entries.
  bool password = false;
  // When the last entry ended.
  static Common::DateTimeOffset last_input_end;

 protected:
  virtual void DrawTextInternal();

 private:
  void start(const std::string& prompt, int32_t width);
  void apply_key(const std::string& key);
  void call_onAccept(const std::optional<std::string>& value);
  void refresh_input();

  std::string text;
  std::string prompt;
  std::unique_ptr<Window_VirtualKeyboard> keyboard;
  int32_t cursor_pos = 0;
  int32_t blink = 0;
  bool center_pair = false;
  int32_t guide_delay = 0;
  int32_t saved_x = 0, saved_y = 0;
  bool keyboard_was_shown = false;
  bool keyboard_shown = false;
  bool use_virtual_keyboard = false;

  std::mutex handlers_lock_;
  std::vector<std::pair<int32_t, AcceptHandler>> handlers_;
  int32_t next_handler_id_ = 0;
  // The platform dialog's completion holds this weakly: a window gone by then is left alone.
  std::shared_ptr<Window_TextInput*> self_;
};
