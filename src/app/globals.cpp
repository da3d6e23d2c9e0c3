#include "app/globals.h"

#include <algorithm>
#include <stdexcept>

#include "app/application_utilities.h"
#include "app/game_constants.h"
#include "app/gameplay_recorder.h"
#include "app/globals_online.h"
#include "app/graphics_management.h"
#include "app/hub_services.h"
#include "app/my_sprite_batch.h"
#include "app/system_pictures.h"
#include "data/file_tools.h"
#include "data/mc.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "render/particle_engine.h"
#include "render/tilemap.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "ui/messages_manager.h"
#include "ui/scene_base.h"
#include "ui/scene_loading.h"
#include "ui/scene_startup_base.h"
#include "ui/window.h"
#include "ui/window_base.h"
#include "util/action_queue.h"
#include "util/clock.h"
#include "util/coroutine_manager.h"
#include "util/random.h"

#include "data/actor.h"
#include "data/animation.h"
#include "data/area.h"
#include "data/battle_graphics.h"
#include "data/class.h"
#include "data/common_event.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/game_database.h"
#include "data/map_info.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/perk.h"
#include "data/rpg_map.h"
#include "data/secret.h"
#include "data/state.h"
#include "data/system.h"
#include "data/troop.h"
#include "data/usable_item.h"
#include "online/game_icon_log.h"
#include "online/game_mailbox.h"
#include "online/network_scheduler.h"
#include "online/offline_scheduler.h"
#include "online/procedure.h"
#include "online/request_info.h"
#include "util/local_dictionary.h"

namespace Globals {

namespace {

Common::ActionQueue next_update_actions;
// Scenes popped during a frame step live until the step ends, so a scene may pop itself.
std::vector<std::unique_ptr<Scene_Base>> retired_scenes;
int64_t play_time_pending_ticks = 0;

constexpr int64_t kTicksPerMillisecond = 10000;

void UpdateWindows() {
  std::lock_guard<std::recursive_mutex> guard(windows_lock);
  // By index: a window's update may open another window.
  for (size_t i = 0; i < windows.size(); ++i) windows[i]->Update();
}

void SceneStep() {
  next_update_actions.Drain();
  update_clock_error();
  update_freeze_state();
  Scene_Base* scene = get_scene();
  if (scene && !scene_halted) scene->Update();
  UpdateWindows();
  // The units' own frame: gauges moving toward their values, state particles, the temporary
  // leader's countdown.
  if (game_party) {
    game_party->Update();
    if (game_troop) game_troop->Update();
  }
  if (network_scheduler) network_scheduler->Update();
  if (offline_scheduler) offline_scheduler->Update();
  CoroutineManager::Update();
  Messages_Manager::Update();
}

std::unique_ptr<Scene_Base> PopTop() {
  std::unique_ptr<Scene_Base> top = std::move(scene_stack.back());
  scene_stack.pop_back();
  top->terminate();
  return top;
}

}  // namespace

namespace detail {
std::unique_ptr<Game_World> current_world;

Game_World& MakeWorld() {
  current_world = std::make_unique<Game_World>();
  return *current_world;
}
}  // namespace detail

std::unique_ptr<Game_World> swap_world(std::unique_ptr<Game_World> next) {
  if (!next) throw std::invalid_argument("the next world is missing");
  std::swap(detail::current_world, next);
  return next;
}

std::vector<std::unique_ptr<Scene_Base>> scene_stack;
Scene_Base* new_scene = nullptr;
std::vector<Window*> windows;
std::recursive_mutex windows_lock;
bool scene_halted = false;
bool steps_blocked = false;
bool freeze_requested = false, frozen = false, unfreeze_requested = false, restart_on_unfreeze = false;
bool initialized = false;
bool content_loaded = false;
int64_t elapsed_game_time = 0, total_game_time = 0;
int64_t step_play_time_ms = 0;

namespace {
HubServices the_services;
}  // namespace

HubServices& services() { return the_services; }
platform::GraphicsDevice*& graphics_device = the_services.graphics_device;
platform::Game*& graphics_device_manager = the_services.graphics_device_manager;
RPG::MyContentManager*& content = the_services.content;
std::vector<std::shared_ptr<platform::SpriteFont>>& fonts = the_services.fonts;
std::string& font_name = the_services.font_name;
std::array<std::shared_ptr<platform::SpriteFont>, 9>& font_table = the_services.font_table;
std::unique_ptr<Random>& random = the_services.random;
std::unique_ptr<Random>& presentation_random = the_services.presentation_random;
float random_percent = 0;
std::vector<int32_t> turn_reduction;
// Speed thresholds: each entry is the width of one step of the turn reduction, from -5 up.
const std::array<int32_t, 28> turn_reduction_steps = {5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8,
                                                      8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 12, 14, 16, 40};
std::string version_string;
std::string data_version_text;
std::shared_ptr<Game_Gameplay_Recording> gameplay_recorder;


std::shared_ptr<GraphicsManagement>& graphics = the_services.graphics;
std::shared_ptr<InputHelper>& input = the_services.input;
MySpriteBatch*& sprite_batch = the_services.sprite_batch;
std::shared_ptr<RPG::SoundManager>& sound_manager = the_services.sound_manager;

namespace {
// One database for the life of the process; a reset empties it in place, so the names below stay
// bound to its fields.
Game_Database the_database;
}  // namespace

Game_Database& database() { return the_database; }
std::vector<std::unique_ptr<RPG::Actor>>& data_actors = the_database.actors;
std::vector<std::unique_ptr<RPG::Class>>& data_classes = the_database.classes;
std::vector<std::unique_ptr<RPG::Skill>>& data_skills = the_database.skills;
std::vector<std::unique_ptr<RPG::Item>>& data_items = the_database.items;
std::vector<std::unique_ptr<RPG::Weapon>>& data_weapons = the_database.weapons;
std::vector<std::unique_ptr<RPG::Armor>>& data_armors = the_database.armors;
std::vector<std::unique_ptr<RPG::Perk>>& data_perks = the_database.perks;
std::vector<std::unique_ptr<RPG::Enemy>>& data_enemies = the_database.enemies;
std::vector<std::unique_ptr<RPG::Troop>>& data_troops = the_database.troops;
std::vector<std::unique_ptr<RPG::State>>& data_states = the_database.states;
std::vector<std::unique_ptr<RPG::Secret>>& data_secrets = the_database.secrets;
std::vector<std::unique_ptr<RPG::Area>>& data_areas = the_database.areas;
std::vector<std::unique_ptr<RPG::Animation>>& data_animations = the_database.animations;
std::vector<std::unique_ptr<RPG::CommonEvent>>& data_common_events = the_database.common_events;
std::vector<std::unique_ptr<RPG::MapInfo>>& data_mapinfos = the_database.mapinfos;
std::vector<std::unique_ptr<RPG::Particle_Data>>& data_particles = the_database.particles;
std::vector<std::unique_ptr<RPG::Particle_Generator_Data>>& data_particle_generators = the_database.particle_generators;
std::unique_ptr<RPG::System>& data_system = the_database.system;
std::unique_ptr<RPG::Map>& encounter_map = the_database.encounter_map;
std::shared_ptr<const Common::LocalDictionary>& item_dictionary = the_database.item_dictionary;
std::shared_ptr<const Common::LocalDictionary>& item_dictionary_base = the_database.item_dictionary_base;
std::shared_ptr<const Common::LocalDictionary>& data_dictionary = the_database.data_dictionary;
std::shared_ptr<const Common::LocalDictionary>& quest_dictionary = the_database.quest_dictionary;
int32_t& main_quest_count = the_database.main_quest_count;
std::map<std::string, std::array<int32_t, 3>>& item_names = the_database.item_names;
std::map<std::string, std::array<int32_t, 3>>& item_base_names = the_database.item_base_names;
std::vector<std::string>& help_titles = the_database.help_titles;
std::vector<std::string>& help_pages = the_database.help_pages;
std::map<std::string, std::shared_ptr<RPG::BattleGraphics>>& battle_graphics = the_database.battle_graphics;
std::vector<std::string>& enemy_tags = the_database.enemy_tags;

void Update() {
  Common::Time::Update();
  RPG::FileTools::Update();
  RPG::MC::Update();
  Particle_Engine::update();
  if (graphics) graphics->Update();
  // Each real millisecond is counted once, whatever the number of frame steps per update; the
  // party statistics add it to the counter of the current kind of scene.
  step_play_time_ms = TakePlayTimeMilliseconds();
  CountPlayTime(step_play_time_ms);
  if (gameplay_recorder && input) gameplay_recorder->Update();
  // A restart outside the queued actions empties the stack and queues the loading scene: with no
  // scene there is no scene step to bring it, so the queue runs here.
  if (!(graphics && graphics->waiting) && !get_scene() && !steps_blocked) next_update_actions.Drain();
  if (!(graphics && graphics->waiting) && get_scene() && !steps_blocked) {
    const int32_t frame_rate = graphics ? graphics->frame_rate : 60;
    if (frame_rate == 0) throw std::domain_error("the frame rate is 0");
    const int32_t steps = std::max(61 / frame_rate, 1);
    for (int32_t i = 0; i < steps; ++i) SceneStep();
  }
  // The status icons move on while the scene waits or is missing too.
  if (game_log) game_log->Update();
  retired_scenes.clear();
}

Scene_Base* get_scene() { return scene_stack.empty() ? nullptr : scene_stack.back().get(); }

void set_new_scene(Scene_Base* scene) { new_scene = scene; }

Scene_Base* get_new_scene() { return new_scene ? new_scene : get_scene(); }

Window_Message* get_message_window() {
  if (Scene_Base* scene = get_scene()) return scene->get_message_window();
  return Scene_Base::first_message_window();
}

void scene_stack_push(std::unique_ptr<Scene_Base> scene) {
  if (!scene || scene.get() != new_scene)
    throw std::logic_error("only the scene constructed last can be pushed, and only once");
  new_scene = nullptr;
  scene_stack.push_back(std::move(scene));
}

void scene_stack_pop_last() {
  if (scene_stack.empty()) throw std::logic_error("the scene stack is empty");
  PrepareDispose();
  retired_scenes.push_back(PopTop());
  if (Scene_Base* top = get_scene()) top->StartTransitionIn();
}

void clear_stack() {
  PrepareDispose();
  while (!scene_stack.empty()) retired_scenes.push_back(PopTop());
}

void drop_retired_scenes() { retired_scenes.clear(); }

void PrepareDispose() {
  if (graphics) graphics->SetRenderTarget(nullptr);
}

void RunOnNextUpdate(std::function<void()> action) {
  next_update_actions.Enqueue(std::move(action));
}

void AddElapsedPlayTime(int64_t ticks) { play_time_pending_ticks += ticks; }

int64_t TakePlayTimeMilliseconds() {
  const int64_t ms = play_time_pending_ticks / kTicksPerMillisecond;
  play_time_pending_ticks -= ms * kTicksPerMillisecond;
  return ms;
}

void scene_freeze() { freeze_requested = true; }

void scene_unfreeze(bool) {
  unfreeze_requested = true;
  restart_on_unfreeze = true;
}

void update_freeze_state() {
  if (frozen) {
    if (!unfreeze_requested) return;
    frozen = false;
    if (restart_on_unfreeze) ApplicationUtilities::restart_game();
    freeze_requested = unfreeze_requested = restart_on_unfreeze = false;
    if (Scene_Base* scene = get_scene()) scene->Update();
  } else if (freeze_requested) {
    frozen = true;
    freeze_requested = unfreeze_requested = restart_on_unfreeze = false;
  }
}

void draw_frozen_state() {
  Scene_Base* scene = get_scene();
  if (!frozen || !scene || !sprite_batch) return;
  sprite_batch->Begin();
  scene->drawDarkOverlay();
  sprite_batch->End();
}

void post_draw() {
  draw_frozen_state();
  Scene_Base* scene = get_scene();
  if (scene && !scene_halted) scene->post_draw();
  {
    std::lock_guard<std::recursive_mutex> guard(windows_lock);
    const auto on_top = [](const Window* w) { return w->always_on_top; };
    if (sprite_batch && std::any_of(windows.begin(), windows.end(), on_top)) {
      SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::FrontToBack);
      for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i]->always_on_top) windows[i]->Draw();
      sprite_batch->End();
    }
  }
  if (game_log) game_log->Draw(scene ? scene->status_icons_top() : 0);
}

RPG::BaseItem* data_baseitem(int32_t kind, int32_t id) {
  const size_t index = static_cast<size_t>(static_cast<int64_t>(id) - 1);
  switch (kind) {
    case 1:
      return data_items.at(index).get();
    case 2:
      return data_weapons.at(index).get();
    case 3:
      return data_armors.at(index).get();
    case 4:
      return data_skills.at(index).get();
    default:
      return data_items.at(0).get();
  }
}

void Reset() {
  // The database worker writes these statics: it finishes before anything is reset. So do the
  // threads of online steps.
  Scene_Loading::Reset();
  Procedure::JoinThreads();
  // Requests still on the wire are dropped and the transfer thread joins; the next request starts it again.
  Common::HttpTransfers::Shutdown();
  Scene_StartupBase::ResetIntro();
  Messages_Manager::Reset();
  Particle_Engine::Reset();
  // The tile map's render targets and sheets were made on this game's device, and its tile
  // replacements were set by this game's scripts: none of them outlives the game.
  TileMap2D::InvalidateRTs();
  TileMap2D::bitmaps = {};
  TileMap2D::tile_replacements.clear();
  CoroutineManager::Clear();
  reset_clock_warning();
  NetworkScheduler::ResetTuning();
  OfflineScheduler::ResetTuning();
  // The pause menu and the windows' shared pictures belong to this game's device.
  Scene_Base::invalidatePauseMenu();
  scene_stack.clear();
  retired_scenes.clear();
  new_scene = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(windows_lock);
    windows.clear();
  }
  next_update_actions.Clear();
  scene_halted = steps_blocked = false;
  freeze_requested = frozen = unfreeze_requested = restart_on_unfreeze = false;
  initialized = content_loaded = false;
  elapsed_game_time = total_game_time = 0;
  play_time_pending_ticks = step_play_time_ms = 0;
  the_services = HubServices();
  GraphicsManagement::ResetClassesGraphics();
  GraphicsManagement::ResetNetBattleGraphics();
  SystemPictures::Release();
  Game_MailBox::ResetBanner();
  Window::Reset();
  Window_Base::Reset();
  Game_Gameplay_Recording::Reset();
  random_percent = 0;
  turn_reduction.clear();
  version_string.clear();
  data_version_text.clear();
  ResetScreen();
  // The game's state and its database go whole, after the scenes that looked at them.
  detail::current_world.reset();
  the_database = Game_Database();
  // The constants come with the database and go with it.
  GameConstants::Reset();
}

}  // namespace Globals
