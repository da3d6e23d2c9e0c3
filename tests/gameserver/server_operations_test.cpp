// Every game-server operation through plain HTTP against the local server with the sample world.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <ctime>
#include <regex>
#include <set>

#include "online/wire_protocol.h"
#include "online_world.h"

namespace ServerOperationsTest {

using LocalServices::Get;
using LocalServices::Post;
using LocalServices::Route;
using LocalServices::S;
using OnlineWorld::Player;

// With position 0 rfind compares only at the start of the text. A prefix longer than the text
// gives false.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Collects one group from each match, in the order of the text; group 0 would be the whole match.
// The regex has a name because the iterator keeps a pointer to it and would dangle with a
// temporary.
std::vector<std::string> Captures(const std::string& text, std::string_view pattern, int group) {
  std::vector<std::string> out;
  std::regex re{std::string(pattern)};
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[group]);
  }
  return out;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  // Starting with one empty field means that n separators give n + 1 fields: "a;;b" splits into
  // "a", "" and "b", and an empty text gives one empty field. Index 0 is therefore valid for any
  // input.
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == separator) {
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

// The tests share one running server, and what they change stays for the tests after them. They
// therefore register players of their own for changes and use the seeded hero for reading.
class ServerOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    port = OnlineWorld::Shared().server.port;
    ASSERT_GT(port, 0) << "the game server did not start";
  }
  // An operation with the token first and the operation second, as the game sends them.
  LocalServices::Reply Op(const Player& p, std::string_view path, std::string_view op, LocalServices::Pairs rest = {}) {
    LocalServices::Pairs query = {{S(Wire::kKeyToken), p.token}, {S(Wire::kKeyOp), S(op)}};
    // The extra pairs follow in the order given. A player without a token still sends the key,
    // with an empty value.
    query.insert(query.end(), rest.begin(), rest.end());
    return Get(port, Route(path), query);
  }
  // The ladder knows a player by the client identifier of the device and not by a token. The
  // server ties the two together at log-in, so the player must have logged in with that identifier
  // first.
  LocalServices::Reply Arena(const Player& p, std::string_view op, LocalServices::Pairs rest = {}) {
    LocalServices::Pairs query = {{S(Wire::kKeyClient), OnlineWorld::ClientId(p)}, {S(Wire::kKeyArenaOp), S(op)}};
    query.insert(query.end(), rest.begin(), rest.end());
    return Get(port, Route(Wire::kPathArena), query);
  }
  // Logs in the seeded hero anew on each call. The client identifier sent here equals ClientId for
  // the user "hero", so the result works with Arena as well as with Op. The names are filled in
  // even when the log-in fails, so only an empty token shows a failure; the password is left
  // empty.
  Player Hero() {
    Player hero;
    auto login = Post(port, Route(Wire::kPathAccount), {{S(Wire::kKeyOp), S(Wire::kOpLogin)}},
                      {{S(Wire::kKeyUser), "hero"}, {S(Wire::kKeyPassword), "SAMPLE"}, {S(Wire::kKeyClient), "device-hero"}});
    std::smatch match;
    if (std::regex_search(login.body, match, std::regex(std::string(Wire::kLoginPattern)))) hero.token = match[2];
    hero.user = "hero";
    hero.display = "Hero";
    return hero;
  }
  int port = -1;
};

TEST_F(ServerOperations, ping_answers_the_success_text_exactly) {
  auto reply = Get(port, Route(Wire::kPathPing), {});
  // The whole body is compared, so even a trailing line break would fail.
  EXPECT_EQ(reply.body, Wire::kSuccess);
}

TEST_F(ServerOperations, operations_of_a_player_refuse_a_missing_or_unknown_token) {
  const std::vector<std::pair<std::string_view, std::string_view>> operations = {
      {Wire::kPathMail, Wire::kOpMailList},           {Wire::kPathMail, Wire::kOpMailSend},
      {Wire::kPathMail, Wire::kOpMailRemove},         {Wire::kPathFeedback, Wire::kOpFeedbackList},
      {Wire::kPathFeedback, Wire::kOpFeedbackNew},    {Wire::kPathFeedback, Wire::kOpFeedbackLike},
      {Wire::kPathFriends, Wire::kOpFriendsList},     {Wire::kPathFriends, Wire::kOpFriendAdd},
      {Wire::kPathFriends, Wire::kOpSocialDetailed},  {Wire::kPathSocial, Wire::kOpPublicGameData},
      {Wire::kPathSocial, Wire::kOpPublicTable},      {Wire::kPathSocial, Wire::kOpDropBattle},
      {Wire::kPathSocial, Wire::kOpDropOpponents},    {Wire::kPathSaveTime, Wire::kOpSaveTimeGet},
      {Wire::kPathSaveTime, Wire::kOpSaveTimeRecord}, {Wire::kPathChat, Wire::kOpChatSend},
      {Wire::kPathChat, Wire::kOpChatReceive},        {Wire::kPathSaveFile, Wire::kOpFileDownload},
      {Wire::kPathPublicFile, Wire::kOpFileUpload}};
  // The first token is empty and the second has a plausible form but was not handed out by a
  // log-in. Both must end in the same refusal.
  for (const std::string& token : {std::string(), std::string("0123456789abcdef0123456789abcdef")}) {
    for (const auto& [path, op] : operations) {
      SCOPED_TRACE(S(path) + ":" + S(op) + " token '" + token + "'");
      // No other parameters are sent, so the answer also shows that the credentials are refused
      // before missing parameters are complained about.
      auto reply = Get(port, Route(path), {{S(Wire::kKeyToken), token}, {S(Wire::kKeyOp), S(op)}});
      EXPECT_TRUE(StartsWith(reply.body, Wire::kCredentialsError)) << reply.body;
    }
  }
  // An operation name that the path does not know answers with the failure text, here without any
  // token in the request.
  EXPECT_TRUE(StartsWith(Get(port, Route(Wire::kPathMail), {{S(Wire::kKeyOp), "nonsense"}}).body, Wire::kFailure));
}

TEST_F(ServerOperations, account_lifecycle_from_registration_code_to_log_out) {
  Player p = OnlineWorld::NewPlayer(port, "Reg");
  // The rest of the test depends on a working log-in, so an empty token ends it here.
  ASSERT_FALSE(p.token.empty());
  // The user name is the display name in lower case, so "Reg7" becomes "reg7". The cast to
  // unsigned char is needed because tolower is undefined for negative values.
  EXPECT_EQ(p.user, [&] {
    std::string lower = p.display;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
  }());
  // The name is taken now, and a code is redeemed only once.
  auto again = Get(port, Route(Wire::kPathRegistration),
                   {{S(Wire::kKeyOp), S(Wire::kOpRegister)},
                    {S(Wire::kKeyCode), "42424242424242424242"},
                    {S(Wire::kKeyPlayer), p.display},
                    {S(Wire::kKeyEmail), ""}});
  EXPECT_TRUE(StartsWith(again.body, Wire::kCredentialsError)) << again.body;
  // Adding one letter to the right password keeps the user valid, so only the password can cause
  // the refusal.
  auto wrong = Post(port, Route(Wire::kPathAccount), {{S(Wire::kKeyOp), S(Wire::kOpLogin)}},
                    {{S(Wire::kKeyUser), p.user}, {S(Wire::kKeyPassword), p.password + "X"}});
  EXPECT_TRUE(StartsWith(wrong.body, Wire::kCredentialsError)) << wrong.body;
  // The log-in reply carries the display name and an expiry after now.
  auto login = Post(port, Route(Wire::kPathAccount), {{S(Wire::kKeyOp), S(Wire::kOpLogin)}},
                    {{S(Wire::kKeyUser), p.user}, {S(Wire::kKeyPassword), p.password}});
  std::smatch match;
  ASSERT_TRUE(std::regex_search(login.body, match, std::regex(std::string(Wire::kLoginPattern)))) << login.body;
  EXPECT_EQ(match[1], p.display);
  // The third group is a time in seconds since the epoch, so it can be compared with time()
  // directly.
  EXPECT_GT(std::stoll(match[3]), std::time(nullptr));
  std::string token = match[2];
  // A copy of the same player with the newer token. Both tokens are valid side by side, which lets
  // the test end one log-in and watch the other.
  Player second = p;
  second.token = token;
  EXPECT_TRUE(StartsWith(Op(second, Wire::kPathSaveTime, Wire::kOpSaveTimeGet, {{S(Wire::kKeySlot), "1"}}).body,
                         Wire::kSaveTimePrefix));
  // The token and the operation go in the query, and the form stays empty.
  auto logout =
      Post(port, Route(Wire::kPathAccount), {{S(Wire::kKeyToken), token}, {S(Wire::kKeyOp), S(Wire::kOpLogout)}}, {});
  EXPECT_EQ(logout.body, Wire::kSuccess);
  // The same request that worked before the log-out is now refused, so the token itself has ended.
  EXPECT_TRUE(StartsWith(Op(second, Wire::kPathSaveTime, Wire::kOpSaveTimeGet, {{S(Wire::kKeySlot), "1"}}).body,
                         Wire::kCredentialsError));
  // The other token still works; a password reset is accepted for a known player only.
  EXPECT_TRUE(StartsWith(Op(p, Wire::kPathSaveTime, Wire::kOpSaveTimeGet, {{S(Wire::kKeySlot), "1"}}).body,
                         Wire::kSaveTimePrefix));
  auto reset = Op(p, Wire::kPathAccount, Wire::kOpResetPassword, {{S(Wire::kKeyUser), p.user}});
  // The success text may stand anywhere in this reply, so the check searches the whole body and
  // not just its start.
  EXPECT_NE(reset.body.find(Wire::kSuccess), std::string::npos) << reset.body;
  auto unknown = Op(p, Wire::kPathAccount, Wire::kOpResetPassword, {{S(Wire::kKeyUser), "nobody_at_all"}});
  EXPECT_EQ(unknown.body.find(Wire::kSuccess), std::string::npos) << unknown.body;
}

TEST_F(ServerOperations, friends_move_through_request_acceptance_removal_and_blocking) {
  Player a = OnlineWorld::NewPlayer(port, "Fa");
  Player b = OnlineWorld::NewPlayer(port, "Fb");
  auto list = [&](const Player& p) { return Op(p, Wire::kPathFriends, Wire::kOpFriendsList).body; };
  // The other player is named by display name. The request is a POST, but its parameters go in the
  // query and the form is empty.
  auto act = [&](const Player& p, std::string_view op, const Player& other) {
    return Post(port, Route(Wire::kPathFriends),
                {{S(Wire::kKeyToken), p.token}, {S(Wire::kKeyOp), S(op)}, {S(Wire::kKeyFriend), other.display}}, {})
        .body;
  };
  EXPECT_EQ(act(a, Wire::kOpFriendAdd, b), Wire::kSuccess);
  // One request shows up on both sides: the sender's list marks the name with ">" and the
  // receiver's list with "<".
  EXPECT_EQ(Captures(list(a), Wire::kSentPattern, 2), std::vector<std::string>{">" + b.display});
  EXPECT_EQ(Captures(list(b), Wire::kReceivedPattern, 2), std::vector<std::string>{"<" + a.display});
  // Declining is the receiver's act, yet the sender's list must lose the request too.
  EXPECT_EQ(act(b, Wire::kOpFriendDecline, a), Wire::kSuccess);
  EXPECT_TRUE(Captures(list(a), Wire::kSentPattern, 2).empty());
  // A declined request does not bar a new one. This one is withdrawn by its sender, and the third
  // is accepted.
  EXPECT_EQ(act(a, Wire::kOpFriendAdd, b), Wire::kSuccess);
  EXPECT_EQ(act(a, Wire::kOpFriendDeleteRequest, b), Wire::kSuccess);
  EXPECT_EQ(act(a, Wire::kOpFriendAdd, b), Wire::kSuccess);
  EXPECT_EQ(act(b, Wire::kOpFriendAccept, a), Wire::kSuccess);
  std::string friends = list(a);
  EXPECT_TRUE(StartsWith(friends, Wire::kFriendsPrefix));
  EXPECT_EQ(Captures(friends, Wire::kFriendPattern, 2), std::vector<std::string>{b.display});
  // The list gives one rank entry for the single friend.
  EXPECT_EQ(Captures(friends, Wire::kFriendRankPattern, 2).size(), 1u);
  EXPECT_EQ(act(a, Wire::kOpFriendRemove, b), Wire::kSuccess);
  // With the friendship gone, removing it again finds nothing, so the first removal took effect.
  EXPECT_TRUE(StartsWith(act(a, Wire::kOpFriendRemove, b), Wire::kNotFound));
  // A block swallows the other's requests without telling them; unblocking lifts it.
  EXPECT_EQ(act(b, Wire::kOpFriendRefuseLock, a), Wire::kSuccess);
  // The sender gets the usual success text although the request is dropped. Only the empty list of
  // the receiver shows the block.
  EXPECT_EQ(act(a, Wire::kOpFriendAdd, b), Wire::kSuccess);
  EXPECT_TRUE(Captures(list(b), Wire::kReceivedPattern, 2).empty());
  EXPECT_EQ(act(b, Wire::kOpFriendUnlock, a), Wire::kSuccess);
  // The request is sent again after the unblocking and now reaches the receiver.
  EXPECT_EQ(act(a, Wire::kOpFriendAdd, b), Wire::kSuccess);
  EXPECT_EQ(Captures(list(b), Wire::kReceivedPattern, 2).size(), 1u);
  // The sample hero sees each state: two friends, one sent, one received request.
  std::string hero = list(Hero());
  // The vectors are compared whole, so the names must also come in this order. Changing the hero's
  // friends in another test would break these checks.
  EXPECT_EQ(Captures(hero, Wire::kFriendPattern, 2), (std::vector<std::string>{"Aria", "Bram"}));
  EXPECT_EQ(Captures(hero, Wire::kSentPattern, 2), std::vector<std::string>{">Cora"});
  EXPECT_EQ(Captures(hero, Wire::kReceivedPattern, 2), std::vector<std::string>{"<Dain"});
  // Rank entries cover pending requests too: 2 friends + 1 sent + 1 received = 4.
  EXPECT_EQ(Captures(hero, Wire::kFriendRankPattern, 2).size(), 4u);
}

TEST_F(ServerOperations, mail_is_listed_escaped_instant_mail_once_and_broadcast_to_everyone) {
  Player a = OnlineWorld::NewPlayer(port, "Ma");
  Player b = OnlineWorld::NewPlayer(port, "Mb");
  auto send = [&](const std::string& to, const std::string& text, int kind) {
    return Op(a, Wire::kPathMail, Wire::kOpMailSend,
              {{S(Wire::kKeyRecipient), to},
               {S(Wire::kKeyTextCode), text},
               {S(Wire::kKeyParameters), "1,2"},
               {S(Wire::kKeyKind), std::to_string(kind)}})
        .body;
  };
  // The text holds a semicolon, which is also what separates the fields of a mail line. Unescaped,
  // it would split the line into 7 fields where 6 are expected.
  EXPECT_EQ(send(b.display, "hello; friend", 1), Wire::kSuccess);
  EXPECT_EQ(send(b.display, "the arena opens", Wire::kInstantMailKind), Wire::kSuccess);
  // The broadcast has no named receiver but must still appear in the second player's list.
  EXPECT_EQ(send(std::string(Wire::kBroadcastRecipient), "to all", 2), Wire::kSuccess);
  EXPECT_TRUE(StartsWith(send("nobody_at_all", "x", 1), Wire::kNotFound));
  auto list = [&](const Player& p) {
    return Op(p, Wire::kPathMail, Wire::kOpMailList, {{S(Wire::kKeyMailSince), "0"}}).body;
  };
  std::string first = list(b);
  ASSERT_TRUE(StartsWith(first, Wire::kMailPrefix));
  auto lines = Captures(first, Wire::kMailPattern, 1);
  // The three mails that reached this player are the plain one, the instant one and the broadcast.
  // The mail to an unknown name left nothing behind.
  ASSERT_EQ(lines.size(), 3u) << first;
  auto fields = Split(lines[0], ';');
  ASSERT_EQ(fields.size(), 6u);
  // Of the six fields, the first is the mail's id, followed by the sender, the text and the
  // parameters; the last is the kind.
  EXPECT_EQ(fields[1], a.display);
  EXPECT_EQ(fields[2], "hello" + S(Wire::kMailEscape) + " friend");
  EXPECT_EQ(fields[3], "1,2");
  // The list keeps the order of sending, so the instant mail is the second line.
  EXPECT_EQ(Split(lines[1], ';')[5], std::to_string(Wire::kInstantMailKind));
  // The instant mail is gone from the next list; removing a mail takes it off too.
  auto second = Captures(list(b), Wire::kMailPattern, 1);
  ASSERT_EQ(second.size(), 2u);
  // The id comes from the first field of the remaining plain mail. Removing it takes the list from
  // 2 entries to 1, the broadcast.
  EXPECT_EQ(Op(b, Wire::kPathMail, Wire::kOpMailRemove, {{S(Wire::kKeyMailId), Split(second[0], ';')[0]}}).body,
            Wire::kSuccess);
  EXPECT_EQ(Captures(list(b), Wire::kMailPattern, 1).size(), 1u);
  // Another player cannot remove it.
  EXPECT_TRUE(
      StartsWith(Op(a, Wire::kPathMail, Wire::kOpMailRemove, {{S(Wire::kKeyMailId), Split(second[1], ';')[0]}}).body,
                 Wire::kNotFound));
  // The sample hero holds a game mail, a friend's message, an instant mail and a broadcast.
  std::string hero = Op(Hero(), Wire::kPathMail, Wire::kOpMailList, {{S(Wire::kKeyMailSince), "0"}}).body;
  std::set<std::string> kinds;
  // The kind is the last field of a line. A set is enough because the check asks which kinds occur
  // and not how often.
  for (const std::string& line : Captures(hero, Wire::kMailPattern, 1)) kinds.insert(Split(line, ';').back());
  EXPECT_TRUE(kinds.count("0") && kinds.count("1") && kinds.count("2")) << hero;
}

TEST_F(ServerOperations, feedback_pages_likes_and_length_limits) {
  Player p = OnlineWorld::NewPlayer(port, "Fb");
  // Page numbers start at 0, and the second number is the page size.
  auto page = [&](int number, int size) {
    return Get(port, Route(Wire::kPathFeedback),
               {{S(Wire::kKeyToken), p.token},
                {S(Wire::kKeyListFirst), std::to_string(number)},
                {S(Wire::kKeyListSecond), std::to_string(size)},
                {S(Wire::kKeyLanguage), "en"},
                {S(Wire::kKeyOp), S(Wire::kOpFeedbackList)}})
        .body;
  };
  std::string first = page(0, 10);
  ASSERT_TRUE(StartsWith(first, Wire::kFeedbackPrefix));
  auto likes = Captures(first, Wire::kFeedbackPattern, 2);
  ASSERT_EQ(likes.size(), 10u);
  // Read from the back, the like counts must rise, so the page is sorted by likes from most to
  // fewest. They are compared as numbers because as text "9" would come after "10".
  EXPECT_TRUE(
      std::is_sorted(likes.rbegin(), likes.rend(), [](auto& x, auto& y) { return std::stoi(x) < std::stoi(y); }));
  // Pages 0 and 1 take 20 of the 23 entries, which leaves 3 for page 2.
  EXPECT_EQ(Captures(page(2, 10), Wire::kFeedbackPattern, 1).size(), 3u);  // 23 sample entries in English
  // New entries go to Spanish, so the English pages counted above keep their 23 entries.
  auto post = [&](const std::string& text) {
    return Op(p, Wire::kPathFeedback, Wire::kOpFeedbackNew,
              {{S(Wire::kKeyFeedbackText), text}, {S(Wire::kKeyLanguage), "es"}, {S(Wire::kKeyVersion), "2760"}})
        .body;
  };
  // Nine characters are below the minimum length, and the entry is refused.
  EXPECT_TRUE(StartsWith(post("too short"), Wire::kFailure));
  EXPECT_EQ(post("Un comentario {largo} de ejemplo"), Wire::kSuccess);
  // A page size of 50 is large enough to find the new entry without turning pages.
  std::string spanish = Get(port, Route(Wire::kPathFeedback),
                            {{S(Wire::kKeyToken), p.token},
                             {S(Wire::kKeyListFirst), "0"},
                             {S(Wire::kKeyListSecond), "50"},
                             {S(Wire::kKeyLanguage), "es"},
                             {S(Wire::kKeyOp), S(Wire::kOpFeedbackList)}})
                            .body;
  auto texts = Captures(spanish, Wire::kFeedbackPattern, 3);
  ASSERT_FALSE(texts.empty());
  // Each brace is replaced by a space, so the stored text has two spaces on either side of
  // "largo".
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Un comentario  largo  de ejemplo"), texts.end()) << spanish;
  // This is the entry with the most likes. One more like keeps it at the top, so index 0 still
  // refers to it in the final check.
  std::string id = Captures(first, Wire::kFeedbackPattern, 1)[0];
  auto like = [&] {
    return Op(p, Wire::kPathFeedback, Wire::kOpFeedbackLike,
              {{S(Wire::kKeyFeedbackId), id}, {S(Wire::kKeyVersion), "2760"}})
        .body;
  };
  EXPECT_EQ(like(), Wire::kSuccess);
  EXPECT_EQ(like(), Wire::kSuccess);  // a second like of the same player counts once
  // Two likes were sent but the count rises by exactly one, although both were answered with
  // success.
  EXPECT_EQ(std::stoi(Captures(page(0, 10), Wire::kFeedbackPattern, 2)[0]), std::stoi(likes[0]) + 1);
}

TEST_F(ServerOperations, chat_rooms_per_language_answer_since_a_time) {
  Player p = OnlineWorld::NewPlayer(port, "Ch");
  Get(port, Route(Wire::kPathChat),
      {{S(Wire::kKeyToken), p.token},
       {S(Wire::kKeyOp), S(Wire::kOpChatSend)},
       {S(Wire::kKeyChannel), "it"},
       {S(Wire::kKeyChatText), "ciao <a tutti> | " + std::string(300, 'x')}});
  auto read = [&](const std::string& channel, const std::string& since) {
    return Op(p, Wire::kPathChat, Wire::kOpChatReceive,
              {{S(Wire::kKeyChannel), channel}, {S(Wire::kKeyChatSince), since}})
        .body;
  };
  std::string italian = read("it", "0");
  ASSERT_TRUE(StartsWith(italian, Wire::kChatPrefix));
  auto names = Captures(italian, Wire::kChatPattern, 1);
  auto texts = Captures(italian, Wire::kChatPattern, 3);
  ASSERT_FALSE(names.empty());
  // The newest message stands last, so back() finds the one just sent.
  EXPECT_EQ(names.back(), p.display);
  // An overlong message is cut to the limit and not refused.
  EXPECT_EQ(texts.back().size(), static_cast<size_t>(Wire::kChatMaxText));
  EXPECT_EQ(texts.back().find('<'), std::string::npos);
  std::string newest = Captures(italian, Wire::kChatPattern, 4).back();
  // The time of the newest message is passed back as the lower bound. An empty answer means that
  // the bound is exclusive, so a client that polls this way does not get the last message twice.
  EXPECT_TRUE(Captures(read("it", newest), Wire::kChatPattern, 1).empty());
  auto spanish = Captures(read("es", "0"), Wire::kChatPattern, 1);
  // The message went to the Italian room, so the Spanish room must not show the player.
  EXPECT_EQ(std::find(spanish.begin(), spanish.end(), p.display), spanish.end());
}

TEST_F(ServerOperations, save_times_public_data_tables_and_profiles) {
  Player p = OnlineWorld::NewPlayer(port, "So");
  // For a slot without a recorded save the reply is the bare prefix, with no time or digest after
  // it.
  EXPECT_EQ(Op(p, Wire::kPathSaveTime, Wire::kOpSaveTimeGet, {{S(Wire::kKeySlot), "2"}}).body, Wire::kSaveTimePrefix);
  EXPECT_EQ(
      Op(p, Wire::kPathSaveTime, Wire::kOpSaveTimeRecord, {{S(Wire::kKeySlot), "2"}, {S(Wire::kKeyDigest), "abc123"}})
          .body,
      Wire::kSuccess);
  auto time = Split(Op(p, Wire::kPathSaveTime, Wire::kOpSaveTimeGet, {{S(Wire::kKeySlot), "2"}}).body, ' ');
  ASSERT_EQ(time.size(), 3u);
  EXPECT_EQ(time[0], Wire::kSaveTimePrefix);
  // The server stamps the time itself. A minute of tolerance covers a slow machine.
  EXPECT_NEAR(std::stoll(time[1]), std::time(nullptr), 60);
  EXPECT_EQ(time[2], "abc123");
  EXPECT_EQ(Op(p, Wire::kPathSocial, Wire::kOpPublicGameData,
               {{S(Wire::kKeyPublicName), p.display}, {S(Wire::kKeyLevel), "17"}, {S(Wire::kKeyClasses), "4660"}})
                .body,
            Wire::kSuccess);
  // The table read back carries the values just written: level 17 in field 2 and classes 4660 in
  // field 5.
  auto table = Split(Op(p, Wire::kPathSocial, Wire::kOpPublicTable, {{S(Wire::kKeyTable), p.display}}).body,
                     Wire::kPublicTableSeparator);
  ASSERT_EQ(table.size(), 7u);
  std::string word = table[0];
  // The first field is compared without regard to case, so it is lowered before the check.
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(word, Wire::kPublicTableWord);
  EXPECT_EQ(table[1], p.display);
  EXPECT_EQ(table[2], "17");
  EXPECT_EQ(table[5], "4660");
  std::string profile =
      Get(port, Route(Wire::kPathFriends),
          {{S(Wire::kKeyToken), p.token}, {S(Wire::kKeyOp), S(Wire::kOpSocialDetailed)}, {S(Wire::kKeyPlayer), "Aria"}})
          .body;
  ASSERT_TRUE(StartsWith(profile, Wire::kSuccess));
  // The success text stands directly before the first field, so it is cut off before splitting.
  auto fields = Split(profile.substr(Wire::kSuccess.size()), Wire::kProfileSeparator);
  ASSERT_EQ(fields.size(), 10u) << profile;
  EXPECT_EQ(fields[9].size(), 66u);
  EXPECT_TRUE(StartsWith(Op(p, Wire::kPathSocial, Wire::kOpPublicTable, {{S(Wire::kKeyTable), "nobody_at_all"}}).body,
                         Wire::kNotFound));
  EXPECT_EQ(Op(p, Wire::kPathSocial, Wire::kOpDropOpponents, {{S(Wire::kKeyPlayer), p.display}}).body, Wire::kSuccess);
}

TEST_F(ServerOperations, server_files_hold_a_save_and_a_public_record_per_player) {
  Player p = OnlineWorld::NewPlayer(port, "Fi");
  Player friend_ = OnlineWorld::NewPlayer(port, "Fj");
  // The length is given because the text holds a zero byte: 4 + 1 + 9 = 14. Built from the literal
  // alone, the string would end after "save", and the test would miss a server that cuts at a
  // zero.
  std::string bytes("save\0with zero", 14);
  // The Post helper sends only URL-encoded forms, so the multipart upload needs a client of its
  // own.
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(5);
  for (std::string_view path : {Wire::kPathSaveFile, Wire::kPathPublicFile}) {
    std::string target =
        Route(path) + "?" +
        LocalServices::Query({{S(Wire::kKeyToken), p.token}, {S(Wire::kKeyOp), S(Wire::kOpFileUpload)}});
    httplib::MultipartFormDataItems items = {
        {S(Wire::kUploadField), bytes + S(path), "upload.bin", S(Wire::kUploadContentType)}};
    auto uploaded = client.Post(target.c_str(), items);
    // Reading the body of a failed result is not allowed, so a missing reply ends the test here.
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->body, Wire::kSuccess);
  }
  EXPECT_EQ(Op(p, Wire::kPathSaveFile, Wire::kOpFileDownload).body, bytes + S(Wire::kPathSaveFile));
  // A friend's public record by name; nobody else's save.
  auto record = Get(port, Route(Wire::kPathPublicFile),
                    {{S(Wire::kKeyToken), friend_.token},
                     {S(Wire::kKeyFriend), p.display},
                     {S(Wire::kKeyOp), S(Wire::kOpFileDownload)}});
  EXPECT_EQ(record.body, bytes + S(Wire::kPathPublicFile));
  // The second player has uploaded no save and gets nothing, although a save of the first player
  // exists on the server.
  EXPECT_TRUE(StartsWith(Op(friend_, Wire::kPathSaveFile, Wire::kOpFileDownload).body, Wire::kNotFound));
}

TEST_F(ServerOperations, ladder_ranks_opponents_and_battle_results_with_a_diary) {
  Player p = OnlineWorld::NewPlayer(port, "La");
  auto rank = Split(Arena(p, Wire::kOpRankData, {{S(Wire::kKeyArenaName), p.display}}).body, Wire::kFieldSeparator);
  // Without any battle the reply has no diary part, so splitting it by the field separator gives
  // exactly the 7 rank fields.
  ASSERT_EQ(rank.size(), 7u);
  EXPECT_EQ(rank[0], Wire::kSuccess);
  EXPECT_EQ(rank[5], "1");  // a new player starts at rank 1 with no points
  // The same request is refused with game version 2000 and accepted below with 2760; the other
  // parameters are equal.
  EXPECT_TRUE(StartsWith(Arena(p, Wire::kOpOpponents,
                               {{S(Wire::kKeyArenaLevel), "12"},
                                {S(Wire::kKeyArenaGameVersion), "2000"},
                                {S(Wire::kKeyArenaDataVersion), "1"}})
                             .body,
                         Wire::kOpponentsRefused));
  auto names = Split(Arena(p, Wire::kOpOpponents,
                           {{S(Wire::kKeyArenaLevel), "12"},
                            {S(Wire::kKeyArenaGameVersion), "2760"},
                            {S(Wire::kKeyArenaDataVersion), "1"}})
                         .body,
                     Wire::kFieldSeparator);
  ASSERT_EQ(names.size(), 5u);
  // The last field is a time in the future, in seconds since the epoch.
  EXPECT_GT(std::stoll(names[4]), std::time(nullptr));
  // Asking for new opponents straight after an offer is answered with the wait text.
  EXPECT_EQ(Arena(p, Wire::kOpResetOpponents, {{S(Wire::kKeyArenaLevel), "12"}}).body, Wire::kOpponentsWait);
  std::string challenger = Arena(p, Wire::kOpSelectOpponent, {{S(Wire::kKeyArenaIndex), "1"}}).body;
  std::smatch match;
  ASSERT_TRUE(std::regex_search(challenger, match, std::regex(std::string(Wire::kChallengerPattern)))) << challenger;
  // Indexes count from 0, while field 0 of the offer is the success text, so index 1 is the name
  // in field 2.
  EXPECT_EQ(match[1], names[2]);
  // The battle id ties the result below to this choice. It is kept because the result, the
  // repeated result and the diary are all checked against it.
  std::string battle = match[2];
  auto result = Post(port, Route(Wire::kPathArena),
                     {{S(Wire::kKeyClient), OnlineWorld::ClientId(p)},
                      {S(Wire::kKeyArenaOp), S(Wire::kOpBattleResult)},
                      {S(Wire::kKeyArenaBattle), battle}},
                     {{S(Wire::kFormResultWord), S(Wire::kResultWin)},
                      {S(Wire::kFormResultName), p.display},
                      {S(Wire::kFormResultOpponent), names[2]},
                      {S(Wire::kFormResultLevel), "12"}});
  auto fields = Split(result.body, Wire::kFieldSeparator);
  ASSERT_EQ(fields.size(), 10u) << result.body;
  EXPECT_EQ(fields[1], "3");  // kelvstones of a win
  // The win's points count at once; the reply names the points before it and places rank 1
  // between no rank before it and rank 2.
  const int64_t points = std::stoll(fields[3]);
  EXPECT_GE(points, 20);
  EXPECT_EQ(fields[7], "0");
  EXPECT_EQ(fields[4], "1");
  EXPECT_EQ(fields[5], "0");
  EXPECT_EQ(fields[6], "100");
  EXPECT_EQ(fields[8], "0");
  // A result counts once.
  EXPECT_TRUE(StartsWith(Post(port, Route(Wire::kPathArena),
                              {{S(Wire::kKeyClient), OnlineWorld::ClientId(p)},
                               {S(Wire::kKeyArenaOp), S(Wire::kOpBattleResult)},
                               {S(Wire::kKeyArenaBattle), battle}},
                              {{S(Wire::kFormResultWord), S(Wire::kResultWin)}})
                             .body,
                         Wire::kNotFound));
  std::string data = Arena(p, Wire::kOpRankData, {{S(Wire::kKeyArenaName), p.display}}).body;
  auto pieces = Split(data, Wire::kDiarySeparator);
  // One separator gives two pieces: the rank fields and a single diary entry for the one battle.
  ASSERT_EQ(pieces.size(), 2u) << data;
  // The points in the rank data equal those of the battle reply, so both come from the same total.
  EXPECT_EQ(Split(pieces[0], Wire::kFieldSeparator)[1], std::to_string(points));
  EXPECT_EQ(Split(pieces[0], Wire::kFieldSeparator)[2], "0");
  auto diary = Split(pieces[1], Wire::kFieldSeparator);
  ASSERT_EQ(diary.size(), 7u);
  // A diary entry begins with the battle id, so it can be traced back to the result that made it.
  EXPECT_EQ(diary[0], battle);
  EXPECT_EQ(diary[1], p.display);
  EXPECT_EQ(diary[3], "0");
  EXPECT_EQ(Arena(p, Wire::kOpAddPoints, {{S(Wire::kKeyArenaName), p.display}}).body,
            S(Wire::kSuccess) + "-" + std::to_string(points));
  // Pages: around the player, from a start, and of one ladder.
  std::string around =
      Arena(p, Wire::kOpLadderPage,
            {{S(Wire::kKeyArenaName), p.display}, {S(Wire::kKeyArenaStart), "-1"}, {S(Wire::kKeyArenaCount), "12"}})
          .body;
  auto entries = Split(around, Wire::kLadderEntrySeparator);
  EXPECT_LE(entries.size(), 12u);
  // The commas on both sides keep a name such as "La5" from matching inside "La50".
  EXPECT_NE(around.find("," + p.display + ","), std::string::npos);
  // The result's last number is the player's place in the ladder, as the ladder lists it.
  std::string place;
  for (const std::string& entry : entries)
    if (auto parts = Split(entry, Wire::kLadderFieldSeparator); parts.size() > 1 && parts[1] == p.display)
      place = parts[0];
  EXPECT_EQ(fields[9], place) << around;
  auto top = Split(
      Arena(p, Wire::kOpLadderPage,
            {{S(Wire::kKeyArenaName), p.display}, {S(Wire::kKeyArenaStart), "0"}, {S(Wire::kKeyArenaCount), "12"}})
          .body,
      Wire::kLadderEntrySeparator);
  // Places count from 1 although the start counts from 0, so the page from start 0 opens with
  // place 1.
  EXPECT_EQ(Split(top[0], Wire::kLadderFieldSeparator)[0], "1");
  EXPECT_EQ(Split(top[0], Wire::kLadderFieldSeparator).size(), 4u);
  std::string ladder = Arena(p, Wire::kOpLadderPageOf,
                             {{S(Wire::kKeyArenaLadder), "1"},
                              {S(Wire::kKeyArenaName), p.display},
                              {S(Wire::kKeyArenaStart), "0"},
                              {S(Wire::kKeyArenaCount), "50"}})
                           .body;
  for (const std::string& entry : Split(ladder, Wire::kLadderEntrySeparator)) {
    // The last of the four fields is the number of the ladder. Each entry must carry the ladder
    // that was asked for.
    EXPECT_EQ(Split(entry, Wire::kLadderFieldSeparator)[3], "1") << ladder;
  }
  // A problematic battle is dropped once; the completion summary is taken.
  std::smatch again;
  // The first battle is used up, so a new set of opponents and a new choice are needed to have an
  // open battle to drop.
  Arena(p, Wire::kOpResetOpponents, {{S(Wire::kKeyArenaLevel), "12"}});
  Arena(
      p, Wire::kOpOpponents,
      {{S(Wire::kKeyArenaLevel), "12"}, {S(Wire::kKeyArenaGameVersion), "2760"}, {S(Wire::kKeyArenaDataVersion), "1"}});
  std::string next = Arena(p, Wire::kOpSelectOpponent, {{S(Wire::kKeyArenaIndex), "0"}}).body;
  ASSERT_TRUE(std::regex_search(next, again, std::regex(std::string(Wire::kChallengerPattern)))) << next;
  // Dropping goes through the social path with the player's token, while the battle was opened
  // through the ladder with the client identifier.
  EXPECT_EQ(Op(p, Wire::kPathSocial, Wire::kOpDropBattle, {{S(Wire::kKeyBattle), again[2]}}).body, Wire::kSuccess);
  // The second attempt finds nothing, just as a second result does.
  EXPECT_TRUE(StartsWith(Op(p, Wire::kPathSocial, Wire::kOpDropBattle, {{S(Wire::kKeyBattle), again[2]}}).body,
                         Wire::kNotFound));
  // The completion summary has a path of its own but names the player by the client identifier, as
  // the ladder does.
  EXPECT_EQ(Get(port, Route(Wire::kPathCompletion),
                {{S(Wire::kKeyClient), OnlineWorld::ClientId(p)},
                 {S(Wire::kKeyArenaOp), S(Wire::kOpCompletion)},
                 {S(Wire::kKeyArenaPercent), "42"},
                 {S(Wire::kKeyArenaName), p.display},
                 {S(Wire::kKeyArenaPlatform), "1"},
                 {S(Wire::kKeyArenaFlags), "1100"}})
                .body,
            Wire::kSuccess);
}

TEST_F(ServerOperations, the_ladder_acts_only_for_the_logged_in_owner_of_the_client_and_takes_each_offer_once) {
  Player p = OnlineWorld::NewPlayer(port, "Lo");
  Player victim = OnlineWorld::NewPlayer(port, "Lv");
  // The level and both versions are valid, so a refusal of a request that carries them has to come
  // from the client.
  const LocalServices::Pairs versioned = {
      {S(Wire::kKeyArenaLevel), "12"}, {S(Wire::kKeyArenaGameVersion), "2760"}, {S(Wire::kKeyArenaDataVersion), "1"}};
  // Unlike Arena, this takes the client identifier as plain text, so a request can come from a
  // device that belongs to no player.
  auto as = [&](const std::string& client, std::string_view op, LocalServices::Pairs rest) {
    LocalServices::Pairs query = {{S(Wire::kKeyClient), client}, {S(Wire::kKeyArenaOp), S(op)}};
    query.insert(query.end(), rest.begin(), rest.end());
    return Get(port, Route(Wire::kPathArena), query).body;
  };
  // A device that never logged in, or one that names another player, acts for nobody.
  for (const auto& [client, rest] : std::vector<std::pair<std::string, LocalServices::Pairs>>{
           {"device-stranger", versioned}, {OnlineWorld::ClientId(p), {{S(Wire::kKeyArenaName), victim.display}}}}) {
    SCOPED_TRACE(client);
    EXPECT_TRUE(StartsWith(as(client, Wire::kOpOpponents, rest), Wire::kCredentialsError));
    EXPECT_TRUE(StartsWith(as(client, Wire::kOpAddPoints, {{S(Wire::kKeyArenaName), victim.display}}),
                           Wire::kNotFound));
    // Only the absence of success is required here; the kind of refusal is left open.
    EXPECT_FALSE(StartsWith(Get(port, Route(Wire::kPathCompletion),
                                {{S(Wire::kKeyClient), client},
                                 {S(Wire::kKeyArenaOp), S(Wire::kOpCompletion)},
                                 {S(Wire::kKeyArenaPercent), "99"},
                                 {S(Wire::kKeyArenaName), victim.display},
                                 {S(Wire::kKeyArenaFlags), "1"}})
                                .body,
                            Wire::kSuccess));
  }
  // One set of opponents chosen five times is one battle: only the last choice can be reported.
  ASSERT_TRUE(StartsWith(Arena(p, Wire::kOpOpponents, versioned).body, Wire::kSuccess));
  std::vector<std::string> battles;
  for (int i = 0; i < 5; ++i) {
    std::smatch match;
    // The same index is chosen each time, and each choice gives a battle id that is kept for the
    // reports.
    std::string challenger = Arena(p, Wire::kOpSelectOpponent, {{S(Wire::kKeyArenaIndex), "0"}}).body;
    ASSERT_TRUE(std::regex_search(challenger, match, std::regex(std::string(Wire::kChallengerPattern)))) << challenger;
    battles.push_back(match[2]);
    EXPECT_GE(battles.back().size(), 32u) << "a long, random offer id";
  }
  auto report = [&](const std::string& battle) {
    return Post(port, Route(Wire::kPathArena),
                {{S(Wire::kKeyClient), OnlineWorld::ClientId(p)},
                 {S(Wire::kKeyArenaOp), S(Wire::kOpBattleResult)},
                 {S(Wire::kKeyArenaBattle), battle}},
                {{S(Wire::kFormResultWord), S(Wire::kResultWin)}, {S(Wire::kFormResultName), p.display}})
        .body;
  };
  int accepted = 0;
  // All five ids are reported in the order of the choices, and the number of accepted ones must be
  // exactly one. Without that rule one set of opponents would bring five wins.
  for (const std::string& battle : battles) accepted += StartsWith(report(battle), Wire::kSuccess) ? 1 : 0;
  EXPECT_EQ(accepted, 1);
  EXPECT_TRUE(StartsWith(report(battles.back()), Wire::kNotFound)) << "reported once";
  // After the log-in's end, the client acts for nobody.
  Op(p, Wire::kPathAccount, Wire::kOpLogout);
  EXPECT_TRUE(StartsWith(Arena(p, Wire::kOpOpponents, versioned).body, Wire::kCredentialsError));
}

TEST_F(ServerOperations, sample_world_has_a_ladder_season_change_log_and_content_version) {
  std::string info = Get(port, Route(Wire::kPathLadderInfo), {}).body;
  ASSERT_TRUE(StartsWith(info, Wire::kSuccess));
  // The success text is followed directly by four fields with commas between them.
  auto fields = Split(info.substr(Wire::kSuccess.size()), ',');
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_GE(std::stoi(fields[2]), 24);
  // The last field is the season's time in seconds since the epoch and must lie ahead.
  EXPECT_GT(std::stoll(fields[3]), std::time(nullptr));
  // The hero's rank data carries the seeded diary.
  Player hero = Hero();
  // The hero's log-in has to work first, because the ladder answers only for a client that is
  // logged in.
  ASSERT_FALSE(hero.token.empty());
  auto pieces = Split(Arena(hero, Wire::kOpRankData, {{S(Wire::kKeyArenaName), "Hero"}}).body, Wire::kDiarySeparator);
  // The first piece is the rank data, so five pieces mean at least four diary entries.
  EXPECT_GE(pieces.size(), 5u);
  // The change log: newest first, the newest id in front, only entries after the last one seen.
  auto log = [&](const std::string& language, const std::string& last) {
    return Get(port, Route(Wire::kPathChangeLog),
               {{S(Wire::kKeyChangeLogPage), "0"},
                {S(Wire::kKeyChangeLogLanguage), language},
                {S(Wire::kKeyChangeLogLast), last}})
        .body;
  };
  std::string all = log("1", "0");
  ASSERT_TRUE(StartsWith(all, Wire::kChangeLogHeader));
  std::smatch match;
  // The first group is the newest id. The match points into the full reply, which therefore has to
  // stay alive until the id is used below.
  ASSERT_TRUE(std::regex_search(all, match, std::regex(std::string(Wire::kChangeLogIdPattern))));
  auto entries = Split(all.substr(Wire::kChangeLogHeader.size()), '\n');
  // With the header removed, splitting at line breaks gives four pieces.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(Split(entries[0], '#').size(), 3u);
  // Passing the newest id back leaves no newer entry, and the reply is the header alone. An id of
  // 0, as above, brings the whole page.
  EXPECT_EQ(log("1", match[1]), Wire::kChangeLogHeader);
  // The content version, per content set.
  EXPECT_EQ(Get(port, Route(Wire::kPathContentVersion), {{S(Wire::kKeyContentSet), "main"}}).body, "3");
  // A content set that does not exist is reported as not found and does not fall back to the
  // version of another set.
  EXPECT_TRUE(StartsWith(Get(port, Route(Wire::kPathContentVersion), {{S(Wire::kKeyContentSet), "other"}}).body,
                         Wire::kNotFound));
}

}  // namespace ServerOperationsTest
