// The friend request's name entry played through the keyboard on the sample game's menu: a cancelled
// entry ends the request before any network traffic with the too-short text; a typed name goes on
// to the operation-in-progress popup and the ping, which fails here (no server is set up).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/vocab.h"
#include "data/account_preferences.h"
#include "map/game_message.h"
#include "menus/scene_new_menu.h"
#include "online/proc_factory.h"
#include "online/smart_request.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "play_fixture.h"
#include "platform/input.h"
#include "ui/scene_map.h"
#include "ui/window_text_input.h"

namespace social_entry_test {

using platform::Keys;

struct Outcome {
  bool done = false;
  bool ok = true;
  std::string reply;
};

class SocialEntry : public PlayTest {
 protected:
  SocialEntry() : PlayTest("social_entry") {}
  void SetUp() override {
    PlayTest::SetUp();
    SocialUtilities::Reset();
  }
  void TearDown() override {
    Procedure::JoinThreads();
    SocialUtilities::Reset();
    PlayTest::TearDown();
  }

  void StartInTheMenu() {
    ASSERT_NO_FATAL_FAILURE(StartOnTheMap());
    OpenMenu();
  }

  // Runs the friend request until its name entry waits for the keyboard.
  std::shared_ptr<Outcome> AskForAFriend() {
    auto outcome = std::make_shared<Outcome>();
    ProcFactory::Friends_Send_Request_Proc([outcome](bool ok, const std::shared_ptr<ProcedureData>& data) {
      const std::string reply = data->get<std::string>(ProcedureData::kReplyText).value_or("");
      Globals::RunOnNextUpdate([outcome, ok, reply] {
        outcome->ok = ok;
        outcome->reply = reply;
        outcome->done = true;
      });
    })->run();
    EXPECT_TRUE(StepUntil([] { return platform::KeyboardDialog::IsVisible(); }, 60)) << "no name entry";
    return outcome;
  }
};

TEST_F(SocialEntry, CancelledNameEntryEndsTheRequestBeforeAnyRequest) {
  StartInTheMenu();
  const int pending = RUVev::SmartRequest::PendingCallbacks();
  auto outcome = AskForAFriend();
  Shot("1_name_entry");
  EXPECT_TRUE(Scene_NewInterface::get_text_input_window()->visible);
  Press(Keys::Escape);
  ASSERT_TRUE(StepUntil([&] { return outcome->done; }, 60));
  EXPECT_FALSE(outcome->ok);
  EXPECT_EQ(outcome->reply, Vocab::social_text_too_short);
  EXPECT_FALSE(Vocab::social_text_too_short.empty());
  EXPECT_EQ(RUVev::SmartRequest::PendingCallbacks(), pending);
  EXPECT_FALSE(Scene_NewInterface::get_text_input_window()->visible);
  EXPECT_TRUE(Menu()) << "the cancel stays in the menu";
}

TEST_F(SocialEntry, TypedNameGoesOnToThePing) {
  StartInTheMenu();
  auto outcome = AskForAFriend();
  runner->Type("Aria");
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([&] { return outcome->done; }, 600));
  EXPECT_EQ(SocialUtilities::selected_friend, "Aria");
  // The play tests' server address has nothing listening: the ping fails and the request stops there.
  EXPECT_FALSE(outcome->ok);
  EXPECT_FALSE(outcome->reply.empty());
}

}  // namespace social_entry_test
