/*
 * Rebuilds the two sides of a recorded battle and drives the shared battle engine with the
 * recorded inputs until one side is dead or the replay fails. The constructor does the whole
 * set-up: Sides swaps the global party and troop out, then setup seeds the generators, draws the
 * perks and runs the background's set-up event. Emulate then takes one small step per pass, and
 * emulation_phase decides whether the next recorded event is read as a command or as a target. A
 * mismatch between battle and recording is thrown by fail and ends up in the report's failure
 * text.
 */
#include "arena/battle_emulator.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/globals.h"
#include "arena/game_battle_recording.h"
#include "arena/game_emulation_troop.h"
#include "arena/game_super_enemy.h"
#include "arena/online_battle_back.h"
#include "battle/game_battle_action.h"
#include "battle/game_battler.h"
#include "battle/online_perks.h"
#include "data/event.h"
#include "data/event_command.h"
#include "data/rpg_map.h"
#include "data/usable_item.h"
#include "map/game_interpreter_commands.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "util/file_manager.h"
#include "util/log.h"
#include "util/random.h"

namespace battle_emulator {

constexpr const char* kOutOfEvents = "the recording ends while a command is due";
constexpr int32_t kDeathState = 1;

// Makes the shared generator on first use, so the engine's constructor has an object to refer to.
// Seed 0 is just a start value, as setup_replaying reseeds before the perks draw.
Random& rules_random() {
  if (!Globals::random) Globals::random = std::make_unique<Random>(0);
  return *Globals::random;
}

// Sides is the first base of BattleEmulator, so both troops exist before Scene_BattleBase receives
// them. The saved pointers are copied before the globals are cleared, which keeps the real party
// and troop alive meanwhile.
Sides::Sides(Game_BattleRecording& recording) : saved_party(Globals::game_party), saved_troop(Globals::game_troop) {
  Globals::game_party = nullptr;
  Globals::game_troop = nullptr;
  try {
    own = std::make_unique<Game_EmulationTroop>(Game_Unit::kPartySide, recording.own_record);
    opponent = std::make_unique<Game_EmulationTroop>(Game_Unit::kTroopSide, recording.opponent_record);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the globals have to be handed back
    // here.
    restore_globals();
    throw;
  }
}

// Defined here because the unique_ptr members need the full Game_EmulationTroop type to delete it.
Sides::~Sides() = default;

void Sides::restore_globals() {
  Globals::game_party = saved_party;
  Globals::game_troop = saved_troop;
}

}  // namespace battle_emulator

// ---- The background's set-up commands ----

void Game_EmulatedInterpreter::Run(const std::vector<RPG::EventCommand>& list, const std::array<Game_Unit*, 2>& on) {
  // The two commands find their battlers through this member, so it must be set before the list
  // runs.
  units = on;
  for (const RPG::EventCommand& command : list) {
    indent = command.indent;
    switch (command.code) {
      // These three codes are accepted and have no effect on the sides.
      case 0:
      case 117:
      case 214:
        break;
      case 313:
        command_313(command);
        break;
      case 333:
        command_333(command);
        break;
      default:
        // Nothing in setup_map catches this: it travels to the constructor, which restores the
        // globals and passes it on.
        throw std::runtime_error("an emulated battle cannot run event command " + std::to_string(command.code));
    }
  }
}

bool Game_EmulatedInterpreter::command_313(const RPG::EventCommand& command) {
  using InterpreterCommands::int_param;
  const bool add = int_param(command.parameters, 1) == 0;
  const int32_t state = int_param(command.parameters, 2);
  for (Game_Battler* battler : iterate_actor_id(int_param(command.parameters, 0))) {
    if (add) {
      battler->apply_state_add(state, 1, nullptr);
      // Follows each added state, whichever it is, so a hero felled by the set-up event is also
      // collapsed.
      battler->perform_collapse();
    } else {
      battler->remove_state(state, 1, nullptr);
    }
  }
  return true;
}

bool Game_EmulatedInterpreter::command_333(const RPG::EventCommand& command) {
  using InterpreterCommands::int_param;
  const bool add = int_param(command.parameters, 1) == 0;
  const int32_t state = int_param(command.parameters, 2);
  for (Game_Battler* battler : iterate_enemy_index(int_param(command.parameters, 0))) {
    // Cleared before the state changes, and on the removing path too, so an immortal foe can be
    // dead from the start of the battle.
    if (state == battle_emulator::kDeathState) battler->immortal = false;
    if (add) {
      battler->apply_state_add(state, 1, nullptr);
      battler->perform_collapse();
    } else {
      battler->apply_state_removal(state, 1, nullptr);
    }
  }
  return true;
}

std::vector<Game_Battler*> Game_EmulatedInterpreter::iterate_actor_id(int32_t id) const {
  std::vector<Game_Battler*> heroes;
  // Members that are no Game_SuperEnemy are left out before positions are counted, so they never
  // shift a hero's place.
  if (units[0])
    for (Game_Battler* member : units[0]->members())
      if (dynamic_cast<Game_SuperEnemy*>(member)) heroes.push_back(member);
  if (id == 0) return heroes;
  if (id < 0 || static_cast<size_t>(id) >= heroes.size()) return {};
  return {heroes[static_cast<size_t>(id)]};
}

std::vector<Game_Battler*> Game_EmulatedInterpreter::iterate_enemy_index(int32_t index) const {
  if (!units[1]) return {};
  std::vector<Game_Battler*> foes = units[1]->members();
  // Here -1 stands for all and 0 is the first foe, unlike iterate_actor_id, where 0 stands for
  // all.
  if (index == -1) return foes;
  if (index < 0 || static_cast<size_t>(index) >= foes.size()) return {};
  return {foes[static_cast<size_t>(index)]};
}

// ---- The emulator ----

BattleEmulator::BattleEmulator(FileManager* storage, std::shared_ptr<Game_BattleRecording> replayed,
                               std::shared_ptr<Common::Log> log)
    : battle_emulator::Sides(*replayed),
      Scene_BattleBase(Globals::database(), *own, *opponent, battle_emulator::rules_random(), quiet),
      file_manager(storage),
      recording(std::move(replayed)),
      given_log(std::move(log)) {
  // Set before setup so that the set-up already runs under the ranked flag; Emulate clears it at
  // its end. By now the base class is complete, so the engine's virtual calls made during setup
  // reach the overrides of this class.
  Game_Troop::online_ranked = true;
  try {
    setup();
  } catch (...) {
    Game_Troop::online_ranked = false;
    // Covers failures of setup; a side that cannot be built has already restored the globals in
    // Sides.
    restore_globals();
    throw;
  }
}

BattleEmulator::~BattleEmulator() {
  release_battle();
  // The recording is shared and may outlive the emulator, so its plain pointer to this log must
  // not stay behind. A log set by someone else is left alone.
  if (recording && recording->emulation_log == report.log.get()) recording->emulation_log = nullptr;
}

std::string BattleEmulator::log_name_for(const std::string& opponent_name) {
  // The recording's name part is safe already; the log shares it.
  std::string name = Game_BattleRecording::file_name_for(opponent_name);
  // Cuts by length without comparing, so file_name_for must put exactly this prefix and extension
  // around the name. A name part "Ann" becomes "emulation_Ann.log".
  name = name.substr(std::string(Game_BattleRecording::kFilePrefix).size());
  name.resize(name.size() - std::string(Game_BattleRecording::kFileExtension).size());
  return kLogPrefix + name + kLogExtension;
}

void BattleEmulator::setup() {
  own->set_opponent(opponent.get());
  opponent->set_opponent(own.get());
  report = BattleEmulationReport();
  // A given log wins over a new file; with neither a log nor storage the pointer stays null, which
  // is why users of the log test it first.
  report.log = given_log;
  if (!report.log && file_manager)
    report.log = std::make_shared<Common::Log>(*file_manager, log_name_for(recording->opponent_name), false, false,
                                               false);
  debug_log = report.log.get();
  // As the map readies an online battle's sides before the battle scene starts: full hp, no mp.
  own->start_challenge();
  opponent->start_challenge();
  // The battle scene reseeds as its recording starts, before the perks draw; so does the replay.
  recording->setup_replaying(report.log.get(), own.get(), opponent.get());
  online_battle = true;
  start_online_perks(*own, *opponent);
  recording->NewTurnEmulating(true);
  setup_map();
  if (Globals::game_temp) Globals::game_temp->set_in_battle(true);
  // Comes last, so the engine starts from sides that already carry their perks and the states of
  // the set-up event.
  Scene_BattleBase::setup();
}

void BattleEmulator::setup_map() {
  const OnlineBattleBack back(recording->opponent_record ? recording->opponent_record->battleback_id : 0);
  std::unique_ptr<RPG::Map> map;
  // Covers the loading alone: a missing map is tolerated, while an error in the set-up event
  // itself must stop the construction.
  try {
    Globals::LoadMap(back.id, map);
  } catch (const std::exception&) {
    // A background the game cannot load has no set-up event.
    return;
  }
  if (!map) return;
  for (const auto& [id, event] : map->events) {
    // Several events may bear the name and all of them run, each with its first page.
    if (event.name != kSetupEventName || event.pages.empty()) continue;
    interpreter.Run(event.pages.front().list, {own.get(), opponent.get()});
  }
}

void BattleEmulator::fail(const std::string& why) { throw std::runtime_error(why); }

BattleEmulationReport BattleEmulator::Emulate() {
  execute_action_triggered_effects({}, kBattleStart);
  try {
    while (report.result < 0) {
      // Queued steps go before waiting and judging, so blows still to land are dealt before anyone
      // is declared the winner.
      if (!deferred_actions.empty()) {
        std::function<void()> step = std::move(deferred_actions.front());
        // Taken off the queue before it runs, because a step may itself queue others at the front.
        deferred_actions.pop_front();
        step();
      } else if (wait_count > 0) {
        --wait_count;
      } else if (judge_win_loss()) {
        // The result is set now, so the loop condition ends the battle.
        continue;
      } else if (emulation_phase == kEnemyTarget) {
        update_target_enemy_selection();
      } else if (emulation_phase == kAllyTarget) {
        update_target_actor_selection();
      } else if (active_battler && active_battler->get_friends_unit() == own.get() &&
                 dynamic_cast<Game_SuperEnemy*>(active_battler)) {
        // Recorded commands exist for side 0's super enemies; other battlers are moved on by
        // next_actor.
        update_actor_command_selection();
      } else {
        const int64_t before = processed_entries;
        next_actor();
        // Nobody acts and nothing is filed: the battle cannot go on.
        if (!active_battler && timeline.empty() && processed_entries == before) fail("the timeline ran dry");
      }
    }
  } catch (const std::exception& error) {
    report.failure = error.what();
    if (report.log) report.log->log(report.failure);
  }
  // Reached after a result and after a failure alike, so the globals are handed back either way.
  recording->stopReplaying();
  if (Globals::game_temp) Globals::game_temp->set_in_battle(false);
  Game_Troop::online_ranked = false;
  end_online_perks(*own, *opponent);
  restore_globals();
  return report;
}

// Returns true exactly when it has set the report's result, which Emulate's loop waits for.
bool BattleEmulator::judge_win_loss() {
  // As in the battle scene, an action that is still to return decides nothing yet.
  if (action_returning()) return false;
  // The recording player's side first: a mutual wipe is a loss.
  if (own->get_all_dead()) {
    report.result = BattleEmulationReport::kLost;
    return true;
  }
  if (opponent->get_all_dead()) {
    report.result = BattleEmulationReport::kWon;
    return true;
  }
  return false;
}

void BattleEmulator::update_actor_command_selection() {
  Game_Battler& battler = *active_battler;
  if (battler.hidden || battler.get_restriction() > 1) {
    // As in the battle scene: such a battler acts without a command and reads none.
    next_actor();
    return;
  }
  // Takes one event off the recording, so it must happen once per decision; an extra or skipped
  // read would shift all later commands.
  const std::optional<Game_BattleRecording::Entry> event = recording->NextEvent();
  if (!event || event->type == Game_BattleRecording::BattleEnd) fail(battle_emulator::kOutOfEvents);
  if (event->type == Game_BattleRecording::AutoAction) {
    if (debug_log) debug_log->log("auto action of battler " + std::to_string(battler.battle_index));
    choose_auto_battle_action(battler);
    // With no selected skill, update_target_selection still consumes the recorded target event but
    // leaves the target picked by the auto rules.
    selected_skill = nullptr;
    start_target_enemy_selection();
    return;
  }
  if (event->type != Game_BattleRecording::ActorCommand) fail("unexpected event " + event->ToString());
  battler.planned_mp_change = 0;
  const int32_t id = event->value;
  // -1 is the attack, any other negative value the guard, and from 1 up it is a skill id.
  if (id == -1) {
    attack_skill = Game_Actor::MakeAttackSkill(battler.get_weapon());
    // A plain pointer into attack_skill, valid until the next attack command replaces that skill.
    selected_skill = attack_skill.get();
    if (!battler.action) battler.make_action();
    battler.action->set_attack();
    start_target_enemy_selection();
  } else if (id < 0) {
    // The guard command.
    battler.action->set_guard(10);
    // Guarding needs no target event, so the turn is finished here and the cleared battler lets
    // the loop go on to next_actor.
    set_active_battler_next_turn();
    active_battler = nullptr;
    on_action_completed();
  } else {
    // Ids count from 1: id 1 is data_skills[0], while 0 or an id past the list gives null.
    const RPG::Skill* skill = id >= 1 && static_cast<size_t>(id) <= Globals::data_skills.size()
                                  ? Globals::data_skills[static_cast<size_t>(id) - 1].get()
                                  : nullptr;
    selected_skill = skill;
    battler.last_skill_id = id;
    // A skill the battler cannot use (any more) takes the event and changes nothing.
    if (skill && battler.skill_can_use(skill)) determine_skill();
  }
}

void BattleEmulator::update_target_selection(bool ally) {
  const std::optional<Game_BattleRecording::Entry> event = recording->NextEvent();
  if (event && event->type == Game_BattleRecording::TargetCancel) {
    // No next_actor here: the battler stays active and its next event is another command.
    ally ? end_target_actor_selection() : end_target_enemy_selection();
    return;
  }
  if (!event || event->type != Game_BattleRecording::TargetSelection)
    fail(event ? "unexpected event " + event->ToString() : battle_emulator::kOutOfEvents);
  Game_BattleAction* action = active_battler ? active_battler->action.get() : nullptr;
  const bool chosen = selected_skill && selected_skill->need_selection() && action;
  // A foe is filled in just where the action has none yet (-1), while an ally choice overwrites
  // what is there.
  if (chosen && (ally || action->target_index == -1)) {
    Game_Battler* target = nullptr;
    for (Game_Battler* battler : battlers)
      if (event->value >= 0 && battler->battle_index == event->value) {
        target = battler;
        break;
      }
    if (ally) {
      // The battle scene aims by the place in the party's rows.
      const std::vector<Game_Battler*> rows = own->members();
      int32_t place = 0;
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == target) place = static_cast<int32_t>(i);
      action->target_index = place;
    } else {
      // The event names a battler by battle_index, the action by its index in its unit: value 5
      // may thus become target_index 1. An unknown value falls back to 0.
      action->target_index = target ? target->index : 0;
    }
  }
  // The phase must leave target selection before the engine moves on, or the next pass would read
  // another target event.
  ally ? end_target_actor_selection() : end_target_enemy_selection();
  next_actor();
}

void BattleEmulator::SetupAndRunEffectsProc(Game_Battler& user, const RPG::Skill* skill,
                                            const std::vector<Game_Battler*>& targets) {
  // The battle scene's staging without the stage: the escape first; the blows land as the scene's
  // clip lands them, once the entry is done and the timeline's clock stands at it, and nothing
  // else happens before they have landed. Entries they file are then filed from the same time.
  file_escape(user, skill);
  landing = true;
  Game_Battler* caster = &user;
  // The target list is captured by value, since the caller's vector may be gone when the step
  // runs; the front of the queue puts it ahead of other steps.
  deferred_actions.push_front([this, caster, skill, targets] {
    landing = false;
    caster->clear_action_results();
    // All targets get their first half before any gets its second.
    resolve_first_halves(*caster, skill, targets);
    for (Game_Battler* target : targets) resolve_second_half(*caster, skill, *target);
    // The list is emptied before the loop, so summons filed while these join wait for a later
    // pass.
    for (auto& summon : std::exchange(pending_summons, {})) {
      if (Game_Unit* unit = summon->get_friends_unit()) AddSummon(*unit, std::move(summon), true);
    }
  });
}
