// Automatic equipment, unlocked classes, the equipment tier, the packed class preview and the
// completion figure.
#include <string>

#include "inventory_fixture.h"
#include "online/game_achievements.h"
#include "state/game_sidequest.h"
#include "state/game_variables.h"
#include "state/quest_log.h"

namespace {

class PartyAutoequipTest : public InventoryFixture {};

// Class 1 wears armour 5 while 3 and 7 lie in the inventory. Armour 7 goes on first, so 3 is then
// measured against 7 and stays where it is. Taking 3 or 7 in another order could queue more than
// one notice.
TEST_F(PartyAutoequipTest, BestArmourFirstThenWorseOnesAreSkipped) {
  hero_class(1).armor2_id = 5;
  party().armors[3] = 1;
  party().armors[7] = 1;
  party().autoequip_party();
  EXPECT_EQ(hero_class(1).armor2_id, 7);
  EXPECT_EQ(party().armors.at(7), 0);
  EXPECT_EQ(party().armors.at(3), 1) << "3 is not better than 7";
  ASSERT_EQ(queued().size(), 2u) << "one cue and one notice";
  // rfind with position 0 can only match at the start, so this tests for the prefix.
  EXPECT_EQ(queued()[0].rfind(Game_Map::kSoundTextPrefix, 0), 0u);
  EXPECT_NE(queued()[1].find("armor7"), std::string::npos);
  // Health: 2 at level 1 plus armour 5's bonus of 5, then armour 7's 7 instead.
  EXPECT_NE(queued()[1].find("7 > 9"), std::string::npos) << queued()[1];
  EXPECT_EQ(hero_class(11).armor2_id, 0) << "hero 2 is of group 11";
}

TEST_F(PartyAutoequipTest, EquipmentGoesToTheGroupItsIdNames) {
  struct Case {
    int32_t class_id;
    int32_t group;
  };
  // The first three classes are their own group, while 41 and 44 share the equipment of groups 8
  // and 38.
  for (Case c : {Case{1, 1}, Case{12, 12}, Case{40, 40}, Case{41, 8}, Case{44, 38}}) {
    EXPECT_EQ(Game_Party::equip_group_of_class(c.class_id), c.group) << c.class_id;
  }
  // Ids go to groups in tens: 1 to 10 are group 1, 11 starts group 2 and 400 ends group 40. Above
  // 400 the numbering starts again, so 405 is back in group 1.
  EXPECT_EQ(Game_Party::equip_group_of_item(405), 1);
  EXPECT_EQ(Game_Party::equip_group_of_item(10), 1);
  EXPECT_EQ(Game_Party::equip_group_of_item(11), 2);
  EXPECT_EQ(Game_Party::equip_group_of_item(400), 40);

  party().gain_item(&weapon(405), 1);
  EXPECT_EQ(hero_class(1).weapon_id, 405) << "gaining a better weapon equips it";
  party().gain_item(&armor(405), 1);
  EXPECT_EQ(hero_class(1).armor3_id, 405) << "armours above 400 take the third slot";
}

TEST_F(PartyAutoequipTest, QuietSwitchStillEquips) {
  // The switch silences the queued texts only; the weapon is still put on.
  switches().set_Item(Game_Party::kQuietEquipSwitch, true);
  party().gain_item(&weapon(3), 1);
  EXPECT_EQ(hero_class(1).weapon_id, 3);
  EXPECT_TRUE(queued().empty());
}

TEST_F(PartyAutoequipTest, ItemSlotsNeverRepeatASkill) {
  hero_class(1).level = 20;
  // The level was set directly, so the slots are refreshed by hand before the first one is filled.
  hero_class(1).RefreshSlots();
  hero_class(1).change_item_slots()[0].skill_id = kSkillCode;
  // Item 13 becomes a second skill item, for skill 1004. Item 10 teaches 1005, which slot 0
  // already holds, so only 1004 is placed and the last two slots stay at -1, the empty mark.
  item(13).int_m = 1004;
  party().items[kSkillItem] = 1;
  party().items[13] = 1;
  party().autoequip_party();
  std::vector<int32_t> held;
  for (const Game_Class_Slot& slot : hero_class(1).item_slots()) held.push_back(slot.skill_id);
  EXPECT_EQ(held, (std::vector<int32_t>{kSkillCode, 1004, -1, -1}));
}

// Item 180 + n unlocks class n, so 181, 185 and 192 give 1, 5 and 12, and two copies of 185 still
// list class 5 once. The first member gets only 1 and 5, and position 4 has no member and gives an
// empty list.
TEST_F(PartyAutoequipTest, UnlockedClassesFollowTheirItems) {
  party().items[181] = 1;
  party().items[185] = 2;
  party().items[192] = 1;
  std::vector<int32_t> ids;
  for (Game_Class* c : party().get_unlocked_classes(0)) ids.push_back(c->class_id);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 5}));
  EXPECT_TRUE(party().get_unlocked_classes(4).empty());
  EXPECT_EQ(party().get_unlocked_classes_ids(), (std::vector<int32_t>{1, 5, 12}));

  // Weapon 8 is worn but not in the inventory, so only the call that also counts worn equipment
  // finds it.
  hero_class(1).weapon_id = 8;
  EXPECT_TRUE(party().has_item(&weapon(8), true)) << "worn by an unlocked class of a member";
  EXPECT_FALSE(party().has_item(&weapon(8), false));
}

TEST_F(PartyAutoequipTest, CostumesAndTier) {
  party().items[kCostumeItem] = 1;
  const auto costumes = party().get_unlocked_costumes();
  ASSERT_EQ(costumes.size(), 1u);
  // The item's int_m of -1003 reads as costume 3.
  EXPECT_EQ(costumes[0].costume, 3);
  EXPECT_TRUE(costumes[0].owned);
  EXPECT_EQ(costumes[0].item_id, kCostumeItem);

  Game_Class& second = *Globals::game_classes->get_Item(2);
  second.weapon_id = 12;
  // Weapon 20 is only in the inventory but beats the worn 12. It is the tenth of group 2, whose
  // ids run from 11 to 20, and with no armour the mean over three pieces is 10 / 3.
  party().weapons[20] = 1;
  EXPECT_NEAR(party().get_equip_tier(2), 10.0f / 3.0f, 1e-5);
}

TEST_F(PartyAutoequipTest, PackedPreviewKeepsClassAndCostume) {
  Globals::game_actors->get_Item(2)->class_id = 12;
  hero_class(2).costume_id = 300;
  const int32_t packed = Game_Party::get_packed_class_preview();
  // The second byte belongs to the second hero. Class 12 is one past that hero's first class, 11,
  // which gives the high digit 1, and costume 300 gives the low digit 3. Unpacking adds them up
  // again: 300 + 12 = 312.
  EXPECT_EQ((packed >> 8) & 0xFF, 0x13);
  const auto codes = Game_Party::costumes_from_packed_class_preview(packed);
  EXPECT_EQ(codes[1], 312);
  EXPECT_EQ(codes[0], 1);
  EXPECT_EQ(codes[2], 21);
  EXPECT_EQ(codes[3], 31);
}

TEST_F(PartyAutoequipTest, CompletionIsTheMeanOfFourShares) {
  EXPECT_FLOAT_EQ(Game_Party::CalcCompletion(), 0.0f) << "nothing to share in counts as none done";
  variables().set_Item(Game_Party::kSecretsVariable, 69);
  // 69 secrets fill half of one share and the other three are still 0, so the mean is 0.5 / 4.
  EXPECT_FLOAT_EQ(Game_Party::CalcCompletion(), 0.125f);
}

TEST_F(PartyAutoequipTest, LoadingRepairsSideQuestCompletions) {
  variables().set_Item(Game_Party::kGameVersionVariable, 2760);
  // Both quests have the same name and differ only in level. The party's record says level 1, so
  // the repair may complete the first and must leave the second open.
  for (int32_t level : {1, 2}) {
    auto quest = std::make_shared<Game_Sidequest>("herbs", "", std::vector<Sidequest_Objective>{},
                                                  std::vector<Sidequest_Reward>{});
    quest->level = level;
    Globals::game_sidequests.push_back(quest);
  }
  (*party().party_unlocks->quest_levels)["herbs"] = 1;
  party().quest_logs.push_back(std::make_unique<Quest_Log>("old", Quest_Step(1, "kept")));
  party().fix_quests();
  EXPECT_TRUE(Globals::game_sidequests[0]->completed);
  EXPECT_FALSE(Globals::game_sidequests[1]->completed);
  EXPECT_EQ(party().quest_logs[0]->steps[0]->text, "kept") << "new saves keep their step texts";
  // The list is global, so the two quests would otherwise stay for later tests.
  Globals::game_sidequests.clear();
}

}  // namespace
