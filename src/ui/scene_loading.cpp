/*
 * Loads the database behind the intro, then passes a requested load on to the save code. start
 * launches a worker and reads the system record on the game thread; Update polls the worker,
 * turning a failure into a report and a completion into database_ready, without which
 * determine_load_file is not called. The worker, its failure and the damage flag are shared by all
 * instances, so a new load or a Reset joins the old worker first. A separate step replaces the
 * game-state objects with fresh ones.
 */
#include "ui/scene_loading.h"

#include <exception>
#include <mutex>
#include <thread>

#include "app/content_damage.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/paths.h"
#include "arena/game_battle_configurations.h"
#include "battle/game_battle_log.h"
#include "data/cache.h"
#include "data/content_error.h"
#include "data/my_content_manager.h"
#include "data/short_table.h"
#include "data/system.h"
#include "map/game_battle.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "map/game_player.h"
#include "online/achievement_provider_base.h"
#include "online/game_achievements.h"
#include "state/game_actors.h"
#include "state/game_analitics.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_self_switches.h"
#include "state/game_strings.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "state/save_load_utilities.h"
#include "state/sidequest_factory.h"
#include "util/local_dictionary.h"

bool Scene_Loading::database_ready = false;
std::atomic<bool> Scene_Loading::loading_complete_{false};

namespace {

// The worker of the running or last load; joined before the results are read and on reset.
std::thread worker;
// A failure of the worker, handed to the game thread.
std::mutex failure_lock;
// Guarded by failure_lock; null means that no failure is waiting.
std::exception_ptr worker_failure;
// The database did not load: the scene stays with the report and never starts a session.
bool content_damaged = false;
// What the report names when the failure is not tied to one file.
constexpr const char* kDatabaseName = "the game database";

// Does nothing when no worker was started or it was joined before, so callers need no check of
// their own.
void JoinWorker() {
  if (worker.joinable()) worker.join();
}

}  // namespace

Scene_Loading::Scene_Loading() = default;
Scene_Loading::~Scene_Loading() = default;

void Scene_Loading::start() {
  Scene_StartupBase::start();
  if (!database_ready) {
    try {
      start_load_database();
    } catch (const RPG::ContentError& error) {
      // The worker may still be running and may succeed; this flag keeps its completion from
      // making the database ready without a system record.
      content_damaged = true;
      ContentDamage::Report(error);
    }
  }
  started = true;
}

void Scene_Loading::Update() {
  Scene_StartupBase::Update();
  if (!started) {
    start();
    return;
  }
  update_loading_status();
  // The save code's guard: its choice of the save may be running already.
  const bool choosing = LoadSaveUtilities::get_load_guard();
  if (database_ready && !choosing && Globals::game_temp && Globals::game_temp->get_next_scene() == kLoadRequest) {
    LoadSaveUtilities::determine_load_file();
  }
}

void Scene_Loading::terminate() {
  RPG::Cache::ReleaseSystem(kLogoPicture);
  Scene_StartupBase::terminate();
}

void Scene_Loading::update_loading_status() {
  {
    std::lock_guard<std::mutex> guard(failure_lock);
    if (worker_failure) {
      // Joining under the lock cannot deadlock: the failure is visible only once the worker has
      // released failure_lock, and the worker does not take it again.
      JoinWorker();
      content_damaged = true;
      try {
        // The exchange empties the slot, so a failure is reported once and not on each Update.
        std::rethrow_exception(std::exchange(worker_failure, nullptr));
      } catch (const RPG::ContentError& error) {
        ContentDamage::Report(error);
      } catch (const std::exception& error) {
        // Everything the worker does reads the database: a failure is damaged content.
        ContentDamage::Report(RPG::ContentError(kDatabaseName, error.what()));
      }
    }
  }
  // Seeing the flag raised also makes the worker's results visible here, since its release store
  // pairs with the acquire load in get_loading_complete.
  if (content_damaged || database_ready || !get_loading_complete()) return;
  JoinWorker();
  database_ready = true;
}

// The worker starts first, so the system record is read alongside it. A null passage table is
// stored as an empty one, which keeps the later tables at their index.
void Scene_Loading::start_load_database() {
  Simple_Monothreaded_Start();
  Globals::data_system = std::make_unique<RPG::System>(
      Globals::content->Load_Binary<RPG::System>(kCommonFolder, kSystemFile));
  // The passage tables of the tile sets, chosen per map by its passage index.
  for (auto& table : Globals::content->Load_BinaryA<RPG::ShortTable>(kCommonFolder, kPassagesFile))
    Globals::data_system->passages.push_back(table ? std::move(*table) : RPG::ShortTable());
}

void Scene_Loading::Simple_Monothreaded_Start() {
  // Assigning to a std::thread that is still joinable ends the process. Joining before the flag is
  // lowered also stops the old worker from raising it again.
  JoinWorker();
  loading_complete_.store(false, std::memory_order_release);
  // An exception that left the thread function would end the process, so any failure is kept for
  // update_loading_status, and the completion flag then stays down.
  worker = std::thread([] {
    try {
      load_database_thread();
      loading_complete_.store(true, std::memory_order_release);
    } catch (...) {
      std::lock_guard<std::mutex> guard(failure_lock);
      worker_failure = std::current_exception();
    }
  });
}

void Scene_Loading::Reset() {
  // A worker still running could set the flag or the failure after they were cleared, so it is
  // waited for first.
  JoinWorker();
  loading_complete_.store(false, std::memory_order_release);
  database_ready = false;
  content_damaged = false;
  std::lock_guard<std::mutex> guard(failure_lock);
  worker_failure = nullptr;
}

void Scene_Loading::create_game_objects() {
  Globals::game_temp = std::make_shared<Game_Temp>();
  Globals::game_message = std::make_shared<Game_Message>();
  Globals::game_system = std::make_shared<Game_System>();
  Globals::game_switches = std::make_shared<Game_Switches>();
  Globals::game_variables = std::make_shared<Game_Variables>();
  Globals::game_self_switches = std::make_shared<Game_SelfSwitches>();
  Globals::game_actors = std::make_shared<Game_Actors>();
  Globals::game_party = std::make_shared<Game_Party>();
  if (Globals::graphics && Globals::sprite_batch) Globals::graphics->MakeClassesGraphics(*Globals::sprite_batch);
  Globals::game_strings = std::make_shared<Game_Strings>();
  Globals::game_classes = std::make_shared<Game_Classes>();
  Globals::game_map = std::make_shared<Game_Map>();
  // Both pointers share the one new map.
  Globals::game_set = Globals::game_map;
  Globals::game_troop = std::make_shared<Game_Troop>();
  Globals::game_battle = std::make_shared<Game_Battle>();
  Globals::game_battle_log = std::make_shared<Game_BattleLog>();
  Globals::game_player = std::make_shared<Game_Player>();
  // The built-in list fills an empty list only, so one already set is kept; it is in place before
  // Game_Achievements is built.
  if (Game_Achievements::fixed_list.empty()) Game_Achievements::fixed_list = AchievementProviderBase::builtin_list();
  Globals::game_achievements = std::make_shared<Game_Achievements>();
  Globals::game_analitics = std::make_shared<Game_Analitics>();
  Globals::game_battle_configurations = std::make_shared<Game_BattleConfigurations>();
  // Emptied before the factory runs, so that no quest object of an earlier session stays in the
  // list.
  Globals::game_sidequests.clear();
  Sidequest_Factory::create_sidequests(RPG::Cache::LoadDictionary(Paths::get_Sidequests(), Paths::Sidequests_en));
}
