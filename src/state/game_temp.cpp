#include "state/game_temp.h"

#include "app/globals.h"
#include "map/game_battle.h"
#include "map/game_map.h"
#include "state/game_variables.h"

void Game_Temp::set_in_battle(bool value) {
  in_battle_ = value;
  // The characters live on the battle map while a battle runs, and on the map again after it.
  if (value && Globals::game_battle) {
    Globals::game_set = Globals::game_battle;
  } else if (!value && Globals::game_map) {
    Globals::game_set = Globals::game_map;
  }
}

void Game_Temp::initialize() {
  next_scene_.clear();
  reserved_common_event = 0;
  menu_calling = false;
  map_bgm.reset();
  map_bgs.reset();
  last_file_index = 0;
  shop_goods.clear();
  shop_purchase_only = false;
  name_actor_id = 0;
  name_max_char = 0;
  battle_result_callback = nullptr;
  set_in_battle(false);
}

void Game_Temp::deliver_battle_result(int32_t result) {
  // Taken out first: the callback may ask for the next battle and leave its own behind.
  std::function<void(int32_t)> callback = std::move(battle_result_callback);
  battle_result_callback = nullptr;
  if (callback) callback(result);
}

int32_t Game_Temp::get_episode() {
  const int32_t episode = Globals::game_variables->get_episode_number();
  return episode > 0 ? episode : 1;
}
