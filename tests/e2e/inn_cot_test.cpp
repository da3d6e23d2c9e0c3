// Tobin's cot in the inn, played through input on the sample game: the cot is drawn; talking to it
// sends Tobin to sleep on it and out of the party, and the party walks on without him (where his
// follower's sprite read the freed follower and ended the game); talking to it again brings him
// back, drawn behind the party at once. Screenshots are kept in <build>/inn_cot/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "map/game_follower.h"
#include "play_fixture.h"
#include "render/sprite_character.h"
#include "render/spriteset_map.h"
#include "state/game_party.h"

namespace inn_cot_test {

using platform::Keys;

constexpr int32_t kFacingRight = 6;
constexpr int32_t kTobin = 3;
// The cot stands at (14, 3) of the inn; the player speaks to it from its left.
constexpr int32_t kCotX = 14, kCotY = 3;
// A plain stretch of floor with nobody on it.
constexpr int32_t kFloorX = 15, kFloorY = 3;
// Clearly another picture than the cell's (a figure or the cot covers a good part of the middle).
constexpr int kDrawnDistance = 40;

class InnCot : public PlayTest {
 protected:
  InnCot() : PlayTest("inn_cot") {}

  // Talks to the cot and reads each box once it is laid out; the boxes' texts in order.
  std::vector<std::string> SpeakToCot() {
    std::vector<std::string> boxes = ReadBoxes(4, 120);
    runner->Step(5);
    return boxes;
  }

  static bool InParty(int32_t actor) {
    const std::vector<int32_t>& actors = Globals::game_party->actors;
    return std::find(actors.begin(), actors.end(), actor) != actors.end();
  }

  // The followers that have a sprite on the map; the player's sprite stays the last one.
  static std::vector<const Game_Character*> DrawnFollowers() {
    std::vector<const Game_Character*> drawn;
    const auto& sprites = MapScene()->spriteset->character_sprites;
    EXPECT_EQ(sprites.back()->character, Globals::game_player.get());
    for (const auto& follower : Globals::game_party->followers)
      for (const auto& sprite : sprites)
        if (sprite->character == follower.get()) drawn.push_back(follower.get());
    return drawn;
  }
};

TEST_F(InnCot, TobinRestsOnHisCotAndComesBackWhenCalled) {
  StartOnTheMap();
  ASSERT_TRUE(InParty(kTobin));
  Player().reserve_transfer(kInn, kCotX - 1, kCotY, kFacingRight);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kInn && !Player().get_transfer(); }, 120));
  Settle();
  Talk(false);  // the inn's welcome on the first visit
  runner->Step(130);  // the candle light's tone settles
  const platform::Color floor = CellColour(kFloorX, kFloorY);
  // Nobody stands on the cells the party will walk through below the cot's side.
  ASSERT_LT(ColourDistance(CellColour(kCotX - 1, kCotY + 1), floor), kDrawnDistance / 2);
  const platform::Color empty_cot = CellColour(kCotX, kCotY);
  Shot("1_cot");
  EXPECT_GT(ColourDistance(empty_cot, floor), kDrawnDistance) << "the cot is drawn";

  const std::vector<std::string> rests = SpeakToCot();
  ASSERT_EQ(rests.size(), 1u);
  EXPECT_NE(rests[0].find("rest here"), std::string::npos) << rests[0];
  EXPECT_FALSE(InParty(kTobin));
  EXPECT_EQ(Globals::game_party->followers.size(), 1u);
  EXPECT_EQ(DrawnFollowers().size(), 1u) << "only Mira walks behind the leader";
  EXPECT_GT(ColourDistance(CellColour(kCotX, kCotY), empty_cot), kDrawnDistance / 2) << "Tobin asleep on the cot";

  // Three steps down: Mira one behind the leader, and nobody where Tobin walked.
  Walk(Keys::Down, 3);
  runner->Step(10);
  Shot("2_without_tobin");
  ASSERT_EQ(Player().y, kCotY + 3);
  EXPECT_GT(ColourDistance(CellColour(kCotX - 1, kCotY + 2), floor), kDrawnDistance) << "Mira is drawn";
  EXPECT_LT(ColourDistance(CellColour(kCotX - 1, kCotY + 1), floor), kDrawnDistance / 2) << "Tobin is gone";

  // Back to the cot: he gets up and joins behind the others, drawn from the frame he joins.
  Walk(Keys::Up, 3);
  Press(Keys::Right);
  ASSERT_EQ(Player().direction, kFacingRight);
  const std::vector<std::string> ready = SpeakToCot();
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_NE(ready[0].find("ready"), std::string::npos) << ready[0];
  ASSERT_TRUE(InParty(kTobin));
  EXPECT_EQ(DrawnFollowers().size(), 2u) << "Tobin's follower has a sprite";
  EXPECT_LT(ColourDistance(CellColour(kCotX, kCotY), empty_cot), kDrawnDistance / 2) << "the cot is empty again";
  Walk(Keys::Down, 3);
  runner->Step(10);
  Shot("3_tobin_back");
  const Game_Follower& tobin = *Globals::game_party->followers.at(1);
  ASSERT_EQ(tobin.x, kCotX - 1);
  ASSERT_EQ(tobin.y, kCotY + 1);
  EXPECT_GT(ColourDistance(CellColour(tobin.x, tobin.y), floor), kDrawnDistance) << "Tobin walks behind Mira";
}

}  // namespace inn_cot_test
