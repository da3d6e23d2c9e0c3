#pragma once
// The rows of the battle's lists: 24 high, 26 apart, 6 pixels inside the frame. The lists scroll
// by whole 24-pixel lines, so a row is placed 26 apart from the top row shown rather than from the
// first row: the rows of every page sit where those of the first page do.
#include <cstdint>

#include "ui/window_selectable.h"

namespace BattleListRows {

inline constexpr int32_t kPitch = 26;
inline constexpr int32_t kInset = 6;

inline platform::Rectangle rect(const Window_Selectable& w, int32_t i) {
  const int32_t top = w.get_top_row();
  return {kInset, Window_Base::line_height * top + kPitch * (i - top) + kInset, w.home_rect.Width - 2 * kInset,
          Window_Base::line_height};
}

}  // namespace BattleListRows
