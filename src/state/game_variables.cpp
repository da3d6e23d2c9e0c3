/*
 * Copies groups of variables between the ids the running game reads and two backup areas, one for
 * the save point and one for the online-battle swap. Each backup has a store method and a matching
 * restore method, and the pairs share the helpers for tile-map indexes and lights, differing in
 * the base ids they pass. Everything goes through get_Item and set_Item on the one store, so a
 * backup is saved and loaded with the other variables. The store half must run before the live
 * values are replaced, since the restore half has no other source for them.
 */
#include "state/game_variables.h"

#include <algorithm>
#include <limits>

#include "app/globals.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "map/game_vehicle.h"
#include "render/autolight_settings.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_party.h"
#include "state/game_screen.h"
#include "state/game_switches.h"
#include "state/game_temp.h"

namespace {

// Each tile-map constant is the first of nine consecutive ids. The map's ninth, 41 + 8, is
// kPassagesIndex itself, so copying the map's indexes also copies the passage index.
constexpr int32_t kMapTilemaps = 41;
constexpr int32_t kBattleTilemaps = 81;
constexpr int32_t kPassagesIndex = 49;

constexpr int32_t kSavedMapTilemaps = 1000;
constexpr int32_t kSavedBattleTilemaps = 1010;
constexpr int32_t kSavedPassagesIndex = 1020;
// Where saves up to version 2486 kept the save point's tile-map copies.
constexpr int32_t kOldSavedMapTilemaps = 1041;
constexpr int32_t kOldSavedBattleTilemaps = 1051;

constexpr int32_t kSavedTone = 1030;        // red, green, blue, grey
constexpr int32_t kSavedVehicles = 1034;    // map id, x, y of the boat, the ship, the airship
constexpr int32_t kVehicleCount = 3;

constexpr int32_t kFriendBattleTilemaps = 1101;
constexpr int32_t kFriendMapTilemaps = 1111;
constexpr int32_t kFriendPassagesIndex = 1120;

// The light settings kept by the save point and by the online-battle swap: the ambient colour
// (red, green, blue, alpha), the light colour, then the obstacle mode.
constexpr int32_t kSavedLights = 1021;
constexpr int32_t kFriendLights = 1121;
// Four ambient channels, four light channels and the obstacle mode. From 1021 they end at 1029,
// right before the saved tone at 1030, so a tenth value would overwrite the tone's red.
constexpr int32_t kLightValues = 9;

// A float truncated toward zero; what does not fit (or is not a number) gives the 32-bit minimum.
int32_t Truncate(float value) {
  // Written as a negated range test so that NaN, which fails every comparison, also returns here;
  // casting such a value to an integer would be undefined.
  if (!(value > -2147483649.0f && value < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Vehicle v of the map, or null.
Game_Vehicle* Vehicle(const Game_Map& map, int32_t v) {
  // The cast turns a negative v into a huge index, which fails the bound as well.
  return static_cast<size_t>(v) < map.vehicles.size() ? map.vehicles[v].get() : nullptr;
}

void PutColor(Game_Variables& variables, int32_t at, const platform::Color& color) {
  variables.set_Item(at, color.R);
  variables.set_Item(at + 1, color.G);
  variables.set_Item(at + 2, color.B);
  variables.set_Item(at + 3, color.A);
}

// A colour from four variables; each channel is kept to a byte.
platform::Color TakeColor(const Game_Variables& variables, int32_t at) {
  // Variables can hold any 32-bit number; without the clamp 300 would wrap to 44 instead of
  // becoming 255.
  const auto channel = [&](int32_t id) { return static_cast<uint8_t>(std::clamp(variables.get_Item(id), 0, 255)); };
  return platform::Color(channel(at), channel(at + 1), channel(at + 2), channel(at + 3));
}

void StoreLights(Game_Variables& variables, int32_t at) {
  const Autolight_Settings* lights = Globals::autolight_settings.get();
  // Without light settings nothing is written, so values kept earlier stay in place.
  if (!lights) return;
  PutColor(variables, at, lights->ambient_color);
  PutColor(variables, at + 4, lights->light_color);
  variables.set_Item(at + 8, lights->obstacle_mode);
}

// False, leaving the settings as they are, when none of the values was kept: a save point stored
// before the lights were kept, or a swap that never happened.
bool RestoreLights(const Game_Variables& variables, int32_t at) {
  Autolight_Settings* lights = Globals::autolight_settings.get();
  if (!lights) return false;
  bool kept = false;
  // One stored id is enough; the others then read as 0. Presence is tested because 0 is a valid
  // channel value.
  for (int32_t k = 0; k < kLightValues; ++k) kept = kept || variables.contains(at + k);
  if (!kept) return false;
  lights->ambient_color = TakeColor(variables, at);
  lights->light_color = TakeColor(variables, at + 4);
  lights->obstacle_mode = variables.get_Item(at + 8);
  return true;
}

}  // namespace

void Game_Variables::binary_read(Common::BinaryReader& reader) {
  Game_KeyedStore::binary_read(reader);
  // The base class fills the store without passing through set_Item, so the cached episode number
  // has to be read again here.
  episode_number = get_Item(kEpisodeId);
}

int32_t Game_Variables::current(int32_t id) {
  return Globals::game_variables ? Globals::game_variables->get_Item(id) : 0;
}

void Game_Variables::set_party_leader(int32_t actor_id) {
  set_Item(1, actor_id);
  if (!Globals::game_party || Globals::game_party->actors.empty() || !Globals::game_actors) return;
  const auto& slots = Globals::game_actors->actors;
  const size_t first = static_cast<size_t>(Globals::game_party->actors.front());
  // The class comes from the first actor in the party, not from actor_id, so the party order must
  // be up to date before this call. A negative id becomes a huge index and leaves the class
  // variable as it was.
  if (first < slots.size() && slots[first]) set_party_leader_class(slots[first]->class_id);
}

int32_t Game_Variables::get_tilemap_index(int32_t n) const {
  if (Globals::game_temp->get_in_battle()) {
    const int32_t battle = get_Item(kBattleTilemaps + n);
    if (battle != 0) return battle;
  }
  return get_Item(kMapTilemaps + n);
}

// A source id that is not stored reads as 0, and that 0 replaces whatever the destination held.
void Game_Variables::copy_tilemaps(int32_t from_a, int32_t to_a, int32_t from_b, int32_t to_b) {
  for (int32_t k = 0; k < kTilemapIndexes; ++k) {
    set_Item(to_a + k, get_Item(from_a + k));
    set_Item(to_b + k, get_Item(from_b + k));
  }
}

void Game_Variables::store_save_point() {
  const Game_Map& map = *Globals::game_map;
  const Game_Player& player = *Globals::game_player;
  set_save_map_id(map.map_id);
  set_save_x(player.x);
  set_save_y(player.y);
  set_save_dir(player.direction);
  set_Item(kSavedPassagesIndex, get_Item(kPassagesIndex));
  copy_tilemaps(kMapTilemaps, kSavedMapTilemaps, kBattleTilemaps, kSavedBattleTilemaps);
  const RPG::MyTone& tone = map.screen->tone;
  // Variables are integers, so the tone loses its fractions: -12.7 comes back as -12.
  set_Item(kSavedTone, Truncate(tone.red));
  set_Item(kSavedTone + 1, Truncate(tone.green));
  set_Item(kSavedTone + 2, Truncate(tone.blue));
  set_Item(kSavedTone + 3, Truncate(tone.gray));
  for (int32_t v = 0; v < kVehicleCount; ++v) {
    const Game_Vehicle* vehicle = Vehicle(map, v);
    if (!vehicle) continue;
    // Three ids per vehicle: v = 2 uses 1040, 1041 and 1042. A missing vehicle leaves its earlier
    // ids untouched.
    set_Item(kSavedVehicles + 3 * v, vehicle->vehicle_map_id);
    set_Item(kSavedVehicles + 3 * v + 1, vehicle->x);
    set_Item(kSavedVehicles + 3 * v + 2, vehicle->y);
  }
  StoreLights(*this, kSavedLights);
}

void Game_Variables::restore_save_point() {
  const Game_Map& map = *Globals::game_map;
  set_Item(kPassagesIndex, get_Item(kSavedPassagesIndex));
  // This writes variable 49 a second time, from 1008, so that copy decides the passage index;
  // store_save_point gives 1008 and 1020 the same value.
  copy_tilemaps(kSavedMapTilemaps, kMapTilemaps, kSavedBattleTilemaps, kBattleTilemaps);
  map.screen->tone = RPG::MyTone(static_cast<float>(get_Item(kSavedTone)), static_cast<float>(get_Item(kSavedTone + 1)),
                                 static_cast<float>(get_Item(kSavedTone + 2)),
                                 static_cast<float>(get_Item(kSavedTone + 3)));
  for (int32_t v = 0; v < kVehicleCount; ++v) {
    const int32_t at = kSavedVehicles + 3 * v;
    Game_Vehicle* vehicle = Vehicle(map, v);
    // Map id 0 means no place was kept, and the vehicle stays where it is.
    if (get_Item(at) != 0 && vehicle) vehicle->set_location(get_Item(at), get_Item(at + 1), get_Item(at + 2));
  }
  RestoreLights(*this, kSavedLights);
}

void Game_Variables::fix_save_point_data_pre_2486() {
  // Must run before store_save_point on such a save: the third vehicle's x and y go to 1041 and
  // 1042, where the first two old map indexes lie.
  copy_tilemaps(kOldSavedMapTilemaps, kSavedMapTilemaps, kOldSavedBattleTilemaps, kSavedBattleTilemaps);
}

void Game_Variables::set_friend_battle() {
  // Calling this again before set_normal_battle would replace the kept indexes with those of the
  // online battle.
  copy_tilemaps(kBattleTilemaps, kFriendBattleTilemaps, kMapTilemaps, kFriendMapTilemaps);
  if (Globals::game_switches && Globals::autolight_settings)
    Globals::game_switches->set_saved_autolight(Globals::autolight_settings->enabled);
  set_Item(kFriendPassagesIndex, get_Item(kPassagesIndex));
  StoreLights(*this, kFriendLights);
}

void Game_Variables::set_normal_battle() {
  if (contains(kFriendBattleTilemaps))
    copy_tilemaps(kFriendBattleTilemaps, kBattleTilemaps, kFriendMapTilemaps, kMapTilemaps);
  set_Item(kPassagesIndex, get_Item(kFriendPassagesIndex));
  // RestoreLights comes first so the colours return even without switches. Its true result also
  // means the settings object exists, which the assignment below relies on.
  if (RestoreLights(*this, kFriendLights) && Globals::game_switches)
    Globals::autolight_settings->enabled = Globals::game_switches->get_saved_autolight();
}
