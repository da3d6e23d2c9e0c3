// Forced and custom move routes, the move commands, and the followers' move list record.
#include "data/move_route.h"
#include "map/game_move_list_element.h"
#include "map_fixture.h"
#include "data/record_bytes.h"

namespace map_test {
namespace {

// Gives routes of numbered move commands to a character, and in one test to a map event, and
// checks where they stand and which command comes next. Command makes one step and Route joins
// steps into a shared route. force_move_route runs the first command at once; later calls of
// update or move_type_custom carry on from move_route_index. While a forced route runs,
// saved_move_route holds the route to return to. The last two tests also write records to bytes
// and read them back.
RPG::MoveCommand Command(int32_t code, std::vector<RPG::ParameterValue> parameters = {}) {
  RPG::MoveCommand command;
  command.code = code;
  command.parameters = std::move(parameters);
  return command;
}

std::shared_ptr<RPG::MoveRoute> Route(std::vector<RPG::MoveCommand> commands, bool repeat = false,
                                      bool skippable = false) {
  auto route = std::make_shared<RPG::MoveRoute>();
  route->list = std::move(commands);
  // Code 0 closes the list. A forced route that does not repeat ends when it gets there, so
  // callers leave it out.
  route->list.push_back(Command(0));
  route->repeat = repeat;
  route->skippable = skippable;
  return route;
}

class MoveRoutes : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    Setup(kHall);
    character_.moveto(5, 15);
  }

  // This character is not one of the map's events, so it moves only when a test calls it.
  Game_Character character_;
};

TEST_F(MoveRoutes, ABlockedStepIsRetriedUnlessTheRouteIsSkippable) {
  for (bool skippable : {false, true}) {
    SCOPED_TRACE(skippable);
    character_.moveto(5, 7);  // the room's wall is below
    character_.force_move_route(Route({Command(1), Command(3)}, false, skippable));
    EXPECT_TRUE(character_.move_failed);
    EXPECT_EQ(character_.move_route_index, skippable ? 1 : 0);
    character_.update();
    // The blocked step down keeps a plain route at 0. A skippable one is already at 1, and this
    // update runs the step right, which gives index 2 and x 6.
    EXPECT_EQ(character_.move_route_index, skippable ? 2 : 0);
    EXPECT_EQ(character_.x, skippable ? 6 : 5);
    // The unskippable route never finishes, so the forced state is cleared by hand before the next
    // pass.
    character_.move_route_forcing = false;
    character_.saved_move_route.reset();
  }
}

TEST_F(MoveRoutes, AWaitOfOneRunsTheNextCommandOnTheNextFrame) {
  character_.force_move_route(Route({Command(15, {int32_t{1}}), Command(17)}));
  // The wait command has already run inside force_move_route and leaves 0 frames for a wait of 1,
  // so the next update turns the character left.
  EXPECT_EQ(character_.wait_count, 0);
  EXPECT_EQ(character_.direction, 2);
  character_.update();
  EXPECT_EQ(character_.direction, 4);
}

TEST_F(MoveRoutes, AForcedRouteEndsOnThePreviousRouteEvenAfterASecondOne) {
  auto own = Route({Command(16), Command(19)}, true);
  character_.move_route = own;
  character_.move_route_index = 1;
  character_.force_move_route(Route({Command(3)}));
  // This replaces a forced route that is still under way. Saving the current route again here
  // would lose the character's own one.
  character_.force_move_route(Route({Command(2), Command(2)}));
  EXPECT_EQ(character_.saved_move_route, own);
  for (int i = 0; i < 200 && character_.move_route_forcing; ++i) character_.update();
  EXPECT_FALSE(character_.move_route_forcing);
  EXPECT_EQ(character_.move_route, own);
  EXPECT_EQ(character_.move_route_index, 1);
  EXPECT_EQ(character_.saved_move_route, nullptr);
  EXPECT_EQ(character_.x, 4);  // one step right, two left
}

TEST_F(MoveRoutes, SwitchCommandsStoreOnlyIdsUpTo5000AndAlwaysAskForARefresh) {
  map().need_refresh = false;
  character_.force_move_route(Route({Command(27, {int32_t{5001}}), Command(27, {int32_t{12}}), Command(28, {int32_t{13}})}));
  // Switch 13 is turned on first so that command 28 has something to turn off.
  Globals::game_switches->set_Item(13, true);
  for (int i = 0; i < 3; ++i) character_.move_type_custom();
  EXPECT_TRUE(map().need_refresh);
  EXPECT_FALSE(Globals::game_switches->get_Item(5001));
  EXPECT_TRUE(Globals::game_switches->get_Item(12));
  EXPECT_FALSE(Globals::game_switches->get_Item(13));
}

TEST_F(MoveRoutes, SettingCommandsChangeTheCharacter) {
  character_.force_move_route(Route({Command(29, {int32_t{6}}), Command(30, {int32_t{2}}), Command(32), Command(33),
                                     Command(35), Command(37), Command(39),
                                     Command(41, {std::string("npc_miner"), int32_t{3}}), Command(42, {int32_t{128}}),
                                     Command(43, {int32_t{1}}), Command(45, {std::string("anything")}),
                                     Command(18)}));
  // The first command ran when the route was forced, so twelve calls cover the other eleven and
  // the end of the list.
  for (int i = 0; i < 12; ++i) character_.move_type_custom();
  EXPECT_EQ(character_.move_speed, 6);
  EXPECT_EQ(character_.move_frequency, 2);
  EXPECT_FALSE(character_.walk_anime);
  EXPECT_TRUE(character_.step_anime);
  EXPECT_TRUE(character_.direction_fix);
  EXPECT_TRUE(character_.through);
  EXPECT_TRUE(character_.transparent);
  EXPECT_EQ(character_.character_name, "npc_miner");
  EXPECT_EQ(character_.character_index, 3);
  EXPECT_EQ(character_.opacity, 128);
  EXPECT_EQ(character_.blend_type, 1);
  EXPECT_EQ(character_.direction, 2);  // the turn is ignored under direction fix
  // The first parameter is text where a number is read. The exception comes straight out of
  // force_move_route because that call already runs the command.
  EXPECT_THROW(character_.force_move_route(Route({Command(14, {std::string("not a number"), int32_t{1}})})),
               std::bad_variant_access);
}

TEST_F(MoveRoutes, ACharacterLoadedDuringAForcedRouteEndsItWithoutReadingAMissingRoute) {
  character_.move_type = 3;
  character_.force_move_route(Route({Command(16), Command(19)}));
  // A save keeps the forced route but not the route to return to.
  Game_Character loaded = record_bytes::Read<Game_Character>(record_bytes::Bytes(character_));
  EXPECT_TRUE(loaded.move_route_forcing);
  EXPECT_EQ(loaded.saved_move_route, nullptr);
  // The first update runs the remaining turn, to direction 8. The second reaches the end of the
  // list, where there is no saved route to go back to.
  loaded.update();
  loaded.update();
  EXPECT_FALSE(loaded.move_route_forcing);
  EXPECT_EQ(loaded.move_route, nullptr);
  EXPECT_EQ(loaded.direction, 8);
  // A high stop count makes the next movement due at once, without waiting many frames.
  loaded.stop_count = 1000;
  loaded.update();  // custom movement with no route of its own: it stands
  EXPECT_EQ(loaded.move_route, nullptr);
  EXPECT_FALSE(loaded.get_moving());

  // An event goes on with its page's route.
  Game_Event& acrobat = Event(2);
  acrobat.move_route.reset();
  // The index is left at 3 on purpose. The page's route must start from its beginning, so after
  // one command it is 1.
  acrobat.move_route_index = 3;
  acrobat.stop_count = 1000;
  acrobat.update();
  ASSERT_NE(acrobat.page, nullptr);
  EXPECT_EQ(acrobat.move_route.get(), &acrobat.page->move_route);
  EXPECT_TRUE(acrobat.get_jumping());  // the route's first command
  EXPECT_EQ(acrobat.move_route_index, 1);
}

TEST_F(MoveRoutes, FollowerStepsAreRecordedByKind) {
  const struct {
    Game_MoveListElement element;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {{6, true}, record_bytes::Fields().Int32s({6}).bytes()},
      {{9, true}, record_bytes::Fields().Int32s({9}).bytes()},
      {{5, std::vector<int32_t>{2, -1}}, record_bytes::Fields().Int32s({5, 2, 2, -1}).bytes()},
      {{0, {}}, record_bytes::Fields().Int32s({0}).bytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element.code);
    std::vector<uint8_t> expected = c.bytes;
    // Code 6 writes its flag as a single byte after the four of the code, while code 5 writes the
    // number of values before the values.
    if (c.element.code == 6) expected.push_back(1);
    EXPECT_EQ(record_bytes::Bytes(c.element), expected);
    const auto read = record_bytes::Read<Game_MoveListElement>(expected);
    // Code 9 stores no parameter, so the true it was given is lost and an empty parameter is read
    // back.
    EXPECT_EQ(read.parameter, c.element.code == 9 ? Game_MoveListElement::Parameter() : c.element.parameter);
  }
}

}  // namespace
}  // namespace map_test
