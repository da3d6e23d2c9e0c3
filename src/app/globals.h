#pragma once
// The hub every part of the game reaches: the single instances of the game state and of the
// shared services, the scene stack, and the per-frame step and draw.
//
// The game-state slots (`game_party` and the others) are the slots of the current world (see
// state/game_world.h): a new game fills them, a load swaps in a new world whole, a reset drops it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/draw_context.h"
#include "app/world_slot.h"
#include "data/game_database.h"
#include "platform/graphics_device.h"
#include "platform/graphics_states.h"
#include "platform/math_types.h"

namespace platform {
class Game;
class RenderTarget2D;
class SpriteFont;
class Texture2D;
}  // namespace platform

namespace RPG {
class BaseItem;
class MyContentManager;
struct GameServices;
class SoundManager;
}  // namespace RPG

class GraphicsManagement;
class InputHelper;
class MySpriteBatch;
class Random;
class Scene_Base;
class Sprite;
class Window;
class Window_Message;
struct HubServices;
struct VirtualScreen;

namespace Globals {

// --- Scenes and the frame step ---

// The scenes; the back is the current scene. The stack owns them.
extern std::vector<std::unique_ptr<Scene_Base>> scene_stack;
// The scene constructed last and not pushed yet: the only one scene_stack_push accepts.
extern Scene_Base* new_scene;
// Every live window, updated each scene step under windows_lock; other threads that add a window
// take the same lock.
extern std::vector<Window*> windows;
extern std::recursive_mutex windows_lock;
// While set, the current scene is neither updated nor post-drawn (windows still update).
extern bool scene_halted;
// While set, the scene steps are skipped.
extern bool steps_blocked;
extern bool freeze_requested, frozen, unfreeze_requested, restart_on_unfreeze;
// Set by Initialize.
extern bool initialized;
// Set at the end of LoadContentSoft(1).
extern bool content_loaded;
// The last frame's elapsed and total time, in ticks of 100 ns, stored by the game object.
extern int64_t elapsed_game_time, total_game_time;
// The real milliseconds the last frame step counted toward play time.
extern int64_t step_play_time_ms;

// One frame step.
void Update();
// Draws the current scene into the virtual screen and presents it.
void Draw();
// The overlay pass: frozen overlay, the scene's post_draw, the always-on-top windows, the game log.
void post_draw();

// The current scene, or null.
Scene_Base* get_scene();
void set_new_scene(Scene_Base* scene);
// The pending new scene, else the current one.
Scene_Base* get_new_scene();
// The message window of the current scene (each scene that owns one says which), else the first
// message window among the live windows; null when there is none.
Window_Message* get_message_window();
// Pushes the scene constructed last; any other scene throws std::logic_error and the stack stays.
void scene_stack_push(std::unique_ptr<Scene_Base> scene);
// Terminates the current scene and slides the one below in. An empty stack throws.
void scene_stack_pop_last();
// Terminates every scene, top first.
void clear_stack();
// Destroys the scenes taken off the stack now rather than after the frame's update.
void drop_retired_scenes();
void PrepareDispose();

// Queues an action for the start of the next scene step. Any thread.
void RunOnNextUpdate(std::function<void()> action);

void scene_freeze();
// Every unfreeze restarts the game; the argument is not read.
void scene_unfreeze(bool restart);
void update_freeze_state();
void draw_frozen_state();

// Hands the frame's elapsed time to the play-time count (once per framework update).
void AddElapsedPlayTime(int64_t ticks);
// The whole milliseconds of elapsed time not yet counted; the remainder carries over.
int64_t TakePlayTimeMilliseconds();
// Adds play time to the party's statistics by the kind of the current scene: dialogue while the
// map shows a message, else map (the shop counts as map), battle, or menu for every other scene.
// Nothing without a current scene or a party member.
void CountPlayTime(int64_t milliseconds);

// --- Content ---

// Stage 0 from the game object's LoadContent, stage 1 from the pre-loading scene.
void LoadContentSoft(int stage, const RPG::GameServices& services);
void LoadInitialTextures();
// The 1 x 1 black texture of the letterbox bars.
void CreateBlack();
void LoadFont(bool force = false);
void CreateTurnReductionVector();
// A new map record of that id from the resource cache; clears force_map_reload.
void LoadMap(int32_t map_id, std::unique_ptr<RPG::Map>& map);
extern bool force_map_reload;
// Kind 1 items, 2 weapons, 3 armours, 4 skills (element id - 1); any other kind the first item.
// An index out of range throws std::out_of_range.
RPG::BaseItem* data_baseitem(int32_t kind, int32_t id);
// Whole seconds from 3 July 2014 00:00:00 to the system clock's local time; throws
// std::logic_error while the clock is unset.
int32_t getTotalTimeSeconds();
// Lays the screen out again after a change of the back buffer.
void goWindowed();

// Every static back to its state at process start (tests).
void Reset();

// --- Devices and services ---

// The devices and services (app/hub_services.h): one object, dropped whole by Reset. These names
// are its fields.
HubServices& services();
extern platform::GraphicsDevice*& graphics_device;
extern platform::Game*& graphics_device_manager;
extern RPG::MyContentManager*& content;

extern std::vector<std::shared_ptr<platform::SpriteFont>>& fonts;
extern std::string& font_name;
extern std::array<std::shared_ptr<platform::SpriteFont>, 9>& font_table;
// The rules' generator: battles, encounters, drops and every other outcome of play draw from it.
extern std::unique_ptr<Random>& random;
// The presentation generator: particles, the random steps of map characters, the party's equip
// cues. Never the rules' generator, so what the screen shows cannot shift a battle's outcome.
extern std::unique_ptr<Random>& presentation_random;
extern float random_percent;
// Empty until CreateTurnReductionVector.
extern std::vector<int32_t> turn_reduction;
extern const std::array<int32_t, 28> turn_reduction_steps;
extern std::string version_string;
extern std::string data_version_text;
extern std::vector<std::string>& enemy_tags;

// --- The virtual screen (app/virtual_screen.h): one object, replaced whole by ResetScreen. These
// names are its fields.

VirtualScreen& screen();
extern int& max_rows;
extern int& max_columns;
extern int& screen_height;
extern int& screen_width;
extern platform::Point& screen_size;
extern platform::Viewport& viewport;
extern platform::Rectangle& safe_area;
extern bool& overscan;
extern platform::Rectangle& present_rect;
extern platform::Rectangle& screen_rect;
extern std::vector<platform::Rectangle>& letterbox;
extern platform::Matrix& map_matrix;
extern platform::Matrix& menu_matrix;
extern platform::Matrix& present_matrix;
extern platform::Matrix& context1_matrix;
extern platform::Matrix& context0_matrix;
extern platform::Matrix& input_matrix;
extern std::shared_ptr<platform::RenderTarget2D>& render_target;
extern bool& render_to_target;
extern bool& skip_same_size_target;
extern std::shared_ptr<platform::Texture2D>& screenTex;
extern DrawContext& draw_context;
extern std::shared_ptr<platform::Texture2D>& white_texture;
extern std::shared_ptr<platform::Texture2D>& gradient_texture;
extern bool& fill_textures_ready;
extern std::shared_ptr<platform::Texture2D>& black_texture;
extern std::shared_ptr<platform::Texture2D>& shadow_texture;
// Every sprite colour is multiplied by it; white, unless the map or battle scene sets it from the
// screen tone before drawing. Defined with the sprites.
extern platform::Color screen_tint;
// Additive sprites met while drawing, for the scene's additive pass, which draws and clears them.
// Never destroyed: a sprite leaves it when destroyed, at exit too.
extern std::vector<Sprite*>& additive_sprites;

// The virtual screen and the screen tint back to their start values (part of Reset).
void ResetScreen();
// Geometry of the virtual screen for the current back buffer; the first call also makes the fill
// textures.
void Initialize(bool rebuild);
void BuildRenderTarget(bool rebuild);
bool CreateRenderTargetCheck();
void PresentBuffer();
void SpriteBatchBegin(DrawContext context, platform::SpriteSortMode sort);
void SpriteBatchBegin(DrawContext context, platform::SpriteSortMode sort, const platform::BlendState& blend);
void SpriteBatchContinue(platform::SpriteSortMode sort, const platform::BlendState& blend);
void SpriteBatchString(std::string_view text, platform::Vector2 position);
// The transform of a drawing context.
const platform::Matrix& context_matrix(DrawContext context);
const platform::SamplerState& renderBufferSampling();
const platform::SamplerState& menuSampling();
const platform::SamplerState& mapSampling();
const platform::SamplerState& defaultSampling();
void GraphicHelper_initialize();
void GraphicHelper_InvalidateRTs();
void GraphicHelper_fill_rect(const platform::Rectangle& rect, platform::Color colour, float depth);
void GraphicHelper_gradient_fill_rect(const platform::Rectangle& rect, platform::Color colour1,
                                      platform::Color colour2, float depth);
platform::Point getMapSize();
platform::Point getBattleSize();
const std::shared_ptr<platform::Texture2D>& get_screenTex();
void set_screenTex(std::shared_ptr<platform::Texture2D> texture);

// --- Game state: the slots of the current world, replaced as a whole when a save is loaded.
inline constexpr WorldSlot<std::shared_ptr<Game_Temp>, &Game_World::temp> game_temp{};
inline constexpr WorldSlot<std::shared_ptr<Game_Message>, &Game_World::message> game_message{};
inline constexpr WorldSlot<std::shared_ptr<Game_System>, &Game_World::system> game_system{};
inline constexpr WorldSlot<std::shared_ptr<Game_Switches>, &Game_World::switches> game_switches{};
inline constexpr WorldSlot<std::shared_ptr<Game_Variables>, &Game_World::variables> game_variables{};
inline constexpr WorldSlot<std::shared_ptr<Game_SelfSwitches>, &Game_World::self_switches> game_self_switches{};
inline constexpr WorldSlot<std::shared_ptr<Game_Actors>, &Game_World::actors> game_actors{};
inline constexpr WorldSlot<std::shared_ptr<Game_Party>, &Game_World::party> game_party{};
inline constexpr WorldSlot<std::shared_ptr<Game_Troop>, &Game_World::troop> game_troop{};
inline constexpr WorldSlot<std::shared_ptr<Game_Strings>, &Game_World::strings> game_strings{};
inline constexpr WorldSlot<std::shared_ptr<Game_Classes>, &Game_World::classes> game_classes{};
inline constexpr WorldSlot<std::shared_ptr<Game_Map>, &Game_World::map> game_map{};
inline constexpr WorldSlot<std::shared_ptr<Game_Battle>, &Game_World::battle> game_battle{};
// The map the characters live on: game_map, or game_battle while a battle runs.
inline constexpr WorldSlot<std::shared_ptr<Game_Set>, &Game_World::set> game_set{};
inline constexpr WorldSlot<std::shared_ptr<Game_Player>, &Game_World::player> game_player{};
inline constexpr WorldSlot<std::vector<std::shared_ptr<Game_Sidequest>>, &Game_World::sidequests> game_sidequests{};
inline constexpr WorldSlot<std::shared_ptr<Game_Achievements>, &Game_World::achievements> game_achievements{};
inline constexpr WorldSlot<std::shared_ptr<Game_Analitics>, &Game_World::analitics> game_analitics{};
inline constexpr WorldSlot<std::shared_ptr<Game_BattleLog>, &Game_World::battle_log> game_battle_log{};
inline constexpr WorldSlot<std::shared_ptr<Game_BattleConfigurations>, &Game_World::battle_configurations> game_battle_configurations{};
inline constexpr WorldSlot<std::shared_ptr<Game_patches>, &Game_World::patches> game_patches{};
inline constexpr WorldSlot<std::shared_ptr<Net_PublicData>, &Game_World::public_data> net_public_data{};
inline constexpr WorldSlot<std::shared_ptr<NetworkScheduler>, &Game_World::network_scheduler> network_scheduler{};
inline constexpr WorldSlot<std::shared_ptr<OfflineScheduler>, &Game_World::offline_scheduler> offline_scheduler{};
inline constexpr WorldSlot<std::shared_ptr<Game_Options>, &Game_World::options> game_options{};
inline constexpr WorldSlot<std::shared_ptr<Game_IconLog>, &Game_World::icon_log> game_log{};
inline constexpr WorldSlot<std::shared_ptr<Autolight_Settings>, &Game_World::autolight> autolight_settings{};

// Shared services, fields of services() too.
extern std::shared_ptr<GraphicsManagement>& graphics;
extern std::shared_ptr<InputHelper>& input;
extern MySpriteBatch*& sprite_batch;
extern std::shared_ptr<RPG::SoundManager>& sound_manager;

// The game database (data/game_database.h), loaded once by the loading scene and constant after; a
// reset drops it whole. These names are its fields.
Game_Database& database();
extern std::vector<std::unique_ptr<RPG::Actor>>& data_actors;
extern std::vector<std::unique_ptr<RPG::Class>>& data_classes;
extern std::vector<std::unique_ptr<RPG::Skill>>& data_skills;
extern std::vector<std::unique_ptr<RPG::Item>>& data_items;
extern std::vector<std::unique_ptr<RPG::Weapon>>& data_weapons;
extern std::vector<std::unique_ptr<RPG::Armor>>& data_armors;
extern std::vector<std::unique_ptr<RPG::Perk>>& data_perks;
extern std::vector<std::unique_ptr<RPG::Enemy>>& data_enemies;
extern std::vector<std::unique_ptr<RPG::Troop>>& data_troops;
extern std::vector<std::unique_ptr<RPG::State>>& data_states;
extern std::vector<std::unique_ptr<RPG::Secret>>& data_secrets;
extern std::vector<std::unique_ptr<RPG::Area>>& data_areas;
extern std::vector<std::unique_ptr<RPG::Animation>>& data_animations;
extern std::vector<std::unique_ptr<RPG::CommonEvent>>& data_common_events;
extern std::vector<std::unique_ptr<RPG::MapInfo>>& data_mapinfos;
extern std::vector<std::unique_ptr<RPG::Particle_Data>>& data_particles;
extern std::vector<std::unique_ptr<RPG::Particle_Generator_Data>>& data_particle_generators;
extern std::unique_ptr<RPG::System>& data_system;
// The map random encounters are fought on.
extern std::unique_ptr<RPG::Map>& encounter_map;
// Language tables read with the database: items (localised and base language), data and quests.
extern std::shared_ptr<const Common::LocalDictionary>& item_dictionary;
extern std::shared_ptr<const Common::LocalDictionary>& item_dictionary_base;
extern std::shared_ptr<const Common::LocalDictionary>& data_dictionary;
extern std::shared_ptr<const Common::LocalDictionary>& quest_dictionary;
// Quests whose key holds fewer than two underscores.
extern int32_t& main_quest_count;
// Lower-case names of armours, weapons and items to {kind, id, icon index}; kind 0 item, 1 weapon,
// 2 armour. The first record of a name wins.
extern std::map<std::string, std::array<int32_t, 3>>& item_names;
extern std::map<std::string, std::array<int32_t, 3>>& item_base_names;
extern std::vector<std::string>& help_titles;
extern std::vector<std::string>& help_pages;
// The battle stage's display values by lower-case battler name.
extern std::map<std::string, std::shared_ptr<RPG::BattleGraphics>>& battle_graphics;

}  // namespace Globals
