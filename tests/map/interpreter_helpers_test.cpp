// The subjects that actor, enemy and battler parameters name, on the sample party and a troop
// that has called a summon; and the screen the screen commands act on.
#include <memory>
#include <string>
#include <vector>

#include "interpreter_data_fixture.h"
#include "map/game_map.h"

namespace interpreter_test {
namespace {

// The test troop, with its summons after its own members as a unit lists them.
class TroopWithSummons : public TestTroop {
 public:
  std::vector<Game_Battler*> members() const override {
    std::vector<Game_Battler*> list = TestTroop::members();
    for (const auto& summon : summons) list.push_back(summon.get());
    return list;
  }
};

// The actor ids of the named battlers (the test troop's enemies are sample actors too).
template <class T>
std::vector<int32_t> Ids(const std::vector<T*>& battlers) {
  std::vector<int32_t> ids;
  for (T* battler : battlers) ids.push_back(battler->get_actor()->get_id());
  return ids;
}

class InterpreterHelpersTest : public InterpreterWorldTest {
 protected:
  void SetUp() override {
    InterpreterWorldTest::SetUp();
    troop = std::make_unique<TroopWithSummons>();
    troops.unit = troop.get();
    // The sample database has actors 1 to 3 only: the summons are further copies of them.
    troop->summons.push_back(std::make_shared<Game_Actor>(3));
    party().summons.push_back(std::make_shared<Game_Actor>(1));
    ASSERT_EQ(Ids(party().get_actor_members()), (std::vector<int32_t>{1, 2, 3}));
  }
};

TEST_F(InterpreterHelpersTest, ActorAndEnemyParametersNameMembersOfTheirKindOnly) {
  struct Case {
    const char* what;
    std::vector<int32_t> got;
    std::vector<int32_t> expected;
  };
  for (const Case& c : {
           Case{"id 0: every actor of the party", Ids(Game_Interpreter::iterate_actor_id(0)), {1, 2, 3}},
           Case{"actor 2", Ids(Game_Interpreter::iterate_actor_id(2)), {2}},
           Case{"an id the database has no actor for", Ids(Game_Interpreter::iterate_actor_id(4)), {}},
           Case{"place -1: every actor of the party", Ids(Game_Interpreter::iterate_actor_index(-1)), {1, 2, 3}},
           Case{"place 1", Ids(Game_Interpreter::iterate_actor_index(1)), {2}},
           Case{"the summon's place", Ids(Game_Interpreter::iterate_actor_index(3)), {}},
           Case{"a place past the members", Ids(Game_Interpreter::iterate_actor_index(8)), {}},
           Case{"another negative place", Ids(Game_Interpreter::iterate_actor_index(-2)), {}},
           Case{"every enemy, without the summon", Ids(Game_Interpreter::iterate_enemy_index(-1)), {1, 2}},
           Case{"enemy place 1", Ids(Game_Interpreter::iterate_enemy_index(1)), {2}},
           Case{"the troop summon's place", Ids(Game_Interpreter::iterate_enemy_index(2)), {}},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.expected);
  }
  troops.unit = nullptr;
  EXPECT_TRUE(Game_Interpreter::iterate_enemy_index(-1).empty()) << "no troop, no enemies";
}

TEST_F(InterpreterHelpersTest, BattlersAreNamedOnlyInBattleAndByKind) {
  EXPECT_TRUE(Game_Interpreter::iterate_battler(0, -1).empty());
  EXPECT_TRUE(Game_Interpreter::iterate_battler(1, -1).empty());
  Globals::game_temp->set_in_battle(true);
  const std::vector<Game_Battler*> enemies = Game_Interpreter::iterate_battler(0, -1);
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies[0], troop->enemies[0].get());
  EXPECT_EQ(Ids(Game_Interpreter::iterate_battler(1, 2)), (std::vector<int32_t>{3}));
  EXPECT_EQ(Ids(Game_Interpreter::iterate_battler(5, -1)), (std::vector<int32_t>{1, 2, 3}));
  // Without the game's troop the map's screen serves in battle too.
  ASSERT_FALSE(Globals::game_troop);
  EXPECT_EQ(&Game_Interpreter::get_screen(), Globals::game_map->screen.get());
}

}  // namespace
}  // namespace interpreter_test
