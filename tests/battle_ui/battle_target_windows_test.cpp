// The battle's lists of battlers: what the info pages reveal of an enemy kind by the party's kills,
// turning the pages, the party rows as the list of ally targets, and the enemy list in the order
// the enemies stand on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../battle/battler_fixture.h"
#include "battle/game_enemy.h"
#include "battle_ui/window_battle_status.h"
#include "battle_ui/window_target_enemy.h"
#include "battler_sprite_fixture.h"
#include "data/enemy.h"
#include "data/usable_item.h"
#include "state/game_party.h"
#include "state/party_unlocks.h"

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;
using battler_fixture::TestUnit;

namespace {

std::shared_ptr<const RPG::Skill> Command(int32_t scope) {
  auto skill = std::make_shared<RPG::Skill>("Command", 1);
  skill->scope = scope;
  return skill;
}

class BattleTargetWindowsTest : public BattlerTest {
 protected:
  void SetUp() override {
    BattlerTest::SetUp();
    for (int32_t id = 1; id <= 3; ++id) {
      auto record = std::make_unique<RPG::Enemy>();
      record->id = id;
      record->name = "Kind " + std::to_string(id);
      Globals::data_enemies.push_back(std::move(record));
    }
    Globals::game_party = std::make_shared<Game_Party>();
  }
  void TearDown() override {
    Window_BattleTarget::last_chosen_command.reset();
    Globals::data_enemies.clear();
    Window::Reset();
    Window_Base::Reset();
    BattlerTest::TearDown();
  }
  static void Kill(int32_t id, int32_t times) {
    for (int32_t i = 0; i < times; ++i) Globals::game_party->party_unlocks->add_kills("Kind " + std::to_string(id));
  }
  static std::vector<size_t> Revealed(const Window_BattleTarget& w) {
    std::vector<size_t> shown;
    for (size_t j = 0; j < w.revealed.size(); ++j)
      if (w.revealed[j]) shown.push_back(j);
    return shown;
  }
};

TEST_F(BattleTargetWindowsTest, EachKillAfterTheFirstRevealsOneMoreValueInTheSameOrder) {
  Game_Enemy slime(0, 2, nullptr);
  Game_Enemy other_slime(1, 2, nullptr);
  std::vector<size_t> before;
  int32_t kills = 0;
  for (const int32_t total : {0, 1, 5, 13, 14, 20}) {
    Kill(2, total - kills);
    kills = total;
    Window_BattleTarget w;
    w.set_current_battler(&slime);
    const std::vector<size_t> shown = Revealed(w);
    EXPECT_EQ(int32_t(shown.size()), std::clamp(total - 1, 0, 13)) << total << " kills";
    // What fewer kills showed stays shown.
    EXPECT_TRUE(std::includes(shown.begin(), shown.end(), before.begin(), before.end())) << total << " kills";
    before = shown;
    // Another battler of the kind, in another list, shows the same.
    Window_BattleTarget again;
    again.set_current_battler(&other_slime);
    EXPECT_EQ(Revealed(again), shown);
  }
  // Another kind defeated as often shows its values in another order.
  Globals::game_party->party_unlocks->kills->clear();
  Kill(2, 5);
  Kill(3, 5);
  Game_Enemy bat(2, 3, nullptr);
  Window_BattleTarget for_slime, for_bat;
  for_slime.set_current_battler(&slime);
  for_bat.set_current_battler(&bat);
  EXPECT_NE(Revealed(for_slime), Revealed(for_bat));
}

TEST_F(BattleTargetWindowsTest, ThePartysBattlersShowEverythingAndOthersNothing) {
  auto hero = TestBattler::Living();
  hero->actor = true;
  auto stranger = TestBattler::Living();
  Window_BattleTarget w;
  w.set_current_battler(hero.get());
  EXPECT_EQ(Revealed(w).size(), 13u);
  EXPECT_TRUE(Window_BattleTarget::is_known(hero.get()));
  w.set_current_battler(stranger.get());
  EXPECT_TRUE(Revealed(w).empty());
  EXPECT_FALSE(Window_BattleTarget::is_known(stranger.get()));
  // The same battler again keeps what the list showed.
  w.revealed[3] = true;
  w.set_current_battler(stranger.get());
  EXPECT_TRUE(w.revealed[3]);
}

TEST_F(BattleTargetWindowsTest, ThePagesTurnOnlyForACommandAimedAtOneBattler) {
  Window_BattleTarget w;
  w.page_count = 2;
  std::vector<int32_t> pages;
  w.cursor_right(false);  // no command chosen yet
  pages.push_back(w.info_page);
  Window_BattleTarget::last_chosen_command = Command(1);
  for (int i = 0; i < 3; ++i) {
    w.cursor_right(false);
    pages.push_back(w.info_page);
  }
  EXPECT_EQ(pages, (std::vector<int32_t>{0, 1, 2, 0}));
  w.page_count = 0;
  w.cursor_right(false);
  EXPECT_EQ(w.info_page, 0);
  Window_BattleTarget::last_chosen_command = Command(2);
  w.page_count = 2;
  w.cursor_right(false);
  EXPECT_EQ(w.info_page, 0);
  w.cursor_left(false);
  EXPECT_EQ(w.info_page, 0);
}

TEST_F(BattleTargetWindowsTest, TheEnemyListShowsItselfForACommandThatHitsAll) {
  TestUnit troop(Game_Unit::kTroopSide);
  auto enemy = TestBattler::Living();
  troop.list.push_back(enemy.get());
  Window_TargetEnemy w(Window_TargetEnemy::kEnemies, &party, &troop);
  w.page_count = 2;
  w.info_page = 2;
  Window_BattleTarget::last_chosen_command = Command(1);
  w.Update();
  EXPECT_EQ(w.info_page, 2);
  EXPECT_EQ(w.get_current_battler(), enemy.get());
  Window_BattleTarget::last_chosen_command = Command(2);
  w.Update();
  EXPECT_EQ(w.info_page, 0);
}

TEST_F(BattleTargetWindowsTest, ALongNameIsCutShortExceptOnTheHighlightedRowWhereItSlides) {
  TestUnit troop(Game_Unit::kTroopSide);
  Window_TargetEnemy w(Window_TargetEnemy::kEnemies, &party, &troop);
  // Rows 260 wide hold 26 characters, and a name of 28 still shows whole.
  const std::string fits(28, 'a');
  const std::string long_name = "Ancient Crystal Guardian of the Deep";
  w.init({fits, long_name}, 1);
  EXPECT_EQ(w.row_text(0), fits);
  EXPECT_EQ(w.row_text(1), long_name.substr(0, 26) + "...");
  w.set_index(1);
  const std::string at_first = w.row_text(1);
  EXPECT_EQ(at_first, long_name.substr(0, 26) + "...") << "the start, before it slides";
  w.selection_frames = Window_TargetEnemy::kScrollStart + 10 * Window_TargetEnemy::kScrollFramesPerChar;
  EXPECT_NE(w.row_text(1), at_first);
  EXPECT_NE(w.row_text(1).find(long_name.substr(10, 20)), std::string::npos);
}

class PartyRowsTest : public BattleTargetWindowsTest {
 protected:
  void SetUp() override {
    BattleTargetWindowsTest::SetUp();
    for (int i = 0; i < 4; ++i) {
      members.push_back(TestBattler::Living());
      party.list.push_back(members.back().get());
    }
  }
  // The status window as the list of ally targets, its cursor on `row` after an update on `from`.
  std::unique_ptr<Window_BattleStatus> Targeting(bool dead, bool summon, int32_t from, int32_t row) {
    auto w = std::make_unique<Window_BattleStatus>(&party);
    w->active = true;
    w->for_dead_friend = dead;
    w->for_summon = summon;
    w->target_mode = true;
    w->set_index(from);
    w->Update();
    w->set_index(row);
    w->Update();
    return w;
  }
  std::vector<std::unique_ptr<TestBattler>> members;
};

TEST_F(PartyRowsTest, TheRowsListEveryMemberFourAtATime) {
  Window_BattleStatus w(&party);
  EXPECT_FALSE(w.active);
  EXPECT_EQ(w.item_max, 4);
  EXPECT_EQ(w.page_row_max(), 4);
  EXPECT_EQ(w.home_rect, platform::Rectangle(0, 0, 272, 120));
  EXPECT_EQ(w.item_rect(3), platform::Rectangle(6, 84, 260, 24));
  EXPECT_EQ(w.member_at(2), members[2].get());
}

TEST_F(PartyRowsTest, TheCursorPassesOverMembersThatCannotBeChosen) {
  members[1]->set_hp(0);
  members[2]->set_hp(0);
  // Down onto the fallen: on to the next living member; up: on up.
  EXPECT_EQ(Targeting(false, false, 0, 1)->get_index(), 3);
  EXPECT_EQ(Targeting(false, false, 3, 2)->get_index(), 0);
  // Only the fallen for a revival.
  EXPECT_EQ(Targeting(true, false, 0, 0)->get_index(), 1);
  EXPECT_EQ(Targeting(true, false, 0, 3)->get_index(), 1) << "from the last row back up";
  // Nobody fallen: the cursor gives up on a living member.
  members[1]->recover_all();
  members[2]->recover_all();
  const auto w = Targeting(true, false, 0, 0);
  EXPECT_FALSE(w->member_at(w->get_index())->get_dead());
}

TEST_F(PartyRowsTest, ASummonSkillFindsTheSummonRow) {
  auto summon = std::shared_ptr<TestBattler>(TestBattler::Living());
  party.add_summon(summon);
  party.list.push_back(summon.get());
  EXPECT_EQ(Targeting(false, true, 0, 0)->get_index(), 4);
}

class EnemyOrderTest : public battler_sprite_fixture::BattlerSpriteTest {
 protected:
  void TearDown() override {
    Window::Reset();
    Window_Base::Reset();
    BattlerSpriteTest::TearDown();
  }
};

TEST_F(EnemyOrderTest, TheEnemiesAreListedTopToBottomThenLeftToRight) {
  // Members 0 to 3, standing so that the screen order is 3, 1, 2, 0.
  Add(troop, 400, 200);
  Add(troop, 300, 150);
  Add(troop, 350, 200);
  Add(troop, 450, 100);
  Window_TargetEnemy w(Window_TargetEnemy::kEnemies, &party, &troop);
  EXPECT_EQ(w.order, (std::vector<int32_t>{3, 1, 2, 0}));
  EXPECT_EQ(w.item_max, 4);
  EXPECT_EQ(w.home_rect.Height, 120);
  std::vector<Game_Battler*> listed;
  for (int32_t row = 0; row < 4; ++row) {
    w.set_index(row);
    listed.push_back(w.get_target_enemy());
  }
  EXPECT_EQ(listed, (std::vector<Game_Battler*>{battlers[3].get(), battlers[1].get(), battlers[2].get(),
                                                battlers[0].get()}));
  // Once an enemy falls, a row past the existing members falls back on the last of them.
  battlers[0]->set_hp(0);
  w.set_index(0);
  EXPECT_EQ(w.get_retargeted_index(), 2);
  EXPECT_EQ(w.get_target_enemy(), battlers[3].get());
}

}  // namespace
