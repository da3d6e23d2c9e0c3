// The public party record: both forms read, damaged records kept from crashing anything, actors
// brought within the game's limits, and the records the troop finds in the save.
#include "arena/public_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/globals.h"
#include "arena/opponent_records.h"
#include "harness/world_globals.h"
#include "online/net_public_data.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace {

using Writes = std::function<void(Common::BinaryWriter&)>;

// Collects what the callback writes. The tests pass it either a record's own binary_write or
// hand-written integers that no valid record would produce.
std::vector<uint8_t> Bytes(const Writes& write) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  write(writer);
  return stream.ToArray();
}

// Returns the record even when reading failed, so the damaged cases can inspect read_error on it.
PublicData Read(std::vector<uint8_t> bytes) {
  Common::MemoryStream stream(std::move(bytes));
  Common::BinaryReader reader(stream);
  PublicData record;
  record.binary_read(reader);
  return record;
}

// Builds an actor without a class id, because the reader derives that from the costume. Skill 9
// sits in the second rule, so a round trip that kept only the first would be caught.
PublicData::PublicActorData Actor(int32_t costume, int32_t level) {
  PublicData::PublicActorData actor;
  actor.class_name = "knight";
  actor.costume_id = costume;
  actor.level = level;
  actor.stat_bonus = {2, 0, 0, 0, 0, 0, 0, 0};
  actor.auto_actions.resize(2);
  actor.auto_actions[1].skill_id = 9;
  return actor;
}

PublicData Sample() {
  PublicData record;
  record.messages.push_back({"hello", 3, 4, 5, -1});
  record.shared_variables = {{40, 1}, {41, 0}};
  // Costumes 1 to 4 give the actors classes 1 to 4, with levels 3 to 6.
  for (int32_t i = 0; i < 4; ++i) record.actors.push_back(Actor(i + 1, 3 + i));
  // This actor has costume 3 and therefore class 3, whose items include 21; for another class the
  // reader could refuse the weapon.
  record.actors[2].weapon_id = 21;
  record.equipped_perks = {0, 9, 0, 0, 0, 0, 0, 0};
  record.party_order = {4, 3, 2, 1};
  record.battleback_id = 6;
  // Assigning by index relies on a new record already holding eleven maxima.
  for (int32_t i = 0; i < 11; ++i) record.resource_max[static_cast<size_t>(i)] = 10 * i;
  return record;
}

TEST(PublicDataTest, ARecordReadsBackAsItWasWritten) {
  const PublicData sent = Sample();
  const PublicData got = Read(Bytes([&](Common::BinaryWriter& w) { sent.binary_write(w); }));
  ASSERT_FALSE(got.read_error) << *got.read_error;
  ASSERT_EQ(got.messages.size(), 1u);
  EXPECT_EQ(got.messages[0].text, "hello");
  EXPECT_EQ(got.messages[0].event_id, -1);
  // Two pairs were sent. Writing added eight for the perks and four for the order, and reading
  // leaves them all in the list.
  EXPECT_EQ(got.shared_variables.size(), 2u + 8u + 4u);
  EXPECT_EQ(got.equipped_perks, sent.equipped_perks) << "one perk suppresses the default perks";
  EXPECT_EQ(got.party_order, sent.party_order);
  EXPECT_EQ(got.battleback_id, 6);
  EXPECT_EQ(got.resource_max, sent.resource_max);
  ASSERT_EQ(got.actors.size(), 4u);
  EXPECT_EQ(got.actors[2].class_id, 3);
  EXPECT_EQ(got.actors[2].weapon_id, 21);
  EXPECT_EQ(got.actors[0].auto_actions.size(), 2u);
  EXPECT_EQ(got.actors[0].auto_actions[1].skill_id, 9);
  EXPECT_TRUE(got.has_primary_shared_values);
  EXPECT_FALSE(got.get_cheater());
}

TEST(PublicDataTest, TheOlderFormGetsDefaultsAndABadOrderIsReplaced) {
  const PublicData old = Read(Bytes([](Common::BinaryWriter& w) {
    w.WriteInt32(0);  // messages, no version
    w.WriteInt32(1);  // one shared pair
    w.WriteInt32(40);
    w.WriteInt32(0);
    w.WriteInt32(0);  // no actors
    w.WriteInt32(7);  // battle background
  }));
  ASSERT_FALSE(old.read_error);
  EXPECT_EQ(old.resource_max, std::vector<int32_t>(11, 100));
  EXPECT_EQ(old.equipped_perks[0], 1);
  EXPECT_EQ(old.equipped_perks[1], 2);
  EXPECT_EQ(old.party_order, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(old.battleback_id, 7);

  PublicData sent = Sample();
  // Empty perk slots bring in the default perks in the current form too, not only when the pairs
  // are absent.
  sent.equipped_perks.fill(0);
  sent.party_order = {1, 1, 1, 1};
  const PublicData got = Read(Bytes([&](Common::BinaryWriter& w) { sent.binary_write(w); }));
  EXPECT_EQ(got.party_order, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(got.equipped_perks[0], 1);
  // Repeated members alone do not get an order replaced: 2, 2, 3, 3 is kept, and it adds up to 10
  // just as 1, 2, 3, 4 does, while 1, 1, 1, 1 adds up to 4.
  sent.party_order = {2, 2, 3, 3};
  EXPECT_EQ(Read(Bytes([&](Common::BinaryWriter& w) { sent.binary_write(w); })).party_order, sent.party_order);
}

TEST(PublicDataTest, DamagedOrHostileRecordsAreReportedNotThrown) {
  const std::vector<uint8_t> whole = Bytes([](Common::BinaryWriter& w) { Sample().binary_write(w); });
  // The cases are a record cut in half, a huge message count, a negative one and a huge pair
  // count. The counts have no data behind them, so the reader must report them without trying to
  // fill a list of that size.
  const std::vector<std::vector<uint8_t>> damaged = {
      std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)),
      Bytes([](Common::BinaryWriter& w) {
        w.WriteInt32(PublicData::kRecordVersion);
        w.WriteInt32(0x7fffffff);  // messages
      }),
      Bytes([](Common::BinaryWriter& w) {
        // A negative number is below 1000, so it is read as a message count and not as a version.
        w.WriteInt32(-5);  // a negative message count of the older form
      }),
      Bytes([](Common::BinaryWriter& w) {
        w.WriteInt32(PublicData::kRecordVersion);
        w.WriteInt32(0);
        w.WriteInt32(0x40000000);  // pairs
      }),
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    const PublicData got = Read(damaged[i]);
    EXPECT_TRUE(got.read_error);
  }
}

TEST(PublicDataTest, TheCostumeOrTheFirstEquipmentFixesTheClass) {
  struct Case {
    int32_t costume;
    int32_t class_id;
  };
  // Where a class is found it matches the last two digits of the costume: 137 gives 37 and 310
  // gives 10. Costume 120 yields no class, shown as -1.
  for (const Case c : {Case{37, 37}, Case{137, 37}, Case{120, -1}, Case{310, 10}}) {
    SCOPED_TRACE(c.costume);
    PublicData sent = Sample();
    sent.actors[0] = Actor(c.costume, 5);
    EXPECT_EQ(Read(Bytes([&](Common::BinaryWriter& w) { sent.binary_write(w); })).actors[0].class_id, c.class_id);
  }
  PublicData::PublicActorData actor;
  actor.class_id = 3;
  // Class 3 keeps 21 and 29, and also 421, which ends in the same two digits as 21. Items 30 and
  // 31 fall outside its range and become -1, while 0 means an empty slot and stays 0.
  for (const auto& [id, kept] : {std::pair{21, 21}, {29, 29}, {31, -1}, {30, -1}, {421, 421}, {0, 0}}) {
    EXPECT_EQ(actor.validate_equip(id), kept) << id;
  }
  PublicData::PublicActorData unknown;
  // With no class set, the first item is accepted and fixes the class: 45 has the tens digit 4,
  // which gives class 5. Later items are then held to that class, so the order of the checks
  // matters.
  EXPECT_EQ(unknown.validate_equip(45), 45);
  EXPECT_EQ(unknown.class_id, 5);
}

TEST(PublicDataTest, LevelsAndBonusesAreBroughtWithinTheGamesLimits) {
  PublicData::PublicActorData actor = Actor(1, 31);
  actor.validate();
  EXPECT_TRUE(actor.invalid);
  EXPECT_EQ(actor.level, 30);
  // A level below the range is raised to 1 without marking the actor invalid, unlike a level above
  // 30.
  actor = Actor(1, 0);
  actor.validate();
  EXPECT_FALSE(actor.invalid);
  EXPECT_EQ(actor.level, 1);
  // Seven bonuses of 8 make 56, so the last value brings the total to 63 or 62. At level 30 the
  // limit lies between them.
  for (const auto& [last, invalid] : {std::pair{7, true}, {6, false}}) {
    actor = Actor(1, 30);
    actor.stat_bonus = {8, 8, 8, 8, 8, 8, 8, last};  // 63, then 62
    actor.validate();
    EXPECT_EQ(actor.invalid, invalid) << last;
  }
  actor = Actor(1, 7);
  // The first two bonuses add up to 12 and are kept. The third would make 18, too much for level
  // 7, and is set to zero, as is the negative one. The list keeps its length.
  actor.stat_bonus = {6, 6, 6, -4};
  actor.validate();
  EXPECT_EQ(actor.stat_bonus, (std::vector<int32_t>{6, 6, 0, 0}));
}

TEST(PublicDataTest, TheTroopFindsAFriendsRecordInTheSaveElseTheOwnRecord) {
  PublicData own = Sample();
  own.battleback_id = 1;
  PublicData friend_record = Sample();
  friend_record.battleback_id = 2;
  // The saved block holds the player's own record first, then the friend's record preceded by the
  // name it is looked up by.
  Common::MemoryStream block(Bytes([&](Common::BinaryWriter& w) {
    own.binary_write(w);
    w.WriteInt32(0);
    w.WriteInt32(1);
    w.WriteString("amy");
    friend_record.binary_write(w);
  }));
  Common::BinaryReader reader(block);
  // OpponentRecords::find looks in this global object, so it has to be in place and filled before
  // the first lookup.
  Globals::net_public_data = std::make_shared<Net_PublicData>();
  Globals::net_public_data->binary_read(reader);
  ASSERT_TRUE(OpponentRecords::find("amy"));
  EXPECT_EQ(OpponentRecords::find("amy")->battleback_id, 2);
  // A name the save does not hold falls back to the player's own record.
  EXPECT_EQ(OpponentRecords::find("bob")->battleback_id, 1);
  auto downloaded = std::make_shared<PublicData>();
  downloaded->battleback_id = 3;
  OpponentRecords::downloaded()["amy"] = downloaded;
  // A downloaded record takes precedence over the one saved under the same name.
  EXPECT_EQ(OpponentRecords::find("amy")->battleback_id, 3);
  // The downloaded records are kept apart from the world's globals, so they are cleared
  // separately. With both gone there is not even an own record to fall back on.
  OpponentRecords::downloaded().clear();
  harness::ResetWorldGlobals();
  EXPECT_EQ(OpponentRecords::find("amy"), nullptr);
}

}  // namespace
