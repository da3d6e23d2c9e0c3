// What the perks change around an action while a battle runs: what a skill costs, how long an
// action takes, the casts before a turn, skills that fail or come back at their caster, double
// strikes and the skills a dying battler casts.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/game_battle_action.h"
#include "battle/game_battler.h"
#include "battle/game_perks.h"
#include "battle/wrap32.h"
#include "data/usable_item.h"
#include "state/game_unit.h"
#include "util/ext_generic.h"
#include "util/kept_lists.h"
#include "util/random.h"

namespace turn_hooks {

constexpr int32_t kResourceTheft = 2;
constexpr int32_t kCheaperSkills = 3;
constexpr int32_t kAreaReflection = 8;
constexpr int32_t kSkillFailure = 9;
constexpr int32_t kRecycling = 11;
constexpr int32_t kDeathSkills = 15;
constexpr int32_t kModifierList = 23;
constexpr int32_t kModifierCategory = 24;
constexpr int32_t kPreTurnCast = 33;
constexpr int32_t kLowHpLuck = 42;

// The perk whose name the recycling line shows.
constexpr int32_t kRecyclingPerk = 17;
// A skill-modifier list names the plain attack with this id.
constexpr int32_t kPlainAttackId = -1;
// A header with this damage percent and a plain attack in its list strikes twice.
constexpr int32_t kDoubleStrikePercent = 200;
// The skill-failure filter that stands for summoning skills, and their scope.
constexpr int32_t kSummonFilter = 4;
constexpr int32_t kSummonScope = 15;
// Resource kinds a theft or recycling entry names: 1 to 5 by params[kind - 1], 6 by params[4].
constexpr int32_t kGoldKind = 6;
// A low-hp luck entry acts only with this value in params[1].
constexpr int32_t kLowHpMode = 2;

bool lists(const RPG::Perk_PerkEffect& effect, int32_t value) {
  return std::find(effect.params.begin(), effect.params.end(), value) != effect.params.end();
}

int32_t at_or_zero(const std::vector<int32_t>& values, size_t index) {
  return index < values.size() ? values[index] : 0;
}

// Each element of `list` equal to `value`.
int32_t count_of(const std::vector<int32_t>& list, int32_t value) {
  return static_cast<int32_t>(std::count(list.begin(), list.end(), value));
}

// The existing members of a unit followed by those of its opponent.
// The existing members of the unit, then those of its opponent, in member order; asked at every
// turn, so without a list. `visit` returns true to stop.
template <class Visit>
void visit_both_sides(const Game_Unit& unit, Visit visit) {
  for (const Game_Unit* side : {&unit, static_cast<const Game_Unit*>(unit.get_opponent())}) {
    if (!side) continue;
    const int32_t count = side->member_count();
    for (int32_t i = 0; i < count; ++i) {
      Game_Battler* battler = side->member(i);
      if (battler && battler->get_exist() && visit(battler)) return;
    }
  }
}

}  // namespace turn_hooks

int32_t Game_Perks::getSkillCostChange(const RPG::Skill& skill, bool own) {
  if (!get_perks_active()) return 0;
  const int32_t cost = std::max(skill.mp_cost, skill.resource_cost);
  int32_t change = 0;
  if (own && hasPerkEffect(turn_hooks::kCheaperSkills)) {
    const std::vector<int32_t> elements = modifyElementSet(skill.element_set);
    for (const Entry& entry : entries(turn_hooks::kCheaperSkills)) {
      const int32_t matches = turn_hooks::count_of(elements, param(*entry.effect, 2)) +
                              turn_hooks::count_of(skill.state_set, param(*entry.effect, 3)) +
                              turn_hooks::count_of(skill.minus_state_set, param(*entry.effect, 4));
      const int32_t saving = Wrap32::sub(Wrap32::mul(cost, param(*entry.effect, 1)) / -100, param(*entry.effect, 0));
      for (int32_t i = 0; i < matches; ++i) change = Wrap32::add(change, saving);
      if (matches > 0) attivaPerk_viaEffect(entry.ref);
    }
  }
  for_each_modifier_entry([&](size_t position, const RPG::Perk_PerkEffect& header, const RPG::Perk_PerkEffect& effect) {
    bool applies = false;
    if (effect.type == turn_hooks::kModifierList) {
      applies = turn_hooks::lists(effect, skill.id);
    } else if (effect.type == turn_hooks::kModifierCategory) {
      applies = (param(effect, 0) == 2 && skill.damage_to_mp) || (param(effect, 2) == 2 && skill.resource_cost > 0);
    }
    if (!applies || !modifier_side_applies(param(header, 4), own)) return;
    change = Wrap32::add(change, Wrap32::sub(Wrap32::mul(cost, param(header, 0)) / 100, cost));
    attivaPerk_viaTotalList(static_cast<int32_t>(position));
  });
  return change;
}

int32_t Game_Perks::deltaResourceTheftPerk(int32_t cost) {
  if (!hasPerkEffect(turn_hooks::kResourceTheft)) return 0;
  const std::optional<std::vector<int32_t>> sum = sum_effect_params(turn_hooks::kResourceTheft);
  if (!sum) return 0;
  log_perk_text(kTheftText);
  attivaPerk_viaEffectType(turn_hooks::kResourceTheft);
  return Wrap32::sub(Wrap32::mul(cost, turn_hooks::at_or_zero(*sum, 1)) / 100, turn_hooks::at_or_zero(*sum, 0));
}

void Game_Perks::checkForRecicling(int32_t kind, int32_t amount) {
  if (kind < 1 || kind > turn_hooks::kGoldKind || !hasPerkEffect(turn_hooks::kRecycling)) return;
  const RPG::Perk* named = find_perk(turn_hooks::kRecyclingPerk);
  log_perk_argument(named ? named->name : std::string());
  const std::vector<int32_t> sum = sum_effect_params(turn_hooks::kRecycling).value_or(std::vector<int32_t>{});
  // Gold is resource index 5 and takes the fifth param; the items take the param of their index.
  const int32_t index = kind == turn_hooks::kGoldKind ? 5 : kind - 1;
  const size_t share = kind == turn_hooks::kGoldKind ? 4 : static_cast<size_t>(kind - 1);
  unit.change_resource(index, Wrap32::mul(amount, turn_hooks::at_or_zero(sum, share)) / 100, true);
  attivaPerk_viaEffectType(turn_hooks::kRecycling);
}

int32_t Game_Perks::checkForTurnSales(Game_Battler& battler) {
  if (!get_perks_active() || !battler.action) return 100;
  const Game_BattleAction& action = *battler.action;
  const RPG::Skill* skill = action.get_skill();
  const bool holders_side = battler.get_friends_unit() == &unit;
  double percent = 100.0;
  for_each_modifier_entry([&](size_t position, const RPG::Perk_PerkEffect& header, const RPG::Perk_PerkEffect& effect) {
    bool applies = false;
    if (effect.type == turn_hooks::kModifierList) {
      const bool names_skill =
          (action.kind == Game_BattleAction::kSkill || action.kind == Game_BattleAction::kItem) && action.skill_id != 0;
      const bool listed = names_skill ? turn_hooks::lists(effect, action.skill_id)
                                      : action.get_attack() && turn_hooks::lists(effect, turn_hooks::kPlainAttackId);
      applies = listed && modifier_side_applies(param(header, 4), holders_side);
    } else if (effect.type == turn_hooks::kModifierCategory && skill) {
      applies = (param(effect, 2) == 1 && skill->mp_cost > 0) || (param(effect, 2) == 2 && skill->resource_cost >= 1);
    }
    // A header without a duration percent leaves the length alone: an action of no length would
    // give its battler every turn.
    if (!applies || param(header, 2) == 0) return;
    percent = percent * param(header, 2) / 100.0;
    attivaPerk_viaTotalList(static_cast<int32_t>(position));
  });
  return Ext_Generic::truncate_to_int(percent);
}

void Game_Perks::checkForLowHPMPPerk(Game_Battler& battler) {
  if (!hasPerkEffect(turn_hooks::kLowHpLuck)) return;
  const int32_t index = battler.battle_index;
  for (const Entry& entry : entries(turn_hooks::kLowHpLuck)) {
    if (param(*entry.effect, 1) != turn_hooks::kLowHpMode) continue;
    const float max_hp = static_cast<float>(Wrap32::add(battler.get_base_maxhp(), battler.maxhp_plus));
    const int32_t threshold = Ext_Generic::truncate_to_int(
        static_cast<double>(max_hp / 100.0f * static_cast<float>(param(*entry.effect, 3))));
    // Looked up without adding a place: most checks find the bonus neither given nor due.
    const auto applied = low_hp_bonus_applied.find(index);
    const bool in_force = applied != low_hp_bonus_applied.end() && applied->second;
    if (battler.hp <= threshold && !in_force) {
      const int32_t luck = param(*entry.effect, 0);
      low_hp_bonus_applied[index] = true;
      low_hp_luck_given[index] = {&battler, luck};
      battler.set_luk(Wrap32::add(battler.get_luk(), luck));
      attivaPerk_viaEffect(entry.ref);
    } else if (battler.hp > threshold && in_force) {
      // Exactly what went in comes out, whichever entry gave it.
      const auto given = low_hp_luck_given.find(index);
      const int32_t luck = given != low_hp_luck_given.end() ? given->second.second : param(*entry.effect, 0);
      low_hp_bonus_applied[index] = false;
      if (given != low_hp_luck_given.end()) low_hp_luck_given.erase(given);
      battler.set_luk(Wrap32::sub(battler.get_luk(), luck));
      attivaPerk_viaEffect(entry.ref);
    }
  }
}

size_t Game_Perks::checkForPreTurnSkillCast(int32_t battle_index,
                                            std::vector<std::unique_ptr<Game_BattleAction>>& casts) {
  if (!hasPerkEffect(turn_hooks::kPreTurnCast)) return 0;
  const size_t before = casts.size();
  for (const Entry& entry : entries(turn_hooks::kPreTurnCast)) {
    const int32_t skill_id = param(*entry.effect, 0);
    if (skill_id == 0) continue;
    if (random().Next(0, 100) >= param(*entry.effect, 2)) continue;
    auto action = std::make_unique<Game_BattleAction>();
    action->kind = Game_BattleAction::kSkill;
    action->skill_id = skill_id;
    action->target = param(*entry.effect, 1) != 0 ? findRandomBattler() : findBattlerById(battle_index);
    if (!action->target) continue;
    action->targets.push_back(action->target);
    const Game_Unit* targets_unit = action->target->get_friends_unit();
    const Game_Unit* casters = targets_unit ? targets_unit->get_opponent() : nullptr;
    // The first existing member of the casters' side casts.
    Game_Battler* caster = nullptr;
    for (int32_t i = 0, count = casters ? casters->member_count() : 0; i < count && !caster; ++i) {
      Game_Battler* member = casters->member(i);
      if (member && member->get_exist()) caster = member;
    }
    if (!caster) continue;
    action->battler = caster;
    casts.push_back(std::move(action));
    attivaPerk_viaEffect(entry.ref);
  }
  return casts.size() - before;
}

bool Game_Perks::checkForDoubleSlash(int32_t action_kind) {
  if (!get_perks_active() || action_kind == Game_BattleAction::kSkill) return false;
  std::optional<size_t> found;
  for_each_modifier_entry([&](size_t position, const RPG::Perk_PerkEffect& header, const RPG::Perk_PerkEffect& effect) {
    if (found || param(header, 1) != turn_hooks::kDoubleStrikePercent) return;
    if (effect.type == turn_hooks::kModifierList && param(effect, 0) == turn_hooks::kPlainAttackId) found = position;
  });
  if (!found) return false;
  attivaPerk_viaTotalList(static_cast<int32_t>(*found));
  return true;
}

bool Game_Perks::skillFails(const RPG::Skill& skill) {
  if (!hasPerkEffect(turn_hooks::kSkillFailure)) return false;
  for (const Entry& entry : entries(turn_hooks::kSkillFailure)) {
    const int32_t filter = param(*entry.effect, 0);
    if (filter == turn_hooks::kSummonFilter && skill.scope != turn_hooks::kSummonScope) continue;
    if (filter < turn_hooks::kSummonFilter && filter != Wrap32::add(skill.skill_type(), 1)) continue;
    if (param(*entry.effect, 1) < random().Next(1, 101)) continue;
    attivaPerk_viaEffect(entry.ref);
    return true;
  }
  return false;
}

bool Game_Perks::reflectAreaDamageOnCaster(Game_Battler& caster, const RPG::Skill* skill,
                                           std::vector<Game_Battler*>& targets) {
  if (!skill || targets.empty() || !skill->for_all() || !skill->for_opponent()) return false;
  const Game_Perks* other = opponent_perks();
  if (!hasPerkEffect(turn_hooks::kAreaReflection) && !(other && other->hasPerkEffect(turn_hooks::kAreaReflection)))
    return false;
  targets.push_back(&caster);
  // Whichever side holds the perk shows it fired.
  attivaPerk_viaEffectType(turn_hooks::kAreaReflection);
  attivaOpponentPerk_viaEffectType(turn_hooks::kAreaReflection);
  log_perk_text(kReflectionText);
  return true;
}

std::vector<int32_t> Game_Perks::getDeathSkills() {
  if (!hasPerkEffect(turn_hooks::kDeathSkills)) return {};
  attivaPerk_viaEffectType(turn_hooks::kDeathSkills);
  std::vector<int32_t> skills;
  for (const Entry& entry : entries(turn_hooks::kDeathSkills)) skills.push_back(param(*entry.effect, 0));
  return skills;
}

Game_Battler* Game_Perks::findRandomBattler() {
  // One walk fills the list the draw picks from; the list is kept from draw to draw.
  static thread_local KeptLists<Game_Battler*> battler_lists;
  const auto kept = battler_lists.take();
  std::vector<Game_Battler*>& present = *kept;
  turn_hooks::visit_both_sides(unit, [&present](Game_Battler* battler) {
    present.push_back(battler);
    return false;
  });
  if (present.empty()) return nullptr;
  return present[static_cast<size_t>(random().Next(0, static_cast<int32_t>(present.size())))];
}

Game_Battler* Game_Perks::findBattlerById(int32_t battle_index) {
  Game_Battler* found = nullptr;
  turn_hooks::visit_both_sides(unit, [&](Game_Battler* battler) {
    if (battler->battle_index != battle_index) return false;
    found = battler;
    return true;
  });
  return found;
}
