// The arena hub on the sample database: its pages by connection and switch, the rank-data reply
// (diary entries, stale replies, the game-thread hand-over), the counting of earned points into
// the rank, the saved configurations and the perk page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "app/globals.h"
#include "app/vocab.h"
#include "arena/battle_config_slots.h"
#include "arena/fought_battle.h"
#include "arena/game_battle_configurations.h"
#include "arena/opponent_records.h"
#include "arena/public_data.h"
#include "arena/scene_advanced_battle.h"
#include "battle/game_perks.h"
#include "data/file_tools.h"
#include "data/perk.h"
#include "data/preferences.h"
#include "harness/sample_game_test.h"
#include "map/game_message.h"
#include "online/net_public_data.h"
#include "online/social_utilities.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_switches.h"
#include "state/game_variables.h"
#include "ui/messages_manager.h"
#include "util/file_manager_storage_folder.h"

namespace scene_advanced_battle_test {

// Runs the hub scene against the sample game. Connection state, account name, messages and the
// scene stack are global, so they are set before each test and cleaned up after it; otherwise one
// test's login or open scene would carry over into the next.
class AdvancedBattleTest : public harness::SampleGameTest {
 protected:
  void SetUp() override {
    NewGame(true);
    SocialUtilities::Reset();
    SocialUtilities::clearAccountNetData();
    // Tests start offline. One that needs the ladder sets this and a username before opening the
    // hub, since the opening scene reads them.
    SocialUtilities::connesso = false;
  }
  void TearDown() override {
    Messages_Manager::TerminateMessage();
    Messages_Manager::Reset();
    // Clearing the stack only retires the scenes; the next call destroys them. The interface parts
    // they share are released last, when no scene is left to use them.
    Globals::clear_stack();
    Globals::drop_retired_scenes();
    Scene_NewInterface::ReleaseShared();
    SocialUtilities::Reset();
    RPG::Preferences::set_username("");
  }
  // The hub on the scene stack, whose step runs the queued replies.
  static Scene_AdvancedBattle& Open() {
    auto scene = std::make_unique<Scene_AdvancedBattle>();
    // The reference is taken before ownership moves to the stack. It stays valid until the stack
    // is cleared and the retired scenes are dropped.
    Scene_AdvancedBattle& s = *scene;
    Globals::scene_stack_push(std::move(scene));
    return s;
  }
  // Applies a rank-data reply the way the worker hands it over.
  static void Reply(Scene_AdvancedBattle& s, const std::string& text) {
    // begin_request returns the callback that accepts the answer. Calling it only queues the
    // reply, and the Globals::Update that follows applies it. Any earlier request of the same kind
    // becomes stale.
    s.begin_request(Scene_AdvancedBattle::kRankRequest)(text);
    Globals::Update();
  }
  static Game_Perks& Perks() { return Globals::game_party->get_perks(); }
  // Collects the direct children only, which is enough to compare a page's rows.
  static std::vector<std::string> Texts(const ThreeNode& node) {
    std::vector<std::string> texts;
    for (const auto& child : node.children) texts.push_back(child->text);
    return texts;
  }
};

TEST(FoughtBattle, ReadsSevenFieldsAndRefusesBrokenEntries) {
  // The fields are separated by dashes: battle id, two names, result, two ranks and the date in
  // seconds.
  const auto battle = FoughtBattle::Parse("b17-Aria-Hero-1-4-3-1700000000");
  ASSERT_TRUE(battle);
  EXPECT_EQ(battle->battle_id, "b17");
  EXPECT_EQ(battle->first_name, "Aria");
  EXPECT_EQ(battle->second_name, "Hero");
  EXPECT_EQ(battle->result, 1);
  EXPECT_EQ(battle->first_rank, 4);
  EXPECT_EQ(battle->second_rank, 3);
  EXPECT_EQ(battle->date, 1700000000);
  // In turn these have six fields, a result that is not a number, no content and eight fields, so
  // both too few and too many are refused.
  for (const char* broken : {"b17-Aria-Hero-1-4-3", "b17-Aria-Hero-won-4-3-1700000000", "", "b-A-H-1-4-3-9-9"})
    EXPECT_FALSE(FoughtBattle::Parse(broken)) << broken;
}

TEST_F(AdvancedBattleTest, PagesFollowTheSkillSwitchAndTheConnection) {
  {
    Scene_AdvancedBattle& s = Open();
    ASSERT_EQ(s.root->child_count(), 7);
    EXPECT_EQ(s.root->get_child(0).text, Vocab::battle_powers_title);
    // Offline: rank and diary dimmed and out of reach.
    for (int32_t i : {5, 6}) {
      EXPECT_FALSE(s.root->get_child(i).enabled);
      EXPECT_FALSE(s.root->get_child(i).selectable);
    }
  }
  // The switch is read while the hub builds its pages, so it has to be set before the second scene
  // is opened.
  Globals::game_switches->set_Item(Scene_AdvancedBattle::kNoSkillPageSwitch, true);
  SocialUtilities::connesso = true;
  RPG::Preferences::set_displayname("Hero");
  Scene_AdvancedBattle& s = Open();
  // Without the skill page the others move up by one: perks come first, and the last page is now
  // at index 5 instead of 6.
  ASSERT_EQ(s.root->child_count(), 6);
  EXPECT_EQ(&s.root->get_child(0), s.perks_page_node);
  // Being connected is not enough for this page; it is enabled only for a registered account, so
  // the test compares against that state instead of a fixed value.
  EXPECT_EQ(s.root->get_child(5).enabled, SocialUtilities::get_is_registered());
}

TEST_F(AdvancedBattleTest, RankReplyFillsTheDiaryOnlyWhenCurrentAndOnTheGameThread) {
  // Online with an account: the hub asks the ladder and waits for its answer.
  SocialUtilities::connesso = true;
  RPG::Preferences::set_username("hero");
  Scene_AdvancedBattle& s = Open();
  EXPECT_FALSE(s.rank_data_loaded);
  EXPECT_EQ(Texts(*s.diary_node), std::vector<std::string>{Scene_AdvancedBattle::kWaitingText});
  // The second begin_request makes the first callback out of date, though both can still be
  // called.
  auto stale = s.begin_request(Scene_AdvancedBattle::kRankRequest);
  auto latest = s.begin_request(Scene_AdvancedBattle::kRankRequest);
  // The part before the first bar holds the rank data: 120 points, 0 waiting to be added and, as
  // its fifth number, rank 4. The battles follow, one per bar, with a malformed one between them.
  const std::string reply = "SUCCESS:-120-0-150-300-4-90|b1-Aria-Hero-1-4-4-1700000000|broken|b2-Hero-Kai-2-4-5-1700003600";

  // Delivered on a worker: nothing changes until the game thread runs its queue.
  std::thread worker([&] { latest(reply); });
  // Joining makes sure the reply has been handed over before the next check, so an unchanged scene
  // means it is queued and not merely late.
  worker.join();
  EXPECT_FALSE(s.rank_data_loaded);
  // The stale answer is delivered after the current one, so simply letting the last arrival win
  // would leave 1 point instead of 120.
  stale("SUCCESS:-1-1-1-1-1-1");
  Globals::Update();
  ASSERT_TRUE(s.rank_data_loaded);
  EXPECT_EQ(SocialUtilities::rank_points, 120) << "the stale reply was ignored";
  EXPECT_EQ(SocialUtilities::get_Rank(), 4);
  EXPECT_EQ(SocialUtilities::rank_objective, -1) << "no points waiting";
  ASSERT_EQ(s.fought_battles.size(), 2u) << "the broken entry is skipped";
  EXPECT_EQ(s.fought_battles[1].battle_id, "b2");

  // Applying the reply only queues the page rebuilds. The scene's own Update carries them out, and
  // the child counts below are valid only after it.
  s.Update();  // the queued rebuilds
  ASSERT_EQ(s.diary_node->child_count(), 3) << "header and two battles";
  EXPECT_FALSE(s.diary_node->get_child(0).selectable);
  // Row 0 is the header, so row 1 is the first battle, b1, whose second player is Hero. In b2 that
  // name would be Kai.
  EXPECT_EQ(s.diary_node->get_child(1).get_child(0).value_as<BattleDiaryEntry>()->second_name, "Hero");
  ASSERT_EQ(s.rpo_node->child_count(), 2);
  EXPECT_FALSE(s.rpo_node->get_child(1).enabled) << "nothing to add";
  // One row comes before the slots, so slot n is child n + 1.
  EXPECT_EQ(s.perks_page_node->child_count(), 1 + Game_Perks::slot_count);

  // A reply for a scene that is gone is dropped.
  auto orphan = s.begin_request(Scene_AdvancedBattle::kRankRequest);
  // Both calls are needed to destroy the scene while the test still holds its callback.
  Globals::clear_stack();
  Globals::drop_retired_scenes();
  orphan("SUCCESS:-7-7-7-7-7-7");
  // A new hub is open when the queue runs, so this also shows that the orphaned reply is not
  // applied to a different scene.
  Open();
  Globals::Update();
  EXPECT_EQ(SocialUtilities::rank_points, 120);
}

TEST_F(AdvancedBattleTest, FailedOrEmptyRankRepliesGiveTheEmptyDiary) {
  Scene_AdvancedBattle* s = nullptr;
  // A failure also counts as loaded, so the diary stops showing the waiting text. The second reply
  // succeeds but lists no battles, and both end in the same empty diary.
  for (const char* text : {"FAILURE:down", "SUCCESS:-10-5-20-40-1-0"}) {
    SCOPED_TRACE(text);
    s = &Open();
    Reply(*s, text);
    EXPECT_TRUE(s->rank_data_loaded);
    // A failed reply leaves the pages as they are until they are next built.
    s->repopulate(s->diary_node);
    Globals::Update();
    EXPECT_EQ(Texts(*s->diary_node),
              std::vector<std::string>{Scene_AdvancedBattle::kEmptyDiaryPrefix + Vocab::battle_diary_label});
  }
  // The second number of the last reply, 5, is the amount waiting.
  EXPECT_EQ(SocialUtilities::rank_objective, 5);
  EXPECT_TRUE(s->rpo_node->get_child(1).enabled) << "five points wait to be added";
}

TEST_F(AdvancedBattleTest, CountingPassesOneRankAndPausesForMessages) {
  Scene_AdvancedBattle& s = Open();
  // The player has 98 points at rank 3, with 5 waiting and the next rank at 100, so adding them
  // crosses the threshold partway through the count.
  Reply(s, "SUCCESS:-98-5-100-200-3-50");
  // Runs the queued rebuild first, so that the panel fetched below belongs to the finished page.
  s.Update();
  // The server answers with the new total, 98 + 5 = 103. The stored points take it at once, while
  // the displayed number starts at 98 and has to catch up.
  s.begin_request(Scene_AdvancedBattle::kPointsRequest)("SUCCESS:-103");
  Globals::Update();
  ASSERT_TRUE(s.animating);
  EXPECT_EQ(SocialUtilities::rank_points, 103);
  ThreeNode& panel = s.rpo_node->get_child(0);
  const platform::Point at(0, 0);
  // Drawing the panel is what advances the count, one point per call: 99, 100, 101. Reaching 101
  // passes the threshold of 100 and triggers the rank message.
  s.h_drawRPO(panel, at);
  s.h_drawRPO(panel, at);
  s.h_drawRPO(panel, at);
  EXPECT_EQ(s.shown_points, 101);
  EXPECT_TRUE(s.rank_jumped);
  EXPECT_EQ(s.rank_message, Vocab::arena_rank_up_message);
  Globals::game_message->visible = true;
  s.h_drawRPO(panel, at);
  EXPECT_EQ(s.shown_points, 101) << "paused while a message shows";
  Globals::game_message->visible = false;
  // With the message gone, two more draws show 102 and 103, which ends the count.
  s.h_drawRPO(panel, at);
  s.h_drawRPO(panel, at);
  EXPECT_FALSE(s.animating);
  EXPECT_EQ(s.shown_points, 103);
  // Three of the drawn values lie above 100, yet the rank goes up from 3 to 4 only once.
  EXPECT_EQ(SocialUtilities::get_Rank(), 4) << "raised once";
  EXPECT_EQ(SocialUtilities::rank_objective, -1);
}

TEST_F(AdvancedBattleTest, TopRankStopsTheCountPastTheThreshold) {
  Scene_AdvancedBattle& s = Open();
  // Here the third and fourth numbers are both 100, so no further threshold lies beyond the one
  // about to be passed.
  Reply(s, "SUCCESS:-99-10-100-100-9-80");
  s.begin_request(Scene_AdvancedBattle::kPointsRequest)("SUCCESS:-109");
  Globals::Update();
  s.Update();
  ThreeNode& panel = s.rpo_node->get_child(0);
  // The two draws show 100 and 101. Passing 100 ends the count there, and the stored points are
  // 101 instead of the 109 the server reported.
  s.h_drawRPO(panel, platform::Point(0, 0));
  s.h_drawRPO(panel, platform::Point(0, 0));
  EXPECT_TRUE(s.top_reached);
  EXPECT_FALSE(s.animating);
  EXPECT_EQ(SocialUtilities::rank_points, 101);
}

TEST_F(AdvancedBattleTest, SavePublishRenameDeleteAndLoadConfigurations) {
  Scene_AdvancedBattle& s = Open();
  ThreeNode& page = *s.config_page_node;
  ASSERT_EQ(page.child_count(), Scene_AdvancedBattle::kConfigurationSlots);
  auto& slots = Globals::game_battle_configurations->configurations;
  // Finds the node anew on every call, because rebuilding the page may replace its nodes. The
  // child index selects the action: 1 saves, 2 loads, 4 publishes and 5 deletes.
  const auto action = [&](int32_t slot, int32_t child) -> ThreeNode& { return page.get_child(slot).get_child(child); };

  // Gives the background a known value, so the saved copy can be checked against it.
  Globals::game_variables->set_Item(Scene_AdvancedBattle::kBattlebackVariable, 0);
  Perks().equipPerk(1, 0);
  s.saveAutoConfig(action(3, 1), 1);
  ASSERT_TRUE(slots[3]);
  // The default name is built from the slot's index, counted from 0.
  EXPECT_EQ(slots[3]->name, Vocab::battle_config_word + "3");
  EXPECT_EQ(slots[3]->battleback_id, 0);
  EXPECT_EQ(slots[3]->perks[0], 1);
  s.saveAutoConfig(action(4, 1), 1);
  s.Update();

  // Publishing one takes the mark from the other; saving over keeps name and mark.
  s.overrideDifArena(action(4, 4), 4);
  s.Update();
  s.overrideDifArena(action(3, 4), 4);
  s.Update();
  EXPECT_TRUE(slots[3]->is_public);
  EXPECT_FALSE(slots[4]->is_public);
  EXPECT_EQ(action(3, 4).text, Vocab::battle_config_texts[6]);
  EXPECT_TRUE(s.applyRename(3, std::string("Duelists")));
  EXPECT_FALSE(s.applyRename(3, std::string())) << "an empty name is refused";
  // Slot 3 is now both renamed and public, so saving again would expose a save that builds the
  // slot from scratch.
  s.saveAutoConfig(action(3, 1), 1);
  EXPECT_EQ(slots[3]->name, "Duelists");
  EXPECT_TRUE(slots[3]->is_public);

  // Delete: only the first answer empties the slot.
  s.removeAutoConfig(action(4, 5), 5);
  // Answer 1 declines. It also closes the question, so the delete action has to be chosen again
  // before answer 0 can confirm it.
  s.gestisciDelete(1);
  EXPECT_TRUE(slots[4]);
  s.removeAutoConfig(action(4, 5), 5);
  s.gestisciDelete(0);
  EXPECT_FALSE(slots[4]);
  // -1 means no slot is waiting for an answer, so a late answer has nothing to delete.
  EXPECT_EQ(s.pending_delete_slot, -1);

  // Loading: two active skills come back as four slots opening at 1, 2, 5 and 10.
  Game_Actor& aren = *Globals::game_actors->get_Item(1);
  // Cuts the saved list down to one real skill and one empty slot, shown as -1; loading must bring
  // it back to full length.
  slots[3]->actors[0]->active_skills = {slots[3]->actors[0]->active_skills.at(0), -1};
  // The saved perks are removed and perk 2 is put in slot 1 of the party, so the last check can
  // tell whether loading touched the equipped perks.
  slots[3]->perks.clear();
  Perks().equipPerk(2, 1);
  // A configuration loads only if its classes are unlocked, which the party shows by owning an
  // item per class: class 1 uses first_class_item_id itself and class 2 the next id. The loop does
  // the same for actors 2 and 3.
  Globals::game_party->items[Game_Party::first_class_item_id + aren.get_class_id() - 1] = 1;
  for (int32_t a = 1; a < 3; ++a) {
    const int32_t cls = Globals::game_actors->get_Item(a + 1)->get_class_id();
    Globals::game_party->items[Game_Party::first_class_item_id + cls - 1] = 1;
  }
  s.Update();
  s.loadConfig(action(3, 2), 2);
  const std::vector<Game_Class_Slot>& active = aren.get_game_class()->active_slots();
  ASSERT_EQ(active.size(), 4u);
  std::vector<int32_t> levels;
  for (const Game_Class_Slot& slot : active) levels.push_back(slot.open_level);
  EXPECT_EQ(levels, (std::vector<int32_t>{1, 2, 5, 10}));
  // The slots added to fill the list carry no skill, and the one that opens at level 10 is still
  // closed for this actor.
  EXPECT_EQ(active[3].skill_id, -1);
  EXPECT_FALSE(active[3].is_open);
  EXPECT_EQ(Perks().equipped_perks[1], 2) << "a configuration without perks leaves the slots";
}

TEST_F(AdvancedBattleTest, LoadingALockedClassChangesNothing) {
  Scene_AdvancedBattle& s = Open();
  s.saveAutoConfig(s.config_page_node->get_child(0).get_child(1), 1);
  auto& config = *Globals::game_battle_configurations->configurations[0];
  // 777 serves as a marker: it would turn up in the background variable if loading got as far as
  // copying anything.
  config.battleback_id = 777;
  // Without items no class is unlocked, so the load must be refused before the first change.
  Globals::game_party->items.clear();
  s.Update();
  s.loadConfig(s.config_page_node->get_child(0).get_child(2), 2);
  EXPECT_NE(Globals::game_variables->get_Item(Scene_AdvancedBattle::kBattlebackVariable), 777);
}

TEST_F(AdvancedBattleTest, ATestBattleOpponentIsTheConfiguredParty) {
  Scene_AdvancedBattle& s = Open();
  Game_Actor& aren = *Globals::game_actors->get_Item(1);
  s.saveAutoConfig(s.config_page_node->get_child(2).get_child(1), 1);
  // The saved copy is edited, not the party, so the record below can show these values only if it
  // was built from the configuration.
  auto& config = *Globals::game_battle_configurations->configurations[2];
  config.perks = {2, 0, 0, 0, 0, 0, 0, 0};
  config.actors[0]->costume_id = 4242;
  // Remembered because building the record must not leave the configured costume or altered hit
  // points on the live actor.
  const int32_t costume_before = aren.get_game_class()->costume_id;
  const int32_t hp_before = aren.hp;

  // The opponent's name is the slot index written as text.
  const auto record = OpponentRecords::from_configuration("2");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->equipped_perks[0], 2);
  ASSERT_FALSE(record->actors.empty());
  EXPECT_EQ(record->actors[0].costume_id, 4242);
  EXPECT_EQ(aren.get_game_class()->costume_id, costume_before) << "the party is left as it was";
  EXPECT_EQ(aren.hp, hp_before);
  EXPECT_FALSE(OpponentRecords::from_configuration("5")) << "an empty slot";
}

TEST_F(AdvancedBattleTest, LeavingTheHubPublishesTheRecordOnlyWhenItChanged) {
  // The save folder is global, so it is swapped for a temporary one and put back at the end. The
  // checks between are EXPECTs, which do not end the test early and skip the restore.
  const std::shared_ptr<FileManager> saves = RPG::FileTools::Saves;
  auto folder = std::make_shared<FileManager_StorageFolder>(::testing::TempDir() + "/hub_publish", false);
  // The temporary directory can outlive a run, and a leftover file would decide the result before
  // the hub is even opened.
  for (const char* file : {Net_PublicData::kUploadFile, Net_PublicData::kSentFile})
    if (folder->FileExists(file)) folder->DeleteFile(file);
  RPG::FileTools::Saves = folder;
  RPG::Preferences::set_username("hero");
  Net_PublicData::instance();
  // No server here: the record waits in the upload copy.
  Open().Esci();
  EXPECT_TRUE(folder->FileExists(Net_PublicData::kUploadFile)) << "the party set up here is handed to the upload";

  // The server holds that record and nothing changed: leaving again sends nothing.
  folder->RenameFile(Net_PublicData::kUploadFile, Net_PublicData::kSentFile, true);
  // The second visit uses a new scene with the same party, so the record it builds equals the one
  // just renamed to the sent copy.
  Globals::clear_stack();
  Open().Esci();
  EXPECT_FALSE(folder->FileExists(Net_PublicData::kUploadFile));
  RPG::FileTools::Saves = saves;
  RPG::Preferences::set_username("");
}

TEST_F(AdvancedBattleTest, PerkListsFollowRankAndPoints) {
  Scene_AdvancedBattle& s = Open();
  // The lists depend on the rank: at rank 0 all nine categories together offer only perks 1 and 2,
  // while at rank 10 they offer twelve.
  SocialUtilities::set_Rank(0);
  std::vector<int32_t> ids;
  for (int32_t c = 0; c < 9; ++c)
    for (const RPG::Perk* perk : s.createCategoryListPerks(c)) ids.push_back(perk->id);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
  SocialUtilities::set_Rank(10);
  ids.clear();
  for (int32_t c = 0; c < 9; ++c)
    for (const RPG::Perk* perk : s.createCategoryListPerks(c)) ids.push_back(perk->id);
  EXPECT_EQ(ids.size(), 12u);
  const std::vector<const RPG::Perk*> first = s.createCategoryListPerks(0);
  // Within a category perks are ordered by cost, and by name where the cost is equal.
  for (size_t i = 1; i < first.size(); ++i) {
    EXPECT_TRUE(first[i - 1]->cost < first[i]->cost ||
                (first[i - 1]->cost == first[i]->cost && first[i - 1]->name <= first[i]->name));
  }

  // Equip into slot 2 with slots 0 to 3 holding perks and 4 empty: the cursor lands on slot 4.
  Reply(s, "SUCCESS:-0-0-10-20-10-0");
  // Starts from empty slots and then fills 0, 1 and 3, leaving slot 2 as the one to equip and slot
  // 4 as the next free one.
  for (int32_t slot = 0; slot < 8; ++slot) Perks().disequipPerk(slot);
  Perks().equipPerk(3, 0);
  Perks().equipPerk(4, 1);
  Perks().equipPerk(7, 3);
  // The perks were changed behind the page's back, so it has to be rebuilt before its rows show
  // what is in use.
  s.repopulate(s.perks_page_node);
  Globals::Update();
  ThreeNode& slot2 = s.perks_page_node->get_child(3);
  ThreeNode* candidate = nullptr;
  for (const auto& row : slot2.children) {
    // PerkOf can return null for a row that stands for no perk, hence the check before each use of
    // the id.
    const RPG::Perk* perk = Scene_AdvancedBattle::PerkOf(row.get());
    if (perk && perk->id == 8) candidate = row.get();
    if (perk && perk->id == 3) {
      EXPECT_FALSE(row->enabled) << "equipped in another slot";
    }
  }
  ASSERT_TRUE(candidate);
  ASSERT_TRUE(candidate->enabled);
  // Puts the cursor on the chosen row, as it would be in play, so that the jump to another slot
  // can be observed.
  s.current = candidate;
  s.equipPerk(*candidate, candidate->index_on_parent());
  s.Update();
  EXPECT_EQ(Perks().equipped_perks[2], 8);
  // Slot 3 is already full, so the cursor passes over it. Slot 4 is child 5 because of the row in
  // front of the slots.
  EXPECT_EQ(s.current, &s.perks_page_node->get_child(5)) << "slot 4's row";

}

}  // namespace scene_advanced_battle_test
