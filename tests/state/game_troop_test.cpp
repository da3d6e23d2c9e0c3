// The troop from database troops and network members: letters, plus-mode copies, places, graphic
// variants, battle-event pages, rewards and the resources of online battles.
#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/game_perks.h"
#include "data/common_event.h"
#include "data/perk.h"
#include "map/game_enemy_character.h"
#include "map/game_interpreter.h"
#include "state/game_variables.h"
#include "state/world_battle_provider.h"
#include "troop_fixture.h"

namespace {

using GameTroopTest = TroopFixture;

// Takes a troop from setup to rewards: members become enemies with names, places and graphics,
// then battle-event pages are tested and started, and defeated enemies pay out. Most tests add a
// troop record, call setup with its id and look at the enemies, changing hp or hidden by hand to
// stand for what a battle would do. Switches, variables, perks and the online flags are globals
// read by the troop, so those that shape the enemies are set before setup. Pages and common events
// share one interpreter, and a list waiting there holds back the next.
TEST_F(GameTroopTest, SharedNamesShowTheirLettersALoneOrHiddenEnemyShowsNone) {
  troop().setup(AddTroop({Member(1, 10, 20), Member(1, 30, 20), Member(2, 50, 20), Member(3, 70, 20, true)}));
  ASSERT_EQ(troop().enemies.size(), 4u);
  const auto& e = troop().enemies;
  EXPECT_EQ(e[0]->get_name(), "enemy 1 A");
  EXPECT_EQ(e[1]->get_name(), "enemy 1 B");
  EXPECT_EQ(e[2]->get_name(), "enemy 2");
  EXPECT_FALSE(e[2]->use_suffix);
  EXPECT_TRUE(e[3]->name_suffix.empty()) << "a hidden enemy gets no letter";
  EXPECT_TRUE(e[3]->hidden);
  // Once it appears it gets the next free letter of its name.
  e[3]->hidden = false;
  troop().make_unique_names();
  // The letter is given even to a lone enemy. Only use_suffix decides whether the name shows it,
  // so the name below stays plain.
  EXPECT_EQ(e[3]->name_suffix, " A");
  EXPECT_EQ(e[3]->get_name(), "enemy 3");
}

TEST_F(GameTroopTest, PlusModeDoublesEveryEnemyWithTheCopyFortyEightPixelsLeft) {
  // Member 999 has no enemy record and sits in the middle on purpose, to show that the members
  // after it close the gap.
  const int32_t id = AddTroop({Member(1, 300, 100), Member(2, 260, 140), Member(999, 0, 0), Member(3, 220, 180)});
  // The switch turns plus mode on, and it must be set before setup because the copies are made
  // there.
  switches().set_Item(4, true);
  troop().setup(id);
  ASSERT_EQ(troop().enemies.size(), 6u) << "the member without an enemy record is left out";
  const int32_t xs[] = {300, 252, 260, 212, 220, 172};
  const int32_t enemy_ids[] = {1, 1, 2, 2, 3, 3};
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(troop().enemies[k]->x, xs[k]);
    EXPECT_EQ(troop().enemies[k]->get_enemy_id(), enemy_ids[k]);
    // An enemy and its copy share one troop_index, counted over the members that were kept.
    // Enemies 4 and 5 get 2, although their member is the fourth in the record.
    EXPECT_EQ(troop().enemies[k]->troop_index, static_cast<int32_t>(k / 2));
    EXPECT_EQ(troop().enemies[k]->get_index(), static_cast<int32_t>(k));
  }
  EXPECT_EQ(troop().enemies[0]->get_name(), "enemy 1 A");
  EXPECT_EQ(troop().enemies[1]->get_name(), "enemy 1 B");
}

TEST_F(GameTroopTest, AnUnknownTroopLeavesTheTroopEmptyAndThrows) {
  EXPECT_THROW(troop().setup(77), std::out_of_range);
  EXPECT_TRUE(troop().members().empty());
  EXPECT_EQ(troop().get_troop(), nullptr);
}

TEST_F(GameTroopTest, NetworkMembersComeFromVariablesInTwoColumnsOfFour) {
  // Together these two variables move the first member from enemy 105, which absent variables
  // give, to 118.
  variables().set_Item(218, 2);
  variables().set_Item(219, 3);
  troop().setup(Game_Troop::kNetTroopOfEight);
  ASSERT_EQ(troop().enemies.size(), 8u);
  EXPECT_EQ(troop().enemies[0]->get_enemy_id(), 118);
  EXPECT_EQ(troop().enemies[1]->get_enemy_id(), 105) << "absent variables read 0";
  EXPECT_EQ(std::make_pair(troop().enemies[0]->x, troop().enemies[0]->y), std::make_pair(140, 176));
  // Places go down in steps of 32, so the fourth is at 176 + 3 * 32 = 272. The fifth starts the
  // second column, 40 pixels to the right.
  EXPECT_EQ(std::make_pair(troop().enemies[3]->x, troop().enemies[3]->y), std::make_pair(140, 272));
  EXPECT_EQ(std::make_pair(troop().enemies[4]->x, troop().enemies[4]->y), std::make_pair(180, 176));
  // The letters count within a name: the first enemy is 118, so the second one is the first of the
  // 105s and gets A.
  EXPECT_EQ(troop().enemies[1]->get_name(), "enemy 105 A") << "seven members share a name";
  troop().setup(Game_Troop::kNetTroopOfSix);
  EXPECT_EQ(troop().enemies.size(), 6u);
}

TEST_F(GameTroopTest, GraphicVariantsCycleFromARandomStartAcrossBattles) {
  // The twin repeats the troop's first draw, so it must have the same seed and be asked for the
  // same range. With a start of 3 the five battles would show graphics 0, 1, 2, 3, 0.
  Random twin(11);
  const int32_t start = twin.Next(4);
  // The new name puts enemy 2 among those with a single graphic, so its index stays 0 while enemy
  // 1 cycles.
  enemy_record(2).name = "Boss Ogre";
  const int32_t id = AddTroop({Member(1, 0, 0), Member(2, 0, 0)});
  for (int32_t battle = 0; battle < 5; ++battle) {
    SCOPED_TRACE(battle);
    troop().setup(id);
    EXPECT_EQ(troop().enemies[0]->battle_character->character_index, (start + 1 + battle) % 4);
    EXPECT_EQ(troop().enemies[0]->battle_character->character_name, "enemy 1");
    EXPECT_EQ(troop().enemies[0]->battle_character->second_name, "battler1");
    EXPECT_EQ(troop().enemies[1]->battle_character->character_index, 0) << "a single-graphic name";
  }
}

// ---- Battle events ----

RPG::Page TurnPage(int32_t a, int32_t b) {
  RPG::Page page;
  page.condition.turn_valid = true;
  page.condition.turn_a = a;
  page.condition.turn_b = b;
  return page;
}

TEST_F(GameTroopTest, TurnConditionsHoldOnTheirTurnsOnly) {
  // The first number is the starting turn and the second the interval: 2 and 3 hold on turns 2, 5
  // and 8. An interval of 0 means the starting turn alone.
  const RPG::Page every_third = TurnPage(2, 3);
  const RPG::Page first = TurnPage(1, 0);
  for (int32_t turn = 0; turn <= 9; ++turn) {
    SCOPED_TRACE(turn);
    troop().turn_count = turn;
    EXPECT_EQ(troop().conditions_met(every_third), turn == 2 || turn == 5 || turn == 8);
    EXPECT_EQ(troop().conditions_met(first), turn == 1);
  }
  EXPECT_FALSE(troop().conditions_met(RPG::Page())) << "a page without conditions never runs";
}

TEST_F(GameTroopTest, EnemyActorAndSwitchConditions) {
  troop().setup(AddTroop({Member(1, 0, 0)}));
  Game_Enemy& enemy = *troop().enemies[0];
  RPG::Page page;
  page.condition.enemy_valid = true;
  page.condition.enemy_index = 0;
  page.condition.enemy_hp = 50;
  // The condition is a percentage, and exactly half still meets a limit of 50. The division rounds
  // down, so an odd maximum cannot push the value over it.
  enemy.hp = enemy.get_base_maxhp() / 2;
  EXPECT_TRUE(troop().conditions_met(page));
  enemy.hp = enemy.get_base_maxhp();
  EXPECT_FALSE(troop().conditions_met(page));
  // The troop has one member, so index 3 must make the condition fail rather than read past the
  // list.
  page.condition.enemy_index = 3;
  EXPECT_FALSE(troop().conditions_met(page)) << "no member there";

  RPG::Page on_switch;
  on_switch.condition.switch_valid = true;
  on_switch.condition.switch_id = 9;
  EXPECT_FALSE(troop().conditions_met(on_switch));
  switches().set_Item(9, true);
  EXPECT_TRUE(troop().conditions_met(on_switch));
  RPG::Page actor;
  actor.condition.actor_valid = true;
  actor.condition.actor_id = 900;
  EXPECT_FALSE(troop().conditions_met(actor)) << "an actor the database lacks";
}

TEST_F(GameTroopTest, PagesRunOncePerBattleOncePerTurnOrWheneverFree) {
  struct Case {
    int32_t span;
    int32_t runs;
  };
  // Three attempts are made, the third on a new turn. Span 0 runs on the first only, span 1 on the
  // first and third, and span 2 on each of them.
  for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
    SCOPED_TRACE(c.span);
    RPG::Page page;
    page.condition.switch_valid = true;
    page.condition.switch_id = 1;
    page.span = c.span;
    page.list.resize(1);
    switches().set_Item(1, true);
    // A new setup for each span also resets the turn count, which is why it is 1 at the end of
    // every pass.
    troop().setup(AddTroop({Member(1, 0, 0)}, {page}));
    int32_t runs = 0;
    const auto attempt = [&] {
      troop().setup_battle_event();
      if (troop().interpreter->running()) ++runs;
      // The interpreter is emptied after each attempt. A list still pending would block the next
      // page and hide what the span does.
      troop().interpreter->clear();
    };
    attempt();
    attempt();
    troop().increase_turn();
    attempt();
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(troop().turn_count, 1);
  }
}

TEST_F(GameTroopTest, AReservedCommonEventComesFirstAndAPendingListIsNotReplaced) {
  auto common = std::make_unique<RPG::CommonEvent>();
  Globals::data_common_events.push_back(std::move(common));
  RPG::Page page;
  page.condition.turn_valid = true;
  page.list.resize(1);
  troop().setup(AddTroop({Member(1, 0, 0)}, {page}));
  // Common event ids start at 1, so this reserves the first entry of the list.
  temp().reserved_common_event = 1;
  troop().setup_battle_event();
  EXPECT_TRUE(troop().interpreter->running());
  EXPECT_EQ(temp().reserved_common_event, 0);
  EXPECT_TRUE(troop().event_flags.empty()) << "the page waits";
  // Nothing has cleared the interpreter, so the common event is still pending. A page started now
  // would replace it and leave its mark in event_flags.
  troop().setup_battle_event();
  EXPECT_TRUE(troop().event_flags.empty());
  // The list is global and would otherwise carry this event over into later tests.
  Globals::data_common_events.clear();
}

// ---- Rewards ----

TEST_F(GameTroopTest, DropsRollPerTryAndRewardsCountTheDefeatedOnly) {
  RPG::Enemy_DropItem sure;
  sure.kind = RPG::Enemy_DropItem::Item;
  sure.item_id = 5;
  sure.quantity = 2;
  sure.chance = 100;
  // Each roll that succeeds yields the full quantity, so 3 certain rolls of 2 give 6 items. The
  // second drop, with chance 0, adds none.
  sure.rolls = 3;
  RPG::Enemy_DropItem never = sure;
  never.chance = 0;
  enemy_record(1).drop_items = {sure, never};
  // Entries 9 and 10 are what a defeated enemy pays in experience and gold.
  enemy_record(1).stats[9] = 7;
  enemy_record(1).stats[10] = 30;
  troop().setup(AddTroop({Member(1, 0, 0), Member(1, 0, 0), Member(1, 0, 0, true)}));
  EXPECT_TRUE(troop().make_drop_items().empty()) << "nobody is defeated yet";
  troop().enemies[0]->hp = 0;
  // The third enemy is at 0 hp but hidden. If it counted, there would be 12 items, 14 experience
  // and 60 gold.
  troop().enemies[2]->hp = 0;
  const std::vector<const RPG::BaseItem*> drops = troop().make_drop_items();
  ASSERT_EQ(drops.size(), 6u);
  for (const RPG::BaseItem* item : drops) EXPECT_EQ(item, Globals::data_items[4].get());
  EXPECT_EQ(troop().get_exp_total(), 7) << "the hidden enemy is not counted";
  EXPECT_EQ(troop().get_gold_total(), 30);
}

// ---- Resources and the world ----

TEST_F(GameTroopTest, ResourcesCountOnlyInOnlineBattles) {
  // The first argument counts resources from 0 while resource_count and the resources array count
  // them one higher, so 0 here means resource 1.
  troop().change_resource(0, 5, true);
  EXPECT_EQ(troop().resource_count(1), 0);
  EXPECT_EQ(troop().resource_max(1), 0);
  EXPECT_EQ(troop().resources[1], 0) << "outside online battles a change is only logged";
  ASSERT_EQ(troop().resource_changes.size(), 1u);

  // Online, the troop starts from what its perks give: 150 of resource 1.
  Game_Troop::online_challenge = true;
  // This amount is held before the perks are activated, to show that activation starts the
  // resources afresh instead of adding to them.
  troop().resources[2] = 40;
  auto supplies = std::make_unique<RPG::Perk>();
  supplies->effects = {{1, {150, 0, 0, 0, 0}}};
  Globals::data_perks.push_back(std::move(supplies));
  troop().get_perks().set_to_default();
  troop().activatePerks();
  EXPECT_EQ(troop().resource_count(1), 150);
  EXPECT_EQ(troop().resource_count(2), 0) << "what the troop held before is not kept";
  EXPECT_EQ(troop().resource_max(1), 150);
  EXPECT_EQ(troop().resource_max(2), 100);
  EXPECT_EQ(troop().resource_max(6), 100);
  EXPECT_EQ(troop().resource_max(5), 0) << "resource 5 has no battle maximum";
  // Changes are held between 0 and the maximum: 500 stops at 100, and -300 from there stops at 0.
  troop().change_resource(1, 500, false);
  EXPECT_EQ(troop().resource_count(2), 100);
  troop().change_resource(1, -300, false);
  EXPECT_EQ(troop().resource_count(2), 0);
  // Numbers outside the table, above or below, answer 0 instead of indexing it.
  EXPECT_EQ(troop().resource_count(11), 0);
  EXPECT_EQ(troop().resource_count(-1), 0);
}

TEST_F(GameTroopTest, TheGameTroopIsTheWorldsEnemySideAndEncountersMayBeEscaped) {
  TroopSource* source = world_battle_provider().troops;
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->troop(), &troop());
  EXPECT_FALSE(source->is_online_battle());
  Game_Troop::online_ranked = true;
  EXPECT_TRUE(source->is_online_battle());
  EXPECT_EQ(source->setup_troop(AddTroop({Member(1, 0, 0)})), &troop());
  EXPECT_TRUE(troop().can_escape);
  // Through the source a troop that cannot be set up gives null, whereas setup called directly
  // throws for an unknown id.
  EXPECT_EQ(source->setup_troop(50), nullptr);
  // Enemies of the game's troop find it as their unit.
  troop().setup(1);
  EXPECT_EQ(troop().enemies[0]->get_friends_unit(), &troop());
  EXPECT_EQ(troop().get_opponent(), Globals::game_party.get());
}

TEST_F(GameTroopTest, StartChallengeEmptiesTheMana) {
  troop().setup(AddTroop({Member(1, 0, 0), Member(2, 0, 0)}));
  troop().start_challenge();
  for (const auto& enemy : troop().enemies) EXPECT_EQ(enemy->mp, 0);
  troop().enemies[0]->hp = 0;
  // Immortality keeps an enemy standing even at 0 hp, so the side is not beaten yet. Hiding it
  // takes it out of the count, and only the dead first enemy remains.
  troop().enemies[1]->immortal = true;
  troop().enemies[1]->hp = 0;
  EXPECT_FALSE(troop().get_all_dead()) << "an immortal enemy stands";
  troop().enemies[1]->hidden = true;
  EXPECT_TRUE(troop().get_all_dead());
}

}  // namespace
