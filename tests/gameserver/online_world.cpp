/*
 * Keeps one pair of servers for the whole test program and makes fresh players on demand. The
 * first call of Shared starts the storage emulator and then the game server, which is told the
 * emulator's port; later calls return the same pair. NewPlayer runs the chain of registration,
 * account data and log-in, where each step needs what the one before it gave.
 */
#include "online_world.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <regex>

#include "online/wire_protocol.h"

namespace OnlineWorld {

Services::~Services() {
  // Both processes end before their folders go, so neither can write into a folder while it is
  // being removed. The error_code form keeps remove_all from throwing a filesystem error out of
  // the destructor.
  server.process.Stop();
  blobs.process.Stop();
  std::error_code ignored;
  if (!server.dir.empty()) std::filesystem::remove_all(server.dir, ignored);
  if (!blobs.dir.empty()) std::filesystem::remove_all(blobs.dir, ignored);
}

Services& Shared() {
  static Services services;
  static std::once_flag started;
  std::call_once(started, [] {
    services.blobs = LocalServices::StartBlobStore();
    // The sample game's build writes the sample players' public records into the content root.
    std::vector<std::string> args = {"--time-scale",
                                     std::to_string(kTimeScale),
                                     "--pbkdf2-iterations",
                                     "2000",
                                     "--seed",
                                     "--records",
                                     std::string(RPG_BINARY_DIR) + "/content/public_records"};
    // If the emulator did not start, the game server runs without the blob option.
    if (services.blobs.port > 0) {
      args.push_back("--blob-port");
      args.push_back(std::to_string(services.blobs.port));
    }
    services.server = LocalServices::StartGameServer(args);
  });
  return services;
}

Player NewPlayer(int port, const std::string& prefix) {
  static std::atomic<int> counter{0};
  using LocalServices::Get;
  using LocalServices::Route;
  using LocalServices::S;
  Player player;
  // The counter is shared by all prefixes, so names differ within the program, such as Jo0 and
  // then La1.
  player.display = prefix + std::to_string(counter++);
  // As long as the codes a device picks.
  std::string code = "code" + std::to_string(1000000000000 + counter * 7919);
  Get(port, Route(Wire::kPathRegistration),
      {{S(Wire::kKeyOp), S(Wire::kOpRegister)},
       {S(Wire::kKeyCode), code},
       {S(Wire::kKeyPlayer), player.display},
       {S(Wire::kKeyEmail), player.display + "@example.invalid"}});
  auto data = Get(port, Route(Wire::kPathAccount),
                  {{S(Wire::kKeyOp), S(Wire::kOpRegistrationData)}, {S(Wire::kKeyCode), code}});
  std::smatch match;
  std::string lower = data.body;
  std::regex pattern(std::string(Wire::kRegistrationPattern), std::regex::icase);
  // The reply is searched as received, and the icase flag covers differences in case. Without a
  // match the user and password stay empty.
  if (std::regex_search(lower, match, pattern)) {
    player.user = match[1];
    player.password = match[2];
  }
  // The client identifier is built from the user name, so this must follow the parsing above. A
  // log-in without a match leaves the token empty for the caller to check.
  auto login = LocalServices::Post(port, Route(Wire::kPathAccount), {{S(Wire::kKeyOp), S(Wire::kOpLogin)}},
                                   {{S(Wire::kKeyUser), player.user},
                                    {S(Wire::kKeyPassword), player.password},
                                    {S(Wire::kKeyClient), ClientId(player)}});
  if (std::regex_search(login.body, match, std::regex(std::string(Wire::kLoginPattern)))) player.token = match[2];
  return player;
}

}  // namespace OnlineWorld
