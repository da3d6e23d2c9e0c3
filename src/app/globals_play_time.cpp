// Play time by kind of scene, kept in the party's statistics.
#include "app/globals.h"
#include "map/game_message.h"
#include "state/game_party.h"
#include "state/party_stats.h"
#include "ui/scene_base.h"

namespace Globals {

namespace {

// Adds elapsed milliseconds to one of the party's play-time counters, chosen by the type number of
// the current scene; the constants are the numbers CountPlayTime tells apart.
enum SceneType : int32_t { kMapScene = 0, kBattleScene = 1, kShopScene = 2, kMenuScene = 3 };

}  // namespace

void CountPlayTime(int64_t milliseconds) {
  Scene_Base* scene = get_scene();
  // Time that passes without a scene, a party or an actor in it is dropped, not saved up.
  if (!scene || !game_party || game_party->actors.empty()) return;
  Party_Stats& stats = *game_party->party_stats;
  switch (scene->get_scene_type()) {
    case kMapScene:
      if (game_message && game_message->get_busy())
        stats.set_time_spent_in_dialogues(stats.get_time_spent_in_dialogues() + milliseconds);
      else
        stats.set_time_spent_in_map(stats.get_time_spent_in_map() + milliseconds);
      break;
    case kBattleScene:
      stats.set_time_spent_in_battle(stats.get_time_spent_in_battle() + milliseconds);
      break;
    // Shop time joins the map counter, even while a message is busy.
    case kShopScene:
      stats.set_time_spent_in_map(stats.get_time_spent_in_map() + milliseconds);
      break;
    case kMenuScene:
      stats.set_time_spent_in_menus(stats.get_time_spent_in_menus() + milliseconds);
      break;
    default:
      break;
  }
}

}  // namespace Globals
