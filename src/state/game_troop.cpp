#include "state/game_troop.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/globals.h"
#include "battle/game_enemy.h"
#include "data/troop.h"

Game_Troop::Game_Troop() = default;
Game_Troop::~Game_Troop() = default;

std::vector<Game_Battler*> Game_Troop::members() const {
  std::vector<Game_Battler*> list;
  list.reserve(enemies.size() + summons.size());
  for (const auto& enemy : enemies) list.push_back(enemy.get());
  for (const auto& summon : summons) list.push_back(summon.get());
  return list;
}

Game_Battler* Game_Troop::member(int32_t index) const {
  const std::vector<Game_Battler*> list = members();
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
}

int32_t Game_Troop::get_max_level() const {
  int32_t top = 0;
  for (Game_Battler* battler : members()) top = std::max(top, battler->get_level());
  return top;
}

void Game_Troop::clear() {
  enemies.clear();
  summons.clear();
  troop_id = 0;
}

void Game_Troop::setup(int32_t id) {
  clear();
  const auto& table = Globals::data_troops;
  if (id < 1 || static_cast<size_t>(id) > table.size() || !table[static_cast<size_t>(id) - 1]) {
    throw std::out_of_range("no troop record with id " + std::to_string(id));
  }
  troop_id = id;
  for (const RPG::Member& member : table[static_cast<size_t>(id) - 1]->members) {
    auto enemy = std::make_shared<Game_Enemy>(static_cast<int32_t>(enemies.size()), member.enemy_id, this);
    enemy->hidden = member.hidden;
    enemy->immortal = member.immortal;
    enemies.push_back(std::move(enemy));
  }
}
