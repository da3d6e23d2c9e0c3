// What a skill would do and cost in the hands of this battler, and whether it can be used now:
// the figures the skill list and the battle help show.
#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "battle/game_battler.h"
#include "data/usable_item.h"
#include "state/game_temp.h"
#include "state/game_unit.h"
#include "util/ext_generic.h"

namespace {

// The silenced restriction, and the first restriction that stops every action.
constexpr int32_t kSilenced = 1;
constexpr int32_t kIncapacitated = 4;

}  // namespace

float Game_Battler::calc_skill_damage(const RPG::UsableItem& item) const {
  int32_t stat = get_mig();
  if (item.id == -1) return static_cast<float>(calc_damage_f(static_cast<float>(stat)));
  if (const auto* skill = dynamic_cast<const RPG::Skill*>(&item); skill && skill->skill_kind == 2) stat = get_ski();
  auto base = static_cast<float>(item.base_damage);
  if (item.power_offset == 0.0f || base == 0.0f) return base;
  const float exponent = (static_cast<float>(stat) + item.power_offset) / 100.0f;
  const int32_t growth = Ext_Generic::truncate_to_int(50.0 * std::pow(2.0, static_cast<double>(exponent)) - 40.0);
  return base > 0 ? base + static_cast<float>(growth) : base - static_cast<float>(growth);
}

int32_t Game_Battler::calc_mp_cost(const RPG::Skill& skill) const { return skill.mp_cost; }

int32_t Game_Battler::calc_resource_cost(const RPG::Skill& skill) const { return skill.resource_cost; }

bool Game_Battler::skill_can_use(const RPG::Skill* skill) const {
  if (!skill || hidden) return false;
  const int32_t restriction = get_restriction();
  if (restriction >= kIncapacitated || restriction == kSilenced) return false;
  if (skill->mp_cost > 0 && calc_mp_cost(*skill) > mp) return false;
  const Game_Unit* unit = get_friends_unit();
  if (skill->for_dead_friend() && (!unit || unit->get_dead_members().empty())) return false;
  if (skill->scope == 0) return false;
  if (skill->for_friend_summon()) {
    const bool standing = unit && std::any_of(unit->summons.begin(), unit->summons.end(),
                                              [](const auto& s) { return s && !s->get_dead(); });
    if (!standing) return false;
  }
  return in_battle() ? skill->battle_ok() : skill->menu_ok();
}

int32_t Game_Battler::apply_skill_cost(const RPG::Skill& skill, bool for_reaction) {
  const int32_t cost = calc_mp_cost(skill);
  if (mp < cost) return 0;
  set_mp(mp - cost);
  Game_Unit* unit = get_friends_unit();
  if (skill.resource_item_id > 0 && unit)
    unit->change_resource(skill.resource_item_id - 1, -calc_resource_cost(skill), for_reaction);
  return cost;
}
