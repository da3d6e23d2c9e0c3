// The social client's reply parsers and text entries on fixed texts, without a server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/globals.h"
#include "app/vocab.h"
#include "online/proc_factory.h"
#include "online/social_utilities.h"
#include "online/wire_protocol.h"
#include "state/game_variables.h"
#include "state/game_world.h"

namespace {

using SocialUtilities::ParseInt;

// The wire constants are string views, which can't be joined to text with + directly, so they are
// copied to a string first.
std::string W(std::string_view text) { return std::string(text); }

// Installs no world and no game variables, so a test that needs them makes its own. Vocab is
// initialized before each test because one of them overwrites its texts.
class SocialReplies : public ::testing::Test {
 protected:
  void SetUp() override {
    Globals::Reset();
    Vocab::Initialize();
    SocialUtilities::Reset();
  }
  void TearDown() override {
    Globals::Reset();
    SocialUtilities::Reset();
  }
};

// Ranks follow the names as separate N fields and are matched by position: 7 goes to Aria, 3 to
// Bram, 9 to Cora and 4 to Dain. The > and < marks are not part of the names.
TEST_F(SocialReplies, FriendsReplyKeepsFriendsSentReceivedOrderWithTheirRanks) {
  const std::string reply = W(Wire::kFriendsPrefix) + "|F:Aria|F:Bram|S:>Cora|R:<Dain|N:7|N:3|N:9|N:4";
  const auto entries = SocialUtilities::responseTraduction(reply);
  using C = FriendConnection;
  EXPECT_EQ(entries, (std::vector<C>{{"Aria", C::Friend, 7}, {"Bram", C::Friend, 3}, {"Cora", C::Sent, 9},
                                     {"Dain", C::Received, 4}}));
  // Fewer ranks than entries leave the rest at 1; a failure reply gives nothing.
  const auto partial = SocialUtilities::responseTraduction(W(Wire::kFriendsPrefix) + "|F:Aria|R:<Dain|N:5");
  ASSERT_EQ(partial.size(), 2u);
  EXPECT_EQ(partial[0].rank, 5);
  EXPECT_EQ(partial[1].rank, 1);
  // The prefix decides first, so even a well-formed entry after a failure text is dropped.
  EXPECT_TRUE(SocialUtilities::responseTraduction(W(Wire::kFailure) + "|F:Aria").empty());
}

// A feedback entry is {id^likes^text}, and a carriage return inside the text is removed. A change
// log entry is seconds#category#text.
TEST_F(SocialReplies, FeedbackAndChangeLogRepliesParseEntryByEntry) {
  const auto feedback = SocialUtilities::feedBack_Traduction(W(Wire::kFeedbackPrefix) + "{12^3^Nice\r game}{7^0^More}");
  ASSERT_EQ(feedback.size(), 2u);
  EXPECT_EQ(feedback[0].id, 12);
  EXPECT_EQ(feedback[0].likes, 3);
  EXPECT_EQ(feedback[0].text, "Nice game");
  EXPECT_FALSE(feedback[0].liked);
  EXPECT_EQ(feedback[1].text, "More");
  EXPECT_TRUE(SocialUtilities::feedBack_Traduction(W(Wire::kSuccess) + "{1^1^x}").empty());

  // A broken entry (too few fields, or a time that is no number) is skipped; the others stay.
  const std::string sep = W(Wire::kChangeLogSeparator);
  // Of these four entries, "broken" has too few fields and "x" is no time, so only those at 300
  // and 100 remain, in reply order.
  const auto log = SocialUtilities::changelog_Traduction(W(Wire::kChangeLogHeader) + "300#2#Third" + sep + "broken" +
                                                         sep + "x#1#bad" + sep + "100#1#First#with hash");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].date.ToUnixTimeSeconds(), 300);
  EXPECT_EQ(static_cast<int32_t>(log[0].category), 2);
  EXPECT_EQ(log[0].text, "Third");
  // Only the first two hashes separate fields; a later one belongs to the text.
  EXPECT_EQ(log[1].text, "First#with hash");
  EXPECT_TRUE(SocialUtilities::changelog_Traduction(W(Wire::kChangeLogHeader)).empty());
  EXPECT_TRUE(SocialUtilities::changelog_Traduction(W(Wire::kFailure) + "changelog\n1#1#a").empty());
}

// The fields are read by position: points 120, objective 25, next 200, beyond 400, rank 2 and
// floor 100.
TEST_F(SocialReplies, RankDataSetsEachFieldThatParsesAndLeavesTheRest) {
  EXPECT_EQ(SocialUtilities::get_Rank(), 0);  // no game loaded
  Globals::swap_world(std::make_unique<Game_World>());
  Globals::game_variables = std::make_shared<Game_Variables>();
  // The battle diary after '|' is not part of the standing.
  SocialUtilities::rankDataTraduction(W(Wire::kSuccess) + "-120-25-200-400-2-100|seed0-Hero-Aria-0-2-2-100");
  EXPECT_EQ(SocialUtilities::rank_points, 120);
  EXPECT_EQ(SocialUtilities::rank_objective, 25);
  EXPECT_EQ(SocialUtilities::rank_points_next, 200);
  EXPECT_EQ(SocialUtilities::rank_points_beyond, 400);
  EXPECT_EQ(SocialUtilities::get_Rank(), 2);
  // The reply has to be cut at '|' before it is split at dashes, or this field would be
  // "100|seed0" and fail to parse.
  EXPECT_EQ(SocialUtilities::rank_points_floor, 100);
  // "x" leaves the points at 120, 30 replaces the objective, and " 7 " parses despite its blanks.
  // The reply ends there, so the later fields keep their values.
  SocialUtilities::rankDataTraduction(W(Wire::kSuccess) + "-x-30- 7 ");
  EXPECT_EQ(SocialUtilities::rank_points, 120);
  EXPECT_EQ(SocialUtilities::rank_objective, 30);
  EXPECT_EQ(SocialUtilities::rank_points_next, 7);
  EXPECT_EQ(SocialUtilities::rank_points_floor, 100);
  // The fourth text is all digits but exceeds the 32-bit range, so it is refused rather than
  // wrapped or clamped.
  for (const char* bad : {"", "-", "1x", "99999999999", "--3"}) EXPECT_FALSE(ParseInt(bad)) << bad;
  EXPECT_EQ(ParseInt("+5"), 5);
  EXPECT_EQ(ParseInt("-5"), -5);
}

// The text entries' rules, given the text the entry accepted.
struct EntryCase {
  const char* what;
  // Empty when the player cancelled the entry, which is refused like a text that is too short.
  std::optional<std::string> text;
  bool ok;
  const char* key;       // the entry the step writes on success
  std::string expected;  // its value, or the reply text on failure
};

// Feedback is accepted from 10 to 199 characters, so the cases sit on both sides of each bound: 9
// and 10, then 199 and 200.
TEST_F(SocialReplies, TextEntriesRefuseTooShortAndTooLongTexts) {
  // Fixed texts make the refusals tell which rule applied; the second feedback text is the one for
  // too long an entry.
  Vocab::social_text_too_short = "short";
  Vocab::social_feedback_texts = {"thanks", "long"};
  const std::string ten(10, 'a'), nine(9, 'a'), long_ok(199, 'b'), too_long(200, 'b');
  const std::vector<EntryCase> feedback = {
      {"9 characters", nine, false, nullptr, "short"},   {"cancelled", std::nullopt, false, nullptr, "short"},
      {"10 characters", ten, true, ProcFactory::kFeedbackText, ten},
      {"199 characters", long_ok, true, ProcFactory::kFeedbackText, long_ok},
      {"200 characters", too_long, false, nullptr, "long"},
      // Characters, not bytes: ten accented letters are enough.
      {"10 accented", std::string("àààààààààà"), true, ProcFactory::kFeedbackText,
       "àààààààààà"},
  };
  for (const EntryCase& c : feedback) {
    auto data = std::make_shared<ProcedureData>();
    // Stays empty if the callback is never called, which the assertion catches before the value is
    // read. No frame step runs, so the call has to come before AcceptFeedbackText returns.
    std::optional<bool> reported;
    SocialUtilities::AcceptFeedbackText(c.text, data, [&](bool ok, const auto&) { reported = ok; });
    ASSERT_TRUE(reported) << c.what;
    EXPECT_EQ(*reported, c.ok) << c.what;
    const char* key = c.ok ? c.key : ProcedureData::kReplyText;
    // A missing entry reads as "?", which matches no expected text, so it shows up as an ordinary
    // failed comparison.
    EXPECT_EQ(data->get<std::string>(key).value_or("?"), c.expected) << c.what;
    if (c.ok) {
      EXPECT_EQ(data->get<int32_t>(ProcFactory::kGameVersion), SocialUtilities::kGameVersion);
    }
  }

  // A message is cut to 200 characters, and the mail's reserved character is escaped.
  auto data = std::make_shared<ProcedureData>();
  bool sent = false;
  // The text has 250 characters. Cutting it to 200 leaves a, the semicolon, b and 197 times c; the
  // semicolon counts as one character, however long its escape is.
  SocialUtilities::AcceptMessageText("a;b" + std::string(247, 'c'), data, [&](bool ok, const auto&) { sent = ok; });
  EXPECT_TRUE(sent);
  EXPECT_EQ(data->get<std::string>(ProcFactory::kMailText),
            "a" + W(Wire::kMailEscape) + "b" + std::string(197, 'c'));
  // Starts as true so that the refusal of the empty name has to change it.
  bool named = true;
  SocialUtilities::AcceptFriendName("", data, [&](bool ok, const auto&) { named = ok; });
  EXPECT_FALSE(named);
  EXPECT_EQ(data->get<std::string>(ProcedureData::kReplyText), "short");
  // Four letters are enough, so the ten-character minimum for feedback doesn't apply to names.
  SocialUtilities::AcceptFriendName("Aria", data, [&](bool ok, const auto&) { named = ok; });
  EXPECT_TRUE(named);
  EXPECT_EQ(SocialUtilities::selected_friend, "Aria");
}

}  // namespace
