#pragma once
// The message box: shows the lines of the message model page by page, four lines to a page,
// typing one character per update (the rest of the page at once while ACCEPT is held), with the
// model's control codes (colour, waits, pause, fast-display sections, icons, resource rows), a
// face, choices picked by command or touch, and a bottom, middle, top or bubble layout.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/window_selectable.h"

class Game_Message;
class Window_Gold;
class Window_TranslationSupport;

class Window_Message : public Window_Selectable {
 public:
  static constexpr int32_t MAX_LINE = 4;
  // The band stretched over a dimmed message (background 1), among the system pictures; while
  // it is not loaded the hub's shadow texture stands in.
  static constexpr const char* kDimPicture = "message_dim";
  static std::shared_ptr<platform::Texture2D> dim_texture;
  // Put before each choice line outside the bubble.
  static constexpr const char* kIndentText = "  ";
  // Ends every model line in the typed text: the end-of-line control code.
  static const std::string kLineEndText;
  static constexpr const char* kDefaultBubbleText = "...";
  static constexpr const char* kSpaceText = " ";
  static constexpr int32_t kFaceTextX = 112;
  static constexpr int32_t kBubbleGap = 40;
  static constexpr platform::Rectangle kPauseSourceStart{97, 65, 14, 14};
  // The continue sign's bottom stands this far inside the frame.
  static constexpr int32_t kSignInset = 6;

  // Where the typing stands: the pieces laid out so far and the place of the next one.
  struct Layout {
    std::vector<std::unique_ptr<MessageItem>>* items;
    bool* new_line_pending;
    int32_t* line_count;
    platform::Color* color;
    bool large_lines;
  };
  // One character or control code taken off a text.
  struct Piece {
    int32_t code = 17;  // the control code, or 17 for a printable character
    int32_t value = 0;  // code 2: the resource number
  };

  explicit Window_Message(bool with_gold = true);
  ~Window_Message() override;

  void initialize(bool with_gold);
  void Update() override;
  void Draw() override;
  void Dispose() override;

  bool get_continue() const;
  void start_message();
  void new_page();
  void new_line();
  void reset_window();
  void reset_window_small_over();
  void update_message();
  void finish_message();
  void start_choice();
  void input_pause();
  void closeMessageEvt();
  void input_choice();
  // The number input under the text: the model's variable as digits, Up and Down turn the digit
  // under the cursor, Left and Right move it, Enter stores the number in the variable.
  void start_number_input();
  void input_number();
  void terminate_message();
  // The size the text takes when typed: the right-most and lowest edge of its pieces.
  platform::Vector2 MeasureText(const std::string& text) const;
  int32_t get_line_y(int32_t n) const;
  platform::Rectangle item_rect(int32_t i) const override;
  platform::Rectangle screen_rect(int32_t i) const;
  void update_cursor() override;
  int32_t get_page_row_max() const;
  int32_t page_row_max() const override { return get_page_row_max(); }
  void UpdateTouchScreen_Choice();
  // Shows the message again from its key when the key texts changed (translation tools).
  void reload_changed_texts();
  // The translation bar, while the community translation's tools are on.
  void add_translation_bar();

  // Lays out the next character or code of `rest` into the layout and returns what it was.
  static Piece take_piece(std::string& rest, const Layout& layout);

  std::optional<std::string> text;
  std::unique_ptr<Window_Gold> gold_window;
  std::unique_ptr<Window_TranslationSupport> translation_bar;
  std::map<int32_t, int32_t> touch_presses;
  int32_t line_count = 0;
  int32_t wait_count = 0;
  int32_t background = 0;
  int32_t position = 2;
  bool show_fast = false;
  bool line_show_fast = false;
  bool pause_skip = false;
  bool new_line_pending = false;
  bool touch_choice = false;
  bool touch_confirmed = false;
  bool number_active = false;
  int32_t number_value = 0;
  int32_t number_digits = 0;
  // The digit under the cursor, 0 the leftmost.
  int32_t number_digit = 0;
  // Where the digits stand (window coordinates) and how far apart.
  static constexpr int32_t kDigitWidth = 20;
  platform::Rectangle number_rect(int32_t digit) const;
  // Where the continue sign is drawn (screen coordinates, its top-left corner).
  platform::Vector2 pause_sign_position() const;
  platform::Rectangle pause_source = kPauseSourceStart;
  bool large_lines = false;

 protected:
  bool shows_continuation_arrows() const override { return false; }
  // The battle's message box: it keeps its own lines on screen and its own visibility.
  virtual bool is_battle_box() const { return false; }
  void update_show_fast();
  Layout layout();
  static Game_Message* model();

 private:
  int32_t seen_texts_generation_ = 0;
};
