/*
 * Builds a battler's command list and answers for its rows. setup takes the skills gathered by the
 * base window and puts a newly made attack in front, so row 0 is the attack whenever there is a
 * battler. The list holds raw pointers, and attack_command_ is what keeps the attack alive while
 * it is listed. Drawing a row goes through item_rect, item_enabled and command_cost.
 */
#include "battle_ui/window_actor_command.h"

#include "battle/game_battler.h"
#include "battle_ui/battle_list_rows.h"
#include "battle_ui/window_battle_help.h"
#include "data/usable_item.h"
#include "state/game_actor.h"
#include "ui/actor_drawing.h"

Window_ActorCommand::Window_ActorCommand() : Window_Skill(0, 0, kWidth, kHeight, nullptr) {
  column_max = 1;
  active = false;
}

void Window_ActorCommand::setup(Game_Battler* b) {
  Window_Skill::setup(b);
  attack_command_.reset();
  if (b) {
    attack_command_ = Game_Actor::MakeAttackSkill(b->get_weapon());
    skills.insert(skills.begin(), attack_command_.get());
  }
  // The count is taken after the attack is inserted, so it includes that row.
  item_max = int32_t(skills.size());
  int32_t row = skills.empty() ? -1 : 0;
  // The search starts behind the attack. With ids -1, 12, 30 and last_skill_id 30 the cursor goes
  // to row 2; without a match it stays at 0.
  for (size_t i = 1; b && i < skills.size(); ++i)
    if (skills[i]->id == b->last_skill_id) row = int32_t(i);
  set_index(row);
}

bool Window_ActorCommand::item_enabled(const RPG::Skill& s) const {
  return !all_disabled && actor && actor->skill_can_use(&s);
}

void Window_ActorCommand::update_help() {
  if (auto* help = dynamic_cast<Window_BattleHelp*>(help_window)) help->set_skill(actor, skill());
}

platform::Rectangle Window_ActorCommand::item_rect(int32_t i) const { return BattleListRows::rect(*this, i); }

std::optional<Window_Skill::Cost> Window_ActorCommand::command_cost(const RPG::Skill& s) const {
  Cost cost{kMpIcon, actor ? actor->calc_mp_cost(s) : s.mp_cost};
  // The resource replaces the mp cost, they are not added. The record's cost decides which is
  // used, but the actor's calculated cost is shown, and that may still come to 0.
  if (s.resource_item_id >= 1 && s.resource_cost >= 1)
    cost = Cost{kResourceIconBase + s.resource_item_id, actor ? actor->calc_resource_cost(s) : s.resource_cost};
  if (cost.value == 0) return std::nullopt;
  return cost;
}

std::shared_ptr<const RPG::Skill> Window_ActorCommand::shared_skill() const {
  const RPG::Skill* s = skill();
  if (!s) return nullptr;
  // Handing out shared ownership keeps this attack alive after setup has replaced it.
  if (s == attack_command_.get()) return attack_command_;
  // A database skill lives as long as the database: shared without an owner.
  return std::shared_ptr<const RPG::Skill>(std::shared_ptr<const RPG::Skill>(), s);
}

void Window_ActorCommand::draw_item(int32_t i) {
  if (i < 0 || size_t(i) >= skills.size() || !skills[size_t(i)]) return;
  const platform::Rectangle r = item_rect(i);
  item_x = r.X;
  item_y = r.Y;
  item_width = r.Width;
  item_height = r.Height;
  if (!row_visible(r)) return;
  item_width -= 4;
  const RPG::Skill& s = *skills[size_t(i)];
  const bool enabled = item_enabled(s);
  ActorDrawing::draw_item_name(*this, &s, item_x + 2, item_y, enabled, 0, contents_rect.Width - 18);
  const std::optional<Cost> cost = command_cost(s);
  if (!cost) return;
  draw_resource_icon(cost->icon, item_x + item_width - 24, item_y, enabled);
  // The number's box ends at item_width - 24, exactly where the icon starts.
  draw_text_now(item_x + 10, item_y, item_width - 34, item_height, std::to_string(cost->value), 2, 1.0f);
}
