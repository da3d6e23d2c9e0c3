// The system state: the event timer, run-time events and the record; the temporary state's requests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../data/record_bytes.h"
#include "data/event.h"
#include "state_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Drives the system state and the temporary state directly, then checks what each leaves in the
// other. Timer updates read a game variable and answer through requests in the temporary state,
// while run-time events are kept in one list per map. Writing the record changes the live system
// as well as producing bytes, and reading it also changes the shared database. The tests therefore
// set globals before writing or reading, and compare events by id, which is enough to show both
// membership and order.
class SystemTest : public StateFixture {
 protected:
  static RPG::Event MakeEvent(int32_t id) {
    RPG::Event event;
    event.id = id;
    event.name = "ev" + std::to_string(id);
    return event;
  }
  static std::vector<int32_t> Ids(const std::vector<RPG::Event>& events) {
    std::vector<int32_t> ids;
    for (const RPG::Event& event : events) ids.push_back(event.id);
    return ids;
  }
};

TEST_F(SystemTest, TimerRunsOutOnItsLastUpdateAndReservesTheCommonEvent) {
  struct Case {
    const char* name;
    bool paused;
    bool set_variable;
    int32_t variable;
    bool in_battle;
    int32_t timer_after;
    int32_t reserved;
    std::string next_scene;
  };
  // With the timer at 3, three updates count 2, 1, 0 and the request is made on the update that
  // reaches 0. Only a positive variable names a common event: 12 is reserved, while an absent,
  // zero or negative one gives 0. In battle the map scene is requested as well. The paused row
  // keeps 3 and requests nothing.
  const Case cases[] = {
      {"common event 12", false, true, 12, false, 0, 12, ""},
      {"variable absent", false, false, 0, false, 0, 0, ""},
      {"variable zero", false, true, 0, false, 0, 0, ""},
      {"variable negative", false, true, -4, false, 0, 0, ""},
      {"in battle", false, true, 12, true, 0, 12, Game_Temp::kMapSceneRequest},
      {"paused", true, true, 12, true, 3, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a fresh world. Otherwise the 12 stored by the first row would still be in the
    // variable when the "variable absent" row runs.
    SetUp();
    if (c.set_variable) variables().set_Item(Game_System::kTimerCommonEventVariable, c.variable);
    temp().set_in_battle(c.in_battle);
    system().timer = 3;
    system().timer_working = true;
    system().timer_paused = c.paused;
    system().update();
    system().update();
    EXPECT_EQ(temp().reserved_common_event, 0) << "not before the third update";
    system().update();
    EXPECT_EQ(system().timer, c.timer_after);
    EXPECT_EQ(temp().reserved_common_event, c.reserved);
    EXPECT_EQ(temp().get_next_scene(), c.next_scene);

    // A timer that has run out stays at 0, still working, and fires no more.
    temp().reserved_common_event = 0;
    // The reservation was just cleared, so a fourth update that fired again would show up as a
    // non-zero value here.
    system().update();
    EXPECT_EQ(system().timer, c.timer_after);
    EXPECT_TRUE(system().timer_working);
    EXPECT_EQ(temp().reserved_common_event, 0);
    // It is shown while it has time left, and no longer at 00:00 on every map and battle after.
    EXPECT_EQ(system().timer_shown(), c.timer_after > 0);
  }
}

TEST_F(SystemTest, RunTimeEventsAddAndRemove) {
  system().add_event(4, MakeEvent(1));
  system().add_event(4, MakeEvent(2));
  system().add_event(4, MakeEvent(1));
  // Removal takes every event with the id, not just the first: the list 1, 2, 1 becomes 2.
  system().remove_event(4, 1);
  EXPECT_EQ(Ids(system().get_events(4)), (std::vector<int32_t>{2}));
  system().remove_event(4, 2);
  EXPECT_FALSE(system().run_time_events().contains(4)) << "a map without run-time events loses its entry";
  EXPECT_TRUE(system().get_events(4).empty());
  // Removing from an unknown map must not create an entry for it, so the table stays empty.
  system().remove_event(9, 1);  // a map without a list
  EXPECT_TRUE(system().run_time_events().empty());
}

TEST_F(SystemTest, SavingDropsNetworkEventsAndRoundTripsTheRest) {
  system().add_event(1, MakeEvent(1));
  system().add_event_net(1, MakeEvent(7));
  system().add_event(1, MakeEvent(2));
  system().add_event(1, MakeEvent(3));
  system().add_event(2, MakeEvent(5));
  system().add_event_net(3, MakeEvent(8));
  system().timer = 90;
  system().timer_working = true;
  system().encounter_disabled = true;
  system().save_count = 4;
  system().version_id = 2760;
  Globals::data_system->battle_end_me = RPG::ME("Victory", 90, 100);

  // Writing filters the live lists before they are stored: map 1 goes from 1, 7, 2, 3 to 1, 2, 3.
  // Map 3 held only a network event, yet keeps its entry, unlike a map emptied by remove_event.
  const Bytes bytes = record_bytes::Bytes(system());
  EXPECT_EQ(Ids(system().get_events(1)), (std::vector<int32_t>{1, 2, 3})) << "the live tables lose them too";
  EXPECT_TRUE(system().run_time_events().contains(3)) << "kept with an empty list";
  EXPECT_TRUE(system().get_events(3).empty());

  // Timer, five flags, counters, an empty battle music record, then the jingle's name.
  const Bytes head = record_bytes::Fields().Int32s({90}).bytes();
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), head);
  // One byte per flag follows the four bytes of the timer. The first is timer_working and the last
  // encounter_disabled, so the counters start at offset 9.
  EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 9), (Bytes{1, 0, 0, 0, 1}));
  const Bytes counters_and_music =
      record_bytes::Fields().Int32s({4, 2760}).Strings({""}).Int32s({0, 0}).Strings({"Victory"}).bytes();
  EXPECT_EQ(Bytes(bytes.begin() + 9, bytes.begin() + 9 + counters_and_music.size()), counters_and_music);

  // The jingle is blanked first so that "Victory" can only come back from the bytes.
  Globals::data_system->battle_end_me = RPG::ME();
  const auto back = record_bytes::Read<Game_System>(bytes);
  EXPECT_EQ(Globals::data_system->battle_end_me.name, "Victory") << "reading replaces the database's jingle";
  EXPECT_EQ(Ids(back.get_events(1)), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Ids(back.get_events(2)), (std::vector<int32_t>{5}));
  EXPECT_EQ(back.get_events(1)[1].name, "ev2");
  ASSERT_TRUE(back.get_battle_bgm().has_value());
  // The jingle is written from the database, so this comparison also depends on the read above
  // having restored it.
  EXPECT_EQ(record_bytes::Bytes(back), bytes);
}

TEST_F(SystemTest, TempInitializeClearsTheRequests) {
  temp().set_next_scene("shop");
  temp().reserved_common_event = 3;
  temp().set_in_battle(true);
  temp().set_isMultiplayer(true);
  // Setting the flag to true has no effect: the getter still answers false.
  EXPECT_FALSE(temp().get_isMultiplayer());
  temp().initialize();
  EXPECT_EQ(temp().get_next_scene(), "");
  EXPECT_EQ(temp().reserved_common_event, 0);
  EXPECT_FALSE(temp().get_in_battle());
}

}  // namespace
