// Transfers between maps behind the fade, and random encounters with the first strike, drawn from
// the game's seeded generator.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "battle/battler_fixture.h"
#include "data/troop.h"
#include "harness/test_troops.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "scene_map_fixture.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "state/game_unit.h"
#include "util/random.h"

namespace scene_map_test {
namespace {

using battler_fixture::TestBattler;

// A side of one battler of the given agility.
class OneBattlerUnit : public Game_Unit {
 public:
  // The agility goes straight into the battler's base value, so a test sets the speed of a side
  // with one number.
  explicit OneBattlerUnit(int32_t agility) : battler_(TestBattler::Living()) {
    battler_->base[TestBattler::kAgi] = agility;
  }
  Side get_side() const override { return kTroopSide; }
  std::vector<Game_Battler*> members() const override { return {battler_.get()}; }
  // Any index gives the same battler, so a caller needs no valid position here.
  Game_Battler* member(int32_t) const override { return battler_.get(); }
  int32_t get_max_level() const override { return 1; }

 private:
  std::unique_ptr<TestBattler> battler_;
};

using Transfers = SceneMapTest;

// The reserved transfer takes three stages. The first frame starts the fade-out and sets
// transfer_faded while the town is still loaded, 29 more frames change nothing on the map, and the
// next one moves the player and starts the fade-in. A fadeAmount of 0 is black and 255 is the full
// picture.
TEST_F(Transfers, FadeOutThenTheMoveThenFadeIn) {
  Scene_Map& scene = Open(kTown, 5, 5);
  GraphicsManagement& graphics = *Globals::graphics;
  Globals::game_player->reserve_transfer(kInn, 3, 4, 8);
  Frame();
  EXPECT_TRUE(graphics.fading_out);
  EXPECT_TRUE(scene.transfer_faded);
  EXPECT_EQ(Globals::game_map->map_id, kTown);
  // The scene waits out the 30 frames of the fade on a black screen.
  Frame(Scene_Map::kTransferFadeFrames - 1);
  EXPECT_EQ(Globals::game_map->map_id, kTown);
  Frame();
  EXPECT_EQ(Globals::game_map->map_id, kInn);
  EXPECT_EQ(Globals::game_player->x, 3);
  EXPECT_EQ(Globals::game_player->y, 4);
  EXPECT_EQ(graphics.fadeAmount(), 0);
  EXPECT_TRUE(graphics.fading_in);
  EXPECT_FALSE(scene.transfer_faded);
  Frame(Scene_Map::kTransferFadeFrames);
  EXPECT_EQ(graphics.fadeAmount(), 255);
  EXPECT_FALSE(graphics.fading_in);
  EXPECT_FALSE(graphics.waiting);
}

TEST_F(Transfers, OnABlackScreenTheMoveHappensAtOnceAndTheMapWaitsFifteenFrames) {
  Scene_Map& scene = Open(kTown, 5, 5);
  GraphicsManagement& graphics = *Globals::graphics;
  // A one-frame fade-out, run to its end, makes the screen black before the transfer is reserved.
  // That selects the path without a fade of its own.
  Scene_Map::fadeout(1);
  Frame(2);
  ASSERT_EQ(graphics.fadeAmount(), 0);
  Globals::game_player->reserve_transfer(kInn, 3, 4, 2);
  Frame();
  EXPECT_EQ(Globals::game_map->map_id, kInn);
  EXPECT_FALSE(graphics.fading_in) << "the screen stays as the event left it";
  EXPECT_FALSE(scene.transfer_faded);
  int waited = 0;
  // The frame that ends the wait leaves the loop uncounted, so 14 counted frames plus that one
  // give the expected 15.
  for (Frame(); graphics.waiting; Frame()) ++waited;
  EXPECT_EQ(waited + 1, Scene_Map::kTransferWaitFrames);
}

using Encounters = SceneMapTest;

// A second generator with the same seed repeats the draws the scene should make, in the same
// order: the troop, the party's roll, then the troop's roll if the party's failed. A draw added,
// left out or moved in the scene would put the two out of step.
TEST_F(Encounters, TheTroopAndTheFirstStrikeComeFromTheSeededGenerator) {
  Scene_Map& scene = Open(kTown, 5, 5);
  Globals::data_troops.clear();
  // Troop ids count from 1, so three records are needed for id 3 to exist.
  for (int i = 0; i < 3; ++i) Globals::data_troops.push_back(std::make_unique<RPG::Troop>());
  Globals::game_map->set_encounter_list({2, 3});
  OneBattlerUnit troop(1);
  TestTroops troops(&troop);
  // A reference, so back() reads the id added by the latest encounter.
  const std::vector<int32_t>& set_up = troops.set_up;
  for (int32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Globals::random = std::make_unique<Random>(seed);
    Random twin(seed);
    // A count of zero makes an encounter due, and the emptied next_scene makes sure that "battle"
    // comes from this round and not from the seed before.
    Globals::game_player->set_encounter_count(0);
    Globals::game_temp->set_next_scene({});
    scene.update_encounter();
    const int32_t expected = twin.Next(2) == 0 ? 2 : 3;
    ASSERT_EQ(set_up.back(), expected);
    EXPECT_EQ(Globals::game_temp->get_next_scene(), "battle");
    // The party (no members: agility 1) is as fast as the troop: 5 in 100 first, 3 in 100 surprised.
    const bool party_first = twin.Next(100) < 5;
    // The && matters for the twin: it skips the second draw when the party has struck first, just
    // as the scene does.
    const bool troop_first = !party_first && twin.Next(100) < 3;
    EXPECT_EQ(Globals::game_party->first_strike, party_first);
    EXPECT_EQ(troop.first_strike, troop_first);
    // Comparing one more number from both generators shows that they have made equally many draws.
    EXPECT_EQ(Globals::random->Next(), twin.Next()) << "no other draws";
  }
  Globals::data_troops.clear();
}

// Three conditions are tried in turn, each with the others out of the way: an id without a record,
// encounters disabled, and a count that has not run down to zero.
TEST_F(Encounters, NoEncounterWhileDisabledRunningOrWithoutATroopRecord) {
  Scene_Map& scene = Open(kTown, 5, 5);
  OneBattlerUnit troop(1);
  TestTroops troops(&troop);
  Globals::data_troops.clear();
  Globals::data_troops.push_back(std::make_unique<RPG::Troop>());
  Globals::game_map->set_encounter_list({7});  // no troop 7
  Globals::game_player->set_encounter_count(0);
  scene.update_encounter();
  EXPECT_TRUE(troops.set_up.empty());
  // Troop 1 has a record, so from here on a missing troop can no longer be what prevents the
  // encounter.
  Globals::game_map->set_encounter_list({1});
  Globals::game_system->encounter_disabled = true;
  Globals::game_player->set_encounter_count(0);
  scene.update_encounter();
  EXPECT_TRUE(troops.set_up.empty());
  Globals::game_system->encounter_disabled = false;
  Globals::game_player->set_encounter_count(1);
  scene.update_encounter();
  EXPECT_TRUE(troops.set_up.empty());
  EXPECT_EQ(Globals::game_temp->get_next_scene(), "");
  Globals::data_troops.clear();
}

TEST(FirstStrike, TheFasterSideHasTheBetterChance) {
  // Over many seeded draws: 5 in 100 for the faster side, 3 in 100 for the slower.
  struct Case {
    int32_t party_agility, troop_agility;
    int expected_party_first, expected_troop_first;
  };
  for (const Case& c : {Case{20, 10, 5, 3}, Case{10, 20, 3, 5}}) {
    OneBattlerUnit party(c.party_agility), troop(c.troop_agility);
    // The fixed seed makes the rolls the same on every run, so the tolerance of 0.6 points cannot
    // fail now and then by chance.
    Random random(3);
    int party_first = 0, troop_first = 0;
    constexpr int kRolls = 20000;
    for (int i = 0; i < kRolls; ++i) {
      Scene_Map::preemptive_or_surprise(party, troop, random);
      party_first += party.first_strike;
      troop_first += troop.first_strike;
      ASSERT_FALSE(party.first_strike && troop.first_strike);
    }
    // With the party faster, 5 in 100 rolls go to it and the troop gets 3 percent of the other 95,
    // which is 2.85. With the troop faster it gets 5 percent of 97, which is 4.85.
    EXPECT_NEAR(100.0 * party_first / kRolls, c.expected_party_first, 0.6);
    // The troop's roll comes only after the party's failed.
    EXPECT_NEAR(100.0 * troop_first / kRolls, c.expected_troop_first * (100 - c.expected_party_first) / 100.0, 0.6);
  }
}

}  // namespace
}  // namespace scene_map_test
