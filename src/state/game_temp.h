#pragma once
// The state of the running game that is never saved: the scene to change to next, the common
// event to run next and whether a battle is running.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/audio_file.h"

class Game_Temp {
 public:
  // The scene-change request that ends a battle and returns to the map.
  static constexpr const char* kMapSceneRequest = "map";
  static constexpr const char* kMenuSceneRequest = "menu";
  static constexpr const char* kGameOverSceneRequest = "gameover";

  // The next scene's request key; empty for none. The scene on top turns it into a scene change.
  const std::string& get_next_scene() const { return next_scene_; }
  void set_next_scene(std::string key) { next_scene_ = std::move(key); }

  bool get_in_battle() const { return in_battle_; }
  // Also makes the battle map (on true) or the map (on false) the set the characters live on.
  void set_in_battle(bool value);

  // There is no multiplayer mode: always false, and setting it does nothing.
  bool get_isMultiplayer() const { return false; }
  void set_isMultiplayer(bool) {}

  // Back to the state of a new object.
  void initialize();

  // Variable 10 of Globals::game_variables, or 1 when it is not stored or not positive.
  static int32_t get_episode();

  // The id of a common event to run next; 0 for none. The map's interpreter runs and clears it.
  int32_t reserved_common_event = 0;
  // A menu call is pending; an event starting in the same frame cancels it.
  bool menu_calling = false;
  // The map's music and ambience when a battle started, for the return to the map.
  std::optional<RPG::BGM> map_bgm;
  std::optional<RPG::BGS> map_bgs;
  // The slot the save screen saved to or loaded from last.
  int32_t last_file_index = 0;
  // The goods of the next shop, in order: (kind, database id); kind 0 item, 1 weapon, 2 armour,
  // 3 skill.
  std::vector<std::pair<int32_t, int32_t>> shop_goods;
  // The next shop only sells to the party.
  bool shop_purchase_only = false;

 private:
  std::string next_scene_;
  bool in_battle_ = false;
};
