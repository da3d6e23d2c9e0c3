/*
 * Extends the world fixture for troop tests. SetUp lets the base build its database first, then
 * adds enemies and items and creates the troop; TearDown puts the static online flags back before
 * the base clears the rest. Tests describe members with Member, pass them to AddTroop and use the
 * id it returns.
 */
#pragma once
// The world of the party tests plus enemies 1 to 120 (enemy n named "enemy n"), items 1 to 5 and
// a troop table the test fills; the game's troop, fresh; online battles off afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/opponent_records.h"
#include "battle/game_enemy.h"
#include "data/enemy.h"
#include "data/troop.h"
#include "data/usable_item.h"
#include "online/net_public_data.h"
#include "state/game_troop.h"
#include "world_fixture.h"

class TroopFixture : public WorldFixture {
 protected:
  static constexpr int32_t kEnemies = 120;

  void SetUp() override {
    WorldFixture::SetUp();
    for (int32_t id = 1; id <= kEnemies; ++id) {
      auto enemy = std::make_unique<RPG::Enemy>();
      enemy->id = id;
      enemy->name = "enemy " + std::to_string(id);
      enemy->battler_name = "battler" + std::to_string(id);
      Globals::data_enemies.push_back(std::move(enemy));
    }
    for (int32_t id = 1; id <= 5; ++id) {
      auto item = std::make_unique<RPG::Item>("item" + std::to_string(id), id);
      item->id = id;
      Globals::data_items.push_back(std::move(item));
    }
    // The fixed seed makes the draws repeat from run to run, apart from the shared generator that
    // the base seeds with 7.
    Globals::presentation_random = std::make_unique<Random>(11);
    Globals::game_troop = std::make_shared<Game_Troop>();
    register_world_troop();
  }

  void TearDown() override {
    // These flags are static and outlive the fixture, so a value set by one test would reach the
    // next.
    Game_Troop::online_ranked = false;
    Game_Troop::online_challenge = false;
    Net_PublicData::public_data_error = false;
    Net_PublicData::pending_challenge = false;
    OpponentRecords::downloaded().clear();
    // The items from SetUp are not cleared here because the base TearDown empties data_items.
    Globals::data_enemies.clear();
    Globals::data_troops.clear();
    WorldFixture::TearDown();
  }

  Game_Troop& troop() { return *Globals::game_troop; }

  // Ids run from 1 to kEnemies: enemy 1 lies at index 0, enemy 120 at index 119.
  RPG::Enemy& enemy_record(int32_t id) { return *Globals::data_enemies[static_cast<size_t>(id) - 1]; }

  static RPG::Member Member(int32_t enemy_id, int32_t x, int32_t y, bool hidden = false) {
    RPG::Member member;
    member.enemy_id = enemy_id;
    member.x = x;
    member.y = y;
    member.hidden = hidden;
    return member;
  }

  // A database troop with these members and pages; returns its id.
  int32_t AddTroop(std::vector<RPG::Member> members, std::vector<RPG::Page> pages = {}) {
    auto record = std::make_unique<RPG::Troop>();
    // The id is one more than the size before the push, which equals the size returned after it:
    // the first troop gets 1.
    record->id = static_cast<int32_t>(Globals::data_troops.size()) + 1;
    record->members = std::move(members);
    record->pages = std::move(pages);
    Globals::data_troops.push_back(std::move(record));
    return static_cast<int32_t>(Globals::data_troops.size());
  }
};
