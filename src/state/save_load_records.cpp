/*
 * Moves the game's state records between the globals and a save, whatever the save's storage is.
 * For saving, `live_records` pairs each file name with the running record. For loading, each
 * install function puts a new record in its global and has the `RecordSource` fill it, so the
 * source alone knows where the bytes come from. The caller sets the order, and `settle_map` must
 * wait until system, map and player are installed.
 */
#include "state/save_load_records.h"

#include <memory>
#include <stdexcept>

#include "app/game_options.h"
#include "app/globals.h"
#include "data/system.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "map/game_player.h"
#include "online/game_achievements.h"
#include "online/net_public_data.h"
#include "render/autolight_settings.h"
#include "state/game_actors.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_patches.h"
#include "state/game_self_switches.h"
#include "state/game_strings.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "state/save_data_base.h"
#include "state/save_load_utilities.h"

namespace save_records {

namespace {

// Fills a slot of the world being loaded with a new record read from the source.
template <class WorldSlot>
auto& Install(const WorldSlot& world_slot, const char* file, const RecordSource& source) {
  // `slot` is a reference to the pointer inside the global, so the assignment below replaces the
  // record for the whole game. It happens before the read: if the source throws, the global keeps
  // the new, partly filled record.
  auto& slot = world_slot.slot();
  slot = std::make_shared<typename std::decay_t<decltype(slot)>::element_type>();
  source(file, *slot);
  return *slot;
}

}  // namespace

// The pointers are borrowed from the globals and hold only until one of those records is replaced,
// so use the list at once. Autolight settings, achievements and patches are made here if absent;
// any other missing record ends in the exception below.
std::vector<std::pair<const char*, const IBinarizable*>> live_records() {
  if (!Globals::autolight_settings) {
    Globals::autolight_settings = std::make_shared<Autolight_Settings>(false, false, Autolight_Settings::kDefaultObstacleMode);
  }
  if (!Globals::game_achievements) Globals::game_achievements = std::make_shared<Game_Achievements>();
  if (!Globals::game_patches) Globals::game_patches = std::make_shared<Game_patches>();
  std::vector<std::pair<const char*, const IBinarizable*>> records = {
      {LoadSaveUtilities::kSelfSwitchesFile, Globals::game_self_switches.get()},
      {LoadSaveUtilities::kMapFile, Globals::game_map.get()},
      {LoadSaveUtilities::kClassesFile, Globals::game_classes.get()},
      {LoadSaveUtilities::kStringsFile, Globals::game_strings.get()},
      {LoadSaveUtilities::kActorsFile, Globals::game_actors.get()},
      {LoadSaveUtilities::kPartyFile, Globals::game_party.get()},
      {LoadSaveUtilities::kPlayerFile, Globals::game_player.get()},
      {LoadSaveUtilities::kAutolightFile, Globals::autolight_settings.get()},
      {LoadSaveUtilities::kOptionsFile, Globals::game_options.get()},
      {LoadSaveUtilities::kAchievementsFile, Globals::game_achievements.get()},
      {LoadSaveUtilities::kPatchesFile, Globals::game_patches.get()},
  };
  // A world without one of its records (none built yet, or dropped by a reset) has nothing to save.
  for (const auto& [file, record] : records)
    if (!record) throw std::runtime_error(std::string("the game has no record for ") + file + " to save");
  return records;
}

// Gives blank records in the same order as the first nine entries of `live_records`, from self
// switches to options. Keep the two lists in step. The caller owns them and the globals are not
// touched.
std::vector<std::unique_ptr<IBinarizable>> fresh_records_before_achievements() {
  std::vector<std::unique_ptr<IBinarizable>> records;
  records.push_back(std::make_unique<Game_SelfSwitches>());
  records.push_back(std::make_unique<Game_Map>());
  records.push_back(std::make_unique<Game_Classes>());
  records.push_back(std::make_unique<Game_Strings>());
  records.push_back(std::make_unique<Game_Actors>());
  records.push_back(std::make_unique<Game_Party>());
  records.push_back(std::make_unique<Game_Player>());
  records.push_back(std::make_unique<Autolight_Settings>());
  records.push_back(std::make_unique<Game_Options>());
  return records;
}

// Music is replaced even when the header has none, which clears the last known sound. The public
// record is shared with the header, and passing false leaves the current one in place, as when
// only the header is wanted.
void take_header(const SaveDataBase& header, bool install_public_record) {
  LoadSaveUtilities::last_bgs = header.bgs;
  LoadSaveUtilities::last_bgm = header.bgm;
  if (install_public_record) Globals::net_public_data = header.public_record;
}

void install_game(const RecordSource& source) {
  // Read into a local group first: if the source throws, none of the four globals has changed.
  SaveDataGame game;
  source(LoadSaveUtilities::kGameFile, game);
  Globals::game_system = game.system;
  Globals::game_message = game.message;
  Globals::game_switches = game.switches;
  Globals::game_variables = game.variables;
  // The extra follower is stored even when it is none.
  if (game.variables->get_extra_follower() == 0) game.variables->set_extra_follower(0);
}

void install_self_switches(const RecordSource& source) {
  Install(Globals::game_self_switches, LoadSaveUtilities::kSelfSwitchesFile, source);
}

void install_map(const RecordSource& source) {
  // `game_map` and `game_set` must point to the same object, so both are replaced together before
  // the read. This is why the map does not go through `Install`.
  Globals::game_map = std::make_shared<Game_Map>();
  Globals::game_set = Globals::game_map;
  source(LoadSaveUtilities::kMapFile, *Globals::game_map);
}

void install_classes(const RecordSource& source) {
  Install(Globals::game_classes, LoadSaveUtilities::kClassesFile, source);
}

void install_strings(const RecordSource& source) {
  Game_Strings& strings = Install(Globals::game_strings, LoadSaveUtilities::kStringsFile, source);
  // Runs after the read, so the dictionary is applied to the saved strings and not to an empty
  // record. Without a dictionary the saved strings stand alone.
  if (Globals::item_dictionary) strings.load_from_item_dict(*Globals::item_dictionary);
}

void install_actors(const RecordSource& source) {
  Install(Globals::game_actors, LoadSaveUtilities::kActorsFile, source);
}

void install_party(const RecordSource& source) {
  // The leader's passive is reset on the party just read, so the call has to follow the read.
  Install(Globals::game_party, LoadSaveUtilities::kPartyFile, source).actor_reset_leader_passive();
}

void install_player(const RecordSource& source) {
  Install(Globals::game_player, LoadSaveUtilities::kPlayerFile, source);
}

void install_autolight(const RecordSource& source) {
  Install(Globals::autolight_settings, LoadSaveUtilities::kAutolightFile, source);
}

void install_options(const RecordSource& source) {
  // Reading only fills the record; `apply` then puts the loaded options into effect.
  Install(Globals::game_options, LoadSaveUtilities::kOptionsFile, source).apply();
}

// Compares the version stored in the save with the one in the game database. With 7 saved and 8 in
// the database, the current map is set up again and the view centred on the player; with 8 and 8
// the map stays as loaded. The player area is set in both cases.
void settle_map() {
  Game_Map& map = *Globals::game_map;
  // The database system record's version number sits in its second integer.
  if (Globals::game_system->version_id != Globals::data_system->int_b) {
    map.setup(map.get_map_id());
    Globals::game_player->center(Globals::game_player->x, Globals::game_player->y);
  }
  map.set_player_area();
}

void install_achievements(const RecordSource& source) {
  // The stored slots replace the built-in ones whole: a slot keeps the target it was saved with.
  auto table = std::make_shared<Game_Achievements>();
  // The table is filled before it is installed, so a failed read leaves the previous achievements
  // in the global, unlike the records that go through `Install`.
  source(LoadSaveUtilities::kAchievementsFile, *table);
  Globals::game_achievements = std::move(table);
}

}  // namespace save_records
