#pragma once
// The interpreter fixture on the sample town with the sample database (actors,
// classes, skills, items, weapons, armours, states, common events), the sample
// party, and a troop of two battlers for the enemy conditions and operands.
// Runs one list to its end in a single update.
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_rules.h"
#include "data/actor.h"
#include "data/class.h"
#include "data/equip.h"
#include "data/state.h"
#include "data/system.h"
#include "data/usable_item.h"
#include "data/xna_extensions.h"
#include "harness/test_troops.h"
#include "interpreter_fixture.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_classes.h"
#include "state/game_unit.h"
#include "state/world_battle_provider.h"

namespace interpreter_test {

// Item 7, a potion.
inline constexpr int32_t kPotion = 7;

// Two sample actors standing in for enemies.
class TestTroop : public Game_Unit {
 public:
  TestTroop() {
    for (int32_t id : {1, 2}) enemies.push_back(std::make_unique<Game_Actor>(id));
  }
  Side get_side() const override { return kTroopSide; }
  std::vector<Game_Battler*> members() const override {
    std::vector<Game_Battler*> list;
    for (const auto& enemy : enemies) list.push_back(enemy.get());
    return list;
  }
  Game_Battler* member(int32_t index) const override { return members().at(static_cast<size_t>(index)); }
  int32_t get_max_level() const override { return 1; }

  std::vector<std::unique_ptr<Game_Actor>> enemies;
};

class InterpreterWorldTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    auto passages = std::move(Globals::data_system->passages);
    Globals::data_system =
        std::make_unique<RPG::System>(XnaExtensions::Content_Load_Binary1<RPG::System>("data/System"));
    Globals::data_system->passages = std::move(passages);
    Globals::data_actors = XnaExtensions::Content_Load_Binary_KR<RPG::Actor>("data/Actors");
    Globals::data_classes = XnaExtensions::Content_Load_Binary_KR<RPG::Class>("data/Classes");
    Globals::data_skills = XnaExtensions::Content_Load_Binary_KR<RPG::Skill>("data/Skills");
    Globals::data_items = XnaExtensions::Content_Load_Binary_KR<RPG::Item>("data/Items");
    Globals::data_weapons = XnaExtensions::Content_Load_Binary_KR<RPG::Weapon>("data/Weapons");
    Globals::data_armors = XnaExtensions::Content_Load_Binary_KR<RPG::Armor>("data/Armors");
    Globals::data_states = XnaExtensions::Content_Load_Binary_KR<RPG::State>("data/States");
    Globals::data_common_events = XnaExtensions::Content_Load_Binary_KR<RPG::CommonEvent>("data/CommonEvents");
    for (auto& event : Globals::data_common_events)
      if (event) event->DigestParameters();
    NewGame();
  }
  void TearDown() override {
    troops.unit = nullptr;
    troop.reset();
    game_battle_rules() = BattleRules();
    Globals::game_actors.reset();
    Globals::game_classes.reset();
    Globals::data_states.clear();
    Globals::data_armors.clear();
    Globals::data_weapons.clear();
    Globals::data_items.clear();
    Globals::data_skills.clear();
    Globals::data_classes.clear();
    Globals::data_actors.clear();
    InterpreterTest::TearDown();
  }

  // Fresh game state on the same database: switches, variables, self switches, the system
  // state, the actors and their classes, the starting party, the troop and the town.
  void NewGame() {
    Globals::game_switches = std::make_shared<Game_Switches>();
    Globals::game_variables = std::make_shared<Game_Variables>();
    Globals::game_self_switches = std::make_shared<Game_SelfSwitches>();
    Globals::game_system = std::make_shared<Game_System>();
    Globals::game_classes = std::make_shared<Game_Classes>();
    Globals::game_actors = std::make_shared<Game_Actors>();
    Globals::game_party = std::make_shared<Game_Party>();
    register_world_battle_rules();
    Globals::game_party->setup_starting_members();
    troop = std::make_unique<TestTroop>();
    troops.unit = troop.get();
    Globals::game_player = std::make_shared<Game_Player>();
    Setup(map_test::kTown);
  }

  // Runs the list (as map event `event_id`) for one update.
  void Run(std::vector<RPG::EventCommand> commands, int32_t event_id = 0) {
    interpreter.setup(List(std::move(commands)), event_id);
    interpreter.update();
  }

  Game_Party& party() { return *Globals::game_party; }
  Game_Actor& actor(int32_t id) { return *Globals::game_actors->get_Item(id); }
  Game_Variables& variables() { return *Globals::game_variables; }
  Game_Switches& switches() { return *Globals::game_switches; }
  Game_System& system() { return *Globals::game_system; }

  Game_Interpreter interpreter;
  std::unique_ptr<TestTroop> troop;
  // The world's troop is `troop`; a test that replaces it points this at the new one.
  TestTroops troops;
};

}  // namespace interpreter_test
