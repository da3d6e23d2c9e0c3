// The slot stream: the header built from the live state, the whole stream written to a file, and
// the stream read back and installed.
#include <algorithm>
#include <stdexcept>

#include "app/gameplay_recorder.h"
#include "app/globals.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "data/shut_down_detect.h"
#include "data/sound_manager.h"
#include "data/system.h"
#include "online/achievement_provider_base.h"
#include "online/game_achievements.h"
#include "online/network_scheduler.h"
#include "online/offline_scheduler.h"
#include "ui/scene_loading.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/party_stats.h"
#include "state/game_patches.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "state/save_data_base.h"
#include "state/save_load_records.h"
#include "state/save_load_utilities.h"
#include "util/clock.h"
#include "util/file_manager.h"
#include "util/io_errors.h"
#include "util/log.h"
#include "util/memory_stream.h"

namespace {

// The chapter shown in the header: variable 10 within these bounds.
constexpr int32_t kFirstChapter = 1;
constexpr int32_t kLastChapter = 7;

save_records::RecordSource StreamSource(Common::BinaryReader& reader) {
  return [&reader](const char*, IBinarizable& object) { object.binary_read(reader); };
}

// The header, the game group and every other record up to the versioned sections.
void WriteStream(Common::BinaryWriter& writer) {
  LoadSaveUtilities::prepareDataBase().binary_write(writer);
  SaveDataGame::live().binary_write(writer);
  for (const auto& [file, record] : save_records::live_records()) record->binary_write(writer);
}

}  // namespace

SaveDataBase LoadSaveUtilities::prepareDataBase() {
  // Throws while the clock has not been read: a save needs its time.
  Globals::getTotalTimeSeconds();
  SaveDataBase header;
  for (const Game_Actor* actor : Globals::game_party->get_actor_members()) {
    header.member_classes.push_back(kClassTextPrefix + std::to_string(actor->get_class_id()));
    header.zeros.push_back(0);
    header.member_levels.push_back(actor->get_level());
  }
  Game_System& system = *Globals::game_system;
  ++system.save_count;
  system.version_id = Globals::data_system->int_b;
  const RPG::SoundManager* sound = RPG::SoundManager::get_instance();
  last_bgm = sound ? sound->get_last_bgm_ref() : std::nullopt;
  last_bgs = sound ? sound->get_last_bgs_ref() : std::nullopt;
  header.save_time = Common::Time::systemClock().now().Ticks();
  if (Globals::game_party->party_stats) header.play_time = Globals::game_party->party_stats->total_time();
  header.bgm = last_bgm;
  header.bgs = last_bgs;
  header.chapter = std::clamp(Globals::game_variables->get_episode_number(), kFirstChapter, kLastChapter);
  header.public_record = Globals::net_public_data;
  return header;
}

void LoadSaveUtilities::save_new(const std::string& path) {
  Common::MemoryStream memory(kStreamCapacity);
  {
    Common::BinaryWriter writer(memory);
    WriteStream(writer);
  }
  // The state is complete in memory before the file is touched; the file is on the device before
  // anyone renames it.
  FileManager& saves = *RPG::FileTools::Saves;
  try {
    std::unique_ptr<Common::Stream> file = saves.OpenStreamWrite(path);
    file->Write(memory.data(), static_cast<size_t>(memory.Length()));
    file->Sync();
  } catch (...) {
    // A full disk or a folder that may not be written leaves no half-written file behind.
    try {
      saves.DeleteFile(path);
    } catch (const std::exception& error) {
      log_error(std::string("could not remove the unfinished save ") + path + ": " + error.what());
    }
    throw;
  }
  unloadable_.erase(path);
  loadable_.insert(path);
}

void LoadSaveUtilities::begin_loading(const std::string& path) {
  Common::BinaryReader reader = RPG::FileTools::Saves->OpenStreamBinaryReadMemory(path);
  const save_records::RecordSource source = StreamSource(reader);
  // The save is read into a new world that starts as a copy of the current one and is current while
  // it is read; a save that does not read puts the previous world back as it was.
  std::unique_ptr<Game_World> previous = Globals::swap_world(std::make_unique<Game_World>(Globals::world()));
  try {
    // What the save does not hold (the side quests, the troop, the battle, the temporary state...)
    // is made afresh as for a new game, never carried over from the game played before.
    Scene_Loading::create_game_objects();
    SaveDataBase header;
    header.binary_read(reader);
    save_records::take_header(header, true);
    save_records::install_game(source);
    save_records::install_self_switches(source);
    save_records::install_map(source);
    save_records::install_classes(source);
    save_records::install_strings(source);
    save_records::install_actors(source);
    save_records::install_party(source);
    save_records::install_player(source);
    save_records::install_autolight(source);
    save_records::install_options(source);
    save_records::settle_map();
    save_records::install_achievements(source);
    AchievementProviderBase::syncWithOtherSlots();
    Globals::game_patches = std::make_shared<Game_patches>();
    Globals::game_patches->binary_read(reader);
    if (!Game_patches::complete_for(Globals::game_variables->get_game_version(), Globals::game_patches->versions_read())) {
      throw Common::FormatError("the save ends before its last sections");
    }
    finish_loading();
  } catch (...) {
    Globals::swap_world(std::move(previous));
    throw;
  }
  previous.reset();
  loadable_.insert(path);
  unloadable_.erase(path);
  start_schedulers();
  RPG::ShutDownDetect::LoadingCompleted();
  Game_Gameplay_Recording::record_loaded_save(path);
  Scene_Loading::setupBetaLanguage();
}

void LoadSaveUtilities::finish_loading() {
  saved_version_ = Globals::game_variables->get_game_version();
  fix_stuff();
  Globals::game_variables->set_game_version(kCurrentVersion);
  RPG::Preferences::get_instance()->account.game_loaded = true;
}

void LoadSaveUtilities::load_complete(const std::string& path) {
  begin_loading(path);
  continue_loading();
}

std::vector<std::shared_ptr<Game_Achievements>> LoadSaveUtilities::loadPerLocalSyncAchiev(const std::string&) {
  std::vector<std::string> files;
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    std::string file = savename_exists(slot);
    if (!file.empty()) files.push_back(std::move(file));
  }
  std::vector<std::shared_ptr<Game_Achievements>> tables;
  for (const std::string& file : files) {
    // A slot that does not read has nothing to give; the others still count. The report cannot
    // fail in turn (a log on a full disk keeps its lines).
    try {
      tables.push_back(read_achievements_of(file));
    } catch (const std::exception& error) {
      log_error("achievements of " + file + " not read: " + error.what());
    }
  }
  return tables;
}

bool LoadSaveUtilities::loads(const std::string& path) {
  if (unloadable_.contains(path)) return false;
  if (loadable_.contains(path)) return true;
  try {
    check_whole(path);
    return true;
  } catch (const std::exception& error) {
    log_error("the save " + path + " does not load: " + error.what());
    unloadable_.insert(path);
    return false;
  }
}

void LoadSaveUtilities::start_schedulers() {
  if (!Globals::offline_scheduler) Globals::offline_scheduler = std::make_shared<OfflineScheduler>();
  Globals::offline_scheduler->Start();
  // The online refreshes: the rank is asked for at once, the rest when due.
  if (!Globals::network_scheduler) Globals::network_scheduler = std::make_shared<NetworkScheduler>();
  Globals::network_scheduler->Start();
  Globals::network_scheduler->Request(NetworkScheduler::kRankTask);
}

namespace {

// Reads a slot file's records 1 to 15 into objects that are not installed anywhere; the reader is
// left at the versioned sections.
std::shared_ptr<Game_Achievements> ReadUpToAchievements(Common::BinaryReader& reader, int32_t* game_version) {
  // Another slot's header: its public record is not the player's current one and stays here.
  SaveDataBase header;
  header.binary_read(reader);
  SaveDataGame game;
  game.binary_read(reader);
  if (game_version) *game_version = game.variables ? game.variables->get_game_version() : 0;
  for (const auto& record : save_records::fresh_records_before_achievements()) record->binary_read(reader);
  auto achievements = std::make_shared<Game_Achievements>();
  achievements->binary_read(reader);
  return achievements;
}

}  // namespace

void LoadSaveUtilities::check_whole(const std::string& path) {
  Common::BinaryReader reader = RPG::FileTools::Saves->OpenStreamBinaryReadMemory(path);
  int32_t game_version = 0;
  ReadUpToAchievements(reader, &game_version);
  // A file cut inside its sections reads its records all the same: the sections must be whole too.
  if (!Game_patches::complete_for(game_version, Game_patches::check_framing(reader))) {
    throw Common::FormatError("the save ends before its last sections");
  }
}

std::shared_ptr<Game_Achievements> LoadSaveUtilities::read_achievements_of(const std::string& path) {
  Common::BinaryReader reader = RPG::FileTools::Saves->OpenStreamBinaryReadMemory(path);
  return ReadUpToAchievements(reader, nullptr);
}
