/*
 * Fills and draws a battler's skill list. setup gathers pointers to the skills and sets item_max;
 * Draw then renders each row through draw_item, asking the actor afresh whether the skill can be
 * used and what it costs. The skill records are not owned here, so they must outlive the list.
 */
#include "battle_ui/window_skill.h"

#include "app/globals.h"
#include "battle/game_battler.h"
#include "data/usable_item.h"
#include "state/game_temp.h"
#include "ui/actor_drawing.h"
#include "ui/window_help.h"

Window_Skill::Window_Skill(int32_t x, int32_t y, int32_t width, int32_t height, Game_Battler* b) {
  initialize(platform::Rectangle(x, y, width, height), b);
}

void Window_Skill::initialize(const platform::Rectangle& r, Game_Battler* b) {
  Window_Selectable::initialize(r, kDefaultSpacing);
  column_max = 2;
  set_index(0);
  setup(b);
}

void Window_Skill::setup(Game_Battler* b) {
  actor = b;
  skills.clear();
  const bool in_battle = Globals::game_temp && Globals::game_temp->get_in_battle();
  if (b) {
    for (const RPG::Skill* s : b->get_skills()) {
      if (!s || (in_battle && s->get_isPassive())) continue;
      skills.push_back(s);
      // The place counts listed skills, not known ones: with one passive skill left out ahead of
      // it, the battler's third skill gets index 1.
      if (s->id == b->last_skill_id) set_index(int32_t(skills.size()) - 1);
    }
  }
  item_max = int32_t(skills.size());
}

const RPG::Skill* Window_Skill::skill() const {
  const int32_t i = get_index();
  // setup moves the cursor only when it finds the remembered skill, so the index may lie beyond a
  // shorter list; that yields null.
  return i >= 0 && size_t(i) < skills.size() ? skills[size_t(i)] : nullptr;
}

bool Window_Skill::item_enabled(const RPG::Skill& s) const { return actor && actor->skill_can_use(&s); }

void Window_Skill::draw_item(int32_t index) {
  platform::Rectangle r = item_rect(index);
  if (!row_visible(r)) return;
  r.Width -= 4;
  const RPG::Skill& s = *skills[size_t(index)];
  const bool enabled = item_enabled(s);
  if (index == get_index() && s.short_name)
    ActorDrawing::draw_scrolling_item_name(*this, s, r.X, r.Y, enabled, selection_frames);
  else
    ActorDrawing::draw_item_name(*this, &s, r.X, r.Y, enabled);
  const std::optional<Cost> cost = cost_of(s);
  if (!cost) return;
  draw_resource_icon(cost->icon, r.X + r.Width - 18, r.Y, enabled);
  draw_text_now(r.X + 10, r.Y, r.Width - 26, line_height, std::to_string(cost->value), 2);
}

std::optional<Window_Skill::Cost> Window_Skill::cost_of(const RPG::Skill& s) const {
  // The skill's raw cost decides which price appears, while the actor's calculated cost is the
  // number shown, so a calculated 0 is still printed. Kind 2 gives icon 37.
  if (s.resource_cost > 0)
    return Cost{kResourceIconBase + s.resource_item_id, actor ? actor->calc_resource_cost(s) : s.resource_cost};
  if (s.mp_cost >= 1) return Cost{kMpIcon, actor ? actor->calc_mp_cost(s) : s.mp_cost};
  return std::nullopt;
}

void Window_Skill::update_help() {
  auto* help = dynamic_cast<Window_Help*>(help_window);
  if (!help) return;
  const RPG::Skill* s = skill();
  help->set_text(s ? s->description : std::string());
}

void Window_Skill::Draw() {
  Window_Selectable::Draw();
  create_contents();
  for (int32_t i = 0; i < item_max; ++i) draw_item(i);
}
