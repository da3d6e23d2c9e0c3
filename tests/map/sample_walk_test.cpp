// The sample maps played by simulated keys, with the map's interpreter running the started events
// and each reserved transfer carried out as the map scene does: the inn door and its stairs, the
// elder spoken to, the guard who steps aside before letting the player through to the field, the
// boatman who puts the player in the boat, and the mine's entrance show and crystal vein.
#include "data/equip.h"
#include "data/insights_pool.h"
#include "data/system.h"
#include "data/usable_item.h"
#include "data/xna_extensions.h"
#include "player_fixture.h"
#include "state/game_picture.h"
#include "state/game_screen.h"
#include "state/game_switches.h"
#include "state/game_temp.h"

namespace map_test {
namespace {

using platform::Keys;

constexpr int32_t kInn = 2, kMine = 4;

class SampleWalk : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // The mine's script lines read the temporary state (whether a battle is on).
    Globals::game_temp = std::make_shared<Game_Temp>();
    // The town's start event hands out the party's first purse and weapons.
    Globals::data_weapons = XnaExtensions::Content_Load_Binary_KR<RPG::Weapon>("data/Weapons");
    Globals::data_armors = XnaExtensions::Content_Load_Binary_KR<RPG::Armor>("data/Armors");
    Globals::data_items = XnaExtensions::Content_Load_Binary_KR<RPG::Item>("data/Items");
    InsightsPool::Reset();
    Setup(kTown);
    player().moveto(14, 8);
  }
  void TearDown() override {
    // A walk through the sample raises no content error on the way.
    while (auto report = InsightsPool::GetMessage()) {
      try {
        std::rethrow_exception(report->get_Exception());
      } catch (const std::exception& error) {
        ADD_FAILURE() << "reported on the walk: " << error.what();
      }
    }
    Globals::data_items.clear();
    Globals::data_armors.clear();
    Globals::data_weapons.clear();
    Globals::game_temp.reset();
    PlayerFixture::TearDown();
  }

  // Frames of the map scene's order: input, the map's interpreter, the map, the player, then a
  // reserved transfer. These tests run without the resource cache, so a transfer to another map
  // finds that map already set up from the sample's record.
  void Play(int n) {
    for (int i = 0; i < n; ++i) {
      InputStep();
      map().interpreter->update();
      Frames(1);
      if (player().get_transfer()) {
        if (player().new_map_id != map().map_id) Setup(player().new_map_id);
        player().perform_transfer();
        ++transfers;
      }
    }
  }
  // One step by key, then frames until the player stands still, and a few more for what it started.
  void Walk(Keys key) {
    Key(key, true);
    Play(1);
    Key(key, false);
    for (int i = 0; i < 64 && player().get_moving(); ++i) Play(1);
    Play(8);
  }
  // What the message window does when the player has read a message: the waiting list goes on.
  void CloseMessage() {
    message().fireMainProc();
    message().Clear();
  }
  // Frames in which every message is read as soon as it shows.
  void PlayReading(int n) {
    for (int i = 0; i < n; ++i) {
      if (message().get_busy()) CloseMessage();
      Play(1);
    }
  }
  std::pair<int32_t, int32_t> Tile() const { return {Globals::game_player->x, Globals::game_player->y}; }

  Game_Message& message() { return *Globals::game_message; }

  int transfers = 0;
};

TEST_F(SampleWalk, TheInnDoorAndItsStairsEachTransferOnce) {
  Walk(Keys::W);
  EXPECT_EQ(Tile(), (std::pair{14, 7}));
  EXPECT_EQ(transfers, 0);
  Walk(Keys::W);  // onto the door
  EXPECT_EQ(transfers, 1);
  EXPECT_EQ(map().map_id, kInn);
  EXPECT_EQ(Tile(), (std::pair{8, 11}));
  EXPECT_EQ(player().direction, 8);
  PlayReading(30);  // the inn's welcome
  EXPECT_EQ(transfers, 1) << "standing beside the stairs starts nothing";

  Walk(Keys::S);  // onto the stairs
  EXPECT_EQ(transfers, 2);
  EXPECT_EQ(map().map_id, kTown);
  EXPECT_EQ(Tile(), (std::pair{14, 7}));
  EXPECT_EQ(player().direction, 2);
  Play(30);
  EXPECT_EQ(transfers, 2);
}

TEST_F(SampleWalk, TheAcceptKeyStartsTheElderOnceWhoseWordsHoldThePlayer) {
  player().moveto(8, 13);  // below the elder
  player().direction = 8;
  Accept();
  Play(2);
  EXPECT_TRUE(Started(1));
  ASSERT_TRUE(message().get_busy()) << "the elder speaks";
  // While the message waits for the window, the map's interpreter runs and the player stays.
  Walk(Keys::D);
  EXPECT_EQ(Tile(), (std::pair{8, 13}));
}

TEST_F(SampleWalk, TheGuardStepsAsideAndThenLetsThePlayerThroughToTheField) {
  Globals::game_switches->set_Item(1, true);
  map().refresh();
  player().moveto(27, 11);
  player().direction = 6;
  Accept();
  Play(2);
  ASSERT_TRUE(Started(3));
  ASSERT_TRUE(message().get_busy());
  CloseMessage();
  Play(2);
  EXPECT_TRUE(Event(3).move_route_forcing);
  EXPECT_EQ(transfers, 0) << "the route with its wait holds the transfer back";
  Play(60);
  EXPECT_EQ(transfers, 1);
  EXPECT_EQ(map().map_id, kField);
  EXPECT_EQ(Tile(), (std::pair{16, 6}));
  Play(30);
  EXPECT_EQ(map().map_id, kField) << "the field's west exit beside the player is not touched";
}

TEST_F(SampleWalk, TheBoatmanSeatsThePlayerInTheBoatWhichIsSailedAndLeftOnTheFarShore) {
  Globals::data_system->vehicle_1 = XnaExtensions::Content_Load_Binary1<RPG::System>("data/System").vehicle_1;
  map().create_vehicles();
  Setup(kField);
  player().moveto(23, 20);  // below the boatman
  player().direction = 8;
  Accept();
  PlayReading(40);
  ASSERT_EQ(player().vehicle_type, Game_Vehicle::kBoat);
  EXPECT_TRUE(player().transparent);
  EXPECT_EQ(Tile(), (std::pair{25, 20}));
  for (int i = 0; i < 12; ++i) Walk(Keys::D);
  EXPECT_EQ(Tile(), (std::pair{34, 20})) << "the reeds stop the boat";
  Accept();
  Play(30);
  EXPECT_FALSE(player().get_in_vehicle());
  EXPECT_EQ(Tile(), (std::pair{35, 20}));
  EXPECT_EQ(map().get_boat().x, 34) << "the boat waits where it was left";
}

TEST_F(SampleWalk, TheMineOpensWithDustADarkerTonePicturesAndAVeinThatHums) {
  Setup(kMine);
  player().moveto(10, 19);
  Play(5);
  Game_Screen& screen = *map().screen;
  EXPECT_EQ(screen.weather_type, 2);
  EXPECT_EQ(screen.pictures[0]->name, "mine_map");
  PlayReading(200);
  EXPECT_TRUE(screen.pictures[0]->name.empty()) << "the map picture faded out";
  EXPECT_EQ(screen.pictures[1]->name, "compass");
  EXPECT_NE(screen.pictures[1]->angle, 0) << "the compass turns";
  EXPECT_LT(screen.tone.red, 0);
  EXPECT_TRUE(Event(30).erased) << "the show runs once a visit";

  player().direction = 8;
  Accept();
  Play(2);
  ASSERT_TRUE(Started(31));
  EXPECT_EQ(Event(31).balloon_id, 1);
  EXPECT_GT(screen.shake_duration, 0);
  EXPECT_FALSE(message().get_busy()) << "the line waits for the shake";
  Play(32);
  EXPECT_TRUE(message().get_busy());
}

}  // namespace
}  // namespace map_test
