// The engine's timeline: filing, moving and removing entries, rebuilding token entries, and
// carrying out the earliest entry.
#include <algorithm>
#include <utility>
#include <vector>

#include "battle/battle_engine_rules.h"
#include "battle/battle_invariants.h"
#include "battle/battle_perk_hooks.h"
#include "battle/game_battle_action.h"
#include "battle/game_battle_event.h"
#include "battle/game_battler.h"
#include "battle/scene_battle_base.h"
#include "battle/token.h"
#include "data/game_database.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "state/game_unit.h"
#include "util/kept_lists.h"

namespace {

// Casts before a turn follow each other at most this far apart.
constexpr float kPreTurnCastSpacing = 0.05f;

}  // namespace

bool Scene_BattleBase::isTurnReserved(float t) const {
  return std::any_of(battlers.begin(), battlers.end(),
                     [t](const Game_Battler* b) { return !b->get_dead() && b->next_turn_time == t; });
}

bool Scene_BattleBase::action_returning() const {
  return !timeline.empty() && timeline.begin()->second->type == BattleEvent_Type::SkillReturn;
}

bool Scene_BattleBase::battle_event_list_add(float key, std::shared_ptr<Game_BattleEvent> entry) {
  if (debug_log) log_line("now " + std::to_string(now) + " add " + entry->ToString());
  const bool turn = entry->type == BattleEvent_Type::BattlerTurn;
  if (!timeline.add(key, std::move(entry))) return false;
  if (turn) turn_order_changed = true;
  return true;
}

float Scene_BattleBase::battle_event_list_add_free(float t, std::shared_ptr<Game_BattleEvent> entry) {
  const Game_BattleEvent& filed = *entry;
  const float key = timeline.add_first_free(t, std::move(entry));
  if (debug_log) log_line("now " + std::to_string(now) + " add " + filed.ToString());
  if (filed.type == BattleEvent_Type::BattlerTurn) turn_order_changed = true;
  return key;
}

void Scene_BattleBase::battle_event_list_remove(float key) {
  const std::shared_ptr<Game_BattleEvent> entry = timeline.remove(key);
  if (entry && entry->type == BattleEvent_Type::BattlerTurn) turn_order_changed = true;
}

void Scene_BattleBase::remove_battler_entries(int32_t battle_index) {
  static thread_local KeptLists<float> key_lists;
  const auto kept = key_lists.take();
  std::vector<float>& keys = *kept;
  for (const auto& [key, entry] : timeline) {
    if (entry->battler == battle_index) keys.push_back(key);
  }
  for (float key : keys) battle_event_list_remove(key);
}

float Scene_BattleBase::clock_time() const {
  return current_event ? std::max(now, current_event->get_turno()) : now;
}

void Scene_BattleBase::AddBattlerTurn(Game_Battler& battler) {
  // A turn is never filed in the past.
  const float at = std::max(battler.next_turn_time, clock_time());
  battler.next_turn_time =
      battle_event_list_add_free(at, MakeBattleEvent(at, battler.battle_index, BattleEvent_Type::BattlerTurn));
}

void Scene_BattleBase::force_free_turn(float t) {
  const float limit = now + 2.0f * (t - now);
  // Mostly the span is empty already.
  if (timeline.empty() || !(timeline.begin()->first < limit)) return;
  std::vector<std::shared_ptr<Game_BattleEvent>> kept;
  while (!timeline.empty() && timeline.at(0).first < limit) {
    const float key = timeline.at(0).first;
    std::shared_ptr<Game_BattleEvent> entry = timeline.take_front();
    entry->set_turn(limit - (limit - key) / 2.0f);
    kept.push_back(std::move(entry));
  }
  for (auto& entry : kept) {
    // Two midpoints that round to one key must not lose an entry.
    const bool turn = entry->type == BattleEvent_Type::BattlerTurn;
    const int32_t battle_index = entry->battler;
    const float midpoint = entry->get_turno();
    const float key = battle_event_list_add_free(midpoint, std::move(entry));
    // A moved turn moves its battler's next turn time with it, so that a later delay counts from
    // where the turn is.
    if (turn) {
      if (Game_Battler* battler = battler_at(battle_index)) battler->next_turn_time = key;
    }
  }
}

void Scene_BattleBase::BattleEventList_AddSlipDamage(Game_Battler& battler, float t, const Token& token) {
  auto entry = MakeBattleEvent(t, battler.battle_index, BattleEvent_Type::SlipDamage, token.state_id);
  entry->token = token.id;
  battle_event_list_add_free(t, std::move(entry));
}

void Scene_BattleBase::BattleEventList_AddStateRemoval(Game_Battler& battler, const Token& token, float duration,
                                                       float t) {
  auto entry = MakeBattleEvent(t, battler.battle_index, BattleEvent_Type::StateRemoval, token.state_id, duration);
  entry->token = token.id;
  battle_event_list_add_free(t, std::move(entry));
}

namespace {

// The lists of a state refresh, kept from refresh to refresh; the entries are let go of when the
// refresh ends, as they would be with lists of its own.
struct RefreshLists {
  RefreshLists() : entries(entry_lists.take()), tokens(token_lists.take()) {}
  ~RefreshLists() { entries->clear(); }
  RefreshLists(const RefreshLists&) = delete;
  RefreshLists& operator=(const RefreshLists&) = delete;

  static thread_local KeptLists<BattleTimeline::Entry> entry_lists;
  static thread_local KeptLists<std::pair<int32_t, const Game_Battler::TokenList*>> token_lists;
  KeptLists<BattleTimeline::Entry>::Taken entries;
  KeptLists<std::pair<int32_t, const Game_Battler::TokenList*>>::Taken tokens;
};

thread_local KeptLists<BattleTimeline::Entry> RefreshLists::entry_lists;
thread_local KeptLists<std::pair<int32_t, const Game_Battler::TokenList*>> RefreshLists::token_lists;

}  // namespace

void Scene_BattleBase::BattleEventList_StateRefresh(Game_Battler& battler) {
  // The battler's entries as they were: the refresh takes some of them out as it goes.
  const RefreshLists lists;
  std::vector<BattleTimeline::Entry>& snapshot = *lists.entries;
  for (const auto& entry : timeline) {
    if (entry.second->battler == battler.battle_index) snapshot.push_back(entry);
  }
  for (const auto& [key, entry] : snapshot) {
    if (entry->type == BattleEvent_Type::StateRemoval && !battler.state(entry->param)) battle_event_list_remove(key);
  }
  // A fallen battler's states neither run out nor tick: a healing tick would raise it from 0 hp.
  if (battler.get_dead()) {
    for (const auto& [key, entry] : snapshot) {
      if (entry->type == BattleEvent_Type::StateRemoval || entry->type == BattleEvent_Type::SlipDamage)
        battle_event_list_remove(key);
    }
    return;
  }
  // The tokens in the order of their state ids.
  std::vector<std::pair<int32_t, const Game_Battler::TokenList*>>& by_id = *lists.tokens;
  for (const auto& [id, tokens] : battler.state_tokens) by_id.emplace_back(id, &tokens);
  std::sort(by_id.begin(), by_id.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [id, tokens] : by_id) {
    if (id == Game_Battler::kDeathState || id < 1 || static_cast<size_t>(id) > data.states.size()) continue;
    const RPG::State& record = *data.states[static_cast<size_t>(id) - 1];
    if (record.duration == 0) continue;
    for (const auto& token : *tokens) {
      float ratio = 1.0f;
      for (const auto& [key, entry] : snapshot) {
        if (entry->type == BattleEvent_Type::StateRemoval && entry->param == id && entry->token == token->id) {
          ratio = (entry->get_turno() - now) / entry->value;
          battle_event_list_remove(key);
          break;
        }
      }
      const float duration = battler.calc_state_token_duration(token->duration, record.flag_a);
      const float end = now + duration * ratio;
      if (ratio == 1.0f && token->tick_amount > 0 && token->interval > 0.0f) {
        for (int32_t tick = 1;; ++tick) {
          const float at = now + static_cast<float>(tick) * token->interval;
          if (!(at < end)) break;
          BattleEventList_AddSlipDamage(battler, at, *token);
        }
      }
      BattleEventList_AddStateRemoval(battler, *token, duration, end);
    }
  }
}

void Scene_BattleBase::BattleEventList_Update() {
  // The pass runs after every entry and seldom finds a flag set: what a flag asks for is done apart.
  for (Game_Battler* battler : battlers) {
    if (battler->states_changed) refresh_flagged_states(*battler);
    battler->clear_action_results();
    if (battler->turn_changed) refile_flagged_turn(*battler);
  }
}

void Scene_BattleBase::refresh_flagged_states(Game_Battler& battler) {
  if (debug_log) log_line("states of #" + std::to_string(battler.battle_index));
  BattleEventList_StateRefresh(battler);
  battler.states_changed = false;
}

void Scene_BattleBase::refile_flagged_turn(Game_Battler& battler) {
  const auto turn = std::find_if(timeline.begin(), timeline.end(), [&battler](const BattleTimeline::Entry& e) {
    return e.second->battler == battler.battle_index && e.second->type == BattleEvent_Type::BattlerTurn;
  });
  if (turn != timeline.end()) {
    std::shared_ptr<Game_BattleEvent> entry = turn->second;
    battle_event_list_remove(turn->first);
    // A turn moves no further back than the present.
    battler.next_turn_time =
        battle_event_list_add_free(std::max(battler.next_turn_time, clock_time()), std::move(entry));
  }
  battler.turn_changed = false;
}

void Scene_BattleBase::run_pre_turn_casts() {
  const int32_t turn_of = timeline.at(0).second->battler;
  const float turn_at = timeline.at(0).first;
  size_t asked = 0;
  // Straight onto the stack, which keeps its room from turn to turn.
  for (Game_Unit* unit : units) asked += perks->checkForPreTurnSkillCast(*unit, turn_of, pre_turn_actions);
  // The casts land between now and the turn, never before now: each further one earlier, as they
  // are taken from the top of the stack, the last asked first.
  const float start = clock_time();
  const float spacing = std::min(kPreTurnCastSpacing, (turn_at - start) / static_cast<float>(asked + 1));
  for (size_t k = 1; k <= asked; ++k) {
    const float at = std::max(start, turn_at - static_cast<float>(k) * spacing);
    battle_event_list_add_free(at, MakeBattleEvent(at, -1, BattleEvent_Type::SkillEffect, -1));
  }
  pre_turn_cast_done = true;
}

void Scene_BattleBase::BattleEventList_Process() {
  if (!pre_turn_cast_done && !timeline.empty() && timeline.at(0).second->type == BattleEvent_Type::BattlerTurn) {
    run_pre_turn_casts();
  }
  if (timeline.empty()) return;
  current_event = timeline.take_front();
  if (current_event->type == BattleEvent_Type::BattlerTurn) turn_order_changed = true;
  ++processed_entries;
  process_entry(*current_event);
  on_turn_changed();
  if (invariants) invariants->check(*this);
}

void Scene_BattleBase::on_turn_changed() {
  if (current_event) {
    now = current_event->get_turno();
    if (current_event->type == BattleEvent_Type::BattlerTurn) last_turn_time = now;
  }
  // Nothing has touched a battler since an entry's own pass over the list, so it is not repeated.
  if (!std::exchange(entry_updated_list, false)) BattleEventList_Update();
}

void Scene_BattleBase::process_entry(Game_BattleEvent& entry) {
  Game_Battler* battler = battler_at(entry.battler);
  switch (entry.type) {
    case BattleEvent_Type::BattlerTurn:
      pre_turn_cast_done = false;
      if (!battler) return;
      active_battler = battler;
      battler->action->clear();
      if (online_battle) {
        if (Game_Unit* unit = battler->get_friends_unit()) perks->checkForLowHPMPPerk(*unit, *battler);
      }
      if (!battler->get_isActor()) rules_->enemy_turn_started(*battler);
      if (battler->hidden || battler->get_restriction() >= Game_Battler::kIncapacitatedRestriction) {
        // It cannot act: its next turn is filed at once and the flow goes on to the next entry. A
        // berserk or confused battler acts: its action becomes an attack.
        set_active_battler_next_turn();
        entry_updated_list = true;
        active_battler = nullptr;
      }
      return;
    case BattleEvent_Type::StateRemoval:
      if (battler) battler->apply_token_elapsed(entry.param, entry.token);
      return;
    case BattleEvent_Type::Escape:
      process_escape();
      return;
    case BattleEvent_Type::SkillEffect:
      if (entry.battler == -1) {
        if (pre_turn_actions.empty()) return;
        std::unique_ptr<Game_BattleAction> cast = std::move(pre_turn_actions.back());
        pre_turn_actions.pop_back();
        Game_Battler* owner = cast->battler;
        if (!owner) return;
        owner->action = std::move(cast);
        active_battler = owner;
      } else {
        if (!battler) return;
        active_battler = battler;
      }
      current_action = active_battler->action.get();
      execute_action_skill_effect(entry.param);
      active_battler = nullptr;
      return;
    case BattleEvent_Type::SkillReturn:
      if (!battler) return;
      active_battler = battler;
      execute_action_skill_return();
      if (!(battler->action->forcing && battler->action->reaction)) {
        set_active_battler_next_turn();
        entry_updated_list = true;
      }
      wait(30);
      active_battler = nullptr;
      return;
    case BattleEvent_Type::TriggeredEffects:
      if (current_action) execute_action_triggered_effects(current_action->targets, 0);
      return;
    case BattleEvent_Type::SlipDamage:
      if (battler) battler->slip_damage_effect(entry.param, entry.token);
      return;
    case BattleEvent_Type::InterruptReturn:
      if (!battler) return;
      active_battler = battler;
      if (!battler->get_exist()) return;
      execute_action_skill_return();
      active_battler = nullptr;
      return;
    case BattleEvent_Type::ForcedSkill:
      if (battler) process_forced_skill(entry);
      return;
    case BattleEvent_Type::Death:
      if (!battler) return;
      battler->hp = 0;
      if (!battler->state(Game_Battler::kDeathState) && !battler->immortal) battler->OnDie();
      return;
    case BattleEvent_Type::PreviewActive:
    case BattleEvent_Type::PreviewTarget:
      return;
  }
}
