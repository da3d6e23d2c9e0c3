#include "state/game_switches.h"

#include "app/globals.h"
#include "state/game_system.h"
#include "ui/scene_base.h"

Game_Switches::Game_Switches() { store(6, false); }

void Game_Switches::set_Item(int32_t id, bool value) {
  if (id <= kMaxId) store(id, value);
}

void Game_Switches::store_save_point() {
  set_Item(1000, get_Item(2));
  set_Item(1001, get_Item(2));
  set_Item(1002, Globals::game_system->encounter_disabled);
}

void Game_Switches::restore_save_point() {
  set_Item(2, get_Item(1000));
  set_Item(2, get_Item(1001));
  Globals::game_system->encounter_disabled = get_Item(1002);
}

void Game_Switches::binary_read(Common::BinaryReader& reader) {
  Game_KeyedStore::binary_read(reader);
  // Developer mode belongs to this run of the program, not to the save.
  set_developer_mode(Scene_Base::developer_mode);
  set_Item(6, false);
}
