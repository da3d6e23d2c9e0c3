/*
 * Draws how much a unit has of its resources, either several kinds in a compact grid or one kind
 * with a gauge. Both ways read the counts through shown_unit, at the time of drawing.
 */
#include "battle_ui/window_resources.h"

#include <string>

#include "app/globals.h"
#include "state/game_party.h"
#include "ui/actor_drawing.h"

Window_Resources::Window_Resources(int32_t x, int32_t y, int32_t width, int32_t height) {
  kind = kAllKinds;
  initialize(x, y, width, height);
  extra = 0;
}

void Window_Resources::initialize(int32_t x, int32_t y, int32_t width, int32_t height) {
  Window_Base::initialize(platform::Rectangle(x, y, width, height));
}

Game_Unit* Window_Resources::shown_unit() const {
  // A unit set on the window goes before the party. The result can still be null, and the drawing
  // methods then show 0.
  if (unit) return unit;
  return Globals::game_party.get();
}

void Window_Resources::Draw() {
  Window_Base::Draw();
  if (!visible) return;
  if (kind == kAllKinds) {
    // Kinds 1 to 4 fill two rows of two and kind 6 gets a wide third row. At width 272, x0 is 100
    // and the wide box 224, so the right column and the last row both end at 260.
    const int32_t x0 = home_rect.Width / 2 - 36;
    draw_resource_compact(x0, 1, 0);
    draw_resource_compact(x0, 2, 1);
    draw_resource_compact(x0, 3, 2);
    draw_resource_compact(x0, 4, 3);
    draw_resource_compact(2 * x0 + 24, 6, 4);
  } else {
    draw_resource(home_rect.Width - 42, kind, 0);
  }
}

void Window_Resources::draw_resource_compact(int32_t width, int32_t k, int32_t pos) {
  // pos counts across and then down: 3 is the right column of the second row.
  const int32_t cx = (home_rect.Width / 2 - 12) * (pos % 2);
  const int32_t ry = (pos / 2) * kCompactRowHeight;
  draw_icon(kIconBase + k, cx + 12, ry + 12);
  const Game_Unit* u = shown_unit();
  font_color = normal_color();
  draw_text_now(cx + 36, ry + 12, width, 8, std::to_string(u ? u->resource_count(k) : 0), 2);
}

void Window_Resources::draw_resource(int32_t width, int32_t k, int32_t pos) {
  // The colour tables are indexed by k - 1, so a kind outside the range must stop here.
  if (k < 1 || k > kKindCount) return;
  const int32_t t = line_height / 6 + (pos / 2) * line_height;
  draw_icon(kIconBase + k, 6, t);
  const Game_Unit* u = shown_unit();
  const int32_t count = u ? u->resource_count(k) : 0;
  ActorDrawing::draw_generic_gauge(*this, 32, t, width, u ? u->resource_max(k) : 0, count,
                                   Game_Party::resource_colors1[size_t(k - 1)],
                                   Game_Party::resource_colors2[size_t(k - 1)]);
  font_color = normal_color();
  draw_text_now(30, t, width, 8, std::to_string(count), 2, 1.0f);
}
