// The party record: a byte-for-byte round trip with null followers, quests and steps, and the
// repairs made on loading (the retired member, unknown items, the gold maximum, the leader's class).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../data/record_bytes.h"
#include "data/usable_item.h"
#include "party_fixture.h"
#include "state/party_stats.h"
#include "state/quest_log.h"

namespace {

// Writes the live party to bytes and reads them into a second party, so that what loading keeps
// and what it repairs can be compared side by side.
class PartyRecord : public PartyMapFixture {
 protected:
  // Four database items.
  void SetUp() override {
    PartyMapFixture::SetUp();
    // The items are default-built and id only counts them: with four in the list, item 4 is known
    // on loading and item 5 is not.
    for (int32_t id = 1; id <= 4; ++id) Globals::data_items.push_back(std::make_unique<RPG::Item>());
  }
  void TearDown() override {
    // The list is global, so it is emptied here, or the next test would start with these four
    // items.
    Globals::data_items.clear();
    PartyMapFixture::TearDown();
  }

  // A party cannot be moved out of record_bytes::Read: the same reading, into a new party.
  static std::unique_ptr<Game_Party> ReadParty(std::vector<uint8_t> bytes) {
    Common::MemoryStream stream(std::move(bytes));
    Common::BinaryReader reader(stream);
    auto copy = std::make_unique<Game_Party>();
    copy->binary_read(reader);
    // The read must end exactly at the last byte; a field left out or read at the wrong width
    // would leave the position elsewhere.
    EXPECT_EQ(stream.Position(), stream.Length());
    return copy;
  }
};

TEST_F(PartyRecord, EveryPartRoundTripsByteForByte) {
  AddAll({2, 1, 3});
  party().followers.push_back(std::make_unique<Game_Follower>(1));
  party().followers.push_back(nullptr);
  party().followers.push_back(std::make_unique<Game_Follower>(3));
  party().followers.back()->moveto(4, 6);
  party().quest_logs.push_back(std::make_unique<Quest_Log>("north", Quest_Step(2, "found the gate")));
  party().quest_logs.push_back(nullptr);
  party().sidequest_completion = {0.25f, 1.0f};
  party().sidequest_completion_before = {0.0f, 0.5f};
  party().gold = 120;
  party().increase_steps();
  party().reserved = {7, 8, 9};
  party().items[3] = 2;
  party().weapons[1] = 1;
  party().armors[2] = 4;
  party().max_counts[3] = 50;
  // The four entries cover a bool, an absent element, a list of numbers and no value at all, so
  // each kind of payload passes through the record.
  party().move_list.push_back(std::make_unique<Game_MoveListElement>(6, true));
  party().move_list.push_back(nullptr);
  party().move_list.push_back(std::make_unique<Game_MoveListElement>(5, std::vector<int32_t>{1, -1}));
  party().move_list.push_back(std::make_unique<Game_MoveListElement>(9, std::monostate{}));

  const auto bytes = record_bytes::Bytes(party());
  const auto copy = ReadParty(bytes);
  // Equal bytes alone would not show a field that is never written, so the checks after this look
  // at the loaded values themselves.
  EXPECT_EQ(record_bytes::Bytes(*copy), bytes);
  ASSERT_EQ(copy->followers.size(), 3u);
  EXPECT_EQ(copy->followers[1], nullptr);
  EXPECT_EQ(copy->followers[2]->get_actor(), 3);
  EXPECT_EQ(copy->followers[2]->x, 4);
  EXPECT_EQ(copy->quest_logs[1], nullptr);
  EXPECT_EQ(copy->move_list[1], nullptr);
  EXPECT_EQ(copy->party_stats->get_steps(), 1);
  EXPECT_EQ(copy->steps, 1);
  EXPECT_EQ(copy->actors, (std::vector<int32_t>{2, 1, 3}));
  // Variable 60 holds the leader's class id: actor 2 was added first, and its class is 11.
  EXPECT_EQ(variables().get_Item(60), 11);
}

TEST_F(PartyRecord, LoadingDropsTheRetiredMemberAndUnknownItemsAndRestoresTheGoldMaximum) {
  AddAll({1, 5, 2});
  // Items 4 and 5 lie on either side of the end of the four-item list.
  party().items[4] = 1;
  party().items[5] = 3;
  // Without its entry the gold maximum has to come from the default, while item 2's own maximum of
  // 10 must survive.
  party().max_counts.clear();
  party().max_counts[2] = 10;
  const auto copy = ReadParty(record_bytes::Bytes(party()));
  EXPECT_EQ(copy->actors, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(copy->items.contains(4));
  EXPECT_FALSE(copy->items.contains(5));
  EXPECT_EQ(copy->max_counts.at(Game_Party::kGoldItemId), Game_Party::kDefaultGoldMax);
  EXPECT_EQ(copy->max_counts.at(2), 10);
}

}  // namespace
