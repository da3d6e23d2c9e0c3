#include "battle/game_enemy.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/game_options.h"
#include "app/globals.h"
#include "battle/battle_records.h"
#include "battle/battle_rules.h"
#include "data/sound_manager.h"
#include "battle/wrap32.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "util/ext_generic.h"

Game_Enemy::Game_Enemy(int32_t unit_index, int32_t id, Game_Unit* unit, bool troop_side) {
  if (troop_side) {
    side = 1;
  } else {
    set_friends_unit(unit);
  }
  initialize(unit_index, id);
}

void Game_Enemy::initialize(int32_t unit_index, int32_t id) {
  Game_Battler::initialize();
  set_index(unit_index);
  enemy_id = id;
  const RPG::Enemy& record = get_enemy();
  base_name = record.name;
  base_loc_name = record.display_name.empty() ? record.name : record.display_name;
  graphic_name = record.battler_name;
  graphic_param = record.stats[0];
  set_hp(get_maxhp());
  set_mp(record.no_initial_mp ? 0 : get_maxmp());
  cache_stats();
}

const RPG::Enemy& Game_Enemy::get_enemy() const {
  const auto& table = Globals::data_enemies;
  if (enemy_id < 1 || static_cast<size_t>(enemy_id) > table.size() || !table[static_cast<size_t>(enemy_id) - 1]) {
    throw std::out_of_range("no enemy record with id " + std::to_string(enemy_id));
  }
  return *table[static_cast<size_t>(enemy_id) - 1];
}

int32_t Game_Enemy::get_level() const { return Ext_Generic::truncate_to_int(get_enemy().level); }

bool Game_Enemy::get_hiddenHp() const { return get_enemy().hidden_hp; }

std::vector<std::string> Game_Enemy::get_tags() const { return get_enemy().tags; }

const RPG::Weapon* Game_Enemy::get_weapon() const {
  const int32_t id = get_enemy().weapon_id;
  return id >= 1 ? BattleRecords::find_weapon(id) : nullptr;
}

std::vector<int32_t> Game_Enemy::get_element_set() const {
  if (const RPG::Weapon* weapon = get_weapon()) return weapon->element_set;
  return {1};
}

int32_t Game_Enemy::element_ranks(int32_t element) const {
  const RPG::Table& table = get_enemy().element_ranks;
  if (element < 0 || element >= table.xsize()) return 3;
  return table.get(element, 0, 0);
}

int32_t Game_Enemy::state_resist(int32_t id) const {
  const std::vector<int32_t>& list = get_enemy().state_resist;
  return static_cast<int32_t>(std::count(list.begin(), list.end(), id));
}

std::vector<const RPG::Skill*> Game_Enemy::get_skills() const {
  std::vector<const RPG::Skill*> skills;
  for (const RPG::Enemy_Action& listed : get_enemy().actions) {
    if (listed.kind == 1) skills.push_back(&BattleRecords::skill(listed.skill_id));
  }
  return skills;
}

std::vector<RPG::Enemy_Action> Game_Enemy::get_all_actions() const { return get_enemy().actions; }

void Game_Enemy::perform_collapse() {
  if (!sprite || !get_dead() || !battle_provider(rules).in_battle()) return;
  collapse = true;
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_enemy_collapse();
  battle_listener(rules).sprite_collapsing(*this);
}

int32_t Game_Enemy::base_stat(int32_t stat) const { return get_enemy().stats[static_cast<size_t>(stat) + 1]; }

int32_t Game_Enemy::with_states(int32_t stat, int32_t modifier) const {
  return Wrap32::add(Wrap32::add(base_stat(stat), modifier), param_change_states(stat));
}

int32_t Game_Enemy::modifier_for(int32_t stat, int32_t value) const {
  return Wrap32::sub(Wrap32::sub(value, base_stat(stat)), param_change_states(stat));
}

int32_t Game_Enemy::scaled_max(int32_t stat) const {
  const int32_t difficulty = Globals::game_options ? Globals::game_options->get_Difficulty() : 0;
  const float growth = static_cast<float>(difficulty) * 0.25f + 1.0f;
  const double power = std::pow(2.0, static_cast<double>(static_cast<float>(base_stat(stat)) / 100.0f));
  return Ext_Generic::truncate_to_int((power * 50.0 - 40.0) * 5.0 * static_cast<double>(growth));
}

int32_t Game_Enemy::get_base_maxhp() const { return scaled_max(kHea); }
int32_t Game_Enemy::get_base_maxmp() const { return scaled_max(kCha); }
