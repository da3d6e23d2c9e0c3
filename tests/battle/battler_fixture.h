#pragma once
// A battler with settable base stats, level and tags, and a database of 66 plain states that each
// test shapes as it needs. Links, tuning values, callbacks and the world start empty and are reset
// after every test.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "battle/battler_links.h"
#include "battle/game_battler.h"
#include "battle/token.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "harness/world_globals.h"
#include "state/game_temp.h"

namespace battler_fixture {

class TestBattler : public Game_Battler {
 public:
  TestBattler() = default;
  // A living battler with its maxima at hp and mp.
  static std::unique_ptr<TestBattler> Living() {
    auto battler = std::make_unique<TestBattler>();
    battler->recover_all();
    return battler;
  }

  int32_t get_level() const override { return level; }
  void set_level(int32_t value) override { level = value; }
  std::string get_loc_name() const override { return "Tester"; }
  std::vector<std::string> get_tags() const override { return tags; }
  const RPG::Weapon* get_weapon() const override { return nullptr; }
  int32_t get_base_mig() const override { return base[kMig]; }
  int32_t get_base_luk() const override { return base[kLuk]; }
  int32_t get_base_cha() const override { return base[kCha]; }
  int32_t get_base_ski() const override { return base[kSki]; }
  int32_t get_base_hea() const override { return base[kHea]; }
  int32_t get_base_cons() const override { return base[kCons]; }
  int32_t get_base_rfx() const override { return base[kRfx]; }
  int32_t get_base_agi() const override { return base[kAgi]; }
  int32_t element_ranks(int32_t) const override { return rank; }
  int32_t state_resist(int32_t) const override { return resist; }
  bool get_isActor() const override { return actor; }
  void add_hate(int32_t index, int32_t amount) override { hate.push_back({index, amount}); }
  void count_status_removed(bool resurrection) override { resurrections += resurrection ? 1 : 0; }

  std::array<int32_t, kStatCount> base{};
  int32_t level = 1;
  std::vector<std::string> tags;
  int32_t rank = 3;
  int32_t resist = 0;
  bool actor = false;
  std::vector<std::array<int32_t, 2>> hate;
  int32_t resurrections = 0;
};

class BattlerTest : public ::testing::Test {
 protected:
  static constexpr int32_t kStateCount = 66;

  void SetUp() override {
    for (int32_t id = 1; id <= kStateCount; ++id) {
      auto record = std::make_unique<RPG::State>();
      record->id = id;
      record->clear_removes = false;
      Globals::data_states.push_back(std::move(record));
    }
  }

  void TearDown() override {
    Globals::data_states.clear();
    Globals::data_skills.clear();
    Globals::data_particles.clear();
    Globals::data_particle_generators.clear();
    reset_battler_links();
    harness::ResetWorldGlobals();
    Game_Battler::hate_per_state_token_bad = Game_Battler::hate_per_state_token_good = 0;
    Game_Battler::death_callback = nullptr;
    Game_Battler::revive_callback = nullptr;
  }

  // Stand-ins for units and a sprite, which the battler only passes to its links: the links
  // compare them and never look inside.
  Game_Unit* UnitStandIn(int i = 0) { return reinterpret_cast<Game_Unit*>(&stand_ins_[i]); }
  Sprite_BattleCharacter* SpriteStandIn() { return reinterpret_cast<Sprite_BattleCharacter*>(&stand_ins_[2]); }

  static RPG::State& State(int32_t id) { return *Globals::data_states.at(static_cast<size_t>(id) - 1); }

  static void InBattle() {
    Globals::game_temp = std::make_shared<Game_Temp>();
    Globals::game_temp->set_in_battle(true);
  }

  // The powers of a state's tokens, oldest first.
  static std::vector<int32_t> Powers(const Game_Battler& battler, int32_t id) {
    std::vector<int32_t> powers;
    auto it = battler.state_tokens.find(id);
    if (it != battler.state_tokens.end()) {
      for (const auto& token : it->second) powers.push_back(token->power);
    }
    return powers;
  }

 private:
  std::array<int, 3> stand_ins_{};
};

}  // namespace battler_fixture
