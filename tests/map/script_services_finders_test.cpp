// Events and particle records named by script lines: by number, as this event, or by a lower-case
// name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/event.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "map/script_keywords.h"
#include "script_services_fixture.h"

namespace interpreter_test {
namespace {

// Text from script lines is resolved to events and particle records, and text that names none is
// checked to fail in the expected way. Events are looked up through an interpreter, as they depend
// on its event_id, the current map and whether a battle is on; particle records come from static
// lookups in global tables. An unknown event name gives an empty list, but an unknown event number
// or particle name throws ContentError.
constexpr int32_t kGuard = 3;

class FinderTest : public ScriptServicesTest {
 protected:
  void SetUp() override {
    ScriptServicesTest::SetUp();
    Setup(map_test::kTown);
  }
  void TearDown() override {
    // The tables are global and the particle test appends to them, so leftovers would shift the
    // positions in a later test.
    Globals::data_particles.clear();
    Globals::data_particle_generators.clear();
    ScriptServicesTest::TearDown();
  }

  // An event of that name put onto a map.
  static void Place(Game_Map& on, int32_t id, const std::string& name) {
    auto record = std::make_shared<RPG::Event>();
    record->id = id;
    record->name = name;
    // The key and the record's id must agree, because Found reports the id of the event. An event
    // already under that id is replaced.
    on.events.insert_or_assign(id, std::make_shared<Game_Event>(on.map_id, record));
  }

  // Keeps the order of the search result, so expected lists such as {90, 91} depend on order too.
  // A ContentError passes through to the caller.
  std::vector<int32_t> Found(const std::string& text) const {
    std::vector<int32_t> ids;
    for (const auto& event : interpreter.find_events_by_string(text)) ids.push_back(event->id);
    return ids;
  }
};

TEST_F(FinderTest, EventsByNumberThisEventOrLowerCaseName) {
  Place(map(), 90, "Lamp Post");
  Place(map(), 91, "Lamp post");
  // The word for this event is resolved through event_id, so it must be set before the table runs.
  interpreter.event_id = kChest;
  struct Case {
    std::string text;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {
      {"3", {kGuard}},
      {std::string(ScriptKeywords::kThisEvent), {kChest}},
      {"guard", {kGuard}},
      {"lamp post", {90, 91}},
      // Names are lower-cased before they are compared; the text is not.
      {"Guard", {}},
      {"nobody", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Found(c.text), c.ids);
  }
  EXPECT_THROW(Found("999"), Game_Interpreter::ContentError);
  // No event has this number, so the word for this event fails just as the number itself does.
  interpreter.event_id = 999;
  EXPECT_THROW(Found(std::string(ScriptKeywords::kThisEvent)), Game_Interpreter::ContentError);
}

TEST_F(FinderTest, NamesAreLookedUpOnTheBattleBackgroundDuringABattle) {
  auto battleground = std::make_shared<Game_Map>();
  battleground->setup(map_test::kField, map_test::LoadSampleMap(map_test::kField));
  Place(*battleground, 95, "Guard");
  // The name search goes to game_set during a battle. Its guard is 95 and the town's is 3, so the
  // id found tells which map was searched.
  Globals::game_set = battleground;
  Globals::game_temp->set_in_battle(true);
  EXPECT_EQ(Found("guard"), (std::vector<int32_t>{95}));
  // Numbers still name the map's events.
  EXPECT_EQ(Found("3"), (std::vector<int32_t>{kGuard}));
  Globals::game_temp->set_in_battle(false);
  // Points game_set back at the town map, so that it does not keep the battle map once the battle
  // is over.
  Globals::game_set = Globals::game_map;
  EXPECT_EQ(Found("guard"), (std::vector<int32_t>{kGuard}));
}

template <class Record>
void AddRecord(std::vector<std::unique_ptr<Record>>& table, int32_t id, const std::string& name) {
  auto record = std::make_unique<Record>();
  record->id = id;
  record->name = name;
  // The place in the table comes from the order of the calls, not from the id, which is how
  // "Stray" can have id 7 in a table of three.
  table.push_back(std::move(record));
}

TEST_F(FinderTest, ParticleRecordsByNumberOrName) {
  AddRecord(Globals::data_particles, 1, "Ember");
  AddRecord(Globals::data_particles, 2, "Smoke");
  // A record whose id points past the table.
  AddRecord(Globals::data_particles, 7, "Stray");
  AddRecord(Globals::data_particle_generators, 1, "Campfire");
  EXPECT_EQ(Game_Interpreter::find_particle_by_string("2").name, "Smoke");
  EXPECT_EQ(Game_Interpreter::find_particle_by_string("smoke").name, "Smoke");
  EXPECT_EQ(Game_Interpreter::find_particle_gen_by_name("campfire").name, "Campfire");
  EXPECT_EQ(Game_Interpreter::find_particle_gen_by_name("1").name, "Campfire");
  // The numbers lie outside the three records. "Smoke" fails because the text is not lower-cased,
  // "stray" matches a name but its id 7 is past the table, and "fog" matches nothing.
  for (const char* unknown : {"0", "4", "-1", "Smoke", "stray", "fog"}) {
    SCOPED_TRACE(unknown);
    EXPECT_THROW(Game_Interpreter::find_particle_by_string(unknown), Game_Interpreter::ContentError);
  }
  EXPECT_THROW(Game_Interpreter::find_particle_gen_by_name("2"), Game_Interpreter::ContentError);
  EXPECT_THROW(Game_Interpreter::find_particle_gen_by_name("ember"), Game_Interpreter::ContentError);
}

}  // namespace
}  // namespace interpreter_test
