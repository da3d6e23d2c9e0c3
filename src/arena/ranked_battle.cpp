/*
 * Turns the online fields of Game_Troop into a running battle. Pending reads them, and Start
 * builds the troop under the opponent's name and asks Game_Temp for the battle scene.
 */
#include "arena/ranked_battle.h"

#include <string>

#include "app/globals.h"
#include "online/net_public_data.h"
#include "online/social_utilities.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/scene_registry.h"

namespace RankedBattle {

bool Pending() {
  return Game_Troop::online_ranked && !Game_Troop::online_opponent_name.empty() && Globals::game_troop &&
         Globals::game_temp && !Globals::game_temp->get_in_battle();
}

bool Start() {
  if (!Pending()) return false;
  Game_Troop& troop = *Globals::game_troop;
  troop.opponent_key = Game_Troop::online_opponent_name;
  troop.setup(Game_Troop::kOnlineTroop);
  // Giving up clears both fields that Pending reads, so the unusable opponent is not tried again
  // on the next call.
  if (Net_PublicData::public_data_error || troop.enemies.empty()) {
    troop.opponent_key.clear();
    Game_Troop::online_ranked = false;
    Game_Troop::online_opponent_name.clear();
    if (Globals::game_variables)
      Globals::game_variables->set_Item(SocialUtilities::kRankedStateVariable, SocialUtilities::kNoOpponent);
    return false;
  }
  // A ranked battle is fought to its end: no escape, and a loss is no game over.
  troop.can_escape = false;
  troop.can_lose = true;
  // This only requests the scene: get_in_battle is still what ends Pending on this path.
  Globals::game_temp->set_next_scene(std::string(SceneRegistry::request_text(SceneRequest::Battle)));
  return true;
}

}  // namespace RankedBattle
