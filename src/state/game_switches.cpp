#include "state/game_switches.h"

#include "app/globals.h"
#include "render/autolight_settings.h"
#include "state/game_system.h"
#include "ui/scene_base.h"

Game_Switches::Game_Switches() { store(6, false); }

void Game_Switches::set_Item(int32_t id, bool value) {
  if (id <= kMaxId) store(id, value);
}

namespace {

// The save point's copies of the light settings' two flags.
constexpr int32_t kSavedLightsOn = 1005;
constexpr int32_t kSavedPlayerLight = 1006;

}  // namespace

void Game_Switches::store_save_point() {
  set_Item(1000, get_Item(2));
  set_Item(1001, get_Item(2));
  set_Item(1002, Globals::game_system->encounter_disabled);
  if (const Autolight_Settings* lights = Globals::autolight_settings.get()) {
    set_Item(kSavedLightsOn, lights->enabled);
    set_Item(kSavedPlayerLight, lights->player_light);
  }
}

void Game_Switches::restore_save_point() {
  set_Item(2, get_Item(1000));
  set_Item(2, get_Item(1001));
  Globals::game_system->encounter_disabled = get_Item(1002);
  // A save drops switches that are off: an absent copy leaves the flag as the caller set it.
  if (Autolight_Settings* lights = Globals::autolight_settings.get()) {
    if (contains(kSavedLightsOn)) lights->enabled = get_Item(kSavedLightsOn);
    if (contains(kSavedPlayerLight)) lights->player_light = get_Item(kSavedPlayerLight);
  }
}

void Game_Switches::binary_read(Common::BinaryReader& reader) {
  Game_KeyedStore::binary_read(reader);
  // Developer mode belongs to this run of the program, not to the save.
  set_developer_mode(Scene_Base::developer_mode);
  set_Item(6, false);
}
