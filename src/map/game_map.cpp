/*
 * Builds the state of the current map from its record and keeps it running. The constructor first
 * makes the screen, the main interpreter and the vehicles, which the other methods use without a
 * null check. The two setup methods then store the record, empty the event tables and fill them
 * from the record, the game system and the remembered positions, and finally prepare the view.
 * Texts queued for later are held back until the interpreter and the message window are both idle.
 */
#include "map/game_map.h"

#include <stdexcept>

#include "app/globals.h"
#include "data/cache.h"
#include "data/common_event.h"
#include "data/insights_pool.h"
#include "data/rpg_map.h"
#include "data/sound_manager.h"
#include "map/game_common_event.h"
#include "map/game_event.h"
#include "map/game_event_clone.h"
#include "map/game_interpreter.h"
#include "map/game_message.h"
#include "map/game_vehicle.h"
#include "render/spriteset_map.h"
#include "state/game_picture.h"
#include "state/game_screen.h"
#include "state/game_system.h"
#include "ui/scene_map.h"

namespace {

// Content errors of the map's set-up are reported to the crash and analytics service; the set-up
// goes on without the faulty entry.
void report(const std::string& message) { InsightsPool::AddMessage(std::make_exception_ptr(std::runtime_error(message))); }

}  // namespace

Game_Map::Game_Map() { initialize(); }

// Defined here because the header only forward-declares the interpreter and common event classes,
// and their unique_ptr members need the complete types to delete them.
Game_Map::~Game_Map() = default;

// Used by the constructor and again by binary_read, so it must leave a state that a save can be
// read into.
void Game_Map::initialize() {
  screen = std::make_unique<Game_Screen>();
  interpreter = std::make_unique<Game_Interpreter>(0, true);
  display_x = display_y = 0;
  create_vehicles();
}

// The order of the types is a rule: get_boat, get_ship and get_airship read entries 0, 1 and 2.
void Game_Map::create_vehicles() {
  vehicles.clear();
  for (int32_t type : {Game_Vehicle::kBoat, Game_Vehicle::kShip, Game_Vehicle::kAirship})
    vehicles.push_back(std::make_shared<Game_Vehicle>(type));
}

void Game_Map::referesh_vehicles() {
  for (const auto& vehicle : vehicles) vehicle->refresh();
}

void Game_Map::setup(int32_t id) {
  // Id 0 is only reported; loading still goes on with it.
  if (id == 0) report("a map was set up with map id 0");
  // Lets go of the old record before the cache is asked for the new one.
  map_record.reset();
  setup(id, RPG::Cache::Map(id));
}

// The order of the steps matters. The id and the record are stored first, because the visible
// area, the events and the scroll limits are worked out from them. The event tables are emptied
// before setup_events fills them, and the display position is applied last, once scrolling and
// parallax are set up.
void Game_Map::setup(int32_t id, std::shared_ptr<RPG::Map> record) {
  map_id = id;
  if (!screen->pictures.empty() && screen->pictures[0]) screen->pictures[0]->erase();
  map_record = std::move(record);
  // The visible area depends on the map's size; without a device (tools, tests) there is no screen.
  if (Globals::graphics_device) Globals::Initialize(false);
  setup_passages();
  referesh_vehicles();
  CreateEventDictionaries();
  setup_events();
  setup_scroll();
  setup_parallax();
  set_display_pos(display_x, display_y);
}

// Clearing the common events before the resize destroys the old objects and leaves every slot
// null; a resize alone would keep those of the previous map. setup_events fills the slots right
// after.
void Game_Map::CreateEventDictionaries() {
  common_events.clear();
  common_events.resize(Globals::data_common_events.size());
  event_clones.clear();
  events.clear();
  live_events.clear();
  frozen_events.clear();
}

void Game_Map::setup_events() {
  // The index in the common event data serves as the id of the common event.
  for (size_t i = 0; i < common_events.size(); ++i)
    common_events[i] = std::make_unique<Game_CommonEvent>(static_cast<int32_t>(i));
  for (const auto& [id, event] : map_record->events) setup_event(event, false);
  if (Globals::game_system) {
    for (const RPG::Event& event : Globals::game_system->get_events(map_id)) setup_event(event, true);
  }
  // Positions saved by save_temp_pos apply only if they belong to this map. When another map is
  // set up they are dropped and the id goes back to -1.
  if (temp_positions_map_id == map_id) {
    for (const auto& [id, position] : temp_positions) {
      auto it = events.find(id);
      if (it == events.end()) {
        report("a remembered position names event " + std::to_string(id) + ", which is not on the map");
        continue;
      }
      Game_Event& event = *it->second;
      event.x = position[0];
      event.y = position[1];
      // The fine position is derived from the tile, so that both describe the same place.
      event.real_x = position[0] * Game_Character::kTile;
      event.real_y = position[1] * Game_Character::kTile;
    }
  } else {
    temp_positions_map_id = -1;
    temp_positions.clear();
  }
  // Clones are refreshed last, when the events are in place and their remembered positions
  // restored.
  for (const auto& [id, clone] : event_clones) clone->refresh(*this);
}

void Game_Map::setup_event(const RPG::Event& record, bool added) {
  const std::shared_ptr<Game_Event> event = make_event(record, added);
  // An event that is not live is updated once, now.
  if (event && frozen_events.contains(record.id)) event->update();
}

// Goes through the same path as the events of the record. The flag makes the next update_events
// rebuild the character sprites.
void Game_Map::add_event(const RPG::Event& record) {
  setup_event(record, true);
  events_added = true;
}

void Game_Map::refresh() {
  if (map_id > 0) {
    for (const auto& [id, event] : events) event->refresh();
  }
  need_refresh = false;
}

void Game_Map::update() {
  update_after_interpreter_texts();
  if (need_refresh) {
    refresh();
    update_scroll();
    update_events();
    update_vehicles();
    update_parallax();
  }
  screen->update();
}

void Game_Map::update_events() {
  // Events placed at run time get their sprites from a rebuild of the map scene's characters.
  if (events_added) {
    // The cast yields null when the current scene is not the map scene, and then no sprites are
    // rebuilt.
    if (auto* scene = dynamic_cast<Scene_Map*>(Globals::get_scene()); scene && scene->spriteset)
      scene->spriteset->create_characters();
  }
  events_added = false;
  // Frozen events are not visited here; setup_event gave them their single update.
  for (const auto& [id, event] : live_events) event->update();
  for (const auto& common_event : common_events) common_event->update();
}

void Game_Map::update_vehicles() {
  for (const auto& vehicle : vehicles) vehicle->update();
}

// Music and ambience are decided separately, each needing both its flag and its sound entry.
// Without a sound manager or a record nothing plays.
void Game_Map::autoplay() {
  RPG::SoundManager* sound = RPG::SoundManager::get_instance();
  if (!sound || !map_record) return;
  if (map_record->autoplay_bgm && map_record->bgm) {
    const RPG::BGM& bgm = *map_record->bgm;
    sound->play_BGM(RPG::SoundManager::kMusicPrefix + bgm.name, bgm.volume, bgm.pitch);
  }
  if (map_record->autoplay_bgs && map_record->bgs) {
    const RPG::BGS& bgs = *map_record->bgs;
    sound->play_BGS(RPG::SoundManager::kAmbiencePrefix + bgs.name, bgs.volume, bgs.pitch);
  }
}

void Game_Map::add_texts_after_interpreter(const std::string& text) { after_interpreter_texts.push_back(text); }

// Handles at most one text per call, oldest first, so a shown message holds back the ones behind
// it. A text such as "SE:Bell" is cut after its three-character prefix and plays the effect
// "Bell". A sound text is dropped when there is no sound manager.
void Game_Map::update_after_interpreter_texts() {
  if (after_interpreter_texts.empty() || interpreter->running()) return;
  if (Globals::game_message && Globals::game_message->visible) return;
  const std::string text = std::move(after_interpreter_texts.front());
  after_interpreter_texts.pop_front();
  const size_t prefix = std::char_traits<char>::length(kSoundTextPrefix);
  if (text.compare(0, prefix, kSoundTextPrefix) != 0) {
    if (Globals::game_message) Globals::game_message->add_texts(text, false);
  } else if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) {
    sound->play_SE(RPG::SoundManager::kEffectPrefix + text.substr(prefix), 80, 100);
  }
}

const std::vector<int32_t>& Game_Map::get_encounter_list() const { return map_record->encounter_list; }

void Game_Map::set_encounter_list(std::vector<int32_t> list) { map_record->encounter_list = std::move(list); }

bool Game_Map::get_disable_dash() const { return map_record->disable_dash; }

void Game_Map::save_temp_pos(int32_t event_id) {
  // Only one map's positions are held at a time, so the first save on another map discards the old
  // ones. Saving the same event again overwrites its tile.
  if (temp_positions_map_id != map_id) {
    temp_positions_map_id = map_id;
    temp_positions.clear();
  }
  const Game_Event& event = *events.at(event_id);
  temp_positions.insert_or_assign(event_id, {event.x, event.y});
}
