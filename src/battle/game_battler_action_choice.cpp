// How a battler that is not commanded by the player chooses what to do: the conditions of its
// rated action entries, and the weighted draw among the best-rated usable ones.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/globals.h"
#include "battle/battle_records.h"
#include "battle/game_battle_action.h"
#include "battle/game_battler.h"
#include "data/enemy_action.h"
#include "data/usable_item.h"
#include "state/game_switches.h"
#include "state/game_unit.h"
#include "util/kept_lists.h"
#include "util/random.h"

namespace {

enum class ConditionKind : int32_t {
  kTurns = 1,
  kHpPercent,
  kMpPercent,
  kState,
  kPartyLevel,
  kSwitch,
  kResourcePercent,
  kMembersStanding,
  kMembersFallen,
  kNumber,
  kLowestHp,
  kLowestMp,
  kHighestHp,
  kHighestMp,
};

// The scope of a skill aimed at the user alone, and of a summoning skill.
constexpr int32_t kScopeUser = 11;
constexpr int32_t kScopeSummon = 15;
// What a battler without a usable entry does: attack the opponent with the lowest hp.
constexpr int32_t kDefaultRating = 5;
constexpr int32_t kLowestHpCondition = 11;

bool within(double value, int32_t low, int32_t high) { return low <= value && value <= high; }

// The share of a resource in percent: the count over the maximum (1 for a maximum below 2).
float resource_percent(const Game_Unit& unit, int32_t resource) {
  const int32_t maximum = unit.resource_max(resource);
  const float whole = maximum < 2 ? 1.0f : static_cast<float>(maximum);
  return static_cast<float>(unit.resource_count(resource)) / whole * 100.0f;
}

}  // namespace

bool Game_Battler::check_condition(const Game_Battler& b, int32_t kind, int32_t p1, int32_t p2,
                                   const RPG::Enemy_Action& entry) const {
  // Asked for every entry of every turn: the unit and the maxima are worked out only for the kinds
  // that read them, each once.
  switch (static_cast<ConditionKind>(kind)) {
    case ConditionKind::kTurns:
      return p1 <= p2 && p1 <= b.turn_count && b.turn_count <= p2;
    case ConditionKind::kHpPercent: {
      const int32_t maxhp = b.get_maxhp();
      return maxhp != 0 && within(b.hp * 100.0 / maxhp, p1, p2);
    }
    case ConditionKind::kMpPercent: {
      const int32_t maxmp = b.get_maxmp();
      return maxmp != 0 && within(b.mp * 100.0 / maxmp, p1, p2);
    }
    case ConditionKind::kState:
      return b.state(p1) && (p2 == 0 || b.state_power(p1) >= p2);
    case ConditionKind::kPartyLevel: {
      const Game_Unit* unit = b.get_friends_unit();
      return unit && unit->get_max_level() >= p1;
    }
    case ConditionKind::kSwitch:
      return Globals::game_switches && Globals::game_switches->get_Item(p1);
    case ConditionKind::kResourcePercent: {
      const RPG::Skill* skill = entry.kind == 1 ? BattleRecords::find_skill(entry.skill_id) : nullptr;
      if (!skill || skill->resource_item_id <= 0) return true;
      const Game_Unit* unit = b.get_friends_unit();
      if (!unit) return false;
      const float percent = resource_percent(*unit, skill->resource_item_id);
      return p1 <= percent && percent <= p2;
    }
    case ConditionKind::kMembersStanding: {
      const Game_Unit* unit = b.get_friends_unit();
      return unit && int64_t{unit->existing_member_count()} >= p1;
    }
    case ConditionKind::kMembersFallen: {
      const Game_Unit* unit = b.get_friends_unit();
      return unit && int64_t{unit->dead_member_count()} >= p1;
    }
    case ConditionKind::kNumber:
      return b.get_number() != 0 && int64_t{b.get_number()} == int64_t{p1} + 1;
    case ConditionKind::kLowestHp:
      return b.get_isMinHP();
    case ConditionKind::kLowestMp:
      return b.get_isMinMP();
    case ConditionKind::kHighestHp:
      return b.get_isMaxHP();
    case ConditionKind::kHighestMp:
      return b.get_isMaxMP();
  }
  return true;
}

bool Game_Battler::check_condition_user(const RPG::Enemy_Action& entry) const {
  return check_condition(*this, entry.condition_type, entry.condition_param1, entry.condition_param2, entry);
}

bool Game_Battler::check_condition_target(const Game_Battler& target, const RPG::Enemy_Action& entry) const {
  return check_condition(target, entry.target_condition, entry.int_c, entry.int_d, entry);
}

bool Game_Battler::conditions_met(const RPG::Enemy_Action& entry) const {
  if (!check_condition_user(entry)) return false;
  const RPG::Skill* skill = entry.kind == 1 ? BattleRecords::find_skill(entry.skill_id) : nullptr;
  if (entry.target_condition == 0) {
    // One summon at a time: not while one this battler called up is on the field, dead or alive.
    if (!skill || skill->scope != kScopeSummon) return true;
    const Game_Unit* own = get_friends_unit();
    if (!own) return true;
    return std::none_of(own->summons.begin(), own->summons.end(),
                        [this](const auto& summon) { return summon && summon->get_summoner() == this; });
  }
  // The candidates: the user alone, or the living opponents, the living friends or the fallen
  // friends (summons left out). Asked for every entry of every turn, so looked at in place.
  const Game_Unit* pool = nullptr;
  bool user_only = false;
  bool fallen = false;
  if (!skill) {
    pool = get_opponents_unit();
  } else if (skill->scope == kScopeUser) {
    user_only = true;
  } else if (skill->for_dead_friend()) {
    pool = get_friends_unit();
    fallen = true;
  } else if (skill->for_friend()) {
    pool = get_friends_unit();
  } else {
    pool = get_opponents_unit();
  }
  const auto any_candidate = [&](auto test) {
    if (user_only) return test(*this);
    if (!pool) return false;
    const int32_t count = pool->member_count();
    for (int32_t i = 0; i < count; ++i) {
      const Game_Battler* c = pool->member(i);
      if (!c || (fallen ? !c->get_dead() || pool->is_summon(c) : !c->get_exist())) continue;
      if (test(*c)) return true;
    }
    return false;
  };
  const auto meets = [&](const Game_Battler& c) { return check_condition_target(c, entry); };
  if (!skill || skill->for_one() || skill->for_two() || skill->for_three()) return any_candidate(meets);
  if (skill->for_all()) return !any_candidate([&](const Game_Battler& c) { return !meets(c); });
  if (skill->need_selection()) return true;
  return any_candidate(meets);
}

void Game_Battler::make_action() {
  if (!action) action = std::make_unique<Game_BattleAction>(this);
  action->clear();
  if (hidden || get_restriction() >= kIncapacitatedRestriction) return;

  // The candidates point into the action list (or at the plain attack below), which outlive them.
  struct Candidate {
    const RPG::Enemy_Action* entry;
    int32_t weight = 0;
  };
  // Every turn chooses: the list is kept from choice to choice.
  static thread_local KeptLists<Candidate> candidate_lists;
  const auto kept = candidate_lists.take();
  std::vector<Candidate>& candidates = *kept;
  const bool actor = get_isActor();
  const std::vector<int32_t> known = actor ? get_skills_id() : std::vector<int32_t>{};
  int32_t best = 0;
  // Nothing below changes the entries: they are read where the battler keeps them.
  std::vector<RPG::Enemy_Action> made;
  const std::vector<RPG::Enemy_Action>* actions = kept_actions();
  if (!actions) {
    made = get_all_actions();
    actions = &made;
  }
  RPG::Enemy_Action attack;
  for (const RPG::Enemy_Action& entry : *actions) {
    if (entry.int_e < 0 || !conditions_met(entry)) continue;
    const RPG::Skill* skill = BattleRecords::find_skill(entry.skill_id);
    const bool unknown = actor && std::find(known.begin(), known.end(), entry.skill_id) == known.end();
    if (entry.kind == 1 && (unknown || !skill_can_use(skill))) continue;
    // Reactions are never chosen as actions, whatever the entry's kind.
    if (skill && skill->get_isPassive()) continue;
    candidates.push_back({&entry, 0});
    best = std::max(best, entry.int_e);
  }
  if (candidates.empty()) {
    attack.kind = 0;
    attack.basic = 0;
    attack.skill_id = 1;
    attack.int_e = kDefaultRating;
    attack.target_condition = kLowestHpCondition;
    candidates.push_back({&attack, 0});
    best = std::max(best, kDefaultRating);
  }
  // Only the entries rated within 2 of the best take part, weighing 1, 2 or 3.
  const int32_t threshold = best - 3;
  int32_t total = 0;
  for (Candidate& c : candidates) {
    c.weight = c.entry->int_e > threshold ? c.entry->int_e - threshold : 0;
    total += c.weight;
  }
  if (total == 0) return;
  int32_t draw = random().Next(total);
  for (const Candidate& c : candidates) {
    if (c.weight == 0) continue;
    if (c.weight > draw) {
      if (c.entry->kind == Game_BattleAction::kBasic && c.entry->basic == Game_BattleAction::kGuard) {
        // A guard has no target, and it lasts as long as the party's own guard.
        action->set_guard(Game_BattleAction::kGuardLength);
        return;
      }
      action->kind = c.entry->kind;
      action->basic = c.entry->basic;
      action->skill_id = c.entry->skill_id;
      action->decide_random_target(c.entry, random());
      return;
    }
    draw -= c.weight;
  }
}
