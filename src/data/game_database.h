#pragma once
// The game database and the look-ups built from it: read once by the loading scene's worker and
// constant afterwards. The hub holds one for the life of the game and drops it whole on a reset;
// `Globals::data_actors` and the other database names are its fields.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Common {
class LocalDictionary;
}

namespace RPG {
class Actor;
class Animation;
class Area;
class Armor;
class BattleGraphics;
class Class;
class CommonEvent;
class Enemy;
class Item;
class Map;
class MapInfo;
class Particle_Data;
class Particle_Generator_Data;
class Perk;
class Secret;
class Skill;
class State;
class System;
class Troop;
class Weapon;
}  // namespace RPG

class Game_Database {
 public:
  Game_Database();
  ~Game_Database();
  Game_Database(Game_Database&&) noexcept;
  Game_Database& operator=(Game_Database&&) noexcept;

  std::vector<std::unique_ptr<RPG::Actor>> actors;
  std::vector<std::unique_ptr<RPG::Class>> classes;
  std::vector<std::unique_ptr<RPG::Skill>> skills;
  std::vector<std::unique_ptr<RPG::Item>> items;
  std::vector<std::unique_ptr<RPG::Weapon>> weapons;
  std::vector<std::unique_ptr<RPG::Armor>> armors;
  std::vector<std::unique_ptr<RPG::Perk>> perks;
  std::vector<std::unique_ptr<RPG::Enemy>> enemies;
  std::vector<std::unique_ptr<RPG::Troop>> troops;
  std::vector<std::unique_ptr<RPG::State>> states;
  std::vector<std::unique_ptr<RPG::Secret>> secrets;
  std::vector<std::unique_ptr<RPG::Area>> areas;
  std::vector<std::unique_ptr<RPG::Animation>> animations;
  std::vector<std::unique_ptr<RPG::CommonEvent>> common_events;
  std::vector<std::unique_ptr<RPG::MapInfo>> mapinfos;
  std::vector<std::unique_ptr<RPG::Particle_Data>> particles;
  std::vector<std::unique_ptr<RPG::Particle_Generator_Data>> particle_generators;
  std::unique_ptr<RPG::System> system;
  // The map random encounters are fought on.
  std::unique_ptr<RPG::Map> encounter_map;
  // Language tables read with the database: items (localised and base language), data and quests.
  std::shared_ptr<const Common::LocalDictionary> item_dictionary;
  std::shared_ptr<const Common::LocalDictionary> item_dictionary_base;
  std::shared_ptr<const Common::LocalDictionary> data_dictionary;
  std::shared_ptr<const Common::LocalDictionary> quest_dictionary;
  // Quests whose key holds fewer than two underscores.
  int32_t main_quest_count = 0;
  // Lower-case names of armours, weapons and items to {kind, id, icon index}; kind 0 item, 1 weapon,
  // 2 armour. The first record of a name wins.
  std::map<std::string, std::array<int32_t, 3>> item_names;
  std::map<std::string, std::array<int32_t, 3>> item_base_names;
  std::vector<std::string> help_titles;
  std::vector<std::string> help_pages;
  // The battle stage's display values by lower-case battler name.
  std::map<std::string, std::shared_ptr<RPG::BattleGraphics>> battle_graphics;
  // Every tag of the enemies, in first-seen order.
  std::vector<std::string> enemy_tags;
};
