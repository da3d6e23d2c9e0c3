// How the engine lays an action out on the timeline and carries out its stages (with the hate and
// the common event a skill brings, a repeated last skill, summoning and the perks' part), and
// forced skills.
#include <algorithm>

#include "battle/game_battle_action.h"
#include "battle/game_battle_event.h"
#include "battle/battle_engine_rules.h"
#include "battle/battle_perk_hooks.h"
#include "battle/game_battler.h"
#include "battle/game_enemy.h"
#include "battle/game_summon.h"
#include "data/enemy.h"
#include "battle/scene_battle_base.h"
#include "data/game_database.h"
#include "data/usable_item.h"
#include "state/game_unit.h"

namespace {

// The hits of an action: 3 for three random enemies, 2 for two random enemies or one enemy twice.
int32_t hit_count(const RPG::Skill* skill) {
  // Without a skill the action is the plain attack, which lands once.
  if (!skill) return 1;
  if (skill->scope == 6) return 3;
  if (skill->scope == 5 || skill->scope == 3) return 2;
  return 1;
}

}  // namespace

// An action that is neither a skill nor an attack puts nothing on the timeline here.
void Scene_BattleBase::execute_action() {
  if (!active_battler) return;
  Game_BattleAction& action = *active_battler->action;
  if (action.get_isSkill() || action.get_attack()) execute_action_targeting(action);
}

// Lays the action out as timed stages after now: the reaction check, the effects, then the return.
// With now at 10, a single hit is planned at 10.001, 10.002 and 10.003. Three hits are planned at
// 10.002 to 10.004, with the return at 10.005.
void Scene_BattleBase::execute_action_targeting(Game_BattleAction& action) {
  current_action = &action;
  // The copy has to come before the skill is looked up, since targets, hate, common event and hit
  // count all follow the copied skill.
  copy_last_skill(action);
  const RPG::Skill* skill = action.get_isSkill() ? skill_record(action.skill_id) : nullptr;
  action.make_targets(random);
  // Leaving here skips the hate, the common event and the cost, so a skill without a target is not
  // paid for.
  if (skill && skill->need_selection() && action.targets.empty()) {
    // Nothing to aim at: the action is dropped, but its user keeps its place on the timeline. A
    // forced reaction is no turn of its user's: its turn stays where it is.
    if (!(action.forcing && action.reaction)) set_active_battler_next_turn();
    return;
  }
  if (active_battler && skill) ApplySkillHateEffect(*active_battler, *skill, action.targets);
  if (skill) CallCommonEvent(*skill);
  if (skill && !skill->get_isPassive() && active_battler) {
    // A repeated skill is paid for at the price of the user's own skill, whose id copy_last_skill
    // kept in own_skill_id.
    const RPG::Skill* paid = action.own_skill_id > 0 ? skill_record(action.own_skill_id) : skill;
    if (paid) active_battler->apply_skill_cost(*paid, paid->mp_cost >= 1 && paid->resource_cost < 0);
  }
  const int32_t user = action.battler ? action.battler->battle_index : -1;
  const auto plan = [&](int32_t step, BattleEvent_Type type, int32_t param) {
    const float at = now + static_cast<float>(step) * 0.001f;
    action.planned_events.push_back(MakeBattleEvent(at, user, type, param));
  };
  // The action may already hold planned events; only those from this index on are filed below.
  const size_t first = action.planned_events.size();
  action.planned_events.reserve(first + 6);
  plan(1, BattleEvent_Type::TriggeredEffects, 0);
  const int32_t hits = hit_count(skill);
  // The hits take steps 2 to hits + 1, so the return comes at hits + 2: step 3 for one hit, 5 for
  // three.
  int32_t last = hits + 2;
  if (hits == 1) {
    plan(2, BattleEvent_Type::SkillEffect, -1);
    Game_Unit* own = action.battler ? action.battler->get_friends_unit() : nullptr;
    // The perk's second blow takes step 3, which was the return's, so the return moves on to step
    // 4.
    if (online_battle && own && perks->checkForDoubleSlash(*own, action)) {
      plan(3, BattleEvent_Type::SkillEffect, -1);
      ++last;
    }
  } else {
    for (int32_t hit = 0; hit < hits; ++hit) plan(hit + 2, BattleEvent_Type::SkillEffect, hit);
  }
  plan(last, BattleEvent_Type::SkillReturn, 0);
  // Clears the way up to the return before the stages are filed. With now at 10 and the return at
  // 10.003, entries due before 10.006 are squeezed into 10.003 to 10.006. A key still taken is
  // settled by battle_event_list_add_free.
  force_free_turn(action.planned_events.back()->get_turno());
  for (size_t i = first; i < action.planned_events.size(); ++i) {
    const std::shared_ptr<Game_BattleEvent>& entry = action.planned_events[i];
    battle_event_list_add_free(entry->get_turno(), entry);
  }
}

void Scene_BattleBase::copy_last_skill(Game_BattleAction& action) {
  if (!action.get_isSkill() || !last_skill_used || last_skill_used->id == 0) return;
  const RPG::Skill* skill = skill_record(action.skill_id);
  if (!skill || skill->special_kind() != RPG::Skill::kCopyKind) return;
  const RPG::Skill& copied = *last_skill_used;
  if (copied.get_isPassive()) return;
  Game_Unit* own = action.battler ? action.battler->get_friends_unit() : nullptr;
  // A skill for fallen friends is not repeated while the user's side has none; the action then
  // keeps its own skill.
  if (copied.for_dead_friend() && (!own || own->get_dead_members().empty())) return;
  action.own_skill_id = action.skill_id;
  action.skill_id = copied.id;
  // These targets were chosen for the user's own skill, so the list is emptied for make_targets to
  // fill again.
  action.targets.clear();
  if (action.target_index == -1) action.target_index = 0;
}

// The two amounts add up: an existing member of the enemy side that is also a target gains both,
// so 5 for all and 10 for targets give it 15. Battlers that are not enemies gain none.
void Scene_BattleBase::ApplySkillHateEffect(Game_Battler& user, const RPG::Skill& skill,
                                            const std::vector<Game_Battler*>& targets) {
  const auto is_enemy = [](const Game_Battler* b) { return b && b->as_enemy() != nullptr; };
  if (skill.hate_all() != 0) {
    for (Game_Battler* member : enemy_unit.get_existing_members()) {
      if (is_enemy(member)) member->add_hate(user.get_index(), skill.hate_all());
    }
  }
  if (skill.hate_targets() != 0) {
    for (Game_Battler* target : targets) {
      if (is_enemy(target)) target->add_hate(user.get_index(), skill.hate_targets());
    }
  }
}

void Scene_BattleBase::CallCommonEvent(const RPG::Skill& skill) {
  if (skill.common_event_id != 0) rules_->common_event_called(skill.common_event_id);
}

void Scene_BattleBase::execute_action_skill_effect(int32_t hit) {
  if (!current_action || !active_battler) return;
  Game_BattleAction& action = *current_action;
  const RPG::Skill* skill = action.get_isSkill() ? skill_record(action.skill_id) : nullptr;
  if (skill) {
    Game_Unit* opponents = active_battler->get_opponents_unit();
    // A skill the perks make fail ends here, without a summon and without becoming the battle's
    // last skill.
    if (opponents && perks->skillFails(*opponents, *skill, *active_battler)) return;
  }
  const auto kept = target_lists().take();
  std::vector<Game_Battler*>& targets = *kept;
  // A working copy: narrowing it to one hit or to a summon leaves the action's own list alone for
  // the entries that follow.
  targets = action.targets;
  if (hit >= 0 && static_cast<size_t>(hit) < action.targets.size()) {
    Game_Battler* target = action.targets[static_cast<size_t>(hit)];
    // An earlier hit may have felled this target. The targets are then drawn again and the one at
    // the same position is taken; if the new list is too short, the effect runs with no target.
    if (target->get_dead()) {
      const std::vector<Game_Battler*> fresh = action.make_targets(random);
      target = static_cast<size_t>(hit) < fresh.size() ? fresh[static_cast<size_t>(hit)] : nullptr;
    }
    targets.clear();
    if (target) targets.push_back(target);
  }
  if (skill && skill->is_summon() && action.battler) {
    Game_Battler* summon = execute_action_skill_summon_effect(*action.battler, *skill);
    // The effect is staged on the summon instead of the action's targets, or on an empty list when
    // nobody came.
    targets.clear();
    if (summon) {
      targets.push_back(summon);
      execute_action_triggered_effects(targets, kSummoned);
    }
  }
  if (Game_Unit* opponents = active_battler->get_opponents_unit())
    perks->reflectAreaDamageOnCaster(*opponents, *active_battler, skill, targets);
  // After a copy this is the copied skill, not the copying one, so skill A followed by two copying
  // skills gives A three times.
  if (skill && !skill->get_isPassive()) last_skill_used = skill;
  SetupAndRunEffectsProc(*active_battler, skill, targets);
}

void Scene_BattleBase::make_action(Game_Battler& battler) { battler.make_action(); }

void Scene_BattleBase::choose_auto_battle_action(Game_Battler& battler) {
  battler.make_action();
  Game_BattleAction& action = *battler.action;
  if (!action.get_valid()) action.set_attack();
  if (action.targets.empty()) action.decide_random_target(nullptr, random);
}

void Scene_BattleBase::resolve_first_halves(Game_Battler& user, const RPG::Skill* skill,
                                            const std::vector<Game_Battler*>& targets) {
  for (Game_Battler* target : targets) {
    if (skill)
      target->skill_effect_part1(user, *skill);
    else
      target->attack_effect_part1(user);
  }
}

void Scene_BattleBase::resolve_second_half(Game_Battler& user, const RPG::Skill* skill, Game_Battler& target) {
  if (skill)
    target.skill_effect_part2(user, *skill);
  else
    target.attack_effect_part2(user);
  // Reactions can lead to further hits, so each call takes its own list from the pool. They are
  // carried out before the chain reaction of a kill is looked at.
  const auto hit = target_lists().take();
  hit->push_back(&target);
  execute_action_triggered_effects(*hit, kAfterHit);
  perk_chain_reaction_processing(user, target);
}

void Scene_BattleBase::file_escape(Game_Battler& user, const RPG::Skill* skill) {
  if (!skill || skill->special_kind() != RPG::Skill::kEscapeKind) return;
  // The free key is found first so that the entry's own time and the key it is filed under agree.
  const float key = find_free_turn(now + 0.001f);
  battle_event_list_add(key, MakeBattleEvent(key, user.battle_index, BattleEvent_Type::Escape));
}

Game_Battler* Scene_BattleBase::execute_action_skill_summon_effect(Game_Battler& summoner, const RPG::Skill& skill) {
  // One summon per summoner: the one it had falls.
  for (Game_Battler* battler : battlers) {
    // This must run before the new summon joins the battlers, or it would fell that one too.
    if (battler->get_summoner() == &summoner && !battler->get_dead()) battler->set_hp(0);
  }
  // A summoning skill that names no enemy record calls nobody up.
  const std::vector<int32_t>& listed = skill.summoned_enemies();
  const RPG::Enemy* record = listed.empty() ? nullptr : enemy_record(listed.front());
  Game_Unit* unit = summoner.get_friends_unit();
  if (!record || !unit) return nullptr;
  auto summon = std::make_shared<Game_Summon>(*record, &summoner, unit);
  // The pointer is empty once moved, so the summon is reached through this reference; AddSummon
  // must keep it alive for the caller.
  Game_Summon& called = *summon;
  AddSummon(*unit, std::move(summon), true);
  if (Game_Unit* opponents = summoner.get_opponents_unit()) {
    for (Game_Battler* member : opponents->members()) {
      // Only enemies keep hate, so opponents of another type are passed over.
      if (!dynamic_cast<Game_Enemy*>(member)) continue;
      member->add_hate(called.get_index(), Game_Battler::summon_hate);
      member->add_hate(summoner.get_index(), Game_Battler::summon_hate_extra);
    }
  }
  return &called;
}

// The entry carries the skill id in param and the target's battle index in token, or -1 to let the
// action choose. Its battler index must name a battler of this battle, and that battler's current
// action is overwritten.
void Scene_BattleBase::process_forced_skill(Game_BattleEvent& entry) {
  Game_Battler& battler = *battler_at(entry.battler);
  active_battler = &battler;
  Game_BattleAction& action = *battler.action;
  action.clear();
  action.set_skill(entry.param);
  action.targets.clear();
  const RPG::Skill* skill = skill_record(entry.param);
  // A passive skill of scope 2 reaches every existing opponent, whatever the token says.
  if (skill && skill->scope == 2 && skill->get_isPassive()) {
    if (Game_Unit* opponents = battler.get_opponents_unit()) action.targets = opponents->get_existing_members();
  } else if (entry.token == -1) {
    action.forcing = true;
    action.make_targets(random);
  } else if (Game_Battler* target = battler_at(entry.token)) {
    action.targets.push_back(target);
  }
  // Both flags together tell execute_action_targeting that this is no turn of the battler's, so
  // its next turn is not filed again if the targets come up empty.
  action.forcing = true;
  action.reaction = true;
  // Skills of scope 0 and 15 go on even with an empty target list.
  if (skill && skill->scope != 0 && skill->scope != 15) {
    const bool all_dead =
        std::all_of(action.targets.begin(), action.targets.end(), [](Game_Battler* t) { return t->get_dead(); });
    if (action.targets.empty() || (!skill->for_dead_friend() && all_dead)) {
      // Nobody to reach: the reaction passes. It is no turn of the battler's, so it must not become
      // an action of its own choosing.
      action.clear();
      active_battler = nullptr;
      return;
    }
  }
  // With the battler active and its action filled in, the ordinary turn-flow step takes the
  // reaction from here.
  next_actor();
}
