#pragma once
// A battler with settable base stats, level and tags, and a database of 66 plain states that each
// test shapes as it needs. The battlers work with the rules of the fixture (units, perks and a
// listener that records what it is told); those, the tuning values and the temporary state start
// empty and are reset after every test.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "battle/battle_rules.h"
#include "battle/game_battler.h"
#include "battle/token.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "harness/world_globals.h"
#include "state/game_temp.h"
#include "state/game_unit.h"
#include "util/random.h"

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
  void add_hate(int32_t index_, int32_t amount) override { hate.push_back({index_, amount}); }
  void count_status_removed(bool resurrection) override { resurrections += resurrection ? 1 : 0; }
  std::vector<RPG::Enemy_Action> get_all_actions() const override { return actions; }
  void perform_collapse() override { collapse = get_dead(); }

  std::array<int32_t, kStatCount> base{};
  int32_t level = 1;
  std::vector<std::string> tags;
  int32_t rank = 3;
  int32_t resist = 0;
  bool actor = false;
  std::vector<std::array<int32_t, 2>> hate;
  int32_t resurrections = 0;
  std::vector<RPG::Enemy_Action> actions;
};

// A unit of the battlers a test lists, on a side of its choice.
class TestUnit : public Game_Unit {
 public:
  explicit TestUnit(Side unit_side = kPartySide) : side(unit_side) {}
  Side get_side() const override { return side; }
  std::vector<Game_Battler*> members() const override { return list; }
  Game_Battler* member(int32_t index) const override {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
  }
  int32_t get_max_level() const override { return 1; }

  Side side;
  std::vector<Game_Battler*> list;
};

// The world of one battle: units by side, whether a battle runs and is online, and the perks.
class TestProvider : public BattleProvider {
 public:
  Game_Unit* unit_of_side(int32_t side) override {
    return side == 0 || side == 1 ? units[static_cast<size_t>(side)] : nullptr;
  }
  bool in_battle() const override { return battle; }
  bool is_online_battle() const override { return online; }
  bool has_perk_effect(Game_Unit&, int32_t type) override { return contains(perk_effects, type); }
  void activate_perk_effect(Game_Unit&, int32_t type) override { activated.push_back(type); }
  bool perk_resists_state_removal(Game_Unit&, int32_t id) override { return contains(resisted_states, id); }
  int32_t perk_element_rate(Game_Unit&, int32_t rate) override { return rate + element_rate_change; }
  int32_t perk_skill_cost_change(Game_Unit&, const RPG::Skill&, bool own) override {
    return own ? own_cost_change : opposing_cost_change;
  }
  int32_t perk_resource_theft(Game_Unit&, int32_t) override { return resource_theft; }
  std::vector<int32_t> perk_effect_values(Game_Unit&, int32_t) override { return effect_values; }
  bool escape_allowed() const override { return escape; }

  std::array<Game_Unit*, 2> units{};
  bool battle = false;
  bool online = false;
  std::vector<int32_t> perk_effects;
  std::vector<int32_t> activated;
  std::vector<int32_t> resisted_states;
  int32_t element_rate_change = 0;
  int32_t own_cost_change = 0;
  int32_t opposing_cost_change = 0;
  int32_t resource_theft = 0;
  // The first parameters of the perk effect entries of any type asked for.
  std::vector<int32_t> effect_values;
  bool escape = false;

 private:
  static bool contains(const std::vector<int32_t>& list, int32_t value) {
    for (int32_t listed : list) {
      if (listed == value) return true;
    }
    return false;
  }
};

// Records what the rules tell.
class TestListener : public BattleListener {
 public:
  void battler_died(Game_Battler& b) override { died.push_back(&b); }
  void battler_revived(Game_Battler& b) override { revived.push_back(&b); }
  void death_booked(Game_Battler& b) override { booked.push_back(&b); }
  void show_battle_number(Game_Battler&, int32_t value, int32_t kind) override { numbers.push_back({value, kind}); }
  void add_state_particles(Game_Battler&, const RPG::Particle_Generator_Data&, const RPG::Particle_Data&,
                           int32_t id) override {
    particles_started.push_back(id);
  }
  void remove_state_particles(Game_Battler&, int32_t id) override { particles_stopped.push_back(id); }
  void common_event_called(int32_t id) override { common_events.push_back(id); }
  void battle_log_line(const std::string& line) override { log_lines.push_back(line); }
  bool takes_battle_log() const override { return true; }
  void enemy_turn_started(Game_Battler& b) override { enemy_turns.push_back(&b); }

  std::vector<Game_Battler*> died;
  std::vector<Game_Battler*> revived;
  std::vector<Game_Battler*> booked;
  std::vector<std::array<int32_t, 2>> numbers;
  std::vector<int32_t> particles_started;
  std::vector<int32_t> particles_stopped;
  std::vector<int32_t> common_events;
  std::vector<std::string> log_lines;
  std::vector<Game_Battler*> enemy_turns;
};

// A provider, a listener, a seeded generator and the rules that hand them over.
struct TestRules {
  TestProvider provider;
  TestListener listener;
  Random random{1};
  BattleRules rules{&provider, &listener, &random};
};

class BattlerTest : public ::testing::Test {
 protected:
  static constexpr int32_t kStateCount = 66;

  void SetUp() override {
    game_battle_rules() = world.rules;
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
    game_battle_rules() = BattleRules();
    harness::ResetWorldGlobals();
    Game_Battler::hate_per_state_token_bad = Game_Battler::hate_per_state_token_good = 0;
  }

  // A stand-in for a sprite, which the battler only checks for being there.
  Sprite_BattleCharacter* SpriteStandIn() { return reinterpret_cast<Sprite_BattleCharacter*>(&stand_in_); }

  static RPG::State& State(int32_t id) { return *Globals::data_states.at(static_cast<size_t>(id) - 1); }

  // A battle runs, for the rules and for the windows that read the temporary state.
  void InBattle() {
    world.provider.battle = true;
    Globals::game_temp = std::make_shared<Game_Temp>();
    Globals::game_temp->set_in_battle(true);
  }

  // The game's rules during the test: the party is `party` unless a test places other units.
  TestRules world;
  TestUnit party;
  TestProvider& provider() { return world.provider; }
  TestListener& told() { return world.listener; }
  // Puts the party on side 0.
  void WithParty() { world.provider.units[0] = &party; }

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
  int stand_in_ = 0;
};

}  // namespace battler_fixture
