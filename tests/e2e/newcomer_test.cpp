// The sample game as a newcomer meets it, played through input: the town's houses show their
// doors, windows and signs, the shop's door opens the shop, the post box is not the chest, the elder
// speaks with his own face, the innkeeper asks before taking gold and says how the night went, a
// save at a crystal is confirmed, the help names the keys, and the ranger can flee from the start.
// Screenshots are kept in <build>/newcomer/.
#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "menus/scene_new_shop.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_variables.h"
#include "ui/scene_file.h"
#include "ui/scene_map.h"
#include "ui/window_message.h"

namespace newcomer_test {

using platform::Color;
using platform::Keys;

constexpr int32_t kFacingUp = 8, kFacingRight = 6;
constexpr int32_t kGuardX = 28, kGuardY = 11;
constexpr int32_t kInnDoorX = 14, kInnDoorY = 6, kInnkeeperX = 14, kInnkeeperY = 8;
constexpr int32_t kShopDoorX = 6, kShopDoorY = 6;
constexpr int32_t kCrystalX = 16, kCrystalY = 12;
constexpr int32_t kChestX = 20, kChestY = 9, kPostBoxX = 26, kPostBoxY = 15;
constexpr int32_t kElderX = 8, kElderY = 12;
constexpr int32_t kRanger = 3, kFlee = 10;
constexpr int32_t kBoardX = 18, kBoardY = 12, kWolvesVariable = 2;

class Newcomer : public PlayTest {
 protected:
  Newcomer() : PlayTest("newcomer") {}

  void GoTo(int32_t x, int32_t y, int32_t direction = kFacingUp) {
    Player().reserve_transfer(kTown, x, y, direction);
    ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kTown && !Player().get_transfer(); }, 120));
    Settle();
  }

  // The average colour of a map cell's middle (the window is the virtual screen's size).
  Color CellColour(int32_t x, int32_t y) const {
    const Game_Map& map = *Globals::game_map;
    const int sx = x * 32 - map.display_x / 8, sy = y * 32 - map.display_y / 8;
    int r = 0, g = 0, b = 0, n = 0;
    for (int j = sy + 8; j < sy + 24; ++j)
      for (int i = sx + 8; i < sx + 24; ++i) {
        const Color c = runner->PixelAt(i, j);
        r += c.R, g += c.G, b += c.B, ++n;
      }
    return Color(uint8_t(r / n), uint8_t(g / n), uint8_t(b / n), 255);
  }
  static bool Grassy(Color c) { return c.G > c.R + 20 && c.G > c.B + 20; }
  static int Distance(Color a, Color b) { return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B); }

  // Presses accept until a message with choices waits, or none is up.
  bool WaitForChoices() {
    const bool up = StepUntil([] { return Globals::get_message_window() && Globals::get_message_window()->active &&
                                          Globals::get_message_window()->item_max > 0; },
                              400);
    runner->Step(15);  // the window takes no answer in its first updates
    return up;
  }
  std::string TypedAfterOpening() {
    StepUntil(MessageUp, 120);
    runner->Step(60);
    return TypedText();
  }
};

TEST_F(Newcomer, TheTownsHousesShowDoorsRoofsWindowsAndSignsAndTheShopDoorOpensTheShop) {
  StartOnTheMap();
  GoTo(kInnDoorX, kInnDoorY + 3);
  Shot("1_inn");
  // The inn: a red roof over a pale wall, a brown door in the middle, not the grass it stood on.
  const Color roof = CellColour(kInnDoorX, 3), wall = CellColour(kInnDoorX + 1, kInnDoorY - 1);
  const Color door = CellColour(kInnDoorX, kInnDoorY), window = CellColour(kInnDoorX + 2, kInnDoorY);
  EXPECT_TRUE(roof.R > roof.G + 40 && roof.R > roof.B + 40) << int(roof.R) << " " << int(roof.G) << " " << int(roof.B);
  EXPECT_FALSE(Grassy(wall));
  EXPECT_FALSE(Grassy(door));
  EXPECT_GT(Distance(door, wall), 60) << "the door stands out of the wall";
  EXPECT_GT(window.B, window.R) << "a window pane";
  EXPECT_GT(Distance(CellColour(kInnDoorX - 1, kInnDoorY), wall), 60) << "the inn's sign";
  // A path leads from the road to the door.
  EXPECT_FALSE(Grassy(CellColour(kInnDoorX, kInnDoorY + 2)));
  // Walls stop the player; the door lets him in.
  EXPECT_FALSE(Player().passable(kInnDoorX + 1, kInnDoorY));
  EXPECT_TRUE(Player().passable(kInnDoorX, kInnDoorY));

  // The post box and the chest are two different things.
  GoTo(kChestX + 2, kChestY + 3);
  Shot("2_chest_and_post_box");
  // The box is letter-box red; the chest is wood.
  const auto red = [this](int32_t x, int32_t y) {
    const Game_Map& map = *Globals::game_map;
    const int sx = x * 32 - map.display_x / 8, sy = y * 32 - map.display_y / 8;
    int count = 0;
    for (int j = sy; j < sy + 32; ++j)
      for (int i = sx; i < sx + 32; ++i) {
        const Color c = runner->PixelAt(i, j);
        count += c.R > c.G + 100 && c.R > c.B + 100;
      }
    return count;
  };
  EXPECT_GT(red(kPostBoxX, kPostBoxY), 60) << "a red post box";
  EXPECT_EQ(red(kChestX, kChestY), 0) << "a wooden chest";

  // Stepping in at the shop's door opens the shop.
  GoTo(kShopDoorX, kShopDoorY + 1);
  Walk(Keys::Up, 1);
  Talk(false);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_NewShop*>(Globals::get_scene()) != nullptr; }, 300))
      << "the shop's door opens no shop";
  Shot("3_shop_door");
}

TEST_F(Newcomer, TheElderSpeaksWithHisOwnFace) {
  StartOnTheMap();
  GoTo(kElderX, kElderY + 1);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(MessageUp, 60));
  runner->Step(40);
  Shot("4_elder");
  const Window_Message& window = *Globals::get_message_window();
  // The elder's white beard fills the lower half of the face; the party's faces have none.
  int white = 0;
  for (int y = window.home_rect.Y + 70; y < window.home_rect.Y + 100; ++y)
    for (int x = window.home_rect.X + 45; x < window.home_rect.X + 75; ++x) {
      const Color c = runner->PixelAt(x, y);
      white += c.R > 220 && c.G > 220 && c.B > 220;
    }
  EXPECT_GT(white, 200);
  // The box is opaque: the map's tiles and sprites behind it do not show across its text. A row of
  // the back under the last line is one colour from side to side.
  const int row = window.home_rect.Y + window.home_rect.Height - 12;
  const Color first = runner->PixelAt(window.home_rect.X + 130, row);
  int differing = 0;
  for (int x = window.home_rect.X + 130; x < window.home_rect.X + 500; ++x)
    differing += Distance(runner->PixelAt(x, row), first) > 12;
  EXPECT_EQ(differing, 0) << "the map shows through the message box";
}

// The guard's two lines wait with the continue sign in the frame's corner, clear of the text.
TEST_F(Newcomer, TheContinueSignStaysClearOfTheText) {
  StartOnTheMap();
  GoTo(kGuardX - 1, kGuardY, kFacingRight);
  Press(Keys::Enter);
  const Window_Message* window = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (window = Globals::get_message_window()) && window->pause; }, 600));
  runner->Step(12);
  Shot("4b_continue_sign");
  const platform::Vector2 at = window->pause_sign_position();
  const int sx = int(at.X), sy = int(at.Y), side = Window_Message::kPauseSourceStart.Width;
  // Below the last typed line and inside the frame.
  const int text_bottom = window->home_rect.Y + window->text_offset.Y + window->get_line_y(window->line_count);
  EXPECT_GE(sy, text_bottom);
  EXPECT_LE(sy + side, window->home_rect.Y + window->home_rect.Height);
  // The sign is drawn there, and no letter: no white text pixel in its box.
  int drawn = 0, white = 0;
  const Color back = runner->PixelAt(sx - 6, sy + side / 2);
  for (int y = sy; y < sy + side; ++y)
    for (int x = sx; x < sx + side; ++x) {
      const Color c = runner->PixelAt(x, y);
      drawn += Distance(c, back) > 80;
      white += c.R > 235 && c.G > 235 && c.B > 235;
    }
  EXPECT_GT(drawn, 10) << "no continue sign";
  EXPECT_EQ(white, 0);
}

// The notice board asks a number: the digits show under the question, Up turns one, Enter stores it
// and the board answers by it.
TEST_F(Newcomer, TheNoticeBoardTakesANumber) {
  StartOnTheMap();
  Globals::game_variables->set_Item(kWolvesVariable, 0);
  GoTo(kBoardX, kBoardY + 1);
  Press(Keys::Enter);
  const Window_Message* window = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (window = Globals::get_message_window()) && window->number_active; }, 600))
      << "no number to enter";
  runner->Step(12);
  for (int i = 0; i < 4; ++i) {
    Press(Keys::Up);
    runner->Step(kRepeatFrames);
  }
  EXPECT_EQ(window->number_value, 4);
  Shot("8_number_input");
  // The digits are drawn where they stand: white text in the rightmost digit's place.
  const platform::Rectangle r = window->number_rect(window->number_digits - 1);
  int white = 0;
  for (int y = window->home_rect.Y + r.Y; y < window->home_rect.Y + r.Y + r.Height; ++y)
    for (int x = window->home_rect.X + r.X; x < window->home_rect.X + r.X + r.Width; ++x) {
      const Color c = runner->PixelAt(x, y);
      white += c.R > 200 && c.G > 200 && c.B > 200;
    }
  EXPECT_GT(white, 8);
  Press(Keys::Enter);
  EXPECT_EQ(Globals::game_variables->get_Item(kWolvesVariable), 4);
  EXPECT_NE(TypedAfterOpening().find("That many"), std::string::npos) << TypedText();
}

TEST_F(Newcomer, TheInnkeeperAsksFirstAndSaysHowTheNightWent) {
  StartOnTheMap();
  Game_Party& party = *Globals::game_party;
  party.gold = 25;
  Game_Actor& hero = *party.get_actor_members().front();
  GoTo(kInnkeeperX, kInnkeeperY + 1);
  Press(Keys::Enter);
  ASSERT_TRUE(WaitForChoices()) << "the innkeeper asks nothing";
  EXPECT_NE(TypedText().find("10 gold"), std::string::npos) << TypedText();
  Shot("5_inn_question");
  EXPECT_EQ(party.gold, 25) << "no gold taken before the answer";
  // Not tonight: nothing paid, a word to come back.
  Press(Keys::Down);
  runner->Step(kRepeatFrames);
  Press(Keys::Enter);
  EXPECT_NE(TypedAfterOpening().find("Come back"), std::string::npos) << TypedText();
  Talk(false);
  EXPECT_EQ(party.gold, 25);

  // A stay: paid, healed, and told so.
  hero.set_hp(1);
  Press(Keys::Enter);
  ASSERT_TRUE(WaitForChoices());
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MessageUp() && TypedText().find("rested") != std::string::npos; }, 600))
      << TypedText();
  Shot("6_inn_rested");
  EXPECT_EQ(party.gold, 15);
  EXPECT_EQ(hero.get_hp(), hero.get_maxhp());
  Talk(false);

  // Without the price: told so, and nothing taken.
  party.gold = 5;
  Press(Keys::Enter);
  ASSERT_TRUE(WaitForChoices());
  Press(Keys::Enter);
  EXPECT_NE(TypedAfterOpening().find("short"), std::string::npos) << TypedText();
  EXPECT_EQ(party.gold, 5);
}

TEST_F(Newcomer, ASaveAtTheCrystalIsConfirmed) {
  StartOnTheMap();
  GoTo(kCrystalX, kCrystalY + 1);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_File*>(Globals::get_scene()) != nullptr; }, 120));
  Settle();
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120));
  ASSERT_TRUE(StepUntil(MessageUp, 120)) << "no word that the game was saved";
  runner->Step(30);
  Shot("7_saved");
  EXPECT_NE(TypedText().find("Saved"), std::string::npos) << TypedText();
}

TEST_F(Newcomer, TheHelpNamesTheKeysAndTheRangerCanFleeFromTheStart) {
  StartOnTheMap();
  ASSERT_FALSE(Globals::help_pages.empty());
  EXPECT_NE(Globals::help_pages.front().find("arrow keys"), std::string::npos) << Globals::help_pages.front();
  for (Game_Actor* actor : Globals::game_party->get_actor_members()) {
    if (actor->get_id() != kRanger) continue;
    const std::vector<int32_t> skills = actor->get_game_class()->get__skills();
    EXPECT_NE(std::find(skills.begin(), skills.end(), kFlee), skills.end()) << "Flee is not among the ranger's commands";
    return;
  }
  FAIL() << "no ranger in the party";
}

}  // namespace newcomer_test
