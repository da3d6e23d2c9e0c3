#pragma once
// The game's own keyboard: 60 keys in 4 rows of 15 on two pages (small and capital letters), chosen
// with the cursor commands or by touch. It edits no text: every pressed key's text goes into
// key_queue, which the text entry window empties one key per frame. The shift key shows the second
// page for one key, the lock key keeps it. The text entry window creates, places, updates, draws
// and disposes it; it is in no scene's window list.
#include <array>
#include <cstdint>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "ui/window_selectable.h"

class Window_VirtualKeyboard : public Window_Selectable {
 public:
  static constexpr int32_t kColumns = 15;
  static constexpr int32_t kRows = 4;
  static constexpr int32_t kKeyCount = kColumns * kRows;
  static constexpr int32_t kKeySpacing = 6;
  // Keys of 48 pixels from a virtual screen this wide on (less 12).
  static constexpr int32_t kLargeScreenWidth = 720;
  static constexpr int32_t kLargeKey = 48;

  // Keys the text entry window acts on; the first five are compared in lower case, the four
  // cursor keys as written.
  static constexpr const char* kBackspaceKey = "Back";
  static constexpr const char* kSpaceKey = "Space";
  static constexpr const char* kEscapeKey = "Esc";
  static constexpr const char* kEnterKey = "Enter";
  static constexpr const char* kOkKey = "OK";
  static constexpr const char* kRightKey = "->";
  static constexpr const char* kLeftKey = "<-";
  static constexpr const char* kHomeKey = "Home";
  static constexpr const char* kEndKey = "End";
  // Page keys, handled here.
  static constexpr const char* kLockKey = "Lock";
  static constexpr const char* kShiftKey = "Shift";
  // Layout names are a language code and a page suffix; other languages take the defaults.
  static constexpr const char* kFirstPageSuffix = "_small";
  static constexpr const char* kSecondPageSuffix = "_caps";
  static constexpr const char* kFirstDefaultLayout = "en_small";
  static constexpr const char* kSecondDefaultLayout = "en_caps";

  // The four built-in layouts by name.
  static std::map<std::string, std::vector<std::string>> BuildLayouts();

  Window_VirtualKeyboard();

  // The selected key's text on the shown page; empty past the last key.
  std::string get_character() const;
  void cursor_down(bool wrap) override;
  void cursor_up(bool wrap) override;
  void cursor_right(bool wrap) override;
  void cursor_left(bool wrap) override;
  platform::Rectangle item_rect(int32_t i) const override;
  void Update() override;
  void UpdateTouch();
  void UpdateGamepad() {}
  // One pressed key: page keys switch pages, any other goes to key_queue.
  void Process(const std::string& key);
  void Draw() override;
  void Dispose() override;

  std::map<std::string, std::vector<std::string>> layouts;
  std::array<std::vector<std::string>, 2> pages;
  int32_t page = 0;
  bool page_locked = false;
  bool pressed = false;
  std::queue<std::string> key_queue;
  int32_t cell_width = 0, cell_height = 0;
  int32_t margin_x = 0, margin_y = 0;
};
