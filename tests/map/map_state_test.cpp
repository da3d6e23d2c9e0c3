// Setting a map up with its events, clones and vehicles; the per-frame update; remembered
// positions; and the map's record.
#include "map/game_event_clone.h"
#include "map/game_vehicle.h"
#include "map_fixture.h"
#include "data/record_bytes.h"
#include "state/game_screen.h"

namespace map_test {
namespace {

using MapState = MapFixture;

// Sets up sample maps through the shared fixture and checks what the map then holds: its event
// tables, the lookup by tile, the remembered positions and the written record. Tests begin with
// Setup, or with a direct call of setup where the record has to be changed first. Frames runs the
// per-frame update, and the assertions read the fields it leaves behind. The last test writes the
// map to bytes and reads them into a second Game_Map, so that both can be compared.
TEST_F(MapState, SetupBuildsTheEventsTheClonesAndTheViewOfTheRecord) {
  Setup(kMeadow);
  EXPECT_EQ(map().map_id, kMeadow);
  EXPECT_EQ(map().events.size(), 3u);  // the clone declaration is no event
  EXPECT_EQ(map().live_events.size(), 3u);
  ASSERT_EQ(map().event_clones.size(), 1u);
  const Game_EventClone& clone = *map().event_clones.at(3);
  // The clone points at the event itself, not at a copy, so a lookup at the clone's tile gives
  // event 2.
  EXPECT_EQ(clone.event.get(), &Event(2));
  // The sheep is found at its own tile and at the clone's.
  const std::vector<Game_Event*> at_clone = map().events_xy(3, 12);
  ASSERT_EQ(at_clone.size(), 1u);
  EXPECT_EQ(at_clone[0], &Event(2));
  EXPECT_EQ(map().events_xy(9, 11).size(), 1u);
  EXPECT_EQ(Event(2).character_name, "sheep");
  EXPECT_EQ(Event(2).move_type, 1);
  // The map is 20 tiles wide and the screen shows 17; half of the 3 spare tiles at 256 units each
  // is 384.
  EXPECT_EQ(map().margin_x, (20 - 17) * 256 / 2);
  EXPECT_EQ(map().vehicles.size(), 3u);
  EXPECT_TRUE(map().common_events.empty());
  Setup(kHall);
  EXPECT_EQ(map().camera_areas.size(), 2u);
  EXPECT_TRUE(map().event_clones.empty());
}

TEST_F(MapState, AnEventThatIsNotLiveIsUpdatedOnceAtSetUpOnly) {
  auto record = LoadSampleMap(kHall);
  RPG::Event& acrobat = record->events[2];
  acrobat.needs_update = false;
  // Step animation makes an update visible: the count reaches 1.0 during setup and must stay there
  // through the five frames.
  acrobat.pages[0].step_anime = true;
  map().setup(kHall, record);
  EXPECT_TRUE(map().frozen_events.contains(2));
  EXPECT_FALSE(map().live_events.contains(2));
  EXPECT_EQ(Event(2).anime_count, 1.0);
  Frames(5);
  EXPECT_EQ(Event(2).anime_count, 1.0);
  EXPECT_GT(Event(1).stop_count, 0);
}

TEST_F(MapState, RuntimeEventsJoinTheMapAndDuplicateIdsAreLeftOut) {
  Setup(kHall);
  RPG::Event visitor = map().map_record->events[3];
  visitor.id = 10;
  visitor.x = 30;
  map().add_event(visitor);
  EXPECT_TRUE(map().events_added);
  EXPECT_TRUE(Event(10).added);
  EXPECT_EQ(map().events_xy(30, 4).size(), 1u);
  map().add_event(visitor);  // the same id again: reported, not added
  EXPECT_EQ(map().events.size(), 4u);
  Frames(1);
  EXPECT_FALSE(map().events_added);
}

TEST_F(MapState, RememberedPositionsLastWhileTheSameMapIsSetUpAgain) {
  Setup(kHall);
  Event(3).moveto(7, 5);
  map().save_temp_pos(3);
  Setup(kHall);
  EXPECT_EQ(Event(3).x, 7);
  EXPECT_EQ(Event(3).real_y, 5 * 256);
  Setup(kMeadow);
  // Setting up another map drops the remembered positions, so event 3 is back at its record's x of
  // 6 afterwards.
  EXPECT_EQ(map().temp_positions_map_id, -1);
  Setup(kHall);
  EXPECT_EQ(Event(3).x, 6);
}

TEST_F(MapState, ChosenPagesFollowSwitchesEveryFrame) {
  Setup(kTown);
  Game_Event& guard = Event(3);  // its second page needs switch 1
  EXPECT_EQ(guard.page, &guard.event->pages[0]);
  Globals::game_switches->set_Item(1, true);
  Frames(1);
  EXPECT_EQ(guard.page, &guard.event->pages[1]);
}

TEST_F(MapState, TheRecordRoundTripsByteForByte) {
  Setup(kMeadow);
  map().save_temp_pos(2);
  map().start_scroll(6, 3, 5);
  map().screen->start_tone_change(RPG::MyTone(40, -20, 0, 10), 60);
  Event(2).force_move_route(std::make_shared<RPG::MoveRoute>());
  // The tone change lasts 60 frames, so the record is written while it is still in progress.
  Frames(25);
  const std::vector<uint8_t> bytes = record_bytes::Bytes(map());
  Game_Map read;
  {
    Common::MemoryStream stream(bytes);
    Common::BinaryReader reader(stream);
    read.binary_read(reader);
    EXPECT_EQ(stream.Position(), stream.Length());
  }
  EXPECT_EQ(record_bytes::Bytes(read), bytes);
  EXPECT_EQ(read.map_id, kMeadow);
  EXPECT_EQ(read.events.size(), 3u);
  EXPECT_EQ(read.live_events.size(), 3u);
  // The clone must be linked to the event of the map just read, not to one of its own.
  EXPECT_EQ(read.event_clones.at(3)->event, read.events.at(2));
  EXPECT_EQ(read.events.at(2)->x, Event(2).x);
}

}  // namespace
}  // namespace map_test
