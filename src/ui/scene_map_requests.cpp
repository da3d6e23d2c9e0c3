// The map scene's table of scene requests, the battle transition and the scenes that replace the
// whole stack (battle, game over, null).
#include <string>

#include "app/globals.h"
#include "data/audio_file.h"
#include "data/cache.h"
#include "data/sound_manager.h"
#include "data/system.h"
#include "map/game_player.h"
#include "platform/texture.h"
#include "render/spriteset_map.h"
#include "state/game_party.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "ui/scene_map.h"
#include "ui/scene_registry.h"

namespace {

constexpr float kScreenWidth = 544;
constexpr float kScreenHeight = 416;

void ClearRequest() { Globals::game_temp->set_next_scene({}); }

// Whether a scene of that kind can be made; the registry logs a miss.
bool Available(SceneRequest kind) {
  if (SceneRegistry::has_factory(kind)) return true;
  SceneRegistry::make(kind);
  return false;
}

// Replaces the whole stack with a new scene of that kind.
void ReplaceStack(SceneRequest kind) {
  // The stack is emptied before the factory runs, and whatever make returns is handed to the push,
  // so callers ask Available first.
  Globals::clear_stack();
  Globals::scene_stack_push(SceneRegistry::make(kind));
}

}  // namespace

// Runs last in update_step and acts on the text in next_scene. Battle, game over and null have
// their own calls; kinds without a case of their own are made by the registry and handed to
// call_scene.
void Scene_Map::update_scene_change() {
  Game_Temp* temp = Globals::game_temp.get();
  if (!temp || temp->get_next_scene().empty()) return;
  // Requests wait until the player stands on a tile.
  if (Globals::game_player && Globals::game_player->get_moving()) return;
  const std::optional<SceneRequest> request = SceneRegistry::parse(temp->get_next_scene());
  // An unknown text is dropped, or it would be parsed again on every later step.
  if (!request) {
    ClearRequest();
    return;
  }
  switch (*request) {
    case SceneRequest::Load:
    case SceneRequest::Developer:
      // Left for the save loader and the developer menu.
      return;
    // The pending text does not restart the transition: while battle_transition_running is set,
    // update_step returns before it gets here.
    case SceneRequest::Battle:
      // Stays set until the battle starts.
      call_battletransition();
      return;
    case SceneRequest::GameOver:
      call_gameover();
      return;
    case SceneRequest::Null:
      call_null();
      return;
    case SceneRequest::SkillShop:
      ClearRequest();
      return;
    case SceneRequest::Victory:
      if (Globals::game_party) Globals::game_party->update_sidequest_state();
      break;
    default:
      break;
  }
  std::unique_ptr<Scene_Base> scene = SceneRegistry::make(*request);
  // Without a factory make returns null, and clearing the request keeps the miss from being logged
  // again on each step.
  if (scene)
    call_scene(std::move(scene));
  else
    ClearRequest();
}

// --- Battle ---

void Scene_Map::call_battletransition() {
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_battle_start();
  // The picture is kept for later battles. Without one, width and height count as 0 and the timed
  // transition still leads to call_battle.
  if (!battle_transition_texture) battle_transition_texture = RPG::Cache::System(kBattleTransitionPicture);
  const float w = battle_transition_texture ? static_cast<float>(battle_transition_texture->Width()) : 0;
  const int32_t h = battle_transition_texture ? battle_transition_texture->Height() : 0;
  left_start_x = -w;
  right_start_x = kScreenWidth;
  // The halves meet in the middle of the screen. With a picture 300 wide, the left one goes from x
  // -300 to -28, so its right edge ends at 272, and the right one goes from 544 to 272.
  left_end_x = -w + static_cast<float>(static_cast<int32_t>(kScreenWidth) / 2);
  right_end_x = kScreenWidth - static_cast<float>(static_cast<int32_t>(kScreenWidth) / 2);
  const float y = static_cast<float>((static_cast<int32_t>(kScreenHeight) - h) / 2);
  left_half_position = {left_start_x, y};
  right_half_position = {right_start_x, y};
  battle_transition_running = true;
  battle_transition_progress = 0;
}

void Scene_Map::updateBattleTransition() {
  battle_transition_progress += 1.0f / static_cast<float>(kBattleTransitionFrames);
  left_half_position.X = left_start_x + (left_end_x - left_start_x) * battle_transition_progress;
  right_half_position.X = right_start_x + (right_end_x - right_start_x) * battle_transition_progress;
  if (battle_transition_progress > 1.0f) call_battle();
}

void Scene_Map::call_battle() {
  // update_step leaves the spriteset alone during the transition, so it is updated once more here.
  spriteset->update();
  if (!Available(SceneRequest::Battle)) {
    // No battle to enter: the map plays on.
    battle_transition_running = false;
    // A request left in place would start the transition again on the next step.
    ClearRequest();
    return;
  }
  prepare_battle_sides();
  Game_Player& player = *Globals::game_player;
  if (player.walk_anime || player.step_anime) player.pattern = 1;
  player.anime_count = 0;
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) {
    // The map's tracks are noted before they are stopped and before the battle music plays, so
    // map_bgm cannot pick up the battle's track.
    Globals::game_temp->map_bgm = sound->get_last_bgm();
    Globals::game_temp->map_bgs = sound->get_last_bgs();
    sound->stop_BGM();
    sound->stop_BGS();
  }
  if (Globals::game_system && Globals::game_system->get_battle_bgm()) Globals::game_system->get_battle_bgm()->play();
  ClearRequest();
  ReplaceStack(SceneRequest::Battle);
  if (Globals::graphics_device) Globals::Initialize(false);
}

void Scene_Map::prepare_battle_sides() {
  // update_encounter starts a battle while the encounter count is below 1, so an offline battle
  // asks for a new count first. An online battle leaves the count alone and sets up both sides
  // instead.
  if (!Game_Troop::get_is_online_battle()) {
    if (Globals::game_player) Globals::game_player->make_encounter_count();
    return;
  }
  if (Globals::game_party) Globals::game_party->start_online_battle();
  if (Globals::game_troop) Globals::game_troop->start_challenge();
}

// --- Scenes that replace the stack ---

void Scene_Map::call_gameover() {
  // Cleared before the factory check, so a missing game-over scene is logged once per request and
  // not on every step.
  ClearRequest();
  if (!Available(SceneRequest::GameOver)) return;
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) {
    sound->stop_BGM();
    sound->ClearLastBGM();
    sound->stop_BGS();
    sound->ClearLastBGS();
  }
  if (Globals::data_system) Globals::data_system->gameover_me.play();
  ReplaceStack(SceneRequest::GameOver);
}

void Scene_Map::call_null() {
  ClearRequest();
  if (Available(SceneRequest::Null)) ReplaceStack(SceneRequest::Null);
}
