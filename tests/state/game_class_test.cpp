// Classes: set-up, class levels opening and closing slots and learning and forgetting skills,
// skill slots, equipment, and the record in its current and older layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../data/record_bytes.h"
#include "app/vocab.h"
#include "data/equip.h"
#include "map/game_message.h"
#include "state/game_class.h"
#include "state/game_variables.h"
#include "world_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using SlotType = Game_Class_Slot::Type;

// Flattens the open flags in the order of get_all_slots(), so one vector comparison checks every
// slot. Active slots start at index 0 and the first item slot is at index 8.
std::vector<bool> Open(const Game_Class& c) {
  std::vector<bool> open;
  for (const Game_Class_Slot* slot : c.get_all_slots()) open.push_back(slot->is_open);
  return open;
}

class ClassTest : public WorldFixture {};

// Construction alone opens the first active and the first item slot and fills them, with no level
// change needed.
TEST_F(ClassTest, NewClassOpensFirstSlotsAndFillsThem) {
  Game_Class plain(1);
  EXPECT_EQ(plain.level, 1);
  EXPECT_EQ(plain.exp, 0);
  EXPECT_EQ(Open(plain), (std::vector<bool>{true, false, false, false, false, false, false, false, true, false, false, false}));
  EXPECT_EQ(plain.get__skills(), (std::vector<int32_t>{kActive1}));
  ASSERT_EQ(plain.auto_actions.size(), 1u);
  EXPECT_EQ(plain.auto_actions[0].target_condition, 11);

  // The party holds an item that teaches an item skill (their ids lie above 1000).
  constexpr int32_t kItemSkill = Game_Party::kSkillItemCode + 1;
  // Skills are looked up at id - 1, so the table is sized to end just below kItemSkill; the
  // push_back further down then lands on the right index.
  Globals::data_skills.resize(kItemSkill - 1);
  auto skill = std::make_unique<RPG::Skill>("item skill", kItemSkill);
  skill->id = kItemSkill;
  skill->skill_kind = 2;
  Globals::data_skills.push_back(std::move(skill));
  auto item = std::make_unique<RPG::Item>();
  item->id = 1;
  item->int_m = kItemSkill;
  Globals::data_items.push_back(std::move(item));
  // The party must hold the item before with_items is built, because the constructor is what puts
  // the item skill into the open item slot.
  Globals::game_party->items.insert_or_assign(1, 1);
  Game_Class with_items(2);
  EXPECT_EQ(with_items.get__skills(), (std::vector<int32_t>{kActive1, kItemSkill}));
  EXPECT_EQ(with_items.get_power_slots_total_items(), 1);
  EXPECT_EQ(with_items.get_power_slots_used_items(), 1);
}

// change_cExp takes the new total, not a gain: 125 is exactly what level 2 needs, while 130 raises
// nothing further and so returns false.
TEST_F(ClassTest, RisingLevelsOpenSlotsAndLearnSkills) {
  Game_Class c(1);
  EXPECT_TRUE(c.change_cExp(125, false));
  EXPECT_EQ(c.level, 2);
  EXPECT_TRUE(c.active_slots()[1].is_open);
  EXPECT_EQ(c.learned_skills, (std::vector<int32_t>{kActive1, kActive2}));
  EXPECT_EQ(c.get__skills(), (std::vector<int32_t>{kActive1, kActive2}));
  EXPECT_FALSE(c.change_cExp(130, false));

  EXPECT_TRUE(c.change_cLevel(5, false));
  // The list runs through the slots, active ones before passive ones, and holds what was put in
  // them automatically when the levels opened them.
  EXPECT_EQ(c.get__skills(), (std::vector<int32_t>{kActive1, kActive2, kActive5, kPassive3}));
  EXPECT_EQ(c.get_power_slots_total_active(), 3);
  EXPECT_EQ(c.get_power_slots_total_passive(), 1);
}

TEST_F(ClassTest, ShownLevelUpsTellTheLevelsSkillsAndOpenedSlots) {
  Globals::game_message = std::make_shared<Game_Message>();
  Globals::game_message->position = 4;  // one line per message, no wrapping
  // With false as the second argument the same climb must leave the message untouched, so the
  // lines counted below come from the second class alone.
  Game_Class quiet(1);
  quiet.change_cLevel(3, false);
  EXPECT_TRUE(Globals::game_message->text_lines.empty());

  Game_Class c(1);
  const std::vector<bool> before = Open(c);
  c.change_cLevel(3, true);
  const std::vector<bool> after = Open(c);
  // The expected number of slot messages is the difference in open slots between levels 1 and 3,
  // so the test need not repeat which level opens which slot.
  const auto opened = std::count(after.begin(), after.end(), true) - std::count(before.begin(), before.end(), true);
  const auto count = [](const std::string& part) {
    const auto& lines = Globals::game_message->text_lines;
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  // Going from level 1 to 3 in one call passes two levels, and each is announced on its own; only
  // one skill is learned on the way.
  EXPECT_EQ(count("class level"), 2);
  EXPECT_EQ(count(Vocab::class_level_up_2), 2);
  EXPECT_EQ(count("Learned"), 1);
  EXPECT_EQ(count("skill2"), 1);
  EXPECT_EQ(count("slot opened"), opened);
  EXPECT_GT(opened, 0);
  Globals::game_message.reset();
}

TEST_F(ClassTest, FallingLevelsForgetSkillsAndCloseSlots) {
  Game_Class c(1);
  c.change_cLevel(5, false);
  // An automatic action that uses a skill the class is about to lose. It must go when kActive5 is
  // forgotten, leaving the single action a new class starts with.
  RPG::Enemy_Action rule;
  rule.kind = 1;
  rule.skill_id = kActive5;
  c.auto_actions.push_back(rule);
  // The result reports a rise only: the level falls from 5 to 1 here and the call still returns
  // false.
  EXPECT_FALSE(c.change_cExp(0, false));
  EXPECT_EQ(c.level, 1);
  EXPECT_EQ(c.learned_skills, (std::vector<int32_t>{kActive1}));
  EXPECT_EQ(c.get__skills(), (std::vector<int32_t>{kActive1}));
  EXPECT_EQ(c.auto_actions.size(), 1u);
  EXPECT_EQ(c.get_power_slots_total_active(), 1);
  EXPECT_EQ(c.get_power_slots_total_passive(), 0);
}

// exp_list is indexed by level and the values checked fit 125 * L * (L - 1) / 2: 125 at level 2,
// 750 at level 4 and 23750 at level 20. Experience stops at the top level's total, and a level of
// 0 becomes 1.
TEST_F(ClassTest, LevelsClampToTheTable) {
  Game_Class c(1);
  c.change_cLevel(25, false);
  EXPECT_EQ(c.level, 20);
  EXPECT_EQ(c.exp, 23750);
  c.change_cExp(1000000, false);
  EXPECT_EQ(c.exp, 23750);
  c.change_cLevel(0, false);
  EXPECT_EQ(c.level, 1);
  EXPECT_EQ(c.exp_list[2], 125);
  EXPECT_EQ(c.exp_list[4], 750);
}

TEST_F(ClassTest, ResetToMaxLevelAndLoadingAgreeOnTheMaximum) {
  Game_Class tenth(10);
  tenth.reset_to_max_level();
  EXPECT_EQ(tenth.level, Game_Classes::max_level_of(10));
  EXPECT_EQ(tenth.level, 10);

  // Whatever change_cLevel(15) leaves in the record, reading it back must end at this class's own
  // maximum of 10, not at the table's 20.
  Game_Class high(10);
  high.change_cLevel(15, false);
  Game_Class loaded = record_bytes::Read<Game_Class>(record_bytes::Bytes(high));
  EXPECT_EQ(loaded.level, 10);
}

TEST_F(ClassTest, ASkillSitsInOneSlotOnly) {
  Game_Class c(1);
  c.change_cLevel(2, false);
  // kActive1 already sits in slot 0, so asking for it in slot 1 leaves the list as it was: it is
  // not listed twice and kActive2 is not pushed out.
  c.equip_skill(kActive1, 1, SlotType::Active);
  EXPECT_EQ(c.get__skills(), (std::vector<int32_t>{kActive1, kActive2}));
  c.change_active_slots()[1].skill_id = -1;
  // kActive5 is not among the skills learned at level 2, yet equip_skill places it; only an index
  // past the end of the slots makes it throw.
  c.equip_skill(kActive5, 3, SlotType::Active);
  EXPECT_EQ(c.active_slots()[3].skill_id, kActive5);
  EXPECT_THROW(c.equip_skill(kItemB, 4, SlotType::Item), std::out_of_range);
}

// A battle keeps a hero's passive skills from one reaction check to the next: every way the slots
// or the class can change must show in the list the hero hands back.
TEST_F(ClassTest, AHerosKeptPassiveSkillsFollowEveryChangeOfItsSlotsAndClass) {
  Game_Actor& hero = *Globals::game_actors->get_Item(1);
  const RPG::Skill* passive = Globals::data_skills[kPassive3 - 1].get();
  using List = std::vector<const RPG::Skill*>;
  // The same kept list goes through every call below on purpose: a change that failed to
  // invalidate it would hand back the previous result.
  KeptPassiveSkills kept;
  EXPECT_EQ(hero.passive_skills(kept), List{});
  Game_Class& path = *hero.get_game_class();
  path.change_cLevel(4, false);
  EXPECT_EQ(hero.passive_skills(kept), List{passive}) << "learned and put into the slot it opened";
  path.set_slot_skill(path.passive_slots()[0], -1);
  EXPECT_EQ(hero.passive_skills(kept), List{});
  path.equip_skill(kPassive3, 0, SlotType::Passive);
  EXPECT_EQ(hero.passive_skills(kept), List{passive});
  path.change_passive_slots()[0].skill_id = -1;
  EXPECT_EQ(hero.passive_skills(kept), List{});
  // Writes straight through the slot pointers, past equip_skill and its one-slot rule. Closed
  // slots count too: one passive slot is open at level 4, but all four are filled and listed.
  for (Game_Class_Slot* slot : path.get_all_slots()) slot->skill_id = slot->type == SlotType::Passive ? kPassive3 : -1;
  EXPECT_EQ(hero.passive_skills(kept), (List{passive, passive, passive, passive}));

  // Another class, or this one read back, copied or moved over, is never taken for the list kept.
  Game_Class& other = *Globals::game_classes->get_Item(2);
  hero.preview_class_change(2);
  EXPECT_EQ(hero.passive_skills(kept), List{});
  hero.preview_class_change(1);
  EXPECT_EQ(hero.passive_skills(kept), (List{passive, passive, passive, passive}));
  // The copy is made while the hero is on class 1, so the list kept from path must not hide what
  // class 2 now holds.
  other = path;
  hero.preview_class_change(2);
  EXPECT_EQ(hero.passive_skills(kept), (List{passive, passive, passive, passive}));
  Game_Class emptied(1);
  // Here the hero already has class 2, and the object stays the same while its contents are
  // replaced; comparing the class's address alone would miss it.
  other = std::move(emptied);
  EXPECT_EQ(hero.passive_skills(kept), List{});
  // Read back at class level 4, the three passive slots of later levels close empty.
  Common::MemoryStream stream(record_bytes::Bytes(path));
  Common::BinaryReader reader(stream);
  other.binary_read(reader);
  EXPECT_EQ(hero.passive_skills(kept), List{passive});
}

// An empty position stays in the list as a null pointer, and positions do not follow the field
// numbers: armor3_id appears at index 2.
TEST_F(ClassTest, EquipmentListsBonusesAndDiscards) {
  Game_Class c(1);
  c.weapon_id = 2;
  c.armor1_id = 1;
  c.armor3_id = 2;
  const auto equips = c.get_equips();
  ASSERT_EQ(equips.size(), 4u);
  EXPECT_EQ(equips[0], Globals::data_weapons[1].get());
  EXPECT_EQ(equips[1], nullptr);
  EXPECT_EQ(equips[2], Globals::data_armors[1].get());
  EXPECT_EQ(c.param_change_equip(Game_Battler::kMig), 8);
  // Armor 1 gives 10 and armor 2 gives 20, which is why 10 remains once armor 2 is discarded.
  EXPECT_EQ(c.param_change_equip(Game_Battler::kHea), 30);
  EXPECT_EQ(c.param_change_equip(Game_Battler::kAgi), 0);
  c.discard_equip(*Globals::data_armors[1]);
  // Weapon 1 is not the one worn, so discarding it must leave weapon 2 in place.
  c.discard_equip(*Globals::data_weapons[0]);
  EXPECT_EQ(c.armor3_id, 0);
  EXPECT_EQ(c.weapon_id, 2);
  EXPECT_EQ(c.param_change_equip(Game_Battler::kHea), 10);
}

TEST_F(ClassTest, RecordRoundTripsWithAndWithoutFractions) {
  for (int32_t version : {2190, 2191}) {
    SCOPED_TRACE(version);
    // Variable 18 selects the record layout for writing and reading alike, so it is set before
    // either. Under 2190 the ratio is not stored and comes back as 1.0.
    variables().set_Item(18, version);
    Game_Class c(3);
    c.change_cLevel(9, false);
    c.weapon_id = 1;
    c.hp_ratio = 0.25f;
    const Bytes bytes = record_bytes::Bytes(c);
    const Game_Class copy = record_bytes::Read<Game_Class>(bytes);
    EXPECT_EQ(record_bytes::Bytes(copy), bytes);
    EXPECT_EQ(copy.hp_ratio, version >= 2191 ? 0.25f : 1.0f);
    EXPECT_EQ(copy.get__skills(), c.get__skills());
  }
}

TEST_F(ClassTest, OlderRecordWithoutSlotsGetsTheDefaultSlots) {
  for (int32_t words : {0, 2}) {
    SCOPED_TRACE(words);
    record_bytes::Fields fields;
    // The record starts with class id 4 and carries level 2 with experience 125; the last number
    // says how many words follow.
    fields.Int32s({4, 1, 0, 0, 0, 0, 2, 125, words});
    // The reader must skip these words; otherwise a 77 would be taken for the length of the
    // learned skill list.
    for (int32_t i = 0; i < words; ++i) fields.Int32s({77});
    fields.Int32s({2, kActive1, kActive2});
    const Game_Class c = record_bytes::Read<Game_Class>(fields.bytes());
    EXPECT_EQ(c.class_id, 4);
    EXPECT_EQ(c.costume_id, 4);
    EXPECT_EQ(c.level, 2);
    // With no slots in the record, they are opened from the level: two active ones and the first
    // item slot at level 2.
    EXPECT_EQ(Open(c), (std::vector<bool>{true, true, false, false, false, false, false, false, true, false, false, false}));
    EXPECT_EQ(c.learned_skills, (std::vector<int32_t>{kActive1, kActive2}));
    EXPECT_EQ(c.hp_ratio, 1.0f);
    EXPECT_EQ(c.auto_actions.size(), 1u);
  }
}

}  // namespace
