// Game data commands: switch and variable ranges with their ceiling, every
// variable operand and operation with 32-bit wrap, self switches, the timer,
// gold and items, party members and the system settings.
#include <climits>
#include <functional>
#include <set>
#include <string>

#include "data/audio_file.h"
#include "interpreter_data_fixture.h"
#include "map/game_player.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "state/party_stats.h"
#include "typed_command.h"
#include "util/clock.h"

namespace interpreter_test {
namespace {

using Params = std::vector<RPG::ParameterValue>;

constexpr int32_t kTarget = 20;  // the variable the operand cases write

class InterpreterDataTest : public InterpreterWorldTest {
 protected:
  // Control variables: kTarget, set (operation 0) to an operand of `kind` with
  // values a and b.
  int32_t Operand(int32_t kind, int32_t a, int32_t b = 0) {
    Run({Cmd(122, 0, {kTarget, kTarget, 0, kind, a, b})}, kChest);
    return variables().get_Item(kTarget);
  }
};

TEST_F(InterpreterDataTest, SwitchRangesStopAtTheLastSwitch) {
  map().need_refresh = false;
  Run({Cmd(121, 0, {4999, 5002, 0}), Cmd(121, 0, {10, 12, 0}), Cmd(121, 0, {11, 11, 1})});
  for (int32_t id : {4999, 5000, 10, 12}) EXPECT_TRUE(switches().get_Item(id)) << id;
  for (int32_t id : {5001, 5002}) EXPECT_FALSE(switches().contains(id)) << id;
  EXPECT_TRUE(switches().contains(11));
  EXPECT_FALSE(switches().get_Item(11));
  EXPECT_TRUE(map().need_refresh);
}

TEST_F(InterpreterDataTest, EveryOperandKindGivesItsValue) {
  variables().set_Item(8, 42);
  party().items[kPotion] = 4;
  party().gold = 120;
  party().steps = 33;
  system().timer = 600;
  system().save_count = 9;
  Game_Actor& aren = actor(1);
  aren.set_level(3);
  aren.exp = 250;
  aren.maxhp_plus = 5;
  aren.hp = 17;
  troop->enemies[1]->mp = 6;
  player().moveto(4, 9);
  player().direction = 8;
  Event(kChest).direction = 6;
  const struct {
    const char* name;
    int32_t kind, a, b, expected;
  } cases[] = {
      {"constant", 0, -15, 0, -15},
      {"variable", 1, 8, 0, 42},
      {"variable never set", 1, 9, 0, 0},
      {"item count", 3, kPotion, 0, 4},
      {"actor level", 4, 1, 0, 3},
      {"actor experience", 4, 1, 1, 250},
      {"actor hp", 4, 1, 2, 17},
      {"actor maximum hp", 4, 1, 4, aren.get_base_maxhp() + 5},
      {"actor maximum mp", 4, 1, 5, aren.get_base_maxmp()},
      {"actor might", 4, 1, 6, aren.get_mig()},
      {"actor constitution", 4, 1, 7, aren.get_cons()},
      {"actor charisma", 4, 1, 8, aren.get_cha()},
      {"actor agility", 4, 1, 9, aren.get_agi()},
      {"actor field 10", 4, 1, 10, 0},
      {"actor the database lacks", 4, 49, 0, 0},
      {"enemy mp", 5, 1, 1, 6},
      {"enemy agility", 5, 1, 7, troop->enemies[1]->get_agi()},
      {"enemy past the troop", 5, 2, 0, 0},
      {"player x", 6, -1, 0, 4},
      {"player y", 6, -1, 1, 9},
      {"player direction", 6, -1, 2, 8},
      {"player screen x", 6, -1, 3, player().get_screen_x()},
      {"player screen y", 6, -1, 4, player().get_screen_y()},
      {"this event's direction", 6, 0, 2, 6},
      {"character field 5", 6, -1, 5, 0},
      {"character that is not there", 6, 77, 0, 0},
      {"map id", 7, 0, 0, map_test::kTown},
      {"party size", 7, 1, 0, 3},
      {"gold", 7, 2, 0, 120},
      {"steps", 7, 3, 0, 33},
      {"timer seconds", 7, 5, 0, 10},
      {"save count", 7, 6, 0, 9},
      {"game data 7", 7, 7, 0, 0},
      {"kind 8", 8, 1, 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Operand(c.kind, c.a, c.b), c.expected) << c.name;
  Common::Time::systemClock().Update();
  EXPECT_EQ(Operand(7, 4, 0), Globals::getTotalTimeSeconds());
  EXPECT_EQ(TakeReports(), 0);
}

TEST_F(InterpreterDataTest, OperationsWrapAt32BitsAndNeverDivideByZero) {
  const struct {
    int32_t operation, old, value, expected;
  } cases[] = {
      {0, 5, -3, -3},
      {1, INT_MAX, 1, INT_MIN},
      {2, INT_MIN, 1, INT_MAX},
      {3, 65536, 65536, 0},
      {3, -7, 6, -42},
      {4, 7, -2, -3},
      {4, INT_MIN, -1, INT_MIN},
      {4, 9, 0, 9},
      {5, -7, 3, -1},
      {5, 7, -3, 1},
      {5, INT_MIN, -1, 0},
      {5, 9, 0, 9},
      {6, 9, 4, 9},
  };
  for (const auto& c : cases) {
    variables().set_Item(kTarget, c.old);
    Run({Cmd(122, 0, {kTarget, kTarget, c.operation, 0, c.value})});
    EXPECT_EQ(variables().get_Item(kTarget), c.expected) << c.operation << " " << c.old << " " << c.value;
  }
  // The operand is worked out once, before the range changes: here it is
  // variable 21 itself.
  variables().set_Item(21, 2);
  Run({Cmd(122, 0, {21, 23, 1, 1, 21})});
  EXPECT_EQ(variables().get_Item(21), 4);
  EXPECT_EQ(variables().get_Item(23), 2);
}

TEST_F(InterpreterDataTest, RandomOperandsStayInTheirRange) {
  std::set<int32_t> seen;
  for (int i = 0; i < 200; ++i) seen.insert(Operand(2, -1, 2));
  EXPECT_EQ(seen, (std::set<int32_t>{-1, 0, 1, 2}));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Operand(2, 5, 5), 5);
  EXPECT_EQ(Operand(2, 6, 5), 0);
  // The whole 32-bit range counts 2^32, which wraps to 0 values: the result is
  // 0.
  EXPECT_EQ(Operand(2, INT_MIN, INT_MAX), 0);
}

TEST_F(InterpreterDataTest, VariableRangesStopAtTheLastVariable) {
  Run({Cmd(122, 0, {4998, 5003, 1, 0, 7}), Cmd(122, 0, {5001, 5001, 0, 0, 1})});
  for (int32_t id : {4998, 4999, 5000}) EXPECT_EQ(variables().get_Item(id), 7) << id;
  for (int32_t id : {5001, 5002, 5003}) EXPECT_FALSE(variables().contains(id)) << id;
  EXPECT_EQ(TakeReports(), 0);
}

TEST_F(InterpreterDataTest, SelfSwitchesBelongToTheEventThatStartedTheList) {
  Game_Event& chest = Event(kChest);
  chest.self_switch_cache = {};
  Run({Cmd(123, 0, {std::string("A"), 0}), Cmd(123, 0, {std::string("C"), 0}), Cmd(123, 0, {std::string("C"), 1})},
      kChest);
  const auto& store = *Globals::game_self_switches;
  EXPECT_TRUE(store.getData(SelfSwitchKey(map_test::kTown, kChest, u'A')));
  EXPECT_FALSE(store.getData(SelfSwitchKey(map_test::kTown, kChest, u'C')));
  EXPECT_TRUE(chest.self_switch_cache[4]);
  EXPECT_FALSE(chest.self_switch_cache[6]);

  // A common event has no self switches of its own, but the map is still
  // refreshed.
  const size_t stored = store.entries().size();
  map().need_refresh = false;
  Run({Cmd(123, 0, {std::string("B"), 0})});
  EXPECT_EQ(store.entries().size(), stored);
  EXPECT_TRUE(map().need_refresh);
}

TEST_F(InterpreterDataTest, TheTimerCountsFramesOfTheFrameRate) {
  Run({Cmd(124, 0, {0, 10})});
  EXPECT_EQ(system().timer, 600);
  EXPECT_TRUE(system().timer_working);
  Run({Cmd(124, 0, {1})});
  EXPECT_FALSE(system().timer_working);
  EXPECT_EQ(system().timer, 600);
}

TEST_F(InterpreterDataTest, GoldItemsWeaponsAndArmoursChangeHands) {
  party().gold = 100;
  variables().set_Item(8, 30);
  party().weapons[2] = 5;
  party().armors[1] = 5;
  const int32_t obtained = party().party_stats->get_items_obtained();
  map().need_refresh = false;
  // Lose the gold of variable 8; gain 3 potions, lose 1; lose 2 of weapon 2 and 3 of armour 1.
  Run({Cmd(125, 0, {1, 1, 8}), Cmd(126, 0, {kPotion, 0, 0, 3}), Cmd(126, 0, {kPotion, 1, 0, 1}),
       Typed(127, {2, 1, 0, 2, false}), Typed(128, {1, 1, 0, 3, false})});
  EXPECT_EQ(party().gold, 70);
  EXPECT_EQ(party().items[kPotion], 2);
  EXPECT_EQ(party().weapons[2], 3);
  EXPECT_EQ(party().armors[1], 2);
  EXPECT_TRUE(map().need_refresh);
  // Gained weapons and armours count too (a gain may put them on at once).
  Run({Typed(127, {1, 0, 0, 2, false}), Typed(128, {2, 0, 0, 1, false})});
  EXPECT_EQ(party().party_stats->get_items_obtained(), obtained + 6);

  // An item the database does not have is reported and changes nothing.
  Run({Cmd(126, 0, {999, 0, 0, 1}), Typed(127, {2, 0, 0, 1})});
  EXPECT_EQ(TakeReports(), 2);
  EXPECT_EQ(party().weapons[2], 3);
}

TEST_F(InterpreterDataTest, GoldAndItemsGoNowhereWhileThereIsNoParty) {
  // A map's events can run before a game has a party: its gold and items change nothing.
  Globals::game_party.reset();
  Run({Cmd(125, 0, {0, 0, 50}), Cmd(126, 0, {kPotion, 0, 0, 1}), Typed(127, {1, 0, 0, 1, false}),
       Typed(128, {1, 0, 0, 1, false})});
  EXPECT_FALSE(Globals::game_party);
  EXPECT_EQ(TakeReports(), 0);
}

TEST_F(InterpreterDataTest, PartyMembersJoinAndLeave) {
  Run({Cmd(129, 0, {2, 1, 0})});
  EXPECT_EQ(party().actors, (std::vector<int32_t>{1, 3}));
  actor(2).set_name("Renamed");
  Run({Cmd(129, 0, {2, 0, 0})});
  EXPECT_EQ(party().actors, (std::vector<int32_t>{1, 3, 2}));
  EXPECT_EQ(actor(2).get_name(), "Renamed");
  // Joining again with set-up restores the database's actor; one already in the
  // party stays put.
  Run({Cmd(129, 0, {2, 0, 1})});
  EXPECT_EQ(party().actors, (std::vector<int32_t>{1, 3, 2}));
  EXPECT_EQ(actor(2).get_name(), Globals::data_actors[1]->name);
  // An actor the database lacks is left alone.
  map().need_refresh = false;
  Run({Cmd(129, 0, {49, 0, 0})});
  EXPECT_EQ(party().actors.size(), 3u);
  EXPECT_FALSE(map().need_refresh);
  EXPECT_EQ(TakeReports(), 0);
}

TEST_F(InterpreterDataTest, SystemSettingsFollowTheirFlags) {
  Run({Typed(132, {RPG::BGM("boss", 80)}), Typed(133, {RPG::ME("victory", 70)}), Cmd(134, 0, {0}), Cmd(135, 0, {0}),
       Cmd(136, 0, {0})});
  ASSERT_TRUE(system().get_battle_bgm().has_value());
  EXPECT_EQ(system().get_battle_bgm()->name, "boss");
  EXPECT_EQ(Game_System::get_battle_end_me()->name, "victory");
  EXPECT_TRUE(system().save_disabled);
  EXPECT_TRUE(system().menu_disabled);
  EXPECT_TRUE(system().encounter_disabled);
  Run({Cmd(134, 0, {1}), Cmd(135, 0, {2}), Cmd(136, 0, {1})});
  EXPECT_FALSE(system().save_disabled);
  EXPECT_FALSE(system().menu_disabled);
  EXPECT_FALSE(system().encounter_disabled);

  // A jingle where music belongs is reported.
  Run({Typed(132, {RPG::ME("victory", 70)})});
  EXPECT_EQ(TakeReports(), 1);
}

}  // namespace
}  // namespace interpreter_test
