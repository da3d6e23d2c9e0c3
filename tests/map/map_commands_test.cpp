// Map and character commands on the sample town: transfers, vehicle and event locations, scrolling,
// move routes with their wait, boarding, transparency, animations, balloons and erasing events.
#include "data/move_route.h"
#include "interpreter_fixture.h"
#include "map/game_vehicle.h"
#include "online/net_public_data.h"
#include "typed_command.h"

namespace interpreter_test {
namespace {

using map_test::kTown;

// Event ids in the sample town. The elder starts on tile (8, 12) and the child on (12, 14), which
// the location test below relies on.
constexpr int32_t kElder = 1, kChild = 2;

// Drives the map's own interpreter with short command lists. Run gives a list a single update, so
// a counter still at 0 afterwards shows that a command before it holds the list; further updates
// then show when it lets go.
class MapCommands : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    Setup(kTown);
    // Later tests count from this tile: two steps right end at x 22, and a boat placed at (21, 16)
    // is directly in front of a player facing right.
    player().moveto(20, 16);
  }

  // Runs `commands` in the map's interpreter on behalf of event `event_id`, for one update.
  void Run(std::vector<RPG::EventCommand> commands, int32_t event_id = kElder) {
    main().setup(List(std::move(commands)), event_id);
    main().update();
  }
  // Updates of the interpreter, the map and the player, as the map scene runs them.
  void Updates(int n) {
    // The interpreter goes first, so a route or scroll it starts already moves in the same round.
    for (int i = 0; i < n; ++i) {
      main().update();
      Frames(1);
    }
  }
  Game_Variables& variables() { return *Globals::game_variables; }
};

std::shared_ptr<RPG::MoveRoute> Route(std::vector<int32_t> codes, bool wait) {
  auto route = std::make_shared<RPG::MoveRoute>();
  // Removes whatever a new route starts with, so that only the given codes run.
  route->list.clear();
  for (int32_t code : codes) route->list.emplace_back().code = code;
  // A default command closes the list, so Route({3, 3}, true) holds three entries.
  route->list.emplace_back();
  // A repeating route would never finish, and an event waiting for it would never go on.
  route->repeat = false;
  route->wait = wait;
  return route;
}

TEST_F(MapCommands, TransferReservesTheMapAndTileGivenDirectlyOrByVariables) {
  variables().set_Item(11, 2);
  variables().set_Item(12, 8);
  variables().set_Item(13, 11);
  // With first parameter 0 the next three are map, x and y; with 1 they are the variables holding
  // them. Variables 11, 12 and 13 turn {1, 11, 12, 13, 8} into map 2, tile (8, 11). The direction,
  // 8, is read directly in both forms.
  const struct {
    std::vector<RPG::ParameterValue> params;
    int32_t map, x, y;
  } cases[] = {
      {{0, 2, 8, 11, 8}, 2, 8, 11},
      {{1, 11, 12, 13, 8}, 2, 8, 11},
      {{1, 99, 12, 13, 8}, 0, 8, 11},  // an unset map variable gives map 0
  };
  for (const auto& c : cases) {
    Counters counters;
    // A transfer still pending from the previous row would make the command wait instead of
    // reserving its own.
    player().transferring = false;
    Run({Cmd(201, 0, c.params), Count(0)});
    ASSERT_TRUE(player().get_transfer());
    EXPECT_EQ((std::vector<int32_t>{player().new_map_id, player().new_x, player().new_y, player().new_direction}),
              (std::vector<int32_t>{c.map, c.x, c.y, 8}));
    EXPECT_EQ(counters[0], 0) << "the next command waits for the next update";
    main().update();
    EXPECT_EQ(counters[0], 1);
  }
}

// One command is held twice, first by a visible message and then by a transfer to map 3, and is
// tried again on each update. In battle it does not wait at all: it is passed over and the list
// runs on.
TEST_F(MapCommands, TransferWaitsForAMessageOrAPendingTransferAndIsSkippedInBattle) {
  Counters counters;
  message().visible = true;
  Run({Cmd(201, 0, {0, 2, 8, 11, 8}), Count(0)});
  EXPECT_FALSE(player().get_transfer());
  message().visible = false;
  player().reserve_transfer(3, 1, 1, 2);
  main().update();
  EXPECT_EQ(player().new_map_id, 3) << "the pending transfer is kept";
  player().transferring = false;
  // With both obstacles gone, the same command that was held since Run now reserves map 2.
  main().update();
  EXPECT_EQ(player().new_map_id, 2);

  player().transferring = false;
  Globals::game_temp->set_in_battle(true);
  Run({Cmd(201, 0, {0, 2, 8, 11, 8}), Count(1)});
  EXPECT_FALSE(player().get_transfer());
  EXPECT_EQ(counters[1], 1);
}

TEST_F(MapCommands, VehicleLocationPlacesTheChosenVehicle) {
  variables().set_Item(21, kTown);
  variables().set_Item(22, 5);
  variables().set_Item(23, 7);
  // The second column tells whether map, x and y are values or variable ids: 21, 22 and 23 stand
  // for the town and tile (5, 7). Kind 7 is neither boat nor ship and falls to the airship.
  const struct {
    int32_t kind, by_variables, map, x, y;
    Game_Vehicle& (Game_Map::*vehicle)() const;
  } cases[] = {
      {0, 0, kTown, 3, 4, &Game_Map::get_boat},
      {1, 0, 2, 6, 9, &Game_Map::get_ship},
      {2, 1, 21, 22, 23, &Game_Map::get_airship},
      {7, 0, kTown, 1, 2, &Game_Map::get_airship},
  };
  for (const auto& c : cases) {
    Run({Cmd(202, 0, {c.kind, c.by_variables, c.map, c.x, c.y})});
    // Each row names its vehicle by a pointer to the map's getter, so one loop can check all
    // three.
    const Game_Vehicle& vehicle = (map().*c.vehicle)();
    const bool by_variables = c.by_variables != 0;
    EXPECT_EQ(vehicle.vehicle_map_id, by_variables ? kTown : c.map) << c.kind;
    EXPECT_EQ((std::pair{vehicle.x, vehicle.y}), (by_variables ? std::pair{5, 7} : std::pair{c.x, c.y})) << c.kind;
  }
}

TEST_F(MapCommands, EventLocationMovesOrSwapsAndTurnsOnlyToAFreeDirection) {
  variables().set_Item(5, 3);
  variables().set_Item(6, 4);
  // The first parameter, 0, means the event running the list, here the elder. The second picks
  // direct tiles, variables or a swap. In a swap the third is the partner's id: elder and child
  // trade (8, 12) and (12, 14). With partner 77 nobody moves, but the elder still turns.
  const struct {
    const char* label;
    std::vector<RPG::ParameterValue> params;
    bool fixed;
    std::pair<int32_t, int32_t> elder, child;
    int32_t direction;
  } cases[] = {
      {"direct", {0, 0, 2, 3, 4}, false, {2, 3}, {12, 14}, 4},
      {"by variables", {0, 1, 5, 6, 6}, false, {3, 4}, {12, 14}, 6},
      {"swap", {0, 2, kChild, 0, 8}, false, {12, 14}, {8, 12}, 8},
      {"missing partner", {0, 2, 77, 0, 8}, false, {8, 12}, {12, 14}, 8},
      {"direction 5", {0, 0, 2, 3, 5}, false, {2, 3}, {12, 14}, 2},
      {"fixed direction", {0, 0, 2, 3, 4}, true, {2, 3}, {12, 14}, 2},
  };
  for (const auto& c : cases) {
    // Entering the town again puts both events back on their starting tiles after a move or swap.
    Setup(kTown);
    Event(kElder).direction = 2;
    Event(kElder).direction_fix = c.fixed;
    // A turn sets this count to 0, so a 9 that survives shows the event was not turned. No row
    // asks for direction 2, hence a final direction of 2 also means no turn.
    Event(kElder).stop_count = 9;
    Run({Cmd(203, 0, c.params)});
    EXPECT_EQ((std::pair{Event(kElder).x, Event(kElder).y}), c.elder) << c.label;
    EXPECT_EQ((std::pair{Event(kChild).x, Event(kChild).y}), c.child) << c.label;
    EXPECT_EQ(Event(kElder).direction, c.direction) << c.label;
    EXPECT_EQ(Event(kElder).stop_count, c.direction == 2 ? 9 : 0) << c.label;
  }
}

TEST_F(MapCommands, ScrollStartsInRealUnitsAndTheNextScrollWaitsForIt) {
  Counters counters;
  Run({Cmd(204, 0, {6, 3, 5}), Cmd(204, 0, {2, 1, 4}), Count(0)});
  EXPECT_EQ(map().scroll_direction, 6);
  // Three tiles at 256 real units each make 768.
  EXPECT_EQ(map().scroll_rest, 768);
  EXPECT_EQ(map().scroll_speed, 5);
  int updates = 1;
  // The counter runs only once the second scroll has started. The limit of 100 turns an endless
  // wait into a failed check.
  while (counters[0] == 0 && updates < 100) {
    Updates(1);
    ++updates;
  }
  EXPECT_EQ(map().scroll_direction, 2);
  EXPECT_GT(updates, 2) << "the second scroll waited for the first";

  Globals::game_temp->set_in_battle(true);
  // The town scroll may have left a distance to go. Starting from 0 shows that the command adds
  // none in battle.
  map().scroll_rest = 0;
  Run({Cmd(204, 0, {8, 2, 4})});
  EXPECT_EQ(map().scroll_rest, 0);
}

TEST_F(MapCommands, AMoveRouteWithWaitHoldsTheListUntilTheCharacterHasWalkedIt) {
  Counters counters;
  // Character -1 is the player, and code 3 is a step right, so the walk goes from x 20 to 22
  // before the counter may run.
  Run({Typed(205, {-1, Route({3, 3}, true)}), Count(0)});
  EXPECT_TRUE(player().move_route_forcing);
  int updates = 0;
  while (counters[0] == 0 && updates < 100) {
    Updates(1);
    ++updates;
  }
  EXPECT_EQ(player().x, 22);
  EXPECT_GT(updates, 8) << "two steps take frames";

  // Without the flag, or on an event that does not exist, the list goes on at once.
  Run({Typed(205, {kChild, Route({4}, false)}), Count(1)});
  EXPECT_EQ(counters[1], 1);
  // The counter has run although the child's forced route is still under way, since this route
  // does not ask for the wait.
  EXPECT_TRUE(Event(kChild).move_route_forcing);
  Run({Typed(205, {77, Route({4}, true)}), Count(2)});
  EXPECT_EQ(counters[2], 1);
  // The route for event 77 asks for the wait, but there is no character to wait on, so none may be
  // remembered.
  EXPECT_EQ(main().route_wait_character, nullptr);
}

TEST_F(MapCommands, VehicleCommandBoardsTheBoatInFrontAndLeavesItAgain) {
  Run({Cmd(202, 0, {0, 0, kTown, 21, 16})});
  player().direction = 6;
  Run({Cmd(206)});
  EXPECT_EQ(player().vehicle_type, Game_Vehicle::kBoat);
  // Boarding takes several frames. Once it is over the player stands on the boat's tile and is
  // hidden.
  Updates(40);
  EXPECT_TRUE(player().transparent);
  EXPECT_EQ(player().x, 21);
  Run({Cmd(206)});
  // The same command gets the player off when already aboard, and this too is only begun here; the
  // updates below complete it.
  EXPECT_TRUE(player().vehicle_getting_off);
  Updates(40);
  EXPECT_FALSE(player().get_in_vehicle());
  EXPECT_EQ(player().x, 20) << "aboard, the player took the boat's facing";

  // Nothing while the player may not move.
  message().visible = true;
  player().direction = 4;
  Run({Cmd(206)});
  EXPECT_FALSE(player().get_in_vehicle());
}

TEST_F(MapCommands, TransparencyAnimationAndBalloonReachTheirCharacters) {
  // The values read the other way round from a plain flag: 0 makes the player transparent and 1
  // shows the player again.
  Run({Cmd(211, 0, {0})});
  EXPECT_TRUE(player().transparent);
  Run({Cmd(211, 0, {1})});
  EXPECT_FALSE(player().transparent);

  // All four run in one update. Target -1 is the player, 0 the event running the list, and other
  // numbers are event ids; the animation for missing event 77 is dropped without stopping the
  // list.
  Run({Cmd(212, 0, {-1, 4}), Cmd(213, 0, {0, 3}), Cmd(213, 0, {kChild, 5}), Cmd(212, 0, {77, 9})});
  EXPECT_EQ(player().animation_id, 4);
  EXPECT_EQ(Event(kElder).balloon_id, 3);
  EXPECT_EQ(Event(kChild).balloon_id, 5);
  EXPECT_EQ(Event(kChild).animation_id, 0);
}

TEST_F(MapCommands, EraseEndsTheFrameAndDropsAnEventAddedAtRunTime) {
  RPG::Event added;
  added.id = 30;
  added.x = 2;
  added.y = 2;
  // The event has to be recorded before the town is entered, because that is when it is placed on
  // the map.
  Globals::game_system->add_event(kTown, added);
  Setup(kTown);
  ASSERT_TRUE(Event(30).added);

  Counters counters;
  Run({Cmd(214), Count(0)}, 30);
  EXPECT_TRUE(Event(30).erased);
  // Erasing also removes the record, not just the event on the current map, so the event would not
  // return with the next visit.
  EXPECT_TRUE(Globals::game_system->get_events(kTown).empty());
  EXPECT_EQ(counters[0], 0);
  main().update();
  EXPECT_EQ(counters[0], 1);

  // A common event erases nothing but still ends the frame.
  Run({Cmd(214), Count(1)}, 0);
  EXPECT_EQ(counters[1], 0);
  // The map was not entered again, so event 30 is still erased from the first half and must be the
  // only one.
  for (const auto& [id, event] : map().events) EXPECT_EQ(event->erased, id == 30) << id;
}

TEST_F(MapCommands, EraseTakesAPublicRecordsSignOffTheMapAndItsMessageOffTheRecord) {
  Net_PublicData& net = Net_PublicData::instance();
  // The friend's message is turned into a sign on the town map by the update that follows, without
  // the map being entered again.
  net.friends_data["Ann"].messages.push_back(Net_Message{"See you at the inn", 3, 3, kTown, -1});
  net.update_net_messages();
  int32_t sign = 0;
  // The sign's id is chosen at run time, so it is found by its added mark.
  for (const auto& [id, event] : map().events) {
    if (event->added) sign = id;
  }
  ASSERT_NE(sign, 0) << "the friend's sign stands on the current map";
  // The own record's message that this sign shows.
  net.my_data.messages.push_back(Net_Message{"mine", 3, 3, kTown, sign});

  // The list runs on behalf of the sign itself. One erase must clear three places: the event on
  // the map, its record in the system state, and the own message tied to its id.
  Run({Cmd(214)}, sign);
  EXPECT_TRUE(Event(sign).erased);
  EXPECT_TRUE(Globals::game_system->get_events(kTown).empty());
  EXPECT_TRUE(net.my_data.messages.empty());
  Setup(kTown);
  EXPECT_FALSE(map().events.contains(sign)) << "an erased sign stays off the map when it is entered again";
}

}  // namespace
}  // namespace interpreter_test
