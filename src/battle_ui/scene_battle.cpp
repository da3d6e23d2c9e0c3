// The battle scene's set-up, its opening transition, the per-frame step and drawing, and how it
// stages actions on the battle stage.
#include "battle_ui/scene_battle.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "app/command.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "arena/recorded_party.h"
#include "battle/battle_rules.h"
#include "battle/game_battle_action.h"
#include "battle/game_battle_log.h"
#include "battle/game_battler.h"
#include "battle/game_summon.h"
#include "battle/online_perks.h"
#include "battle_ui/battle_screen_helper.h"
#include "battle_ui/battle_stage_listener.h"
#include "battle_ui/sprite_action_queue.h"
#include "battle_ui/sprite_battle_character.h"
#include "battle_ui/spriteset_battle.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_battle_help.h"
#include "battle_ui/window_battle_status.h"
#include "battle_ui/window_battle_target.h"
#include "battle_ui/window_resources.h"
#include "battle_ui/window_target_enemy.h"
#include "data/cache.h"
#include "data/equip.h"
#include "data/mc.h"
#include "data/texture_factory.h"
#include "data/usable_item.h"
#include "map/game_battle.h"
#include "map/game_interpreter.h"
#include "online/achievement_provider_base.h"
#include "platform/texture.h"
#include "render/sprite.h"
#include "state/game_party.h"
#include "state/game_screen.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/scene_registry.h"
#include "ui/window_message.h"
#include "util/random.h"

using platform::Vector2;

namespace battle_scene {

constexpr float kTransitionStep = 1.0f / float(Scene_Battle::kTransitionFrames);

// The local date and time: names the recording of a battle that has no opponent's name.
std::string clock_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
  return text;
}

}  // namespace battle_scene

void Scene_Battle::register_scene() {
  SceneRegistry::set_factory(SceneRequest::Battle, [] { return std::make_unique<Scene_Battle>(); });
}

Scene_Battle::Scene_Battle()
    : Scene_BattleBase(Globals::database(), *Globals::game_party, *Globals::game_troop, *Globals::random,
                       battle_listener(&game_battle_rules())) {
  Globals::game_temp->set_in_battle(true);
  battle_log = Globals::game_battle_log.get();
  setup();
}

Scene_Battle::~Scene_Battle() {
  // The command points into this game's database: it goes with the battle.
  Window_BattleTarget::last_chosen_command.reset();
  stage_listener.reset();
  if (spriteset) spriteset->dispose();
  // A replay taken down before its end hands the game's own party back too.
  if (replay_source) RecordedParty::Restore();
}

void Scene_Battle::setup() {
  // A server answer left over from a battle that was dropped before reading it is not this one's,
  // nor is the command last chosen there.
  online_result.reset();
  Window_BattleTarget::last_chosen_command.reset();
  // Every battle is recorded from a seed of its own; a replayed one takes the stored seed.
  replay_source = Game_BattleRecording::replay_recording;
  int32_t seed;
  if (replay_source) {
    replay_source->in_scene_replay = true;
    seed = replay_source->get_seed();
  } else {
    seed = random.Next();
  }
  const std::string opponent =
      Game_Troop::online_ranked && Globals::game_troop ? Globals::game_troop->opponent_key : battle_scene::clock_text();
  recording = std::make_shared<Game_BattleRecording>(
      seed, Globals::game_troop ? Globals::game_troop->opponent_data : nullptr, opponent, replay_source != nullptr);
  // A battle traced for comparison with its emulation logs its engine lines beside the trace.
  if (recording->emulation_log) debug_log = recording->emulation_log;
  player_unit.set_opponent(&enemy_unit);
  enemy_unit.set_opponent(&player_unit);
  online_battle = Game_Troop::get_is_online_battle();
  if (online_battle) start_online_perks(player_unit, enemy_unit);
  // The first trace shows the sides as they fight: after the perks set their resources.
  recording->NewTurnRecording(true);
  spriteset = std::make_unique<Spriteset_Battle>();
  spriteset->wait_sink = [this](int32_t frames) { wait(frames); };
  spriteset->battle_clock = [this] { return now; };
  stage_listener = std::make_unique<BattleStageListener>(*spriteset);
  Scene_BattleBase::setup();
  call_battletransition();
  spriteset->get_action_queue().set(preview_timeline, battlers);
  create_info_viewport();
  if (battle_log) battle_log->Clear();
  AchievementProviderBase::clearDict_AchievFineBattle();
}

// ---- The opening ----

void Scene_Battle::call_battletransition() {
  transition_texture = RPG::Cache::System(kTransitionPicture);
  const float w = transition_texture ? float(transition_texture->Width()) : 0;
  const float h = transition_texture ? float(transition_texture->Height()) : 0;
  const int32_t sw = Globals::screen_width, sh = Globals::screen_height;
  transition_left_start = -w;
  transition_right_start = float(sw);
  transition_left_end = -w + float(sw / 2);
  transition_right_end = float(sw - sw / 2);
  const float y = float(int32_t(float(sh) - h) / 2);
  transition_left = Vector2(transition_left_end, y);
  transition_right = Vector2(transition_right_end, y);
  transitioning = true;
  transition_progress = 1.0f;
}

void Scene_Battle::update_transition() {
  transition_progress -= battle_scene::kTransitionStep;
  transition_left.X = transition_left_start + (transition_left_end - transition_left_start) * transition_progress;
  transition_right.X =
      transition_right_start + (transition_right_end - transition_right_start) * transition_progress;
  if (transition_progress >= 0) return;
  transitioning = false;
  execute_action_triggered_effects({}, kBattleStart);
}

// ---- Every frame ----

void Scene_Battle::Update() {
  if (!spriteset) return;
  if (gameover_pending) {
    spriteset->update(nullptr, nullptr);
    // The screen fades out over as many updates as the scene waits.
    if (--gameover_frames <= 0) {
      gameover_pending = false;
      leave_battle();
      Globals::clear_stack();
      if (auto scene = SceneRegistry::make(SceneRequest::GameOver)) Globals::scene_stack_push(std::move(scene));
    }
    return;
  }
  // A choice in a battle event's message holds the battle until it is made; the resignation
  // question holds it from the moment it is asked, and the frame of its answer too, so the keys
  // that answer it reach no command.
  const bool resign_question = resign_asked;
  if (message_window) {
    message_window->Update();
    if (message_window->active) {
      Scene_Base::Update();
      return;
    }
  }
  if (resign_question) {
    // Closed without an answer: nothing holds the battle any more.
    if (!resign_question_shown()) resign_asked = false;
    Scene_Base::Update();
    return;
  }
  // The pause key opens the pause menu (resume, resign) and closes it again; the opening halves
  // go on parting meanwhile, the battle itself waits.
  if (Globals::input && Globals::input->click(Command::PAUSE_BUTTON)) set_paused(!get_paused());
  if (transitioning) {
    update_transition();
    Scene_Base::Update();
    return;
  }
  // The server answered the result of a ranked battle.
  if (const std::optional<OnlineResult> answer = std::exchange(online_result, std::nullopt)) {
    callNextSceneAfterOnlineBattle(answer->result, answer->confirmed);
    return;
  }
  if (result >= 0) return;
  if (get_paused()) {
    Scene_Base::Update();
    return;
  }
  Scene_Base::Update();
  update_basic();
  update_info_viewport();
  if (!deferred_actions.empty() && !spriteset->get_animation()) {
    std::function<void()> step = std::move(deferred_actions.front());
    deferred_actions.pop_front();
    step();
    return;
  }
  if (spriteset->get_animation()) return;
  if (wait_count > 0) {
    --wait_count;
    return;
  }
  process_battle_event();
  if (judge_win_loss()) return;
  update_scene_change();
  if (target_enemy_window->visible) {
    update_target_enemy_selection();
  } else if (status_window->target_mode) {
    update_target_actor_selection();
  } else if (active_battler && active_battler->get_isActor() && command_window->active) {
    update_actor_command_selection();
  } else {
    next_actor();
    turn_end();
  }
  BattleEventList_Update();
  // The scene-base update once more, for what this frame's step raised (a pause shows its menu
  // at once); the transitions already took their step this frame.
  UpdatePause();
}

void Scene_Battle::update_basic() {
  if (Globals::game_system) Globals::game_system->update();
  // The battle map: its scenery moves, its parallax scrolls and its screen runs.
  if (Game_Battle* field = Globals::game_battle.get(); field && field->map)
    field->update();
  else if (field && field->screen)
    field->screen->update();
  BattleScreenHelper::update_flash();
  BattleScreenHelper::update_shake();
  for (auto& summon : std::exchange(pending_summons, {}))
    if (Game_Unit* unit = summon->get_friends_unit()) AddSummon(*unit, std::move(summon), true);
  // Holding the turbo input plays the stage twice as fast (four times in developer mode).
  int32_t steps = 1;
  if (Globals::input && Globals::input->turbo()) steps = developer_mode ? kTurboDeveloperSteps : kTurboSteps;
  std::vector<Game_Battler*> shown = marked_targets;
  for (int32_t i = 0; i < steps; ++i) spriteset->update(active_battler, &shown);
  if (!turn_order_changed) return;
  turn_order_changed = false;
  refresh_battleevent_preview();
}

void Scene_Battle::turn_end() {
  Game_Troop& troop = *Globals::game_troop;
  troop.turn_ending = true;
  process_battle_event();
  troop.turn_ending = false;
  troop.increase_turn();
}

void Scene_Battle::process_battle_event() {
  Game_Troop* troop = Globals::game_troop.get();
  if (!troop || !troop->interpreter) return;
  if (Globals::game_temp && !Globals::game_temp->get_next_scene().empty()) return;
  troop->interpreter->update();
  troop->setup_battle_event();
  troop->interpreter->update();
}

void Scene_Battle::on_turn_changed() {
  const float before = now;
  Scene_BattleBase::on_turn_changed();
  const float passed = now - before;
  const std::vector<Game_Battler*> members = player_unit.members();
  for (size_t i = 0; i < members.size() && i < time_alive.size(); ++i)
    if (members[i] && members[i]->get_exist()) time_alive[i] += passed;
}

void Scene_Battle::update_scene_change() {
  Game_Temp& temp = *Globals::game_temp;
  const std::string& next = temp.get_next_scene();
  if (next.empty()) return;
  const auto kind = SceneRegistry::parse(next);
  if (kind == SceneRequest::Map) {
    call_map();
  } else if (kind == SceneRequest::GameOver) {
    call_gameover();
  } else {
    temp.set_next_scene({});
  }
}

// ---- Staging actions ----

void Scene_Battle::display_set_active_battler() {
  if (!spriteset) return;
  if (active_battler) spriteset->battler_do_animation(active_battler, {}, kActiveClip, 0, -1);
  spriteset->pointer_shown = true;
  const std::vector<Game_Battler*> members = player_unit.members();
  const auto found = std::find(members.begin(), members.end(), active_battler);
  if (status_window && found != members.end()) status_window->set_index(int32_t(found - members.begin()));
  if (active_battler && active_battler->get_isActor()) AchievementProviderBase::checkFullManaOnline();
}

void Scene_Battle::on_action_completed() {
  if (command_window) command_window->active = false;
  if (!spriteset) return;
  spriteset->pointer_shown = false;
  spriteset->get_action_queue().command_selection = false;
}

bool Scene_Battle::get_animation() { return spriteset && spriteset->get_animation(); }

Scene_Battle::ActionClip Scene_Battle::action_clip(Game_Battler& user, const RPG::Skill* skill) const {
  if (skill) {
    const std::string& clip = skill->action_clip();
    return {clip.empty() ? RPG::Weapon::kDefaultClip : clip, skill->animation_id, skill->picture_number()};
  }
  const RPG::Weapon* weapon = user.get_weapon();
  if (!weapon) return {RPG::Weapon::kDefaultClip, 1, 0};
  return {weapon->clip_name.empty() ? RPG::Weapon::kDefaultClip : weapon->clip_name, weapon->animation_id,
          weapon->animation_param};
}

void Scene_Battle::SetupAndRunEffectsProc(Game_Battler& user, const RPG::Skill* skill,
                                          const std::vector<Game_Battler*>& targets) {
  file_escape(user, skill);
  if (skill) {
    AchievementProviderBase::specificClassSkill(user, *skill);
    AchievementProviderBase::skillGoldCost(user, *skill);
  }
  Sprite_BattleCharacter* sprite = user.sprite;
  if (!sprite) {
    // A battler without a sprite has nothing to play: its hits land at once.
    start_evade(user, skill, targets);
    for (size_t i = 0; i < targets.size(); ++i) hit_landed(user, skill, *targets[i], i == 0);
    action_staged(skill, targets);
    return;
  }
  // The evasion starts with the first half of every hit; each blow lands with the second half.
  sprite->start_evade_callback = [this, targets, skill](Game_Battler* attacker) {
    start_evade(*attacker, skill, targets);
  };
  sprite->deal_damage_callbacks.clear();
  for (size_t i = 0; i < targets.size(); ++i) {
    Game_Battler* target = targets[i];
    sprite->deal_damage_callbacks.push_back(
        [this, target, skill, i](Game_Battler* attacker) { hit_landed(*attacker, skill, *target, i == 0); });
  }
  const ActionClip played = action_clip(user, skill);
  spriteset->battler_do_animation(&user, targets, played.clip, played.animation_id, played.picture_number);
  action_staged(skill, targets);
}

void Scene_Battle::execute_action_skill_return() {
  if (active_battler) spriteset->battler_do_animation(active_battler, {}, kReturnClip, 0, 0);
}

void Scene_Battle::AddSummon(Game_Unit& unit, std::shared_ptr<Game_Battler> summon, bool with_turn) {
  Game_Battler* added = summon.get();
  Scene_BattleBase::AddSummon(unit, std::move(summon), with_turn);
  if (auto* creature = dynamic_cast<Game_Summon*>(added)) spriteset->AddSummon(creature);
}

void Scene_Battle::remove_battlerSummon(Game_Battler& summon) {
  // The mercenary (the summon nobody called up) is not hired any more.
  if (!summon.get_summoner() && Globals::game_variables) {
    Globals::game_variables->set_Item(kMercenaryHiredVariable, 0);
    Globals::game_variables->set_Item(kMercenaryExpiryVariable, 0);
  }
  if (auto* creature = dynamic_cast<Game_Summon*>(&summon)) spriteset->RemoveSummon(creature);
  Scene_BattleBase::remove_battlerSummon(summon);
}

// ---- Drawing ----

void Scene_Battle::pre_draw() {
  update_tilemap_tint();
  if (spriteset) spriteset->pre_draw();
}

void Scene_Battle::draw() {
  if (!Globals::sprite_batch || !spriteset) return;
  spriteset->Draw();
  if (Globals::additive_sprites.empty()) return;
  Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::Deferred, platform::BlendState::Additive());
  Sprite::DrawAdditiveSprites(0);
  Globals::sprite_batch->End();
}

void Scene_Battle::post_draw() {
  draw_overlays_under_windows();
  Scene_Base::post_draw();
  draw_overlays_over_windows();
  draw_fade();
  if (!transitioning || !transition_texture || !Globals::sprite_batch) return;
  Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::Deferred);
  Globals::sprite_batch->Draw(transition_texture.get(), transition_left, platform::Color::White());
  Globals::sprite_batch->Draw(transition_texture.get(), transition_right, std::nullopt, platform::Color::White(), 0, {},
                              1.0f, platform::FlipHorizontally, 0);
  Globals::sprite_batch->End();
}

void Scene_Battle::draw_fade() {
  // As on the map: black over the frame, more of it as the fade goes on; here over the stage, its
  // turn bar, the windows and the texts alike.
  const int32_t shown = Globals::graphics ? std::clamp(Globals::graphics->fadeAmount(), 0, 255) : 255;
  if (shown == 255 || !Globals::sprite_batch || !Globals::graphics_device) return;
  if (!fade_texture) fade_texture = RPG::TextureFactory::MakeTexture(*Globals::graphics_device, 1, 1, kFadeTextureName);
  const platform::Color black(0, 0, 0, uint8_t(255 - shown));
  fade_texture->SetData(&black, 1);
  Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::Deferred);
  Globals::sprite_batch->Draw(fade_texture.get(), platform::Rectangle(-1, -1, 546, 418), platform::Color::White());
  Globals::sprite_batch->End();
}

void Scene_Battle::terminate() {
  RPG::MC::Dispose(fade_texture);
  fade_texture.reset();
  stage_listener.reset();
  if (spriteset) spriteset->dispose();
  Scene_Base::terminate();
}
