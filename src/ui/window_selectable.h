#pragma once
// A window of items in rows and columns with a selected index, a cursor that follows it, scrolling
// by whole rows, paging, a scrollbar and continuation arrows, moved by the direction and page
// commands. The owner reads index and cursor_moved and decides what a selection means.
#include <cstdint>

#include "ui/window_base.h"

class Window_Selectable : public Window_Base {
 public:
  static constexpr int32_t kDefaultSpacing = 32;
  // The cursor sits 12 pixels inside the frame; lists start 16 pixels in and end 16 before the bottom.
  static constexpr int32_t kItemInset = 12;
  static constexpr int32_t kPageMargin = 32;
  // selection_frames wraps at this.
  static constexpr int32_t kSelectionFramesPeriod = 6000;

  Window_Selectable();

  void initialize(const platform::Rectangle& r) override;
  virtual void initialize(const platform::Rectangle& r, int32_t spacing);
  void Update() override;
  void Draw() override;

  int32_t get_index() const { return index_; }
  // Stores the index; 0 or more also moves the cursor, refreshes the help and restarts sliding texts.
  void set_index(int32_t value);

  int32_t row_max() const;
  int32_t get_item_rows() const { return row_max(); }
  int32_t get_top_row() const;
  void set_top_row(int32_t row);
  virtual int32_t page_row_max() const;
  int32_t page_item_max() const { return column_max * page_row_max(); }
  int32_t get_bottom_row() const { return get_top_row() + page_row_max() - 1; }
  void set_bottom_row(int32_t row) { set_top_row(row - page_row_max() + 1); }

  // Item i relative to the window's top-left, unscrolled.
  virtual platform::Rectangle item_rect(int32_t i) const;
  // Whether a row at r lies inside the scrolled window (rows outside are not drawn).
  bool row_visible(const platform::Rectangle& r) const;
  bool cursor_movable() const;
  virtual void cursor_down(bool wrap);
  virtual void cursor_up(bool wrap);
  virtual void cursor_right(bool wrap);
  virtual void cursor_left(bool wrap);
  void cursor_pagedown();
  void cursor_pageup();
  virtual void update_cursor();
  virtual void update_help() {}
  void call_update_help();
  void DisegnaFrecce(int32_t total_rows, int32_t page_rows, int32_t top_row);

  // Window whose text update_help writes.
  Window_Base* help_window = nullptr;
  int32_t item_max = -1;
  int32_t column_max = 1;
  int32_t spacing = kDefaultSpacing;
  // Set by the battle for lists it is not using: input is ignored.
  bool cursor_locked = false;
  // A held direction repeats; otherwise only fresh presses move.
  bool hold_moves = true;
  // Set when input changed the index; the owner clears it.
  bool cursor_moved = false;
  bool paging_disabled = false;
  int32_t selection_frames = 0;

 protected:
  // Whether the continuation arrows are drawn over the list.
  virtual bool shows_continuation_arrows() const { return true; }

 private:
  void index_changed();
  // Moves the cursor by this frame's direction and page commands.
  void update_input();

  int32_t index_ = -1;
};
