// The ranked battle's outcomes in variable 308 and the result upload's retry and give-up prompts,
// driven with fixed replies on the game thread.
#include <memory>
#include <string>

#include "app/globals.h"
#include "battle_ui/scene_battle.h"
#include "map/game_message.h"
#include "online/proc_factory.h"
#include "online/social_utilities.h"
#include "online/wire_protocol.h"
#include "social_fixture.h"
#include "state/game_party.h"
#include "state/game_variables.h"
#include "ui/messages_manager.h"

namespace SocialTest {

namespace ranked_test {

using LocalServices::S;
namespace Social = SocialUtilities;

// Keeps needs_blob_store at true, so these tests are skipped too when the storage emulator is
// absent.
class RankedOutcomes : public SocialFixture {};

// Calls the reply handlers directly with fixed texts, so each state comes from the parsing alone
// and no frame step is needed.
TEST_F(RankedOutcomes, OpponentAndChallengerRepliesSetTheRankedState) {
  struct Case {
    const char* what;
    std::function<void()> reply;
    int32_t state;
  };
  // A wait reply leaves the state at 0 and shows only in its notice. A reply that matches no known
  // text counts as a connection error, just like refused credentials.
  const std::vector<Case> cases = {
      {"wait", [] { Social::namesReceived(S(Wire::kOpponentsWait)); }, 0},
      {"limit", [] { Social::namesReceived(S(Wire::kOpponentsLimit)); }, Social::kRefused},
      {"refused", [] { Social::namesReceived(S(Wire::kOpponentsRefused) + "Update the game"); },
       Social::kRefusedWithText},
      {"no opponent", [] { Social::on_challenger_received(S(Wire::kNoOpponent)); }, Social::kNoOpponent},
      {"denied", [] { Social::on_challenger_received(S(Wire::kCredentialsError) + "client"); },
       Social::kConnectionError},
      {"garbage", [] { Social::on_challenger_received("<html>"); }, Social::kConnectionError},
      {"download failed", [] { Social::on_challengerData_received(false, std::make_shared<ProcedureData>()); },
       Social::kNoOpponent},
  };
  for (const Case& c : cases) {
    // Cleared for each row, or a state left by the row before could pass for this one's. The
    // notices are not cleared, so they can be checked together after the loop.
    Globals::game_variables->set_Item(Social::kRankedStateVariable, 0);
    Social::OpponentRequest::request_done = false;
    c.reply();
    EXPECT_EQ(Variable(Social::kRankedStateVariable), c.state) << c.what;
  }
  EXPECT_TRUE(Social::OpponentRequest::wait_notice);
  EXPECT_TRUE(Social::OpponentRequest::limit_notice);
  // Only the text after the refusal prefix is kept.
  EXPECT_EQ(Social::OpponentRequest::server_message, "Update the game");

  // A failed matchmaking download marks the next challenger unusable, once.
  Globals::game_variables->set_Item(Social::kRankedStateVariable, 0);
  // The download below is reported as successful, so kNoOpponent can come only from this flag.
  Social::opponent_data_failed = true;
  auto data = std::make_shared<ProcedureData>();
  data->set(ProcFactory::kPublicUser, std::string("Aria"));
  Social::on_challengerData_received(true, data);
  EXPECT_EQ(Variable(Social::kRankedStateVariable), Social::kNoOpponent);
  EXPECT_FALSE(Social::opponent_data_failed);
}

// The success text counts as a field: with two names there are three fields and no name is taken,
// with three names there are four and all are taken, and a fifth field, 99, becomes the expiry
// time. Without it the expiry reads -1.
TEST_F(RankedOutcomes, OpponentsReplyTakesNamesFromFourFieldsAndExpiryFromFive) {
  const std::string dash(1, Wire::kFieldSeparator);
  struct Case {
    std::string reply;
    size_t names;
    int64_t expiry;
  };
  for (const Case& c : std::vector<Case>{{S(Wire::kSuccess) + dash + "Aria" + dash + "Bram", 0, -1},
                                         {S(Wire::kSuccess) + dash + "Aria" + dash + "Bram" + dash + "Cora", 3, -1},
                                         {S(Wire::kSuccess) + dash + "A" + dash + "B" + dash + "C" + dash + "99", 3,
                                          99}}) {
    // Drops the names and expiry of the previous row, which could otherwise hide a reply that sets
    // nothing.
    Social::Reset();
    Social::namesReceived(c.reply);
    EXPECT_EQ(Social::opponent_names.size(), c.names) << c.reply;
    EXPECT_EQ(Social::OpponentRequest::expiry_time, c.expiry) << c.reply;
    // The download runs (with no names, nothing to fetch) and the request ends.
    ASSERT_TRUE(StepUntil([] { return Social::OpponentRequest::request_done; })) << c.reply;
  }
}

TEST_F(RankedOutcomes, ResultReplyAppliesPresentFieldsOnly) {
  const std::string dash(1, Wire::kFieldSeparator);
  // The reply below ends after its third value and has no rank, so this 5 has to survive it.
  Social::set_Rank(5);
  // The battle result handed to the scene comes from here, not from the reply, which is why 3 is
  // expected at the end.
  Social::sent_result = 3;
  Social::challenger_id = "battle";
  Social::onBattleResultResponseReceived(S(Wire::kSuccess) + dash + "12" + dash + "2" + dash + "340");
  // The party is new and owns none of the item, so the 12 from the reply is the whole count.
  EXPECT_EQ(Globals::game_party->items[Social::kArenaCurrencyItem], 12);
  EXPECT_EQ(Variable(Social::kLadderTierVariable), 2);
  EXPECT_EQ(Social::rank_points, 340);
  EXPECT_EQ(Social::get_Rank(), 5);
  EXPECT_TRUE(Social::result_done);
  EXPECT_TRUE(Social::result_accepted);
  EXPECT_TRUE(Social::challenger_id.empty());
  ASSERT_TRUE(Scene_Battle::online_result);
  EXPECT_EQ(Scene_Battle::online_result->result, 3);
}

// Walks both prompts. In the first, 1 retries and 0 leads to the confirmation; in the
// confirmation, 1 returns to the first prompt and 0 gives up for good.
TEST_F(RankedOutcomes, FailedUploadAsksUntilThePlayerRetriesOrGivesUp) {
  // A prompt is up or waits for the message window.
  auto asked = [] { return Messages_Manager::queued() > 0 || Globals::game_message->get_busy(); };
  // Empties both places that `asked` looks at. If either kept the old prompt, the next wait would
  // succeed at once without a new one.
  auto answer = [] {
    Messages_Manager::Reset();
    Globals::game_message->Clear();
  };
  Social::last_result = 2;
  Social::last_recording_name = "missing.rec";
  // The recording is gone, so every attempt fails and asks again.
  Social::send_battle_result_TryAgain(2, "missing.rec");
  ASSERT_TRUE(StepUntil(asked));
  answer();
  Social::sendResultFailed_callback(1);  // retry
  ASSERT_TRUE(StepUntil(asked));
  answer();
  Social::sendResultFailed_callback(0);  // give up?
  ASSERT_TRUE(StepUntil(asked));
  answer();
  Social::sendResultFailed_callbackConfirm(1);  // no: the prompt again
  ASSERT_TRUE(StepUntil(asked));
  // Failed attempts and a withdrawn give-up settle nothing: the scene has no result yet and the
  // upload still counts as open.
  EXPECT_FALSE(Social::result_done);
  EXPECT_FALSE(Scene_Battle::online_result);
  answer();
  // No frame step runs between these calls and the checks, so the confirmation has to settle the
  // result at once.
  Social::sendResultFailed_callback(0);
  Social::sendResultFailed_callbackConfirm(0);  // yes
  EXPECT_TRUE(Social::result_done);
  EXPECT_FALSE(Social::result_accepted);
  EXPECT_EQ(Social::last_result, 0);
  EXPECT_TRUE(Social::last_recording_name.empty());
  ASSERT_TRUE(Scene_Battle::online_result);
  // The scene still gets the battle's result, 2, although last_result is already back to 0; only
  // the confirmed flag tells that the upload was abandoned.
  EXPECT_EQ(Scene_Battle::online_result->result, 2);
  EXPECT_FALSE(Scene_Battle::online_result->confirmed);
}

}  // namespace ranked_test

}  // namespace SocialTest
