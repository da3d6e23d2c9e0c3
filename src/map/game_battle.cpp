#include "map/game_battle.h"

#include "data/rpg_map.h"

Game_Battle::Game_Battle() = default;
Game_Battle::~Game_Battle() = default;
