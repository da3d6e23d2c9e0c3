// The mail page played through input: the town's post box leaves its welcome mail and opens the
// page; a mail is read in the message box, a delete is cancelled and then confirmed, and the page
// is left back to the map. Screenshots are kept in <build>/mail_page/.
#include <gtest/gtest.h>

#include "data/account_preferences.h"
#include "online/game_mailbox.h"
#include "online/net_mail.h"
#include "online/scene_messages.h"
#include "play_fixture.h"
#include "state/game_variables.h"
#include "ui/scene_map.h"
#include "ui/window_command.h"

namespace mail_page_test {

using platform::Keys;

// The post box stands at (26, 15); the player opens it from below.
constexpr int32_t kBoxX = 26, kBoxY = 15, kFacingUp = 8;

class MailPage : public PlayTest {
 protected:
  MailPage() : PlayTest("mail_page") {}
  void TearDown() override {
    Game_MailBox::set_instance(nullptr);
    PlayTest::TearDown();
  }
  static Scene_Messages* Page() { return dynamic_cast<Scene_Messages*>(Globals::get_scene()); }
  static Game_MailBox& Box() { return Game_MailBox::get_instance(); }
  static int32_t Unread() { return Globals::game_variables->get_Item(Game_MailBox::kUnreadVariable); }
  // Opens the post box from the tile below it.
  void OpenPostBox() {
    Player().reserve_transfer(kTown, kBoxX, kBoxY + 1, kFacingUp);
    ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kTown && !Player().get_transfer(); }, 120));
    Settle();
    Press(Keys::Enter);
    ASSERT_TRUE(StepUntil([] { return Page() != nullptr; }, 60)) << "the post box opens the mail page";
    runner->Step(40);
  }
};

TEST_F(MailPage, ThePostBoxMailIsReadThenDeletedAfterAConfirmation) {
  Boot("Desktop", 544, 416);
  RPG::Preferences::get_instance()->language = 1;
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }, 2000));
  runner->Step(30);
  NoEncounters();
  Game_MailBox::set_instance(nullptr);
  // A friend's typed message waits in the box already.
  Net_Mail typed;
  typed.sender = "Aria";
  typed.textCode = "See you at the arena!";
  Box().AddMail(typed);
  OpenPostBox();
  // The welcome mail came first: newest first, both unread.
  ASSERT_EQ(Box().mails.size(), 2u);
  EXPECT_EQ(Box().mails[0].sender, "Postmaster");
  EXPECT_EQ(Unread(), 2);
  Shot("1_page");

  // Down to the welcome mail, across to its entries (the details are not selectable), read it.
  Press(Keys::Down);
  Press(Keys::Right);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(MessageUp, 60)) << "reading shows the mail in the message box";
  runner->Step(60);
  EXPECT_NE(TypedText().find("traveller"), std::string::npos) << TypedText();
  Shot("2_read");
  EXPECT_TRUE(Box().mails[0].read);
  EXPECT_EQ(Unread(), 1);
  for (int i = 0; i < 4 && MessageUp(); ++i) {
    Press(Keys::Enter);
    StepUntil([] { return !MessageUp(); }, 30);
  }
  ASSERT_FALSE(MessageUp());

  // Delete: the question comes up on the confirm line; back cancels and keeps the mail.
  Press(Keys::Down);
  Press(Keys::Enter);
  ASSERT_NE(Page()->get_confirm_window(), nullptr);
  EXPECT_EQ(Page()->get_confirm_window()->get_index(), Scene_Messages::kConfirmLine);
  Shot("3_confirm");
  Press(Keys::Escape);
  EXPECT_EQ(Page()->get_confirm_window(), nullptr);
  EXPECT_EQ(Box().mails.size(), 2u);

  // Asked again and confirmed: the welcome mail goes, the friend's message stays.
  Press(Keys::Enter);
  ASSERT_NE(Page()->get_confirm_window(), nullptr);
  Press(Keys::Enter);
  EXPECT_EQ(Page()->get_confirm_window(), nullptr);
  ASSERT_EQ(Box().mails.size(), 1u);
  EXPECT_EQ(Box().mails[0].sender, "Aria");
  runner->Step(10);
  Shot("4_deleted");

  // Back out to the map.
  for (int i = 0; i < 4 && Page(); ++i) {
    Press(Keys::Escape);
    StepUntil([] { return Page() == nullptr; }, 60);
  }
  EXPECT_NE(dynamic_cast<Scene_Map*>(Globals::get_scene()), nullptr);
}

}  // namespace mail_page_test
