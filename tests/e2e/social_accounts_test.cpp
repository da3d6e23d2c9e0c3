// The social page's accounts played through input against the local game server: registering in
// the game from the page logs in and names the page's header; a refused log-in opens the dialog,
// which takes the password again without stalling the game; the other accounts' sub-page creates a
// slot, and deletes one only after the question is answered. Screenshots are kept in
// <build>/social_accounts/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "menus/node_menu_social.h"
#include "menus/scene_new_menu.h"
#include "online/account_utilities.h"
#include "online/procedure.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online_play_fixture.h"
#include "platform/input.h"
#include "ui/messages_manager.h"
#include "ui/scene_map.h"
#include "ui/window_message.h"
#include "ui/window_text_input.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"

namespace social_accounts_test {

using platform::Keys;

class SocialAccounts : public OnlinePlayTest {
 protected:
  SocialAccounts() : OnlinePlayTest("social_accounts") {}
  void SetUp() override {
    OnlinePlayTest::SetUp();
    Scene_ChangerLog::changelog_done = true;  // the news is another test's
    Node_Menu_Social::in_game_registration = true;
    Node_Menu_Social::known_user_names.clear();
  }
  void TearDown() override {
    Procedure::JoinThreads();
    Node_Menu_Social::in_game_registration = false;
    Node_Menu_Social::known_user_names.clear();
    SocialUtilities::Reset();
    SocialUtilities::connesso = false;
    OnlinePlayTest::TearDown();
  }

  static Node_Menu_Social& Page() { return *Menu()->get_social_node(); }

  void StartOnline() {
    BootOn(Endpoint());
    ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
    runner->Step(30);
    NoEncounters();
    Settle();
    // What the network scheduler's ping sets once the server answers.
    SocialUtilities::connesso = true;
  }
  void OpenSocialPage() {
    ASSERT_NO_FATAL_FAILURE(OpenPage(kSocialPage));
    ASSERT_TRUE(StepUntil([] { return Page().has_children(); }, 10)) << "the page is filled when first shown";
  }
  // Moves down the current column to the row of that text.
  void DownTo(const std::string& text) {
    for (int i = 0; i < 12 && Current().text != text; ++i) Nav(Keys::Down);
    ASSERT_EQ(Current().text, text);
  }
  // Types into the text entry that the game opens next, and confirms.
  void Type(const std::string& text) {
    ASSERT_TRUE(StepWhileWaiting([] { return platform::KeyboardDialog::IsVisible(); })) << "no entry for " << text;
    runner->Type(text);
    Press(Keys::Enter);
  }
  static bool PopupShown() {
    const Window_Message* window = Globals::get_message_window();
    return window && window->visible;
  }
  static bool Showing(const std::string& fragment) {
    return PopupShown() && TypedText().find(fragment) != std::string::npos;
  }
  // Waits for the popup that shows `fragment` and answers it: accept shows the text whole, then
  // closes it or, once the choices are up, takes the one the cursor was moved down to.
  void AnswerPopup(const std::string& fragment, int choice = 0) {
    ASSERT_TRUE(StepWhileWaiting([&] { return Showing(fragment); })) << "no popup with " << fragment;
    for (int i = 0; i < 10 && Showing(fragment); ++i) {
      runner->Step(10);
      const Window_Message* window = Globals::get_message_window();
      if (choice > 0 && window && window->active) {
        for (; choice > 0; --choice) Press(Keys::Down);
      }
      Press(Keys::Enter);
    }
    ASSERT_FALSE(Showing(fragment)) << "the popup stays up";
  }
  static std::string Lower(const std::string& text) { return Ext_Generic::ToLowerInvariant(text); }
};

TEST_F(SocialAccounts, RegisterFromThePageThenRepairARefusedLogIn) {
  StartOnline();
  OpenSocialPage();
  const auto& words = Vocab::account_page_words;
  EXPECT_EQ(Page().get_child(0).text, Ext_Generic::Format(words.at(13), {"0"})) << "no public name yet";
  EXPECT_FALSE(Page().get_child(1).enabled) << "no profile before registering";

  Nav(Keys::Right);
  EXPECT_EQ(Current().text, words.at(1)) << "the header and the disabled profile are skipped";
  Nav(Keys::Right);
  ASSERT_EQ(Current().text, Vocab::social_page_2);
  const std::string name = "Pagey" + std::to_string(Procedure::next_procedure_id());
  Press(Keys::Enter);
  Type(name);
  Type(Lower(name) + "@example.invalid");
  ASSERT_TRUE(StepWhileWaiting([&] { return RPG::Preferences::get_username() == Lower(name); }))
      << "the registration never finished";
  ASSERT_TRUE(StepWhileWaiting([] { return RUVev::WebServices::token_valid(); })) << "not logged in";
  // The page is built again: the header shows the public name, the register row is off.
  ASSERT_TRUE(StepWhileWaiting([&] { return Page().has_children() && Page().get_child(0).text == name; }));
  runner->Step(10);
  Shot("1_registered");
  const std::string issued = RPG::Preferences::get_password();
  ASSERT_FALSE(issued.empty());

  // A stale password: the next log-in is refused and the dialog asks again. The game goes on
  // meanwhile; the password typed again is kept, and the refused procedure still fails.
  RPG::Preferences::set_password("STALE");
  RUVev::WebServices::clear();
  ASSERT_TRUE(StepUntil([] { return !MessageUp(); }, 600)) << "the registration notice closes by itself";
  Nav(Keys::Left);
  Nav(Keys::Right);
  DownTo(words.at(7));
  ASSERT_TRUE(Current().enabled);
  Press(Keys::Enter);
  AnswerPopup("Wrong");
  ASSERT_TRUE(StepWhileWaiting([] { return Showing("refused"); })) << "no question";
  Shot("2_login_question");
  AnswerPopup("refused", 0);  // enter the password again
  Type(Lower(issued));
  ASSERT_TRUE(StepWhileWaiting([&] { return RPG::Preferences::get_password() == issued; }))
      << "the repaired password is not kept";
  EXPECT_TRUE(RUVev::WebServices::token_valid());
  runner->Step(10);
  Shot("3_after_the_dialog");
  CloseMenu();
}

TEST_F(SocialAccounts, OtherAccountsCreateAndDeleteAfterTheQuestion) {
  StartOnline();
  OpenSocialPage();
  const auto& words = Vocab::account_page_words;
  Nav(Keys::Right);
  DownTo(words.at(2));
  // Slot 0 is the active one: the list starts at slot 1.
  ASSERT_EQ(Current().child_count(), AccountUtilities::get_MAXUSERS() - 1);
  EXPECT_EQ(Current().get_child(0).text, Ext_Generic::Format(words.at(13), {"1"}));
  Nav(Keys::Right);
  Nav(Keys::Right);
  EXPECT_EQ(Current().text, words.at(8)) << "recover into the empty slot";
  DownTo(words.at(9));
  Press(Keys::Enter);
  ASSERT_TRUE(StepWhileWaiting([] { return RPG::Preferences::get_account_number() == 1; }))
      << "the new account never became active";
  FileManager& saves = *RPG::FileTools::Saves;
  EXPECT_TRUE(saves.FileExists(AccountUtilities::OptionsFile(1)));
  EXPECT_TRUE(saves.FileExists(AccountUtilities::OptionsFile(0))) << "the old account stays on the device";
  CloseMenu();

  // Account 0 is listed with its own rows now; deleting it asks first.
  OpenSocialPage();
  Nav(Keys::Right);
  DownTo(words.at(2));
  Nav(Keys::Right);
  ASSERT_EQ(Current().text, Ext_Generic::Format(words.at(13), {"0"}));
  Nav(Keys::Right);
  DownTo(Vocab::delete_lists.at(0));
  Press(Keys::Enter);
  AnswerPopup("leaves");          // the warning
  AnswerPopup("Delete this", 0);  // cancel
  runner->Step(10);
  EXPECT_TRUE(saves.FileExists(AccountUtilities::OptionsFile(0))) << "cancel keeps the account";
  Press(Keys::Enter);
  AnswerPopup("leaves");
  ASSERT_TRUE(StepWhileWaiting([] { return Showing("Delete this"); }));
  Shot("4_delete_question");
  AnswerPopup("Delete this", 1);  // delete
  ASSERT_TRUE(StepUntil([&] { return !saves.FileExists(AccountUtilities::OptionsFile(0)); }, 60));
  runner->Step(10);
  // The list is built again: slot 0 is empty, with the create row.
  const ThreeNode* list = Page().accounts_node;
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->child_count(), 1);
  EXPECT_EQ(list->get_child(0).text, Ext_Generic::Format(words.at(13), {"0"}));
  const auto& rows = list->get_child(0).children;
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row->text == words.at(9); }));
  Shot("5_deleted");
  CloseMenu();
}

TEST_F(SocialAccounts, ARecoveryWithAWrongPasswordSaysThePasswordWasRefused) {
  StartOnline();
  OpenSocialPage();
  const auto& words = Vocab::account_page_words;
  Nav(Keys::Right);
  DownTo(words.at(2));
  Nav(Keys::Right);
  Nav(Keys::Right);
  ASSERT_EQ(Current().text, words.at(8)) << "recover into the empty slot";
  Press(Keys::Enter);
  Type("Hero");
  Type("NOT-THE-PASSWORD");
  ASSERT_TRUE(StepWhileWaiting([] { return Showing("refused"); })) << "the player is not told why: " << TypedText();
  EXPECT_EQ(TypedText().find("(401)"), std::string::npos) << TypedText();
  EXPECT_EQ(TypedText().find("cannot be reached"), std::string::npos) << TypedText();
  runner->Step(10);
  Shot("6_recovery_refused");
  AnswerPopup("refused");
  EXPECT_EQ(RPG::Preferences::get_account_number(), 0) << "the account in use stays";
  CloseMenu();
}

}  // namespace social_accounts_test
