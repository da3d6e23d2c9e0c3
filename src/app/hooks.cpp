/*
 * Reports which links between the game's layers are connected. One function reads the battle
 * rules, listeners, world provider, save code, network scheduler and scene registry, and turns
 * each link into a name with a flag; the other gives the names that may still be unset. The two
 * lists are tied together by nothing but their text.
 */
#include "app/hooks.h"

#include "battle/battle_listeners.h"
#include "battle/battle_rules.h"
#include "online/network_scheduler.h"
#include "state/save_load_utilities.h"
#include "state/world_battle_provider.h"
#include "ui/scene_registry.h"

namespace Hooks {

std::vector<Status> statuses() {
  const BattleRules& rules = game_battle_rules();
  const BattleListeners& listeners = game_battle_listeners();
  const World_BattleProvider& world = world_battle_provider();
  // The flags are computed at the call, so a hook registered later appears as set in the next
  // call's list, not in one already returned.
  std::vector<Status> all = {
      {"battle rules: world", rules.provider != nullptr},
      {"battle rules: listener", rules.listener != nullptr},
      {"battle listener: party records", listeners.party_records != nullptr},
      {"battle listener: temporary state", listeners.world != nullptr},
      {"battle listener: achievements", listeners.achievements != nullptr},
      // The battle stage takes its place among the listeners only while a battle scene runs.
      {"world: troop", world.troops != nullptr},
      {"save code: scene layer", LoadSaveUtilities::scenes() != nullptr},
      {"save code: upload safe save", static_cast<bool>(LoadSaveUtilities::upload_safe_save)},
      {"save code: upload damaged save", static_cast<bool>(LoadSaveUtilities::upload_damaged)},
      {"save code: delete cloud slot", static_cast<bool>(LoadSaveUtilities::delete_cloud_slot)},
      {"save code: refresh local save times", static_cast<bool>(LoadSaveUtilities::refresh_local_save_times)},
      {"save code: create account", static_cast<bool>(LoadSaveUtilities::create_account)},
      {"save code: is registered", static_cast<bool>(LoadSaveUtilities::is_registered)},
      {"save code: slot changed", static_cast<bool>(LoadSaveUtilities::on_slot_changed)},
      {"save code: forced recovery", static_cast<bool>(LoadSaveUtilities::on_forced_recovery)},
      {"network scheduler: refreshes", NetworkScheduler::has_refreshes()},
  };
  // Scene entries follow the registry's own kinds, so a kind added there is listed without a
  // change here.
  for (SceneRequest kind : SceneRegistry::kinds()) {
    // A load request is taken by the save code, not by a scene.
    if (kind == SceneRequest::Load) continue;
    all.push_back({"scene: " + std::string(SceneRegistry::request_text(kind)), SceneRegistry::has_factory(kind)});
  }
  return all;
}

// An entry has to match the text built in statuses letter for letter, prefix included: a kind
// whose request text is "skillshop" is listed there as "scene: skillshop".
const std::vector<std::string_view>& awaiting_owners() {
  static const std::vector<std::string_view> names = {
      // The menus.
      "scene: skillshop",
      "scene: developer",
      // Online: the game-server account.
      "save code: create account",
  };
  return names;
}

}  // namespace Hooks
