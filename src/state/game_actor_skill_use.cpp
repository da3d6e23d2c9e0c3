#include "app/globals.h"
#include "data/usable_item.h"
#include "state/actor_stats.h"
#include "state/game_actor.h"
#include "state/game_party.h"

namespace {
// The plain attack is the skill with this id.
constexpr int32_t kAttackSkillId = -1;

bool party_can_pay(const RPG::Skill& skill, int32_t cost) {
  return cost <= 0 || Globals::game_party->resource_count(skill.resource_item_id) >= cost;
}
}  // namespace

bool Game_Actor::skill_can_use(const RPG::Skill* skill) const {
  if (!skill) return false;
  if (skill->id == kAttackSkillId) return true;
  return party_can_pay(*skill, calc_resource_cost(*skill)) && Game_Battler::skill_can_use(skill);
}

bool Game_Actor::skill_can_use_menu(const RPG::Skill* skill) const {
  return skill && party_can_pay(*skill, skill->resource_cost) && Game_Battler::skill_can_use(skill);
}

int32_t Game_Actor::apply_skill_cost(const RPG::Skill& skill, bool for_reaction) {
  const int32_t paid = Game_Battler::apply_skill_cost(skill, for_reaction);
  stats->set_mp_spent(stats->get_mp_spent() + paid);
  return paid;
}
