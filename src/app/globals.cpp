#include "app/globals.h"

#include "data/actor.h"
#include "data/animation.h"
#include "data/area.h"
#include "data/class.h"
#include "data/common_event.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/map_info.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/perk.h"
#include "data/secret.h"
#include "data/state.h"
#include "data/system.h"
#include "data/troop.h"
#include "data/usable_item.h"

namespace Globals {

std::shared_ptr<Game_Temp> game_temp;
std::shared_ptr<Game_Message> game_message;
std::shared_ptr<Game_System> game_system;
std::shared_ptr<Game_Switches> game_switches;
std::shared_ptr<Game_Variables> game_variables;
std::shared_ptr<Game_SelfSwitches> game_self_switches;
std::shared_ptr<Game_Actors> game_actors;
std::shared_ptr<Game_Party> game_party;
std::shared_ptr<Game_Troop> game_troop;
std::shared_ptr<Game_Strings> game_strings;
std::shared_ptr<Game_Classes> game_classes;
std::shared_ptr<Game_Map> game_map;
std::shared_ptr<Game_Battle> game_battle;
std::shared_ptr<Game_Set> game_set;
std::shared_ptr<Game_Player> game_player;
std::vector<std::shared_ptr<Game_Sidequest>> game_sidequests;
std::shared_ptr<Game_Achievements> game_achievements;
std::shared_ptr<Game_Analitics> game_analitics;
std::shared_ptr<Game_BattleLog> game_battle_log;
std::shared_ptr<Game_BattleConfigurations> game_battle_configurations;
std::shared_ptr<Game_patches> game_patches;
std::shared_ptr<Net_PublicData> net_public_data;
std::shared_ptr<NetworkScheduler> network_scheduler;
std::shared_ptr<OfflineScheduler> offline_scheduler;
std::shared_ptr<Game_Options> game_options;
std::shared_ptr<Game_IconLog> game_log;
std::shared_ptr<Autolight_Settings> autolight_settings;

std::shared_ptr<GraphicsManagement> graphics;
std::shared_ptr<InputHelper> input;
MySpriteBatch* sprite_batch = nullptr;
std::shared_ptr<RPG::SoundManager> sound_manager;

std::vector<std::unique_ptr<RPG::Actor>> data_actors;
std::vector<std::unique_ptr<RPG::Class>> data_classes;
std::vector<std::unique_ptr<RPG::Skill>> data_skills;
std::vector<std::unique_ptr<RPG::Item>> data_items;
std::vector<std::unique_ptr<RPG::Weapon>> data_weapons;
std::vector<std::unique_ptr<RPG::Armor>> data_armors;
std::vector<std::unique_ptr<RPG::Perk>> data_perks;
std::vector<std::unique_ptr<RPG::Enemy>> data_enemies;
std::vector<std::unique_ptr<RPG::Troop>> data_troops;
std::vector<std::unique_ptr<RPG::State>> data_states;
std::vector<std::unique_ptr<RPG::Secret>> data_secrets;
std::vector<std::unique_ptr<RPG::Area>> data_areas;
std::vector<std::unique_ptr<RPG::Animation>> data_animations;
std::vector<std::unique_ptr<RPG::CommonEvent>> data_common_events;
std::vector<std::unique_ptr<RPG::MapInfo>> data_mapinfos;
std::vector<std::unique_ptr<RPG::Particle_Data>> data_particles;
std::vector<std::unique_ptr<RPG::Particle_Generator_Data>> data_particle_generators;
std::unique_ptr<RPG::System> data_system;

}  // namespace Globals
