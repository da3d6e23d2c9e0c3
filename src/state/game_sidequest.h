#pragma once
// One level of a side quest. The levels of a quest form a chain (next and previous); a level is
// available once every level before it was completed. The levels are built from the definition
// text when the game objects are created (sidequest_factory.h) and are not saved: the completed
// level of each chain lives in the party's unlocks.
#include <cstdint>
#include <string>
#include <vector>

#include "state/sidequest_objective.h"

class Game_Sidequest {
 public:
  Game_Sidequest(std::string name, std::string description, std::vector<Sidequest_Objective> objectives,
                 std::vector<Sidequest_Reward> rewards);

  // Links `other` after the last level of this chain, one level higher.
  void Chain(Game_Sidequest& other);
  // Whether the party completed exactly the levels before this one.
  bool get_isEnabled() const;
  // 0 .. 1: 1 when completed, 0 when not available, else the share of the objectives done; kills
  // asked for by earlier levels of the chain do not count again. A level that asks for nothing
  // is complete as soon as it is available.
  float getCompletion() const;

  std::vector<Sidequest_Objective> objectives;
  std::vector<Sidequest_Reward> rewards;
  // The chain's levels; owned by Globals::game_sidequests.
  Game_Sidequest* next = nullptr;
  Game_Sidequest* previous = nullptr;
  // The quest's key in the definition data, shared by all levels of the chain.
  std::string name;
  std::string description;
  int32_t level = 1;
  bool completed = false;
  // Position in Globals::game_sidequests.
  int32_t index = 0;
};
