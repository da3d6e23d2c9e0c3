#include "battle/scene_battle_base.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_engine_rules.h"
#include "battle/battle_perk_hooks.h"
#include "battle/game_perks.h"
#include "battle/game_summon.h"
#include "battle/unit_perks.h"
#include "battle/game_battle_action.h"
#include "battle/game_battle_event.h"
#include "battle/game_battle_log.h"
#include "battle/game_battler.h"
#include "data/enemy.h"
#include "data/game_database.h"
#include "data/usable_item.h"
#include "state/game_unit.h"
#include "util/log.h"
#include "util/random.h"

namespace {

// The extra turn a kill wins comes this long after the turn that won it.
constexpr float kExtraTurnDelay = 0.01f;

// An item's or skill's action lasts speed / 10 time units.
int32_t action_speed(const RPG::UsableItem& obj) { return obj.speed; }

}  // namespace

namespace {
// The room a battle's timeline starts with: its first entries are filed without moving the array.
constexpr size_t kTimelineRoom = 32;
// The room for summons in the list of adopted battlers, beyond the members a battle starts with.
constexpr size_t kSummonRoom = 4;
}  // namespace

Scene_BattleBase::Scene_BattleBase(const Game_Database& database, Game_Unit& player, Game_Unit& enemy,
                                   Random& rules_random, BattleListener& listener)
    : data(database),
      player_unit(player),
      enemy_unit(enemy),
      units{&player, &enemy},
      random(rules_random),
      perks(&unit_perk_hooks()),
      rules_(std::make_unique<BattleEngineRules>(*this, listener)) {
  // The units face each other, and their perks answer to this engine, from the perk phases before
  // set-up on.
  timeline.reserve(kTimelineRoom);
  previous_player_opponent_ = player_unit.opponent;
  previous_enemy_opponent_ = enemy_unit.opponent;
  player_unit.opponent = &enemy_unit;
  enemy_unit.opponent = &player_unit;
  for (size_t i = 0; i < units.size(); ++i) {
    previous_perk_rules_[i] = units[i]->get_perks().rules;
    units[i]->get_perks().rules = rules_->get_rules();
  }
}

Scene_BattleBase::~Scene_BattleBase() { release_battle(); }

void Scene_BattleBase::release_battle() {
  if (released_) return;
  released_ = true;
  for (size_t i = 0; i < units.size(); ++i) units[i]->get_perks().rules = previous_perk_rules_[i];
  for (auto it = adopted_.rbegin(); it != adopted_.rend(); ++it) it->first->rules = it->second;
  adopted_.clear();
  player_unit.opponent = previous_player_opponent_;
  enemy_unit.opponent = previous_enemy_opponent_;
}

void Scene_BattleBase::release(Game_Battler& battler) {
  for (auto it = adopted_.begin(); it != adopted_.end(); ++it) {
    if (it->first != &battler) continue;
    battler.rules = it->second;
    adopted_.erase(it);
    return;
  }
}

void Scene_BattleBase::adopt(Game_Battler& battler) {
  if (battler.rules == rules_->get_rules()) return;
  adopted_.emplace_back(&battler, battler.rules);
  battler.rules = rules_->get_rules();
}

const RPG::Skill* Scene_BattleBase::skill_record(int32_t id) const {
  if (id < 1 || static_cast<size_t>(id) > data.skills.size()) return nullptr;
  return data.skills[static_cast<size_t>(id) - 1].get();
}

const RPG::Enemy* Scene_BattleBase::enemy_record(int32_t id) const {
  if (id < 1 || static_cast<size_t>(id) > data.enemies.size()) return nullptr;
  return data.enemies[static_cast<size_t>(id) - 1].get();
}

void Scene_BattleBase::log_line(const std::string& line) {
  if (debug_log) debug_log->log(line);
}

// ---- Set-up ----

void Scene_BattleBase::setup() {
  // Token ids are not reset: they stay unique in the process, and nothing below depends on them.
  last_skill_used = nullptr;
  deferred_actions.clear();
  battlers.clear();
  kept_passives_.clear();
  if (battle_log) battle_log->Clear();
  // Every member is adopted here, and the summons that join in the battle after them: the list
  // is made with room for them all at once rather than grown one place at a time.
  size_t members = 0;
  for (Game_Unit* unit : units) members += static_cast<size_t>(unit->member_count());
  adopted_.reserve(adopted_.size() + members + kSummonRoom);
  for (Game_Unit* unit : units) {
    for (int32_t i = 0, count = unit->member_count(); i < count; ++i) adopt(*unit->member(i));
  }
  player_unit.set_opponent(&enemy_unit);
  enemy_unit.set_opponent(&player_unit);
  for (Game_Unit* unit : units) PerksProcessing(*unit);
  for (Game_Unit* unit : units) unit->update_passive_skills_states();
  for (Game_Unit* unit : units) {
    if (Game_Battler* copied = perks->checkForMemberCopyPerks(*unit)) {
      AddSummon(*unit, std::make_shared<Game_Summon>(*copied, unit), false);
    }
  }
  battlers = CreateBattlers(false);
  RollInit(battlers);
  timeline.clear();
  for (Game_Battler* battler : battlers) {
    battler->turn_count = 1;
    // A battler that starts the battle fallen gets its turn when it is revived.
    if (battler->get_dead() && battler->state(Game_Battler::kDeathState)) {
      battler->next_turn_time = kNever;
      continue;
    }
    AddBattlerTurn(*battler);
  }
  // The start-up steps, run by the driving loop before the first battle step.
  deferred_actions.push_back([this] {
    for (Game_Battler* battler : battlers) battler->cache_stats();
  });
  deferred_actions.push_back([this] { on_unit_changed(); });
  deferred_actions.push_back([this] { player_unit.clear_actions(); });
  deferred_actions.push_back([this] { enemy_unit.clear_actions(); });
  deferred_actions.push_back([this] { process_battle_event(); });
  BattleEventList_Update();
  if (online_battle) {
    for (Game_Unit* unit : units) perks->checkForLostMember(*unit);
  }
}

std::vector<Game_Battler*> Scene_BattleBase::CreateBattlers(bool) {
  // The members are walked in place: none joins or leaves below.
  std::vector<Game_Battler*> list;
  size_t total = 0;
  for (Game_Unit* unit : units) total += static_cast<size_t>(unit->member_count());
  list.reserve(total);
  int32_t count = 0;
  for (Game_Unit* unit : units) {
    const int32_t members = unit->member_count();
    if (unit == &player_unit) time_alive.assign(std::max<size_t>(4, static_cast<size_t>(members)), 0.0f);
    for (int32_t i = 0; i < members; ++i) {
      Game_Battler* member = unit->member(i);
      adopt(*member);
      member->battle_index = count++;
      // Nothing booked or won in an earlier battle carries over.
      member->death_booked = false;
      member->extra_turn_due = false;
      if (!member->state_ids.empty()) member->states_changed = true;
      list.push_back(member);
    }
  }
  return list;
}

void Scene_BattleBase::RollInit(const std::vector<Game_Battler*>& list) {
  for (Game_Battler* battler : list) {
    int32_t initiative = random.Next(20) + 10;
    Game_Unit* unit = battler->get_friends_unit();
    // A side caught unawares by the other side's first strike starts later.
    Game_Unit* opponents = unit ? unit->get_opponent() : nullptr;
    if (opponents && opponents->first_strike) initiative += 30;
    if (unit) initiative -= perks->checkImprovedInitiativePerk(*unit, *battler);
    battler->initiative = initiative;
    battler->next_turn_time = static_cast<float>(initiative) / 10.0f * battler->get_speed_f();
  }
  for (Game_Unit* unit : units) unit->first_strike = false;
}

// ---- Durations and turns ----

float Scene_BattleBase::get_action_duration(Game_Battler* battler) {
  if (!battler || !battler->action) return 1.0f;
  const Game_BattleAction& action = *battler->action;
  float duration;
  if (action.get_attack()) {
    duration = attack_duration;
  } else if (action.get_guard()) {
    return static_cast<float>(action.guard_length);
  } else if (action.get_isItem()) {
    const RPG::Item* item = action.item_id > 0 && static_cast<size_t>(action.item_id) <= data.items.size()
                                ? data.items[static_cast<size_t>(action.item_id) - 1].get()
                                : nullptr;
    if (!item || action_speed(*item) == 0) return default_item_duration;
    duration = static_cast<float>(action_speed(*item)) / 10.0f;
  } else if (action.get_isSkill()) {
    const RPG::Skill* skill = skill_record(action.skill_id);
    if (!skill || action_speed(*skill) == 0) return default_skill_duration;
    duration = static_cast<float>(action_speed(*skill)) / 10.0f;
  } else {
    return default_duration;
  }
  Game_Unit* unit = battler->get_friends_unit();
  const int32_t percent = unit ? perks->checkForTurnSales(*unit, *battler) : 100;
  return duration * static_cast<float>(percent) / 100.0f;
}

void Scene_BattleBase::set_active_battler_next_turn() {
  if (skip_next_turn) {
    skip_next_turn = false;
  } else if (active_battler) {
    Game_Battler& battler = *active_battler;
    if (battler.extra_turn_due) {
      // The extra turn a kill won comes right after the turn that ends, never before its end.
      battler.extra_turn_due = false;
      battler.next_turn_time =
          std::max(battler.next_turn_time + kExtraTurnDelay, std::nextafter(clock_time(), kNever));
    } else {
      battler.next_turn_time += get_action_duration(&battler) * battler.get_speed_f();
    }
    AddBattlerTurn(battler);
    ++battler.turn_count;
  }
  BattleEventList_Update();
}

// ---- Turn flow ----

void Scene_BattleBase::next_actor() {
  if (active_battler) {
    if (!active_battler->get_isActor() && !active_battler->action->get_valid()) make_action(*active_battler);
    process_action_active_battler();
    on_action_completed();
    return;
  }
  if (judge_win_loss()) return;
  next_from_timeline();
}

void Scene_BattleBase::next_from_timeline() {
  // A battle in which nobody can act any more would turn forever: one step carries out a bounded
  // number of entries and leaves the rest to the next, so a caller's step cap can end it.
  for (int32_t processed = 0; !active_battler; ++processed) {
    if (timeline.empty() || processed == kEntriesPerStep) return;
    BattleEventList_Process();
    if (active_battler) break;
    if (judge_win_loss() || get_animation() || wait_count > 0) return;
  }
  Game_Battler& battler = *active_battler;
  const bool escaping = current_event && current_event->type == BattleEvent_Type::Escape;
  if (battler.get_friends_unit() == &player_unit && !player_unit.is_summon(&battler) && !battler.hidden &&
      battler.get_restriction() < 2 && !escaping) {
    display_set_active_battler();
    start_actor_command_selection();
    cleanDeadSummon();
  }
}

void Scene_BattleBase::process_action_active_battler() {
  if (battle_log) battle_log->Clear();
  if (judge_win_loss() || next_scene_requested()) return;
  Game_Battler& battler = *active_battler;
  wait(5);
  battler.acting = true;
  Game_BattleAction& action = *battler.action;
  if (!action.forcing) {
    action.prepare();
    display_current_state();
  }
  if (action.get_valid()) {
    execute_action();
  } else if (!action.forcing) {
    // Nothing to do: the turn passes, and the battler keeps its place on the timeline.
    set_active_battler_next_turn();
  }
  battler.acting = false;
  active_battler = nullptr;
}

void Scene_BattleBase::determine_skill() {
  if (!active_battler || !selected_skill) return;
  active_battler->action->set_skill(selected_skill->id);
  if (selected_skill->for_opponent()) {
    start_target_enemy_selection();
  } else {
    start_target_actor_selection(selected_skill->for_dead_friend(), selected_skill->for_friend_summon());
  }
}

bool Scene_BattleBase::update_battle_step() {
  while (!deferred_actions.empty()) {
    std::function<void()> step = std::move(deferred_actions.front());
    deferred_actions.pop_front();
    step();
  }
  if (wait_count > 0) {
    --wait_count;
    return true;
  }
  if (judge_win_loss()) return false;
  if (selection_open()) {
    update_selection();
  } else if (active_battler) {
    next_actor();
  } else {
    // Win and loss were judged just now and nothing has happened since: judging them again, as a
    // turn-flow step from elsewhere does, could only give the same answer.
    next_from_timeline();
  }
  return true;
}
