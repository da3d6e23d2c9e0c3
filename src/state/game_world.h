#pragma once
// The world: every state object that a new game or a load replaces. The hub holds the current
// world for the game; a load builds the next one and swaps it in whole, and a reset drops it whole,
// so what one game owns goes with it.
//
// Slots are shared pointers to forward-declared classes and stay empty until a new game, a load
// or a test fills them. A copy shares the slots' objects: a load starts from a copy of the current
// world and replaces the slots the save holds.
#include <memory>
#include <vector>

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
class Net_PublicData;
class NetworkScheduler;
class OfflineScheduler;

class Game_World {
 public:
  std::shared_ptr<Game_Temp> temp;
  std::shared_ptr<Game_Message> message;
  std::shared_ptr<Game_System> system;
  std::shared_ptr<Game_Switches> switches;
  std::shared_ptr<Game_Variables> variables;
  std::shared_ptr<Game_SelfSwitches> self_switches;
  std::shared_ptr<Game_Actors> actors;
  std::shared_ptr<Game_Party> party;
  std::shared_ptr<Game_Troop> troop;
  std::shared_ptr<Game_Strings> strings;
  std::shared_ptr<Game_Classes> classes;
  std::shared_ptr<Game_Map> map;
  std::shared_ptr<Game_Battle> battle;
  // The map the characters live on: `map`, or `battle` while a battle runs.
  std::shared_ptr<Game_Set> set;
  std::shared_ptr<Game_Player> player;
  std::vector<std::shared_ptr<Game_Sidequest>> sidequests;
  std::shared_ptr<Game_Achievements> achievements;
  std::shared_ptr<Game_Analitics> analitics;
  std::shared_ptr<Game_BattleLog> battle_log;
  std::shared_ptr<Game_BattleConfigurations> battle_configurations;
  std::shared_ptr<Game_patches> patches;
  // The player's public record, as the last loaded save's header held it.
  std::shared_ptr<Net_PublicData> public_data;
  std::shared_ptr<NetworkScheduler> network_scheduler;
  // The autosave of this game.
  std::shared_ptr<OfflineScheduler> offline_scheduler;
  std::shared_ptr<Game_Options> options;
  std::shared_ptr<Game_IconLog> icon_log;
  std::shared_ptr<Autolight_Settings> autolight;
};
