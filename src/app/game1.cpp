#include "app/game1.h"
#include "ui/scene_loading.h"
#include "ui/window_translation_support.h"

#include <algorithm>
#include <cmath>

#include "app/application_utilities.h"
#include "app/game_options.h"
#include "app/gameplay_recorder.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/insights.h"
#include "app/my_sprite_batch.h"
#include "app/network_refreshes.h"
#include "app/program.h"
#include "app/vocab.h"
#include "arena/scene_advanced_battle.h"
#include "battle_ui/battle_screen_helper.h"
#include "battle_ui/scene_battle.h"
#include "data/cache.h"
#include "menus/scene_new_menu.h"
#include "menus/node_menu_debug.h"
#include "menus/node_menu_options.h"
#include "menus/scene_bench_mark.h"
#include "menus/scene_new_shop.h"
#include "menus/scene_new_class.h"
#include "battle_ui/scene_new_victory.h"
#include "data/account_preferences.h"
#include "data/constants.h"
#include "data/date_time.h"
#include "data/file_tools.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "data/preferences.h"
#include "data/shut_down_detect.h"
#include "data/sound_manager.h"
#include "online/achievement_battle_listener.h"
#include "online/achievement_provider.h"
#include "online/achievement_provider_base.h"
#include "online/azure_api.h"
#include "online/game_icon_log.h"
#include "online/game_mailbox.h"
#include "online/procedure.h"
#include "ui/messages_manager.h"
#include "online/network_scheduler.h"
#include "online/request_info.h"
#include "online/social_utilities.h"
#include "online/scene_changer_log.h"
#include "online/scene_chat.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
// The mail page.
#include "online/scene_messages.h"
#include "platform/content_manager.h"
#include "platform/graphics_device.h"
#include "platform/texture.h"
#include "state/game_temp.h"
#include "state/save_load_utilities.h"
#include "state/world_battle_provider.h"
#include "ui/scene_file_links.h"
#include "ui/scene_loading.h"
#include "ui/scene_log.h"
#include "ui/scene_map_links.h"
#include "ui/scene_registry.h"
// The ladder, the opponent choice and the results of a ranked battle.
#include "arena/scene_ladder.h"
#include "arena/scene_select_opponent.h"
#include "arena/scene_victory_online.h"
#include "ui/scene_startup_base.h"
#include "util/action_queue.h"
#include "util/exception_support.h"
#include "util/file_manager.h"
#include "online/cloud_sync.h"
// The content check at start-up.
#include "online/scene_content_download.h"

namespace {

constexpr const char* kSharedFolderName = "rpg";
constexpr const char* kLockPicture = "graphics/system/lock";
// Where the local achievement service keeps the player's progress, in the save storage.
constexpr const char* kAchievementServiceFile = "achievement_service.txt";

Common::ActionQueue ui_actions;

int64_t ToTicks(double seconds) { return std::llround(seconds * double(RPG::DateTime::kTicksPerSecond)); }

}  // namespace

Game1* Game1::instance = nullptr;
std::thread::id Game1::game_thread_id;
int32_t Game1::lock_frames = 0;
std::string Game1::start_language;

Game1::Game1(const platform::GameOptions& options) : platform::Game(options) {
  RPG::Constants::reset();
  game_thread_id = std::this_thread::get_id();
  RPG::FileTools::Init(kSharedFolderName);
  OpenGameLog();
  RPG::Preferences::set_notice([](const std::string& text) { Messages_Manager::EnqueueMessage(text); });
  RPG::ShutDownDetect::StartUp();
  if (RPG::ShutDownDetect::markers_failed()) Messages_Manager::EnqueueMessage(RPG::ShutDownDetect::kMarkersFailedText);
  if (!RPG::Constants::Load() && RPG::Constants::load_damaged) {
    Messages_Manager::EnqueueMessage(RPG::Constants::kDamagedText);
  }
  RPG::Preferences::Load();
  const auto& codes = RPG::Preferences::kLanguageCodes;
  if (const auto chosen = std::find(codes.begin(), codes.end(), start_language); chosen != codes.end()) {
    RPG::Preferences::get_instance()->language = int32_t(chosen - codes.begin()) + 1;
    RPG::Preferences::Save();
  }
  Program::set_language(RPG::Preferences::get_active_language_string());
  Vocab::Initialize();
  Vocab::set_lang(RPG::Preferences::get_active_language_string());
  Init_Web_Services();
  Globals::version_string = ApplicationUtilities::GetVersionString();
  Insights::GameCreating(Globals::version_string);
  SetContent(std::make_unique<RPG::MyContentManager>(Graphics(), "", true));
  ApplicationUtilities::Init(this);
  ApplicationUtilities::SetGraphic();
  register_world_battle_rules();
  register_world_troop();
  BattleScreenHelper::install();
  register_core_scene_factories();
  register_map_scene();
  Scene_Battle::register_scene();
  KR::register_victory_scene_factory();
  Scene_NewMenu::RegisterScenes();
  Scene_NewShop::RegisterScene();
  Scene_BenchMark::RegisterScene();
  // Exceptions that end background work are written to the game log, on the game thread.
  Common::ExceptionSupport::set_report_handler([](std::exception_ptr error) {
    std::string text = "unknown exception";
    try {
      if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
      text = e.what();
    } catch (...) {
    }
    RunOnUIThread([text] {
      if (Globals::game_log) Globals::game_log->error("Unhandled exception: " + text);
    });
  });
  // Achievements: the tracker over the local achievement service, and its ear in battle.
  if (RPG::FileTools::Saves) {
    AchievementProviderBase::set_instance(
        std::make_unique<AchievementProvider>(RPG::FileTools::Saves->getWinPath(kAchievementServiceFile)));
  }
  AchievementBattleListener::install();
  KR::Scene_NewVictory::achievement_check = AchievementProviderBase::check_achi;
  // Online scenes.
  Scene_Chat::RegisterScene();
  Scene_ChangerLog::RegisterScene();
  // The class change.
  Scene_NewClass::RegisterScene();
  // Cloud saves: uploads, slot deletion, the checks after a slot change, checkpoint uploads.
  LoadSaveUtilities::InstallCloud();
  // The mail page.
  Scene_Messages::RegisterScene();
  // The arena hub.
  Scene_AdvancedBattle::RegisterScene();
  // The ladder, the opponent choice and the results of a ranked battle.
  Scene_Ladder::RegisterScene();
  KR::Scene_SelectOpponent::RegisterScene();
  Scene_Victory_Online::RegisterScene();
  // The content check at start-up: the pre-loading scene puts it above the loading scene.
  Scene_ContentDownload::RegisterScene();
  instance = this;
}

Game1::~Game1() {
  // Options changed in a menu that is still open travel with the game: quitting saves them.
  Node_Menu_Options::keep_changes();
  Node_Menu_Options::discard_changes();
  // Listings of the storage stop waiting for their pages, so the threads below end.
  Azure::BlobHelper::set_stopping(true);
  Node_Menu_Debug::JoinTestThreads();
  Scene_Loading::JoinBetaLanguage();
  Window_TranslationSupport::JoinRefresh();
  Common::ExceptionSupport::set_report_handler({});
  // A content update still running stops and its thread ends before the requests it waits for.
  RUVev::CloudSync::Shutdown();
  // No reply reaches the game after it is gone: running requests end here without calling back.
  Common::HttpTransfers::Shutdown();
  // The log is written out while the world that holds it lives; the scenes and the hub's textures
  // go while the device still lives.
  AchievementProviderBase::set_instance(nullptr);
  NetworkRefreshes::Uninstall();
  CloseGameLog();
  Globals::Reset();
  // The save pipeline's scenes, hooks and cloud state were installed by this game.
  LoadSaveUtilities::Reset();
  Scene_NewInterface::ReleaseShared();
  // The resource cache holds the content manager this object owns: it must not outlive it.
  RPG::Cache::Reset();
  sprite_batch_.reset();
  ApplicationUtilities::Reset();
  lock_frames = 0;
  ui_actions.Clear();
  instance = nullptr;
}

void Game1::OpenGameLog() {
  if (!RPG::FileTools::Saves) return;
  Globals::game_log = std::make_shared<Game_IconLog>(RPG::FileTools::Saves, Game_IconLog::kFileName, true);
  // Told once, from whatever thread logged; the game plays on without its log.
  Globals::game_log->set_on_write_failed([](const std::string& reason) {
    Messages_Manager::EnqueueMessage(std::string(kLogFailedText) + reason);
  });
  SetLogs(Globals::game_log.get());
  Procedure::set_log(Globals::game_log);
}

void Game1::CloseGameLog() {
  SetLogs(nullptr);
  Procedure::set_log(nullptr);
  if (!Globals::game_log) return;
  try {
    Globals::game_log->Close();
  } catch (const std::exception&) {
    // A storage that cannot be written at the end (a full disk) loses the last lines, nothing more.
  }
  Globals::game_log.reset();
}

void Game1::SetLogs(Common::Log* log) {
  RPG::Preferences::set_log(log);
  Game_Options::set_log(log);
  LoadSaveUtilities::set_log(log);
  Scene_Log::set_log(log);
  SceneRegistry::set_log(log);
  AchievementProviderBase::set_log(log);
  Game_MailBox::set_log(log);
}

// The game server is the constants file's current endpoint; blob storage is the storage address the
// server signs for.
void Game1::Init_Web_Services() {
  Azure::BlobHelper::set_stopping(false);
  RUVev::WebServices::init(RPG::Constants::get_current_endpoint());
  // Ranked results go to the server.
  SocialUtilities::InstallBattleResultSender();
  // The background refreshes of the rank, the friends' records, the feedback board and the mail.
  NetworkRefreshes::Install();
  Azure::AzureApi::SetEndpoint(std::string(Wire::kLocalStorageEndpoint), std::string(Wire::kLocalStorageAccount));
  // Whether the server answers is known before a game starts, so the news can be shown after it.
  // Offline this fails at once (or after the ping's time-out) and nothing else happens.
  RUVev::WebServices::PingAsync(NetworkScheduler::ping_timeout, nullptr);
}

void Game1::Initialize() {
  platform::Game::Initialize();
  Globals::graphics_device_manager = this;
  Game_Gameplay_Recording::Create();
  Game1_Activated();
}

void Game1::LoadContent() { Globals::LoadContentSoft(0, createGameServices()); }

RPG::GameServices Game1::createGameServices() {
  sprite_batch_ = std::make_unique<MySpriteBatch>(Graphics());
  RPG::GameServices services;
  services.graphics_device = &Graphics();
  services.graphics_device_manager = this;
  services.sprite_batch = sprite_batch_.get();
  services.content = &Content();
  return services;
}

void Game1::Update(const platform::GameTime& time) { update_internal(time); }

void Game1::update_internal(const platform::GameTime& time) {
  if (!IsActive() && ApplicationUtilities::get_ScreenDimEnabled()) return;
  if (ApplicationUtilities::locked) {
    if (lock_frames >= 1)
      --lock_frames;
    else
      lockgame_elapsed();
    if (first_update && Globals::initialized) {
      first_update = false;
      can_update = true;
      // Until saves can be read the intro shows the default classes.
      Scene_StartupBase::prepareForShowClasses(nullptr);
      // The session starts by asking for the save to be loaded once the database is in.
      if (!Globals::game_temp) Globals::game_temp = std::make_shared<Game_Temp>();
      Globals::game_temp->set_next_scene(Scene_Loading::kLoadRequest);
      Globals::scene_stack_push(SceneRegistry::make(SceneRequest::PreLoading));
    }
  }
  if (can_update) {
    Globals::elapsed_game_time = ToTicks(time.ElapsedSeconds);
    Globals::total_game_time = ToTicks(time.TotalSeconds);
    Globals::AddElapsedPlayTime(Globals::elapsed_game_time);
    for (int32_t i = 0; i < updates_per_frame; ++i) {
      Globals::Update();
      if (Globals::sound_manager) Globals::sound_manager->update(static_cast<float>(Globals::elapsed_game_time * 1e-7));
      if (Globals::input && IsActive()) Globals::input->Update();
    }
    can_update = false;
    can_draw = true;
  }
  Insights::Update();
  DrainUiActions();
}

void Game1::Draw(const platform::GameTime&) {
  if (!IsActive() && IsFullScreen() && ApplicationUtilities::get_ScreenDimEnabled()) return;
  if (ApplicationUtilities::locked) {
    Draw_Locked();
  } else if (can_draw) {
    DrawGame();
    can_draw = false;
    can_update = true;
    if (Globals::input) {
      Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::Deferred);
      Globals::input->Draw();
      Globals::sprite_batch->End();
    }
    if (Globals::gameplay_recorder) Globals::gameplay_recorder->Draw();
  }
}

void Game1::DrawGame() {
  // The window was resized: lay the virtual screen out again for the new back buffer.
  if (Globals::viewport.Width != Graphics().BackBufferWidth() ||
      Globals::viewport.Height != Graphics().BackBufferHeight())
    Globals::Initialize(true);
  Globals::Draw();
}

void Game1::Draw_Locked() {
  Graphics().SetRenderTarget(nullptr);
  Graphics().Clear(platform::Color::Black());
  if (!lock_texture_) {
    try {
      lock_texture_ = Content().Load<platform::Texture2D>(kLockPicture);
    } catch (const platform::ContentLoadException&) {
      return;  // no lock picture in this game's content: the screen stays black
    }
  }
  if (lock_texture_->IsDisposed()) return;
  Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::Deferred);
  sprite_batch_->Draw(lock_texture_.get(), platform::Vector2(), platform::Color::White());
  sprite_batch_->End();
}

void Game1::lockgame_elapsed() {
  if (!Globals::initialized) Globals::Initialize(false);
  Globals::LoadFont(true);
  ApplicationUtilities::locked = false;
  can_update = true;
}

void Game1::Game1_Activated() { ApplicationUtilities::onResumed(); }

namespace {

// The regular save of the current slot, when a game is on and may be saved now. A save that fails
// (a full disk) is logged: leaving the game goes on.
void SaveWhileLeaving() {
  if (!Globals::get_scene() || !Globals::game_party || !Globals::game_map) return;
  try {
    LoadSaveUtilities::save_temp();
  } catch (const std::exception& error) {
    LoadSaveUtilities::log_error(std::string("the game could not be saved on leaving: ") + error.what());
  }
}

}  // namespace

void Game1::Game1_Deactivated() {
  ApplicationUtilities::locked = true;
  can_draw = false;
  can_update = false;
  lock_texture_.reset();
  lock_frames = kLockUpdates;
  SaveWhileLeaving();
}

void Game1::Game1_Exiting() { SaveWhileLeaving(); }

void Game1::RunOnUIThread(std::function<void()> action) {
  if (!isUiThread()) {
    action();
    return;
  }
  ui_actions.Enqueue(std::move(action));
}

bool Game1::isUiThread() { return std::this_thread::get_id() != game_thread_id; }

void Game1::DrainUiActions() { ui_actions.Drain(); }
