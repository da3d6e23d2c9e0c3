// The town as a new party first walks it, through the keys: the elder answers from whichever side
// he is spoken to, the inn's candle light stays inside when the party goes down the stairs, the
// shop and the arena hall are walked into through their doors and out again, and the shop shows
// what a piece would raise for the hero who would wear it.
// Screenshots are kept in <build>/town_walk/.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "arena/scene_advanced_battle.h"
#include "menus/scene_new_shop.h"
#include "menus/window_smart.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_screen.h"
#include "map/game_map.h"
#include "ui/window_base.h"

namespace town_walk_test {

using platform::Color;
using platform::Keys;

constexpr int32_t kFacingDown = 2, kFacingLeft = 4, kFacingRight = 6, kFacingUp = 8;
constexpr int32_t kElderX = 8, kElderY = 12;
constexpr int32_t kInnDoorX = 14, kInnDoorY = 6;
// The shopkeeper behind his counter, spoken to across it.
constexpr int32_t kShopX = 8, kShopY = 4;
constexpr int32_t kLeatherVest = 3;  // the shop's fourth row

class TownWalk : public PlayTest {
 protected:
  TownWalk() : PlayTest("town_walk") {}

  void GoTo(int32_t x, int32_t y, int32_t direction) { PlaceInTown(x, y, direction); }
};

// The elder is spoken to from above, below, left and right: each time his greeting opens, and
// cancelling his question lets the party go.
TEST_F(TownWalk, TheElderAnswersFromEverySide) {
  StartOnTheMap();
  const struct {
    const char* side;
    int32_t x, y, facing;
  } sides[] = {{"above", kElderX, kElderY - 1, kFacingDown},
               {"below", kElderX, kElderY + 1, kFacingUp},
               {"left", kElderX - 1, kElderY, kFacingRight},
               {"right", kElderX + 1, kElderY, kFacingLeft}};
  for (const auto& side : sides) {
    SCOPED_TRACE(side.side);
    // Walk up to him: a step away from the spot, then the step onto it, then a turn to face him.
    const int32_t back_x = side.x + (side.x - kElderX), back_y = side.y + (side.y - kElderY);
    ASSERT_NO_FATAL_FAILURE(GoTo(back_x, back_y, side.facing));
    const Keys toward = side.facing == kFacingDown ? Keys::Down
                        : side.facing == kFacingUp ? Keys::Up
                        : side.facing == kFacingRight ? Keys::Right
                                                      : Keys::Left;
    Walk(toward, 1);
    ASSERT_EQ(Player().x, side.x);
    ASSERT_EQ(Player().y, side.y);
    Press(toward);
    runner->Step(4);
    ASSERT_EQ(Player().direction, side.facing);
    Press(Keys::Enter);
    ASSERT_TRUE(StepUntil(MessageUp, 60)) << "the elder says nothing";
    runner->Step(60);
    Shot(std::string("elder_from_") + side.side);
    EXPECT_NE(TypedText().find("Brookvale"), std::string::npos) << TypedText();
    // Cancel answers "later" once his question waits; his last word closes.
    ASSERT_TRUE(StepUntil([] { return Globals::get_message_window() && Globals::get_message_window()->active &&
                                      Globals::get_message_window()->item_max > 0; },
                          200));
    runner->Step(15);
    Press(Keys::Escape);
    Talk(false);
    ASSERT_FALSE(MessageUp());
    runner->Step(20);
    ASSERT_NE(MapScene(), nullptr);
  }
}

// The inn's candle light warms the room; going down the stairs the town shows its own colours again.
TEST_F(TownWalk, TheInnsCandleLightStaysInside) {
  StartOnTheMap();
  ASSERT_NO_FATAL_FAILURE(GoTo(kInnDoorX, kInnDoorY + 1, kFacingUp));
  runner->Step(30);
  const Color grass_before = CellColour(kInnDoorX + 3, kInnDoorY + 2);
  Walk(Keys::Up, 1);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kInn && !Player().get_transfer(); }, 200));
  Settle();
  Talk(false);  // the smell of bread
  // The candle light takes two seconds to warm the room.
  runner->Step(150);
  Shot("inn_candle_light");
  const Game_Screen& screen = *Globals::game_map->screen;
  ASSERT_NE(screen.tone.red, 0.0f) << "the inn shows no candle light";
  // Down the stairs, back on the town's square.
  Walk(Keys::Down, 1);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kTown && !Player().get_transfer(); }, 200));
  Settle();
  runner->Step(30);
  Shot("town_after_the_inn");
  const Game_Screen& town = *Globals::game_map->screen;
  EXPECT_EQ(town.tone.red, 0.0f);
  EXPECT_EQ(town.tone.green, 0.0f);
  EXPECT_EQ(town.tone.blue, 0.0f);
  const Color grass_after = CellColour(kInnDoorX + 3, kInnDoorY + 2);
  EXPECT_LE(ColourDistance(grass_after, grass_before), 12)
      << int(grass_after.R) << " " << int(grass_after.G) << " " << int(grass_after.B) << " was " << int(grass_before.R)
      << " " << int(grass_before.G) << " " << int(grass_before.B);
}

// No hero sets out as a row of twos: each one's first kit raises characteristics of his own (the
// mage's and the ranger's three, the fencer's two, his body left for the shop's vest), so the
// status page shows three different profiles from the first minute.
TEST_F(TownWalk, EachHeroSetsOutWithAProfileOfHisOwn) {
  StartOnTheMap();
  const std::vector<Game_Actor*> heroes = Globals::game_party->get_actor_members();
  ASSERT_EQ(heroes.size(), 3u);
  std::set<std::vector<int32_t>> profiles;
  for (const Game_Actor* hero : heroes) {
    std::vector<int32_t> values;
    int raised = 0;
    for (int32_t stat = 0; stat < Game_Battler::kStatCount; ++stat) {
      values.push_back(hero->GetChar(stat));
      raised += hero->GetChar(stat) > 2 * hero->get_level();
    }
    EXPECT_GE(raised, hero == heroes.front() ? 2 : 3)
        << hero->get_name() << " sets out with " << raised << " characteristics above the base";
    profiles.insert(values);
  }
  EXPECT_EQ(profiles.size(), heroes.size()) << "two heroes set out alike";
}

// From the road through the square, by the keys alone: in at the shop's door and the arena hall's,
// the party stands inside above the room's own door, facing into the room; the shopkeeper behind
// his counter opens the shop and the arena master the arena hub; down through the room's door the
// party is back on the town tile below the house's door, facing away from it.
TEST_F(TownWalk, TheShopAndTheArenaHallAreWalkedIntoAndOutOf) {
  StartOnTheMap();
  constexpr int32_t kSquareX = 14, kRoadY = 11, kRoomDoorX = 8, kRoomDoorY = 12;
  const struct {
    const char* room;
    int32_t map_id, door_x, door_y;
    std::vector<std::pair<Keys, int>> way;  // from the square to the house's door
    int steps_to_the_keeper;                // up from the room's door until he is in front
    std::function<bool()> opened;
  } rooms[] = {
      {"shop", kShop, 6, 6, {{Keys::Left, 8}, {Keys::Up, 5}}, 5,
       [] { return dynamic_cast<Scene_NewShop*>(Globals::get_scene()) != nullptr; }},
      {"arena_hall", kArenaHall, 5, 16, {{Keys::Left, 7}, {Keys::Down, 7}, {Keys::Left, 2}, {Keys::Up, 2}}, 6,
       [] { return dynamic_cast<Scene_AdvancedBattle*>(Globals::get_scene()) != nullptr; }},
  };
  for (const auto& room : rooms) {
    SCOPED_TRACE(room.room);
    ASSERT_NO_FATAL_FAILURE(GoTo(kSquareX, kRoadY, kFacingLeft));
    for (const auto& [key, tiles] : room.way) Walk(key, tiles);
    ASSERT_TRUE(StepUntil([&] { return Globals::game_map->get_map_id() == room.map_id && !Player().get_transfer(); },
                          200))
        << "not let in: the walk ended at (" << Player().x << ", " << Player().y << ") of map "
        << Globals::game_map->get_map_id();
    Settle();
    EXPECT_EQ(Player().x, kRoomDoorX);
    EXPECT_EQ(Player().y, kRoomDoorY - 1);
    EXPECT_EQ(Player().direction, kFacingUp) << "the party does not face into the room";
    Shot(std::string(room.room) + "_inside");

    Walk(Keys::Up, room.steps_to_the_keeper);
    ASSERT_EQ(Player().y, kRoomDoorY - 1 - room.steps_to_the_keeper) << "the way to the keeper is blocked";
    Press(Keys::Enter);
    // The shopkeeper greets first; the arena master opens his hub at once.
    for (int i = 0; i < 10 && !room.opened(); ++i) {
      StepUntil([&] { return MessageUp() || room.opened(); }, 60);
      if (!MessageUp()) break;
      runner->Step(10);
      Press(Keys::Enter);
    }
    ASSERT_TRUE(StepUntil(room.opened, 200)) << "nobody answers in the " << room.room;
    Settle();
    runner->Step(40);  // the pages slide in
    Shot(std::string(room.room) + "_keeper");
    for (int i = 0; i < 12 && !MapScene(); ++i) Nav(Keys::Escape);
    ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 200));
    Settle();

    Walk(Keys::Down, room.steps_to_the_keeper + 1);
    ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kTown && !Player().get_transfer(); }, 200))
        << "the room's door lets nobody out";
    Settle();
    EXPECT_EQ(Player().x, room.door_x);
    EXPECT_EQ(Player().y, room.door_y + 1);
    EXPECT_EQ(Player().direction, kFacingDown);
  }
}

// Aren sets out with his sword, stronger than his friends; the shop's leather vest shows the health
// it would add to his: the value after the piece is drawn in the colour of a gain.
TEST_F(TownWalk, ASwordInHandAndAVestThatWouldRaiseHealth) {
  StartOnTheMap();
  const std::vector<Game_Actor*> heroes = Globals::game_party->get_actor_members();
  ASSERT_GE(heroes.size(), 2u);
  EXPECT_GT(heroes[0]->get_mig(), heroes[1]->get_mig()) << "Aren sets out as strong as Mira";
  ASSERT_NO_FATAL_FAILURE(PlaceOn(kShop, kShopX, kShopY + 2, kFacingUp));
  Talk();
  const auto shop = [] { return dynamic_cast<Scene_NewShop*>(Globals::get_scene()); };
  ASSERT_TRUE(StepUntil([&] { return shop() && !shop()->transitioning(); }, 200)) << "no shop";
  runner->Step(20);
  Nav(Keys::Down, kLeatherVest);
  ThreeNode& vest = shop()->root->get_child(kLeatherVest);
  ASSERT_EQ(shop()->current, &vest);
  runner->Step(20);
  Shot("shop_vest");
  platform::Rectangle description;
  for (const auto& drawn : shop()->drawn_rows)
    if (drawn.column == &vest && drawn.index == 0) description = drawn.rect;
  ASSERT_GT(description.Height, 0) << "the vest's description is not drawn";
  const Color gain = Window_Base::power_up_color();
  int gained = 0;
  for (int y = description.Y; y < description.Bottom(); ++y)
    for (int x = description.X; x < description.Right(); ++x) gained += ColourDistance(runner->PixelAt(x, y), gain) < 40;
  EXPECT_GT(gained, 10) << "the vest's comparison shows no gain";
  // The health it compares from is Aren's own, his helm's included, as the status page shows it.
  const auto* good = vest.value_as<const RPG::BaseItem*>();
  ASSERT_TRUE(good && *good);
  const Window_Smart::EquipChange change = Window_Smart::equip_change(*heroes[0], *good, nullptr);
  constexpr int32_t kHealth = 4;
  EXPECT_EQ(change.parameter, kHealth);
  EXPECT_EQ(change.now, heroes[0]->GetChar(kHealth));
  EXPECT_GT(change.now, 2 * heroes[0]->get_level()) << "the helm's health is left out of the comparison";
}

}  // namespace town_walk_test
