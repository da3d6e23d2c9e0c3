// The perks a side holds: slots and points, the entries of each effect type, the online gate,
// the marks that make a fired perk's icon swell, and the saved slots.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "perk_fixture.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace {

using battler_fixture::TestUnit;
using perk_fixture::PerkTest;

// Runs a side's perk holder against four small perk records that SetUp adds to the database. Tests
// mostly fill the slots through the fixture's Equip, act on the holder, and read the fields that
// equipping keeps in step: the slots, the points used and the entry lists by effect type. Icon
// tests first put the icons at rest, since a mark depends on the state left by earlier ones.
// Effect queries need Online() first, or they answer no.
class PerksTest : public PerkTest {
 protected:
  void SetUp() override {
    PerkTest::SetUp();
    // The last arguments are the cost in points and the rank needed, which may be left out. Perks
    // 1 and 3 share effect type 1, and perks 3 and 4 share type 12, so one type can reach two
    // perks.
    Perk(1, {{1, {10, 0, 0, 0, 0}}}, 2);
    Perk(2, {{2, {5, 0, 0, 0, 0}}, {2, {1, 2, 3, 4, 5}}}, 3, 5);
    Perk(3, {{1, {10, 0, 0, 0, 0}}, {12, {4, 0, 0, 0, 0}}}, 4, 11);
    Perk(4, {{12, {1, 0, 0, 0, 0}}}, 9);
  }

  // Positions of the per-battle list whose icon is to swell.
  static std::vector<int32_t> Growing(const Game_Perks& perks) {
    std::vector<int32_t> list;
    for (size_t i = 0; i < perks.icon_growing.size(); ++i) {
      if (perks.icon_growing[i]) list.push_back(static_cast<int32_t>(i));
    }
    return list;
  }
};

TEST_F(PerksTest, ANewHolderStartsWithTheDefaultPerksAndEquippingNothingFreesASlot) {
  TestUnit unit;
  Game_Perks& perks = unit.get_perks();
  EXPECT_EQ(perks.equipped_perks, (std::array<int32_t, 8>{1, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(perks.used_points, 5);
  EXPECT_EQ(perks.effects_by_type[2].size(), 2u) << "both entries of one type are kept";

  // The arguments are the perk id, then the slot. Perk 0 empties slot 1, so perk 2's cost of 3
  // leaves the sum (5 to 2) and both its type 2 entries go with it.
  perks.equipPerk(0, 1);
  EXPECT_EQ(perks.equipped_perks[1], 0);
  EXPECT_EQ(perks.used_points, 2);
  EXPECT_TRUE(perks.effects_by_type[2].empty());
  EXPECT_TRUE(perks.get_has_perk());
  perks.equipPerk(0, 0);
  EXPECT_FALSE(perks.get_has_perk());
}

TEST_F(PerksTest, PointsGrowWithTheRankInThreeSteps) {
  const std::vector<std::pair<int32_t, int32_t>> cases = {{0, 10}, {1, 10}, {10, 15}, {11, 15}, {13, 16},
                                                          {40, 25}, {41, 25}, {44, 26}, {45, 26}};
  // The pairs 10 and 11, and 40 and 41, hold the same points, which pins ranks that bring no gain
  // as well as those that do.
  for (const auto& [rank, points] : cases) EXPECT_EQ(Game_Perks::getPerkPointsForRank(rank), points) << rank;
}

TEST_F(PerksTest, APerkIsEquippableWithinRankAndPointsAndOnlyOnce) {
  Game_Perks& perks = Equip(party, {1});
  perks.used_points = 99;  // recounted from the slots
  struct Case {
    int32_t perk, rank, extra;
    bool equippable;
  };
  const std::vector<Case> cases = {
      {1, 40, 0, false},  // already in a slot, even to move it
      {2, 4, 0, false},   // below its rank
      {2, 5, 0, true},
      {3, 11, 0, true},   // 15 points, 2 used, costs 4
      {4, 0, 0, false},   // 10 points, 2 used, costs 9
      {4, 0, 1, true},    // one extra point
      {9, 40, 0, false},  // no such perk
  };
  for (const Case& c : cases) {
    // A rank equal to the needed one is enough. For perk 4 at rank 0, 10 points less 2 used leave
    // 8, one short of its cost of 9, and the extra point closes the gap.
    EXPECT_EQ(perks.canEquipPerk(c.perk, c.rank, c.extra), c.equippable) << c.perk << " at rank " << c.rank;
  }
  EXPECT_EQ(perks.used_points, 2);
  Globals::data_perks.clear();
  EXPECT_FALSE(perks.canEquipPerk(2, 40, 0)) << "no database, no perk";
}

TEST_F(PerksTest, EffectsAnswerOnlyInAnOnlineBattle) {
  Game_Perks& perks = Equip(party, {2, 3});
  EXPECT_FALSE(perks.hasPerkEffect(2));
  EXPECT_FALSE(perks.ShouldIncreaseMaxResources());
  Online();
  EXPECT_TRUE(perks.hasPerkEffect(2));
  EXPECT_TRUE(perks.ShouldIncreaseMaxResources());
  EXPECT_FALSE(perks.hasPerkEffect(11));
  EXPECT_FALSE(perks.hasPerkEffect(45)) << "no such type";

  // Entries of one type add up place by place: {5, 0, 0, 0, 0} and {1, 2, 3, 4, 5} give {6, 2, 3,
  // 4, 5}.
  EXPECT_EQ(perks.sum_effect_params(2), (std::vector<int32_t>{6, 2, 3, 4, 5}));
  EXPECT_EQ(perks.sum_effect_params(1), (std::vector<int32_t>{10, 0, 0, 0, 0}));
  // A type without entries gives no value at all, not five zeros, so a caller must test the result
  // before reading it.
  EXPECT_EQ(perks.sum_effect_params(11), std::nullopt);
}

TEST_F(PerksTest, TakingAPerkOutLeavesTheSameEntriesOfAnotherPerk) {
  Perk(5, {{1, {10, 0, 0, 0, 0}}}, 1);  // the same entry as perk 1's
  Game_Perks& perks = Equip(party, {1, 5, 3});
  ASSERT_EQ(perks.effects_by_type[1].size(), 3u);
  perks.disequipPerk(0);
  const std::vector<Game_Perks::EffectRef> left = {{5, 0}, {3, 0}};
  // An entry is known by its perk id and its index in that perk, not by its parameters. All three
  // entries hold the same numbers, so matching by value could take out the wrong one.
  EXPECT_EQ(perks.effects_by_type[1], left);
  EXPECT_EQ(perks.used_points, 5);
}

TEST_F(PerksTest, MarksSwellAnIconAtRestOnly) {
  Game_Perks& perks = Equip(party, {1, 2, 3, 4});
  AtRest(perks);
  perks.attivaPerk_viaEffectType(12);
  // Type 12 belongs to perks 3 and 4, which stand at positions 2 and 3.
  EXPECT_EQ(Growing(perks), (std::vector<int32_t>{2, 3}));

  AtRest(perks);
  perks.icon_scales[0] = 1.2f;  // still shrinking
  perks.attivaPerk_viaEffectType(1);
  EXPECT_EQ(Growing(perks), (std::vector<int32_t>{2}));
  // Position 4 holds no perk and -1 is out of range, so both calls change nothing; position 1 is
  // then added to the mark already on 2.
  perks.attivaPerk_viaTotalList(4);
  perks.attivaPerk_viaTotalList(-1);
  perks.attivaPerk_viaTotalList(1);
  EXPECT_EQ(Growing(perks), (std::vector<int32_t>{1, 2}));

  // An entry marks the first position of its perk that is not swelling yet.
  Equip(party, {1, 1});
  perks.equipped_perks = {1, 0, 0, 0, 0, 0, 0, 0};
  perks.extra_perks = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  AtRest(perks);
  perks.attivaPerk_viaEffect({1, 0});
  // The second call finds position 0 already swelling and goes on to the other copy of perk 1.
  perks.attivaPerk_viaEffect({1, 0});
  EXPECT_EQ(Growing(perks), (std::vector<int32_t>{0, 1}));

  // The opponent forms mark the other side.
  Sides();
  Game_Perks& theirs = Equip(enemies, {4});
  AtRest(theirs);
  perks.attivaOpponentPerk_viaEffectType(12);
  EXPECT_EQ(Growing(theirs), (std::vector<int32_t>{0}));
}

TEST_F(PerksTest, TheSavedSlotsComeBackAndAnEmptyRecordGivesTheDefaults) {
  Game_Perks& perks = Equip(party, {0, 3, 0, 4});
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  perks.write_slots(writer);
  // The record is a count followed by eight slots, nine 32-bit numbers or 36 bytes.
  EXPECT_EQ(stream.Length(), 9 * 4);

  TestUnit other;
  stream.SetPosition(0);
  Common::BinaryReader reader(stream);
  other.get_perks().read_slots(reader);
  EXPECT_EQ(other.get_perks().equipped_perks, perks.equipped_perks);
  // Points and entries are not in the record but rebuilt from the slots: 4 for perk 3 and 9 for
  // perk 4.
  EXPECT_EQ(other.get_perks().used_points, 13);
  EXPECT_EQ(other.get_perks().effects_by_type[12].size(), 2u);

  // Nothing equipped: the default perks. Slots past eight are read over.
  Common::MemoryStream empty;
  Common::BinaryWriter empty_writer(empty);
  empty_writer.WriteInt32(10);
  // The one perk lies at index 9, past the eight slots, so it must not count as equipped.
  for (int32_t i = 0; i < 10; ++i) empty_writer.WriteInt32(i == 9 ? 4 : 0);
  empty.SetPosition(0);
  Common::BinaryReader empty_reader(empty);
  other.get_perks().read_slots(empty_reader);
  EXPECT_EQ(other.get_perks().equipped_perks, (std::array<int32_t, 8>{1, 2, 0, 0, 0, 0, 0, 0}));
  // All ten values must be consumed, or whatever follows in a save would be read from the wrong
  // place.
  EXPECT_EQ(empty.Position(), empty.Length());
}

TEST_F(PerksTest, UnlockedPerksFollowTheRankInDatabaseOrder) {
  std::vector<int32_t> ids;
  for (const RPG::Perk* perk : Game_Perks::getUnlockedPerks(5)) ids.push_back(perk->id);
  // Perk 3 is left out because it needs rank 11; perk 4's high cost of 9 plays no part here.
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 4}));
}

}  // namespace
