#pragma once
// The battle-background map: the map a battle is fought on, with its own screen and events. While
// a battle runs it is the set the characters live on. Built as far as the battle needs it now; its
// set-up from the battle map's record comes with the battle commands.
#include <memory>

#include "map/game_set.h"

namespace RPG {
class Map;
}

class Game_Battle : public Game_Set {
 public:
  Game_Battle();
  ~Game_Battle() override;

  RPG::Map* get_map() const override { return map.get(); }

  // The battle map's record; null before a set-up.
  std::unique_ptr<RPG::Map> map;
};
