// The targets of an action, and an enemy's choice of target.
#include <algorithm>

#include "battle/game_battle_action.h"
#include "battle/game_battler.h"
#include "data/enemy_action.h"
#include "data/usable_item.h"
#include "state/game_unit.h"
#include "util/random.h"

namespace {

using Battlers = std::vector<Game_Battler*>;

// The member at a unit index; null for none (-1) or past the end.
Game_Battler* member_at(const Game_Unit& unit, int32_t index) { return index < 0 ? nullptr : unit.member(index); }

// The member at `index` when it lives, else the first living member; null when none lives.
Game_Battler* living_at(const Game_Unit& unit, int32_t index) {
  Game_Battler* chosen = member_at(unit, index);
  if (chosen && chosen->get_exist()) return chosen;
  const int32_t count = unit.member_count();
  // With index 2 chosen but fallen, member 0 fallen and member 1 living, this walk answers member
  // 1.
  for (int32_t i = 0; i < count; ++i) {
    Game_Battler* member = unit.member(i);
    if (member && member->get_exist()) return member;
  }
  return nullptr;
}

// The member at `index` when it is dead, else the first dead member; null when none is dead.
Game_Battler* dead_at(const Game_Unit& unit, int32_t index) {
  Game_Battler* chosen = member_at(unit, index);
  if (chosen && chosen->get_dead()) return chosen;
  const Battlers dead = unit.get_dead_members();
  return dead.empty() ? nullptr : dead.front();
}

Battlers living_summons(const Game_Unit& unit) {
  Battlers list;
  for (const auto& summon : unit.summons) {
    if (summon && summon->get_exist()) list.push_back(summon.get());
  }
  return list;
}

// Skips null, which the lookups above answer when nobody fits, because make_targets calls into
// every entry of a forced list.
void push(Battlers& list, Game_Battler* battler) {
  if (battler) list.push_back(battler);
}

// The target of a plain attack, added to `list`: the chosen opponent, or a random one for a
// berserk battler, a random friend for a confused one.
void add_attack_target(const Game_BattleAction& action, Battlers& list, Random& random) {
  const Game_Battler* battler = action.battler;
  if (!battler) return;
  // A hidden battler counts as unrestricted, as in prepare, so it keeps its chosen target.
  const int32_t restriction = battler->hidden ? 0 : battler->get_restriction();
  if (restriction == 3) {
    if (Game_Unit* own = action.get_friends_unit()) push(list, own->get_random_target(random));
  } else if (Game_Unit* opponents = action.get_opponents_unit()) {
    // The chosen member is taken as it stands, with no switch to another one as living_at makes;
    // an index of -1 adds nobody.
    push(list, restriction == 2 ? opponents->get_random_target(random) : member_at(*opponents, action.target_index));
  }
}

}  // namespace

const std::vector<Game_Battler*>& Game_BattleAction::make_targets(Random& random) {
  // A forced action that already has targets keeps them, less the dead, and draws nothing from the
  // generator. If all of them are dead the answer is empty, and a later call goes on to the normal
  // choice below.
  if (forcing && !targets.empty()) {
    std::erase_if(targets, [](Game_Battler* b) { return b->get_dead(); });
    return targets;
  }
  if (get_attack()) {
    // Every turn's attack: the list keeps its room.
    targets.clear();
    add_attack_target(*this, targets, random);
  } else if (const RPG::UsableItem* obj = get_usable()) {
    targets = make_obj_targets(*obj, random);
  } else {
    // A guard, nothing, or an id without a record ends here, so the targets of an earlier action
    // do not linger.
    targets.clear();
  }
  return targets;
}

// Builds a separate list by the same rule as make_targets and leaves `targets` untouched.
std::vector<Game_Battler*> Game_BattleAction::make_attack_targets(Random& random) const {
  Battlers list;
  add_attack_target(*this, list, random);
  return list;
}

std::vector<Game_Battler*> Game_BattleAction::make_obj_targets(const RPG::UsableItem& obj, Random& random) const {
  Battlers list;
  Game_Unit* own = get_friends_unit();
  Game_Unit* opponents = get_opponents_unit();
  if (obj.for_opponent()) {
    if (!opponents) return list;
    if (obj.for_random()) {
      // Scope 4 draws once, for_two twice, other random scopes three times. The draws are separate
      // and repeats are kept, so one opponent can be listed twice.
      const int32_t count = obj.scope == 4 ? 1 : obj.for_two() ? 2 : 3;
      for (int32_t n = 0; n < count; ++n) push(list, opponents->get_random_target(random));
    } else if (obj.dual()) {
      // The target is looked up once and listed twice, so both entries are the same battler; when
      // no opponent lives, neither is added.
      Game_Battler* chosen = living_at(*opponents, target_index);
      push(list, chosen);
      push(list, chosen);
    } else if (obj.for_one()) {
      push(list, living_at(*opponents, target_index));
    } else {
      list = opponents->get_existing_members();
    }
  } else if (obj.for_user()) {
    push(list, battler);
  } else if (obj.for_dead_friend()) {
    // Dead friends are asked about before friends in general, here and in decide_random_target, so
    // an object that answers yes to both looks among the dead.
    if (!own) return list;
    if (obj.for_one()) {
      push(list, dead_at(*own, target_index));
    } else {
      list = own->get_dead_members();
    }
  } else if (obj.for_friend()) {
    if (!own) return list;
    if (obj.for_one()) {
      push(list, living_at(*own, target_index));
    } else if (obj.for_all_summons()) {
      for (const auto& summon : own->summons) push(list, summon.get());
    } else {
      list = own->get_existing_members();
    }
  }
  return list;
}

// Picks one battler by the first rule that fits: the enemy action's target condition, then a
// friendly summon, a dead friend, a friend, and last an opponent. The choice is kept both as a
// pointer and as a unit index; making the targets later reads only the index.
void Game_BattleAction::decide_random_target(const RPG::Enemy_Action* enemy_action, Random& random) {
  const RPG::UsableItem* obj = get_usable();
  const bool for_friend = obj && obj->for_friend();
  const bool for_dead_friend = obj && obj->for_dead_friend();
  Game_Unit* own = get_friends_unit();
  Game_Unit* opponents = get_opponents_unit();
  Game_Battler* chosen = nullptr;
  if (enemy_action && enemy_action->target_condition != 0) {
    // The candidates that meet the action's target condition.
    Battlers candidates;
    if (for_dead_friend) {
      if (own) candidates = own->get_dead_members();
    } else if (for_friend) {
      if (own) candidates = own->get_existing_members();
    } else if (opponents) {
      candidates = opponents->get_existing_members();
    }
    // Without an owner there is nobody to judge the condition, so the candidates stay unfiltered.
    if (battler) {
      std::erase_if(candidates,
                    [&](const Game_Battler* c) { return !battler->check_condition_target(*c, *enemy_action); });
    }
    // The generator is drawn from only when a candidate is left; an empty list costs no draw,
    // which matters to the order of later random choices.
    if (!candidates.empty()) {
      chosen = candidates[static_cast<size_t>(random.Next(static_cast<int32_t>(candidates.size())))];
    }
  } else if (obj && obj->for_friend_summon()) {
    const Battlers summons = own ? living_summons(*own) : Battlers();
    if (!summons.empty()) chosen = summons[static_cast<size_t>(random.Next(static_cast<int32_t>(summons.size())))];
  } else if (for_dead_friend) {
    if (own) chosen = own->get_random_dead_target(random);
  } else if (for_friend) {
    if (own) chosen = own->get_random_target(random);
  } else if (opponents) {
    // Side 0 and battlers with a player record pick an opponent at random; the others, and an
    // action without an owner, leave it to the unit's smart_target.
    chosen = battler && (battler->get_side() == 0 || battler->get_is_player_record())
                 ? opponents->get_random_target(random)
                 : opponents->smart_target(battler, random);
  }
  target = chosen;
  // With nobody to aim at, the whole action becomes nothing, so get_valid then refuses it even if
  // it had been forced.
  if (!chosen) {
    clear();
    return;
  }
  target_index = chosen->get_index();
}

// Finds the battler behind the kept index again, since it may have died or been hidden since the
// choice. The index counts within the friends' unit for a friendly skill or item and within the
// opponents' unit otherwise, so kind and ids must still be those it was chosen for.
void Game_BattleAction::decide_last_target() {
  Game_Battler* chosen = nullptr;
  if (target_index != -1) {
    Game_Unit* unit = get_for_friend() ? get_friends_unit() : get_opponents_unit();
    if (unit) chosen = member_at(*unit, target_index);
  }
  target = chosen;
  // Clearing also sets the index back to -1, while target keeps pointing at a fallen or hidden
  // battler until the next decision.
  if (!chosen || chosen->hidden || chosen->get_dead()) clear();
}
