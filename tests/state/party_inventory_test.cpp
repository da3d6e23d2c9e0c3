// The party's inventory: counts and their maxima, gold, skill items reaching every class, equipped
// copies making up a loss, resources and their maxima around a battle.
#include <array>
#include <string>

#include "data/perk.h"
#include "battle/game_perks.h"
#include "inventory_fixture.h"
#include "state/game_switches.h"

namespace {

class PartyInventoryTest : public InventoryFixture {
 protected:
  Game_Party& p() { return party(); }
};

// Each row sets an owned count and perhaps a maximum, then applies one gain. The result is held to
// the maximum first and to zero last, which is why a maximum of -4 leaves 0. An owned 997 with a
// maximum of 20 is cut down to 20 although the party gained, and 5 + INT32_MAX must not wrap to a
// negative count.
TEST_F(PartyInventoryTest, CountsStayBetweenZeroAndTheirMaximum) {
  struct Case {
    const char* what;
    int32_t owned;
    int32_t maximum;  // 0: no entry
    int32_t gain;
    int32_t expected;
  };
  const Case cases[] = {
      {"no entry caps at 999", 997, 0, 5, 999},
      {"an entry caps there", 997, 20, 5, 20},
      {"a loss stops at 0", 3, 0, -5, 0},
      {"a maximum below zero still leaves 0", 3, -4, 1, 0},
      {"no overflow past the top", 5, 0, INT32_MAX, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p().items.clear();
    // A maximum left by the row before would cap this one, and a row with 0 sets none of its own.
    p().max_counts.erase(kPotion);
    p().items[kPotion] = c.owned;
    if (c.maximum != 0) p().max_counts[kPotion] = c.maximum;
    p().gain_item(&item(kPotion), c.gain);
    EXPECT_EQ(p().item_number(&item(kPotion)), c.expected);
  }
  // Weapon 45 serves group 5, which no member belongs to, so it stays in the inventory.
  p().max_counts[45] = 5;
  // The entry of 5 is keyed by number alone, and item and weapon ids overlap. The 2000 copies stop
  // at 999, so the entry was not applied to the weapon.
  p().gain_item(&weapon(45), 2000);
  EXPECT_EQ(p().item_number(&weapon(45)), 999) << "weapons ignore the maxima";
  EXPECT_EQ(p().item_number(&armor(7)), 0) << "kinds are counted apart";
  EXPECT_EQ(p().item_number(nullptr), 0);
}

// The amount held is clamped but the statistics are not: 980 + 50 stops at 999 and still counts 50
// earned, and losing 30 out of 10 stops at 0 and counts 30 spent.
TEST_F(PartyInventoryTest, GoldIsItemSixAndCountsWhatWasAskedFor) {
  p().gold = 980;
  p().gain_item(&item(Game_Party::kGoldItemId), 50);
  EXPECT_EQ(p().gold, 999);
  EXPECT_FALSE(p().items.contains(Game_Party::kGoldItemId));
  EXPECT_EQ(p().party_stats->get_gold_earned(), 50);

  p().gold = 10;
  p().gain_gold(-30);
  EXPECT_EQ(p().gold, 0);
  EXPECT_EQ(p().party_stats->get_gold_spent(), 30);

  // The change is added to the default maximum, 999 + 1000 = 1999, so 1500 now fits.
  p().change_max_item(Game_Party::kGoldItemId, 1000);
  p().gain_gold(1500);
  EXPECT_EQ(p().gold, 1500);
  EXPECT_EQ(p().get_max_gold(), 1999);
}

TEST_F(PartyInventoryTest, MaximumRaisersAndTokens) {
  p().items[4] = 990;
  p().gain_item(&item(kRaiser), 1);
  p().gain_item(&item(kRaiser), 1);
  // Two copies at 10 each lift the default 999 to 1019, and losing both takes the same 20 off
  // again.
  EXPECT_EQ(p().max_counts.at(4), 1019);
  p().lose_item(&item(kRaiser), 2);
  EXPECT_EQ(p().max_counts.at(4), 999);

  EXPECT_EQ(p().get_tokens(), 0);
  // Asking for the tokens above has already created their entry with a count of 0, so this check
  // depends on that call coming first.
  EXPECT_TRUE(p().items.contains(Game_Party::kTokensItemId));
  EXPECT_EQ(p().get_diamonds(), 0);
}

TEST_F(PartyInventoryTest, SkillItemReachesEveryMemberAndLeavesEveryClass) {
  p().gain_item(&item(kSkillItem), 1);
  // One cue and one notice are queued for the whole party, although two members learn the skill.
  ASSERT_EQ(queued().size(), 2u);
  EXPECT_EQ(queued()[0], std::string(Game_Map::kSoundTextPrefix) + "learn");
  EXPECT_NE(queued()[1].find("skill1005"), std::string::npos);
  for (int32_t hero : {1, 2}) EXPECT_EQ(hero_class(hero).item_slots()[0].skill_id, kSkillCode) << hero;
  EXPECT_EQ(p().get__itemSkillsInventory(), std::vector<int32_t>{kSkillCode});

  queued().clear();
  p().gain_item(&item(kSkillItem), 1);
  EXPECT_TRUE(queued().empty()) << "a second copy brings nothing new";

  // A class no member wears holds the skill too, with an auto-battle rule using it.
  Game_Class& other = *Globals::game_classes->get_Item(3);
  other.change_item_slots()[0].skill_id = kSkillCode;
  RPG::Enemy_Action rule;
  rule.skill_id = kSkillCode;
  other.auto_actions.push_back(rule);
  const size_t rules_before = other.auto_actions.size();
  // Only two copies are held, so the count ends at 0. The skill then leaves every class checked,
  // worn or not, and the rule that used it goes as well.
  p().lose_item(&item(kSkillItem), 5);
  for (int32_t hero : {1, 2}) EXPECT_EQ(hero_class(hero).item_slots()[0].skill_id, -1) << hero;
  EXPECT_EQ(other.item_slots()[0].skill_id, -1);
  EXPECT_EQ(other.auto_actions.size(), rules_before - 1);
}

TEST_F(PartyInventoryTest, QuietSwitchKeepsTheNoticeButNotTheSkill) {
  switches().set_Item(Game_Party::kQuietEquipSwitch, true);
  p().gain_item(&item(kSkillItem), 1);
  EXPECT_TRUE(queued().empty());
  EXPECT_EQ(hero_class(1).item_slots()[0].skill_id, kSkillCode);
}

// One copy lies in the inventory and classes 1, 2 and 3 each wear one. A loss of 3 takes the loose
// copy first, then strips classes 1 and 2, and class 3 keeps its weapon. The last argument lets
// worn copies count.
TEST_F(PartyInventoryTest, EquippedCopiesMakeUpALossInClassOrder) {
  for (int32_t id : {1, 2, 3}) Globals::game_classes->get_Item(id)->weapon_id = 9;
  p().weapons[9] = 1;
  p().lose_item(&weapon(9), 3, true);
  EXPECT_EQ(p().item_number(&weapon(9)), 0);
  EXPECT_EQ(Globals::game_classes->get_Item(1)->weapon_id, 0);
  EXPECT_EQ(Globals::game_classes->get_Item(2)->weapon_id, 0);
  EXPECT_EQ(Globals::game_classes->get_Item(3)->weapon_id, 9);
}

TEST_F(PartyInventoryTest, ResourcesAreItemsOneToFourAndGold) {
  p().items[1] = 5;
  // This call numbers the resources from 0, while the counts and maxima below use item ids, so
  // resource 0 is item 1. Gold has the same number in both.
  p().change_resource(0, -2, true);
  EXPECT_EQ(p().resource_count(1), 3);
  ASSERT_EQ(p().resource_changes.size(), 1u);
  EXPECT_EQ(p().resource_changes[0], (Game_Unit::ResourceChange{0, -2}));
  p().change_resource(Game_Party::kGoldItemId, 40, false);
  EXPECT_EQ(p().resource_count(Game_Party::kGoldItemId), 40);
  EXPECT_EQ(p().resource_max(3), 999);
}

TEST_F(PartyInventoryTest, BattleMaximaFollowTheAmountsAndComeBackAfterAnOnlineBattle) {
  p().items[2] = 3;
  p().items[3] = 150;
  p().gold = 70;
  p().max_counts[1] = 50;
  // This step keeps the present amounts and maxima for the restore at the end, so it has to run
  // before the perks change them.
  p().preActivatePerks_step1();
  p().activatePerks();
  // Each maximum is the amount held but at least 100: 3 gives 100, 150 stays 150 and 70 gold gives
  // 100.
  EXPECT_EQ(p().resource_max(2), 100);
  EXPECT_EQ(p().resource_max(3), 150);
  EXPECT_EQ(p().get_max_gold(), 100);

  // In an online battle the perks act: resources start from what they give, and a recycling perk
  // (effect type 11) widens every maximum.
  struct OnlineBattle final : TroopSource {
    Game_Unit* troop() override { return nullptr; }
    bool is_online_battle() const override { return true; }
    Game_Unit* setup_troop(int32_t) override { return nullptr; }
  } online;
  world_battle_provider().troops = &online;
  auto perk = [](std::vector<RPG::Perk_PerkEffect> effects) {
    auto record = std::make_unique<RPG::Perk>();
    record->effects = std::move(effects);
    return record;
  };
  Globals::data_perks.push_back(perk({{11, {10, 10, 10, 10, 10}}}));
  Globals::data_perks.push_back(perk({{1, {0, 5, 0, 0, 0}}}));
  // The default set equips perks 1 and 2, so the two records have to be in the database by now.
  p().get_perks().set_to_default();
  p().activatePerks();
  EXPECT_EQ(p().resource_count(2), 5);
  EXPECT_EQ(p().resource_count(3), 0);
  // The two maxima differ by exactly the 5 that the second perk gives to item 2.
  EXPECT_EQ(p().resource_max(2), 205);
  EXPECT_EQ(p().resource_max(3), 200);
  // The provider holds a plain pointer to a local object, so it is cleared before that object goes
  // away.
  world_battle_provider().troops = nullptr;
  Globals::data_perks.clear();

  p().items[2] = 0;
  p().gold = 5;
  // The values come from the first step, 3 and 70, and not from the perks or from the 0 and 5 set
  // just above.
  p().restore_actor_data_after_online_battle();
  EXPECT_EQ(p().resource_count(2), 3);
  EXPECT_EQ(p().gold, 70);
  EXPECT_EQ(p().max_counts.at(1), 50);
  EXPECT_FALSE(p().max_counts.contains(2)) << "no maximum before, none after";
  EXPECT_EQ(p().get_max_gold(), 999);
}

}  // namespace
