// The arena hub played through input against the local game server: the arena master opens it,
// the rank data and the battle diary arrive, a configuration is saved, loaded, published and
// another one deleted, a perk is equipped within the rank's points, and a test battle starts
// against the saved configuration. Screenshots are kept in <build>/arena_hub/.
#include <gtest/gtest.h>

#include <string>

#include "app/vocab.h"
#include "arena/game_battle_configurations.h"
#include "arena/opponent_records.h"
#include "arena/scene_advanced_battle.h"
#include "menus/scene_new_menu.h"
#include "battle/game_perks.h"
#include "battle_ui/scene_battle.h"
#include "data/troop.h"
#include "map/game_message.h"
#include "data/perk.h"
#include "data/preferences.h"
#include "online/social_utilities.h"
#include "online_play_fixture.h"
#include "platform/input.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_switches.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/scene_map.h"

namespace arena_hub_test {

using platform::Keys;

// The arena master stands at (8, 4) in the arena hall; the player speaks to him from below.
constexpr int32_t kMasterX = 8, kMasterY = 4, kFacingUp = 8;
// The arena gate, on the master's right.
constexpr int32_t kGateX = 12, kGateY = 3;
// The hub's pages: skill set-up, perks, auto battle, backgrounds, configurations, rank, diary.
constexpr int32_t kSkillPage = 0, kPerksPage = 1, kConfigPage = 4, kDiaryPage = 6;
// The actions under a configuration slot, after the details row.
constexpr int32_t kSave = 1, kLoad = 2, kPublish = 4, kDelete = 5, kTestBattle = 6;

class ArenaHub : public OnlinePlayTest {
 protected:
  ArenaHub() : OnlinePlayTest("arena_hub") {}
  void TearDown() override {
    OnlinePlayTest::TearDown();
    // The test battle is left unfinished: the next test's battles are not online ones.
    Game_Troop::online_ranked = Game_Troop::online_challenge = false;
    Game_Troop::online_opponent_name.clear();
    Scene_Battle::online_result.reset();
  }
  static Scene_AdvancedBattle* Hub() { return dynamic_cast<Scene_AdvancedBattle*>(Globals::get_scene()); }
  static auto& Slots() { return Globals::game_battle_configurations->configurations; }
  static int32_t IndexOf(const ThreeNode* node) { return node ? node->index_on_parent() : -1; }

  // A game without a server, the party in the arena hall on (x, y) facing up.
  void StandOfflineInTheHall(int32_t x, int32_t y) {
    Scene_ChangerLog::changelog_done = true;
    BootOn(kOfflineEndpoint);
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }, 2000));
    NoEncounters();
    Player().reserve_transfer(kArenaHall, x, y, kFacingUp);
    ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kArenaHall && !Player().get_transfer(); }, 120));
    Settle();
  }

  // Moves up or down the current column until the row at `index` is current.
  void RowTo(int32_t index) {
    for (int i = 0; i < 20 && Hub() && IndexOf(Hub()->current) != index; ++i)
      Press(IndexOf(Hub()->current) < index ? Keys::Down : Keys::Up);
    ASSERT_EQ(IndexOf(Hub()->current), index);
  }
  // Accept, then the popup it opens answered with accept (its first choice).
  void ConfirmWithPopup() {
    Press(Keys::Enter);
    ASSERT_TRUE(StepUntil(MessageUp, 60)) << "a popup";
    for (int i = 0; i < 10 && MessageUp(); ++i) {
      runner->Step(20);
      Press(Keys::Enter);
      StepUntil([] { return !MessageUp(); }, 30);
    }
    ASSERT_FALSE(MessageUp());
  }
  // Back to the column under `parent`.
  void LeftTo(const ThreeNode* parent) {
    for (int i = 0; i < 6 && Hub() && Hub()->current->parent != parent; ++i) Press(Keys::Left);
    ASSERT_EQ(Hub()->current->parent, parent);
  }
  // From a configuration action back to the slot rows, onto another slot's action.
  void ToSlotAction(int32_t slot, int32_t action) {
    LeftTo(Hub()->config_page_node);
    RowTo(slot);
    Press(Keys::Right);
    RowTo(action);
  }
};

TEST_F(ArenaHub, RankDiaryConfigurationsPerksAndATestBattle) {
  Scene_ChangerLog::changelog_done = true;  // the news is another test's
  BootOn(Endpoint());
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }, 2000));
  ASSERT_TRUE(LogIn("Hero"));
  RPG::Preferences::set_displayname("Hero");
  RPG::Preferences::set_username("Hero");
  SocialUtilities::connesso = true;
  NoEncounters();
  // The party's classes are unlocked, so a saved configuration loads back.
  for (Game_Actor* member : Globals::game_party->get_actor_members())
    Globals::game_party->items[Game_Party::first_class_item_id + member->get_class_id() - 1] = 1;
  Player().reserve_transfer(kArenaHall, kMasterX, kMasterY + 1, kFacingUp);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kArenaHall && !Player().get_transfer(); }, 120));
  Settle();
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return Hub() != nullptr; }, 60)) << "the arena master opens the hub";
  EXPECT_FALSE(Globals::game_switches->get_Item(Scene_AdvancedBattle::kNoSkillPageSwitch));
  Scene_AdvancedBattle& hub = *Hub();
  EXPECT_EQ(hub.root->get_child(kSkillPage).text, Vocab::battle_powers_title) << "the skill page comes first";
  EXPECT_EQ(&hub.root->get_child(kPerksPage), hub.perks_page_node);

  // The rank data and the seeded diary come from the server.
  ASSERT_TRUE(StepWhileWaiting([&] { return hub.rank_data_loaded; }));
  Settle();
  EXPECT_EQ(hub.fought_battles.size(), 4u);
  EXPECT_GE(SocialUtilities::get_Rank(), 1);
  RowTo(kDiaryPage);
  runner->Step(4);
  ASSERT_EQ(hub.diary_node->child_count(), 5) << "the header and four battles";
  Shot("1_diary");
  RowTo(kDiaryPage - 1);
  runner->Step(4);
  ASSERT_EQ(hub.rpo_node->child_count(), 2);
  Shot("2_rank");

  // Save into slot 0, load it back, publish it.
  RowTo(kConfigPage);
  Press(Keys::Right);
  ASSERT_EQ(hub.current->parent, hub.config_page_node);
  Press(Keys::Right);
  RowTo(kSave);
  Press(Keys::Enter);
  runner->Step(2);
  ASSERT_TRUE(Slots()[0]) << "saved";
  EXPECT_EQ(Slots()[0]->name, Vocab::battle_config_word + "0");
  RowTo(kLoad);
  ConfirmWithPopup();
  EXPECT_EQ(Globals::game_variables->get_Item(Scene_AdvancedBattle::kBattlebackVariable), Slots()[0]->battleback_id);
  RowTo(kPublish);
  Press(Keys::Enter);
  runner->Step(2);
  EXPECT_TRUE(Slots()[0]->is_public);
  Shot("3_published");

  // Slot 1 is saved and then deleted through the question.
  ToSlotAction(1, kSave);
  Press(Keys::Enter);
  runner->Step(2);
  ASSERT_TRUE(Slots()[1]);
  RowTo(kDelete);
  ConfirmWithPopup();
  EXPECT_FALSE(Slots()[1]) << "deleted";

  // A perk for the first empty slot, within the rank's points.
  LeftTo(hub.root.get());
  RowTo(kPerksPage);
  Press(Keys::Right);
  Game_Perks& perks = Globals::game_party->get_perks();
  int32_t empty = 0;
  while (empty < Game_Perks::slot_count && perks.equipped_perks[size_t(empty)] != 0) ++empty;
  ASSERT_LT(empty, Game_Perks::slot_count);
  RowTo(empty + 1);
  Press(Keys::Right);
  for (int i = 0; i < 30 && !(hub.current->enabled && Scene_AdvancedBattle::PerkOf(hub.current)); ++i)
    Press(Keys::Down);
  ASSERT_TRUE(Scene_AdvancedBattle::PerkOf(hub.current)) << "an equippable perk is listed";
  const int32_t chosen = Scene_AdvancedBattle::PerkOf(hub.current)->id;
  Press(Keys::Enter);
  runner->Step(2);
  EXPECT_EQ(perks.equipped_perks[size_t(empty)], chosen);
  EXPECT_LE(perks.used_points, Game_Perks::getPerkPointsForRank(SocialUtilities::get_Rank()));
  EXPECT_EQ(hub.current->parent, hub.perks_page_node) << "the cursor is back on the slots";
  Shot("4_perks");

  // The test battle against slot 0 leaves the hub for the battle.
  LeftTo(hub.root.get());
  RowTo(kConfigPage);
  Press(Keys::Right);
  RowTo(0);
  Press(Keys::Right);
  RowTo(kTestBattle);
  EXPECT_TRUE(OpponentRecords::from_configuration("0")) << "the opponent is slot 0's party";
  const auto& troops = Globals::data_troops;
  if (troops.size() < size_t(Game_Troop::kOnlineTroop) || !troops[size_t(Game_Troop::kOnlineTroop - 1)]) {
    GTEST_SKIP() << "the sample database has no online troop to fight the test battle in";
  }
  ConfirmWithPopup();
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Battle*>(Globals::get_scene()) != nullptr; }, 600))
      << "the test battle starts";
  EXPECT_TRUE(Game_Troop::get_is_online_battle());
  EXPECT_FALSE(Globals::game_troop->enemies.empty()) << "the configured party stands as the enemy";
  Settle();
  Shot("5_test_battle");
}

TEST_F(ArenaHub, OfflineThePerksPageShowsThePerksInsteadOfWaitingForTheRank) {
  ASSERT_NO_FATAL_FAILURE(StandOfflineInTheHall(kMasterX, kMasterY + 1));
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return Hub() != nullptr; }, 60)) << "the arena master opens the hub";
  // Nothing answers offline: the hub does not wait for the rank it cannot get.
  ASSERT_TRUE(StepUntil([] { return Hub()->rank_data_loaded; }, 30));
  RowTo(IndexOf(Hub()->perks_page_node));
  runner->Step(4);
  ASSERT_TRUE(Hub()->perks_page_node->has_children());
  const std::string waiting = Vocab::perk_texts.at(3);
  for (const auto& row : Hub()->perks_page_node->children) EXPECT_NE(row->text, waiting);
  EXPECT_GT(Hub()->perks_page_node->child_count(), 1) << "the slots are listed";
  Shot("9_offline_perks");

  // A visit to the arena master leaves the main menu its battle powers.
  for (int i = 0; i < 12 && Hub(); ++i) {
    Press(Keys::Escape);
    runner->Step(kRepeatFrames);
  }
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 200)) << "the hub closes onto the map";
  Settle();
  ASSERT_NO_FATAL_FAILURE(OpenMenu());
  bool battle_powers = false;
  for (int32_t i = 0; i < Menu()->root->child_count(); ++i)
    battle_powers = battle_powers || Menu()->root->get_child(i).text == Vocab::battle_powers_title;
  EXPECT_TRUE(battle_powers) << "the main menu lost its battle powers";
  EXPECT_EQ(Menu()->root->child_count(), int32_t(Scene_NewMenu::kHidingSwitches.size()));
  Shot("10_menu_after_the_hub");
}

// Offline the gate used to do nothing at all when spoken to; it says why it stays shut.
TEST_F(ArenaHub, OfflineTheArenaGateSaysWhyItStaysShut) {
  ASSERT_NO_FATAL_FAILURE(StandOfflineInTheHall(kGateX, kGateY + 1));
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(MessageUp, 120)) << "the gate answers nothing";
  std::string shown;
  for (const std::string& line : Globals::game_message->text_lines) shown += line + " ";
  EXPECT_NE(shown.find("Sign in"), std::string::npos) << shown;
  runner->Step(90);  // the lines type out
  Shot("11_gate_offline");
}

}  // namespace arena_hub_test
