// What the server keeps of passwords and tokens, and how long a token lasts.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>
#include <vector>

#include "game_server.h"
#include "local_services.h"
#include "online/wire_protocol.h"
#include "server_crypto.h"

namespace AccountSecurityTest {

using LocalServices::Get;
using LocalServices::Post;
using LocalServices::Route;
using LocalServices::S;

// Checks what the game server does with passwords, login tokens and registration codes. One test
// runs the server in process and reads the account rows from its store; the others start it as a
// separate process and talk HTTP to it. There the steps build on each other: a code is registered,
// redeeming it yields a user name and password, and logging in with those yields the token that
// later requests carry. Posting to /_control/advance moves the server's clock, so lifetimes run
// out without waiting. What was logged is read from log.txt in the server's directory.
TEST(AccountSecurity, passwords_are_kept_salted_and_hashed_never_in_the_clear) {
  GameServerOptions options;
  // The low count keeps hashing quick. It also appears in the stored prefix checked below, so the
  // two numbers must change together.
  options.pbkdf2_iterations = 1000;
  GameServer server(options);
  // Both accounts get the same password, so a difference between their rows cannot come from the
  // password.
  ASSERT_TRUE(server.CreateAccount("ann", "Ann", "", "HUNTER2"));
  ASSERT_TRUE(server.CreateAccount("bob", "Bob", "", "HUNTER2"));
  auto rows = server.store().Query("SELECT password FROM accounts ORDER BY user");
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    // With position 0, rfind looks at the start of the text only, so this is a starts-with check;
    // the same idiom is used throughout.
    EXPECT_EQ(row[0].rfind("pbkdf2-sha256$1000$", 0), 0u) << row[0];
    EXPECT_EQ(row[0].find("HUNTER2"), std::string::npos);
    EXPECT_TRUE(ServerCrypto::VerifyPassword("HUNTER2", row[0]));
    EXPECT_FALSE(ServerCrypto::VerifyPassword("HUNTER3", row[0]));
  }
  EXPECT_NE(rows[0][0], rows[1][0]);  // each with its own salt
  // A stored value that is not in the hashed form must fail to verify.
  EXPECT_FALSE(ServerCrypto::VerifyPassword("", "plain"));
}

TEST(AccountSecurity, tokens_expire_and_are_kept_only_as_digests) {
  // The 600 seconds set the steps below: 590 stays just inside the lifetime, and 20 more passes
  // it.
  auto server = LocalServices::StartGameServer({"--token-seconds", "600", "--pbkdf2-iterations", "1000"});
  ASSERT_GT(server.port, 0);
  int port = server.port;
  std::string code = "7777777777777777";
  Get(port, Route(Wire::kPathRegistration),
      {{S(Wire::kKeyOp), S(Wire::kOpRegister)},
       {S(Wire::kKeyCode), code},
       {S(Wire::kKeyPlayer), "Tess"},
       {S(Wire::kKeyEmail), ""}});
  std::smatch match;
  std::string data =
      Get(port, Route(Wire::kPathAccount), {{S(Wire::kKeyOp), S(Wire::kOpRegistrationData)}, {S(Wire::kKeyCode), code}})
          .body;
  // The password comes from the server, so it can only be learnt from this reply. ASSERT stops the
  // test here, as nothing after it works without a match.
  ASSERT_TRUE(std::regex_search(data, match, std::regex(S(Wire::kRegistrationPattern), std::regex::icase))) << data;
  // Copied out, because match only points into data and is filled again by the login below.
  std::string password = match[2];
  // The code is spent.
  EXPECT_EQ(
      Get(port, Route(Wire::kPathAccount), {{S(Wire::kKeyOp), S(Wire::kOpRegistrationData)}, {S(Wire::kKeyCode), code}})
          .body.rfind(Wire::kNotFound, 0),
      0u);
  // Registered as "Tess", the player logs in as "tess".
  std::string login = Post(port, Route(Wire::kPathAccount), {{S(Wire::kKeyOp), S(Wire::kOpLogin)}},
                           {{S(Wire::kKeyUser), "tess"}, {S(Wire::kKeyPassword), password}})
                          .body;
  ASSERT_TRUE(std::regex_search(login, match, std::regex(S(Wire::kLoginPattern)))) << login;
  std::string token = match[2];
  // The third group is the expiry in Unix seconds; the 30 allow for time passing between the login
  // and this check.
  EXPECT_NEAR(std::stoll(match[3]), std::time(nullptr) + 600, 30);
  // Makes one request that needs the token. Nothing was saved in slot 1, so a valid token gets the
  // bare prefix and an expired one the credentials error.
  auto saved = [&] {
    return Get(port, Route(Wire::kPathSaveTime),
               {{S(Wire::kKeyToken), token}, {S(Wire::kKeyOp), S(Wire::kOpSaveTimeGet)}, {S(Wire::kKeySlot), "1"}})
        .body;
  };
  EXPECT_EQ(saved(), Wire::kSaveTimePrefix);
  // The server's clock also runs on in real time, which a loaded machine stretches: ten seconds of
  // slack on either side of the lifetime.
  Post(port, "/_control/advance", {{"seconds", "590"}}, {});
  EXPECT_EQ(saved(), Wire::kSaveTimePrefix);
  // Advances add up: 590 + 20 = 610 seconds, past the 600.
  Post(port, "/_control/advance", {{"seconds", "20"}}, {});
  EXPECT_EQ(saved().rfind(Wire::kCredentialsError, 0), 0u);
  // Neither the password nor the token reached the server's log.
  server.process.Stop();
  std::ifstream log(server.dir + "/log.txt");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find(password), std::string::npos);
  EXPECT_EQ(text.find(token), std::string::npos);
  std::filesystem::remove_all(server.dir);
}

// The registration codes: who may ask for one, how long and how often one can be redeemed, and what
// the journal keeps of them.
class RegistrationCodes : public ::testing::Test {
 protected:
  // Every test gets its own server, since the reset and redeem limits, the codes and the log would
  // otherwise carry over from one test to the next.
  void SetUp() override {
    server = LocalServices::StartGameServer({"--code-seconds", "60", "--pbkdf2-iterations", "1000"});
    ASSERT_GT(server.port, 0);
  }
  // The process is stopped before its directory goes, because it writes its log there.
  void TearDown() override {
    server.process.Stop();
    std::filesystem::remove_all(server.dir);
  }
  std::string Register(const std::string& name, const std::string& code) {
    return Get(server.port, Route(Wire::kPathRegistration),
               {{S(Wire::kKeyOp), S(Wire::kOpRegister)},
                {S(Wire::kKeyCode), code},
                {S(Wire::kKeyPlayer), name},
                {S(Wire::kKeyEmail), ""}})
        .body;
  }
  // A live code is used up by this call. A wrong one counts towards the limit on the caller, so
  // extra calls can change later results in a test.
  std::string Redeem(const std::string& code) {
    return Get(server.port, Route(Wire::kPathAccount),
               {{S(Wire::kKeyOp), S(Wire::kOpRegistrationData)}, {S(Wire::kKeyCode), code}})
        .body;
  }
  // Looks for the credentials themselves, so any kind of refusal counts as not redeemed.
  static bool Redeemed(const std::string& reply) {
    return std::regex_search(reply, std::regex(S(Wire::kRegistrationPattern), std::regex::icase));
  }
  // Registers, redeems and logs in; the token.
  std::string NewPlayer(const std::string& name, const std::string& code) {
    EXPECT_EQ(Register(name, code), Wire::kSuccess);
    std::smatch match;
    std::string data = Redeem(code);
    if (!std::regex_search(data, match, std::regex(S(Wire::kRegistrationPattern), std::regex::icase))) {
      // ASSERT macros need a function returning void, so the failure is recorded by hand and an
      // empty token returned for the caller to check.
      ADD_FAILURE() << data;
      return "";
    }
    std::string user = match[1];
    std::string password = match[2];
    std::string login = Post(server.port, Route(Wire::kPathAccount), {{S(Wire::kKeyOp), S(Wire::kOpLogin)}},
                             {{S(Wire::kKeyUser), user}, {S(Wire::kKeyPassword), password}})
                            .body;
    EXPECT_TRUE(std::regex_search(login, match, std::regex(S(Wire::kLoginPattern)))) << login;
    // If the login did not match, this group is empty and so is the token returned.
    return match[2];
  }
  std::string Reset(const std::string& token, const std::string& user) {
    LocalServices::Pairs query = {{S(Wire::kKeyOp), S(Wire::kOpResetPassword)}, {S(Wire::kKeyUser), user}};
    // An empty token leaves the parameter out altogether, which sets a request without a login
    // apart from one with a made-up token.
    if (!token.empty()) query.insert(query.begin(), {S(Wire::kKeyToken), token});
    return Get(server.port, Route(Wire::kPathAccount), query).body;
  }
  // The codes the resets issued, from the server's console (standing in for the mail).
  std::vector<std::string> ConsoleCodes() {
    std::ifstream log(server.dir + "/log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    std::vector<std::string> codes;
    // The group takes everything up to the next white space. Codes come out in log order, so the
    // oldest is first.
    const std::regex code("registration code (\\S+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator(); ++it)
      codes.push_back((*it)[1]);
    return codes;
  }
  static bool Starts(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }
  LocalServices::GameServerProcess server;
};

TEST_F(RegistrationCodes, a_reset_needs_the_owners_login_issues_one_live_code_and_is_limited) {
  const std::string victim = NewPlayer("Vic", "vvvvvvvvvvvvvvvvvvvv1");
  const std::string thief = NewPlayer("Thief", "tttttttttttttttttttt1");
  // An empty token would turn the owner's resets below into requests without a login.
  ASSERT_FALSE(victim.empty());
  ASSERT_FALSE(thief.empty());
  EXPECT_TRUE(Starts(Reset("", "vic"), Wire::kCredentialsError)) << "no login";
  EXPECT_TRUE(Starts(Reset("0123456789abcdef0123456789abcdef", "vic"), Wire::kCredentialsError)) << "a made-up token";
  EXPECT_TRUE(Starts(Reset(thief, "vic"), Wire::kCredentialsError)) << "another player's login";
  // The refused requests must not have issued a code either.
  EXPECT_TRUE(ConsoleCodes().empty());
  // The owner may, a few times an hour; each code replaces the one before.
  for (int i = 0; i < 3; ++i) EXPECT_NE(Reset(victim, "vic").find(Wire::kSuccess), std::string::npos) << i;
  // The login is right this time, so the reply is the general failure and not the credentials
  // error.
  const std::string fourth = Reset(victim, "vic");
  EXPECT_TRUE(Starts(fourth, Wire::kFailure)) << fourth;
  std::vector<std::string> codes;
  // Log lines may reach the file after the reply, so it is read again every 100 ms, for about five
  // seconds at most.
  for (int wait = 0; wait < 50 && codes.size() < 3; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    codes = ConsoleCodes();
  }
  // Exactly three: the fourth request issued none, and the indexes below are valid.
  ASSERT_EQ(codes.size(), 3u);
  for (const std::string& code : codes) EXPECT_GE(code.size(), 32u) << code;
  EXPECT_FALSE(Redeemed(Redeem(codes[0]))) << "an earlier code is dead";
  EXPECT_TRUE(Redeemed(Redeem(codes[2])));
  EXPECT_FALSE(Redeemed(Redeem(codes[2]))) << "a code is redeemed once";
}

TEST_F(RegistrationCodes, codes_expire_guessing_is_turned_away_and_the_journal_masks_them) {
  EXPECT_TRUE(Starts(Register("Shorty", "12345"), Wire::kFailure)) << "a short code";
  EXPECT_TRUE(Starts(Register("Under_score", "uuuuuuuuuuuuuuuuuuuu1"), Wire::kFailure)) << "a name with the separator";
  // ASSERT, because a code that was never accepted could not be redeemed either, and the expiry
  // check would then prove nothing.
  ASSERT_EQ(Register("Late", "llllllllllllllllllll1"), Wire::kSuccess);
  Post(server.port, "/_control/advance", {{"seconds", "61"}}, {});
  EXPECT_FALSE(Redeemed(Redeem("llllllllllllllllllll1"))) << "past its lifetime";
  // Registered after the clock moved, so this code is still live when it is refused below; the
  // limit is the reason, not its age.
  ASSERT_EQ(Register("Fresh", "ffffffffffffffffffff1"), Wire::kSuccess);
  // Twenty wrong codes from one caller (the late one and nineteen guesses), and even a right code is
  // refused to it for a while.
  for (int i = 0; i < 19; ++i) EXPECT_TRUE(Starts(Redeem("guess" + std::to_string(i)), Wire::kNotFound)) << i;
  // The general failure, where an unknown code gets kNotFound, shows that the caller was turned
  // away.
  const std::string refused = Redeem("ffffffffffffffffffff1");
  EXPECT_TRUE(Starts(refused, Wire::kFailure)) << refused;
  // An hour and a second is also far beyond the code's 60 seconds, so it stays dead even if the
  // caller is heard again.
  Post(server.port, "/_control/advance", {{"seconds", "3601"}}, {});
  EXPECT_FALSE(Redeemed(Redeem("ffffffffffffffffffff1"))) << "expired while the caller waited";
  const std::string journal = Get(server.port, "/_control/journal", {}).body;
  for (const char* code : {"llllllllllllllllllll1", "ffffffffffffffffffff1", "guess3"})
    EXPECT_EQ(journal.find(code), std::string::npos) << code;
  // The masked form must be present, or an empty journal would pass the checks above.
  EXPECT_NE(journal.find("code=***"), std::string::npos) << journal;
}

}  // namespace AccountSecurityTest
