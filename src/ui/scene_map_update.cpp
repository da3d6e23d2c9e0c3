// The map scene's update: the map steps, transfers, random encounters and the menu call.
#include <cstdint>

#include "app/command.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/input_helper.h"
#include "data/cache.h"
#include "data/troop.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "map/game_player.h"
#include "render/spriteset_map.h"
#include "state/game_party.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "state/save_load_utilities.h"
#include "state/world_battle_provider.h"
#include "ui/scene_map.h"
#include "ui/scene_registry.h"
#include "ui/window_message.h"
#include "util/random.h"

namespace {

// Encounters and the menu call wait while this is true; without a map or an interpreter it is
// false.
bool InterpreterRunning() {
  return Globals::game_map && Globals::game_map->interpreter && Globals::game_map->interpreter->running();
}

}  // namespace

// Runs one map step per frame, or up to kTurboSteps of them while turbo is on in developer mode. A
// pause skips the steps but not the base update. The pause button is read before the steps, so a
// press takes effect in the same frame.
void Scene_Map::Update() {
  InputHelper* input = Globals::input.get();
  const int32_t steps = developer_mode && input && input->turbo() ? kTurboSteps : 1;
  if (input && input->click(Command::PAUSE_BUTTON) && (!Globals::graphics || Globals::graphics->can_pause()))
    set_paused(!get_paused());
  if (!get_paused()) {
    for (int32_t i = 0; i < steps; ++i) {
      // A step may return true after a request has changed the scene, so the current scene is
      // checked here too.
      if (!update_step() || Globals::get_scene() != this) break;
    }
  }
  Scene_Base::Update();
}

// Returns false when another scene became current partway, and the rest of the step is then left
// out. Ending early for the battle transition or a visible message still counts as true.
bool Scene_Map::update_step() {
  if (battle_transition_running) {
    updateBattleTransition();
    return true;
  }
  if (Globals::game_map) {
    Globals::game_map->interpreter->update();
    // The map refreshes its pages and moves its events on every frame the scene runs.
    Globals::game_map->need_refresh = true;
    Globals::game_map->update();
  }
  if (Globals::game_player) Globals::game_player->update();
  if (Globals::game_system) Globals::game_system->update();
  if (Globals::get_scene() != this) return false;
  spriteset->update();
  message_window->Update();
  update_gameplay_messages();
  // While a message shows, transfers, encounters, the menu call and scene requests wait.
  if (Globals::game_message && Globals::game_message->visible) return true;
  LoadSaveUtilities::update_cloud_save();
  if (Globals::get_scene() != this) return false;
  update_transfer_player();
  update_encounter();
  update_call_menu();
  // Last in the step, so a request set by an encounter or the menu call is seen in the same step.
  update_scene_change();
  return true;
}

// --- Transfers ---

void Scene_Map::update_transfer_player() {
  Game_Player* player = Globals::game_player.get();
  if (!player || !player->get_transfer()) return;
  const auto brightness = static_cast<uint8_t>(Globals::graphics ? Globals::graphics->fadeAmount() : 255);
  // The screen goes black first (unless it already is); the move happens once the fade's wait ends.
  if (brightness != 0 && !transfer_faded) {
    fadeout(kTransferFadeFrames);
    transfer_faded = true;
    return;
  }
  // The old map's sprites are let go before perform_transfer runs, and the new spriteset is built
  // only after the map has been updated.
  spriteset->dispose_tilemap();
  spriteset->dispose_characters();
  spriteset->dispose_pictures();
  player->perform_transfer();
  Globals::game_map->autoplay();
  Globals::game_map->update();
  if (Globals::graphics) Globals::graphics->wait(kTransferWaitFrames);
  spriteset = std::make_unique<Spriteset_Map>();
  RPG::Cache::Step();
  // Only a fade started here is undone. If the screen was already black when the transfer began,
  // this method does not light it again.
  if (transfer_faded) {
    fadein(kTransferFadeFrames);
    transfer_faded = false;
  }
  // A touch held across the transfer is not a new press.
  if (Globals::input) Globals::input->Update();
}

// --- Encounters ---

void Scene_Map::update_encounter() {
  Game_Player* player = Globals::game_player.get();
  if (!player || player->get_encounter_count() >= 1 || InterpreterRunning()) return;
  // The troop's owner sets up the troop; without one (or when it answers null) no encounter starts.
  TroopSource* troops = world_battle_provider().troops;
  if ((Globals::game_system && Globals::game_system->encounter_disabled) || !troops) return;
  const int32_t troop_id = player->make_encounter_troop_id();
  // Troop ids count from 1: id 1 is data_troops[0]. An id of 0 or less, one past the end, or an
  // empty slot starts no encounter.
  if (troop_id <= 0 || static_cast<size_t>(troop_id) > Globals::data_troops.size() ||
      !Globals::data_troops[static_cast<size_t>(troop_id - 1)])
    return;
  Game_Unit* troop = troops->setup_troop(troop_id);
  if (!troop) return;
  // An encounter's result belongs to no event.
  Globals::game_temp->battle_result_callback = nullptr;
  Globals::game_temp->set_next_scene(std::string(SceneRegistry::request_text(SceneRequest::Battle)));
  if (Globals::game_party && Globals::random) preemptive_or_surprise(*Globals::game_party, *troop, *Globals::random);
}

// At most one side gets the first strike, and equal agility counts as the party being faster. The
// second number is drawn only when the first fails: with chances of 10 and 20, a surprise happens
// in 20% of the remaining 90%, so 18 times in 100.
void Scene_Map::preemptive_or_surprise(Game_Unit& party, Game_Unit& troop, Random& random) {
  party.first_strike = false;
  troop.first_strike = false;
  const bool faster = party.get_average_agi() >= troop.get_average_agi();
  const int32_t preemptive = faster ? kFasterFirstStrikeChance : kSlowerFirstStrikeChance;
  const int32_t surprise = faster ? kSlowerFirstStrikeChance : kFasterFirstStrikeChance;
  if (random.Next(100) < preemptive) {
    party.first_strike = true;
  } else if (random.Next(100) < surprise) {
    troop.first_strike = true;
  }
}

// --- Menu ---

void Scene_Map::update_call_menu() {
  if (InterpreterRunning() || (Globals::game_system && Globals::game_system->menu_disabled)) return;
  // Back, or a tap of the overlay's menu button.
  InputHelper* input = Globals::input.get();
  if (!input || !(input->click(Command::BACK) || input->touchMainMenu()) || !Globals::game_temp) return;
  Globals::game_temp->menu_calling = true;
  Globals::game_temp->set_next_scene(Game_Temp::kMenuSceneRequest);
}
