// One hit of a user on this battler: the evasion and critical rolls, the damage of a normal attack
// or a skill, absorption, the states the hit brings, and the statistics it leaves. Draws come from
// the battler's rules in the order written here; a recording replays only if it stays so.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/battle_rules.h"
#include "battle/game_battler.h"
#include "battle/wrap32.h"
#include "data/usable_item.h"
#include "state/actor_stats.h"
#include "state/game_actor.h"
#include "state/game_unit.h"
#include "util/ext_enumerable.h"
#include "util/ext_generic.h"
#include "util/random.h"

namespace {

// States above this id are never added by a skill in battle.
constexpr int32_t kLastSkillState = 99;
// No state changes, for a hit that makes none.
const Game_Battler::StateCounts kNoStateCounts;

// How many of each state a list names, scaled by the hit's factor; most skills name none, and an
// empty list is no counts without the walk.
Game_Battler::StateCounts scaled_counts(const std::vector<int32_t>& ids, float factor) {
  return ids.empty() ? Game_Battler::StateCounts{} : Ext_Enumerable::CountEach(ids, factor);
}
// 2^30 is the largest factor a roll gives: stats far beyond the game's range must not overflow.
constexpr int64_t kMaxDoublings = 30;

// 2^n, with n the full hundreds of `difference` and one more when the roll (0..99) falls within
// the remaining percent.
int32_t power_of_two(int64_t difference, int32_t roll) {
  int64_t n = difference / 100;
  if (roll + 1 <= difference % 100) ++n;
  return int32_t{1} << std::min(n, kMaxDoublings);
}

// Adds `amount` to an actor's statistic.
void count(Actor_Stats& stats, Actor_Stats::Counter counter, int32_t amount) {
  stats.set(counter, Wrap32::add(stats.get(counter), amount));
}

Actor_Stats* stats_of(Game_Battler& battler) {
  Game_Actor* actor = battler.get_actor();
  return actor ? actor->stats.get() : nullptr;
}

// The part of a battler that a hit rewrites, kept so that a preview can put it back.
struct HitResults {
  explicit HitResults(const Game_Battler& b)
      : skipped(b.skipped),
        missed(b.missed),
        absorbed(b.absorbed),
        turn_changed(b.turn_changed),
        no_particles(b.no_particles),
        evasion_divisor(b.evasion_divisor),
        critical_multiplier(b.critical_multiplier),
        hp_damage(b.hp_damage),
        mp_damage(b.mp_damage),
        base_damage(b.base_damage),
        last_element_rate(b.last_element_rate),
        next_turn_time(b.next_turn_time) {}

  void restore(Game_Battler& b) const {
    b.skipped = skipped;
    b.missed = missed;
    b.absorbed = absorbed;
    b.turn_changed = turn_changed;
    b.no_particles = no_particles;
    b.evasion_divisor = evasion_divisor;
    b.critical_multiplier = critical_multiplier;
    b.hp_damage = hp_damage;
    b.mp_damage = mp_damage;
    b.base_damage = base_damage;
    b.last_element_rate = last_element_rate;
    b.next_turn_time = next_turn_time;
  }

  bool skipped, missed, absorbed, turn_changed, no_particles;
  int32_t evasion_divisor, critical_multiplier, hp_damage, mp_damage, base_damage, last_element_rate;
  float next_turn_time;
};

// The generator of previews: reseeded for each, so a preview never depends on the last one.
Random& preview_generator() {
  static Random generator(0);
  return generator;
}

}  // namespace

Random& Game_Battler::random() const { return previewing ? preview_generator() : battle_random(rules); }

// ---- Rolls ----

int32_t Game_Battler::calc_eva(const Game_Battler&, const RPG::UsableItem* item) const {
  if ((item && item->ignore_elements) || hidden || get_restriction() > 4) return 0;
  return get_rfx();
}

void Game_Battler::calc_evasion_dividend(const Game_Battler& user, const RPG::UsableItem* item) {
  const int32_t reflexes = calc_eva(user, item);
  const int32_t luck = user.get_luk();
  evasion_divisor = 1;
  if (&user == this) return;
  const int32_t roll = random().Next(100);
  if (reflexes > luck) evasion_divisor = power_of_two(int64_t{reflexes} - luck, roll);
}

void Game_Battler::calc_critical_multiplier(const Game_Battler& user, const RPG::UsableItem* item) {
  const int32_t reflexes = get_rfx();
  const int32_t luck = item && item->ignore_elements ? 0 : user.get_luk();
  critical_multiplier = 1;
  if (luck <= reflexes) return;
  const int32_t roll = random().Next(100);
  critical_multiplier = power_of_two(int64_t{luck} - reflexes, roll);
}

int32_t Game_Battler::elements_max_rate(const std::vector<int32_t>& elements) const {
  if (elements.empty()) return 100;
  // Only the perks of an online battle change the rates: the opponents are looked up for them alone.
  Game_Unit* opponents = provider().is_online_battle() ? get_opponents_unit() : nullptr;
  const bool perks = opponents != nullptr;
  float sum = 0;
  for (int32_t element : elements) {
    int32_t rate = element_rate(element);
    if (perks) rate = provider().perk_element_resistance(*opponents, element, rate);
    sum += static_cast<float>(rate);
  }
  return Ext_Generic::truncate_to_int(static_cast<double>(sum / static_cast<float>(elements.size())));
}

float Game_Battler::apply_variance(float value, float variance, Random& generator) {
  if (value == 0 || variance == 0) return value;
  float spread = std::fabs(value) * variance / 100.0f;
  if (!(spread > 0)) spread = 0;
  // The two draws need a bound of w + 1 that fits.
  const int32_t w = std::min(Ext_Generic::truncate_to_int(static_cast<double>(spread)), INT32_MAX - 1);
  const int32_t first = generator.Next(w + 1);
  const int32_t second = generator.Next(w + 1);
  return value + static_cast<float>(int64_t{first} - w + second);
}

// ---- Damage ----

void Game_Battler::make_attack_damage_value(Game_Battler& user) {
  auto damage = static_cast<float>(calc_damage_f(static_cast<float>(user.get_mig())));
  base_damage = Ext_Generic::truncate_to_int(static_cast<double>(damage));
  if (damage < 0) damage = 0;
  last_element_rate = elements_max_rate(user.get_element_set());
  damage = damage * static_cast<float>(last_element_rate) / 100.0f;
  if (damage == 0) {
    damage = static_cast<float>(random().Next(2));
  } else if (damage > 0) {
    calc_critical_multiplier(user, nullptr);
    damage *= static_cast<float>(critical_multiplier) / static_cast<float>(evasion_divisor);
  }
  damage = apply_variance(damage, static_cast<float>(damage_variance), random());
  if (damage > 0 && guarding) damage *= 0.5f;
  hp_damage = Ext_Generic::truncate_to_int(static_cast<double>(damage));
  Store_Action_Results(user);
}

void Game_Battler::make_obj_damage_value(Game_Battler& user, const RPG::UsableItem& item) {
  const float base = user.calc_skill_damage(item);
  const bool online = provider().is_online_battle();
  int32_t rate = 100;
  if (!item.ignore_elements) {
    // Only the perks of an online battle change the elements: otherwise the item's own are rated.
    Game_Unit* users = online ? user.get_friends_unit() : nullptr;
    rate = users ? elements_max_rate(provider().perk_element_set(*users, item.element_set))
                 : elements_max_rate(item.element_set);
  }
  last_element_rate = rate;
  float damage = base * static_cast<float>(rate);
  if (damage > 0) {
    calc_critical_multiplier(user, &item);
    damage *= static_cast<float>(critical_multiplier) / static_cast<float>(evasion_divisor);
  }
  if (item.extra_value > 0) {
    next_turn_time += static_cast<float>(item.extra_value) / 10.0f * get_cons_f();
    turn_changed = true;
  }
  float value = apply_variance(damage / 100.0f, item.variance, random());
  if (value > 0 && guarding) value *= 0.5f;
  if (online) {
    if (Game_Unit* own = get_friends_unit()) value += provider().perk_final_damage(*own, value, user, item, *this);
    if (Game_Unit* opponents = get_opponents_unit())
      value += provider().perk_final_damage(*opponents, value, user, item, *this);
  }
  const int32_t dealt = Ext_Generic::truncate_to_int(static_cast<double>(value));
  if (item.damage_to_mp) {
    mp_damage = Wrap32::add(mp_damage, dealt);
  } else {
    hp_damage = Wrap32::add(hp_damage, dealt);
    base_damage = Wrap32::add(base_damage, Ext_Generic::truncate_to_int(static_cast<double>(base)));
  }
  if (!previewing) listener().skill_hit(user, item, *this, base, rate, value);
  Store_Action_Results(user);
}

void Game_Battler::make_obj_absorb_effect(const RPG::UsableItem& item) {
  if (!item.absorb_damage) return;
  hp_damage = std::min(hp_damage, hp);
  mp_damage = std::min(mp_damage, mp);
  absorbed = hp_damage > 0 || mp_damage > 0;
}

void Game_Battler::execute_damage(Game_Battler* user) {
  if (base_damage > 0) remove_states_shock(user);
  const int32_t hp_before = hp;
  set_hp(Wrap32::sub(hp, hp_damage));
  if (user && user->get_isActor() && !previewing) {
    listener().actor_hit_applied(*user, *this, hp_before);
    if (hp_before == 0 && hp > 0) {
      if (Actor_Stats* stats = stats_of(*user)) count(*stats, Actor_Stats::kPartyMembersResurrected, 1);
    }
  }
  set_mp(Wrap32::sub(mp, mp_damage));
  if (!absorbed || !user || user == this) return;
  // The user is healed by what was drained, never beyond its maxima. Its own absorption flag
  // belongs to an older hit on it and must not send the healing back.
  user->hp_damage = -std::min(std::max(hp_damage, 0), std::max(user->get_maxhp() - user->hp, 0));
  user->mp_damage = -std::min(std::max(mp_damage, 0), std::max(user->get_maxmp() - user->mp, 0));
  user->absorbed = false;
  user->execute_damage(this);
}

void Game_Battler::Store_Action_Results(Game_Battler& user) {
  if (previewing) return;
  // A hit that takes all the hp left is lethal: it counts as a kill and as a death.
  const bool lethal = hp_damage > 0 && hp <= hp_damage;
  if (Actor_Stats* stats = stats_of(user)) {
    if (hp_damage > 0) count(*stats, Actor_Stats::kDamageDealt, hp_damage);
    if (hp_damage < 0) count(*stats, Actor_Stats::kDamageHealed, Wrap32::sub(0, hp_damage));
    if (mp_damage > 0) count(*stats, Actor_Stats::kMpDamage, mp_damage);
    if (mp_damage < 0) count(*stats, Actor_Stats::kMpHealed, Wrap32::sub(0, mp_damage));
    if (lethal) count(*stats, Actor_Stats::kEnemiesKilled, 1);
  } else if (Actor_Stats* taken = stats_of(*this)) {
    if (hp_damage > 0) count(*taken, Actor_Stats::kDamageTaken, hp_damage);
    if (mp_damage > 0) count(*taken, Actor_Stats::kMpDamageTaken, mp_damage);
    if (lethal) count(*taken, Actor_Stats::kDeaths, 1);
  }
}

// ---- Normal attack ----

bool Game_Battler::attack_effective(const Game_Battler&) const { return !get_dead(); }

void Game_Battler::attack_effect_part1(Game_Battler& user) {
  clear_action_results();
  if (get_dead()) {
    skipped = true;
  } else {
    calc_evasion_dividend(user, nullptr);
  }
}

void Game_Battler::attack_effect_part2(Game_Battler& user) {
  const int32_t hp_before = hp_damage;
  const int32_t mp_before = mp_damage;
  if (skipped || missed) return;
  make_attack_damage_value(user);
  execute_damage(&user);
  if (hp_damage == 0) return;
  const std::vector<int32_t>& plus_states = user.get_plus_state_set();
  if (plus_states.empty()) {
    // Most attackers add no states: the changes are applied as none without counting them out.
    apply_state_changes(kNoStateCounts, kNoStateCounts, &user);
  } else {
    const float factor = static_cast<float>(critical_multiplier) / static_cast<float>(evasion_divisor);
    apply_state_changes(Ext_Enumerable::CountEach(plus_states, factor), kNoStateCounts, &user);
  }
  hp_damage = Wrap32::add(hp_damage, hp_before);
  mp_damage = Wrap32::add(mp_damage, mp_before);
}

// ---- Skills ----

bool Game_Battler::skill_effective(Game_Battler& user, const RPG::Skill& skill) {
  if (skill.for_dead_friend() != get_dead()) return false;
  if (!in_battle() && skill.for_friend()) return skill_test(user, skill);
  return true;
}

bool Game_Battler::skill_test(Game_Battler& user, const RPG::Skill& skill) {
  // The battler itself stands in for a copy: what the computation changes is put back after it,
  // and while it runs nothing is counted, told or drawn from the rules' generator.
  const HitResults before(*this);
  previewing = true;
  no_particles = true;
  preview_generator() = Random(0);
  hp_damage = mp_damage = base_damage = 0;
  make_obj_damage_value(user, skill);
  const bool useful = (hp_damage < 0 && hp < get_maxhp()) || (mp_damage < 0 && mp < get_maxmp()) ||
                      !added_state_ids.empty() || !removed_state_ids.empty();
  previewing = false;
  before.restore(*this);
  return useful;
}

void Game_Battler::skill_effect_part1(Game_Battler& user, const RPG::Skill& skill) {
  clear_action_results();
  if (!skill_effective(user, skill)) {
    skipped = true;
    return;
  }
  calc_evasion_dividend(user, &skill);
  if (evasion_divisor > 1 && sprite) listener().hit_evaded(*this);
}

void Game_Battler::skill_effect_part2(Game_Battler& user, const RPG::Skill& skill) {
  const int32_t hp_before = hp_damage;
  const int32_t mp_before = mp_damage;
  hp_damage = base_damage = mp_damage = 0;
  absorbed = false;
  if (skipped || missed) return;
  make_obj_damage_value(user, skill);
  make_obj_absorb_effect(skill);
  execute_damage(&user);
  if (skill.get_isPassive()) user.apply_skill_cost(skill, true);
  if (in_battle()) {
    const float factor = static_cast<float>(critical_multiplier) / static_cast<float>(evasion_divisor);
    StateCounts add = scaled_counts(skill.state_set, factor);
    StateCounts remove = scaled_counts(skill.minus_state_set, factor);
    std::vector<int32_t> beyond;
    for (const auto& [id, tokens] : add) {
      if (id > kLastSkillState) beyond.push_back(id);
    }
    for (int32_t id : beyond) add.erase(id);
    if (provider().is_online_battle()) {
      Game_Unit* own = get_friends_unit();
      Game_Unit* opponents = get_opponents_unit();
      if (own) provider().perk_state_token_change(*own, add, remove, skill, user, *this);
      if (opponents) provider().perk_state_token_change(*opponents, add, remove, skill, user, *this);
      if (own) provider().perk_inversion(*own, add, remove);
    }
    apply_state_changes(add, remove, &user);
  }
  hp_damage = Wrap32::add(hp_damage, hp_before);
  mp_damage = Wrap32::add(mp_damage, mp_before);
}
