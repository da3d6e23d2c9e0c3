// The public record byte for byte in both of its forms, and the perk check against the owner's
// rank.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/globals.h"
#include "arena/public_data.h"
#include "data/perk.h"
#include "harness/fresh_world.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace {

using Writes = std::function<void(Common::BinaryWriter&)>;

// Runs the callback against a writer on a fresh memory stream and returns the bytes it produced.
// The tests use it both to lay out input by hand and to serialise a record, so the two results can
// be compared directly.
std::vector<uint8_t> BytesOf(const Writes& write) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  write(writer);
  return stream.ToArray();
}

// Damage is left in read_error instead of reaching the caller as an exception, so a test has to
// look at read_error before it relies on the other fields.
PublicData ReadRecord(std::vector<uint8_t> bytes) {
  Common::MemoryStream stream(std::move(bytes));
  Common::BinaryReader reader(stream);
  PublicData record;
  record.binary_read(reader);
  return record;
}

// The values go out in list order, four bytes apiece, so one call may run across several fields of
// the record.
void Ints(Common::BinaryWriter& w, std::initializer_list<int32_t> values) {
  for (int32_t value : values) w.WriteInt32(value);
}

// One actor as the wire carries it: costume 103 (class 3), a weapon of class 3, one armour, two
// bonuses and one rule.
void GoldenActor(Common::BinaryWriter& w, int32_t actor_id) {
  w.WriteInt32(actor_id);
  w.WriteString("Mage");
  // The class is not among these values: the reader works out class 3 from costume 103, and weapon
  // 21 and armour 22 are both items that class 3 may carry.
  Ints(w, {5, 21, 0, 22, 0, 0, 103});  // level, weapon, four armours, costume
  // The leading 2 is the count; the bonuses themselves are 4 and 2.
  Ints(w, {2, 4, 2});                  // two stat bonuses
  // The leading 1 is the count, and the ten values after it make up the rule.
  Ints(w, {1, 1, 0, 7, 0, 100, 0, 0, 100, 5, -1});  // one rule: kind 1, skill 7, rating -1
}

// What version 2760 holds: one message, one shared pair, the eight perk pairs, the four order
// pairs, four actors, the background and eleven resource maxima.
std::vector<uint8_t> GoldenCurrent() {
  return BytesOf([](Common::BinaryWriter& w) {
    // 2760 is at least 1000, so the reader takes it as a version and the message count comes
    // second.
    Ints(w, {2760, 1});
    w.WriteString("hi");
    Ints(w, {3, 4, 12, -1});
    w.WriteInt32(1 + 8 + 4);
    Ints(w, {40, 9});
    // The keys run from 15500 to 15507, one per slot, and only slot 2 holds a perk, number 6.
    for (int32_t i = 0; i < 8; ++i) Ints(w, {15500 + i, i == 2 ? 6 : 0});
    // Keys 15600 to 15603 carry 4, 3, 2, 1. That differs from the default 1, 2, 3, 4, so a reader
    // that ignored these pairs would be noticed.
    for (int32_t i = 0; i < 4; ++i) Ints(w, {15600 + i, 4 - i});
    w.WriteInt32(4);
    for (int32_t id = 1; id <= 4; ++id) GoldenActor(w, id);
    w.WriteInt32(288);
    w.WriteInt32(11);
    for (int32_t i = 0; i < 11; ++i) w.WriteInt32(100 + i);
  });
}

TEST(PublicDataBytes, TheCurrentFormReadsAndWritesBackByteForByte) {
  const std::vector<uint8_t> golden = GoldenCurrent();
  const PublicData record = ReadRecord(golden);
  ASSERT_FALSE(record.read_error) << *record.read_error;
  ASSERT_EQ(record.messages.size(), 1u);
  EXPECT_EQ(record.messages[0].text, "hi");
  EXPECT_EQ(record.messages[0].map_id, 12);
  EXPECT_EQ(record.shared_variables.size(), 13u) << "the perk and order pairs stay among the shared ones";
  EXPECT_EQ(record.equipped_perks, (std::array<int32_t, 8>{0, 0, 6, 0, 0, 0, 0, 0}));
  EXPECT_EQ(record.party_order, (std::vector<int32_t>{4, 3, 2, 1}));
  ASSERT_EQ(record.actors.size(), 4u);
  // The last of the four actors is checked because a length misread in an earlier one would shift
  // everything after it.
  const PublicData::PublicActorData& actor = record.actors[3];
  EXPECT_EQ(actor.actor_id, 4);
  EXPECT_EQ(actor.class_name, "Mage");
  EXPECT_EQ(actor.class_id, 3);
  EXPECT_EQ(actor.weapon_id, 21);
  EXPECT_EQ(actor.armor_ids, (std::array<int32_t, 4>{0, 22, 0, 0}));
  EXPECT_EQ(actor.stat_bonus, (std::vector<int32_t>{4, 2}));
  ASSERT_EQ(actor.auto_actions.size(), 1u);
  EXPECT_EQ(actor.auto_actions[0].skill_id, 7);
  EXPECT_EQ(actor.auto_actions[0].int_e, -1);
  EXPECT_EQ(record.battleback_id, 288);
  EXPECT_EQ(record.resource_max.back(), 110);
  // Written again, the record is the same bytes: the pairs of its perks and order are not doubled.
  EXPECT_EQ(BytesOf([&](Common::BinaryWriter& w) { record.binary_write(w); }), golden);
}

TEST(PublicDataBytes, TheOlderFormReadsWithItsDefaultsAndIsWrittenInTheCurrentOne) {
  const std::vector<uint8_t> old = BytesOf([](Common::BinaryWriter& w) {
    w.WriteInt32(1);  // one message, no version
    w.WriteString("hi");
    Ints(w, {3, 4, 12, -1});
    Ints(w, {1, 40, 9});  // one shared pair
    w.WriteInt32(4);
    // Actors have the same layout in both forms, so the same helper serves.
    for (int32_t id = 1; id <= 4; ++id) GoldenActor(w, id);
    // The older form ends here, which is why the eleven maxima have to come from the default of
    // 100.
    w.WriteInt32(288);
  });
  const PublicData record = ReadRecord(old);
  ASSERT_FALSE(record.read_error) << *record.read_error;
  EXPECT_EQ(record.messages.size(), 1u);
  EXPECT_EQ(record.actors.size(), 4u);
  EXPECT_EQ(record.battleback_id, 288);
  EXPECT_EQ(record.resource_max, std::vector<int32_t>(11, 100));
  // With no perk pairs in the input, the reader fills the first two slots with perks 1 and 2.
  EXPECT_EQ(record.equipped_perks, (std::array<int32_t, 8>{1, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(record.party_order, (std::vector<int32_t>{1, 2, 3, 4}));

  const std::vector<uint8_t> expected = BytesOf([](Common::BinaryWriter& w) {
    Ints(w, {2760, 1});
    w.WriteString("hi");
    Ints(w, {3, 4, 12, -1});
    // The count grows from 1 to 13 because writing adds eight perk pairs and four order pairs to
    // the one that was read.
    Ints(w, {13, 40, 9});
    // The defaults filled in while reading are written out as ordinary values: key 15500 gets 1,
    // 15501 gets 2 and the other six get 0.
    for (int32_t i = 0; i < 8; ++i) Ints(w, {15500 + i, i == 0 ? 1 : i == 1 ? 2 : 0});
    for (int32_t i = 0; i < 4; ++i) Ints(w, {15600 + i, i + 1});
    w.WriteInt32(4);
    for (int32_t id = 1; id <= 4; ++id) GoldenActor(w, id);
    Ints(w, {288, 11});
    for (int32_t i = 0; i < 11; ++i) w.WriteInt32(100);
  });
  EXPECT_EQ(BytesOf([&](Common::BinaryWriter& w) { record.binary_write(w); }), expected);
}

TEST(PublicDataBytes, TheFirstIntegerIsAVersionFromAThousandOn) {
  const PublicData old = ReadRecord(BytesOf([](Common::BinaryWriter& w) {
    // 999 is the largest first integer still taken as a message count, so that many messages must
    // follow.
    w.WriteInt32(999);
    for (int32_t i = 0; i < 999; ++i) {
      w.WriteString("");
      Ints(w, {i, 0, 0, -1});
    }
    Ints(w, {0, 0, 5});  // pairs, actors, background
  }));
  ASSERT_FALSE(old.read_error) << *old.read_error;
  EXPECT_EQ(old.messages.size(), 999u);
  // The last message was written with i = 998, so finding that value here shows the whole run was
  // read in step.
  EXPECT_EQ(old.messages.back().x, 998);
  EXPECT_EQ(old.resource_max, std::vector<int32_t>(11, 100)) << "the older form";
  // 1000 is already a version. The rest reads as no messages, no pairs, no actors, background 5
  // and a maxima count of 0; that explicit zero leaves the list empty instead of bringing in the
  // defaults of 100.
  const PublicData current = ReadRecord(BytesOf([](Common::BinaryWriter& w) { Ints(w, {1000, 0, 0, 0, 5, 0}); }));
  ASSERT_FALSE(current.read_error) << *current.read_error;
  EXPECT_EQ(current.battleback_id, 5);
  EXPECT_TRUE(current.resource_max.empty());
}

TEST(PublicDataBytes, CountsBeyondTheRecordsLimitsAreDamageEvenWithTheBytesThere) {
  // Each count fits the bytes that follow, but no record the game writes has that many.
  struct Case {
    const char* what;
    Writes write;
  };
  const auto padding = [](Common::BinaryWriter& w) {
    // This supplies 80000 bytes, so that running out of input is not what makes a case fail.
    for (int32_t i = 0; i < 20000; ++i) w.WriteInt32(0);
  };
  const std::vector<Case> cases = {
      {"messages", [&](Common::BinaryWriter& w) {
         Ints(w, {2760, PublicData::kMaxMessages + 1});
         padding(w);
       }},
      {"pairs", [&](Common::BinaryWriter& w) {
         Ints(w, {2760, 0, PublicData::kMaxPairs + 1});
         padding(w);
       }},
      {"bonuses", [&](Common::BinaryWriter& w) {
         Ints(w, {2760, 0, 0, 4, 1});
         w.WriteString("Mage");
         // Level 5, no weapon or armour and costume 3 come first, so the oversized number lands
         // where the bonus count is read.
         Ints(w, {5, 0, 0, 0, 0, 0, 3, PublicData::kMaxStatBonuses + 1});
         padding(w);
       }},
      {"rules", [&](Common::BinaryWriter& w) {
         Ints(w, {2760, 0, 0, 4, 1});
         w.WriteString("Mage");
         // The extra 0 is an empty bonus list, which moves the oversized number on to the rule
         // count.
         Ints(w, {5, 0, 0, 0, 0, 0, 3, 0, PublicData::kMaxAutoActions + 1});
         padding(w);
       }},
      {"resources", [&](Common::BinaryWriter& w) {
         Ints(w, {2760, 0, 0, 0, 7, PublicData::kMaxResourceKinds + 1});
         padding(w);
       }},
  };
  for (const Case& c : cases) {
    const PublicData record = ReadRecord(BytesOf(c.write));
    EXPECT_TRUE(record.read_error) << c.what;
  }
}

// ---- Perks against the owner's rank ----

class PublicDataPerks : public harness::FreshWorld {
 protected:
  void SetUp() override {
    harness::FreshWorld::SetUp();
    // id: rank needed, cost.
    for (const auto& [rank, cost] : {std::pair{0, 5}, {0, 10}, {20, 1}, {0, 0}}) {
      auto perk = std::make_unique<RPG::Perk>();
      // Ids follow the list position, giving 1 to 4 as long as the list starts empty. The tests
      // name the perks by these ids.
      perk->id = static_cast<int32_t>(Globals::data_perks.size()) + 1;
      perk->required_rank = rank;
      perk->cost = cost;
      Globals::data_perks.push_back(std::move(perk));
    }
  }
};

TEST_F(PublicDataPerks, SlotsAreChargedInOrderAgainstTheRanksPoints) {
  struct Case {
    int32_t rank;
    std::array<int32_t, 8> slots;
    std::array<int32_t, 8> kept;
  };
  // A refused perk leaves 0 in its slot and the check goes on: in the last case the free perk 4 is
  // kept behind an id that does not exist. Later perks stay in their own slots and do not move up.
  const std::vector<Case> cases = {
      {10, {2, 1, 1, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0, 0, 0}},  // 15 points: the third perk is over
      {10, {1, 2, 0, 0, 0, 0, 0, 1}, {1, 2, 0, 0, 0, 0, 0, 0}},
      {10, {3, 1, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}},  // perk 3 needs rank 20
      {20, {3, 2, 1, 0, 0, 0, 0, 0}, {3, 2, 1, 0, 0, 0, 0, 0}},  // 18 points: 1 + 10 + 5
      {10, {9, 4, 0, 0, 0, 0, 0, 0}, {0, 4, 0, 0, 0, 0, 0, 0}},  // no perk 9 at all
  };
  for (const Case& c : cases) {
    PublicData record;
    record.rank = c.rank;
    record.equipped_perks = c.slots;
    record.ValidatePerks();
    EXPECT_EQ(record.equipped_perks, c.kept) << c.rank << " " << c.slots[0];
    // Both flags must be set exactly when a slot was changed. The record has no actors, so the
    // perks alone decide get_cheater.
    EXPECT_EQ(record.perks_invalid, c.kept != c.slots);
    EXPECT_EQ(record.get_cheater(), c.kept != c.slots);
  }
}

// The listed totals fit one point per two ranks up to 10, one per three up to 40 and one per five
// after that, rounded down: rank 13 gives 15 + 3 / 3 = 16, and rank 45 gives 25 + 5 / 5 = 26.
TEST_F(PublicDataPerks, ThePointsOfARankFollowItsThreeBands) {
  // A perk costing exactly the rank's points is kept, one costing a point more is not.
  for (const auto& [rank, points] : {std::pair{0, 10}, {10, 15}, {11, 15}, {13, 16}, {40, 25}, {41, 25}, {45, 26}}) {
    for (const int32_t extra : {0, 1}) {
      // Index 3 is perk 4, which needs only rank 0, so its cost alone decides. At rank 0 with 10
      // points, a cost of 10 is kept and 11 is dropped.
      Globals::data_perks[3]->cost = points + extra;
      PublicData record;
      record.rank = rank;
      record.equipped_perks = {4, 0, 0, 0, 0, 0, 0, 0};
      record.ValidatePerks();
      EXPECT_EQ(record.equipped_perks[0], extra == 0 ? 4 : 0) << "rank " << rank << ", cost " << points + extra;
    }
  }
}

TEST(PublicDataCheater, OneInvalidActorMakesACheaterWhateverThePerks) {
  PublicData record;
  record.actors.resize(4);
  EXPECT_FALSE(record.get_cheater());
  record.actors[2].invalid = true;
  EXPECT_TRUE(record.get_cheater());
}

}  // namespace
