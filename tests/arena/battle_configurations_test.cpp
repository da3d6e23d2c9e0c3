// The arena's saved configurations in their save section: byte for byte, empty slots and parts,
// gaps in the rule lists, and damage that costs one slot only.
#include <gtest/gtest.h>

#include <functional>

#include "app/globals.h"
#include "arena/game_battle_configurations.h"
#include "harness/fresh_world.h"
#include "state/game_patches.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace {

using Writes = std::function<void(Common::BinaryWriter&)>;
using Configurations = Game_BattleConfigurations;

// Serves both the hand-written layouts and the real writer, so two results differ only if the
// calls on the writer differ.
std::vector<uint8_t> SectionBytes(const Writes& write) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  write(writer);
  return stream.ToArray();
}

// Reads a section body the way the save does, and hands back what took the hub's slot.
const Configurations& ReadSection(std::vector<uint8_t> bytes) {
  Common::MemoryStream stream(std::move(bytes));
  Common::BinaryReader reader(stream);
  Configurations::read_section(reader);
  // The reference points into the object the global holds, so it must not be used once that slot
  // is reset or refilled.
  return *Globals::game_battle_configurations;
}

void PutInts(Common::BinaryWriter& w, std::initializer_list<int32_t> values) {
  for (int32_t value : values) w.WriteInt32(value);
}

RPG::Enemy_Action Rule(int32_t skill_id) {
  RPG::Enemy_Action rule;
  rule.kind = 1;
  rule.skill_id = skill_id;
  return rule;
}

// Spells out the defaults that Rule() leaves alone, so a changed default in RPG::Enemy_Action
// breaks the byte comparison. A gap in the list is a single -1 in place of the leading 0.
void WriteRule(Common::BinaryWriter& w, int32_t skill_id) {
  PutInts(w, {0, 1, 0, skill_id, 0, 0, 100, 0, 0, 100, 5});  // present, then the rule's ten ints
}

class BattleConfigurationsTest : public harness::FreshWorld {
 protected:
  void TearDown() override {
    // Reading a section stores its slot count in this static limit, for example 3 in the damage
    // test, and it would otherwise carry over into later tests.
    Configurations::max_configurations = Configurations::kDefaultConfigurations;
    harness::FreshWorld::TearDown();
  }
};

TEST_F(BattleConfigurationsTest, TheSectionIsWrittenAndReadBackByteForByte) {
  Configurations saved;
  auto duel = std::make_unique<SingleBattleConfiguration>();
  duel->name = "Duel";
  duel->is_public = true;
  duel->battleback_id = 288;
  duel->perks = {3, 0, 7};  // a perk list of any length keeps its length
  auto first = std::make_unique<ActorBattleConfig>();
  first->class_id = 2;
  first->costume_id = 102;
  first->active_skills = {1, 2};
  first->item_skills = {9};
  // The gap is written as its own entry, so the stored count is 3, but reading drops it and leaves
  // two rules.
  first->auto_actions = {Rule(1), std::nullopt, Rule(2)};
  duel->actors[0] = std::move(first);
  // A hero with nothing chosen is not the same as a null slot: it is written out in full and comes
  // back as an object.
  duel->actors[2] = std::make_unique<ActorBattleConfig>();
  saved.configurations[1] = std::move(duel);

  const std::vector<uint8_t> golden = SectionBytes([](Common::BinaryWriter& w) {
    w.WriteInt32(6);
    // The marker stands where a name would be, and nothing else follows for an empty slot.
    w.WriteString(Configurations::empty_configuration_marker);
    w.WriteString("Duel");
    w.WriteBoolean(true);
    // The battleback comes first, then the perk count 3, then the perks 3, 0 and 7; the 0 in the
    // middle is kept as an entry.
    PutInts(w, {288, 3, 3, 0, 7});
    PutInts(w, {0, 2, 102, 2, 1, 2, 0, 1, 9, 3});  // hero 1: class, costume, the three skill lists, 3 rules
    WriteRule(w, 1);
    w.WriteInt32(-1);  // the gap
    WriteRule(w, 2);
    w.WriteInt32(-1);                   // hero 2 not set
    // The first 0 says the hero is present; then come class, costume, three empty skill lists and
    // an empty rule list.
    PutInts(w, {0, 0, 0, 0, 0, 0, 0});  // hero 3: nothing chosen
    w.WriteInt32(-1);                   // hero 4 not set
    for (int i = 0; i < 4; ++i) w.WriteString(Configurations::empty_configuration_marker);
  });
  EXPECT_EQ(SectionBytes([&](Common::BinaryWriter& w) { saved.write_section(w); }), golden);

  // The reader gets the hand-written bytes, not the writer's output, so a mistake shared by both
  // sides cannot cancel itself out.
  const Configurations& read = ReadSection(golden);
  ASSERT_EQ(read.configurations.size(), 6u);
  EXPECT_FALSE(read.configurations[0]);
  ASSERT_TRUE(read.configurations[1]);
  const SingleBattleConfiguration& duel_read = *read.configurations[1];
  EXPECT_EQ(duel_read.name, "Duel");
  EXPECT_TRUE(duel_read.is_public);
  EXPECT_EQ(duel_read.battleback_id, 288);
  EXPECT_EQ(duel_read.perks, (std::vector<int32_t>{3, 0, 7}));
  ASSERT_TRUE(duel_read.actors[0]);
  EXPECT_FALSE(duel_read.actors[1]);
  EXPECT_TRUE(duel_read.actors[2]);
  EXPECT_FALSE(duel_read.actors[3]);
  const ActorBattleConfig& part = *duel_read.actors[0];
  EXPECT_EQ(part.costume_id, 102);
  ASSERT_EQ(part.auto_actions.size(), 2u) << "the gap is dropped";
  // With the gap gone, the rule for skill 2 has moved from index 2 to index 1.
  EXPECT_EQ(part.auto_actions[1]->skill_id, 2);
  std::vector<int32_t> used;
  part.get_all_used_slots().for_each([&used](int32_t id) { used.push_back(id); });
  // 1 and 2 come from active_skills and 9 from item_skills; the rules name 1 and 2 again, yet each
  // id is reported once.
  EXPECT_EQ(used, (std::vector<int32_t>{1, 2, 9}));
}

TEST_F(BattleConfigurationsTest, DamageCostsOnlyItsOwnSlot) {
  // Slot 0 carries a negative perk count: it is lost, and slot 1 is read from where slot 0 stopped.
  // A configuration named like the marker is an empty slot.
  const Configurations& read = ReadSection(SectionBytes([](Common::BinaryWriter& w) {
    w.WriteInt32(3);
    w.WriteString("Broken");
    w.WriteBoolean(false);
    // Battleback 0, then the count -4. Nothing more is written for this slot, so the next bytes
    // have to be taken as the name of slot 1.
    PutInts(w, {0, -4});
    w.WriteString("Kept");
    w.WriteBoolean(false);
    // Battleback 292, no perks, then -1 for each of the four heroes.
    PutInts(w, {292, 0, -1, -1, -1, -1});
    w.WriteString(Configurations::empty_configuration_marker);
  }));
  ASSERT_EQ(read.configurations.size(), 3u);
  EXPECT_FALSE(read.configurations[0]);
  ASSERT_TRUE(read.configurations[1]);
  EXPECT_EQ(read.configurations[1]->name, "Kept");
  EXPECT_EQ(read.configurations[1]->battleback_id, 292);
  EXPECT_FALSE(read.configurations[2]);
  EXPECT_EQ(Configurations::max_configurations, 3) << "the save's slot count holds from now on";
}

TEST_F(BattleConfigurationsTest, ASlotCountTheSectionCannotHoldGivesEmptyConfigurations) {
  // One count below zero, one just past the limit and one far past it; all three are refused in
  // the same way.
  for (const int32_t count : {-1, Configurations::kMaxConfigurations + 1, 1000000}) {
    const Configurations& read = ReadSection(SectionBytes([count](Common::BinaryWriter& w) {
      w.WriteInt32(count);
      for (int i = 0; i < 100; ++i) w.WriteString(Configurations::empty_configuration_marker);
    }));
    // The result has the default number of slots, all null, neither the count that was read nor an
    // empty list.
    EXPECT_EQ(read.configurations.size(), size_t{Configurations::kDefaultConfigurations}) << count;
    EXPECT_TRUE(std::none_of(read.configurations.begin(), read.configurations.end(),
                             [](const auto& slot) { return slot != nullptr; }));
  }
  // A count of 0 is a save without configurations.
  EXPECT_TRUE(ReadSection(SectionBytes([](Common::BinaryWriter& w) { w.WriteInt32(0); })).configurations.empty());
}

TEST_F(BattleConfigurationsTest, TheSaveBlockCarriesTheSectionAndGoesOnAfterIt) {
  Globals::game_battle_configurations = std::make_shared<Configurations>();
  Globals::game_battle_configurations->configurations[4] = std::make_unique<SingleBattleConfiguration>();
  Globals::game_battle_configurations->configurations[4]->name = "Late";
  Game_patches patches;
  // write_specific gives the section's body alone; its id and byte length are put in front by hand
  // below.
  const std::vector<uint8_t> body = SectionBytes([&](Common::BinaryWriter& w) { patches.write_specific(2424, w); });
  // Clearing the slot makes sure that the object checked later was created by the read.
  Globals::game_battle_configurations.reset();
  Common::MemoryStream block;
  Common::BinaryWriter writer(block);
  PutInts(writer, {2424, static_cast<int32_t>(body.size())});
  writer.WriteBytes(body.data(), body.size());
  // A second section, with id 2590 and a one-byte body, follows directly. It is recognised only if
  // reading the first one ended exactly where its body does, which last_version() confirms at the
  // end.
  PutInts(writer, {2590, 1});
  writer.WriteBoolean(true);
  // Writing left the position at the end of the stream, so it has to go back to the start before
  // the same stream is read.
  block.SetPosition(0);
  Common::BinaryReader reader(block);
  patches.binary_read(reader);
  ASSERT_TRUE(Globals::game_battle_configurations);
  ASSERT_TRUE(Globals::game_battle_configurations->configurations[4]);
  EXPECT_EQ(Globals::game_battle_configurations->configurations[4]->name, "Late");
  EXPECT_EQ(patches.last_version(), 2590);
}

}  // namespace
