#pragma once
// The hub every part of the game reaches: the single instances of the game state and of the
// shared services, the scene stack, and the per-frame step and draw.
//
// Game-state slots are shared pointers to forward-declared classes: they stay empty until the
// loading code (or a test) fills them, and a loaded save replaces them as a whole.
#include <memory>
#include <string>
#include <vector>

namespace RPG {
class Actor;
class Animation;
class Area;
class Armor;
class Class;
class CommonEvent;
class Enemy;
class Item;
class MapInfo;
class Particle_Data;
class Particle_Generator_Data;
class Perk;
class Secret;
class Skill;
class SoundManager;
class State;
class System;
class Troop;
class Weapon;
}  // namespace RPG

class Autolight_Settings;
class Game_Achievements;
class Game_Actors;
class Game_Analitics;
class Game_Battle;
class Game_BattleConfigurations;
class Game_BattleLog;
class Game_Classes;
class Game_IconLog;
class Game_Map;
class Game_Message;
class Game_Options;
class Game_Party;
class Game_patches;
class Game_Player;
class Game_SelfSwitches;
class Game_Set;
class Game_Sidequest;
class Game_Strings;
class Game_Switches;
class Game_System;
class Game_Temp;
class Game_Troop;
class Game_Variables;
class GraphicsManagement;
class InputHelper;
class MySpriteBatch;
class Net_PublicData;
class NetworkScheduler;
class OfflineScheduler;

namespace Globals {

// Game state, replaced as a whole when a save is loaded.
extern std::shared_ptr<Game_Temp> game_temp;
extern std::shared_ptr<Game_Message> game_message;
extern std::shared_ptr<Game_System> game_system;
extern std::shared_ptr<Game_Switches> game_switches;
extern std::shared_ptr<Game_Variables> game_variables;
extern std::shared_ptr<Game_SelfSwitches> game_self_switches;
extern std::shared_ptr<Game_Actors> game_actors;
extern std::shared_ptr<Game_Party> game_party;
extern std::shared_ptr<Game_Troop> game_troop;
extern std::shared_ptr<Game_Strings> game_strings;
extern std::shared_ptr<Game_Classes> game_classes;
extern std::shared_ptr<Game_Map> game_map;
extern std::shared_ptr<Game_Battle> game_battle;
// The map the characters live on: game_map, or game_battle while a battle runs.
extern std::shared_ptr<Game_Set> game_set;
extern std::shared_ptr<Game_Player> game_player;
extern std::vector<std::shared_ptr<Game_Sidequest>> game_sidequests;
extern std::shared_ptr<Game_Achievements> game_achievements;
extern std::shared_ptr<Game_Analitics> game_analitics;
extern std::shared_ptr<Game_BattleLog> game_battle_log;
extern std::shared_ptr<Game_BattleConfigurations> game_battle_configurations;
extern std::shared_ptr<Game_patches> game_patches;
extern std::shared_ptr<Net_PublicData> net_public_data;
extern std::shared_ptr<NetworkScheduler> network_scheduler;
extern std::shared_ptr<OfflineScheduler> offline_scheduler;
extern std::shared_ptr<Game_Options> game_options;
extern std::shared_ptr<Game_IconLog> game_log;
extern std::shared_ptr<Autolight_Settings> autolight_settings;

// Shared services.
extern std::shared_ptr<GraphicsManagement> graphics;
extern std::shared_ptr<InputHelper> input;
extern MySpriteBatch* sprite_batch;
extern std::shared_ptr<RPG::SoundManager> sound_manager;

// The game database, loaded once at start-up and held for the life of the process.
extern std::vector<std::unique_ptr<RPG::Actor>> data_actors;
extern std::vector<std::unique_ptr<RPG::Class>> data_classes;
extern std::vector<std::unique_ptr<RPG::Skill>> data_skills;
extern std::vector<std::unique_ptr<RPG::Item>> data_items;
extern std::vector<std::unique_ptr<RPG::Weapon>> data_weapons;
extern std::vector<std::unique_ptr<RPG::Armor>> data_armors;
extern std::vector<std::unique_ptr<RPG::Perk>> data_perks;
extern std::vector<std::unique_ptr<RPG::Enemy>> data_enemies;
extern std::vector<std::unique_ptr<RPG::Troop>> data_troops;
extern std::vector<std::unique_ptr<RPG::State>> data_states;
extern std::vector<std::unique_ptr<RPG::Secret>> data_secrets;
extern std::vector<std::unique_ptr<RPG::Area>> data_areas;
extern std::vector<std::unique_ptr<RPG::Animation>> data_animations;
extern std::vector<std::unique_ptr<RPG::CommonEvent>> data_common_events;
extern std::vector<std::unique_ptr<RPG::MapInfo>> data_mapinfos;
extern std::vector<std::unique_ptr<RPG::Particle_Data>> data_particles;
extern std::vector<std::unique_ptr<RPG::Particle_Generator_Data>> data_particle_generators;
extern std::unique_ptr<RPG::System> data_system;

}  // namespace Globals
