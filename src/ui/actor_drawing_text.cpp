// Names, class, faces and walking graphics of battlers, HP and MP as numbers beside their gauges,
// and the parameter lines of status and level-up pages.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "battle/game_battler.h"
#include "data/actor.h"
#include "data/cache.h"
#include "data/class.h"
#include "platform/texture.h"
#include "state/game_actor.h"
#include "ui/actor_drawing.h"
#include "ui/window_base.h"

using platform::Color;
using platform::Rectangle;

namespace ActorDrawing {

namespace {

constexpr int32_t kLabelWidth = 30;
constexpr int32_t kNumberWidth = 44;
constexpr int32_t kSeparatorWidth = 11;
constexpr int32_t kCharacterCell = 32;
// Larger than the gauge offsets, which keeps the walking graphic at a depth of its own.
constexpr float kCharacterLift = 0.003f;
const Color kLevelUpColor(64, 255, 64, 255);
constexpr int32_t kLevelUpLabelWidth = 100;

// Leaves the font colour changed, so later text that sets none inherits it.
void draw_in(Window_Base& w, Color c, int32_t x, int32_t y, int32_t width, const std::string& text,
             int32_t align = 0) {
  w.font_color = c;
  w.draw_text_now(x, y, width, Window_Base::line_height, text, align);
}

// Label, gauge and numbers: the whole "current / maximum" from 120 pixels, the current alone below.
void draw_value(Window_Base& w, const GaugeValues& g, const std::string& label, Color value_color, int32_t x,
                int32_t y, int32_t width) {
  draw_in(w, Window_Base::system_color(), x, y, kLabelWidth, label);
  const auto [current, maximum] = value_texts(g);
  const int32_t right = x + width;
  if (width >= kValueWidth) {
    // The three boxes touch: 44 for the current value, 11 for the separator and 44 for the maximum
    // make 99, and the last two make 55. Change the offsets together with the widths.
    draw_in(w, value_color, right - 99, y, kNumberWidth, current, 2);
    draw_in(w, Window_Base::normal_color(), right - 55, y, kSeparatorWidth, kSeparatorMark, 2);
    draw_in(w, Window_Base::normal_color(), right - kNumberWidth, y, kNumberWidth, maximum, 2);
  } else {
    draw_in(w, value_color, right - kNumberWidth, y, kNumberWidth, current, 2);
  }
}

}  // namespace

void draw_actor_name(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width) {
  draw_in(w, hp_color(b), x, y, width, b.get_name());
}

void draw_actor_class(Window_Base& w, const Game_Actor& a, int32_t x, int32_t y) {
  const auto index = size_t(a.get_class_id() - 1);
  // The id is tested as well as the index, because id 0 would wrap to a huge number. A class
  // without a record draws nothing.
  if (a.get_class_id() < 1 || index >= Globals::data_classes.size() || !Globals::data_classes[index]) return;
  draw_in(w, Window_Base::normal_color(), x, y, kNameWidth, Globals::data_classes[index]->name);
}

void draw_actor_face(Window_Base& w, const RPG::Actor& a, int32_t x, int32_t y, int32_t size) {
  w.draw_face(a.face_name, a.face_index, x, y, size, false);
}

void draw_actor_face_to_rect(Window_Base& w, const RPG::Actor& a, const Rectangle& r) {
  // This overload is given the index plus one, where the one taking a size gets it unchanged, so
  // the two calls are not interchangeable. The rectangle must already include the window's place.
  w.draw_face(a.face_name, a.face_index + 1, r);
}

void draw_actor_character(Window_Base& w, const Game_Actor& a, int32_t x, int32_t y) {
  // Affects only text drawn later, since the graphic itself is drawn in white. It is set even when
  // the sheet is missing.
  w.font_color = hp_color(a);
  bool from_battlers = false;
  const auto sheet = RPG::Cache::Character(a.character_name, from_battlers);
  if (!sheet || !Globals::sprite_batch) return;
  const int32_t index = a.character_index;
  // Each character takes 96 by 128 pixels, four to a row. The extra 32 picks the middle of three
  // columns, in the top row: index 5 reads from (128, 128).
  const Rectangle source((index % 4) * 96 + kCharacterCell, (index / 4) * 128, kCharacterCell, kCharacterCell);
  const Rectangle dest(x + w.home_rect.X, y + w.home_rect.Y, kCharacterCell, kCharacterCell);
  Globals::sprite_batch->Draw(sheet.get(), dest, source, Color::White(), 0, platform::Vector2(),
                              platform::SpriteEffects_None, w.layer_depth(Window::kBaseLayer) + kCharacterLift);
}

// Uses the real value, not the displayed one, so the number is already final while the gauge still
// animates toward it.
std::pair<std::string, std::string> value_texts(const GaugeValues& g) {
  if (g.hidden) return {kHiddenValueMark, kHiddenValueMark};
  return {std::to_string(g.value), std::to_string(g.maximum)};
}

void draw_actor_hp(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width) {
  // One set of values feeds both gauge and numbers, so they agree on hiding and on the maximum.
  const GaugeValues g = hp_values(b);
  draw_hp_gauge(w, g, x, y, width);
  draw_value(w, g, Vocab::hp_label, hp_color(b), x, y, width);
}

void draw_actor_mp(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width) {
  const GaugeValues g = mp_values(b);
  draw_mp_gauge(w, g, x, y, width);
  draw_value(w, g, Vocab::mp_label, mp_color(b), x, y, width);
}

std::string change_text(int32_t value, int32_t change) {
  if (change == 0) return std::to_string(value);
  // The mark supplies the sign, so the change is printed without its own. The two numbers stay
  // apart and are not added.
  return std::to_string(value) + (change > 0 ? kPlusMark : kMinusMark) + std::to_string(std::abs(change));
}

Color change_color(int32_t change) {
  if (change > 0) return Window_Base::power_up_color();
  if (change < 0) return Window_Base::power_down_color();
  return Window_Base::normal_color();
}

void draw_actor_parameter(Window_Base& w, const Game_Actor& a, int32_t x, int32_t y, int32_t width, int32_t param,
                          int32_t change, Color color) {
  // The number's text is built first because the label's width depends on it.
  const std::string value = change_text(a.parameter_value(param), change);
  draw_in(w, color, x, y, Window_Base::label_room(width, value), Game_Actor::parameter_name(param));
  draw_in(w, change_color(change), x, y, width, value, 2);
}

void draw_actor_parameter_change(Window_Base& w, const Game_Actor& a, int32_t x, int32_t y, int32_t width,
                                 int32_t param, int32_t new_value, Color color) {
  const int32_t current = a.parameter_value(param);
  // A parameter going from 12 to 15 reads "12 > 15" in the colour of a rise; an unchanged one
  // shows a single number in the normal colour.
  const std::string text = new_value == current
                               ? std::to_string(new_value)
                               : std::to_string(current) + kTwoValueSeparator + std::to_string(new_value);
  draw_in(w, color, x, y, Window_Base::label_room(width, text), Game_Actor::parameter_name(param));
  draw_in(w, new_value == current ? Window_Base::normal_color() : change_color(new_value - current), x, y, width,
          text, 2);
}

void draw_actor_parameter_for_LevelUp(Window_Base& w, const Game_Actor& a, int32_t x, int32_t y, int32_t width,
                                      int32_t param, int32_t change, Color color, int32_t base, int32_t bonus,
                                      bool finished, bool locked, int32_t label_limit) {
  // The row starts from the value without base: with GetChar 30, base 4 and bonus 2 it shows "26
  // base" and a total of 28.
  const int32_t v = a.GetChar(param) - base;
  // The three number boxes share this width and are right-aligned. For width 200 it is 80, and the
  // base text ends at x + 160, the total at x + 190 and the change at x + 215.
  const auto w0 = int32_t(0.4 * width);
  // The label ends before the base value, the leftmost number of the row, and before whatever the
  // caller puts between them (label_limit, when not negative).
  const std::string base_text = std::to_string(v) + kBaseValueSuffix;
  // 80 + w0 is the right end of the base text, so the label gets what that text leaves, up to 100
  // pixels.
  int32_t label = std::min(kLevelUpLabelWidth, Window_Base::label_room(80 + w0, base_text));
  if (label_limit >= 0) label = std::min(label, label_limit);
  draw_in(w, color, x, y, label, Game_Actor::parameter_name(param));
  const Color line = finished || locked ? Color::White() : kLevelUpColor;
  // A finished row shows only the value without bonus, in white, and stops here.
  draw_in(w, line, x + 110, y, w0, std::to_string(finished ? v : v + bonus), 2);
  if (finished) return;
  // A locked row leaves out the change but keeps its total and base value.
  if (change != 0 && !locked) draw_in(w, line, x + w0 / 2 + 95, y, w0, kChangePrefix + std::to_string(change), 2);
  draw_in(w, Color::White(), x + 80, y, w0, base_text, 2);
}

int32_t level_up_base_left(const Game_Actor& a, int32_t x, int32_t width, int32_t param, int32_t base) {
  // Repeats the geometry of draw_actor_parameter_for_LevelUp, so the 0.4 and the 80 must change in
  // both. With width 200 and a text 50 pixels wide, the result is x + 110.
  const auto w0 = int32_t(0.4 * width);
  const std::string base_text = std::to_string(a.GetChar(param) - base) + kBaseValueSuffix;
  return x + 80 + w0 - Window_Base::text_width(base_text);
}

}  // namespace ActorDrawing
