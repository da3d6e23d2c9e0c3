/*
 * Prepares the world, then a passage table, the map and finally the player, and hands out
 * references into those globals. A derived fixture has to run this SetUp before its own work,
 * because the accessors dereference the globals unchecked.
 */
#pragma once
// The world fixture with a blank 20 x 15 map and a player on it, for the party's followers.
#include <memory>

#include "data/rpg_map.h"
#include "data/short_table.h"
#include "map/game_follower.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "world_fixture.h"

class PartyMapFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Globals::data_system->passages.emplace_back(8000);
    Globals::game_map = std::make_shared<Game_Map>();
    // Both globals share one map object.
    Globals::game_set = Globals::game_map;
    auto blank = std::make_shared<RPG::Map>(20, 15);
    blank->DigestParameters();
    Globals::game_map->setup(1, blank);
    Globals::game_player = std::make_shared<Game_Player>();
  }
  Game_Party& party() { return *Globals::game_party; }
  Game_Player& player() { return *Globals::game_player; }
  // An index without a follower throws.
  Game_Follower& follower(size_t k) { return *party().followers.at(k); }
  void AddAll(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) party().add_actor(id);
  }
};
