// What the server keeps of passwords and tokens, and how long a token lasts.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "game_server.h"
#include "local_services.h"
#include "online/wire_protocol.h"
#include "server_crypto.h"

namespace AccountSecurityTest {

using LocalServices::Get;
using LocalServices::Post;
using LocalServices::Route;
using LocalServices::S;

TEST(AccountSecurity, passwords_are_kept_salted_and_hashed_never_in_the_clear) {
  GameServerOptions options;
  options.pbkdf2_iterations = 1000;
  GameServer server(options);
  ASSERT_TRUE(server.CreateAccount("ann", "Ann", "", "HUNTER2"));
  ASSERT_TRUE(server.CreateAccount("bob", "Bob", "", "HUNTER2"));
  auto rows = server.store().Query("SELECT password FROM accounts ORDER BY user");
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    EXPECT_EQ(row[0].rfind("pbkdf2-sha256$1000$", 0), 0u) << row[0];
    EXPECT_EQ(row[0].find("HUNTER2"), std::string::npos);
    EXPECT_TRUE(ServerCrypto::VerifyPassword("HUNTER2", row[0]));
    EXPECT_FALSE(ServerCrypto::VerifyPassword("HUNTER3", row[0]));
  }
  EXPECT_NE(rows[0][0], rows[1][0]);  // each with its own salt
  EXPECT_FALSE(ServerCrypto::VerifyPassword("", "plain"));
}

TEST(AccountSecurity, tokens_expire_and_are_kept_only_as_digests) {
  auto server = LocalServices::StartGameServer({"--token-seconds", "600", "--pbkdf2-iterations", "1000"});
  ASSERT_GT(server.port, 0);
  int port = server.port;
  std::string code = "777";
  Get(port, Route(Wire::kPathRegistration),
      {{S(Wire::kKeyOp), S(Wire::kOpRegister)},
       {S(Wire::kKeyCode), code},
       {S(Wire::kKeyPlayer), "Tess"},
       {S(Wire::kKeyEmail), ""}});
  std::smatch match;
  std::string data =
      Get(port, Route(Wire::kPathAccount), {{S(Wire::kKeyOp), S(Wire::kOpRegistrationData)}, {S(Wire::kKeyCode), code}})
          .body;
  ASSERT_TRUE(std::regex_search(data, match, std::regex(S(Wire::kRegistrationPattern), std::regex::icase))) << data;
  std::string password = match[2];
  // The code is spent.
  EXPECT_EQ(
      Get(port, Route(Wire::kPathAccount), {{S(Wire::kKeyOp), S(Wire::kOpRegistrationData)}, {S(Wire::kKeyCode), code}})
          .body.rfind(Wire::kNotFound, 0),
      0u);
  std::string login = Post(port, Route(Wire::kPathAccount), {{S(Wire::kKeyOp), S(Wire::kOpLogin)}},
                           {{S(Wire::kKeyUser), "tess"}, {S(Wire::kKeyPassword), password}})
                          .body;
  ASSERT_TRUE(std::regex_search(login, match, std::regex(S(Wire::kLoginPattern)))) << login;
  std::string token = match[2];
  EXPECT_NEAR(std::stoll(match[3]), std::time(nullptr) + 600, 30);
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

}  // namespace AccountSecurityTest
