// The battle scene's windows and the player's decisions: a command in the command list, then a
// target in the enemy list or among the party's rows; the previews of what the highlighted command
// would do to the turn order and to the gauges. Every decision is recorded, and read back from the
// recording when one is replayed. Holding the turbo input lets the party choose by auto-battle.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/globals.h"
#include "app/input_helper.h"
#include "battle/battle_records.h"
#include "battle/game_battle_action.h"
#include "battle/game_battle_event.h"
#include "battle/game_battler.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/sprite_action_queue.h"
#include "battle_ui/spriteset_battle.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_battle_help.h"
#include "battle_ui/window_battle_status.h"
#include "battle_ui/window_resources.h"
#include "battle_ui/window_target_enemy.h"
#include "data/sound_manager.h"
#include "data/usable_item.h"
#include "app/command.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "ui/window_message.h"
#include "util/log.h"
#include "util/random.h"

namespace battle_input {

using Entry = Game_BattleRecording::Entry;

constexpr int32_t kScreenWidth = 544;
constexpr int32_t kScreenHeight = 416;
constexpr int32_t kCostWidth = 128;
constexpr int32_t kCostHeight = 32;
constexpr int32_t kHelpHeight = 32;
constexpr uint8_t kHelpBackOpacity = 200;
constexpr int32_t kStatusX = 274;
constexpr int32_t kGuardLength = 10;
constexpr const char* kGuardClip = "guard";
// Random targets are drawn again every this many frames while the list is open.
constexpr int32_t kRandomTargetFrames = 16;
// A preview entry is filed just after the key it stands for.
constexpr float kPreviewStep = 0.001f;

// Takes the sound as a pointer to a member function, so callers name it without testing for the
// manager; without one, nothing is played.
void play(void (RPG::SoundManager::*sound)()) {
  if (Globals::sound_manager) (Globals::sound_manager.get()->*sound)();
}

// Without an input object nothing counts as pressed, here and in turbo().
bool clicked(const Command& c) { return Globals::input && Globals::input->click(c); }
bool turbo() { return Globals::input && Globals::input->turbo(); }

// An empty entry matches no type. In live play these tests are therefore all false and the
// player's input decides; once an entry has been read, the tests paired with !recorded_event
// ignore the input.
bool is(const std::optional<Entry>& e, int32_t type) { return e && e->type == type; }

// The party resource a skill costs; 0 for none.
int32_t party_resource(const RPG::Skill& s) { return s.resource_cost >= 1 ? s.resource_item_id : 0; }

// Clears the planned changes and then restores the gauges. It is used after a decision and before
// each new preview.
void reset_planned(const std::vector<Game_Battler*>& battlers) {
  for (Game_Battler* b : battlers) b->planned_hp_change = b->planned_mp_change = 0;
  Scene_Base::restore_gauges(battlers);
}

// Returns -1 for a battler who is not in the list.
int32_t place_of(const std::vector<Game_Battler*>& list, const Game_Battler* b) {
  const auto found = std::find(list.begin(), list.end(), b);
  return found == list.end() ? -1 : int32_t(found - list.begin());
}

}  // namespace battle_input

using battle_input::Entry;
using battle_input::is;

// ---- The windows ----

void Scene_Battle::create_info_viewport() {
  using namespace battle_input;
  // The windows are built once, and several are placed by the others' sizes. All the handlers
  // below rely on them being there, mostly without testing.
  message_window = std::make_unique<Window_Message>();
  message_window->visible = false;
  message_window->active = false;
  target_enemy_window = std::make_unique<Window_TargetEnemy>(Window_TargetEnemy::kEnemies, &player_unit, &enemy_unit);
  target_enemy_window->visible = false;
  target_enemy_window->active = false;
  status_window = std::make_unique<Window_BattleStatus>(&player_unit);
  // Active but locked: the party's rows are shown without being selectable until an ally target is
  // asked for.
  status_window->active = true;
  status_window->cursor_locked = true;
  command_window = std::make_unique<Window_ActorCommand>();
  command_window->active = false;
  command_window->visible = true;
  const int32_t command_height = Window_ActorCommand::kHeight;
  // With a height of 32, its bottom edge falls at 416 minus the command list's height, so it rests
  // on top of that list at the right edge of the screen.
  cost_window = std::make_unique<Window_Resources>(kScreenWidth - kCostWidth, 384 - command_height, kCostWidth,
                                                   kCostHeight);
  cost_window->unit = &player_unit;
  cost_window->visible = false;
  command_window->setXY(0, kScreenHeight - command_height);
  status_window->setXY(kStatusX, kScreenHeight - Window_BattleStatus::kHeight);
  // The enemy list takes the same place as the party's rows. The two take turns: opening the list
  // hides the rows, and closing it shows them again.
  target_enemy_window->setXY(kStatusX, kScreenHeight - Window_BattleStatus::kHeight);
  help_window = std::make_unique<Window_BattleHelp>();
  help_window->initialize(platform::Rectangle(0, 0, kScreenWidth, kHelpHeight));
  help_window->set_back_opacity(kHelpBackOpacity);
  help_window->visible = true;
  help_window->setXY(0, kScreenHeight - command_height - kHelpHeight);
}

// The command list is updated only while it has the input. With a battler active, its rows are
// disabled when neither the commands nor either kind of target is being chosen.
void Scene_Battle::update_info_viewport() {
  if (command_window->active) command_window->Update();
  help_window->Update();
  status_window->Update();
  if (!active_battler) return;
  if (!command_window->active && !target_enemy_window->active && !status_window->target_mode)
    command_window->disableAll();
  else
    command_window->enableAll();
}

void Scene_Battle::on_unit_changed() {
  if (status_window) status_window->refresh();
}

// Covers these three windows only; the enemy list, the cost window and the message window keep
// their state.
void Scene_Battle::hideWindows() {
  for (Window* w : std::initializer_list<Window*>{command_window.get(), status_window.get(), help_window.get()})
    if (w) w->visible = false;
}

// True while the player has something to choose: a command, an enemy or an ally. The other windows
// are not tested, because they are created together with the command list.
bool Scene_Battle::get_playerTurn() const {
  return command_window && (command_window->active || target_enemy_window->active || status_window->target_mode);
}

// ---- The command ----

void Scene_Battle::start_actor_command_selection() {
  spriteset->get_action_queue().command_selection = true;
  command_window->setup(active_battler);
  command_window->active = true;
  command_window->visible = true;
  command_window->set_index(0);
  // Counts as a movement, so the first update draws the previews for row 0 without waiting for a
  // key.
  command_window->cursor_moved = true;
  command_window->help_window = help_window.get();
}

// Takes one decision per call, from the recording if it yields an entry and otherwise from the
// input, and writes it to the new recording. Attack and auto-battle lead to the enemy list, a
// guard ends the turn at once, and other skills go through determine_skill. The previews are
// rebuilt only after the cursor has moved.
void Scene_Battle::update_actor_command_selection() {
  using namespace battle_input;
  if (!active_battler || !command_window || !cost_window || !recording)
    throw std::logic_error("command selection without a battler, its windows or the recording");
  Game_Battler& battler = *active_battler;
  status_window->set_index(place_of(player_unit.members(), &battler));
  if (battler.hidden || battler.get_restriction() > 1) {
    next_actor();
    return;
  }
  recorded_event = replay_source ? replay_source->NextEvent() : std::nullopt;
  if ((!recorded_event && turbo()) || is(recorded_event, Game_BattleRecording::AutoAction)) {
    if (debug_log) debug_log->log("auto action of battler " + std::to_string(battler.battle_index));
    recording->AddAutoAction();
    // Auto-battle never stalls on a battler whose rules find nothing to do: it attacks.
    choose_auto_battle_action(battler);
    // Without a selected skill the enemy list leaves the action's own target alone. A turbo input
    // that is still held, or the recorded target entry, then confirms it there.
    selected_skill = nullptr;
    start_target_enemy_selection();
  } else if ((!recorded_event && (clicked(Command::ACCEPT) || clicked(Command::RIGHT))) ||
             is(recorded_event, Game_BattleRecording::ActorCommand)) {
    battler.planned_mp_change = 0;
    if (command_window->item_max < 1) throw std::logic_error("a command list without commands");
    if (recorded_event) {
      // Walks the cursor round to the recorded skill. After item_max steps it is back where it
      // began, so an id missing from the list leaves the row unchanged.
      for (int32_t i = 0; i < command_window->item_max; ++i) {
        const RPG::Skill* s = command_window->skill();
        if (s && s->id == recorded_event->value) break;
        command_window->set_index((command_window->get_index() + 1) % command_window->item_max);
      }
    }
    std::shared_ptr<const RPG::Skill> chosen = command_window->shared_skill();
    if (!chosen) throw std::logic_error("an empty command row");
    // selected_skill is a bare pointer. This shared copy keeps the skill alive after the local one
    // is gone, through the target selection that follows.
    Window_BattleTarget::last_chosen_command = chosen;
    selected_skill = chosen.get();
    recording->AddActorCommand(chosen->id);
    // Attack is tested by its id before the test for negative ids, which stand for guarding here.
    if (chosen->id == Window_ActorCommand::kAttackId) {
      play(&RPG::SoundManager::play_decision);
      if (!battler.action) battler.make_action();
      battler.action->set_attack();
      start_target_enemy_selection();
    } else if (chosen->id < 0) {
      play(&RPG::SoundManager::play_decision);
      battler.action->set_guard(kGuardLength);
      spriteset->battler_do_animation(&battler, {}, kGuardClip, 0, -1);
      // The next turn is set while the battler is still the active one; only then is
      // active_battler emptied. The return skips the preview below, which needs an active battler.
      set_active_battler_next_turn();
      active_battler = nullptr;
      on_action_completed();
      return;
    } else {
      // Remembered even if the skill then turns out to be unusable and only the buzzer sounds.
      battler.last_skill_id = chosen->id;
      if (battler.skill_can_use(chosen.get())) {
        play(&RPG::SoundManager::play_decision);
        determine_skill();
      } else {
        play(&RPG::SoundManager::play_buzzer);
      }
    }
  } else if (clicked(Command::BACK)) {
    play(&RPG::SoundManager::play_buzzer);
  }
  // The target selections may have taken over or next_actor may have cleared the active battler,
  // so it is tested again here.
  if (!command_window->cursor_moved || !active_battler) return;
  refresh_battleevent_preview();
  cost_window->visible = false;
  const RPG::Skill* row = command_window->skill();
  if (!row || command_window->get_index() == 0) {
    battler.planned_mp_change = 0;
  } else if (party_resource(*row) < 1) {
    // A cost of 12 is planned as -12, so the gauge shows what would be left. Row 0 plans nothing,
    // and a skill paid from a party resource opens the cost window instead.
    battler.planned_mp_change = -battler.calc_mp_cost(*row);
    battler.fix_changes();
  } else {
    cost_window->kind = party_resource(*row);
    cost_window->visible = true;
    battler.planned_mp_change = 0;
  }
  command_window->cursor_moved = false;
}

// ---- The turn bar's preview ----

void Scene_Battle::battle_event_preview_list_add(float key, std::shared_ptr<Game_BattleEvent> entry) {
  // The search for a free key starts slightly late: an entry due at 12 is tried from 12.001 on.
  preview_timeline.add(preview_timeline.first_free(key + battle_input::kPreviewStep), std::move(entry));
}

// Rebuilds the preview from the real timeline, which it leaves untouched. Only battler turns are
// carried over, and those of marked targets are replaced by entries of the target type. While the
// player is choosing, the active battler is added twice, at the present time and at the expected
// next turn.
void Scene_Battle::refresh_battleevent_preview() {
  const bool choosing = get_playerTurn() || (status_window && status_window->active && !status_window->cursor_locked);
  preview_timeline.clear();
  for (const auto& [key, entry] : timeline) {
    if (entry->type != BattleEvent_Type::BattlerTurn) continue;
    // Matched by battle_index, which is what timeline entries hold, and not by the place within a
    // unit.
    const bool targeted = std::any_of(marked_targets.begin(), marked_targets.end(),
                                      [&](const Game_Battler* b) { return b->battle_index == entry->battler; });
    if (targeted)
      battle_event_preview_list_add(
          key, std::make_shared<Game_BattleEvent>(entry->get_turno(), entry->battler, BattleEvent_Type::PreviewTarget));
    else
      battle_event_preview_list_add(key, entry);
  }
  if (!active_battler || !choosing) return;
  const int32_t index = active_battler->battle_index;
  // Filed at now exactly, without the small step, so it stands ahead of a copied turn due at the
  // same moment.
  preview_timeline.add(now, std::make_shared<Game_BattleEvent>(now, index, BattleEvent_Type::PreviewActive));
  const float next = now + calculate_active_next_turn_prevision();
  battle_event_preview_list_add(next, std::make_shared<Game_BattleEvent>(next, index, BattleEvent_Type::PreviewActive));
}

// Estimates how long the active battler waits for the next turn. Each 100 agility halves the wait:
// a duration of 10 gives 5 at agility 100 and 2.5 at 200. Without a battler it answers 1.
float Scene_Battle::calculate_active_next_turn_prevision() {
  if (!active_battler) return 1.0f;
  float d = get_action_duration_prevision() * (1.0f / std::pow(2.0f, float(active_battler->get_agi()) / 100.0f));
  // Keeps the next turn later than now, however short the action.
  if (d <= 0.001f) d = 0.001f;
  // Bounded: a timeline holds a few dozen entries.
  for (int32_t i = 0; i < 10000 && isTurnReserved(now + d); ++i) d += 1.0f;
  return d;
}

// While commands are being chosen, the duration follows the highlighted row, so the turn bar
// changes with the cursor; afterwards it is the battler's own action that counts. Speed is stored
// in tenths: 25 means 2.5, and 0 stands for the default.
float Scene_Battle::get_action_duration_prevision() {
  if (!command_window || !command_window->active) return get_action_duration(active_battler);
  if (command_window->get_index() == 0) return attack_duration;
  const RPG::Skill* row = command_window->skill();
  if (!row || row->speed == 0) return default_skill_duration;
  return float(row->speed) / 10.0f;
}

// ---- An enemy target ----

void Scene_Battle::start_target_enemy_selection() {
  target_enemy_window->initialize(Window_TargetEnemy::kEnemies);
  target_enemy_window->visible = true;
  target_enemy_window->active = true;
  // Makes the first update draw the turn preview for the target the list opens on.
  target_enemy_window->cursor_moved = true;
  target_enemy_window->setXY(status_window->home_rect.X, status_window->home_rect.Y);
  // With turbo held, the help window keeps whatever visibility it had.
  if (!battle_input::turbo()) help_window->visible = true;
  command_window->active = false;
  status_window->visible = false;
}

// Closes the list after a cancel as well as a confirmation. It clears the marked targets, so
// anything that needs them must be read first, and it marks the cursor as moved so that the
// command list redraws its previews.
void Scene_Battle::end_target_enemy_selection() {
  command_window->active = true;
  target_enemy_window->visible = false;
  target_enemy_window->active = false;
  status_window->visible = true;
  marked_targets.clear();
  command_window->cursor_moved = true;
}

// The targets are marked before the input is read, so a confirmation acts on what the cursor shows
// in this very frame.
void Scene_Battle::update_target_enemy_selection() {
  if (!target_enemy_window) throw std::logic_error("enemy target selection without its window");
  update_target_enemy_window();
  update_help_window();
  recorded_event = replay_source ? replay_source->NextEvent() : std::nullopt;
  UpdateTargetEnemy_Input();
  if (!target_enemy_window->cursor_moved) return;
  refresh_battleevent_preview();
  target_enemy_window->cursor_moved = false;
}

void Scene_Battle::update_target_enemy_window() {
  target_enemy_window->Update();
  update_selected_battlers(enemy_unit, target_enemy_window->get_target_enemy());
  // A skill that leaves no choice gets a frame around nearly the whole window in place of a single
  // row: a window 270 wide gets a frame of 256.
  if (selected_skill && !selected_skill->need_selection())
    target_enemy_window->set_cursor_rect(
        {6, 6, status_window->home_rect.Width - 14, status_window->home_rect.Height - 14});
}

// Cancels, confirms or, with neither, refreshes the gauges' preview. Both decisions are recorded,
// and both end by clearing the planned changes of the two units.
void Scene_Battle::UpdateTargetEnemy_Input() {
  using namespace battle_input;
  if ((!recorded_event && (clicked(Command::BACK) || clicked(Command::LEFT))) ||
      is(recorded_event, Game_BattleRecording::TargetCancel)) {
    play(&RPG::SoundManager::play_cancel);
    end_target_enemy_selection();
    recording->AddTargetCancel();
  } else if ((!recorded_event && (clicked(Command::ACCEPT) || turbo())) ||
             is(recorded_event, Game_BattleRecording::TargetSelection)) {
    play(&RPG::SoundManager::play_decision);
    // In a replay the cursor may stand elsewhere, so the recorded battler is looked up among all
    // battlers. A negative value names nobody and leaves no target marked.
    if (recorded_event && (marked_targets.empty() || marked_targets.front()->battle_index != recorded_event->value)) {
      marked_targets.clear();
      for (Game_Battler* b : battlers)
        if (recorded_event->value >= 0 && b->battle_index == recorded_event->value) marked_targets = {b};
    }
    Game_BattleAction* action = active_battler ? active_battler->action.get() : nullptr;
    // Only an open target is filled in; one that the action already holds is kept.
    if (selected_skill && selected_skill->need_selection() && action && action->target_index == -1) {
      if (marked_targets.empty()) throw std::logic_error("a target confirmed without a target");
      action->target_index = marked_targets.front()->index;
    }
    // The recording takes the first marked target. With no skill selected, as in auto-battle,
    // update_selected_battlers marks nobody, so the battler comes from the action's target list
    // or, failing that, from its target index among the enemies.
    if (!marked_targets.empty()) {
      recording->AddTargetSelection(marked_targets.front()->battle_index);
    } else if (action && !action->targets.empty()) {
      recording->AddTargetSelection(action->targets.front()->battle_index);
    } else if (action && action->target_index >= 0) {
      const std::vector<Game_Battler*> foes = enemy_unit.members();
      if (size_t(action->target_index) < foes.size() && foes[size_t(action->target_index)])
        recording->AddTargetSelection(foes[size_t(action->target_index)]->battle_index);
    }
    // Comes after the recording because it empties marked_targets.
    end_target_enemy_selection();
    next_actor();
  } else {
    show_effect_target();
    return;
  }
  reset_planned(enemy_unit.members());
  reset_planned(player_unit.members());
}

// ---- Which battlers are aimed at ----

void Scene_Battle::update_selected_battlers(Game_Unit& unit, Game_Battler* target) {
  // Without a skill, the marks stay as they were.
  if (!selected_skill) return;
  const RPG::Skill& s = *selected_skill;
  if (s.need_selection()) {
    marked_targets.clear();
    if (target) marked_targets.push_back(target);
    // A dual skill marks its target twice. show_effect_target multiplies by the number of marks,
    // so 30 damage is previewed as 60.
    if (target && s.dual()) marked_targets.push_back(target);
  } else if (s.for_all()) {
    marked_targets = s.for_dead_friend() ? unit.get_dead_members() : unit.get_existing_members();
  } else if (s.for_all_summons()) {
    marked_targets.clear();
    for (const auto& summon : unit.summons) marked_targets.push_back(summon.get());
  } else if (s.for_random()) {
    // Which battlers a random skill will hit is only shown: the draws come from the presentation
    // generator, so hovering longer can never change the battle.
    if (random_target_timer-- > 0) return;
    random_target_timer = battle_input::kRandomTargetFrames - 1;
    marked_targets.clear();
    const std::vector<Game_Battler*> standing = unit.get_existing_members();
    // Tested before the loop, which could never fill up from an empty list. The marks have been
    // cleared by then, so nobody stays marked.
    if (standing.empty() || !Globals::presentation_random) return;
    const size_t wanted = s.for_two() ? 2 : s.for_three() ? 3 : 1;
    // Each draw is independent, so the same battler can be marked more than once.
    while (marked_targets.size() < wanted)
      marked_targets.push_back(standing[size_t(Globals::presentation_random->Next(int32_t(standing.size())))]);
  }
}

// Shows a battler in the help window only if the marks come down to one. A dual skill's repeated
// mark still counts as one, and a battler already shown is not set again.
void Scene_Battle::update_help_window() {
  if (marked_targets.empty()) return;
  Game_Battler* first = marked_targets.front();
  const bool one = marked_targets.size() == 1 ||
                   (selected_skill && selected_skill->need_selection() &&
                    std::all_of(marked_targets.begin(), marked_targets.end(), [&](auto* b) { return b == first; }));
  if (!one || help_window->battler == first) return;
  help_window->set_battler(first);
  help_window->set_skill(nullptr, nullptr);
  help_window->visible = true;
}

// ---- An ally target ----

void Scene_Battle::start_target_actor_selection(bool for_dead_friend, bool for_summon) {
  // Opens the party's rows for choosing. The two flags are renewed on every opening, so nothing
  // carries over from the previous skill.
  status_window->for_dead_friend = for_dead_friend;
  status_window->for_summon = for_summon;
  status_window->target_mode = true;
  status_window->set_index(0);
  status_window->cursor_locked = false;
  status_window->cursor_moved = true;
  command_window->active = false;
}

// Gives the input back to the command list and locks the rows again, after a cancel as well as a
// confirmation.
void Scene_Battle::end_target_actor_selection() {
  command_window->active = true;
  status_window->target_mode = false;
  status_window->for_dead_friend = false;
  status_window->cursor_locked = true;
  status_window->visible = true;
  status_window->active = true;
  marked_targets.clear();
}

// The ally counterpart of the enemy selection. Turbo does not confirm here, since auto-battle goes
// through the enemy list.
void Scene_Battle::update_target_actor_selection() {
  using namespace battle_input;
  recorded_event = replay_source ? replay_source->NextEvent() : std::nullopt;
  status_window->Update();
  update_selected_battlers(player_unit, status_window->member_at(status_window->get_index()));
  if (selected_skill && !selected_skill->need_selection()) {
    // A skill for its user holds the cursor on that member in every frame, whatever the keys did.
    if (selected_skill->for_user())
      status_window->set_index(place_of(player_unit.members(), active_battler));
    else
      status_window->set_cursor_rect(
          {6, 6, status_window->home_rect.Width - 14, status_window->home_rect.Height - 14});
  }
  bool decided = true;
  if ((!recorded_event && (clicked(Command::BACK) || clicked(Command::LEFT))) ||
      is(recorded_event, Game_BattleRecording::TargetCancel)) {
    recording->AddTargetCancel();
    play(&RPG::SoundManager::play_cancel);
    end_target_actor_selection();
  } else if ((!recorded_event && clicked(Command::ACCEPT)) || is(recorded_event, Game_BattleRecording::TargetSelection)) {
    play(&RPG::SoundManager::play_decision);
    // The recorded battle_index is turned back into a row. A value of -1, which is what a skill
    // without a choice records, leaves the cursor alone.
    if (recorded_event && recorded_event->value >= 0 && recorded_event->value < status_window->item_max) {
      for (int32_t i = 0; i < status_window->item_max; ++i)
        if (Game_Battler* b = status_window->member_at(i); b && b->battle_index == recorded_event->value)
          status_window->set_index(i);
    }
    int32_t value = -1;
    if (selected_skill && selected_skill->need_selection() && active_battler && active_battler->action) {
      // The action stores the row, while the recording stores the battler's battle_index.
      active_battler->action->target_index = status_window->get_index();
      if (Game_Battler* b = status_window->member_at(status_window->get_index())) value = b->battle_index;
    }
    recording->AddTargetSelection(value);
    end_target_actor_selection();
    next_actor();
  } else {
    show_effect_target();
    decided = false;
  }
  // Only the party needs clearing: with the enemy list closed, the preview works on the party's
  // members alone.
  if (decided) reset_planned(player_unit.members());
  if (!status_window->cursor_moved) return;
  refresh_battleevent_preview();
  status_window->cursor_moved = false;
}

// ---- The gauges' preview ----

void Scene_Battle::show_effect_target() {
  const bool enemies = target_enemy_window->active;
  // The cursor is an index into this list. Enemies are limited to those still existing, to fit the
  // retargeted index, while the party keeps all its members so that rows and places agree.
  const std::vector<Game_Battler*> candidates =
      enemies ? enemy_unit.get_existing_members() : player_unit.members();
  const int32_t cursor = enemies ? target_enemy_window->get_retargeted_index() : status_window->get_index();
  // The effects below are subtracted from what is already planned, so the candidates start from
  // zero in every frame; otherwise the preview would grow for as long as the list stays open.
  battle_input::reset_planned(candidates);
  preview_targets.clear();
  if (!command_window->active && !target_enemy_window->active && !status_window->active) return;
  if (!active_battler) return;
  Game_Battler& user = *active_battler;
  Game_Battler* under_cursor =
      cursor >= 0 && size_t(cursor) < candidates.size() ? candidates[size_t(cursor)] : nullptr;
  const RPG::Skill* s = selected_skill;
  if (!s || s->id == Window_ActorCommand::kAttackId) {
    if (!under_cursor) return;
    const double might = user.GetChar(Game_Battler::kMig);
    // An estimate for a plain attack from might alone: might 0 gives 10, 100 gives 60 and 200
    // gives 160. It also serves auto-battle, which has no selected skill.
    under_cursor->planned_hp_change -= int32_t(std::pow(2.0, might / 100.0) * 50.0 - 40.0);
    under_cursor->fix_changes();
    return;
  }
  // Positive damage lowers the gauge. A negative figure raises it, since subtracting -30 plans a
  // gain of 30.
  const int32_t damage = int32_t(user.calc_skill_damage(*s));
  std::vector<Game_Battler*> affected;
  if (s->for_all()) {
    preview_targets = candidates;
    affected = candidates;
  } else if (Game_Battler* one = s->for_user() ? &user : under_cursor) {
    preview_targets.push_back(one);
    affected.push_back(one);
  }
  for (Game_Battler* b : affected) {
    // The damage goes to one gauge or the other, not to both; only on hit points is a dual skill
    // counted once per mark.
    if (s->damage_to_mp)
      b->planned_mp_change -= damage;
    else
      b->planned_hp_change -= s->dual() ? damage * int32_t(marked_targets.size()) : damage;
    b->fix_changes();
  }
  user.planned_mp_change -= s->mp_cost;
  user.fix_changes();
}
