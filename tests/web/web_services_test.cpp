// The game server's operations: wire order of their keys, login state, and texts that hold the
// characters a query string reserves.
#include "online/web_services.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "online/wire_protocol.h"
#include "web_fixture.h"

namespace WebServicesTest {

using RUVev::WebServices;
using WebTest::Catcher;

std::string S(std::string_view text) { return std::string(text); }
// Copies the wire constants into strings and keeps their order, so comparing the result with a
// journal entry checks the order of the keys as well as their names.
std::vector<std::string> Keys(std::initializer_list<std::string_view> keys) {
  std::vector<std::string> out;
  for (std::string_view key : keys) out.emplace_back(key);
  return out;
}

constexpr int64_t kFarFuture = 4102444800;  // 2100-01-01

}  // namespace WebServicesTest

using namespace WebServicesTest;

class WebServicesOperations : public WebTest::WebLayerTest {};

TEST_F(WebServicesOperations, EachOperationSendsItsKeysInWireOrder) {
  // Installs a login locally, without asking the server, so that the operations below have a token
  // to send.
  WebServices::setup("feedbeef", kFarFuture, "someone");
  using Callback = WebServices::Callback;
  struct Case {
    std::string name;
    std::function<void(Callback)> send;  // the callback is empty for operations without one
    std::string method;
    // The path as the wire constants spell it. The comparison below turns it into the server's
    // route first.
    std::string_view path;
    std::vector<std::string> query;
    std::vector<std::string> form;
  };
  using namespace Wire;
  // GetRegistrationData, register_NoBrowser, Login and getLadderInfo expect no token, and in the
  // other rows it is the first key. Login must name a user other than "someone", because the owner
  // of the valid token is answered without a request. AddFriend, RemoveFriend and Logout are POSTs
  // that carry their keys in the query and leave the form empty. Logout stands last, after the
  // rows that need the token.
  const std::vector<Case> cases = {
      {"GetRegistrationData", [](Callback c) { WebServices::GetRegistrationData("123", c); }, "GET", kPathAccount,
       Keys({kKeyOp, kKeyCode}), {}},
      {"register_NoBrowser", [](Callback c) { WebServices::register_NoBrowser("p", "m@x", "9", c); }, "GET",
       kPathRegistration, Keys({kKeyOp, kKeyCode, kKeyPlayer, kKeyEmail}), {}},
      {"Login", [](Callback c) { WebServices::Login("other", "pw", c); }, "POST", kPathAccount, Keys({kKeyOp}),
       Keys({kKeyUser, kKeyPassword, kKeyClient})},
      {"ResetPassword", [](Callback c) { WebServices::ResetPassword("u", c); }, "GET", kPathAccount,
       Keys({kKeyToken, kKeyOp, kKeyUser}), {}},
      {"TotalMessageListRequest", [](Callback c) { WebServices::TotalMessageListRequest(c, "5"); }, "GET", kPathMail,
       Keys({kKeyToken, kKeyOp, kKeyMailSince}), {}},
      {"RemoveMail", [](Callback) { WebServices::RemoveMail(7); }, "GET", kPathMail,
       Keys({kKeyToken, kKeyOp, kKeyMailId}), {}},
      {"SendMail", [](Callback c) { WebServices::SendMail("to", "t", "a,b", 2, c); }, "GET", kPathMail,
       Keys({kKeyToken, kKeyOp, kKeyRecipient, kKeyTextCode, kKeyParameters, kKeyKind}), {}},
      {"Feedback_like", [](Callback c) { WebServices::Feedback_like(3, 2760, c); }, "GET", kPathFeedback,
       Keys({kKeyToken, kKeyOp, kKeyFeedbackId, kKeyVersion}), {}},
      {"SendNewFeedback", [](Callback c) { WebServices::SendNewFeedback("hi", 2760, "en", c); }, "GET",
       kPathFeedback, Keys({kKeyToken, kKeyOp, kKeyFeedbackText, kKeyLanguage, kKeyVersion}), {}},
      {"TotalFeedbackListRequest", [](Callback c) { WebServices::TotalFeedbackListRequest(10, 0, "en", c); }, "GET",
       kPathFeedback, Keys({kKeyToken, kKeyListFirst, kKeyListSecond, kKeyLanguage, kKeyOp}), {}},
      {"TotalListRequest", [](Callback c) { WebServices::TotalListRequest(c); }, "GET", kPathFriends,
       Keys({kKeyToken, kKeyOp}), {}},
      {"AddFriend", [](Callback c) { WebServices::AddFriend("f", c); }, "POST", kPathFriends,
       Keys({kKeyToken, kKeyOp, kKeyFriend}), {}},
      {"RemoveFriend", [](Callback c) { WebServices::RemoveFriend("f", c); }, "POST", kPathFriends,
       Keys({kKeyToken, kKeyOp, kKeyFriend}), {}},
      {"GetSocialDetailed", [](Callback c) { WebServices::GetSocialDetailed("p", c); }, "GET", kPathFriends,
       Keys({kKeyToken, kKeyOp, kKeyPlayer}), {}},
      {"deleteOpponentsSelection", [](Callback) { WebServices::deleteOpponentsSelection("p"); }, "GET", kPathSocial,
       Keys({kKeyToken, kKeyOp, kKeyPlayer}), {}},
      {"SendPublicGameData", [](Callback c) { WebServices::SendPublicGameData("n", 12, 345, c); }, "GET",
       kPathSocial, Keys({kKeyToken, kKeyOp, kKeyPublicName, kKeyLevel, kKeyClasses}), {}},
      {"deleteProblematicBattle", [](Callback c) { WebServices::deleteProblematicBattle("b", c); }, "GET",
       kPathSocial, Keys({kKeyToken, kKeyOp, kKeyBattle}), {}},
      {"GetPublicTable", [](Callback c) { WebServices::GetPublicTable("t", c); }, "GET", kPathSocial,
       Keys({kKeyToken, kKeyOp, kKeyTable}), {}},
      {"GetLastSaveTimeServer", [](Callback c) { WebServices::GetLastSaveTimeServer("1", c); }, "GET",
       kPathSaveTime, Keys({kKeyToken, kKeyOp, kKeySlot}), {}},
      {"RecordSaveTime", [](Callback c) { WebServices::RecordSaveTime("1", "d", c); }, "GET", kPathSaveTime,
       Keys({kKeyToken, kKeyOp, kKeySlot, kKeyDigest}), {}},
      {"SendChatMessage", [](Callback) { WebServices::SendChatMessage("c", "hello"); }, "GET", kPathChat,
       Keys({kKeyToken, kKeyOp, kKeyChannel, kKeyChatText}), {}},
      {"ReceiveChatMessages", [](Callback c) { WebServices::ReceiveChatMessages("c", 0, c); }, "GET", kPathChat,
       Keys({kKeyToken, kKeyOp, kKeyChannel, kKeyChatSince}), {}},
      {"getLadderInfo", [](Callback c) { WebServices::getLadderInfo(c); }, "GET", kPathLadderInfo, {}, {}},
      {"Logout", [](Callback c) { WebServices::Logout(c); }, "POST", kPathAccount, Keys({kKeyToken, kKeyOp}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The journal keeps growing over the rows, so each row looks for an entry beyond those already
    // present.
    size_t before = Journal().size();
    Catcher catcher;
    c.send(catcher.callback());
    // Waits on the journal and not on the catcher, since RemoveMail, deleteOpponentsSelection and
    // SendChatMessage take no callback. A reply may still come after the row has ended, which does
    // no harm because the callback shares ownership of the catcher's state.
    auto journal = JournalAfter(before);
    ASSERT_GT(journal.size(), before);
    // The newest entry is taken as this row's request, which holds as long as an operation sends
    // exactly one.
    const WebTest::JournalEntry& entry = journal.back();
    EXPECT_EQ(entry.method, c.method);
    EXPECT_EQ(entry.path, LocalServices::Route(c.path));
    EXPECT_EQ(entry.query_keys, c.query);
    EXPECT_EQ(entry.body_keys, c.form);
  }
  // The login is static state that outlives the test, so it is removed here.
  WebServices::clear();
}

TEST_F(WebServicesOperations, LoginAnswersAtOnceOnlyForTheValidTokensOwner) {
  WebServices::setup("feedbeef", kFarFuture, "someone");
  ASSERT_TRUE(WebServices::token_valid());
  Catcher same;
  WebServices::Login("someone", "pw", same.callback());
  // Checked without waiting: for the token's owner the callback has to run inside Login itself,
  // and the empty journal confirms that no request was sent.
  EXPECT_EQ(same.calls(), 1);
  EXPECT_EQ(same.text(), S(Wire::kSuccess));
  EXPECT_TRUE(Journal().empty());
  Catcher other;
  // Another name does not match the token's owner, so this login goes to the server and adds the
  // one journal entry that the later size checks count from.
  WebServices::Login("someone else", "pw", other.callback());
  ASSERT_TRUE(other.Wait());
  EXPECT_NE(other.text(), S(Wire::kSuccess));
  EXPECT_EQ(Journal().size(), 1u);
  // Expiry 0 or a past one leaves no valid login; Logout without a token sends nothing.
  WebServices::setup("feedbeef", 0);
  EXPECT_FALSE(WebServices::token_valid());
  // 1000 seconds after the epoch is still the first hour of 1970, so the token has long expired.
  WebServices::setup("feedbeef", 1000);
  EXPECT_FALSE(WebServices::token_valid());
  WebServices::clear();
  Catcher logout;
  WebServices::Logout(logout.callback());
  // Read straight after the call, so Logout must answer before it returns. The journal size below
  // stays at 1.
  EXPECT_EQ(logout.text(), S(Wire::kSuccess));
  EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(WebServicesOperations, RegisteredPlayerChatsWithReservedCharactersIntact) {
  // Register, redeem the code and log in through the client's own operations.
  // As long as the codes the game picks.
  std::string code = "chatcode" + std::to_string(7000000000000 + ::getpid() % 100000);
  std::string display = "Chatter" + std::to_string(::getpid() % 1000);
  Catcher registered;
  WebServices::register_NoBrowser(display, display + "@example.invalid", code, registered.callback());
  ASSERT_TRUE(registered.Wait());
  Catcher data;
  // The code given at registration is the link between the two steps: it fetches the user name and
  // password that the login below needs.
  WebServices::GetRegistrationData(code, data.callback());
  ASSERT_TRUE(data.Wait());
  std::smatch match;
  std::string reply = data.text();
  // The match refers to positions inside the reply, so the reply is kept in a named string that
  // lives as long as the match. The first group is the user name, the second the password.
  ASSERT_TRUE(std::regex_search(reply, match, std::regex(S(Wire::kRegistrationPattern), std::regex::icase))) << reply;
  std::string user = match[1], password = match[2];
  Catcher login;
  WebServices::Login(user, password, login.callback());
  ASSERT_TRUE(login.Wait());
  ASSERT_TRUE(WebServices::token_valid()) << login.text();
  // A second login with the same credentials answers at once.
  size_t sent = Journal().size();
  Catcher again;
  WebServices::Login(user, password, again.callback());
  EXPECT_EQ(again.calls(), 1);
  EXPECT_EQ(Journal().size(), sent);

  // Sent unescaped, the ampersand would end the value, the plus sign would be read as a space, the
  // percent sign would start an escape and the hash sign would cut off the rest. The accented
  // letter adds two bytes outside ASCII.
  const std::string text = "a&b=c+d%e #1 caf\xC3\xA9 ?/";
  const std::string channel = "room & board";
  WebServices::SendChatMessage(channel, text);
  // Longer than a chat message may be: the checks below expect 255 of the 300 characters to come
  // back.
  WebServices::SendChatMessage(channel, std::string(300, 'x'));
  std::string chat;
  // The two sends are separate requests: either may reach the server first.
  const auto both_in = [&] {
    // Captures by reference, so each call looks at the latest reply. The bars around the text make
    // sure that the whole message matches and not just a part of a longer one.
    return chat.find("|" + text + "|") != std::string::npos && chat.find(std::string(255, 'x')) != std::string::npos;
  };
  // Reads up to 100 times with 20 ms between, so at least 2 s pass before it gives up. Each read
  // starts from 0 and replaces the earlier reply, so both messages must turn up in the same one.
  for (int i = 0; i < 100 && !both_in(); ++i) {
    Catcher read;
    WebServices::ReceiveChatMessages(channel, 0, read.callback());
    ASSERT_TRUE(read.Wait());
    chat = read.text();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NE(chat.find("|" + text + "|"), std::string::npos) << chat;
  EXPECT_NE(chat.find("|" + std::string(255, 'x') + "|"), std::string::npos) << chat;
  // Together with the check above this fixes the length: a run of exactly 255 between bars exists,
  // and a run of 256 appears nowhere.
  EXPECT_EQ(chat.find(std::string(256, 'x')), std::string::npos);
  WebServices::clear();
}

// A plain test without the fixture, since the conversions need no server.
TEST(WebServicesTime, UnixConversions) {
  // Zero stands for "no time" and not for the epoch: one conversion returns an empty optional, the
  // other the smallest time point.
  EXPECT_FALSE(WebServices::UnixTimestampToDateTimeOf(0).has_value());
  EXPECT_EQ(WebServices::UnixTimestampToDateTime(0).utc, std::chrono::system_clock::time_point::min());
  EXPECT_EQ(WebServices::DateTimeToUnixTimestamp(WebServices::epoch()), 0);
  auto later = WebServices::epoch();
  later.utc += std::chrono::milliseconds(1900);
  // Part seconds are cut, not rounded: 1.9 s gives 1.
  EXPECT_EQ(WebServices::DateTimeToUnixTimestamp(later), 1);
  EXPECT_EQ(WebServices::DateTimeToUnixTimestamp(*WebServices::UnixTimestampToDateTimeOf(1700000000)), 1700000000);
}
