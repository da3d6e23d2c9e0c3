/*
 * Plays out the rewards of a won battle: it counts up experience, gold, drops and quest progress,
 * then lets members with pending level-ups spend them before the map returns. Experience and gold
 * are already in the party's hands, so Setup works back to the values before the gain and the
 * counting is only for show. Update drives a chain of passages: update_passaggi works on the
 * current one, set_passaggio_completato ends it and loads the delays, and scorri_passaggi picks
 * the next. gestione_input runs beside that chain and can speed it up, make a choice or leave.
 * Esci grants the quest rewards and starts the closing transition, after which Update restores the
 * map and clears the shared results.
 */
#include "battle_ui/scene_new_victory.h"

#include <algorithm>

#include "app/command.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/input_helper.h"
#include "app/vocab.h"
#include "battle_ui/battle_results.h"
#include "data/audio_file.h"
#include "data/base_item.h"
#include "data/sound_manager.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_sidequest.h"
#include "state/game_temp.h"
#include "state/party_unlocks.h"
#include "ui/scene_registry.h"
#include "ui/window_base.h"
#include "ui/window_command.h"
#include "ui/window_selectable.h"
#include "util/random.h"

using platform::Rectangle;

namespace KR {

namespace victory_scene {

constexpr int32_t kColumnWidth = 272;
constexpr int32_t kScreenHeight = 416;
// Centres one column in the width of two: (2 * 272 - 272) / 2 = 136.
constexpr int32_t kCompactX = 136;
constexpr int32_t kCommandY = 320;
constexpr int32_t kChoosingBottom = 332;

RPG::SoundManager* Sound() { return RPG::SoundManager::get_instance(); }

// Borrowed from Globals and null when there is no party, so callers test it first.
Game_Party* Party() { return Globals::game_party.get(); }

// A float like shown_gold, because update_GoldAndItems compares the two for equality to see that
// the count has arrived.
float PartyGold() { return Party() ? static_cast<float>(Party()->gold) : 0.0f; }

// The value clamped into [low, high]; the lower bound wins when the range is upside down.
float ClampSpeed(float value, float low, float high) { return std::max(low, std::min(value, high)); }

}  // namespace victory_scene

using namespace victory_scene;

// The compact layout centres the main window and leaves quest_window and gold_window null. Setup
// and the counting do not depend on them, so quests and gold are still counted and their passages
// still finish.
Scene_NewVictory::Scene_NewVictory(bool compact_) : compact(compact_) {
  // The help texts are those of the language in use now.
  forget_help_texts();
  Setup();
  const int32_t x = compact ? kCompactX : 0;
  main_window = std::make_unique<Window_Base>(Rectangle(x, 0, kColumnWidth, kScreenHeight));
  main_window->transition_kind = 1;
  if (!compact) {
    quest_window = std::make_unique<Window_Base>(Rectangle(kColumnWidth, kScreenHeight / 2, kColumnWidth, 208));
    quest_window->transition_kind = 3;
    gold_window = std::make_unique<Window_Base>(Rectangle(kColumnWidth, 0, kColumnWidth, 208));
    gold_window->transition_kind = 3;
  }
  command_window = std::make_unique<Window_Command>(kColumnWidth, std::vector<std::string>(kStatRows), 1, kStatRows,
                                                    Window_Selectable::kDefaultSpacing);
  command_window->setXY(x, kCommandY);
  command_window->active = false;
  command_window->set_opacity(0);
  command_window->transition_kind = 1;
  StartTransitionIn();
}

Scene_NewVictory::~Scene_NewVictory() = default;

int32_t Scene_NewVictory::frame_rate() { return Globals::graphics ? Globals::graphics->frame_rate : 60; }

// Prepares the whole count before the first frame. The quest vectors run in parallel, as do
// item_counts and drop_names, so an entry added to one needs its partner in the others.
void Scene_NewVictory::Setup() {
  BattleResults& results = BattleResults::shared();
  Game_Party* party = Party();
  members = party ? party->get_actor_members() : std::vector<Game_Actor*>{};
  // The per-member tables below are filled by index without being sized here, so the member count
  // has to stay within kMaxMembers.
  if (members.size() > static_cast<size_t>(kMaxMembers)) members.resize(kMaxMembers);

  quests.clear();
  quest_progress.clear();
  quest_target.clear();
  if (party) {
    const std::vector<float>& now = party->sidequest_completion;
    const std::vector<float>& before = party->sidequest_completion_before;
    for (size_t i = 0; i < Globals::game_sidequests.size(); ++i) {
      Game_Sidequest* quest = Globals::game_sidequests[i].get();
      if (!quest || !quest->get_isEnabled()) continue;
      const float c = i < now.size() ? now[i] : 0.0f;
      const float p = i < before.size() ? before[i] : 0.0f;
      // A quest is listed when it advanced in this battle, or when it stands at full completion
      // without being marked completed. A quest missing from either list counts as 0, so one going
      // from no entry to 0.25 is shown with a bar that fills to a quarter of kFullBar.
      if (p < c || (c == 1.0f && !quest->completed)) {
        quests.push_back(quest);
        quest_progress.push_back(0);
        quest_target.push_back(static_cast<int32_t>(c * kFullBar));
      }
    }
  }

  std::vector<int32_t>& gained = BattleResults::experience_gained();
  // Both lists are only ever lengthened, with zeros: a member without an entry gained nothing, and
  // later code can index them by member without a check.
  if (gained.size() < members.size()) gained.resize(members.size(), 0);
  if (results.remaining_experience.size() < members.size()) results.remaining_experience.resize(members.size(), 0);
  for (size_t i = 0; i < members.size(); ++i) {
    Game_Actor& actor = *members[i];
    const auto j = static_cast<int32_t>(i);
    // The actor's experience already holds the gain, so the count starts at the difference. With
    // thresholds 0, 100, 300, experience 350 and a gain of 100, it starts at 250 and the next
    // threshold is 300.
    next_threshold[i] = Get_Actual_ExpLimit(actor.exp - gained[i], j);
    pending_points[i] = pending_at_start[i] = actor.pending_levelups;
    // Pending level-ups are already part of the actor's level: level 3 with one pending is shown
    // as 2 until the count crosses the threshold.
    shown_level[i] = actor.get_level() - actor.pending_levelups;
  }

  // The same step back for gold: a purse of 500 after a gain of 120 starts at 380.
  shown_gold = PartyGold() - static_cast<float>(results.gold_gained);

  item_counts.clear();
  for (const RPG::BaseItem* item : results.dropped_items) {
    if (!item) continue;
    auto found =
        std::find_if(item_counts.begin(), item_counts.end(), [item](const auto& e) { return e.first == item; });
    // Drops are grouped by record address and keep the order of their first appearance: potion,
    // sword, potion becomes potion 2, sword 1.
    if (found == item_counts.end())
      item_counts.emplace_back(item, 1);
    else
      ++found->second;
  }
  drop_names.clear();
  // The resource kind of a generated drop is kept in the record's first integer; an item of kind 0
  // is no resource and keeps its name (the drop format would come back with two empty parts).
  for (const auto& [item, count] : item_counts) {
    const int32_t kind = item->int_a;
    drop_names.push_back(kind >= 1 ? Vocab::genera_drop_risorse(kind) : std::nullopt);
  }

  const auto f = static_cast<float>(frame_rate());
  float largest = 0;
  for (size_t i = 0; i < members.size(); ++i) largest = std::max(largest, results.remaining_experience[i]);
  const auto g = static_cast<float>(results.gold_gained);
  // One point per update, bent so that the largest gain takes two to five seconds at full frame
  // rate. At 60 frames a gain of 60 is held to 0.5 (120 updates), one of 200 runs at 1, and one of
  // 1200 is raised to 4 (300 updates). All members share this speed, so smaller gains finish
  // sooner.
  exp_speed = largest > 0 ? ClampSpeed(1.0f, largest / (5 * f), largest / (2 * f)) : 0.0f;
  // As for experience, but a small sum may finish within one second: 60 gold at 60 frames runs at
  // 1 per update.
  gold_speed = g > 0 ? ClampSpeed(1.0f, g / (5 * f), g / f) : 0.0f;
}

// Finds the first threshold strictly above exp and notes the one before it in level_start, the
// lower end of the member's level. With 0, 100, 300 and exactly 100 experience it returns 300 and
// notes 100. A result of 0 means no threshold is left; level_start then keeps its old value, and
// callers must test for 0 before comparing.
int32_t Scene_NewVictory::Get_Actual_ExpLimit(int32_t exp, int32_t member) {
  const Game_Actor& actor = *members.at(static_cast<size_t>(member));
  int32_t before = 0;
  for (int32_t threshold : actor.exp_list) {
    if (threshold > exp) {
      level_start[static_cast<size_t>(member)] = before;
      return threshold;
    }
    before = threshold;
  }
  return 0;
}

// --- Frame ---

void Scene_NewVictory::Update() {
  // Nothing advances and no input is read while the opening transition runs or once the scene is
  // leaving.
  if (transition_progress >= 1 && !leaving) {
    if (!passaggio_completato) {
      if (resume_delay < 1)
        update_passaggi();
      else
        resume_delay -= step;
    } else if (advance_delay > 0) {
      // A completed passage first runs down advance_delay; the next one then waits out
      // resume_delay before it starts working. Both shrink by step, so the speed-up shortens these
      // pauses too.
      advance_delay -= step;
      if (advance_delay < 1) scorri_passaggi();
    }
    if (input_delay < 1) {
      gestione_input();
    } else if (--input_delay == 0) {
      command_window->enabled.assign(command_window->enabled.size(), true);
    }
  }
  Scene_Base::Update();
  // Esci only begins the transition. The map is brought back here once it has run out, and the
  // shared results are cleared last.
  if (leaving && !transition_out && transition_progress >= 1) {
    leaving = false;
    returnScene();
    Clear();
  }
}

void Scene_NewVictory::set_actual_passage(Passage_Type passage) {
  passaggio_completato = false;
  actual_passage = passage;
}

// Completing a passage loads both delays with about a second's worth of updates. Start leaves
// advance_delay as it stands. A caller that wants other pauses must set them after this call, as
// gestisci_passaggiLvUp does.
void Scene_NewVictory::set_passaggio_completato(bool value) {
  passaggio_completato = value;
  if (!value) return;
  if (actual_passage != Passage_Type::Start) advance_delay = frame_rate();
  resume_delay = frame_rate();
}

void Scene_NewVictory::set_go_to_end(bool value) {
  if (!value) {
    go_to_end = false;
    return;
  }
  // The speeds are multiplied in place, so without this test each further press would quadruple
  // them again.
  if (go_to_end) return;
  go_to_end = true;
  exp_speed *= 4;
  gold_speed *= 4;
  step *= 4;
  quest_step *= 4;
  scroll_step *= 4;
  pause_factor = 0;
}

void Scene_NewVictory::update_passaggi() {
  switch (actual_passage) {
    case Passage_Type::Start:
      set_passaggio_completato(true);
      break;
    case Passage_Type::Counting: {
      const std::vector<float>& remaining = BattleResults::shared().remaining_experience;
      if ((!remaining.empty() && remaining[0] > 0) || shown_gold < PartyGold())
        start_ambience();
      else
        stop_ambience();
      update_Exp();
      // update_GoldAndItems resets the timer when it reveals an item, so the full interval is seen
      // here just once, on the following update. The test has to come before the timer is lowered,
      // or the sound would not play.
      if (items_shown > 0 && item_timer == kItemInterval) {
        // A sound for show: drawn from the presentation's generator, never the rules'.
        const int32_t which = Globals::presentation_random ? Globals::presentation_random->Next(1, 3) : 1;
        if (RPG::SoundManager* sound = Sound())
          sound->play_SE(kItemSoundStem + std::to_string(which), kSoundVolume, 100);
      }
      item_timer -= step;
      update_GoldAndItems();
      Update_Sidequests();
      // The three counts end independently and their flags stay set until all have finished, so
      // the passage lasts as long as the slowest of them.
      if (exp_done && gold_done && quests_done) {
        set_passaggio_completato(true);
        exp_done = gold_done = quests_done = false;
      }
      break;
    }
    case Passage_Type::ToLevelUp:
      scorri_passaggi();
      break;
    case Passage_Type::Choosing:
      // Read before gestione_input moves the cursor in the same Update, so an accept applies to
      // the row that was selected when the update began.
      chosen_stat = command_window->get_index();
      break;
    case Passage_Type::Confirming:
      break;
  }
}

void Scene_NewVictory::update_Exp() {
  std::vector<float>& remaining = BattleResults::shared().remaining_experience;
  bool level_up = false;
  for (size_t j = 0; j < members.size(); ++j) {
    const Game_Actor& actor = *members[j];
    if (remaining[j] > 0) {
      // The shown value is taken before the remainder shrinks, so it trails by one step. With
      // experience 350, a gain of 100 and speed 40 it shows 250, 290, 330, and the final 350 comes
      // from the branch below once every remainder is 0.
      shown_exp[j] = static_cast<float>(actor.exp) - remaining[j];
      remaining[j] -= std::min(remaining[j], exp_speed);
      if (next_threshold[j] != 0 && shown_exp[j] >= static_cast<float>(next_threshold[j])) {
        next_threshold[j] = Get_Actual_ExpLimit(static_cast<int32_t>(shown_exp[j]), static_cast<int32_t>(j));
        ++shown_level[j];
        level_up = true;
      }
      continue;
    }
    // Members whose own count has ended wait here for the others. Only the first members.size()
    // entries are looked at, as the list may be longer than the party.
    const bool all_counted =
        std::all_of(remaining.begin(), remaining.begin() + static_cast<std::ptrdiff_t>(members.size()),
                    [](float r) { return r <= 0; });
    if (!all_counted) continue;
    for (size_t k = 0; k < members.size(); ++k) {
      shown_exp[k] = static_cast<float>(members[k]->exp);
      // A gain that ends exactly on a threshold reaches it only here.
      while (next_threshold[k] != 0 && shown_exp[k] >= static_cast<float>(next_threshold[k])) {
        next_threshold[k] = Get_Actual_ExpLimit(members[k]->exp, static_cast<int32_t>(k));
        ++shown_level[k];
        level_up = true;
      }
    }
    exp_done = true;
  }
  // Without members the loop above does not run, and the Counting passage could not end.
  if (members.empty()) exp_done = true;
  if (level_up)
    if (RPG::SoundManager* sound = Sound()) sound->play_SE(kLevelUpSound, kSoundVolume, 100);
}

// Gold first, then the drops one by one, each held back until item_timer has run down. The step is
// cut to what is missing, so the shown sum lands on the purse instead of passing it.
void Scene_NewVictory::update_GoldAndItems() {
  const float gold = PartyGold();
  if (shown_gold < gold) {
    shown_gold += std::min(gold_speed, gold - shown_gold);
    return;
  }
  stop_ambience();
  if (shown_gold != gold) return;
  const auto distinct = static_cast<int32_t>(item_counts.size());
  if (items_shown < distinct) {
    if (item_timer < 1) {
      item_timer = kItemInterval;
      ++items_shown;
    }
  } else {
    gold_done = true;
  }
}

// Fills one quest bar at a time, with a pause after each. The first two need no scrolling; from
// the third on the list scrolls before the bar fills.
void Scene_NewVictory::Update_Sidequests() {
  const auto count = static_cast<int32_t>(quests.size());
  if (quest_index < 0) {
    ++quest_index;
  } else if (!scrolling) {
    auto& progress = quest_progress[static_cast<size_t>(quest_index)];
    const int32_t target = quest_target[static_cast<size_t>(quest_index)];
    if (progress < target) {
      progress = std::min(progress + quest_step, target);
      if (progress == target) quest_pause = pause_factor * frame_rate();
    } else if (quest_pause < 1) {
      ++quest_index;
      if (quest_index >= 2 && quest_index < count) {
        scrolling = true;
        scroll_offset = 0;
      }
    } else {
      --quest_pause;
    }
  }
  if (scrolling) {
    scroll_offset -= scroll_step;
    if (scroll_offset < kScrollLimit) scrolling = false;
  }
  // Stepping back keeps the index on the last quest, since the method goes on being called while
  // experience or gold still count. With no quests the index goes from -1 to 0 and back to -1, and
  // the count is done at once.
  if (quest_index >= count) {
    --quest_index;
    quests_done = true;
  }
}

int32_t Scene_NewVictory::first_member_with_points() const {
  for (size_t i = 0; i < members.size(); ++i)
    if (pending_points[i] > 0) return static_cast<int32_t>(i);
  return -1;
}

// Picks the next passage from the current one. A member with two points goes through Choosing
// twice, then Confirming. From ToLevelUp or Confirming the first member with points left is next,
// and when there is none the scene ends.
void Scene_NewVictory::scorri_passaggi() {
  const Passage_Type from = actual_passage;
  passaggio_completato = false;
  if (from == Passage_Type::Start) {
    set_actual_passage(Passage_Type::Counting);
    return;
  }
  if (from == Passage_Type::Counting) {
    set_actual_passage(Passage_Type::ToLevelUp);
    current_member = -1;
    return;
  }
  const int32_t e = first_member_with_points();
  if (from == Passage_Type::Choosing) {
    // Points left for the same member mean another choice; once they are used up, the lowest
    // member with points is someone else or nobody, and the choices go to be confirmed.
    if (e >= 0 && e == current_member)
      set_actual_passage(Passage_Type::Choosing);
    else
      go_to_confirming();
    return;
  }
  if (e < 0) {
    Esci();
    return;
  }
  set_actual_passage(Passage_Type::Choosing);
  current_member = e;
  current_actor = members[static_cast<size_t>(e)];
  // The press that moved the results on may still be down, or let go in this very update: it is
  // no choice on the page it brought up, which waits for accept to be let go first.
  accept_armed = false;
  command_window->active = true;
  command_window->setup(std::vector<std::string>(kStatRows));
  command_window->setXY(main_window->home_rect.X, kChoosingBottom - command_window->home_rect.Height);
}

void Scene_NewVictory::go_to_confirming() {
  set_actual_passage(Passage_Type::Confirming);
  // No input is read until this has run down, and Update enables the two commands on the step from
  // 1 to 0, so confirm_delay has to be at least 1.
  input_delay = confirm_delay;
  command_window->setXY(main_window->home_rect.X, kCommandY);
  // Confirm, then choose again.
  std::vector<std::string> commands = Vocab::level_up_commands;
  commands.resize(2);
  command_window->setup(std::move(commands));
  // After setup, because the flags must match the new number of commands.
  command_window->enabled.assign(command_window->commands.size(), false);
  command_window->set_index(0);
}

void Scene_NewVictory::gestione_input() {
  const bool level_up = actual_passage == Passage_Type::Choosing || actual_passage == Passage_Type::Confirming;
  if (level_up) command_window->Update();
  InputHelper* input = Globals::input.get();
  if (!input) return;
  bool accepted = input->click(Command::ACCEPT);
  // The update that finds accept released still drops its click and only arms the next one.
  if (!accept_armed) {
    accepted = false;
    accept_armed = !input->hold(Command::ACCEPT);
  }
  if (accepted) {
    if (actual_passage == Passage_Type::Counting || actual_passage == Passage_Type::ToLevelUp)
      set_go_to_end(true);
    else if (level_up)
      gestisci_passaggiLvUp();
  }
  // Leaving early loses nothing, since the gains are already booked and Esci grants the quest
  // rewards. It is barred while points are unspent, and on Confirming, where the last choices can
  // still be taken back.
  if (input->click(Command::LEFT) && first_member_with_points() < 0 && actual_passage != Passage_Type::Confirming)
    Esci();
}

void Scene_NewVictory::gestisci_passaggiLvUp() {
  // Presses during the pauses are dropped; otherwise a quick second press could spend another
  // point before the passage has moved on.
  if (input_delay > 0 || resume_delay > 0 || advance_delay > 0 || !current_actor) return;
  const auto member = static_cast<size_t>(current_member);
  if (actual_passage == Passage_Type::Confirming) {
    // Choosing again undoes as many level-ups as were pending in Setup and gives the points back.
    // Earlier members have none left by then, so scorri_passaggi comes back to this same member.
    if (command_window->get_index() != 0) {
      for (int32_t i = 0; i < pending_at_start[member]; ++i) {
        current_actor->restore_levelup();
        ++current_actor->pending_levelups;
      }
      pending_points[member] = pending_at_start[member];
    }
    set_passaggio_completato(true);
    if (RPG::SoundManager* sound = Sound()) sound->play_decision();
    return;
  }
  if (actual_passage != Passage_Type::Choosing) return;
  if (!current_actor->levelup_can_choose(chosen_stat)) {
    if (RPG::SoundManager* sound = Sound()) sound->play_buzzer();
    return;
  }
  current_actor->consume_levelup(chosen_stat, false);
  --pending_points[member];
  set_passaggio_completato(true);
  // Replaces the delays just loaded by set_passaggio_completato, so it must follow that call.
  advance_delay = resume_delay = kChoiceDelay;
  if (RPG::SoundManager* sound = Sound()) sound->play_decision();
}

// --- Leaving ---

void Scene_NewVictory::Esci() {
  // A second call would grant the quest rewards again.
  if (leaving) return;
  command_window->transition_kind = 1;
  if (!quests.empty() && achievement_check) achievement_check(3);
  bool granted = false;
  if (Game_Party* party = Party()) {
    for (Game_Sidequest* quest : quests) {
      const auto at = static_cast<size_t>(quest->index);
      // Listed quests that only advanced earn nothing yet; the rewards need a completion of at
      // least 1. The party's state is refreshed once, after all of them are granted.
      if (at >= party->sidequest_completion.size() || party->sidequest_completion[at] < 1) continue;
      party->gain_rewards(quest->rewards);
      party->party_unlocks->complete_quest_level(*quest);
      granted = true;
    }
    if (granted) party->update_sidequest_state();
  }
  alpha_from = 255;
  alpha_to = 0;
  transition_step = kSlowTransitionStep;
  stop_ambience();
  StartTransitionOut();
  leaving = true;
}

void Scene_NewVictory::Clear() { BattleResults::shared().Clear(); }

// Empties the scene stack and puts the map on it as the only scene. Where the map has no stored
// music or background sound, what is playing is stopped instead of carrying over.
void Scene_NewVictory::returnScene() {
  Globals::clear_stack();
  RPG::SoundManager* sound = Sound();
  Game_Temp* temp = Globals::game_temp.get();
  if (temp && temp->map_bgm) {
    temp->map_bgm->play();
  } else if (sound) {
    sound->stop_BGM();
    sound->ClearLastBGM();
  }
  if (temp && temp->map_bgs) {
    temp->map_bgs->play();
  } else if (sound) {
    sound->stop_BGS();
    sound->ClearLastBGS();
  }
  if (SceneRegistry::has_factory(SceneRequest::Map)) Globals::scene_stack_push(SceneRegistry::make(SceneRequest::Map));
}

void Scene_NewVictory::terminate() {
  stop_ambience();
  Scene_Base::terminate();
}

// The flag makes repeated calls harmless: while the sound is on, a further call does not restart
// it.
void Scene_NewVictory::start_ambience() {
  if (ambience_on) return;
  ambience_on = true;
  if (RPG::SoundManager* sound = Sound()) sound->play_BGS(kCountingAmbience, kAmbienceVolume, kAmbiencePitch);
}

// Stops the background sound only if this scene started it. Esci has already cleared the flag, so
// a later terminate does not silence the map's sound that returnScene has just started.
void Scene_NewVictory::stop_ambience() {
  if (!ambience_on) return;
  ambience_on = false;
  if (RPG::SoundManager* sound = Sound()) sound->stop_BGS();
}

void register_victory_scene_factory() {
  // Victory scenes made through the registry use the compact layout.
  SceneRegistry::set_factory(SceneRequest::Victory, [] { return std::make_unique<Scene_NewVictory>(true); });
}

}  // namespace KR
