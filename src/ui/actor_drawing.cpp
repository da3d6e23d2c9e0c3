#include "ui/actor_drawing.h"

#include <algorithm>
#include <cstdlib>

#include "app/globals.h"
#include "battle/game_battler.h"
#include "data/state.h"
#include "state/game_temp.h"
#include "ui/window_base.h"

using platform::Color;
using platform::Rectangle;

namespace ActorDrawing {

namespace {

constexpr float kBackDepth = 0.0005f, kFillDepth = 0.001f, kChangeDepth = 0.0015f;

float base_depth(const Window_Base& w) { return w.layer_depth(Window::kBaseLayer); }

void fill(const Window_Base& w, Rectangle r, Color c, float offset) {
  Globals::GraphicHelper_fill_rect(r, c, base_depth(w) + offset);
}

Rectangle shrunk(Rectangle r) { return {r.X + 1, r.Y + 1, r.Width - 2, r.Height - 2}; }

// The background strip and, inside it, the bar `filled` pixels wide from its left or right end.
void draw_bar(Window_Base& w, Rectangle back, int32_t filled, Color c1, Color c2, bool from_right = false) {
  fill(w, back, Window_Base::gauge_back_color(), kBackDepth);
  Rectangle bar = back;
  if (from_right) bar.X = back.X + back.Width - filled;
  bar.Width = filled;
  Globals::GraphicHelper_gradient_fill_rect(shrunk(bar), c1, c2, base_depth(w) + kFillDepth);
}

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
  if (g.displayed == g.value) {
    if (g.change == 0 || g.hidden) return;
    draw_change(w, back, filled, int32_t(float(width) * float(std::abs(g.change)) / m), g.change >= 1, loss,
                gained);
  } else {
    draw_change(w, back, filled, int32_t(float(width) * float(std::abs(g.value - g.displayed)) / m),
                g.displayed < g.value, loss, gained);
  }
}

}  // namespace

Color hp_color(const Game_Battler& b) {
  if (b.get_hp() == 0) return Window_Base::knockout_color();
  if (b.get_hp() < b.get_maxhp() / 4) return Window_Base::crisis_color();
  return Window_Base::normal_color();
}

Color mp_color(const Game_Battler& b) {
  return b.get_mp() < b.get_maxmp() / 4 ? Window_Base::crisis_color() : Window_Base::normal_color();
}

// The battler shows its real values and no pending change until it keeps animated and previewed ones.
GaugeValues hp_values(const Game_Battler& b) { return {b.get_hp(), b.get_hp(), b.get_maxhp(), 0, b.get_hiddenHp()}; }
GaugeValues mp_values(const Game_Battler& b) { return {b.get_mp(), b.get_mp(), b.get_maxmp(), 0, false}; }

Rectangle gauge_rect(const Window_Base& w, int32_t x, int32_t y, int32_t width) {
  return {x + w.home_rect.X - int32_t(w.scroll_origin.X), y + 24 + w.home_rect.Y - int32_t(w.scroll_origin.Y) - 8,
          width, 6};
}

void draw_hp_gauge(Window_Base& w, const GaugeValues& g, int32_t x, int32_t y, int32_t width) {
  const float m = g.maximum < 2 ? 1.0f : float(g.maximum);
  const auto filled = int32_t(float(width) * float(std::min(g.maximum, g.displayed)) / m);
  draw_value_gauge(w, g, gauge_rect(w, x, y, width), filled, m, Window_Base::hp_gauge_color1(),
                   Window_Base::hp_gauge_color2(), Color(255, 0, 0, 255), Color(0, 128, 0, 255));
}

void draw_mp_gauge(Window_Base& w, const GaugeValues& g, int32_t x, int32_t y, int32_t width) {
  const int32_t filled = width * std::min(g.maximum, g.displayed) / std::max(g.maximum, 1);
  GaugeValues shown = g;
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

int32_t state_offset(int32_t k, int32_t n, int32_t width, int32_t frame_count) {
  const int32_t shift = n * kStateSlot > width ? (frame_count / kStateRotationFrames) % n : 0;
  return ((k - shift + n) % n) * kStateSlot;
}

void draw_actor_state(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width) {
  const bool in_battle = Globals::game_temp && Globals::game_temp->get_in_battle();
  std::vector<const RPG::State*> states;
  for (const RPG::State* s : b.get_states()) {
    const bool battle_only = (s->id >= 47 && s->id <= 61) || s->id == 64 || s->id == 65;
    if (!(in_battle && battle_only)) states.push_back(s);
  }
  const auto n = int32_t(states.size());
  for (int32_t k = 0; k < n; ++k) {
    const int32_t offset = state_offset(k, n, width, w.frame_count);
    if (offset >= width) continue;
    w.draw_icon(states[size_t(k)]->icon_index, x + offset, y);
    const int32_t tokens = b.state_power(states[size_t(k)]->id);
    if (tokens >= 2) w.drawNumber(Rectangle(x + offset, y, kStateSlot, kStateSlot), tokens);
  }
  for (int32_t slot = n; slot < 2; ++slot) w.draw_icon(kEmptySlotIcon, x + slot * kStateSlot, y);
}

}  // namespace ActorDrawing
