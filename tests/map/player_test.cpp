// The player: walking by keys and by the touch stick, blocked steps, dashing, event triggers by
// touch, action and counter, transfers, encounter counting and the saved record.
#include <vector>

#include "data/area.h"
#include "data/rpg_map.h"
#include "player_fixture.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "state/party_unlocks.h"

namespace map_test {
namespace {

using platform::Keys;
using Player = PlayerFixture;

// One frame is enough to change x and y to the target tile, while real_x and real_y slide there at
// 256 units a tile. A step right from (2, 4) gives x = 3 at once and real_x = 768 only after
// Settle.
TEST_F(Player, WalksOneTileByKeyOrByTheTouchStick) {
  const struct {
    Keys key;
    int32_t stick;
    int32_t direction, x, y;
  } cases[] = {{Keys::D, InputHelper::kRight, 6, 3, 4},
               {Keys::Left, InputHelper::kLeft, 4, 1, 4},
               {Keys::W, InputHelper::kUp, 8, 2, 3},
               {Keys::Down, InputHelper::kDown, 2, 2, 5}};
  for (const auto& c : cases) {
    for (bool touch : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.direction << (touch ? " by touch" : " by key"));
      player().moveto(2, 4);
      if (touch) {  // the state the left stick reports for a finger pushed that way
        // The stick value goes in between the input step and the frame, so the frame reads it
        // before another input step can run.
        InputStep();
        input().stickState[0] = c.stick;
        Frames(1);
      } else {
        Key(c.key, true);
        Run(1);
      }
      EXPECT_EQ(player().direction, c.direction);
      EXPECT_EQ(player().x, c.x);
      EXPECT_EQ(player().y, c.y);
      EXPECT_TRUE(player().get_moving());
      // The key goes up before Settle, since a key still held when the step ends would start a
      // second one.
      if (!touch) Key(c.key, false);
      Settle();
      EXPECT_EQ(player().real_x, c.x * 256);
      EXPECT_EQ(player().real_y, c.y * 256);
    }
  }
}

TEST_F(Player, NoInputAndBlockedStepsLeaveThePlayerOnItsTile) {
  Run(3);
  // move_failed is true although no step was tried, so the flag alone doesn't prove that something
  // blocked the way.
  EXPECT_TRUE(player().move_failed);
  EXPECT_EQ(player().x, 2);
  player().moveto(4, 3);  // reeds, with the lake to the right
  Key(Keys::D, true);
  Run(1);
  EXPECT_EQ(player().x, 4);
  EXPECT_EQ(player().direction, 6) << "a blocked step still turns the player";
  EXPECT_TRUE(player().move_failed);
  Key(Keys::D, false);
  // No step while a message shows or the map's interpreter runs a list.
  player().moveto(2, 4);
  Globals::game_message->visible = true;
  // This key stays down through both checks below. The message is hidden before the list is set,
  // so each check has a single cause for the player staying put.
  Key(Keys::D, true);
  Run(1);
  EXPECT_EQ(player().x, 2);
  Globals::game_message->visible = false;
  map().interpreter->list = std::make_shared<const std::vector<RPG::EventCommand>>(1);
  Run(1);
  EXPECT_EQ(player().x, 2);
}

// The first tap takes the player from (2, 4) to (3, 4). A second tap made during that step must
// lead to (4, 4) for D or (3, 5) for S, and is lost for good if a message shows in the frame that
// would take it.
TEST_F(Player, AQuickTapWhileAStepIsUnderWayTakesTheNextStepWhenItEnds) {
  // Key down and up again between two frames, as a quick tap in the window comes.
  const auto tap = [this](Keys key) {
    // Both changes come before the next input step, so code that only looked at whether the key is
    // down at that moment would miss the tap.
    Key(key, true);
    Key(key, false);
  };
  const struct {
    Keys key;
    bool message;
    int32_t x, y;
  } cases[] = {{Keys::D, false, 4, 4}, {Keys::S, false, 3, 5}, {Keys::D, true, 3, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.key) << (c.message ? " under a message" : ""));
    player().moveto(2, 4);
    tap(Keys::D);
    Run(1);
    ASSERT_TRUE(player().get_moving());
    ASSERT_EQ(player().x, 3);
    Run(2);
    ASSERT_TRUE(player().get_moving()) << "the tap must come while the step is still under way";
    tap(c.key);
    // The message covers just the one frame after the tap. It's gone before the step ends, so a
    // tap that was merely postponed would still move the player and fail the third case.
    Globals::game_message->visible = c.message;
    Run(1);
    Globals::game_message->visible = false;
    Settle();
    Run(1);
    EXPECT_EQ(player().x, c.x);
    EXPECT_EQ(player().y, c.y);
    Settle();
    // A tap that was not used up by the second step would start a third one in these frames.
    Run(2);
    EXPECT_EQ(player().x, c.x) << "one tap, one step";
    EXPECT_EQ(player().y, c.y);
  }
}

// The three runs of frames add up to the time for one tile: 1 + 6 + 1 = 8 when dashing, 1 + 14 + 1
// = 16 when walking. The player must still be moving one frame before the end, so a step that is
// too fast fails as well as one that is too slow.
TEST_F(Player, DashesUnlessTheRunCommandIsHeldOrTheMapForbidsIt) {
  const struct {
    bool hold_run;
    bool map_disables;
    int frames_per_tile;
  } cases[] = {{false, false, 8}, {true, false, 16}, {false, true, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hold_run << c.map_disables);
    map().map_record->disable_dash = c.map_disables;
    player().moveto(1, 4);
    if (c.hold_run) Key(Keys::LeftShift, true);
    Key(Keys::D, true);
    Run(1);
    Key(Keys::D, false);
    Run(c.frames_per_tile - 2);
    EXPECT_TRUE(player().get_moving());
    Run(1);
    EXPECT_FALSE(player().get_moving());
    EXPECT_EQ(player().real_x, 2 * 256);
    if (c.hold_run) Key(Keys::LeftShift, false);
  }
}

TEST_F(Player, StandingOnATouchEventStartsItOnceUntilThePlayerStepsOff) {
  player().moveto(2, 6);
  Step(Keys::Down);
  EXPECT_TRUE(Started(1));
  EXPECT_EQ(player().last_started_event_id, 1);
  FinishEvent();
  Run(5);
  EXPECT_FALSE(Started(1)) << "standing on it does not start it again";
  // One step up to (2, 6) and one back down to (2, 7), the tile where the event started the first
  // time.
  for (Keys key : {Keys::W, Keys::Down}) Step(key);
  EXPECT_TRUE(Started(1)) << "stepping off and back on starts it again";
}

TEST_F(Player, WalkingIntoATouchEventAtTheCharactersLevelStartsIt) {
  player().moveto(9, 1);
  Key(Keys::D, true);
  Run(1);
  // The event's tile can't be entered, so the start has to come from the failed step and not from
  // an arrival.
  EXPECT_EQ(player().x, 9);
  EXPECT_TRUE(Started(3));
  EXPECT_EQ(player().last_started_event_id, 3);
}

// The cases follow the order in the name: event 5 on the player's own tile, event 2 on the next
// tile up, event 4 across the counter.
TEST_F(Player, TheAcceptCommandStartsTheEventUnderfootOrInFrontOrBehindACounter) {
  const struct {
    int32_t x, y, direction, event;
  } cases[] = {{1, 1, 2, 5}, {3, 2, 8, 2}, {10, 7, 8, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    FinishEvent();
    player().moveto(c.x, c.y);
    player().direction = c.direction;
    Accept();
    Run(1);
    EXPECT_TRUE(Started(c.event));
  }
  // Facing away from the sign starts nothing.
  FinishEvent();
  // The same tile as in the second case above, with only the facing turned from 8 to 2.
  player().moveto(3, 2);
  player().direction = 2;
  Accept();
  Run(1);
  EXPECT_FALSE(Started(2));
}

TEST_F(Player, ATransferToTheSameMapKeepsTheEventsAndRereadsThePassages) {
  // A mark that setting up the events would overwrite; it has to survive the transfer.
  Event(2).x = 0;
  Globals::game_variables->set_passages_index(2);  // the winter table: the lake is frozen
  player().reserve_transfer(kLakeMap, 7, 3, 4);
  EXPECT_TRUE(player().get_transfer());
  player().perform_transfer();
  EXPECT_FALSE(player().get_transfer());
  EXPECT_EQ(Event(2).x, 0) << "the events were not set up again";
  EXPECT_TRUE(map().passable(7, 3));
  EXPECT_EQ(player().x, 7);
  EXPECT_EQ(player().y, 3);
  EXPECT_EQ(player().direction, 4);
  EXPECT_TRUE(party().party_unlocks->is_visited(kLakeMap));
}

TEST_F(Player, ATransferToAnotherMapOrAForcedReloadSetsTheMapUp) {
  player().character_name = "stale";
  // The map id comes to 1017, which the second half uses as a plain number to name the same map
  // again.
  player().reserve_transfer(Game_Map::kOverworldMapId + 1000, 3, 4, 0);  // a generated map
  player().perform_transfer();
  EXPECT_EQ(map().map_id, 1017);
  EXPECT_EQ(player().x, 3);
  EXPECT_EQ(player().direction, 2) << "direction 0 keeps the facing";
  EXPECT_EQ(player().character_name, "") << "an empty party gives no graphic";

  // The same map again, forced: its record is read anew, and the flag serves one transfer only.
  map().map_record->encounter_step = 99;
  Globals::force_map_reload = true;
  player().reserve_transfer(1017, 5, 6, 8);
  player().perform_transfer();
  EXPECT_EQ(map().map_record->encounter_step, 0);
  EXPECT_FALSE(Globals::force_map_reload);
  EXPECT_EQ(player().direction, 8);
}

TEST_F(Player, EncounterCountIsDrawnFromTenUniformsAndKeptAcrossStepChanges) {
  map().map_record->encounter_step = 30;
  Globals::random = std::make_unique<Random>(5);
  // A second generator with the same seed yields the same numbers, so the expected count can be
  // worked out here. It holds only while make_encounter_count takes exactly ten draws, starting
  // with the first.
  Random same(5);
  double sum = 0;
  for (int i = 0; i < 10; ++i) sum += same.NextDouble();
  player().encounter_count = 0;
  player().make_encounter_count();
  // Ten uniforms add up to about 5, so the count averages close to the step value: 30 * 5 / 5 + 1
  // = 31. The added 1 keeps a fresh count above zero.
  EXPECT_EQ(player().encounter_count, static_cast<int32_t>(30 * sum / 5) + 1);
  EXPECT_EQ(player().last_encounter_step, 30);

  // A count still running is shifted by the change in the step value: 12 + (30 - 20) = 22. In the
  // first case 3 + (20 - 30) would be -7, and the count comes out as 5 instead. An unchanged step
  // value leaves the count alone.
  const struct {
    int32_t count, last_step, step, expected;
  } cases[] = {{3, 30, 20, 5}, {12, 20, 30, 22}, {9, 30, 30, 9}};
  for (const auto& c : cases) {
    player().encounter_count = c.count;
    player().last_encounter_step = c.last_step;
    map().map_record->encounter_step = c.step;
    player().make_encounter_count();
    EXPECT_EQ(player().encounter_count, c.expected) << c.count;
    EXPECT_EQ(player().last_encounter_step, c.step);
  }
}

TEST_F(Player, EachStepOnFootCountsDownTwiceInABush) {
  map().map_record->encounter_step = 30;
  map().set_encounter_list({1, 2});
  player().moveto(3, 8);
  player().encounter_count = 20;
  const struct {
    Keys key;
    int32_t expected;
  } steps[] = {{Keys::Left, 19}, {Keys::Left, 17}, {Keys::D, 16}};  // (2, 8), the bush (1, 8), back
  for (const auto& s : steps) {
    Step(s.key);
    Run(1);
    EXPECT_EQ(player().encounter_count, s.expected);
  }
  Globals::game_system->encounter_disabled = true;
  // This step leads from (2, 8) back to (3, 8) on plain ground, where it would otherwise bring the
  // count to 15.
  Step(Keys::D);
  Run(1);
  EXPECT_EQ(player().encounter_count, 16);
}

TEST_F(Player, TheTroopComesFromTheMapAndTheAreasThePlayerStandsIn) {
  auto area = std::make_unique<RPG::Area>();
  area->map_id = kLakeMap;
  // The rectangle is x, y, width and height, and its right edge is outside: with width 3, x = 2 is
  // in the area and x = 3 is not.
  area->rect = {0, 0, 3, 9};
  area->encounter_list = {7};
  Globals::data_areas.push_back(std::move(area));
  player().moveto(2, 4);
  EXPECT_EQ(player().make_encounter_troop_id(), 7);
  player().moveto(3, 4);  // outside the area, the map has no list
  map().map_record->encounter_step = 30;
  player().encounter_count = 0;
  EXPECT_EQ(player().make_encounter_troop_id(), 0);
  EXPECT_GE(player().encounter_count, 1) << "a new count is drawn";
  // The area list is global, so an area left in it would reach later tests.
  Globals::data_areas.clear();
}

TEST_F(Player, RecordRoundTripsByteForByte) {
  Game_Player& p = player();
  p.vehicle_type = 1;
  p.vehicle_getting_off = true;
  p.reserve_transfer(3, 4, 5, 6);
  p.walking_bgm = RPG::BGM("field", 70, 90);
  p.encounter_count = 13;
  p.last_encounter_step = 25;
  p.last_started_event_id = 4;
  for (bool with_music : {true, false}) {
    // The music is optional, and the record has to keep its absence too. The pass with music comes
    // first because reset discards it.
    if (!with_music) p.walking_bgm.reset();
    const std::vector<uint8_t> bytes = Bytes(p);
    Game_Player copy;
    ReadBack(bytes, copy);
    EXPECT_EQ(copy.new_map_id, 3);
    EXPECT_EQ(copy.walking_bgm.has_value(), with_music);
    // Comparing the bytes also covers the saved fields that have no check of their own here.
    EXPECT_EQ(Bytes(copy), bytes);
  }
}

}  // namespace
}  // namespace map_test
