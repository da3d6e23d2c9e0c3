/*
 * Keeps a selected index over a grid of items and derives the cursor rectangle and the scroll
 * position from it. Update reads the direction and page commands, which move the index through
 * set_index; that places the cursor, refreshes the help and restarts selection_frames. The top row
 * has no field of its own: it is read back from scroll_origin.Y, which set_top_row sets in whole
 * rows.
 */
#include "ui/window_selectable.h"

#include <algorithm>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "data/sound_manager.h"

Window_Selectable::Window_Selectable() = default;

void Window_Selectable::initialize(const platform::Rectangle& r) { initialize(r, kDefaultSpacing); }

void Window_Selectable::initialize(const platform::Rectangle& r, int32_t spacing_) {
  Window_Base::initialize(r);
  // Index -1 keeps cursor_movable false until the owner has filled the list and set an index.
  item_max = -1;
  column_max = 1;
  index_ = -1;
  spacing = spacing_;
}

bool Window_Selectable::row_visible(const platform::Rectangle& r) const {
  // After a scroll by whole rows the remainder is 0. With a line_height of 24 and a scroll of 48,
  // row 2 at 60 lands on 12 and counts, while row 1 at 36 lands on -12 and does not.
  const auto oy = static_cast<int32_t>(scroll_origin.Y);
  return r.Y - oy + oy % line_height >= 1 && r.Y + r.Height - oy + oy % line_height < home_rect.Height;
}

void Window_Selectable::set_index(int32_t value) {
  index_ = value;
  if (value >= 0) index_changed();
}

void Window_Selectable::index_changed() {
  update_cursor();
  call_update_help();
  selection_frames = 0;
}

// Rounds up: 5 items in 2 columns make (5 + 1) / 2 = 3 rows.
int32_t Window_Selectable::row_max() const { return (item_max + column_max - 1) / column_max; }

int32_t Window_Selectable::get_top_row() const { return static_cast<int32_t>(scroll_origin.Y) / line_height; }

void Window_Selectable::set_top_row(int32_t row) {
  row = std::max(row, 0);
  // The last row may become the top one. With 0 items the limit is -1, which scrolls to 0.
  if (row > row_max() - 1) row = row_max() - 1;
  scroll_origin.Y = row == -1 ? 0.0f : float(row * line_height);
}

int32_t Window_Selectable::page_row_max() const { return (home_rect.Height - kPageMargin) / line_height; }

platform::Rectangle Window_Selectable::item_rect(int32_t i) const {
  // Columns and the gaps between them fill the contents: a width of 256 with spacing 32 and 2
  // columns gives (256 + 32) / 2 - 32 = 112, so item 3 starts at 144 + 12 = 156.
  const int32_t width = (contents_rect.Width + spacing) / column_max - spacing;
  return {(i % column_max) * (width + spacing) + kItemInset, line_height * (i / column_max) + kItemInset, width,
          line_height};
}

bool Window_Selectable::cursor_movable() const {
  return visible && active && index_ >= 0 && index_ <= item_max && item_max != 0 && !opening && !closing &&
         !cursor_locked;
}

void Window_Selectable::cursor_down(bool wrap) {
  if (item_max <= 0) return;
  // Several columns do not wrap: of 5 items in 2 columns, index 2 goes to 4 and index 3 stays.
  if (index_ < item_max - column_max || (wrap && column_max == 1)) set_index((index_ + column_max) % item_max);
}

void Window_Selectable::cursor_up(bool wrap) {
  if (item_max <= 0) return;
  if (index_ >= column_max || (wrap && column_max == 1))
    set_index((index_ - column_max + item_max) % item_max);
}

void Window_Selectable::cursor_right(bool wrap) {
  if (item_max <= 0) return;
  if (column_max < 2) return;
  if (index_ < item_max - 1 || (wrap && page_row_max() == 1)) set_index((index_ + 1) % item_max);
}

void Window_Selectable::cursor_left(bool wrap) {
  if (item_max <= 0) return;
  if (column_max < 2) return;
  if (index_ > 0 || (wrap && page_row_max() == 1)) set_index((index_ - 1 + item_max) % item_max);
}

void Window_Selectable::cursor_pagedown() {
  if (get_top_row() + page_row_max() >= row_max()) return;
  // set_index may scroll before the top row is read again. In one column of 10 with 4 rows to a
  // page, index 0 goes to 4 and the top row to 1, then 5; the update_cursor that ends Update
  // brings it back to 4.
  set_index(std::min(index_ + page_row_max() * column_max, item_max - 1));
  set_top_row(get_top_row() + page_row_max());
}

void Window_Selectable::cursor_pageup() {
  if (get_top_row() <= 0) return;
  set_index(std::max(index_ - page_row_max() * column_max, 0));
  set_top_row(get_top_row() - page_row_max());
}

void Window_Selectable::update_cursor() {
  if (index_ < 0) {
    set_cursor_Width(0);
    set_cursor_Height(0);
    return;
  }
  const int32_t row = index_ / column_max;
  if (row < get_top_row()) set_top_row(row);
  if (row > get_bottom_row()) set_top_row(row - page_row_max() + 1);
  const platform::Rectangle r = item_rect(index_);
  set_cursor_rect({r.X, r.Y - static_cast<int32_t>(scroll_origin.Y), r.Width, r.Height});
}

void Window_Selectable::call_update_help() {
  if (active && help_window) update_help();
}

void Window_Selectable::Update() {
  selection_frames = (selection_frames + 1) % kSelectionFramesPeriod;
  const int32_t before = index_;
  Window_Base::Update();
  if (cursor_movable()) {
    update_input();
    // A move that ends on the same index, such as a wrap in a list of one, is silent.
    if (index_ != before) {
      if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_cursor();
      cursor_moved = true;
    }
  }
  update_cursor();
  call_update_help();
}

void Window_Selectable::update_input() {
  InputHelper* input = Globals::input.get();
  if (!input) return;
  // With held moves a pressed direction moves one list per repeat of the input's counter; a fresh
  // press may wrap around, a held one stops at the ends.
  const auto direction = [&](const Command& c) { return hold_moves ? input->multiclick(c) : input->click(c); };
  const auto wrap = [&](const Command& c) { return !hold_moves || input->click(c); };
  if (direction(Command::DOWN))
    cursor_down(wrap(Command::DOWN));
  else if (direction(Command::UP))
    cursor_up(wrap(Command::UP));
  else if (direction(Command::RIGHT))
    cursor_right(wrap(Command::RIGHT));
  else if (direction(Command::LEFT))
    cursor_left(wrap(Command::LEFT));
  if (paging_disabled) return;
  if (input->click(Command::PAGERIGHT))
    cursor_pagedown();
  else if (input->click(Command::PAGELEFT))
    cursor_pageup();
}

void Window_Selectable::Draw() {
  DrawBackGround();
  DrawText();
  const int32_t page_rows = page_row_max();
  if (page_rows > 0)
    draw_scrollbar(home_rect.X, home_rect.Y, get_item_rows(), page_rows, get_top_row(),
                   get_current_rectangle().Height - 6);
  if (page_rows >= 1 && shows_continuation_arrows()) DisegnaFrecce(get_item_rows(), page_rows, get_top_row());
}

void Window_Selectable::DisegnaFrecce(int32_t total_rows, int32_t page_rows, int32_t top_row) {
  // Bit 1 stands for rows above and bit 2 for rows below: with 10 rows and 4 to a page, top row 3
  // gives 3 and top row 6 gives 1.
  draw_continuation_arrow((top_row > 0 ? 1 : 0) | (top_row + page_rows < total_rows ? 2 : 0));
}
