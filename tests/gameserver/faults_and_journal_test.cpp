// The journal of raw requests and the fault injection of the local server, seen by a plain HTTP
// client with its own time-outs. Delays run at OnlineWorld::kTimeScale of their length.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "online/wire_protocol.h"
#include "online_world.h"

namespace FaultsAndJournalTest {

using LocalServices::Get;
using LocalServices::Post;
using LocalServices::Route;
using LocalServices::S;
using std::chrono::milliseconds;

// The server is shared by the whole test program, so a fault that no request has used up would
// reach a later test; TearDown clears what is left.
class FaultsAndJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    port = OnlineWorld::Shared().server.port;
    ASSERT_GT(port, 0) << "the game server did not start";
  }
  void TearDown() override { Post(port, "/_control/clear-faults", {}, {}); }
  // The count of 1 makes a fault serve a single matching request, so a test injects again before
  // each request it wants to disturb. A failed ASSERT here ends only this helper, while the
  // calling test goes on.
  void Inject(const std::string& route, const std::string& kind, const std::string& text = "") {
    auto reply = Post(port, "/_control/fault", {{"route", route}, {"kind", kind}, {"count", "1"}, {"text", text}}, {});
    ASSERT_EQ(reply.body, "ok");
  }
  // The client's time-out for a limit of the game's request layer, scaled like the server's delays.
  static milliseconds Scaled(int seconds) {
    // The product is formed before the cast: 6 seconds become 6 * 1000 * 0.02 = 120 ms, and 30
    // seconds become 600 ms.
    return milliseconds(static_cast<int64_t>(seconds * 1000 * OnlineWorld::kTimeScale));
  }
  int port = -1;
};

TEST_F(FaultsAndJournal, journal_keeps_each_request_in_its_key_order_with_secrets_masked) {
  OnlineWorld::Player p = OnlineWorld::NewPlayer(port, "Jo");
  // Registering the player has already sent requests of its own, so the journal is emptied here to
  // leave just the three below.
  Post(port, "/_control/reset-journal", {}, {});
  Get(port, Route(Wire::kPathMail),
      {{S(Wire::kKeyToken), p.token},
       {S(Wire::kKeyOp), S(Wire::kOpMailSend)},
       {S(Wire::kKeyRecipient), "Aria"},
       {S(Wire::kKeyTextCode), "hi there"},
       {S(Wire::kKeyParameters), ""},
       {S(Wire::kKeyKind), "1"}});
  Get(port, Route(Wire::kPathFeedback),
      {{S(Wire::kKeyToken), p.token},
       {S(Wire::kKeyListFirst), "1"},
       {S(Wire::kKeyListSecond), "0"},
       {S(Wire::kKeyLanguage), "en"},
       {S(Wire::kKeyOp), S(Wire::kOpFeedbackList)}});
  Post(port, Route(Wire::kPathAccount), {{S(Wire::kKeyOp), S(Wire::kOpLogin)}},
       {{S(Wire::kKeyUser), p.user}, {S(Wire::kKeyPassword), p.password}});
  std::string journal = Get(port, "/_control/journal", {}).body;
  // A line is the method, the target and the form body, parted by tabs. A GET has no body, so its
  // line ends in a tab.
  std::string expected =
      "GET\t/mail.api?token=***&op=send&to=Aria&text=hi%20there&params=&kind=1\t\n"
      "GET\t/feedback.api?token=***&page=1&size=0&lang=en&op=list\t\n"
      "POST\t/account.api?op=login\tuser=" +
      p.user + "&password=***\n";
  EXPECT_EQ(journal, expected);
  // Searching for an empty string would return 0, so these two checks also fail if the player got
  // no token or password.
  EXPECT_EQ(journal.find(p.token), std::string::npos);
  EXPECT_EQ(journal.find(p.password), std::string::npos);
}

TEST_F(FaultsAndJournal, delays_pass_the_request_layer_limits) {
  std::string ping = Route(Wire::kPathPing);
  struct Case {
    const char* kind;
    int exceeded;  // seconds of the limit the delay passes
    int within;    // a limit the delay stays under, or 0
  };
  // With delay6 the client gives up after 120 ms in the first request and gets its answer within
  // 600 ms in the second. A within of 0 skips the second request.
  for (const Case& c : {Case{"delay6", 6, 30}, Case{"delay12", 12, 30}, Case{"delay30", 30, 0}}) {
    SCOPED_TRACE(c.kind);
    Inject(ping, c.kind);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Get(port, ping, {}, Scaled(c.exceeded)).ok);
    // The elapsed time shows that the request failed by waiting out its limit and not by an early
    // refusal.
    EXPECT_GE(std::chrono::steady_clock::now() - start, Scaled(c.exceeded));
    if (c.within > 0) {
      Inject(ping, c.kind);
      EXPECT_EQ(Get(port, ping, {}, Scaled(c.within)).body, Wire::kSuccess);
    }
  }
  // The fault was for one request each time.
  EXPECT_EQ(Get(port, ping, {}, Scaled(6)).body, Wire::kSuccess);
}

TEST_F(FaultsAndJournal, error_truncated_malformed_and_refused_replies) {
  std::string info = Route(Wire::kPathLadderInfo);
  Inject(info, "error500");
  auto error = Get(port, info, {});
  EXPECT_EQ(error.status, 500);
  // Searching backwards from position 0 can match only at the start, so npos means that the body
  // does not begin with the success text.
  EXPECT_EQ(error.body.rfind(Wire::kSuccess, 0), std::string::npos);

  Inject(info, "truncate");
  EXPECT_FALSE(Get(port, info, {}).ok);

  Inject(info, "malformed");
  auto malformed = Get(port, info, {});
  // The malformed reply is whole as HTTP and wrong only in its content. The check comes first
  // because substr throws when the body is shorter than the success text.
  ASSERT_TRUE(malformed.ok);
  std::stringstream fields(malformed.body.substr(Wire::kSuccess.size()));
  std::string season;
  std::getline(fields, season, ',');
  // Position 0 means that the first character is no digit. An empty field would give npos and fail
  // as well.
  EXPECT_EQ(season.find_first_not_of("0123456789"), 0u) << malformed.body;

  // A refusal literal on one operation of a path leaves the path's other operations alone.
  OnlineWorld::Player p = OnlineWorld::NewPlayer(port, "Rf");
  std::string arena = Route(Wire::kPathArena);
  Inject(arena + ":" + S(Wire::kOpOpponents), "refuse", S(Wire::kOpponentsLimit));
  LocalServices::Pairs base = {{S(Wire::kKeyClient), OnlineWorld::ClientId(p)}};
  // This request runs while the refusal is still waiting, which shows that the fault is matched by
  // path and operation together.
  auto rank =
      Get(port, arena, {base[0], {S(Wire::kKeyArenaOp), S(Wire::kOpRankData)}, {S(Wire::kKeyArenaName), p.display}});
  EXPECT_EQ(rank.body.rfind(Wire::kSuccess, 0), 0u);
  auto refused = Get(port, arena,
                     {base[0],
                      {S(Wire::kKeyArenaOp), S(Wire::kOpOpponents)},
                      {S(Wire::kKeyArenaLevel), "5"},
                      {S(Wire::kKeyArenaGameVersion), "2760"},
                      {S(Wire::kKeyArenaDataVersion), "1"}});
  EXPECT_EQ(refused.body, Wire::kOpponentsLimit);
  // Untouched afterwards.
  EXPECT_EQ(Get(port, info, {}).body.rfind(Wire::kSuccess, 0), 0u);
}

}  // namespace FaultsAndJournalTest
