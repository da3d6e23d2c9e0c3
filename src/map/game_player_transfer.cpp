// Transfers to a reserved place, and the count of steps to the next random encounter with the
// choice of its troop.
#include <algorithm>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "data/area.h"
#include "data/rpg_map.h"
#include "map/game_follower.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "render/particle_engine.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_system.h"
#include "state/party_unlocks.h"
#include "state/game_variables.h"
#include "ui/scene_base.h"
#include "util/random.h"

namespace {

// Tile values of the area-zone map's top layer from this one on name an encounter area.
constexpr int32_t kAreaZoneBase = 768;

// The party's walking sheet and its overworld variant follow the map the party walks on.
void swap_party_sheets(int32_t map_id) {
  const bool overworld = map_id == Game_Map::kOverworldMapId;
  for (Game_Actor* actor : Globals::game_party->get_actor_members()) {
    if (!actor) continue;
    if (overworld && actor->character_name == Game_Player::kWalkingSheet) {
      actor->character_name = Game_Player::kOverworldSheet;
    } else if (!overworld && actor->character_name == Game_Player::kOverworldSheet) {
      actor->character_name = Game_Player::kWalkingSheet;
    }
  }
}

// On the overworld the area-zone map says which area's encounters and level hold at (x, y).
void apply_area_zone(Game_Map& map, int32_t x, int32_t y) {
  const RPG::Map* zones = Globals::encounter_map.get();
  if (!zones || x < 0 || y < 0 || x >= zones->width || y >= zones->height) return;
  const int32_t value = zones->getValue(x, y, 2);
  if (value < kAreaZoneBase) return;
  const size_t index = static_cast<size_t>(value - kAreaZoneBase);
  if (index >= Globals::data_areas.size() || !Globals::data_areas[index]) return;
  const RPG::Area& area = *Globals::data_areas[index];
  map.set_encounter_list(area.encounter_list);
  Globals::game_variables->set_expected_level_for_battles(area.int_a);
}

}  // namespace

void Game_Player::perform_transfer() {
  if (!transferring) return;
  transferring = false;
  set_direction(new_direction);
  if (Globals::game_party) {
    for (const auto& follower : Globals::game_party->followers) {
      if (follower && !follower->direction_fix) follower->direction = direction;
    }
  }
  Game_Map& map = *Globals::game_map;
  if (map.map_id != new_map_id || Globals::force_map_reload) {
    map.setup(new_map_id);
    Particle_Engine::init_engine();
    // The forced reload is one transfer's: later transfers to the same map keep the events.
    Globals::force_map_reload = false;
    if (Globals::game_party) swap_party_sheets(new_map_id);
    refresh();
    if (Globals::graphics_device) Globals::Initialize(false);
  } else {
    map.setup_passages();
  }
  if (Globals::game_party && Globals::game_party->party_unlocks) Globals::game_party->party_unlocks->visit_map(new_map_id);
  moveto(new_x, new_y);
  map.set_player_area();
}

void Game_Player::make_encounter_count() {
  const Game_Map& map = *Globals::game_map;
  const RPG::Map* record = map.get_map();
  if (encounter_count >= 1) {
    const int32_t step = record ? record->encounter_step : last_encounter_step;
    encounter_count = std::max(kMinEncounterSteps, encounter_count + step - last_encounter_step);
    last_encounter_step = step;
  } else if (map.map_id != 0 && record) {
    const int32_t step = record->encounter_step;
    last_encounter_step = step;
    double sum = 0;
    for (int i = 0; i < 10; ++i) sum += Globals::random->NextDouble();
    encounter_count = static_cast<int32_t>(step * sum / 5) + 1;
  }
}

void Game_Player::update_encounter() {
  if (Scene_Base::developer_mode && Globals::input && Globals::input->hold(Command::RUN) &&
      Globals::input->hold(Command::CTRL))
    return;
  if (get_in_vehicle()) return;
  Game_Map& map = *Globals::game_map;
  if (map.get_isOverworldMap()) apply_area_zone(map, x, y);
  const bool disabled = Globals::game_system && Globals::game_system->encounter_disabled;
  if (map.get_encounter_list().empty() || disabled) return;
  encounter_count -= map.bush(x, y) ? 2 : 1;
}

int32_t Game_Player::make_encounter_troop_id() {
  std::vector<int32_t> list = Globals::game_map->get_encounter_list();
  for (const auto& area : Globals::data_areas) {
    if (in_area(area.get())) list.insert(list.end(), area->encounter_list.begin(), area->encounter_list.end());
  }
  if (list.empty()) {
    make_encounter_count();
    return 0;
  }
  return list[static_cast<size_t>(Globals::random->Next(static_cast<int32_t>(list.size())))];
}
