// Steps, diagonal steps and jumps with collisions and looping, self movement, animation counters,
// bush depth, the sprite's screen place, and the character record.
#include "data/move_route.h"
#include "map/game_vehicle.h"
#include "map_fixture.h"
#include "data/record_bytes.h"

namespace map_test {
namespace {

using Characters = MapFixture;

// Runs frames of one character alone: the character update, without the player's input and view.
void Step(Game_Character& character, int frames) {
  for (int i = 0; i < frames; ++i) character.Game_Character::update();
}

TEST_F(Characters, AStepAcrossTheSeamOfALoopingMapSlidesInFromTheEdge) {
  Setup(kMeadow);
  player().moveto(19, 1);
  player().move_right();
  EXPECT_EQ(player().x, 0);
  EXPECT_EQ(player().real_x, -256);
  EXPECT_EQ(player().direction, 6);
  Step(player(), 15);
  EXPECT_TRUE(player().get_moving());
  Step(player(), 1);  // 16 real units a frame at speed 4
  EXPECT_EQ(player().real_x, 0);
  EXPECT_FALSE(player().get_moving());
}

TEST_F(Characters, DiagonalStepsWrapAcrossTheSeamAsStraightStepsDo) {
  Setup(kMeadow);
  const struct {
    int32_t x, y;
    void (Game_Character::*move)();
    int32_t to_x, to_y, real_x, real_y;
  } cases[] = {
      {0, 0, &Game_Character::move_upper_left, 19, 14, 20 * 256, 15 * 256},
      {19, 14, &Game_Character::move_lower_right, 0, 0, -256, -256},
      {19, 0, &Game_Character::move_upper_right, 0, 14, -256, 15 * 256},
      {0, 14, &Game_Character::move_lower_left, 19, 0, 20 * 256, -256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    player().moveto(c.x, c.y);
    (player().*c.move)();
    EXPECT_FALSE(player().move_failed);
    EXPECT_EQ(player().x, c.to_x);
    EXPECT_EQ(player().y, c.to_y);
    EXPECT_EQ(player().real_x, c.real_x);
    EXPECT_EQ(player().real_y, c.real_y);
    Step(player(), 16);  // one tile, then it stands on its tile
    EXPECT_EQ(player().real_x, c.to_x * 256);
    EXPECT_EQ(player().real_y, c.to_y * 256);
  }
}

TEST_F(Characters, PositionsStayOnTheMap) {
  Setup(kMeadow);
  player().moveto(-1, 5);
  EXPECT_EQ(player().x, 19);
  EXPECT_EQ(player().real_x, 19 * 256);
  EXPECT_FALSE(player().get_moving());
  player().moveto(2, 2);
  player().jump(-4, 0);  // across the seam: lands on tile 18, still 4 tiles to the left
  EXPECT_EQ(player().x, 18);
  EXPECT_EQ(player().real_x, 22 * 256);
  Step(player(), player().jump_count);
  EXPECT_EQ(player().real_x, 18 * 256);
  Setup(kHall);  // no looping: the jump ends at the edge
  player().moveto(1, 1);
  player().jump(-3, 0);
  EXPECT_EQ(player().x, 0);
  Step(player(), player().jump_count);
  EXPECT_EQ(player().real_x, 0);
}

TEST_F(Characters, EventsAreBlockedByEveryEventThePlayerOnlyByEventsAtItsLevel) {
  Setup(kMeadow);
  // The trapdoor (priority 0) does not block walking once it lets its tile through.
  Event(1).tile_id = 0;
  player().moveto(4, 10);
  EXPECT_TRUE(player().passable(5, 10));
  Game_Event& sheep = Event(2);
  sheep.moveto(5, 11);
  EXPECT_FALSE(sheep.passable(5, 10));
  // The player blocks characters at its level only.
  player().moveto(5, 12);
  EXPECT_FALSE(sheep.passable(5, 12));
  sheep.priority_type = 0;
  EXPECT_TRUE(sheep.passable(5, 12));
  // A blocked step fails, and turns only when asked to.
  sheep.priority_type = 1;
  sheep.direction = 4;
  sheep.move_down(false);
  EXPECT_TRUE(sheep.move_failed);
  EXPECT_EQ(sheep.direction, 4);
  sheep.move_down(true);
  EXPECT_EQ(sheep.direction, 2);
  EXPECT_EQ(sheep.y, 11);
}

TEST_F(Characters, TheBoatOnThisMapBlocksAndOnAnotherMapDoesNot) {
  Setup(kMeadow);
  Game_Vehicle& boat = map().get_boat();
  boat.set_location(kMeadow, 13, 11);
  player().moveto(12, 11);
  player().through = false;
  EXPECT_TRUE(boat.pos(13, 11));
  EXPECT_TRUE(player().collide_with_characters(13, 11));
  boat.set_location(kHall, 13, 11);
  EXPECT_FALSE(boat.pos(13, 11));
  EXPECT_TRUE(boat.get_transparent());
  EXPECT_FALSE(player().collide_with_characters(13, 11));
}

TEST_F(Characters, AJumpPeaksAtHalfItsLengthAndFacesItsLongerAxis) {
  Setup(kHall);
  player().moveto(5, 15);
  player().direction = 8;
  const int32_t standing_y = player().get_screen_y();
  player().jump(3, 4);
  EXPECT_EQ(player().jump_peak, 11);
  EXPECT_EQ(player().jump_count, 22);
  EXPECT_EQ(player().direction, 2);
  Step(player(), 11);
  // At the peak the sprite is raised by peak^2 / 2 pixels over the line it travels.
  EXPECT_EQ(player().get_screen_y(), (map().adjust_y(player().real_y) + 8007) / 8 - 972 - 60);
  Step(player(), 11);
  EXPECT_FALSE(player().get_jumping());
  EXPECT_EQ(player().real_x, 8 * 256);
  EXPECT_EQ(player().get_screen_y(), standing_y + 4 * 32);
  player().jump(2, 2);
  EXPECT_EQ(player().direction, 2);
  player().direction = 8;
  player().jump(-2, 2);
  EXPECT_EQ(player().direction, 8);
}

TEST_F(Characters, SelfMovementWaitsForItsFrequency) {
  Setup(kMeadow);
  Game_Event& sheep = Event(2);
  // Whether the sheep drew from the rules' generator since `before` was taken.
  auto drew = [](Random before) { return before.Next() != Random(*Globals::random).Next(); };
  sheep.move_frequency = 5;  // decides every frame it stands
  sheep.stop_count = 0;
  Random before = *Globals::random;
  sheep.update();
  EXPECT_TRUE(drew(before));
  sheep.move_frequency = 1;  // waits more than 120 frames
  sheep.moveto(9, 11);
  sheep.stop_count = 0;
  before = *Globals::random;
  Step(sheep, 120);
  EXPECT_FALSE(drew(before));
  Step(sheep, 1);
  EXPECT_TRUE(drew(before));
}

TEST_F(Characters, AnimationCountsInHalfFramesAndAdvancesThePattern) {
  Setup(kHall);
  Game_Character c;
  c.moveto(5, 15);
  c.step_anime = true;
  Step(c, 3);
  EXPECT_EQ(c.anime_count, 3.0);
  Step(c, 8);  // past 18 - 2 * 4 = 10: the next pattern
  EXPECT_EQ(c.pattern, 2);
  EXPECT_EQ(c.anime_count, 0.0);
  c.step_anime = false;
  c.pattern = 0;
  Step(c, 7);  // standing off its base pattern: 1.5 a frame, then back to the base
  EXPECT_EQ(c.pattern, 1);
}

TEST_F(Characters, BushDepthIsSetWhenACharacterStopsInABush) {
  Setup(kMeadow);
  Game_Character c;
  c.moveto(1, 3);
  EXPECT_EQ(c.bush_depth, 0);
  c.move_right();  // into the tall grass: walking keeps the old depth
  EXPECT_EQ(c.bush_depth, 0);
  Step(c, 16);
  EXPECT_EQ(c.bush_depth, 8);
  c.move_right();
  EXPECT_EQ(c.bush_depth, 8);
  c.priority_type = 2;
  c.update_bush_depth();
  EXPECT_EQ(c.bush_depth, 0);
}

TEST_F(Characters, TheSpriteStandsAtTheCentreOfItsTile) {
  Setup(kHall);
  Game_Character c;
  c.moveto(0, 0);
  EXPECT_EQ(c.get_screen_x(), 16);
  EXPECT_EQ(c.get_screen_y(), 28);
  EXPECT_EQ(c.get_screen_z(), 103);
  c.character_name = "!door";
  EXPECT_EQ(c.get_screen_y(), 32);
  c.priority_type = 2;
  EXPECT_EQ(c.get_screen_z(), 160);
  c.priority_type = 1;
  c.tile_id = 32;  // a star tile is drawn above the characters
  EXPECT_EQ(c.get_screen_z(), 150);
}

TEST_F(Characters, DistancesToThePlayerTakeTheShortWayRoundALoopingMap) {
  Setup(kMeadow);
  player().moveto(18, 3);
  Game_Character c;
  c.moveto(1, 3);
  EXPECT_EQ(c.get_distance_x_from_player(), 3);
  player().moveto(1, 3);
  c.moveto(18, 3);
  EXPECT_EQ(c.get_distance_x_from_player(), -3);
  c.move_toward_player();
  EXPECT_EQ(c.x, 19);
}

TEST_F(Characters, TheRecordRoundTripsByteForByte) {
  Setup(kHall);
  Game_Character c;
  c.moveto(4, 5);
  c.move_right();
  c.jump(1, 2);
  c.character_name = "npc_child";
  c.opacity = 200;
  c.anime_count = 4.5;
  c.direction_fix = true;
  auto route = std::make_shared<RPG::MoveRoute>();
  RPG::MoveCommand step;
  step.code = 3;
  route->list = {step, RPG::MoveCommand()};
  c.force_move_route(route);
  const std::vector<uint8_t> bytes = record_bytes::Bytes(c);
  const Game_Character read = record_bytes::Read<Game_Character>(bytes);
  EXPECT_EQ(record_bytes::Bytes(read), bytes);
  EXPECT_EQ(read.anime_count, 4.5);
  EXPECT_EQ(read.opacity, 200);
  ASSERT_TRUE(read.move_route);
  EXPECT_EQ(read.move_route->list.size(), 2u);
}

}  // namespace
}  // namespace map_test
