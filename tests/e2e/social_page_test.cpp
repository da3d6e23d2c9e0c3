// The social page of the main menu played through input against the local game server: the
// friend list in each state, accepting, refusing and sending requests, a mail to a friend, a
// friend's profile, a challenge that starts a battle; the feedback board page by page with a like,
// the news, and a game slot deleted after the question. Screenshots are kept in <build>/social_page/.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "app/vocab.h"
#include "arena/opponent_records.h"
#include "battle_ui/scene_battle.h"
#include "data/actor.h"
#include "data/file_tools.h"
#include "menus/node_menu_social.h"
#include "menus/scene_new_menu.h"
#include "menus/window_smart.h"
#include "online/game_mailbox.h"
#include "online/net_mail.h"
#include "online/scene_messages.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "online_play_fixture.h"
#include "platform/input.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "ui/scene_map.h"
#include "ui/window_detailed_social.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"

namespace social_page_e2e {

using platform::Keys;

class SocialPage : public OnlinePlayTest {
 protected:
  SocialPage() : OnlinePlayTest("social_page") {}
  // Friends' records come from the blob store, as in play.
  static void SetUpTestSuite() { StartServer(true); }
  void SetUp() override {
    OnlinePlayTest::SetUp();
    if (storage_port() <= 0) GTEST_SKIP() << "the storage emulator is not installed (scripts/setup)";
  }
  void TearDown() override {
    SocialUtilities::Reset();
    SocialUtilities::connesso = false;
    {
      std::lock_guard<std::mutex> guard(OpponentRecords::lock());
      OpponentRecords::downloaded().erase("Aria");
    }
    if (Node_Menu_Social::detail_window) Node_Menu_Social::detail_window->visible = false;
    OnlinePlayTest::TearDown();
    Node_Menu_Social::detail_window.reset();
    // The challenge's battle is left unfinished: the next test's battles are not online ones.
    Game_Troop::online_challenge = false;
    Game_Troop::online_opponent_name.clear();
  }

  static Node_Menu_Social& Page() { return static_cast<Node_Menu_Social&>(Menu()->root->get_child(kSocialPage)); }

  // On the map as the seeded hero, logged in and connected.
  void StartAsHero() {
    Scene_ChangerLog::changelog_done = true;
    BootOn(Endpoint());
    ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
    UseStorage();
    ASSERT_TRUE(LogIn("Hero"));
    RPG::Preferences::set_username("Hero");
    RPG::Preferences::set_displayname("Hero");
    SocialUtilities::connesso = true;
    NoEncounters();
    Settle();
  }
  void OpenSocialPage() {
    ASSERT_NO_FATAL_FAILURE(OpenPage(kSocialPage));
    Nav(Keys::Right);
  }
  // Moves down the column to the row with that text (the column wraps).
  void GoTo(const std::string& text) {
    for (int i = 0; i < 24 && Current().text != text; ++i) Nav(Keys::Down);
    ASSERT_EQ(Current().text, text);
  }
  // Back left until the cursor is in the column of `column`'s children.
  void BackTo(const ThreeNode* column) {
    for (int i = 0; i < 8 && Current().parent != column; ++i) Nav(Keys::Left);
    ASSERT_EQ(Current().parent, column);
  }
  // Follows the texts from the page's first column, entering each, and confirms the last.
  void Choose(const std::vector<std::string>& path) {
    BackTo(&Page());
    for (size_t i = 0; i < path.size(); ++i) {
      GoTo(path[i]);
      if (i + 1 < path.size()) Nav(Keys::Right);
    }
    Nav(Keys::Enter);
  }
  // Waits until no popup is up or waiting (the page's popups close by themselves).
  bool Quiet() {
    return StepWhileWaiting([] { return Messages_Manager::queued() == 0 && !MessageUp(); });
  }
  static bool Listed(const std::string& name, FriendConnection::ConnectionType type) {
    const auto& list = SocialUtilities::friend_list;
    return std::any_of(list.begin(), list.end(), [&](const auto& f) { return f.name == name && f.type == type; });
  }
  static std::string Word(const std::vector<std::string>& list, size_t i) { return list.at(i); }
};

TEST_F(SocialPage, FriendsRequestsMailProfileAndChallenge) {
  StartAsHero();
  OpenSocialPage();
  const std::string friends = Word(Vocab::account_page_words, 4);
  const std::string group = Word(Vocab::social_friends_entries, 2);
  const auto& act = Vocab::social_friends_actions;

  // The list as the server has it, as soon as the page is open (no refresh pressed): a request
  // received, two friends, a request sent.
  BackTo(&Page());
  GoTo(friends);
  Nav(Keys::Right);
  ASSERT_TRUE(StepWhileWaiting([] { return Listed("Aria", FriendConnection::Friend); }));
  ASSERT_TRUE(StepWhileWaiting([&] { return Page().friendlist_node->get_child(2).child_count() == 7; }));
  const auto& headers = Vocab::social_friends_headers;
  std::vector<std::string> rows;
  for (const auto& row : Page().friendlist_node->get_child(2).children) rows.push_back(row->text);
  EXPECT_EQ(rows, (std::vector<std::string>{headers[0], "Dain", headers[1], "Aria", "Bram", headers[2], "Cora"}));
  Shot("1_friends");

  // Accept Dain's request: Dain becomes a friend.
  Choose({friends, group, "Dain", Word(act, 0)});
  ASSERT_TRUE(StepWhileWaiting([] { return Listed("Dain", FriendConnection::Friend); }));
  ASSERT_TRUE(Quiet());

  // Hugo asks; the hero refuses.
  auto asked = std::make_shared<std::atomic<bool>>(false);
  ASSERT_TRUE(LogIn("Hugo"));
  RUVev::WebServices::AddFriend("Hero", [asked](const std::string&) { *asked = true; });
  ASSERT_TRUE(StepWhileWaiting([asked] { return asked->load(); }));
  ASSERT_TRUE(LogIn("Hero"));
  Choose({friends, Word(Vocab::social_friends_entries, 0)});
  ASSERT_TRUE(StepWhileWaiting([] { return Listed("Hugo", FriendConnection::Received); }));
  ASSERT_TRUE(Quiet());
  runner->Step(2);
  Choose({friends, group, "Hugo", Word(act, 1)});
  ASSERT_TRUE(StepWhileWaiting([] {
    const auto& l = SocialUtilities::friend_list;
    return std::none_of(l.begin(), l.end(), [](const auto& f) { return f.name == "Hugo"; });
  }));
  ASSERT_TRUE(Quiet());

  // A request typed in for Gwen.
  Choose({friends, Word(Vocab::social_friends_entries, 1)});
  ASSERT_TRUE(StepUntil([] { return platform::KeyboardDialog::IsVisible(); }, 60)) << "no name entry";
  runner->Type("Gwen");
  Press(Keys::Enter);
  ASSERT_TRUE(StepWhileWaiting([] { return Listed("Gwen", FriendConnection::Sent); }));
  ASSERT_TRUE(Quiet());

  // A mail to Aria.
  const int mails = Requests(LocalServices::Route(Wire::kPathMail), std::string(Wire::kOpMailSend));
  Choose({friends, group, "Aria", Word(act, 6)});
  ASSERT_TRUE(StepUntil([] { return platform::KeyboardDialog::IsVisible(); }, 120)) << "no text entry";
  runner->Type("See you in the arena");
  Press(Keys::Enter);
  ASSERT_TRUE(StepWhileWaiting(
      [&] { return Requests(LocalServices::Route(Wire::kPathMail), std::string(Wire::kOpMailSend)) > mails; }));
  ASSERT_TRUE(Quiet());

  // Aria's profile, closed again with accept.
  Choose({friends, group, "Aria", Word(act, 7)});
  ASSERT_TRUE(Node_Menu_Social::detail_window);
  Window_DetailedSocial& profile = *Node_Menu_Social::detail_window;
  EXPECT_TRUE(profile.visible);
  EXPECT_FALSE(Menu()->smart_window->visible);
  ASSERT_TRUE(StepWhileWaiting([&] { return profile.loaded; }));
  EXPECT_EQ(profile.user_name, "Aria");
  EXPECT_GE(profile.rank, 1);
  runner->Step(10);
  Shot("2_profile");
  Nav(Keys::Enter);
  EXPECT_FALSE(profile.visible);
  EXPECT_TRUE(Menu()->smart_window->visible);

  // A fourth member makes the challenge possible; the battle starts once the menu is left.
  auto fourth = std::make_unique<RPG::Actor>(*Globals::data_actors.at(2));
  fourth->id = static_cast<int32_t>(Globals::data_actors.size()) + 1;
  const int32_t fourth_id = fourth->id;
  Globals::data_actors.push_back(std::move(fourth));
  Globals::game_party->add_actor(fourth_id);
  ASSERT_EQ(Globals::game_party->members().size(), 4u);
  Menu()->repopulate(Page().friendlist_node);
  runner->Step(2);
  // Bram's record is gone from the store: the challenge says so, and the menu stays.
  ASSERT_EQ(StorageAdmin().DeleteBlob(std::string(Wire::kContainerPublic), "Bram.pub"), 202);
  Choose({friends, group, "Bram", Word(act, 4)});
  ASSERT_TRUE(StepWhileWaiting([] { return TypedText().find(Vocab::social_download_failed) != std::string::npos; }))
      << TypedText();
  EXPECT_FALSE(Game_Troop::online_challenge);
  ASSERT_TRUE(Menu()) << "still in the menu";
  Shot("3_no_record");
  // The message waits for the player: once it is read, a press closes it.
  runner->Step(120);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return !MessageUp(); }, 120)) << TypedText();
  EXPECT_FALSE(Game_Troop::online_challenge);

  // Aria's record is fetched from the store first; the battle fights her party.
  {
    std::lock_guard<std::mutex> guard(OpponentRecords::lock());
    OpponentRecords::downloaded().erase("Aria");
  }
  Choose({friends, group, "Aria", Word(act, 4)});
  ASSERT_TRUE(StepWhileWaiting([] { return Game_Troop::online_challenge; })) << "the record did not come";
  EXPECT_EQ(Game_Troop::online_opponent_name, "Aria");
  EXPECT_EQ(&Current(), Menu()->root.get()) << "the menu is back at its top";
  EXPECT_TRUE(Game_Troop::online_challenge);
  for (int i = 0; i < 4 && Menu(); ++i) Nav(Keys::Escape);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Battle*>(Globals::get_scene()) != nullptr; }, 600))
      << "no battle against the friend";
  EXPECT_EQ(Globals::game_troop->opponent_key, "Aria");
  ASSERT_TRUE(Globals::game_troop->opponent_data) << "the battle has Aria's record";
  EXPECT_FALSE(Globals::game_troop->enemies.empty()) << "Aria's party stands against ours";
  runner->Step(30);
  Shot("4_challenge");
}

TEST_F(SocialPage, FeedbackPagesLikeNewsAndSlotDeletion) {
  StartAsHero();
  // A save in slot 2 to delete.
  const std::string slot_file = LoadSaveUtilities::current_file_name(LoadSaveUtilities::kTemporaryKind, 2);
  RPG::FileTools::Saves->writeTextToFile(slot_file, "save");
  ASSERT_TRUE(LoadSaveUtilities::save_exists(2));
  OpenSocialPage();
  const auto& board = Vocab::social_board_words;
  const std::string feedback = Word(Vocab::account_page_words, 5);

  // The board's first page, then the next.
  Choose({feedback, Word(board, 0), Word(board, 1)});
  ASSERT_TRUE(StepWhileWaiting([] { return SocialUtilities::feedback_list.size() == 10; }));
  ASSERT_TRUE(Quiet());
  ASSERT_TRUE(StepUntil([&] { return Page().feedback_node->child_count() == 13; }, 60));
  Choose({feedback, Word(board, 4)});
  ASSERT_TRUE(StepWhileWaiting([] { return SocialUtilities::feedback_list.size() == 20; }));
  ASSERT_TRUE(Quiet());
  ASSERT_TRUE(StepUntil([&] { return Page().feedback_node->child_count() == 23; }, 60));
  Shot("5_feedback");

  // Like the first entry: it counts once the server took it.
  BackTo(&Page());
  GoTo(feedback);
  Nav(Keys::Right);
  GoTo(Word(board, 5));
  Nav(Keys::Down, 2);  // past the kinds to the first entry
  ASSERT_EQ(Current().value_as<Feedback>()->id, SocialUtilities::feedback_list[0].id);
  Nav(Keys::Right);
  GoTo(Word(board, 6));
  Nav(Keys::Enter);
  ASSERT_TRUE(StepWhileWaiting([] { return SocialUtilities::feedback_list[0].liked; }));
  EXPECT_TRUE(Requests(LocalServices::Route(Wire::kPathFeedback), std::string(Wire::kOpFeedbackLike)) >= 1);
  ASSERT_TRUE(StepUntil([&] { return !Page().feedback_node->get_child(2).get_child(1).enabled; }, 60));

  // The news: the first page arrives and shows its entries.
  Choose({Word(Vocab::account_page_words, 6), Vocab::social_news_more});
  ASSERT_TRUE(StepWhileWaiting([] { return !SocialUtilities::change_log_list.empty(); }));
  ASSERT_TRUE(Quiet());
  ASSERT_TRUE(StepUntil([&] { return Page().changelog_node->child_count() > 1; }, 60));
  EXPECT_EQ(Page().changelog_node->get_child(0).child_count(), 1);
  Shot("6_news");

  // Slot 2: a cancelled question keeps it, an answered one deletes it.
  const std::string slot = Ext_Generic::Format(Word(Vocab::social_slot_formats, 1), {"2"});
  const std::string remove = Word(Vocab::social_slot_words, 4);
  Choose({Word(Vocab::account_page_words, 3), slot, remove});
  ASSERT_TRUE(StepUntil([] { return MessageUp(); }, 60)) << "no question";
  // The first choice, cancel, is the one under the cursor.
  for (int i = 0; i < 6 && MessageUp(); ++i) {
    runner->Step(60);
    if (MessageUp()) Press(Keys::Enter);
  }
  ASSERT_TRUE(StepUntil([] { return !MessageUp(); }, 60));
  EXPECT_TRUE(LoadSaveUtilities::save_exists(2));
  Choose({Word(Vocab::account_page_words, 3), slot, remove});
  ASSERT_TRUE(StepUntil([] { return MessageUp(); }, 60)) << "no question";
  runner->Step(180);
  Nav(Keys::Down);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return !LoadSaveUtilities::save_exists(2); }, 120));
  // The list is rebuilt with slot 2 empty.
  const std::string empty = Ext_Generic::Format(Word(Vocab::social_slot_formats, 2), {"2"});
  EXPECT_TRUE(StepUntil([&] { return Page().get_child(4).get_child(2).text == empty; }, 60));
}

TEST_F(SocialPage, ThePostBoxShowsTheMailTheServerHoldsForThePlayer) {
  StartAsHero();
  Game_MailBox::set_instance(nullptr);
  // The town's post box, opened from the tile below it.
  constexpr int32_t kBoxX = 26, kBoxY = 15, kFacingUp = 8;
  Player().reserve_transfer(kTown, kBoxX, kBoxY + 1, kFacingUp);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kTown && !Player().get_transfer(); }, 120));
  Settle();
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Messages*>(Globals::get_scene()) != nullptr; }, 60));
  // Aria's mail to the hero arrives while the page is open, and the page shows it.
  const auto from_aria = [] {
    const auto& mails = Game_MailBox::get_instance().mails;
    return std::any_of(mails.begin(), mails.end(), [](const Net_Mail& m) { return m.sender == "Aria"; });
  };
  ASSERT_TRUE(StepWhileWaiting(from_aria)) << "the server's mail did not come";
  auto* page = dynamic_cast<Scene_Messages*>(Globals::get_scene());
  ASSERT_TRUE(page);
  const auto shown = [page] {
    for (const auto& row : page->root->children)
      if (const auto* ref = row->value_as<Scene_Messages::MailRef>()) {
        for (const Net_Mail& m : Game_MailBox::get_instance().mails)
          if (m.local_id == ref->local_id && m.sender == "Aria") return true;
      }
    return false;
  };
  ASSERT_TRUE(StepUntil(shown, 60)) << "the page lists Aria's mail";
  runner->Step(20);
  Shot("7_post_box");
  Game_MailBox::set_instance(nullptr);
}

}  // namespace social_page_e2e
