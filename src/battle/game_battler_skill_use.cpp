// What a skill would do and cost in the hands of this battler, and whether it can be used now:
// the figures the skill list and the battle help show.
#include <algorithm>
#include <cmath>

#include <string>

#include "battle/battle_rules.h"
#include "battle/game_battler.h"
#include "battle/wrap32.h"
#include "data/usable_item.h"
#include "state/game_temp.h"
#include "state/game_unit.h"
#include "util/ext_generic.h"

namespace {

// The perk effect that lets a battler wearing its tag pay a skill's mp cost with hp.
constexpr int32_t kHpPaymentPerk = 37;
constexpr const char* kHpPaymentTag = "blood_price";

// The hp a skill costs under an hp-payment entry: its base mp cost times the entry's percent.
int32_t hp_price(const RPG::Skill& skill, int32_t percent) {
  return Ext_Generic::truncate_to_int(static_cast<double>(skill.mp_cost) / 100.0 * percent);
}

}  // namespace

float Game_Battler::calc_skill_damage(const RPG::UsableItem& item) const {
  if (item.id == -1) return static_cast<float>(calc_damage_f(static_cast<float>(get_mig())));
  auto base = static_cast<float>(item.base_damage);
  if (item.power_offset == 0.0f || base == 0.0f) return base;
  // The stat is asked only for a power that grows with it: might, or skill for a skill of kind 2.
  const auto* skill = dynamic_cast<const RPG::Skill*>(&item);
  const int32_t stat = skill && skill->skill_kind == 2 ? get_ski() : get_mig();
  const float exponent = (static_cast<float>(stat) + item.power_offset) / 100.0f;
  const int32_t growth = Ext_Generic::truncate_to_int(50.0 * std::pow(2.0, static_cast<double>(exponent)) - 40.0);
  return base > 0 ? base + static_cast<float>(growth) : base - static_cast<float>(growth);
}

int32_t Game_Battler::calc_mp_cost(const RPG::Skill& skill) const {
  int32_t cost = skill.mp_cost;
  if (cost <= 0) return cost;
  cost = Wrap32::add(cost, perk_cost_change(skill));
  return std::max(cost, 0);
}

int32_t Game_Battler::calc_resource_cost(const RPG::Skill& skill) const {
  const int32_t cost = skill.resource_cost;
  if (cost < 0) {
    Game_Unit* own = get_friends_unit();
    return own && provider().is_online_battle() ? Wrap32::add(cost, provider().perk_resource_theft(*own, cost)) : cost;
  }
  if (cost == 0) return 0;
  return std::max(Wrap32::add(cost, perk_cost_change(skill)), 0);
}

int32_t Game_Battler::perk_cost_change(const RPG::Skill& skill) const {
  if (!provider().is_online_battle()) return 0;
  int32_t change = 0;
  if (Game_Unit* opponents = get_opponents_unit())
    change = Wrap32::add(change, provider().perk_skill_cost_change(*opponents, skill, false));
  if (Game_Unit* own = get_friends_unit())
    change = Wrap32::add(change, provider().perk_skill_cost_change(*own, skill, true));
  return change;
}

std::vector<int32_t> Game_Battler::hp_payments() const {
  Game_Unit* own = get_friends_unit();
  if (!own || !provider().is_online_battle() || !provider().has_perk_effect(*own, kHpPaymentPerk)) return {};
  if (!has_tag(kHpPaymentTag)) return {};
  return provider().perk_effect_values(*own, kHpPaymentPerk);
}

bool Game_Battler::skill_can_use(const RPG::Skill* skill) const {
  if (!skill || hidden) return false;
  const int32_t restriction = get_restriction();
  if (restriction >= kIncapacitatedRestriction || restriction == kSilencedRestriction) return false;
  if (skill->mp_cost > 0 && calc_mp_cost(*skill) > mp) {
    // Short of mp, a perk may let the battler pay with hp it has to spare.
    for (int32_t percent : hp_payments()) {
      if (hp > hp_price(*skill, percent)) return true;
    }
    return false;
  }
  // Asked for every entry of every turn: the unit is looked up only for skills on fallen friends
  // or on summons, and the fallen are counted without a list.
  if (skill->for_dead_friend()) {
    const Game_Unit* unit = get_friends_unit();
    if (!unit || unit->dead_member_count() == 0) return false;
  }
  if (skill->scope == 0) return false;
  if (skill->for_friend_summon()) {
    const Game_Unit* unit = get_friends_unit();
    const bool standing = unit && std::any_of(unit->summons.begin(), unit->summons.end(),
                                              [](const auto& s) { return s && !s->get_dead(); });
    if (!standing) return false;
  }
  if (!in_battle()) return skill->menu_ok();
  if (skill->special_kind() == RPG::Skill::kEscapeKind && !provider().escape_allowed()) return false;
  return skill->battle_ok();
}

int32_t Game_Battler::apply_skill_cost(const RPG::Skill& skill, bool for_reaction) {
  const int32_t cost = calc_mp_cost(skill);
  if (mp < cost) {
    for (int32_t percent : hp_payments()) set_hp(Wrap32::sub(hp, hp_price(skill, percent)));
    return 0;
  }
  set_mp(Wrap32::sub(mp, cost));
  Game_Unit* unit = get_friends_unit();
  if (skill.resource_item_id > 0 && unit) {
    const int32_t resource = calc_resource_cost(skill);
    unit->change_resource(skill.resource_item_id - 1, Wrap32::sub(0, resource), for_reaction);
    Game_Unit* opponents = get_opponents_unit();
    if (resource > 0 && opponents && provider().is_online_battle())
      provider().perk_recycling(*opponents, skill.resource_item_id, resource);
  }
  return cost;
}
