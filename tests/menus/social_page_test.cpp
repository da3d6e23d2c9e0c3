// The social page's friends, feedback board, news and game slots as their sub-pages are built from
// the lists the social client keeps: which rows each friend state gets, what is dimmed offline or
// without a full party, likes counted only once the server took them, the news page asked for
// next, and game slots that ask before they are deleted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "harness/headless.h"
#include "menu_fixture.h"
#include "menus/node_menu_social.h"
#include "menus/node_widgets.h"
#include "online/game_change_log.h"
#include "online/social_utilities.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "util/file_manager_storage_folder.h"

namespace social_page_test {

// Rows of the page in the order the root population appends them.
enum PageRow { kHeader = 0, kProfile, kThisAccount, kOtherAccounts, kSlots, kFriends, kFeedback, kChat, kNews };

class SocialPageTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    RPG::Preferences::Reset();
    RPG::FileTools::set_init_blocker(true);  // the page's frame steps must not build other storages
    RPG::FileTools::setSaveManager(std::make_shared<FileManager_StorageFolder>(dir_.path() + "/saves", true));
    RPG::Preferences::SetToDefault();
    SocialUtilities::Reset();
    SocialUtilities::connesso = true;
    RPG::Preferences::set_username("Hero");
  }
  void TearDown() override {
    SocialUtilities::Reset();
    SocialUtilities::connesso = false;
    Messages_Manager::Reset();
    RPG::Preferences::Reset();
    RPG::FileTools::Reset();
    RPG::FileTools::set_init_blocker(false);
    MenuTest::TearDown();
  }

  // The menu with the page as its only page.
  Node_Menu_Social& OpenPage() {
    Open([this](TestMenuScene& scene) {
      page_ = static_cast<Node_Menu_Social*>(&scene.addNodeToCurrent(std::make_unique<Node_Menu_Social>()));
    });
    // The rows come when the page is first shown, the sub-pages with the layout pass after.
    if (!page_->has_children()) page_->on_populate_social(*page_);
    for (PageRow row : {kSlots, kFriends, kFeedback, kNews}) {
      ThreeNode& node = page_->get_child(row);
      if (node.populate_callback) node.populate_callback(node);
    }
    return *page_;
  }
  ThreeNode& Row(PageRow row) const { return page_->get_child(row); }
  static std::vector<std::string> Texts(const ThreeNode& node) {
    std::vector<std::string> texts;
    for (const auto& child : node.children) texts.push_back(child->text);
    return texts;
  }
  static bool Enabled(const ThreeNode& node) { return node.enabled && node.selectable; }

  harness::TempDir dir_;
  Node_Menu_Social* page_ = nullptr;
};

using Type = FriendConnection::ConnectionType;

TEST_F(SocialPageTest, FriendRowsFollowEachStateOfTheList) {
  SocialUtilities::friend_list = {
      {"Dain", Type::Received, 2}, {"Aria", Type::Friend, 3}, {"Cora", Type::Sent, 0}, {"Bram", Type::Friend, 0}};
  Node_Menu_Social& page = OpenPage();
  ThreeNode& friends = Row(kFriends);
  EXPECT_EQ(page.friendlist_node, &friends);
  ASSERT_EQ(friends.child_count(), 4);
  ThreeNode& group = friends.get_child(2);
  const auto& headers = Vocab::social_friends_headers;
  EXPECT_EQ(Texts(group),
            (std::vector<std::string>{headers[0], "Dain", headers[1], "Aria", "Bram", headers[2], "Cora"}));
  for (int32_t header : {0, 2, 5}) EXPECT_FALSE(group.get_child(header).selectable);
  EXPECT_EQ(group.get_child(1).child_count(), 3);  // accept, refuse, refuse and block
  EXPECT_EQ(group.get_child(3).child_count(), 4);  // challenge, remove, mail, profile
  EXPECT_EQ(group.get_child(6).child_count(), 1);  // withdraw
  // Rows of friends and received requests carry the rank drawer; a sent request is a plain row.
  EXPECT_EQ(group.get_child(1).draw(group.get_child(1), std::nullopt), ThreeNode::kLineHeight);
  EXPECT_EQ(Node_Menu_Social::row_user(group.get_child(3).get_child(1)), "Aria");
  // No party of four here: the challenge stays dimmed while the rest works.
  EXPECT_FALSE(Enabled(group.get_child(3).get_child(0)));
  for (int32_t i = 1; i < 4; ++i) EXPECT_TRUE(Enabled(group.get_child(3).get_child(i))) << i;
}

TEST_F(SocialPageTest, MissingStatesLeaveTheirHeadersOutAndOfflineDimsEveryOperation) {
  SocialUtilities::friend_list = {{"Aria", Type::Friend, 3}};
  OpenPage();
  ThreeNode& group = Row(kFriends).get_child(2);
  EXPECT_EQ(Texts(group), (std::vector<std::string>{Vocab::social_friends_headers[1], "Aria"}));

  SocialUtilities::friend_list = {{"Dain", Type::Received, 1}, {"Cora", Type::Sent, 1}};
  SocialUtilities::connesso = false;
  auto* scene = Node_Menu::get_scene();
  scene->repopulate(&Row(kFriends));
  Frame();
  ThreeNode& friends = Row(kFriends);
  for (int32_t entry : {0, 1, 3}) EXPECT_FALSE(Enabled(friends.get_child(entry))) << entry;
  ThreeNode& offline_group = friends.get_child(2);
  for (const auto& row : offline_group.children)
    for (const auto& action : row->children) EXPECT_FALSE(Enabled(*action)) << row->text;

  SocialUtilities::friend_list.clear();
  scene->repopulate(&Row(kFriends));
  Frame();
  EXPECT_FALSE(Row(kFriends).get_child(2).has_children());
}

TEST_F(SocialPageTest, LikeCountsOnlyOnceTheServerTookIt) {
  SocialUtilities::feedback_list = {{7, 4, "More maps please, and a bigger arena."}, {9, 0, "Thanks!"}};
  Node_Menu_Social& page = OpenPage();
  ThreeNode& board = Row(kFeedback);
  ASSERT_EQ(board.child_count(), 5);  // write, kinds, two entries, more
  EXPECT_EQ(board.get_child(1).child_count(), 3);
  EXPECT_TRUE(Enabled(board.get_child(4)));
  const auto shown = [&] { return Row(kFeedback).get_child(2).value_as<Feedback>(); };
  ThreeNode& like = board.get_child(2).get_child(1);
  EXPECT_TRUE(Enabled(like));

  page.on_feedbackLike_completed(7, false);
  Frame();
  EXPECT_FALSE(SocialUtilities::feedback_list[0].liked);
  EXPECT_FALSE(shown()->liked);

  Messages_Manager::Reset();
  page.on_feedbackLike_completed(7, true);
  Frame();
  EXPECT_TRUE(SocialUtilities::feedback_list[0].liked);
  ASSERT_TRUE(shown());
  EXPECT_TRUE(shown()->liked);
  EXPECT_FALSE(Enabled(Row(kFeedback).get_child(2).get_child(1)));
  EXPECT_TRUE(Enabled(Row(kFeedback).get_child(3).get_child(1)));

  SocialUtilities::feedback_list.clear();
  Node_Menu::get_scene()->repopulate(&Row(kFeedback));
  Frame();
  ASSERT_EQ(Row(kFeedback).child_count(), 3);
  EXPECT_FALSE(Enabled(Row(kFeedback).get_child(2))) << "no more pages of an empty board";
}

TEST_F(SocialPageTest, NewsRowsAndTheNextPageAskedFor) {
  for (const auto& [entries, page] : std::vector<std::pair<size_t, int32_t>>{{0, 0}, {3, 1}, {4, 2}, {7, 3}})
    EXPECT_EQ(Node_Menu_Social::next_changelog_page(entries), page) << entries;

  SocialUtilities::change_log_list = {Game_ChangeLog(86400, Game_ChangeLog::Category{0}, "First\\nSecond line")};
  OpenPage();
  ThreeNode& news = Row(kNews);
  EXPECT_EQ(news.width, Node_Menu_Social::kChangeLogColumnWidth);
  ASSERT_EQ(news.child_count(), 2);
  ThreeNode& entry = news.get_child(0);
  EXPECT_EQ(entry.width, 3 * Node_Menu_Social::kChangeLogColumnWidth);
  ASSERT_EQ(entry.child_count(), 1);
  auto* lines = dynamic_cast<Node_Multiline*>(&entry.get_child(0));
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->lines, (std::vector<std::string>{"First", "Second line"}));
  EXPECT_TRUE(Enabled(news.get_child(1)));
}

TEST_F(SocialPageTest, GameSlotsOfferWhatEachSlotAllowsAndAskBeforeDeleting) {
  RPG::Preferences::get_instance()->account.set_current_slot(1);
  for (int32_t slot : {0, 2}) {
    RPG::FileTools::Saves->writeTextToFile(
        LoadSaveUtilities::current_file_name(LoadSaveUtilities::kTemporaryKind, slot), "save");
  }
  ASSERT_TRUE(LoadSaveUtilities::save_exists(2));
  OpenPage();
  ThreeNode& slots = Row(kSlots);
  ASSERT_EQ(slots.child_count(), 3);
  // Slot 0: load and a note instead of delete; slot 1 (playing): nothing; slot 2: load and delete.
  ASSERT_EQ(slots.get_child(0).child_count(), 2);
  EXPECT_FALSE(slots.get_child(0).get_child(1).selectable);
  EXPECT_FALSE(slots.get_child(1).has_children());
  ThreeNode& remove = slots.get_child(2).get_child(1);
  EXPECT_EQ(remove.text, Vocab::social_slot_words[4]);

  const std::string file = LoadSaveUtilities::current_file_name(LoadSaveUtilities::kTemporaryKind, 2);
  const bool there = RPG::FileTools::Saves->FileExists(file);
  remove.execute();
  EXPECT_EQ(Messages_Manager::queued(), 1u) << "the question waits for an answer";
  EXPECT_EQ(RPG::FileTools::Saves->FileExists(file), there) << "nothing goes before the answer";
}

}  // namespace social_page_test
