// The ready-made status blocks of a party member: compact (face, name, class, HP, MP), the
// compact one with selection arrows, super compact, the experience block of the results screen and
// the small one-line or two-line block that previews HP and MP changes.
#include <algorithm>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "state/game_actor.h"
#include "ui/actor_drawing.h"
#include "ui/window_base.h"

using platform::Color;
using platform::Rectangle;

namespace ActorDrawing {

// Indexed by the actor's party index, so it needs an entry for each member whose experience block
// is drawn below the maximum level.
std::vector<int32_t> battle_experience;

namespace {

constexpr int32_t kCompactFace = 92;
constexpr int32_t kSelectionFaceX = 50;
constexpr int32_t kSmallFace = 42;
// Below the 120 pixels that a full value line needs, so blocks of this width show current HP and
// MP without the maximum.
constexpr int32_t kBlockValueWidth = 96;
constexpr int32_t kExperienceWidth = 128;

void draw_skin_arrow(const Window_Base& w, const Rectangle& source, int32_t x, int32_t y) {
  const auto& skin = Window::get_windowskin();
  // Draws nothing while the window skin or the sprite batch is missing.
  if (!skin || !Globals::sprite_batch) return;
  Globals::sprite_batch->Draw(skin.get(), platform::Vector2(float(x), float(y)), source, Color::White(), 0,
                              platform::Vector2(), 1.0f, platform::SpriteEffects_None,
                              w.layer_depth(Window::kBorderLayer));
}

void draw_text(Window_Base& w, int32_t x, int32_t y, int32_t width, const std::string& text, int32_t align = 0) {
  w.font_color = Window_Base::normal_color();
  w.draw_text_now(x, y, width, Window_Base::line_height, text, align);
}

}  // namespace

void draw_actor_state_compact(Window_Base& w, int32_t x, int32_t y, const Game_Actor& a) {
  draw_actor_face(w, a.get_database_actor(), x, y, kCompactFace);
  draw_actor_name(w, a, x + 96, y, kBlockValueWidth);
  draw_actor_class(w, a, x + 96, y + 24);
  // Only 18 pixels below the class, so that the MP line ends at y + 90, within the 92-pixel face.
  draw_actor_hp(w, a, x + 96, y + 42, kBlockValueWidth);
  draw_actor_mp(w, a, x + 96, y + 66, kBlockValueWidth);
}

void draw_actor_state_compact_on_selection(Window_Base& w, int32_t x, int32_t y, const Game_Actor& a) {
  // The face stands inside the row, left of the arrows, wherever the row's column has moved to.
  draw_actor_face(w, a.get_database_actor(), x + kSelectionFaceX, y, kCompactFace);
  draw_skin_arrow(w, Window_Base::arrow_up_source, x + 150, y + 10);
  draw_skin_arrow(w, Window_Base::arrow_down_source, x + 150, y + 78);
}

void draw_actor_state_super_compact(Window_Base& w, int32_t x, int32_t y, const Game_Actor& a) {
  const RPG::Actor& record = a.get_database_actor();
  // The rectangle form of the face needs the window's place added here; the HP and MP calls below
  // add it themselves.
  draw_actor_face_to_rect(w, record, Rectangle(x + w.home_rect.X + 6, y + w.home_rect.Y + 6, kSmallFace, kSmallFace));
  draw_actor_hp(w, a, x + 58, y, kBlockValueWidth);
  draw_actor_mp(w, a, x + 58, y + 24, kBlockValueWidth);
}

void draw_actor_state_experience(Window_Base& w, int32_t x, int32_t y, const Game_Actor& a, int32_t to_next,
                                 int32_t gauge, int32_t level) {
  draw_actor_face(w, a.get_database_actor(), x, y);
  draw_actor_name(w, a, x + 112, y, kBlockValueWidth);
  draw_text(w, x + 112, y, kExperienceWidth, std::to_string(level), 2);
  // At the maximum level the block ends before battle_experience is read, so no entry is needed
  // and no gauge is drawn.
  if (level == Game_Actor::max_level) {
    draw_text(w, x + 112, y + 24, kExperienceWidth, kMaxLevelText);
    return;
  }
  // A negative party index wraps to a huge one and throws as well.
  const int32_t gained = battle_experience.at(size_t(a.get_index()));
  draw_text(w, x + 112, y + 24, kExperienceWidth, Vocab::experience_label_1 + std::to_string(gained));
  draw_text(w, x + 112, y + 48, kExperienceWidth, Vocab::experience_label_2 + std::to_string(to_next));
  // The gauge value is out of 100: 25 fills 32 of the 128 pixels.
  draw_generic_gauge(w, x + 112, y + 60, kExperienceWidth, 100, gauge, 14, 17);
}

void draw_actor_state_small(Window_Base& w, int32_t x, int32_t y, int32_t width, int32_t height, Game_Actor& a,
                            int32_t hp_change, int32_t mp_change) {
  // At 80 of 100 HP, a change of 50 becomes 20 and -200 becomes -80. The inner maximum keeps the
  // upper bound from falling below the lower one, which std::clamp requires. Both fields must be
  // set before drawing, because the gauges read them from the actor.
  a.planned_hp_change = std::clamp(hp_change, -a.get_hp(), std::max(a.get_maxhp() - a.get_hp(), -a.get_hp()));
  a.planned_mp_change = std::clamp(mp_change, -a.get_mp(), std::max(a.get_maxmp() - a.get_mp(), -a.get_mp()));
  // Centres the content by half of what is left over from 28-pixel lines, plus 4: height 32 moves
  // y by 6 and height 56 by 4.
  y += (height % 28) / 2 + 4;
  if (height >= 28 && height <= 55) {
    // Three equal columns with 4-pixel gaps: width 320 gives 96 each, at x, x + 100 and x + 200.
    // The maximum values appear once a column reaches 120, from width 392.
    const int32_t third = (width - 32) / 3;
    draw_actor_name(w, a, x, y, third);
    draw_actor_hp(w, a, x + third + 4, y, third);
    draw_actor_mp(w, a, x + 2 * third + 8, y, third);
  } else {
    draw_actor_character(w, a, x + 16, y);
    draw_actor_hp(w, a, x + 90, y, 108);
    w.font_color = hp_color(a);
    w.draw_text_now(x - 6, y + 24, width / 2 - 32, Window_Base::line_height, a.get_name(), 1);
    draw_actor_mp(w, a, x + 90, y + 24, 108);
  }
  // The actor outlives this call, and a preview left set would show up in its next gauge
  // elsewhere.
  a.planned_hp_change = 0;
  a.planned_mp_change = 0;
}

}  // namespace ActorDrawing
