/*
 * Draws HP, MP and generic gauges and rows of state icons into a window. A battler gauge first
 * becomes GaugeValues, is scaled to pixels, and is then stacked as background, fill and change
 * overlay at separate depths. State rows are filtered first and then placed by the window's frame
 * count, so a long row rotates without any stored position. Gauge rectangles include the window's
 * place and scroll, while icons are given window positions.
 */
#include "ui/actor_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/globals.h"
#include "battle/game_battler.h"
#include "data/state.h"
#include "state/game_temp.h"
#include "ui/window_base.h"

using platform::Color;
using platform::Rectangle;

namespace ActorDrawing {

namespace {

// Offsets above the window's base layer. Keep them distinct and increasing, because fill and
// overlay cover parts of the same strip as the background.
constexpr float kBackDepth = 0.0005f, kFillDepth = 0.001f, kChangeDepth = 0.0015f;

float base_depth(const Window_Base& w) { return w.layer_depth(Window::kBaseLayer); }

void fill(const Window_Base& w, Rectangle r, Color c, float offset) {
  Globals::GraphicHelper_fill_rect(r, c, base_depth(w) + offset);
}

// Leaves one pixel of background visible on each side: a 100 by 6 strip holds a 98 by 4 bar.
Rectangle shrunk(Rectangle r) { return {r.X + 1, r.Y + 1, r.Width - 2, r.Height - 2}; }

// The background strip and, inside it, the bar `filled` pixels wide from its left or right end.
void draw_bar(Window_Base& w, Rectangle back, int32_t filled, Color c1, Color c2, bool from_right = false) {
  fill(w, back, Window_Base::gauge_back_color(), kBackDepth);
  Rectangle bar = back;
  // Moves the bar so that both right ends meet: a strip at 100, 80 wide with 30 filled, has its
  // bar start at 150.
  if (from_right) bar.X = back.X + back.Width - filled;
  bar.Width = filled;
  Globals::GraphicHelper_gradient_fill_rect(shrunk(bar), c1, c2, base_depth(w) + kFillDepth);
}

// The overlay starts at the end of the fill for a gain and reaches back into it for a loss. With
// 60 filled and v = 15, a gain covers pixels 60 to 75 and a loss 45 to 60. It keeps the full
// height of the strip.
void draw_change(Window_Base& w, Rectangle back, int32_t filled, int32_t v, bool gain, Color loss, Color gained) {
  if (v <= 0) return;
  Rectangle r = back;
  r.X += gain ? filled : filled - v;
  r.Width = v;
  fill(w, r, gain ? gained : loss, kChangeDepth);
}

void draw_value_gauge(Window_Base& w, const GaugeValues& g, Rectangle back, int32_t filled, float m, Color c1, Color c2,
                      Color loss, Color gained) {
  draw_bar(w, back, filled, c1, c2);
  const int32_t width = back.Width;
  // A settled gauge previews the pending change; a moving one shows the distance still to animate,
  // and the pending change has to wait.
  if (g.displayed == g.value) {
    if (g.change == 0 || g.hidden) return;
    draw_change(w, back, filled, int32_t(float(width) * float(std::abs(g.change)) / m), g.change >= 1, loss,
                gained);
  } else {
    // With width 120, maximum 100, displayed 40 and value 70, the fill is 48 and the gain covers
    // 48 to 84. With the two values swapped, the same pixels are drawn as a loss.
    draw_change(w, back, filled, int32_t(float(width) * float(std::abs(g.value - g.displayed)) / m),
                g.displayed < g.value, loss, gained);
  }
}

}  // namespace

// Zero is tested first, since it would otherwise count as crisis. The quarter is an integer
// division: with a maximum of 50 the limit is 12, so 11 is crisis and 12 is normal.
Color hp_color(const Game_Battler& b) {
  if (b.get_hp() == 0) return Window_Base::knockout_color();
  if (b.get_hp() < b.get_maxhp() / 4) return Window_Base::crisis_color();
  return Window_Base::normal_color();
}

// There is no knockout colour for MP: 0 of 40 is crisis. With a maximum below 4 the quarter is 0,
// so even 0 stays normal.
Color mp_color(const Game_Battler& b) {
  return b.get_mp() < b.get_maxmp() / 4 ? Window_Base::crisis_color() : Window_Base::normal_color();
}

// A displayed value of -1 has not been animated yet: the gauge shows the real value.
GaugeValues hp_values(const Game_Battler& b) {
  const int32_t shown = b.shown_hp < 0 ? b.get_hp() : b.shown_hp;
  return {b.get_hp(), shown, b.get_maxhp(), b.planned_hp_change, b.get_hiddenHp()};
}

GaugeValues mp_values(const Game_Battler& b) {
  const int32_t shown = b.shown_mp < 0 ? b.get_mp() : b.shown_mp;
  return {b.get_mp(), shown, b.get_maxmp(), b.planned_mp_change, false};
}

// Converts a window position to the place drawn on: x 8 in a window at 200 scrolled by 10 gives
// 198. The strip starts 16 pixels below y.
Rectangle gauge_rect(const Window_Base& w, int32_t x, int32_t y, int32_t width) {
  return {x + w.home_rect.X - int32_t(w.scroll_origin.X), y + 24 + w.home_rect.Y - int32_t(w.scroll_origin.Y) - 8,
          width, 6};
}

void draw_hp_gauge(Window_Base& w, const GaugeValues& g, int32_t x, int32_t y, int32_t width) {
  // Maxima below 2 divide by 1, which avoids a division by zero. The smaller of maximum and
  // displayed value keeps the fill within the strip: 150 of 100 fills it exactly.
  const float m = g.maximum < 2 ? 1.0f : float(g.maximum);
  const auto filled = int32_t(float(width) * float(std::min(g.maximum, g.displayed)) / m);
  draw_value_gauge(w, g, gauge_rect(w, x, y, width), filled, m, Window_Base::hp_gauge_color1(),
                   Window_Base::hp_gauge_color2(), Color(255, 0, 0, 255), Color(0, 128, 0, 255));
}

void draw_mp_gauge(Window_Base& w, const GaugeValues& g, int32_t x, int32_t y, int32_t width) {
  // Multiplying before the integer division keeps the precision: width 120 with 45 of 70 gives 77,
  // while dividing first would give 0.
  const int32_t filled = width * std::min(g.maximum, g.displayed) / std::max(g.maximum, 1);
  GaugeValues shown = g;
  // Cleared on a copy, so that values marked hidden still get their change preview here.
  shown.hidden = false;
  draw_value_gauge(w, shown, gauge_rect(w, x, y, width), filled, float(std::max(g.maximum, 1)),
                   Window_Base::mp_gauge_color1(), Window_Base::mp_gauge_color2(), Color(255, 160, 122, 255),
                   Color(255, 140, 0, 255));
}

void draw_actor_hp_gauge(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width) {
  draw_hp_gauge(w, hp_values(b), x, y, width);
}

void draw_actor_mp_gauge(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width) {
  draw_mp_gauge(w, mp_values(b), x, y, width);
}

void draw_generic_gauge(Window_Base& w, int32_t x, int32_t y, int32_t width, int32_t maximum, int32_t value,
                        int32_t colour1, int32_t colour2, bool from_right, int32_t change) {
  const Rectangle back = gauge_rect(w, x, y, width);
  // Scales by whichever is larger, so a value above the maximum gives a full bar, not an overlong
  // one: 150 of 100 is drawn as 150 of 150.
  const int32_t top = std::max(maximum, value);
  const float m = top < 2 ? 1.0f : float(top);
  const auto filled = int32_t(float(width * value) / m);
  draw_bar(w, back, filled, Window_Base::text_color(colour1), Window_Base::text_color(colour2), from_right);
  if (change == 0) return;
  const auto v = int32_t(float(width * std::abs(change)) / m);
  Rectangle r = back;
  r.Width = v;
  const int32_t end = from_right ? back.X : back.X + filled;
  r.X = change >= 1 ? end : end - v;
  fill(w, r, change >= 1 ? Color(0, 128, 0, 255) : Color(255, 0, 0, 255), kChangeDepth);
}

// Moves on one entry every 90 frames: with 5 entries, 3 slots and frame 200, the start is 2. An
// empty list never reaches the modulo as long as slots is not negative.
int32_t rotation_start(int32_t n, int32_t slots, int32_t frame_count) {
  return slots < n ? (frame_count / kStateRotationFrames) % n : 0;
}

int32_t state_offset(int32_t k, int32_t n, int32_t width, int32_t frame_count) {
  const int32_t shift = n * kStateSlot > width ? (frame_count / kStateRotationFrames) % n : 0;
  // Adding n keeps the dividend from going negative. With 5 icons in 72 pixels at frame 90 the
  // shift is 1: icon 1 moves to offset 0 and icon 0 to 96, outside the box. The function still
  // returns such offsets, so the caller must skip them. n must not be 0.
  return ((k - shift + n) % n) * kStateSlot;
}

std::vector<const RPG::State*> shown_states(const Game_Battler& b, bool keep_rest,
                                            const std::function<bool(const RPG::State&)>& keep) {
  // Without a temporary state this counts as out of battle, and then no state is dropped by its
  // id.
  const bool in_battle = Globals::game_temp && Globals::game_temp->get_in_battle();
  std::vector<const RPG::State*> states;
  for (const RPG::State* s : b.get_states()) {
    const bool resistance = s->id >= Game_Battler::kFirstResistanceState && s->id <= Game_Battler::kLastResistanceState;
    const bool rest = s->id == Game_Battler::kRestState || s->id == Game_Battler::kBlessedRestState;
    if (in_battle && (resistance || (rest && !keep_rest))) continue;
    // An empty function means no filter; calling it would throw, hence the test before the call.
    if (!keep || keep(*s)) states.push_back(s);
  }
  return states;
}

namespace {

// The icons rotate one place every 90 updates when they do not fit the width.
void draw_state_icons(Window_Base& w, const Game_Battler& b, const std::vector<const RPG::State*>& states, int32_t x,
                      int32_t y, int32_t width) {
  const auto n = int32_t(states.size());
  for (int32_t k = 0; k < n; ++k) {
    const int32_t offset = state_offset(k, n, width, w.frame_count);
    // Skips icons that start beyond the box until rotation brings them in. One that starts inside
    // is drawn whole: in 60 pixels, offset 48 still shows.
    if (offset >= width) continue;
    w.draw_icon(states[size_t(k)]->icon_index, x + offset, y);
    draw_state_tokens(w, b, x, y, offset, *states[size_t(k)]);
  }
}

}  // namespace

void draw_actor_state(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width) {
  const auto states = shown_states(b, false, nullptr);
  draw_state_icons(w, b, states, x, y, width);
  // Pads to two slots. A single state always has offset 0, so the empty icon beside it cannot
  // cover it.
  for (auto slot = int32_t(states.size()); slot < 2; ++slot) w.draw_icon(kEmptySlotIcon, x + slot * kStateSlot, y);
}

void draw_actor_state_Param(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width,
                            int32_t param) {
  const auto changes = [param](const RPG::State& s) {
    return std::find(s.param_list.begin(), s.param_list.end(), param) != s.param_list.end();
  };
  // Rest states are kept, unlike in draw_actor_state, so one that changes this parameter shows
  // during battle too.
  draw_state_icons(w, b, shown_states(b, true, changes), x, y, width);
}

void draw_actor_state_ResWeak(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width,
                              int32_t element) {
  const auto affects = [element](const RPG::State& s) {
    return std::any_of(s.element_list.begin(), s.element_list.end(),
                       [element](int32_t e) { return e == element + 1 || e == -(element + 1); });
  };
  draw_state_icons(w, b, shown_states(b, true, affects), x, y, width);
}

void draw_state_tokens(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t offset,
                       const RPG::State& s) {
  const int32_t tokens = b.state_power(s.id);
  if (tokens < 2) return;
  // drawNumber places x on the screen and y in the window: put the count where the icon went.
  const platform::Point scroll(int32_t(w.scroll_origin.X), int32_t(w.scroll_origin.Y));
  w.drawNumber(Rectangle(x + offset + w.home_rect.X + w.text_offset.X - scroll.X, y + w.text_offset.Y - scroll.Y,
                         kStateSlot, kStateSlot),
               tokens);
}

// Moves the caller's rectangle by slots times step whatever the number of pairs, so a following
// set can continue from it: 3 slots of 24 advance it by 72, even when the list is empty.
void draw_stateset(Window_Base& w, Rectangle& r, int32_t step, const std::vector<StateCount>& pairs, int32_t slots) {
  const auto n = int32_t(pairs.size());
  const int32_t start = rotation_start(n, slots, w.frame_count);
  const int32_t shown = std::min(n, slots);
  for (int32_t k = 0; k < shown; ++k) {
    drawState(w, r, pairs[size_t((start + k) % n)]);
    r.X += step;
  }
  for (int32_t k = shown; k < slots; ++k) {
    w.draw_icon(kEmptySlotIcon, r.X, r.Y);
    r.X += step;
  }
}

void drawState(Window_Base& w, const Rectangle& r, const StateCount& pair) {
  // Ids start at 1. Id 0 wraps to a huge index and fails the range test, so an unknown state draws
  // nothing, though draw_stateset still moves past its slot.
  const auto index = size_t(pair.first - 1);
  if (index >= Globals::data_states.size() || !Globals::data_states[index]) return;
  w.draw_icon(Globals::data_states[index]->icon_index, r.X, r.Y);
  if (pair.second >= 2) w.drawNumber(r, pair.second);
}

}  // namespace ActorDrawing
