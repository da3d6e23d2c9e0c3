// The sample game as a newcomer meets it, played through input: the town's houses show their
// doors, windows and signs, the shop's door opens the shop, the post box is not the chest, the elder
// speaks with his own face, the innkeeper asks before taking gold and says how the night went, a
// save at a crystal is confirmed, the help names the keys, and the ranger can flee from the start.
// Screenshots are kept in <build>/newcomer/.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "app/game_options.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/scene_new_victory.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_target_enemy.h"
#include "data/usable_item.h"
#include "state/game_temp.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_variables.h"
#include "ui/scene_file.h"
#include "map/game_follower.h"
#include "ui/scene_gameover.h"
#include "ui/scene_map.h"
#include "ui/window_message.h"

namespace newcomer_test {

using platform::Color;
using platform::Keys;

constexpr int32_t kFacingUp = 8, kFacingRight = 6;
constexpr int32_t kGuardX = 28, kGuardY = 11;
constexpr int32_t kInnDoorX = 14, kInnDoorY = 6, kInnkeeperX = 15, kInnkeeperY = 8;
constexpr int32_t kShopDoorX = 6, kShopDoorY = 6;
constexpr int32_t kArenaDoorX = 5, kArenaDoorY = 16, kArenaPathY = 18;
constexpr int32_t kCrystalX = 16, kCrystalY = 12;
constexpr int32_t kChatStoneX = 22, kChatStoneY = 9;
constexpr int32_t kChestX = 20, kChestY = 9, kPostBoxX = 26, kPostBoxY = 15;
constexpr int32_t kElderX = 8, kElderY = 12;
constexpr int32_t kRanger = 3, kFlee = 10;
constexpr int32_t kBoardX = 18, kBoardY = 12, kWolvesVariable = 30;
constexpr int32_t kFacingDown = 2, kRoadY = 11;
constexpr int32_t kReedsX = 24, kReedsY = 20;
constexpr int32_t kFire = 1;

class Newcomer : public PlayTest {
 protected:
  Newcomer() : PlayTest("newcomer") {}

  void GoTo(int32_t x, int32_t y, int32_t direction = kFacingUp) { PlaceInTown(x, y, direction); }

  static bool Grassy(Color c) { return c.G > c.R + 20 && c.G > c.B + 20; }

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

TEST_F(Newcomer, TheTownsHousesShowDoorsRoofsWindowsAndSignsAndTheirDoorsLeadInside) {
  StartOnTheMap();
  GoTo(kInnDoorX, kInnDoorY + 3);
  Shot("1_inn");
  // The inn: a red roof over a pale wall, a brown door in the middle, not the grass it stood on.
  const Color roof = CellColour(kInnDoorX, 3), wall = CellColour(kInnDoorX + 1, kInnDoorY - 1);
  const Color door = CellColour(kInnDoorX, kInnDoorY), window = CellColour(kInnDoorX + 2, kInnDoorY);
  EXPECT_TRUE(roof.R > roof.G + 40 && roof.R > roof.B + 40) << int(roof.R) << " " << int(roof.G) << " " << int(roof.B);
  EXPECT_FALSE(Grassy(wall));
  EXPECT_FALSE(Grassy(door));
  EXPECT_GT(ColourDistance(door, wall), 60) << "the door stands out of the wall";
  EXPECT_GT(window.B, window.R) << "a window pane";
  EXPECT_GT(ColourDistance(CellColour(kInnDoorX - 1, kInnDoorY), wall), 60) << "the inn's sign";
  // A path leads from the road to the door.
  EXPECT_FALSE(Grassy(CellColour(kInnDoorX, kInnDoorY + 2)));
  // Walls stop the player; the door lets him in, up the path from the road with nobody in the way.
  EXPECT_FALSE(Player().passable(kInnDoorX + 1, kInnDoorY));
  EXPECT_TRUE(Player().passable(kInnDoorX, kInnDoorY));
  GoTo(kInnDoorX, kRoadY - 1);
  Walk(Keys::Up, kRoadY - 1 - kInnDoorY);
  EXPECT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kInn; }, 120))
      << "the way to the inn's door is blocked at (" << Player().x << ", " << Player().y << ")";
  Settle();
  Talk(false);
  Shot("1b_inn_room");
  // Inside, the way out shows: a door in the bottom row, under the player, not more floor.
  EXPECT_GT(ColourDistance(CellColour(8, 12), CellColour(10, 12)), 60) << "no door out of the inn";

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
  // Only the save crystal is crystal blue: the chat stone beside the chest is another stone.
  const auto blue = [this](int32_t x, int32_t y) {
    const Game_Map& map = *Globals::game_map;
    const int sx = x * 32 - map.display_x / 8, sy = y * 32 - map.display_y / 8;
    int count = 0;
    for (int j = sy - 16; j < sy + 32; ++j)
      for (int i = sx; i < sx + 32; ++i) {
        const Color c = runner->PixelAt(i, j);
        count += c.B > c.R + 100 && c.B > c.G + 40;
      }
    return count;
  };
  EXPECT_GT(blue(kCrystalX, kCrystalY), 60) << "no blue save crystal";
  EXPECT_EQ(blue(kChatStoneX, kChatStoneY), 0) << "the chat stone looks like the save crystal";
  // The chest says what it held.
  GoTo(kChestX, kChestY + 1);
  const int32_t gold = Globals::game_party->gold;
  Press(Keys::Enter);
  EXPECT_NE(TypedAfterOpening().find("50 gold"), std::string::npos) << TypedText();
  Talk(false);
  EXPECT_EQ(Globals::game_party->gold, gold + 50);

  // The arena hall's door is in plain reach from the path below it, and leads inside.
  GoTo(kArenaDoorX, kArenaPathY);
  Walk(Keys::Up, kArenaPathY - kArenaDoorY);
  EXPECT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kArenaHall; }, 120))
      << "the way into the arena hall is blocked at (" << Player().x << ", " << Player().y << ")";

  // Up the path from the road, nobody in the way, and in at the shop's door.
  GoTo(kShopDoorX, kRoadY - 1);
  Walk(Keys::Up, kRoadY - 1 - kShopDoorY);
  EXPECT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kShop; }, 120))
      << "the way into the shop is blocked at (" << Player().x << ", " << Player().y << ")";
  Settle();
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
    differing += ColourDistance(runner->PixelAt(x, row), first) > 12;
  EXPECT_EQ(differing, 0) << "the map shows through the message box";
}

// A message waits with the continue sign inside its frame, below the last line's letters: the
// guard's box in its bottom-right corner, and the help's popup, whose four lines fill it, in the
// middle of the room kept under them (the sign hung over the popup's bottom border and below it).
TEST_F(Newcomer, TheContinueSignStaysInsideTheFrameAndClearOfTheText) {
  StartOnTheMap();
  const auto guard = [&] {
    GoTo(kGuardX - 1, kGuardY, kFacingRight);
    Press(Keys::Enter);
  };
  const auto help = [&] {
    OpenPage(kEncyclopediaPage);
    Nav(Keys::Right);
    Nav(Keys::Right);
    Nav(Keys::Enter);
  };
  const struct {
    const char* shot;
    std::function<void()> open;
  } cases[] = {{"4b_continue_sign", guard}, {"4c_help_continue_sign", help}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.shot);
    each.open();
    const Window_Message* window = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (window = Globals::get_message_window()) && window->pause; }, 600));
    runner->Step(12);
    Shot(each.shot);
    const platform::Vector2 at = window->pause_sign_position();
    const int sx = int(at.X), sy = int(at.Y), side = Window_Message::kPauseSourceStart.Width;
    // Below the last typed line, and inside the frame clear of its border.
    const int text_bottom = window->home_rect.Y + window->text_offset.Y + window->get_line_y(window->line_count);
    const int frame_bottom = window->home_rect.Y + window->home_rect.Height;
    EXPECT_GE(sy, text_bottom);
    EXPECT_LE(sy + side, frame_bottom - 4);
    // The sign is drawn there, and no letter: no white text pixel in its box; and nothing of it
    // under the frame.
    int drawn = 0, white = 0, below = 0;
    const Color back = runner->PixelAt(sx - 6, sy + side / 2);
    // (the guard's box stands on the bottom of the screen)
    const int under = std::min(frame_bottom + 8, runner->game().LastFrameSize().Y);
    const Color outside = under > frame_bottom + 3 ? runner->PixelAt(sx - 6, frame_bottom + 3) : Color();
    for (int y = sy; y < sy + side; ++y)
      for (int x = sx; x < sx + side; ++x) {
        const Color c = runner->PixelAt(x, y);
        drawn += ColourDistance(c, back) > 80;
        white += c.R > 235 && c.G > 235 && c.B > 235;
      }
    for (int y = frame_bottom + 1; y < under; ++y)
      for (int x = sx; x < sx + side; ++x) below += ColourDistance(runner->PixelAt(x, y), outside) > 80;
    EXPECT_GT(drawn, 10) << "no continue sign";
    EXPECT_EQ(white, 0);
    EXPECT_EQ(below, 0) << "the sign hangs below the frame";
    Talk(false);
  }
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
  // The count is the board's own: it does not choose the ground of the next battle.
  EXPECT_EQ(Globals::game_variables->get_battleback_id(), 0) << "the board's number became the battle background";
  EXPECT_NE(TypedAfterOpening().find("That many"), std::string::npos) << TypedText();
}

TEST_F(Newcomer, TheInnkeeperAsksFirstAndSaysHowTheNightWent) {
  StartOnTheMap();
  Game_Party& party = *Globals::game_party;
  // A new game's own purse pays for a potion and the first night.
  const int32_t purse = party.gold;
  ASSERT_GE(purse, 100) << "a new game cannot pay for a potion and a night at the inn";
  Game_Actor& hero = *party.get_actor_members().front();
  GoTo(kInnkeeperX, kInnkeeperY + 1);
  Press(Keys::Enter);
  ASSERT_TRUE(WaitForChoices()) << "the innkeeper asks nothing";
  EXPECT_NE(TypedText().find("10 gold"), std::string::npos) << TypedText();
  Shot("5_inn_question");
  EXPECT_EQ(party.gold, purse) << "no gold taken before the answer";
  // Not tonight: nothing paid, a word to come back.
  Press(Keys::Down);
  runner->Step(kRepeatFrames);
  Press(Keys::Enter);
  EXPECT_NE(TypedAfterOpening().find("Come back"), std::string::npos) << TypedText();
  Talk(false);
  EXPECT_EQ(party.gold, purse);

  // A stay: paid, healed, and told so.
  hero.set_hp(1);
  Press(Keys::Enter);
  ASSERT_TRUE(WaitForChoices());
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MessageUp() && TypedText().find("rested") != std::string::npos; }, 600))
      << TypedText();
  Shot("6_inn_rested");
  EXPECT_EQ(party.gold, purse - 10);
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
  // What the help says of the pointer holds: a press dragged down on the left of the screen walks
  // the party down, and a tap alone does not move it.
  EXPECT_NE(Globals::help_pages.front().find("drag"), std::string::npos) << Globals::help_pages.front();
  const int32_t y0 = Player().y;
  runner->Press(100, 200);
  runner->Step(2);
  runner->Move(100, 260);
  StepUntil([&] { return Player().y > y0; }, 120);
  runner->Release(100, 260);
  StepUntil([] { return !Player().get_moving(); }, 60);
  EXPECT_GT(Player().y, y0) << "a drag does not walk";
  for (Game_Actor* actor : Globals::game_party->get_actor_members()) {
    if (actor->get_id() != kRanger) continue;
    const std::vector<int32_t> skills = actor->get_game_class()->get__skills();
    EXPECT_NE(std::find(skills.begin(), skills.end(), kFlee), skills.end()) << "Flee is not among the ranger's commands";
    return;
  }
  FAIL() << "no ranger in the party";
}

// A player with only a mouse or a finger opens the main menu with the menu button the map shows at
// the top left: a tap there opens the menu and neither walks nor talks.
TEST_F(Newcomer, ATapOnTheMapsMenuButtonOpensTheMainMenu) {
  StartOnTheMap();
  const platform::Rectangle button = InputHelper::menuButtonRect;
  ASSERT_GT(button.Width, 0);
  EXPECT_FALSE(button.Intersects(InputHelper::pauseButtonRect));
  EXPECT_FALSE(button.Intersects(InputHelper::helpButtonRect));
  // The button's white bars are drawn where the tap is taken, and go with the rest of the overlay.
  const auto white = [&] {
    int n = 0;
    for (const Color c : Region(button)) n += c.R > 200 && c.G > 200 && c.B > 200;
    return n;
  };
  runner->Step(2);
  Shot("10_menu_button");
  const int shown = white();
  Game_Options::set_HiddenOverlay(true);
  runner->Step(2);
  EXPECT_GT(shown, white() + 60) << "no menu button drawn at " << button.X << "," << button.Y;
  Game_Options::set_HiddenOverlay(false);
  runner->Step(2);

  const int32_t x0 = Player().x, y0 = Player().y, d0 = Player().direction;
  runner->Tap(button.Center().X, button.Center().Y);
  ASSERT_NO_FATAL_FAILURE(WaitForMenu());
  Shot("10_menu_by_tap");
  EXPECT_EQ(Player().x, x0);
  EXPECT_EQ(Player().y, y0);
  EXPECT_EQ(Player().direction, d0);
  EXPECT_FALSE(MessageUp());
}

// The road leads across the field to the old mine: a dirt path down to a hill of grey rock (not the
// town's pale house walls), a board beside the road that names the mine, and a dark timbered mouth
// in the rock face that takes the party in.
TEST_F(Newcomer, TheRoadEndsAtTheMinesMouthInARockFace) {
  StartOnTheMap();
  GoTo(kInnDoorX, kInnDoorY + 3);
  const Color house_wall = CellColour(kInnDoorX + 1, kInnDoorY - 1);
  // The lake's shore: reeds, green stalks and no pink spots.
  Player().reserve_transfer(kField, kReedsX - 2, kReedsY, kFacingDown);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kField && !Player().get_transfer(); }, 120));
  Settle();
  Shot("9a_reeds");
  {
    const Game_Map& map = *Globals::game_map;
    const int sx = kReedsX * 32 - map.display_x / 8, sy = kReedsY * 32 - map.display_y / 8;
    int pink = 0, stalks = 0;
    for (int j = sy; j < sy + 32; ++j)
      for (int i = sx; i < sx + 32; ++i) {
        const Color c = runner->PixelAt(i, j);
        pink += c.R > 180 && c.B > 150 && c.G < 140;
        stalks += c.G > c.R + 40 && c.G > c.B + 40 && c.G < 150;
      }
    EXPECT_EQ(pink, 0) << "the reeds are pink spots";
    EXPECT_GT(stalks, 20) << "no reeds by the lake";
  }
  Player().reserve_transfer(kField, kDoorX, kDoorY - 3, kFacingDown);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kField && !Player().get_transfer(); }, 120));
  Settle();
  runner->Step(30);
  Shot("9_mine_entrance");
  const auto dirt = [](Color c) { return c.R > c.B + 30 && c.R >= c.G && !Grassy(c); };
  for (int32_t y : {kDoorY - 6, kDoorY - 2, kDoorY - 1})
    EXPECT_TRUE(dirt(CellColour(kDoorX, y))) << "no path at row " << y;
  for (const auto& [x, y] : {std::pair{kDoorX - 3, kDoorY + 1}, std::pair{kDoorX + 2, kDoorY}, std::pair{kDoorX + 3, kDoorY - 1}}) {
    const Color rock = CellColour(x, y);
    EXPECT_FALSE(Grassy(rock)) << x << "," << y;
    EXPECT_LT(std::abs(rock.R - rock.B), 40) << "rock is grey, at " << x << "," << y;
    EXPECT_GT(ColourDistance(rock, house_wall), 90) << "the hill is built of house wall at " << x << "," << y;
  }
  // The mouth: dark inside, set apart from the rock around it.
  const Color mouth = CellColour(kDoorX, kDoorY), face = CellColour(kDoorX + 2, kDoorY);
  EXPECT_LT(mouth.R + mouth.G + mouth.B, 180) << "the mine's mouth is no dark hole";
  EXPECT_GT(ColourDistance(mouth, face), 120);
  // The board beside the road: neither grass nor rock, and it names the mine.
  EXPECT_GT(ColourDistance(CellColour(kDoorX + 1, kDoorY - 1), CellColour(kDoorX - 1, kDoorY - 1)), 60) << "no board";
  Walk(Keys::Down, 2);
  ASSERT_EQ(Player().y, kDoorY - 1);
  Player().direction = kFacingRight;
  Press(Keys::Enter);
  EXPECT_NE(TypedAfterOpening().find("Old Mine"), std::string::npos) << TypedText();
  Talk(false);
  // The rock stops the party; the mouth takes it in.
  EXPECT_FALSE(Player().passable(kDoorX - 1, kDoorY));
  Player().direction = kFacingDown;
  Walk(Keys::Down, 1);
  EXPECT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kMine; }, 300)) << "the mouth leads nowhere";
}

// A newcomer's first walk on the field: a foe now and then, not every few steps, and the first
// battles won with plain attacks and the heroes' Fire chosen by keys. The party starts a step short
// of its next level (three wins take it there, which the battle suite checks), so that the win
// shows the level-up page.
TEST_F(Newcomer, TheFirstFieldBattlesComeEveryFewDozenStepsAndAreWonWithAttacksAndFire) {
  StartOnTheMap();
  Globals::game_system->encounter_disabled = false;
  SeedRules(20261219);
  Player().reserve_transfer(kField, 20, 12, kFacingRight);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kField && !Player().get_transfer(); }, 120));
  Settle();
  const auto battle_scene = [] { return dynamic_cast<Scene_Battle*>(Globals::get_scene()); };
  const auto victory_scene = [] { return dynamic_cast<KR::Scene_NewVictory*>(Globals::get_scene()); };
  std::vector<int32_t> levels;
  for (Game_Actor* hero : Globals::game_party->get_actor_members()) {
    levels.push_back(hero->get_level());
    hero->change_exp(hero->exp_at(hero->get_level() + 1) - 1, false);
  }

  constexpr int kBattles = 2;
  std::vector<int> steps_between;
  int won = 0, fires = 0;
  bool level_up_shown = false;
  for (int fight = 0; fight < kBattles; ++fight) {
    // Back and forth along an open stretch of grass, counting the tiles walked.
    int steps = 0;
    Keys key = Keys::Right;
    int32_t x = Player().x, y = Player().y, leg = 0;
    runner->Key(key, true);
    for (int frame = 0; frame < 20000 && Globals::game_temp->get_next_scene().empty() && !battle_scene(); ++frame) {
      runner->Step();
      if (Player().x == x && Player().y == y) continue;
      x = Player().x, y = Player().y, ++steps;
      if (++leg == 8) {
        runner->Key(key, false);
        key = key == Keys::Right ? Keys::Left : Keys::Right;
        runner->Key(key, true);
        leg = 0;
      }
    }
    runner->Key(key, false);
    ASSERT_TRUE(StepUntil([&] { return battle_scene() != nullptr; }, 300)) << "no encounter in " << steps << " steps";
    steps_between.push_back(steps);

    // Every hero's turn: Fire on the first foe while it can be paid, else the plain attack.
    Scene_Battle& battle = *battle_scene();
    for (int frame = 0; frame < 30000 && battle_scene(); ++frame) {
      if (!battle.command_window->active || battle.get_animation() || battle.wait_count) {
        runner->Step();
        continue;
      }
      const Window_ActorCommand& commands = *battle.command_window;
      int32_t row = 0;
      for (size_t i = 1; i < commands.skills.size(); ++i)
        if (commands.skills[i] && commands.skills[i]->id == kFire && commands.item_enabled(*commands.skills[i]))
          row = int32_t(i);
      for (int i = 0; i < 8 && commands.get_index() != row; ++i) {
        Press(commands.get_index() < row ? Keys::Down : Keys::Up);
        runner->Step(kRepeatFrames);
      }
      fires += row != 0;
      Press(Keys::Enter);
      if (battle.target_enemy_window->visible) {
        runner->Step(kRepeatFrames);
        Press(Keys::Enter);
      }
    }
    ASSERT_EQ(battle_scene(), nullptr) << "battle " << fight << " never ended";
    StepUntil([&] { return victory_scene() != nullptr || MapScene() != nullptr; }, 300);
    won += victory_scene() != nullptr;
    // The results: accept goes on; level-up points go to whichever stat the cursor reaches.
    for (int press = 0; press < 160 && !MapScene(); ++press) {
      if (const KR::Scene_NewVictory* results = victory_scene()) {
        if (results->get_actual_passage() == KR::Scene_NewVictory::Passage_Type::Choosing && !level_up_shown) {
          level_up_shown = true;
          Shot("10_level_up");
        }
      }
      Press(press % 4 == 3 ? Keys::Down : Keys::Enter);
      runner->Step(12);
    }
    ASSERT_NE(MapScene(), nullptr) << "the results never gave way to the field";
    ASSERT_EQ(Globals::game_map->get_map_id(), kField) << "the party did not come back to the field";
    Settle();
  }
  // The mean of a walk between two foes is the field's forty steps; each walk lies well within
  // the spread the draw allows, and none is a few steps.
  for (int steps : steps_between) {
    EXPECT_GE(steps, 15) << "a foe after only " << steps << " steps";
    EXPECT_LE(steps, 70) << steps << " steps without a foe";
  }
  EXPECT_EQ(won, kBattles) << "a newcomer's first battles are lost";
  EXPECT_GT(fires, 0) << "no hero cast Fire";
  EXPECT_TRUE(level_up_shown) << "no level-up page in the first battles";
  const std::vector<Game_Actor*> heroes = Globals::game_party->get_actor_members();
  for (size_t i = 0; i < heroes.size() && i < levels.size(); ++i)
    EXPECT_GT(heroes[i]->get_level(), levels[i]) << heroes[i]->get_name() << " has not levelled up";
}

// A party beaten before it ever saved goes back to where the game began, and walks on in a line.
TEST_F(Newcomer, APartyBeatenBeforeItSavedGoesBackToTheTownAndWalksOnInALine) {
  StartOnTheMap();
  EXPECT_EQ(Game_Variables::current(Scene_Gameover::kSavePointMapVariable), kTown) << "a new game has no save point";
  Player().reserve_transfer(kField, 20, 12, kFacingRight);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kField && !Player().get_transfer(); }, 120));
  Settle();
  Globals::clear_stack();
  Globals::scene_stack_push(std::make_unique<Scene_Gameover>());
  runner->Step(Scene_Gameover::kFadeInSteps + 5);
  for (int press = 0; press < 4 && !MapScene(); ++press) Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 300)) << "the game over leads nowhere";
  Settle();
  EXPECT_EQ(Globals::game_map->get_map_id(), kTown);
  EXPECT_EQ(Player().x, 14);
  EXPECT_EQ(Player().y, 12);
  // A few steps on, the followers walk behind the leader, each on a tile of its own.
  Walk(Keys::Down, 3);
  runner->Step(20);
  Shot("11_after_game_over");
  std::set<std::pair<int32_t, int32_t>> tiles{{Player().x, Player().y}};
  size_t followers = 0;
  for (const auto& follower : Globals::game_party->followers)
    if (follower) tiles.insert({follower->x, follower->y}), ++followers;
  EXPECT_EQ(tiles.size(), followers + 1) << "followers stand on one tile after the return";
}

}  // namespace newcomer_test
