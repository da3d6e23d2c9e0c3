/*
 * Runs the message box as a state machine over the shared Game_Message. start_message() joins the
 * model's lines into `text`, update_message() takes pieces off its front, and finish_message()
 * goes on to choices, number input or a pause. terminate_message() then fires the model's main
 * callback and clears it. An engaged `text` means typing is still under way, and Update() runs one
 * state per call, with waits ahead of the rest.
 */
#include "ui/window_message.h"

#include <algorithm>

#include "app/beta_languages.h"
#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "data/sound_manager.h"
#include "map/game_message.h"
#include "state/game_strings.h"
#include "state/game_switches.h"
#include "state/game_temp.h"
#include "state/game_variables.h"
#include "ui/message_item.h"
#include "ui/scene_base.h"
#include "ui/window_gold.h"
#include "ui/window_translation_support.h"

const std::string Window_Message::kLineEndText(1, Game_Message::kEndOfLine);
std::shared_ptr<platform::Texture2D> Window_Message::dim_texture;

Window_Message::Window_Message(bool with_gold) {
  column_max = 1;
  hold_moves = true;
  initialize(with_gold);
}

// Defined here because the header only forward-declares Window_Gold and Window_TranslationSupport,
// and deleting them through unique_ptr needs the full types.
Window_Message::~Window_Message() = default;

void Window_Message::initialize(bool with_gold) {
  Window_Selectable::initialize(platform::Rectangle(0, 288, 544, 128), 32);
  // An opaque back: the map's sprites and tiles would otherwise show through across the text.
  set_back_opacity(255);
  set_z(190);
  active = false;
  set_index(-1);
  set_openness(0);
  opening = closing = false;
  text.reset();
  text_offset = {0, 0};
  line_count = wait_count = 0;
  background = 0;
  position = 2;
  show_fast = line_show_fast = pause_skip = new_line_pending = false;
  if (with_gold) gold_window = std::make_unique<Window_Gold>();
  // Starts from the current generation, so that only later text changes trigger a reload.
  seen_texts_generation_ = Game_Message::texts_generation;
  add_translation_bar();
}

void Window_Message::add_translation_bar() {
  // Update() calls this every time, so an existing bar ends it at once.
  if (translation_bar || !Globals::game_strings || !Globals::game_switches) return;
  if (!Globals::game_switches->get_translation_tools()) return;
  if (Globals::game_strings->get_beta_lang() == BetaLanguages::kNone) return;
  translation_bar = std::make_unique<Window_TranslationSupport>(this);
}

void Window_Message::reload_changed_texts() {
  if (seen_texts_generation_ == Game_Message::texts_generation) return;
  // Recorded before the checks below, so a change that arrives during a question or an idle box is
  // used up and not applied later.
  seen_texts_generation_ = Game_Message::texts_generation;
  Game_Message* m = model();
  // A question keeps its text: its choices were laid out against it.
  if (!m || !m->get_busy() || m->choice_count > 0 || m->choice_start != Game_Message::kNoChoices) return;
  const std::vector<std::string> recent = Window_TranslationSupport::RecentKeys();
  if (recent.empty()) return;
  m->text_lines.clear();
  // The newest key is looked up again into the emptied list, keeping the closing mode, and typing
  // restarts from the first character.
  m->add_texts(recent.back(), m->closed_by_program);
  start_message();
}

void Window_Message::Dispose() {
  // The scene's list holds plain pointers, so this window takes itself out before its parts are
  // disposed.
  if (Scene_Base* scene = Globals::get_scene()) std::erase(scene->windows, static_cast<Window*>(this));
  if (gold_window) gold_window->Dispose();
  if (translation_bar) translation_bar->Dispose();
  Window_Selectable::Dispose();
}

Game_Message* Window_Message::model() { return Globals::game_message.get(); }

void Window_Message::Update() {
  Window_Selectable::Update();
  if (gold_window) gold_window->Update();
  // A window made before the game was loaded gets its bar once the loaded choice is known.
  add_translation_bar();
  if (translation_bar) {
    translation_bar->Update();
    reload_changed_texts();
  }
  update_show_fast();
  if (!opening && !closing) {
    // The order matters: a running wait blocks input and typing alike, which is how the delay set
    // in finish_message() keeps one key press from also answering the prompt that follows.
    if (wait_count >= 1)
      --wait_count;
    else if (number_active)
      input_number();
    else if (pause)
      input_pause();
    else if (active)
      input_choice();
    else if (text)
      update_message();
    else if (get_continue()) {
      // get_continue() is true only when there is a model, so the calls here can dereference it.
      // Layout comes before open(), so the frame already has its place when it appears.
      start_message();
      open();
      model()->visible = true;
    } else if (!(is_battle_box() && !text_items.empty())) {
      close();
      // Visibility follows the closing flag, so the box is still drawn while it closes.
      if (model()) model()->visible = closing;
    }
  }
  if (!is_battle_box()) visible = model() && model()->visible;
}

void Window_Message::update_show_fast() {
  // A click turns fast typing on only in a fully open box with almost no wait left. Holding the
  // key keeps the flag as it was, and releasing it clears the flag.
  if (pause || get_openness() < 255) {
    show_fast = false;
  } else if (Globals::input && Globals::input->click(Command::ACCEPT) && wait_count < 2) {
    show_fast = true;
  } else if (!Globals::input || !Globals::input->press(Command::ACCEPT)) {
    show_fast = false;
  }
  // Takes a second step off the wait besides the one in Update(), so a wait of 60 lasts 30 updates
  // while fast.
  if (show_fast && wait_count > 0) --wait_count;
}

bool Window_Message::get_continue() const {
  const Game_Message* m = model();
  if (!m || m->text_lines.empty()) return false;
  if (get_openness() <= 0 || (Globals::game_temp && Globals::game_temp->get_in_battle())) return true;
  // An open box outside battle continues only with a message of the same look and place. A
  // different one makes Update() close the box first, and it reopens with the new layout.
  return m->background == background && m->position == position;
}

void Window_Message::start_message() {
  Game_Message* m = model();
  text = std::string();
  if (gold_window && gold_window->hide_timer > 0) gold_window->hide_timer = -1;
  const size_t first_choice = m->choice_start > 0 ? m->first_choice_entry() : m->text_lines.size();
  for (size_t i = 0; i < m->text_lines.size(); ++i) {
    if (i >= first_choice && m->position != 4) *text += kIndentText;
    *text += m->text_lines[i] + kLineEndText;
  }
  item_max = m->choice_count;
  // The text must be complete by now, since a bubble takes its size from it.
  reset_window();
  new_page();
  m->update();
}

void Window_Message::reset_window() {
  if (const Game_Message* m = model()) {
    background = m->background;
    position = m->position;
  }
  set_opacity(background == 0 ? 255 : 0);
  if (position >= 0 && position <= 2) {
    // Positions 0, 1 and 2 put the box at y 0, 144 and 288.
    setXY(0, position * 144);
    set_current_Width(544);
    set_current_Height(128);
    home_rect.Width = 544;
    home_rect.Height = 128;
  } else if (position == 4) {
    reset_window_small_over();
  }
  contents_rect.Width = home_rect.Width - 32;
}

void Window_Message::new_page() {
  reset_window();
  text_items.clear();
  if (position < 4) {
    // A face pushes the text right by kFaceTextX. Bubbles skip this block and keep the offset that
    // reset_window_small_over() set.
    const Game_Message* m = model();
    const bool face = m && !m->face_name.empty();
    if (face) set_index(m->face_index);
    text_offset = {face ? kFaceTextX : 0, 0};
  }
  line_count = 0;
  show_fast = line_show_fast = pause_skip = new_line_pending = false;
  font_color = text_color(0);
}

void Window_Message::new_line() {
  ++line_count;
  line_show_fast = false;
}

int32_t Window_Message::get_line_y(int32_t n) const {
  if (!large_lines) return n * line_height;
  return n * int32_t(1.5 * line_height) + line_height / 4;
}

Window_Message::Layout Window_Message::layout() {
  return {&text_items, &new_line_pending, &line_count, &font_color, large_lines};
}

// Takes one piece per update, or loops on while `show_fast` holds, until a wait, a full page or
// the end of the text stops it.
void Window_Message::update_message() {
  for (;;) {
    if (text->empty()) {
      finish_message();
      return;
    }
    const Piece piece = take_piece(*text, layout());
    switch (piece.code) {
      case 0:
        line_show_fast = false;
        // Pauses on a full page only if more text follows; after the last line finish_message()
        // decides what comes next.
        if (line_count >= MAX_LINE && !text->empty()) pause = true;
        break;
      case 1:
        // A colour change shows nothing, so it does not cost an update.
        continue;
      case 2:
        if (gold_window) {
          gold_window->add(piece.value);
          gold_window->Update();
          gold_window->open();
        }
        break;
      case 3: wait_count = 15; break;
      case 4: wait_count = 60; break;
      case 5: pause = true; break;
      case 6: line_show_fast = true; break;
      case 7: line_show_fast = false; break;
      case 8: pause_skip = true; break;
      default: break;
    }
    // The fourth line end has been taken but nothing placed after it; going on would put the next
    // page's first character below the box.
    const bool page_full = new_line_pending && line_count >= MAX_LINE;
    if (!show_fast || line_show_fast || wait_count > 0 || page_full) return;
    if (text->empty()) {
      finish_message();
      return;
    }
  }
}

void Window_Message::finish_message() {
  const Game_Message* m = model();
  // Choices win over number input, and both win over `pause_skip`, which ends the message without
  // a key press.
  if (m && m->choice_count >= 1)
    start_choice();
  else if (m && m->number_variable_id > 0 && m->number_digits > 0)
    start_number_input();
  else if (pause_skip)
    terminate_message();
  else
    pause = true;
  wait_count = 10;
  text.reset();
}

void Window_Message::start_choice() {
  active = true;
  set_index(0);
}

void Window_Message::input_pause() {
  // The sign has four pictures in a two by two block, each shown for ten frames: x runs 97, 113,
  // 97, 113 while y runs 65, 65, 81, 81.
  const int32_t f = frame_count / 10;
  pause_source.X = 97 + 16 * (f % 2);
  pause_source.Y = 65 + 16 * ((f % 4) / 2);
  // The sign's frame still advances, but keys are ignored: such a message is ended from outside
  // through the program.
  if (model() && model()->closed_by_program) return;
  if (Globals::input && (Globals::input->click(Command::BACK) || Globals::input->click(Command::ACCEPT)))
    closeMessageEvt();
}

void Window_Message::closeMessageEvt() {
  pause = false;
  // Text left over means a pause in mid-message. A full page is wiped first; otherwise typing
  // resumes on the same page.
  if (text && !text->empty()) {
    if (line_count >= MAX_LINE) new_page();
    return;
  }
  terminate_message();
}

void Window_Message::input_choice() {
  if (touch_choice) UpdateTouchScreen_Choice();
  Game_Message* m = model();
  if (!m || !Globals::input) return;
  if (Globals::input->click(Command::BACK)) {
    if (m->choice_cancel_type < 1) return;
    if (Globals::sound_manager) Globals::sound_manager->play_cancel();
    // The cancel type counts from 1, and less than 1 forbids cancelling: type 2 answers with
    // choice 1, the second one. The callback runs before terminate_message() clears the model.
    m->fireChoiceProc(m->choice_cancel_type - 1);
    terminate_message();
  } else if (Globals::input->click(Command::ACCEPT) || touch_confirmed) {
    touch_confirmed = false;
    if (Globals::sound_manager) Globals::sound_manager->play_decision();
    m->fireChoiceProc(get_index());
    terminate_message();
  }
}

namespace {

// Gives 1 for zero or less. Ten or more would overflow int32_t; the callers stay at 8 or below
// because the digit count is clamped.
int32_t PowerOfTen(int32_t n) {
  int32_t p = 1;
  for (int32_t i = 0; i < n; ++i) p *= 10;
  return p;
}

}  // namespace

void Window_Message::start_number_input() {
  const Game_Message* m = model();
  if (!m) return;
  number_digits = std::clamp(m->number_digits, 1, 8);
  const int32_t start = Globals::game_variables ? Globals::game_variables->get_Item(m->number_variable_id) : 0;
  // A variable too large for the field is capped and a negative one becomes 0: with three digits,
  // 1250 starts as 999.
  number_value = std::clamp(start, 0, PowerOfTen(number_digits) - 1);
  number_digit = number_digits - 1;
  number_active = true;
  set_cursor_rect(number_rect(number_digit));
}

platform::Rectangle Window_Message::number_rect(int32_t digit) const {
  const Game_Message* m = model();
  const bool face = m && !m->face_name.empty();
  // For a line height of 24 and no face, digit 2 starts at 24 + 40 - 4 = 60.
  const int32_t x = (face ? line_height / 2 + kFaceTextX : line_height) + kDigitWidth * digit;
  return platform::Rectangle(x - 4, line_height / 2 + get_line_y(std::max(line_count, 1)), kDigitWidth, line_height);
}

void Window_Message::input_number() {
  Game_Message* m = model();
  if (!m || !Globals::input) return;
  InputHelper& input = *Globals::input;
  // The leftmost digit has the highest place. In 409, digit 1 has place 10 and reads 409 / 10 % 10
  // = 0.
  const int32_t place = PowerOfTen(number_digits - 1 - number_digit);
  const int32_t digit = number_value / place % 10;
  int32_t turned = digit;
  if (input.multiclick(Command::UP)) {
    turned = (digit + 1) % 10;
  } else if (input.multiclick(Command::DOWN)) {
    // Adding 9 steps back by one without a negative remainder, so 0 turns to 9.
    turned = (digit + 9) % 10;
  } else if (input.multiclick(Command::RIGHT) && number_digits > 1) {
    number_digit = (number_digit + 1) % number_digits;
    if (Globals::sound_manager) Globals::sound_manager->play_cursor();
  } else if (input.multiclick(Command::LEFT) && number_digits > 1) {
    number_digit = (number_digit + number_digits - 1) % number_digits;
    if (Globals::sound_manager) Globals::sound_manager->play_cursor();
  } else if (input.click(Command::ACCEPT)) {
    if (Globals::sound_manager) Globals::sound_manager->play_decision();
    if (Globals::game_variables) Globals::game_variables->set_Item(m->number_variable_id, number_value);
    terminate_message();
    // Leaves before the cursor is placed again, since the input has just ended.
    return;
  }
  if (turned != digit) {
    // Only this digit changes, with no carry: turning the middle 0 of 409 down gives 499.
    number_value += (turned - digit) * place;
    if (Globals::sound_manager) Globals::sound_manager->play_cursor();
  }
  set_cursor_rect(number_rect(number_digit));
}

void Window_Message::terminate_message() {
  number_active = false;
  active = false;
  pause = false;
  set_index(-1);
  if (gold_window) gold_window->close();
  text_items.clear();
  if (Game_Message* m = model()) {
    // The callback is fired before Clear(), while the model still holds the message it belongs to.
    m->fireMainProc();
    m->Clear();
  }
}
