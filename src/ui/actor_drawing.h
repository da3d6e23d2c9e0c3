#pragma once
// Game state drawn into a window: HP and MP colours, HP, MP and generic gauges with their
// pending-change overlay, and state icons that rotate when they do not fit, with token counts.
// Positions are relative to the window, as for its own text and icons.
#include <cstdint>

#include "platform/math_types.h"

class Game_Battler;
class Window_Base;

namespace ActorDrawing {

constexpr int32_t kEmptySlotIcon = 990;
constexpr int32_t kStateRotationFrames = 90;
constexpr int32_t kStateSlot = 24;

// What a gauge shows: the real value, the value the battle animates toward it, the maximum and a
// pending change that a menu previews.
struct GaugeValues {
  int32_t value = 0;
  int32_t displayed = 0;
  int32_t maximum = 0;
  int32_t change = 0;
  bool hidden = false;
};

platform::Color hp_color(const Game_Battler& b);
platform::Color mp_color(const Game_Battler& b);
GaugeValues hp_values(const Game_Battler& b);
GaugeValues mp_values(const Game_Battler& b);

// The gauge's background strip, 6 high, 8 pixels above the bottom of a 24-pixel line.
platform::Rectangle gauge_rect(const Window_Base& w, int32_t x, int32_t y, int32_t width);
void draw_hp_gauge(Window_Base& w, const GaugeValues& g, int32_t x, int32_t y, int32_t width);
void draw_mp_gauge(Window_Base& w, const GaugeValues& g, int32_t x, int32_t y, int32_t width);
void draw_actor_hp_gauge(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width);
void draw_actor_mp_gauge(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width);
void draw_generic_gauge(Window_Base& w, int32_t x, int32_t y, int32_t width, int32_t maximum, int32_t value,
                        int32_t colour1, int32_t colour2, bool from_right = false, int32_t change = 0);
void draw_actor_state(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width);
// The place of the k-th of n icons in a box of `width`, rotated by the window's frame count.
int32_t state_offset(int32_t k, int32_t n, int32_t width, int32_t frame_count);

}  // namespace ActorDrawing
