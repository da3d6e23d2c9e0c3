// How the battle scene ends a battle: the end test of every frame, victory with the party's staged
// recovery and the rewards, defeat with its game over (or the map, when the troop lets the party
// lose), escape, and the way back to the map.
#include <algorithm>
#include <cmath>

#include "app/developer_flags.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "app/graphics_management.h"
#include "battle/game_battle_event.h"
#include "battle/game_battle_log.h"
#include "battle/game_perks.h"
#include "battle/game_battler.h"
#include "battle_ui/battle_results.h"
#include "battle_ui/battle_stage_listener.h"
#include "battle_ui/scene_new_victory.h"
#include "battle_ui/sprite_action_queue.h"
#include "battle_ui/spriteset_battle.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_battle_help.h"
#include "battle_ui/window_resources.h"
#include "battle_ui/window_target_enemy.h"
#include "data/audio_file.h"
#include "data/sound_manager.h"
#include "data/system.h"
#include "data/troop.h"
#include "map/game_message.h"
#include "online/achievement_provider_base.h"
#include "render/particle_engine.h"
#include "state/actor_stats.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/party_stats.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "ui/scene_map.h"
#include "ui/messages_manager.h"
#include "ui/window_message.h"
#include "ui/scene_registry.h"
#include "util/ext_generic.h"
#include "util/random.h"

namespace battle_end {

// The states that raise a member's experience share and the battle's gold.
constexpr int32_t kExperienceRestState = 65;
constexpr int32_t kGoldRestState = 64;
// Added to a percentage of 100, not multiplied in: a member present for the whole battle with the
// state gets 105 percent, so a share of 200 experience becomes 210.
constexpr int32_t kRestBonusPercent = 5;
// Below this battle time everyone counts as present the whole battle.
constexpr float kShortBattle = 0.01f;

RPG::SoundManager* Sound() { return RPG::SoundManager::get_instance(); }

}  // namespace battle_end

// Returns false only while the fight goes on. True covers a finished battle, a ranked one waiting
// for its answer and an ending under way. During a victory result is still negative, so each
// further call gets through to process_battle_end and moves it one step on.
bool Scene_Battle::judge_win_loss() {
  if (result >= 0 || !Globals::game_temp->get_in_battle()) return true;
  if (ranked_time_up()) {
    end_ranked_by_time();
    return true;
  }
  // A ranked battle that ended waits for the server's answer.
  if (time_limit_reached) return true;
  // While this holds, neither side is judged, even if one has already fallen; the ranked time
  // limit above is tested regardless.
  if (action_returning()) return false;
  if (Globals::instant_victory && Scene_Base::developer_mode) {
    // The kills come before the two death tests below, so those tests read the troop as it stands
    // afterwards, within the same call.
    for (Game_Battler* enemy : enemy_unit.members())
      if (enemy->get_exist()) enemy->forced_death();
  }
  const bool party_down = player_unit.get_all_dead();
  const bool troop_down = enemy_unit.get_all_dead();
  if (!party_down && !troop_down) return false;
  Particle_Engine::clear();
  // The party is tested first, so when both sides fall together the battle counts as a defeat.
  if (party_down) {
    // The queued defeat runs later, and until then every call comes back here. The empty-queue
    // test keeps the line and the ending from being queued twice, and also lets an action that is
    // already waiting go first.
    if (deferred_actions.empty()) {
      if (!Game_Troop::get_is_online_battle() && Globals::game_message)
        Globals::game_message->add_texts(Ext_Generic::Format(Vocab::battle_defeat_line, {Globals::game_party->get_name()}));
      deferred_actions.push_back([this] { battle_end(kDefeat); });
    }
    return true;
  }
  process_battle_end();
  return true;
}

// Runs a victory as a small state machine, one step per call. The first call sets it up; phase 0
// waits, phases 1 to kLastRecoveryPhase each recover one member, one more phase only pauses, and
// the next call pays out and closes the battle. The pauses come from wait(), which holds back the
// steps through wait_count.
void Scene_Battle::process_battle_end() {
  if (wait_count > 0) return;
  if (!victory_started) {
    victory_started = true;
    if (RPG::SoundManager* sound = battle_end::Sound()) sound->stop_BGM();
    if (RPG::ME* jingle = Game_System::get_battle_end_me()) jingle->play();
    // The standing members strike one of four poses, drawn for show only.
    for (Game_Battler* member : player_unit.members()) {
      // Members who are hidden, gone or under a restriction of 2 or more keep their stance.
      if (!member || member->hidden || member->get_restriction() >= 2 || !member->get_exist()) continue;
      const int32_t pose = Globals::presentation_random ? Globals::presentation_random->Next(4) + 1 : 1;
      spriteset->battler_do_animation(member, {}, Ext_Generic::Format(Vocab::victory_pose_pattern, {std::to_string(pose)}),
                                      0, -1);
    }
    // Each kind of battle enters the phases at its own point: a ranked one parks at 0, where
    // nothing advances by itself, a challenge joins one before the last recovery phase, and an
    // ordinary battle starts with the first member.
    if (Game_Troop::online_ranked) {
      // The server's answer ends a won ranked battle.
      victory_phase = 0;
      if (ranked_victory_unsent) {
        // Lowered before sending, so the victory is reported once.
        ranked_victory_unsent = false;
        send_result(kVictory);
      }
    } else if (Game_Troop::online_challenge) {
      victory_phase = kLastRecoveryPhase - 1;
    } else {
      victory_phase = 1;
      Globals::game_party->battle_recovery();
      if (battle_log) {
        battle_log->Clear();
        battle_log->AddLine(Vocab::battle_victory_line);
      }
    }
    if (Game_Troop::get_is_online_battle()) {
      player_unit.get_perks().clearDataAfterBattleEnd();
      enemy_unit.get_perks().clearDataAfterBattleEnd();
    }
    for (Window* w : std::initializer_list<Window*>{cost_window.get(), command_window.get(),
                                                     target_enemy_window.get(), help_window.get()})
      if (w) w->visible = false;
    // Only a running timer is stopped and remembered. leave_battle starts it again on that flag,
    // so a timer that was already stopped stays stopped.
    if (Globals::game_system && Globals::game_system->timer_working) {
      Globals::game_system->timer_working = false;
      timer_paused_by_battle = true;
    }
    return;
  }
  if (victory_phase == 0) return;
  if (victory_phase <= kLastRecoveryPhase) {
    // Phases count from 1 and members from 0: phase 1 recovers member 0. The phase moves on even
    // when the place is empty, so with three members phase 4 takes one call and no pause.
    const size_t member = size_t(victory_phase - 1);
    ++victory_phase;
    if (member < player_unit.members().size()) {
      recover_member(member);
      wait(kRecoveryWait);
    }
    return;
  }
  if (victory_phase == kLastRecoveryPhase + 1) {
    ++victory_phase;
    wait(kRecoveryWait);
    return;
  }
  if (target_enemy_window) target_enemy_window->visible = false;
  // Only an ordinary battle pays out: a friend's challenge or a test of a configuration does not.
  if (!Game_Troop::get_is_online_battle()) prepare_victory_screen();
  battle_end(kVictory);
}

// Gives a member who still exists HP derived from get_cons and MP derived from get_ski. The
// amounts are added to the gauges and also stored as negative damage for the display: a gain of 30
// HP is kept as hp_damage -30.
void Scene_Battle::recover_member(size_t index) {
  Game_Battler* member = player_unit.members()[index];
  if (!member || !member->get_exist()) return;
  const int32_t hp = Game_Battler::calc_damage_f(float(member->get_cons()));
  const int32_t mp = Game_Battler::calc_damage_f(float(member->get_ski()));
  member->hp_damage = -hp;
  member->mp_damage = -mp;
  // Marks left by the last hit are put back to neutral before the member is handed to the display.
  member->critical_multiplier = 1;
  member->evasion_divisor = 1;
  member->skipped = false;
  member->set_hp(member->get_hp() + hp);
  member->set_mp(member->get_mp() + mp);
  spriteset->display_action_effects(member, nullptr);
}

// Hands the rewards to the party and notes the same figures in the shared results. It applies them
// at once and has no guard of its own against a second run, so it must be called once per victory,
// while the troop, now and time_alive still describe this battle.
void Scene_Battle::prepare_victory_screen() {
  Game_Party& party = *Globals::game_party;
  Game_Troop& troop = *Globals::game_troop;
  KR::BattleResults& results = KR::BattleResults::shared();
  // The results object is shared between battles, and the drops are appended to it; without
  // clearing, the last battle's items would be listed again.
  results.Clear();
  for (const RPG::BaseItem* item : troop.make_drop_items()) {
    party.gain_item(item, 1, false);
    results.dropped_items.push_back(item);
    if (party.party_stats) party.party_stats->set_items_obtained(party.party_stats->get_items_obtained() + 1);
  }
  // Every member of the database troop counts as killed, for the bestiary and kill objectives.
  std::vector<int32_t> killed;
  // Troop ids count from 1, so troop 1 sits at index 0. Id 0 would wrap round to a huge index,
  // which the tests below turn away.
  const size_t troop_index = size_t(troop.troop_id - 1);
  if (troop.troop_id >= 1 && troop_index < Globals::data_troops.size() && Globals::data_troops[troop_index])
    for (const auto& member : Globals::data_troops[troop_index]->members) killed.push_back(member.enemy_id);
  KR::BattleResults::record_kills(killed);
  const std::vector<int32_t> shares = party.make_exp(troop.get_exp_total());
  const std::vector<Game_Actor*> actors = party.get_actor_members();
  std::vector<int32_t> gained(actors.size(), 0);
  // The lists may differ in length, so the loop stops at the shorter one; actors left over, and
  // empty places, keep a gain of 0.
  for (size_t i = 0; i < actors.size() && i < shares.size(); ++i) {
    Game_Actor* actor = actors[i];
    if (!actor) continue;
    int32_t share = 100;
    // Present for 30 of 60 turns gives 50 percent, 55 with the state, so a share of 200 pays 110.
    // Fractions are cut off at each step. The test on now also keeps the division away from zero.
    if (now >= battle_end::kShortBattle && i < time_alive.size()) share = int32_t(time_alive[i] * 100 / now);
    if (actor->state(battle_end::kExperienceRestState)) share += battle_end::kRestBonusPercent;
    gained[i] = shares[i] * share / 100;
    // The journal's turns: the whole battle, and the part of it spent knocked out.
    if (actor->stats) {
      const float alive = i < time_alive.size() ? time_alive[i] : now;
      actor->stats->set_total_turns(actor->stats->get_total_turns() + int32_t(now));
      // With now at 12.7 and 9.5 spent alive, 12 turns are added to the total and 3 to the
      // knocked-out count. The lower bound of 0 keeps the count from falling if the time alive
      // exceeds now.
      actor->stats->set_ko_turns(actor->stats->get_ko_turns() + std::max(0, int32_t(now - alive)));
    }
    // change_exp is given the new total, not the gain.
    actor->change_exp(actor->exp + gained[i], true);
  }
  results.set_experience(gained);
  // Only the first actor's state counts here: 150 gold becomes 157, the half being dropped.
  int32_t gold = troop.get_gold_total();
  if (!actors.empty() && actors.front() && actors.front()->state(battle_end::kGoldRestState))
    gold = gold * (100 + battle_end::kRestBonusPercent) / 100;
  results.gold_gained = gold;
  party.gain_gold(gold);
}

// Closes the battle with the given ending. Once result is set, later calls do nothing. Online
// endings and a game over leave before that point, so they set no result here and add nothing to
// the party's battle statistics.
void Scene_Battle::battle_end(int32_t ending) {
  if (result >= 0) return;
  // Whatever the troop's events left to say ends with the battle: it must not greet the map.
  if (Globals::game_message) {
    Globals::game_message->Clear();
    Globals::game_message->visible = false;
  }
  // Counted ahead of the online and game over exits, so those endings count as well.
  count_battle_achievements(ending);
  if (end_online_battle(ending)) return;
  if (ending == kDefeat && !Globals::game_troop->can_lose) {
    call_gameover();
    return;
  }
  result = ending;
  Globals::game_temp->deliver_battle_result(ending);
  if (Globals::game_message) Globals::game_message->visible = false;
  if (Party_Stats* stats = Globals::game_party->party_stats.get()) {
    stats->set_battles_fought(stats->get_battles_fought() + 1);
    if (ending == kVictory) stats->set_battles_won(stats->get_battles_won() + 1);
    if (ending == kEscape) stats->set_battles_fled(stats->get_battles_fled() + 1);
  }
  if (ending == kVictory) {
    // The results scene counts the rewards up over the battle and then returns to the map.
    Globals::game_party->battle_recovery();
    // Victory tears the battle down but does not call enter_map: the map's sound and the scene
    // stack are left alone while the results are shown.
    leave_battle();
    call_scene(std::make_unique<KR::Scene_NewVictory>(false));
    return;
  }
  if (ending == kDefeat) Globals::game_party->battle_recovery();
  return_to_map();
}

// Takes the battle apart for both ways out, the results scene and the map. Whatever still needs
// the spriteset or the troop has to run before it.
void Scene_Battle::leave_battle() {
  // The stage goes first: its sprites point at the troop's battlers.
  stage_listener.reset();
  if (spriteset) spriteset->dispose();
  spriteset.reset();
  release_battle();
  Globals::game_troop->clear();
  Globals::game_temp->set_in_battle(false);
  if (timer_paused_by_battle && Globals::game_system) Globals::game_system->timer_working = true;
  timer_paused_by_battle = false;
}

void Scene_Battle::return_to_map() {
  Globals::game_party->battle_recovery();
  leave_battle();
  enter_map();
}

// The stack is emptied before the new map goes on, which leaves the map as its only scene.
void Scene_Battle::enter_map() {
  restore_map_sound();
  Globals::clear_stack();
  if (auto scene = SceneRegistry::make(SceneRequest::Map)) Globals::scene_stack_push(std::move(scene));
  if (Globals::graphics) Globals::graphics->fadein(kReturnFade);
}

// Ends the battle as won without going through process_battle_end, so no drops, experience or gold
// are handed out on this path.
void Scene_Battle::call_map() {
  Globals::game_temp->set_next_scene({});
  battle_end(kVictory);
}

// Starts the game over but does not change the scene itself: it hides everything, begins the fade
// and leaves gameover_pending and a frame count as long as the fade. The spriteset must still
// exist, since it is used without a test.
void Scene_Battle::call_gameover() {
  Globals::game_temp->set_next_scene({});
  if (Globals::game_message) Globals::game_message->visible = false;
  if (Globals::data_system) Globals::data_system->gameover_me.play();
  {
    // The lock is held for as long as the global window list is walked; the scene's own windows
    // are a separate list and are hidden outside it.
    std::lock_guard<std::recursive_mutex> guard(Globals::windows_lock);
    for (Window* w : Globals::windows) w->visible = false;
  }
  for (Window* w : windows) w->visible = false;
  spriteset->get_action_queue().visible = false;
  for (Game_Battler* member : player_unit.members())
    if (member) member->restoreForBlessedRested(true);
  if (Globals::graphics) Globals::graphics->fadeout(kGameOverFade);
  gameover_frames = kGameOverFade;
  gameover_pending = true;
}

// Starts the clip and the sound now and leaves the ending to the deferred queue, since battle_end
// would dispose the sprites that are to play the clip.
void Scene_Battle::process_escape() {
  spriteset->pointer_shown = false;
  for (Game_Battler* member : player_unit.get_existing_members())
    spriteset->battler_do_animation(member, {member}, kEscapeClip, 0, -1);
  if (RPG::SoundManager* sound = battle_end::Sound()) sound->play_escape();
  deferred_actions.push_back([this] {
    Particle_Engine::clear();
    hideWindows();
    battle_end(kEscape);
  });
}

// Returns an empty function once the battle has a result or a game over is pending, so the caller
// must test it before calling.
std::function<void()> Scene_Battle::resign_action() {
  if (result >= 0 || gameover_pending) return nullptr;
  return [this] { resignDefeat(); };
}

void Scene_Battle::resignDefeat() {
  set_paused(false);
  hidePauseMenu();
  const std::vector<std::string>& texts = Vocab::battle_resign;
  // Texts 1 to 3 are used below, so a shorter list asks nothing; the pause has been lifted by then
  // all the same.
  if (texts.size() < 4) return;
  Messages_Manager::ShowMessage(texts[1], 1, Messages_Manager::kWaitForPlayer);
  // Raised until an answer arrives. Choice 1 gives up, and another choice simply lets the battle
  // go on.
  resign_asked = true;
  Messages_Manager::AddMessageChoices({texts[2], texts[3]}, [this](int32_t choice) {
    resign_asked = false;
    if (choice == 1) give_up();
  });
}

bool Scene_Battle::resign_question_shown() const {
  // Its answers may come in a box of their own, queued behind the text.
  if (Messages_Manager::queued() > 0) return true;
  if (Globals::game_message && Globals::game_message->visible) return true;
  return message_window && message_window->visible;
}

// Sets no result itself. The defeat then takes the usual path through judge_win_loss, with its
// message and deferred ending.
void Scene_Battle::give_up() {
  // The party lays down its arms: the next end test finds it fallen.
  for (Game_Battler* member : player_unit.members()) {
    if (!member) continue;
    member->set_hp(0);
    if (!member->state(1) && !member->immortal) member->OnDie();
  }
}

void Scene_Battle::count_battle_achievements(int32_t ending) {
  // result is not yet set when battle_end calls this, so a flag of its own limits the count to one
  // per battle.
  if (achievements_counted) return;
  achievements_counted = true;
  if (ending == kEscape) {
    AchievementProviderBase::check_achi(1);
  } else {
    AchievementProviderBase::check_achi(0);
    // The arena's flag: the opponents stood above the party's level.
    if (Game_Troop::get_is_online_battle())
      AchievementProviderBase::checkArenaAchi(ending == kVictory ? 0 : 1,
                                             enemy_unit.get_avg_level() > player_unit.get_avg_level());
  }
  AchievementProviderBase::fixDict_AchievFineBattle();
}
