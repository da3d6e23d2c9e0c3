// Screen, picture and weather commands: fades, tone, flash and shake with their waits, pictures
// shown, moved, rotated, tinted and erased, and the weather.
#include "app/graphics_management.h"
#include "interpreter_fixture.h"
#include "state/game_picture.h"
#include "state/game_screen.h"
#include "typed_command.h"

namespace interpreter_test {
namespace {

class ScreenCommands : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    // The fade commands act on this global object, so it has to exist before any list runs. It's
    // built without a device, since the tests read only its fade state.
    Globals::graphics = std::make_shared<GraphicsManagement>(nullptr);
    Setup(map_test::kTown);
  }
  void TearDown() override {
    Globals::graphics.reset();
    InterpreterTest::TearDown();
  }

  // Runs the list until counter 0 has run; the number of updates that took (at most 200).
  int UpdatesUntilCounted(std::vector<RPG::EventCommand> commands, const Counters& counters) {
    main().setup(List(std::move(commands)));
    int updates = 0;
    // The limit ends the loop for a list that never reaches its counter; the caller then sees 200
    // instead of a hang.
    while (counters[0] == 0 && updates < 200) {
      main().update();
      // The map's update moves the screen effects and pictures on, so they keep pace with the
      // interpreter's waits.
      map().update();
      ++updates;
    }
    return updates;
  }
  Game_Screen& screen() { return *map().screen; }
  Game_Picture& picture(size_t number) { return *screen().pictures[number]; }
};

TEST_F(ScreenCommands, EffectsWithTheWaitFlagHoldTheNextCommandForTheirDuration) {
  const RPG::MyTone dusk(-40, -40, 0, 80);
  const RPG::MyColor white(1, 1, 1, 1);
  const struct {
    const char* label;
    RPG::EventCommand command;
    // A wait of n frames lets the counter run in update n + 1, because the update that starts the
    // effect already counts as the first frame. A tone of 20 leaves 19 after update 1 and 0 after
    // update 20, and update 21 goes on.
    int updates;
  } cases[] = {
      {"tone, wait", Typed(223, {dusk, 20, true}), 21},
      {"tone, no wait", Typed(223, {dusk, 20, false}), 1},
      {"flash, wait", Typed(224, {white, 12, true}), 13},
      {"shake, wait", Typed(225, {5, 5, 8, true}), 9},
      {"weather, wait", Typed(236, {2, 4, 6, true}), 7},
      {"fade out", Cmd(221), 31},
      {"fade in", Cmd(222), 31},
  };
  for (const auto& c : cases) {
    // Each case needs fresh counters: with counter 0 already at 1 the loop would end before its
    // first update.
    Counters counters;
    EXPECT_EQ(UpdatesUntilCounted({c.command, Count(0)}, counters), c.updates) << c.label;
  }
  EXPECT_EQ(screen().tone, dusk);
  EXPECT_EQ(screen().shake_power, 5);
  EXPECT_TRUE(Globals::graphics->fading_in);
  EXPECT_EQ(Globals::graphics->fade_length, 30);
}

TEST_F(ScreenCommands, AToneOfNoDurationIsAtOnceAndAFadeWaitsForTheMessage) {
  const RPG::MyTone red(80, 0, 0, 0);
  main().setup(List({Typed(223, {red, 0, false})}));
  main().update();
  EXPECT_EQ(screen().tone, red);

  Counters counters;
  message().visible = true;
  main().setup(List({Cmd(221), Count(0)}));
  // The fade command isn't skipped while the message shows; the next update tries it again.
  main().update();
  EXPECT_FALSE(Globals::graphics->fading_out);
  message().visible = false;
  main().update();
  EXPECT_TRUE(Globals::graphics->fading_out);
  // The two counts differ by one because only the interpreter has been updated, not the graphics.
  EXPECT_EQ(Globals::graphics->fade_counter, 30);
  EXPECT_EQ(main().wait_frames, 29) << "the update that started the fade counted its first frame";
}

TEST_F(ScreenCommands, APictureIsShownMovedRotatedTintedAndErased) {
  // The move command below names variables 4 and 5 for its target, so the picture heads for (120,
  // 60).
  Globals::game_variables->set_Item(4, 120);
  Globals::game_variables->set_Item(5, 60);
  main().setup(List({Cmd(231, 0, {3, std::string("sun"), 1, 0, 10, 20, 100, 100, 255, 0}),
                     Typed(232, {3, 0, 1, 4, 5, 50, 200, 128, 1, 10, false}), Typed(233, {3, 6}),
                     Typed(234, {3, RPG::MyTone(255, 0, -255, 0), 10, false})}));
  // None of the four commands waits, so a single update runs them all. The ten map updates further
  // down then play out the move and the tint together.
  main().update();
  const Game_Picture& sun = picture(3);
  EXPECT_EQ(sun.name, "sun");
  EXPECT_EQ(sun.origin, 0);
  EXPECT_EQ(sun.blend_type, 1);
  EXPECT_EQ(sun.duration, 10);
  for (int i = 0; i < 10; ++i) map().update();
  EXPECT_DOUBLE_EQ(sun.x, 120);
  EXPECT_DOUBLE_EQ(sun.y, 60);
  EXPECT_FLOAT_EQ(sun.zoom_x, 50);
  EXPECT_FLOAT_EQ(sun.zoom_y, 200);
  EXPECT_DOUBLE_EQ(sun.opacity, 128);
  EXPECT_NE(sun.angle, 0);
  // A tone part may be negative but a colour part may not: the blue of -255 ends as 0.
  EXPECT_EQ(sun.tone, platform::Color(255, 0, 0, 0));

  main().setup(List({Cmd(235, 0, {3})}));
  main().update();
  EXPECT_TRUE(sun.name.empty());
}

TEST_F(ScreenCommands, ShownPicturesAreCorrectedForAMapDrawnFromANegativePosition) {
  // The correction is an eighth of the negative display position, for each axis by itself: -64
  // moves x from 10 to 18, and -80 moves y from 20 to 30. Positive positions change nothing, nor
  // is a position taken from variables corrected.
  const struct {
    int32_t display_x, display_y, by_variables;
    double x, y;
  } cases[] = {{-64, 0, 0, 18, 20}, {-64, -80, 0, 18, 30}, {64, 64, 0, 10, 20}, {-64, -80, 1, 7, 9}};
  // With by_variables set, the 10 and 20 of the command are variable numbers and no longer
  // coordinates.
  Globals::game_variables->set_Item(10, 7);
  Globals::game_variables->set_Item(20, 9);
  for (const auto& c : cases) {
    map().display_x = c.display_x;
    map().display_y = c.display_y;
    main().setup(List({Cmd(231, 0, {0, std::string("moon"), 0, c.by_variables, 10, 20, 100, 100, 255, 0})}));
    main().update();
    EXPECT_EQ((std::pair{picture(0).x, picture(0).y}), (std::pair{c.x, c.y})) << c.display_x << "," << c.display_y;
  }
}

TEST_F(ScreenCommands, APictureNumberOutsideTheListIsAContentError) {
  Counters counters;
  main().setup(List({Cmd(231, 0, {20, std::string("x"), 0, 0, 0, 0, 100, 100, 255, 0}), Cmd(235, 0, {-1}), Count(0)}));
  // One update gets through both bad commands and on to the counter, so a content error drops its
  // own command and not the list.
  main().update();
  EXPECT_EQ(TakeReports(), 2);
  EXPECT_EQ(counters[0], 1);
}

TEST_F(ScreenCommands, WeatherSetsItsIntensityAtOnceAndItsTypeAfterTheDuration) {
  main().setup(List({Typed(236, {3, 4, 0, false})}));
  main().update();
  EXPECT_EQ(screen().weather_type, 3);
  EXPECT_DOUBLE_EQ(screen().weather_max, 20);

  // Type 0 brings the maximum to 0 whatever the power, here 9. The old type 3 stays through 29 map
  // updates and gives way on the 30th.
  main().setup(List({Typed(236, {0, 9, 30, false})}));
  main().update();
  EXPECT_DOUBLE_EQ(screen().weather_max, 0);
  for (int i = 0; i < 29; ++i) map().update();
  EXPECT_EQ(screen().weather_type, 3);
  map().update();
  EXPECT_EQ(screen().weather_type, 0);
}

}  // namespace
}  // namespace interpreter_test
