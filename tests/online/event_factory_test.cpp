// Map events built in code: the message sign of a friend, the message page with and without its
// choice, and the choice command's branches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/vocab.h"
#include "map/game_event.h"
#include "map/game_map.h"
#include "online/event_factory.h"

namespace event_factory_test {

namespace EF = Factories::EventFactory;

// Flattens a command list to its codes in order, so one comparison covers both the number of
// commands and their sequence.
std::vector<int32_t> Codes(const std::vector<RPG::EventCommand>& list) {
  std::vector<int32_t> codes;
  for (const RPG::EventCommand& command : list) codes.push_back(command.code);
  return codes;
}

class EventFactoryTest : public ::testing::Test {
 protected:
  // The map is a global that CreateNetMessage reads, so it is dropped after each test to keep its
  // events from changing the ids in the next.
  void TearDown() override { Globals::game_map.reset(); }

  // A current map holding events of the given ids.
  static void MapWithEvents(const std::vector<int32_t>& ids) {
    Globals::game_map = std::make_shared<Game_Map>();
    for (int32_t id : ids) {
      auto record = std::make_shared<RPG::Event>();
      record->id = id;
      // The key and the record's own id are kept equal, as the new event's id is worked out from
      // the ids on the current map.
      Globals::game_map->events.insert_or_assign(id, std::make_shared<Game_Event>(1, record));
    }
  }
};

TEST_F(EventFactoryTest, AFriendsMessageIsASignAboveTheLargestEventId) {
  MapWithEvents({1, 2, 7});
  // The largest id is 7, so the sign gets 7 + 1 = 8 even though 3 to 6 are free.
  const RPG::Event event = EF::CreateNetMessage("Hello & welcome", 3, 4);
  EXPECT_EQ(event.id, 8) << "gaps are not filled";
  EXPECT_EQ(event.x, 3);
  EXPECT_EQ(event.y, 4);
  EXPECT_EQ(event.name, EF::kNetMessageName);
  ASSERT_EQ(event.pages.size(), 1u);
  const RPG::Event_Page& page = event.pages[0];
  EXPECT_EQ(page.graphic.character_name, EF::kMessageSheet);
  EXPECT_EQ(page.graphic.character_index, 1);
  EXPECT_EQ(page.graphic.direction, 2);
  EXPECT_EQ(page.graphic.pattern, 0);
  EXPECT_EQ(page.trigger, 0);
  EXPECT_EQ(page.priority_type, 0);
  EXPECT_TRUE(page.step_anime);
  // 101 opens the message, each 401 carries one line of text, here the message and an empty line,
  // and 0 ends the list.
  EXPECT_EQ(Codes(page.list), (std::vector<int32_t>{101, 401, 401, 0}));
  // Digested back into the stored form: the face name and the three zeros, the text, the empty line.
  EXPECT_EQ(page.list[0].string_params, std::vector<std::string>{""});
  EXPECT_EQ(page.list[0].int_params, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(page.list[1].string_params, std::vector<std::string>{"Hello & welcome"});
  EXPECT_EQ(page.list[2].string_params, std::vector<std::string>{""});
  EXPECT_TRUE(page.list[3].param_types.empty());

  MapWithEvents({});
  EXPECT_EQ(EF::CreateNetMessage("x", 0, 0).id, 1) << "a map without events";
  Globals::game_map.reset();
  // Having no current map is treated like a map without events: numbering starts at 1 and nothing
  // is dereferenced.
  EXPECT_EQ(EF::CreateNetMessage("x", 0, 0).id, 1) << "no map";
}

TEST_F(EventFactoryTest, TheChoicePageLeavesOrErasesTheSign) {
  // This page comes back with its typed parameters in place, so the checks read parameters,
  // whereas the finished sign above is checked through string_params and int_params.
  RPG::Event_Page page = EF::PrepareMessagePage("Read me", true);
  EXPECT_EQ(page.graphic.character_index, 7);
  EXPECT_EQ(page.graphic.direction, 8);
  // After the text comes the choice (102), then a 402 for each branch: the first only leaves
  // (115), the second erases the event (214) and leaves. One closing 0 belongs to the choice list
  // and the other to the page.
  EXPECT_EQ(Codes(page.list), (std::vector<int32_t>{101, 401, 401, 102, 402, 115, 402, 214, 115, 0, 0}));
  const RPG::EventCommand& choices = page.list[3];
  ASSERT_EQ(choices.parameters.size(), 2u);
  EXPECT_EQ(std::get<std::vector<std::string>>(choices.parameters[0]),
            (std::vector<std::string>{Vocab::net_message_keep, Vocab::net_message_erase}));
  EXPECT_EQ(std::get<int32_t>(choices.parameters[1]), 0);
  EXPECT_EQ(std::get<int32_t>(page.list[6].parameters[0]), 1) << "the second branch";
  // The branch heads and the erase command are at indent 0, while the 115 that closes each branch
  // is at 1.
  for (const int i : {4, 6, 7}) EXPECT_EQ(page.list[i].indent, 0) << i;
  for (const int i : {5, 8}) EXPECT_EQ(page.list[i].indent, 1) << i;

  // The page can be stored as built and read back into the same parameters.
  page.ReverseDigest();
  page.DigestParameters();
  EXPECT_EQ(std::get<std::vector<std::string>>(page.list[3].parameters[0]).size(), 2u);
  EXPECT_EQ(std::get<std::string>(page.list[1].parameters[0]), "Read me");
}

TEST_F(EventFactoryTest, ChoiceBranchesKeepTheirIndents) {
  // With no choices the list is still well formed: the choice command and its end.
  EXPECT_EQ(Codes(EF::CreateChoiceCommand(4, {})), (std::vector<int32_t>{102, 0}));
  RPG::EventCommand nested = EF::CreateTextCommand("deep");
  nested.indent = 2;
  const auto list = EF::CreateChoiceCommand(1, {{"a", {nested}}, {"b", {}}});
  // Each choice adds its 402, its own commands and a 115, so the list has 1 + 3 + 2 + 1 = 7
  // entries; the empty branch still gets its 115.
  EXPECT_EQ(Codes(list), (std::vector<int32_t>{102, 402, 401, 115, 402, 115, 0}));
  // A command passed in keeps the indent it came with, so the caller has to set it to suit the
  // branch.
  EXPECT_EQ(list[2].indent, 2);
  EXPECT_EQ(std::get<int32_t>(list[0].parameters[1]), 1) << "the cancel type";
}

}  // namespace event_factory_test
