/*
 * Runs an on-screen keyboard whose output is a queue of key texts. Update first lets the base
 * window and UpdateTouch move the cursor or set pressed, then passes the selected key's text to
 * Process. Process either changes page or page_locked, or pushes the text to key_queue. Drawing,
 * touch and cursor moves share one numbering, row times 15 plus column, so an index means the same
 * place on both pages.
 */
#include "ui/window_virtual_keyboard.h"

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "util/ext_generic.h"

using platform::Rectangle;

namespace {

// Each key's text is drawn in a line this high, centred in the key.
constexpr int32_t kKeyTextHeight = 24;

// Language "it" with suffix "_small" finds "it_small"; a language without a layout gets the
// fallback, which must exist because at() throws otherwise.
std::vector<std::string> PageOf(const std::map<std::string, std::vector<std::string>>& layouts,
                                const std::string& language, const char* suffix, const char* fallback) {
  const auto found = layouts.find(language + suffix);
  return found != layouts.end() ? found->second : layouts.at(fallback);
}

}  // namespace

Window_VirtualKeyboard::Window_VirtualKeyboard() : layouts(BuildLayouts()) {
  const std::string language = Ext_Generic::ToLowerInvariant(RPG::Preferences::get_active_language_string());
  pages[0] = PageOf(layouts, language, kFirstPageSuffix, kFirstDefaultLayout);
  pages[1] = PageOf(layouts, language, kSecondPageSuffix, kSecondDefaultLayout);
  const int32_t room = Globals::screen_width - 2 * kCursorBorder;
  // Below 720 the keys share the room, so 600 gives 40 pixel keys; at 720 a fifteenth is already
  // 48, so the size doesn't jump.
  cell_width = cell_height = room < kLargeScreenWidth ? room / kColumns : kLargeKey;
  // The grid with no margins gives the window's size; the margins then centre it.
  const Rectangle last = item_rect(kKeyCount - 1);
  // item_rect needs the cell size set and the margins still zero here: with 48 pixel keys, key 59
  // starts at 672, 144 and the grid measures 720 by 192.
  initialize(Rectangle(0, 0, last.X + last.Width + 2 * kCursorBorder, last.Y + last.Height + 2 * kCursorBorder),
             kKeySpacing);
  active = true;
  column_max = kColumns;
  item_max = kKeyCount;
  margin_x = (home_rect.Width - (last.X + last.Width)) / 2;
  margin_y = (home_rect.Height - (last.Y + last.Height)) / 2;
  set_index(0);
  // Stays set until Dispose clears it.
  if (Globals::input) Globals::input->joypadDisabled = true;
}

std::string Window_VirtualKeyboard::get_character() const {
  const int32_t i = get_index();
  if (i < 0 || i >= kKeyCount) return "";
  return pages[size_t(page)][size_t(i)];
}

void Window_VirtualKeyboard::cursor_down(bool wrap) {
  // Wrapping keeps the column: from key 50, 65 modulo 60 gives key 5.
  if (wrap || get_index() < kKeyCount - kColumns) set_index((get_index() + kColumns) % kKeyCount);
}

void Window_VirtualKeyboard::cursor_up(bool wrap) {
  if (wrap || get_index() >= kColumns) set_index((get_index() + kKeyCount - kColumns) % kKeyCount);
}

void Window_VirtualKeyboard::cursor_right(bool wrap) {
  if (get_index() % kColumns < kColumns - 1)
    set_index(get_index() + 1);
  else if (wrap)
    set_index(get_index() - (kColumns - 1));
}

void Window_VirtualKeyboard::cursor_left(bool wrap) {
  if (get_index() % kColumns >= 1)
    set_index(get_index() - 1);
  else if (wrap)
    set_index(get_index() + kColumns - 1);
}

Rectangle Window_VirtualKeyboard::item_rect(int32_t i) const {
  return {margin_x + cell_width * (i % kColumns), margin_y + cell_height * (i / kColumns), cell_width, cell_height};
}

void Window_VirtualKeyboard::Update() {
  Window_Selectable::Update();
  UpdateTouch();
  // Accept and a touch in the same frame still press the key once.
  if ((Globals::input && Globals::input->click(Command::ACCEPT)) || pressed) Process(get_character());
  pressed = false;
}

void Window_VirtualKeyboard::UpdateTouch() {
  if (!Globals::input || cell_width <= 0) return;
  for (const platform::TouchLocation& touch : Globals::input->touches) {
    if (touch.State == platform::TouchLocationState::Invalid) continue;
    const platform::Vector2 p = platform::Transform(touch.Position, Globals::input_matrix);
    const auto x = static_cast<int32_t>(p.X), y = static_cast<int32_t>(p.Y);
    const int32_t row = (y - home_rect.Y - contents_rect.Y - kFrameBorder) / cell_height;
    const int32_t column = (x - home_rect.X - contents_rect.X) / cell_width;
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) continue;
    const int32_t key = column + row * kColumns;
    // A touch on another key only selects it and ends the pass; the key is pressed when a later
    // pass finds the touch released over it.
    if (key != get_index()) {
      set_index(key);
      cursor_moved = true;
      return;
    }
    if (touch.State == platform::TouchLocationState::Released) pressed = true;
  }
}

void Window_VirtualKeyboard::Process(const std::string& key) {
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_cursor();
  const std::string lower = Ext_Generic::ToLowerInvariant(key);
  if (lower == Ext_Generic::ToLowerInvariant(kLockKey)) {
    page = 1 - page;
    // page_locked matters only on page 1, and both ways in set it, so a stale value on page 0 does
    // no harm.
    if (page == 1) page_locked = true;
  } else if (lower == Ext_Generic::ToLowerInvariant(kShiftKey)) {
    page = 1 - page;
    page_locked = false;
  } else {
    // Any key but Shift and Lock uses up a shifted page, Back and the arrows included.
    if (page == 1 && !page_locked) page = 0;
    key_queue.push(key);
  }
}

void Window_VirtualKeyboard::Draw() {
  Window_Selectable::Draw();
  const std::vector<std::string>& keys = pages[size_t(page)];
  for (int32_t i = 0; i < kKeyCount; ++i) {
    const Rectangle r = item_rect(i);
    draw_text_now(r.X, r.Y + (r.Height - kKeyTextHeight) / 2, r.Width, kKeyTextHeight, keys[size_t(i)], 1, 1.0f);
  }
}

void Window_VirtualKeyboard::Dispose() {
  if (Globals::input) Globals::input->joypadDisabled = false;
  Window_Selectable::Dispose();
}
