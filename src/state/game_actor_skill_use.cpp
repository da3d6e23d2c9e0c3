/*
 * Checks whether an actor can use and pay for a skill, and finds a party member for a skill. Both
 * usability checks ask the party's stock of the resource item first and then the base battler's
 * own rules.
 */
#include <algorithm>

#include "app/globals.h"
#include "data/usable_item.h"
#include "state/actor_stats.h"
#include "state/game_actor.h"
#include "state/game_class.h"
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
  // The plain attack skips the cost and the base rules, so it stays usable when they would refuse
  // other skills.
  if (skill->id == kAttackSkillId) return true;
  return party_can_pay(*skill, calc_resource_cost(*skill)) && Game_Battler::skill_can_use(skill);
}

bool Game_Actor::skill_can_use_menu(const RPG::Skill* skill) const {
  // The menu compares the skill's own resource_cost, while the check above uses the figure from
  // calc_resource_cost.
  return skill && party_can_pay(*skill, skill->resource_cost) && Game_Battler::skill_can_use(skill);
}

int32_t Game_Actor::apply_skill_cost(const RPG::Skill& skill, bool for_reaction) {
  const int32_t paid = Game_Battler::apply_skill_cost(skill, for_reaction);
  stats->set_mp_spent(stats->get_mp_spent() + paid);
  return paid;
}

Game_Actor* Game_Actor::actor_from_skill(const RPG::Skill& skill) {
  if (!Globals::game_party) return nullptr;
  for (Game_Actor* member : Globals::game_party->get_actor_members()) {
    const Game_Class* game_class = member->get_game_class();
    if (!game_class) continue;
    const std::vector<int32_t>& learned = game_class->learned_skills;
    // The first member in party order wins when several classes have learned the skill.
    if (std::find(learned.begin(), learned.end(), skill.id) != learned.end()) return member;
  }
  if (Globals::game_party->actors.empty()) return nullptr;
  return Globals::game_party->get_cached_max_skill_user();
}
