#pragma once
// The state of the running game that is never saved: the scene to change to next, the common
// event to run next and whether a battle is running.
#include <cstdint>
#include <functional>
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
  // Asks for the name entry of an actor; no scene answers it yet, so the map only clears it.
  static constexpr const char* kNameInputSceneRequest = "nameinput";
  // Read by the battle scene: the battle ends at once.
  static constexpr const char* kAbortBattleSceneRequest = "abortbattle";
  // What a battle's end hands to the battle-result callback.
  enum BattleResult : int32_t { kBattleWon = 0, kBattleEscaped = 1, kBattleLost = 2 };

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
  // The actor whose name the next name entry asks for, and the most characters it takes.
  int32_t name_actor_id = 0;
  int32_t name_max_char = 0;
  // Told the result of the next battle's end; set by the event that asks for the battle. A new
  // battle request replaces it, so a request whose battle never started is not told later.
  std::function<void(int32_t)> battle_result_callback;
  // The battle's end: tells the callback, when there is one, and forgets it.
  void deliver_battle_result(int32_t result);

 private:
  std::string next_scene_;
  bool in_battle_ = false;
};
