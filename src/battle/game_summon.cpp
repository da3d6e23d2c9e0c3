/*
 * Builds a battler around an enemy record it owns, either cloned from a given record or filled in
 * from a living battler. Both constructors finish the record's stats first, then join the unit,
 * cache the stats and fill hp. Afterwards the base class answers from that record, while the level
 * follows the summoner if there is one.
 */
#include "battle/game_summon.h"

#include <cstdio>

#include "app/globals.h"
#include "battle/battle_rules.h"
#include "battle/wrap32.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/sound_manager.h"
#include "data/usable_item.h"
#include "state/game_actor.h"
#include "state/game_unit.h"
#include "util/ext_generic.h"

// The record is cloned because `increase_stats` writes into it, and the caller's record must stay
// as it was.
Game_Summon::Game_Summon(const RPG::Enemy& record, Game_Battler* summoner_, Game_Unit* unit)
    : enemy(record.binary_clone()), summoner(summoner_) {
  loc_name = enemy->display_name.empty() ? enemy->name : enemy->display_name;
  graphic_name = enemy->battler_name;
  graphic_param = enemy->stats[0];
  if (summoner) {
    set_friends_unit(summoner->get_friends_unit());
    increase_stats(*summoner);
  } else {
    set_friends_unit(unit);
    // A highest level of 10 adds 20 to each stat.
    if (unit) increase_stats(Wrap32::mul(2, unit->get_max_level()));
  }
  // Comes after the raise, so that the cache and the hp and mp filled from the maxima rest on the
  // final stats.
  cache_stats();
  set_hp(get_maxhp());
  set_mp(get_maxmp());
}

Game_Summon::Game_Summon(const Game_Battler& source, Game_Unit* unit) : enemy(std::make_unique<RPG::Enemy>()) {
  RPG::Enemy& record = *enemy;
  record.id = kCopyRecordId;
  for (int32_t stat = 0; stat < kStatCount; ++stat) {
    // The states' part is taken out because the base class adds the copy's own on reading: a
    // current 25 with 5 from states is stored as 20.
    record.stats[static_cast<size_t>(stat) + 1] = Wrap32::sub(source.GetChar(stat), source.param_change_states(stat));
  }
  record.stats[0] = source.graphic_param;
  record.battler_name = source.graphic_name;
  record.level = static_cast<float>(source.get_level());
  record.name = source.get_name();
  record.tags = source.get_tags();
  const RPG::Weapon* weapon = source.get_weapon();
  // Id 0 makes the copy unarmed in `get_weapon`.
  record.weapon_id = weapon ? weapon->id : 0;
  for (const RPG::Skill* skill : source.get_skills()) {
    if (!skill) continue;
    RPG::Enemy_Action use;
    // Kind 1 marks a skill action, the only kind the base class lists skills from.
    use.kind = 1;
    use.skill_id = skill->id;
    record.actions.push_back(use);
  }
  record.display_name = copy_display_name(source);
  loc_name = copy_shown_name(record.display_name);
  graphic_name = record.battler_name;
  graphic_param = record.stats[0];
  set_friends_unit(unit);
  cache_stats();
  set_hp(get_maxhp());
  set_mp(0);
}

// Defined here, where `RPG::Enemy` is a complete type, as the `unique_ptr` needs to delete it.
Game_Summon::~Game_Summon() = default;

std::string Game_Summon::copy_display_name(const Game_Battler& source) {
  if (const auto* actor = dynamic_cast<const Game_Actor*>(&source)) {
    char digits[16];
    // Class 7 gives "007"; an id with more digits keeps them all, and 16 characters hold any
    // 32-bit number.
    std::snprintf(digits, sizeof digits, "%0*d", kCopyNameDigits, actor->get_class_id());
    return std::string(kCopyNamePrefix) + digits;
  }
  return source.graphic_name.empty() ? source.get_name() : source.graphic_name;
}

std::string Game_Summon::copy_shown_name(const std::string& fallback) {
  // Every copy is shown under the name of one database enemy; a database without it (a small or
  // a broken one) shows the copy's own name instead.
  const auto& table = Globals::data_enemies;
  // Ids count from 1 and slots from 0, so record 101 sits in slot 100.
  const auto slot = static_cast<size_t>(kCopyNameRecordId) - 1;
  if (slot >= table.size() || !table[slot]) return fallback;
  const RPG::Enemy& named = *table[slot];
  return named.display_name.empty() ? named.name : named.display_name;
}

void Game_Summon::increase_stats(int32_t n) {
  for (int32_t stat = 0; stat < kStatCount; ++stat) {
    // Slot 0 is skipped because it holds the graphic parameter. The caller has to run
    // `cache_stats` afterwards, as the constructor does.
    int32_t& value = enemy->stats[static_cast<size_t>(stat) + 1];
    value = Wrap32::add(value, n);
  }
}

void Game_Summon::increase_stats(const Game_Battler& b) {
  for (int32_t stat = 0; stat < kStatCount; ++stat) {
    int32_t& value = enemy->stats[static_cast<size_t>(stat) + 1];
    value = Wrap32::add(value, b.GetChar(stat));
  }
}

// Reads through the unowned summoner, which must therefore outlive the summon.
int32_t Game_Summon::get_level() const {
  if (summoner) return summoner->get_level();
  return enemy ? enemy->level_int() : 1;
}

std::string Game_Summon::get_name() const { return enemy->display_name.empty() ? enemy->name : enemy->display_name; }

void Game_Summon::perform_collapse() {
  if (!get_dead() || !battle_provider_of(rules).in_battle()) return;
  collapse = true;
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_enemy_collapse();
  // The collapse is flagged and its sound played even without a sprite; only the listener's call
  // depends on one.
  if (sprite) battle_listener_of(rules).sprite_collapsing(*this);
}
