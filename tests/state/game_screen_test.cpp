// Screen effects and pictures: the per-frame steps and the records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "../data/record_bytes.h"
#include "state/game_picture.h"
#include "state/game_screen.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each step scales the current brightness by the frames left over the frames before it and drops
// the fraction. The lost fractions make the fade run slightly ahead of a straight line, but the
// last step multiplies by 0 and so ends at exactly 0.
TEST(GameScreen, FadeOutOverSixtyFramesTruncatesEachStepAndEndsAtZero) {
  Game_Screen screen;
  screen.fadeout_duration = 60;
  screen.update();
  EXPECT_EQ(screen.brightness, 250);  // 59 x 255 / 60 = 250.75
  screen.update();
  EXPECT_EQ(screen.brightness, 245);  // 58 x 250 / 59 = 245.76
  // Frames 3 to 59, so one frame is left and the brightness must not have reached 0 yet.
  for (int frame = 3; frame < 60; ++frame) screen.update();
  EXPECT_GT(screen.brightness, 0);
  screen.update();
  EXPECT_EQ(screen.brightness, 0);
  EXPECT_EQ(screen.fadeout_duration, 0);

  // The fade-in likewise arrives at 255 on its 60th frame and not before.
  screen.fadein_duration = 60;
  for (int frame = 1; frame < 60; ++frame) screen.update();
  EXPECT_LT(screen.brightness, 255);
  screen.update();
  EXPECT_EQ(screen.brightness, 255);
}

TEST(GameScreen, ToneChangeKeepsItsOwnCopy) {
  Game_Screen screen;
  RPG::MyTone tone(-60, 30, 0, 90);
  screen.start_tone_change(tone, 0);
  // Changing the caller's tone after the call must not reach the screen, so the start has to copy
  // the tone rather than refer to it.
  tone.red = 5;
  screen.update();
  EXPECT_EQ(screen.tone, RPG::MyTone(-60, 30, 0, 90));

  screen.start_tone_change(RPG::MyTone(0, 0, 0, 0), 3);
  screen.update();
  // The first of three steps leaves two thirds of the way to go: -60 becomes -40, 30 becomes 20
  // and 90 becomes 60.
  EXPECT_EQ(screen.tone, RPG::MyTone(-40, 20, 0, 60));
  screen.update();
  screen.update();
  EXPECT_EQ(screen.tone, RPG::MyTone(0, 0, 0, 0));
  EXPECT_EQ(screen.tone_target, RPG::MyTone(0, 0, 0, 0));
}

TEST(GameScreen, FlashFadesOnlyItsAlpha) {
  Game_Screen screen;
  screen.start_flash(RPG::MyColor(255, 128, 0, 200), 4);
  screen.update();
  // Three of four frames remain, so 200 x 3 / 4 = 150; the colour channels keep their strength to
  // the end.
  EXPECT_FLOAT_EQ(screen.flash_color.alpha, 150);
  for (int frame = 0; frame < 3; ++frame) screen.update();
  EXPECT_EQ(screen.flash_color.alpha, 0);
  EXPECT_EQ(screen.flash_color.red, 255);
  EXPECT_EQ(screen.flash_color.green, 128);
}

TEST(GameScreen, ShakeTurnsAtTwicePowerAndSettlesAtZero) {
  Game_Screen screen;
  screen.start_shake(-5, 5, 10);  // the power's sign is dropped
  std::vector<float> path;
  for (int frame = 0; frame < 12; ++frame) {
    screen.update();
    path.push_back(screen.shake);
  }
  // A step is power x speed / 10 = 2.5. The shake turns only after it has passed twice the power:
  // 10 is not beyond the limit, so it goes on to 12.5 and then comes back. By the tenth frame the
  // duration is spent, and it rests at 0.
  EXPECT_EQ(path, (std::vector<float>{2.5f, 5, 7.5f, 10, 12.5f, 10, 7.5f, 5, 2.5f, 0, 0, 0}));

  // A step that does not divide the swing: past its duration the shake runs on until it would
  // cross zero, and stops there at exactly 0.
  screen.start_shake(1, 7, 2);
  // Here a step is 0.7 and twice the power is 2, so a swing can overshoot by at most one step,
  // which gives the bound of 2.7. The frame limit in the loop makes a shake that never settles
  // fail the test instead of hanging it.
  bool settled = false;
  for (int frame = 0; frame < 20 && !settled; ++frame) {
    screen.update();
    EXPECT_LE(screen.shake, 2.7f);
    EXPECT_GE(screen.shake, -2.7f);
    settled = screen.shake == 0;
  }
  EXPECT_TRUE(settled);
  screen.update();
  EXPECT_EQ(screen.shake, 0);
}

TEST(GameScreen, WeatherChangesItsTypeWhenTheDurationEnds) {
  Game_Screen screen;
  screen.weather(3, 4, 0);
  EXPECT_EQ(screen.weather_type, 3);
  EXPECT_EQ(screen.weather_max, 20.0);
  // Type 0 means no weather, so the maximum is 0 whatever the power. The old type stays on for the
  // two frames of the duration and is replaced on the second update.
  screen.weather(0, 9, 2);
  EXPECT_EQ(screen.weather_max, 0.0);
  screen.update();
  EXPECT_EQ(screen.weather_type, 3);
  screen.update();
  EXPECT_EQ(screen.weather_type, 0);
}

// Opacity rises by 25 an update: ten updates give 250 and the eleventh is capped at 255. The flag
// is cleared one update later, when the picture is found already opaque. Fading out has the same
// extra update: opacity reaches 0 first, and the next update erases the name and clears the flag.
TEST(GamePicture, FadesInOverElevenUpdatesAndOutToErased) {
  Game_Picture picture(1);
  picture.show("sun", 0, 0, 0, 100, 100, 0, 0);
  picture.fade_in = true;
  for (int frame = 0; frame < 10; ++frame) picture.update();
  EXPECT_EQ(picture.opacity, 250);
  picture.update();
  EXPECT_EQ(picture.opacity, 255);
  EXPECT_TRUE(picture.fade_in);
  picture.update();
  EXPECT_FALSE(picture.fade_in);

  picture.opacity = 30;
  picture.fade_out = true;
  picture.update();
  picture.update();
  EXPECT_EQ(picture.opacity, 0);
  EXPECT_EQ(picture.name, "sun");
  picture.update();
  EXPECT_EQ(picture.name, "");
  EXPECT_FALSE(picture.fade_out);
}

TEST(GamePicture, ToneStepsInWholeBytes) {
  Game_Picture picture(0);
  picture.show("p", 0, 0, 0, 100, 100, 255, 0);
  picture.start_tone_change(platform::Color(255, 0, 0, 0), 4);
  std::vector<int> reds;
  for (int frame = 0; frame < 5; ++frame) {
    picture.update();
    reds.push_back(picture.tone.R);
  }
  // Each step is worked out from the byte already stored, with its fraction dropped: 255 / 4 gives
  // 63, then (63 x 2 + 255) / 3 = 127, then (127 + 255) / 2 = 191. The last step lands on the
  // target, and a further update leaves it there.
  EXPECT_EQ(reds, (std::vector<int>{63, 127, 191, 255, 255}));
}

TEST(GamePicture, MovesTowardItsTargets) {
  Game_Picture picture(0);
  picture.show("p", 0, 0, 0, 100, 100, 255, 0);
  picture.move(1, 100, -40, 50, 200, 55, 1, 4);
  // The origin changes at once, while position, zoom and opacity travel over the four frames.
  EXPECT_EQ(picture.origin, 1);
  picture.update();
  EXPECT_EQ(picture.x, 25);
  EXPECT_EQ(picture.y, -10);
  // A quarter of the way from 100 to 50 is 87.5, and for the opacity (255 x 3 + 55) / 4 = 205.
  EXPECT_EQ(picture.zoom_x, 87.5f);
  EXPECT_EQ(picture.opacity, 205);
  for (int frame = 0; frame < 3; ++frame) picture.update();
  EXPECT_EQ(picture.x, 100);
  EXPECT_EQ(picture.zoom_y, 200);
  EXPECT_EQ(picture.opacity, 55);
  EXPECT_EQ(picture.duration, 0);
}

TEST(GamePicture, RotationStaysWithinAFullTurn) {
  struct Case {
    int32_t speed;
    int frames;
    double angle;
  };
  // An update turns the picture by half the speed in degrees. Ten updates at -3 give -15, which
  // wraps to 345; 241 at 3 give 361.5, which wraps to 1.5; one at -1000 gives -500, two full turns
  // short of 220; and one at -1440 is exactly two turns back.
  for (const Case& c : {Case{-3, 10, 345}, Case{3, 241, 1.5}, Case{-1000, 1, 220}, Case{-1440, 1, 0}}) {
    Game_Picture picture(0);
    picture.show("p", 0, 0, 0, 100, 100, 255, 0);
    picture.rotate(c.speed);
    for (int frame = 0; frame < c.frames; ++frame) {
      picture.update();
      ASSERT_GE(picture.angle, 0);
      ASSERT_LT(picture.angle, 360);
    }
    EXPECT_DOUBLE_EQ(picture.angle, c.angle) << c.speed;
    // Negative zero compares equal to 0, so the sign is tested separately; the case of -1440 is
    // the one where a remainder of a negative number could leave it.
    EXPECT_FALSE(std::signbit(picture.angle)) << c.speed;
  }
}

TEST(GamePicture, RecordPacksTheTonesRedFirst) {
  Game_Picture picture(7);
  picture.show("P", 1, 3, 4, 100, 100, 255, 1);
  picture.tone = platform::Color(1, 2, 3, 4);
  const Bytes bytes = record_bytes::Bytes(picture);
  // The size holds for a one-letter name; a longer name would lengthen the record.
  ASSERT_EQ(bytes.size(), 108u);
  EXPECT_EQ(Bytes(bytes.begin() + 46, bytes.begin() + 50), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(record_bytes::Bytes(record_bytes::Read<Game_Picture>(bytes)), bytes);
}

// A screen record with the given pictures (null for an absent entry) and shake values.
Bytes ScreenRecord(const std::vector<const Game_Picture*>& pictures, float shake, int32_t shake_power) {
  // The shake values are set directly rather than through start_shake, so that the record can hold
  // a shake beyond the limit for the reader to clamp.
  Game_Screen screen;
  screen.shake = shake;
  screen.shake_power = shake_power;
  Bytes bytes = record_bytes::Bytes(screen);
  // Replace the 20 default pictures (which start after the byte, two colours and the shake).
  const size_t start = 1 + 16 + 16 + 4;
  // The end of the pictures is counted back from the end of the record, past the 76 bytes of
  // fields that follow them, because the pictures themselves vary in length. A field added to the
  // screen record before or after the pictures changes these sums.
  const size_t end = bytes.size() - (4 + 8 + 4 + 8 + 4 * 3 + 16 + 4 * 6);
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  writer.WriteInt32(static_cast<int32_t>(pictures.size()));
  for (const Game_Picture* picture : pictures) {
    // Each entry is a presence byte, followed by the picture's record only if there is one.
    writer.WriteBoolean(picture != nullptr);
    if (picture) picture->binary_write(writer);
  }
  Bytes list = stream.ToArray();
  bytes.erase(bytes.begin() + start, bytes.begin() + end);
  bytes.insert(bytes.begin() + start, list.begin(), list.end());
  return bytes;
}

TEST(GameScreen, RecordRoundTripsWithEffectsRunning) {
  Game_Screen screen;
  screen.fadeout_duration = 30;
  screen.start_tone_change(RPG::MyTone(-68, 10, 5, 120), 45);
  screen.start_flash(RPG::MyColor(255, 255, 255, 170), 8);
  // A step is 4 x 3 / 10 = 1.2, so a seventh frame would bring the shake to 8.4, past the limit of
  // 8; reading would then clamp it and the bytes would differ.
  screen.start_shake(4, 3, 20);
  screen.weather(2, 5, 30);
  screen.pictures[3]->show("map", 1, 272, 208, 150, 150, 200, 0);
  screen.pictures[3]->rotate(-5);
  for (int frame = 0; frame < 6; ++frame) screen.update();  // the shake (7.2) is still within twice its power
  const Bytes bytes = record_bytes::Bytes(screen);
  const auto back = record_bytes::Read<Game_Screen>(bytes);
  EXPECT_EQ(back.pictures[3]->name, "map");
  EXPECT_EQ(record_bytes::Bytes(back), bytes);
  EXPECT_EQ(back.shake, screen.shake);
}

TEST(GameScreen, ReadingKeepsTwentyPicturesAndClampsTheShake) {
  std::vector<Game_Picture> saved;
  for (int32_t number = 0; number < 22; ++number) saved.emplace_back(number);
  std::vector<const Game_Picture*> all;
  // The pointers are taken in a second loop, once the vector has stopped growing; growth could
  // move the pictures and leave earlier pointers dangling.
  for (const Game_Picture& picture : saved) all.push_back(&picture);

  const auto screen = record_bytes::Read<Game_Screen>(ScreenRecord(all, 30, 5));
  ASSERT_EQ(screen.pictures.size(), 20u);
  // Of 22 pictures the first two are dropped and the last 20 kept, each with the number it was
  // saved with.
  EXPECT_EQ(screen.pictures.front()->number, 2);
  EXPECT_EQ(screen.pictures.back()->number, 21);
  EXPECT_EQ(screen.shake, 10) << "clamped to twice the power";

  // Fewer pictures, one of them absent: made up to 20, numbered by place.
  const auto short_list = record_bytes::Read<Game_Screen>(ScreenRecord({&saved[5], nullptr}, -30, 5));
  ASSERT_EQ(short_list.pictures.size(), 20u);
  // A picture that is present keeps its saved number even where it differs from its place: number
  // 5 stands in place 0. The absent one in place 1 and the added ones take their place as their
  // number.
  EXPECT_EQ(short_list.pictures[0]->number, 5);
  EXPECT_EQ(short_list.pictures[1]->number, 1);
  EXPECT_EQ(short_list.pictures[19]->number, 19);
  // The clamp works on both sides: -30 with a power of 5 becomes -10.
  EXPECT_EQ(short_list.shake, -10);
}

// Clearing sets pictures only the screen holds back in place; one that something else still holds
// (a sprite drawing it) keeps what it showed, and the screen gets fresh ones.
TEST(GameScreen, ClearResetsItsOwnPicturesAndLeavesHeldOnesAlone) {
  Game_Screen screen;
  ASSERT_EQ(screen.pictures.size(), 20u);
  // A raw pointer, since a shared one would count as another holder and change what the clear
  // does.
  Game_Picture* const first = screen.pictures[0].get();
  screen.pictures[4]->show("map", 1, 10, 20, 100, 100, 0, 0);
  screen.clear();
  EXPECT_EQ(screen.pictures[0].get(), first) << "set back in place";
  EXPECT_TRUE(screen.pictures[4]->name.empty());
  EXPECT_EQ(screen.pictures[4]->number, 4);

  screen.pictures[7]->show("sky", 1, 10, 20, 100, 100, 0, 0);
  // This second owner is what makes the picture count as held.
  const std::shared_ptr<Game_Picture> held = screen.pictures[7];
  screen.clear();
  EXPECT_EQ(held->name, "sky") << "a held picture is not reset under its holder";
  EXPECT_NE(screen.pictures[7].get(), held.get());
  ASSERT_EQ(screen.pictures.size(), 20u);
  for (int32_t number = 0; number < 20; ++number) {
    EXPECT_EQ(screen.pictures[static_cast<size_t>(number)]->number, number);
    EXPECT_TRUE(screen.pictures[static_cast<size_t>(number)]->name.empty());
  }
  // Once the holder lets go, the fresh pictures are the screen's alone again.
  Game_Picture* const fresh = screen.pictures[0].get();
  // The variable held still owns the old picture, but that one is no longer in the screen's list,
  // so it does not keep the new ones from being set back in place. The unchanged address shows
  // that they were.
  screen.clear();
  EXPECT_EQ(screen.pictures[0].get(), fresh);
}

}  // namespace
