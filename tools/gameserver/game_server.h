#pragma once
// The local game server: every game-server operation over HTTP/1.1 on the loopback address, with
// SQLite storage, a journal of the raw requests and per-route fault injection for tests, and the
// authorisation endpoint that signs blob-storage requests with the storage key.
//
// The operations are grouped by subject over several sources: game_server.cpp (the frame: routes,
// journal, faults), server_accounts.cpp, server_social.cpp, server_ladder.cpp, server_blobs.cpp.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "online/wire_protocol.h"
#include "server_store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

struct GameServerOptions {
  std::string database = ":memory:";
  int port = 0;  // 0: any free port
  // Injected delays are multiplied by this, so a test of "past 6 seconds" waits a fraction of that.
  double time_scale = 1.0;
  int64_t token_seconds = 24 * 3600;
  // How long a registration code (of a registration or a password reset) can be redeemed.
  int64_t code_seconds = 3600;
  int pbkdf2_iterations = 50000;
  // The /_control routes (journal, faults, clock) that tests use.
  bool control = false;
  // The storage account whose key signs blob requests: by default the emulator's development account.
  std::string storage_account = std::string(Wire::kLocalStorageAccount);
  std::string storage_key = "Eby8vdM02xNOcqFlqUwJPLlmEtlCDXJ1OUzFT50uSRZ6IFsuFq2UVErCz4I6tq/K1SZFPTOtr/KBHBeksoGMGw==";
};

class GameServer {
 public:
  struct Account {
    int64_t id = 0;
    std::string user;
    std::string display;
  };
  // One parsed request: its parameters, query and form alike.
  struct Call {
    const httplib::Request& request;
    std::string Param(std::string_view key) const;
    bool Has(std::string_view key) const;
    // The parameter as an integer, or `fallback` when it is missing or not a number.
    int64_t Int(std::string_view key, int64_t fallback) const;
    // The content of a multipart form's file field.
    std::optional<std::string> File(std::string_view field) const;
  };
  using Handler = std::function<std::string(GameServer&, const Call&)>;

  struct JournalEntry {
    std::string method;
    std::string target;  // path and query as received, secrets masked
    std::string body;    // as received, secrets masked
  };
  enum class FaultKind { kDelay6, kDelay12, kDelay30, kError500, kTruncate, kMalformed, kRefuse, kHuge };
  struct Fault {
    FaultKind kind = FaultKind::kError500;
    int remaining = 0;  // requests still affected; 0 = until cleared
    std::string text;   // the refusal literal; of a huge reply, its first bytes
    int64_t size = 0;   // the length of a huge reply
    char fill = 'x';    // what a huge reply is filled with after its text
  };

  explicit GameServer(GameServerOptions options);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds 127.0.0.1 and serves on a thread of its own; returns the port, or -1 when binding failed.
  int Start();
  void Stop();
  int port() const { return port_; }

  ServerStore& store() { return store_; }
  const GameServerOptions& options() const { return options_; }
  // Unix seconds of the server's clock (the real clock plus what tests advanced it by).
  int64_t Now() const;
  void AdvanceClock(int64_t seconds) { clock_offset_ += seconds; }

  std::vector<JournalEntry> Journal() const;
  void ClearJournal();
  // `route` is a path ("/mail.api") or a path and an operation ("/mail.api:send").
  void InjectFault(const std::string& route, Fault fault);
  void ClearFaults();
  static std::optional<FaultKind> ParseFaultKind(std::string_view name);

  // Accounts, shared by the operations and the sample world.
  std::optional<Account> CreateAccount(const std::string& user, const std::string& display, const std::string& email,
                                       const std::string& password);
  // A new registration code for an account, replacing any it had; the code is kept only as its
  // digest, can be redeemed once and expires after code_seconds.
  std::string IssueRegistrationCode(int64_t account);
  // Counts one attempt of `kind` by `key` (an account or a caller's address) and says whether it is
  // still within `limit` attempts in the last `window` seconds.
  bool WithinLimit(std::string_view kind, const std::string& key, int64_t limit, int64_t window);
  // The attempts of `kind` by `key` in the last `window` seconds, and one more of them.
  int64_t RecentAttempts(std::string_view kind, const std::string& key, int64_t window);
  void RecordAttempt(std::string_view kind, const std::string& key);
  std::optional<Account> FindAccount(std::string_view name) const;
  std::optional<Account> AccountById(int64_t id) const;
  // The account of the request's login token, when it is valid.
  std::optional<Account> Caller(const Call& call) const;
  // Whose ladder standing a request reads: the player it names, or else the one its client
  // identifier belongs to.
  std::optional<Account> ClientAccount(const Call& call);
  // Who acts on the ladder: the player whose log-in brought the request's client identifier, while
  // that log-in lasts. A request that names someone else acts for nobody.
  std::optional<Account> ActingClient(const Call& call);

  // Arena standing of an account, used by several replies.
  struct Standing {
    int64_t points = 0;
    int64_t objective = 0;
    int64_t rank = 1;
    int64_t position = 0;
    int64_t floor = 0;
    int64_t next = 0;
    int64_t beyond = 0;
    int64_t streak = 0;
  };
  Standing StandingOf(int64_t account);
  static int64_t RankOfPoints(int64_t points);

  // Replaces the characters that positional replies split on.
  static std::string CleanName(std::string_view text);

 private:
  void RegisterRoutes();
  void Serve(std::string_view path, std::map<std::string, Handler, std::less<>> operations);
  void Dispatch(const std::string& route, const std::map<std::string, Handler, std::less<>>& operations,
                const httplib::Request& request, httplib::Response& response);
  std::optional<Fault> TakeFault(const std::string& route, const std::string& op);
  void Sleep(double seconds);
  void Record(const httplib::Request& request);
  void RegisterControlRoutes();

  // Operation groups, each in its own source.
  static std::map<std::string, Handler, std::less<>> AccountOperations();
  static std::map<std::string, Handler, std::less<>> RegistrationOperations();
  static std::map<std::string, Handler, std::less<>> MailOperations();
  static std::map<std::string, Handler, std::less<>> FeedbackOperations();
  static std::map<std::string, Handler, std::less<>> FriendOperations();
  static std::map<std::string, Handler, std::less<>> SocialOperations();
  static std::map<std::string, Handler, std::less<>> SaveTimeOperations();
  static std::map<std::string, Handler, std::less<>> ChatOperations();
  static std::map<std::string, Handler, std::less<>> ArenaOperations();
  // The server-file storage: `kind` is "save" or "public".
  static std::map<std::string, Handler, std::less<>> FileOperations(std::string kind);
  static std::string LadderInfo(GameServer& server, const Call& call);
  static std::string Completion(GameServer& server, const Call& call);
  static std::string ChangeLog(GameServer& server, const Call& call);
  static std::string ContentVersion(GameServer& server, const Call& call);
  static std::string Authorise(GameServer& server, const Call& call);
  // The community translation's current text of one key (settings "translation:<lang>:<key>").
  static std::string Translation(GameServer& server, const Call& call);

  GameServerOptions options_;
  // Look-ups of const members read it too; the store locks itself.
  mutable ServerStore store_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  int port_ = -1;
  std::atomic<int64_t> clock_offset_{0};

  mutable std::mutex journal_mutex_;
  std::vector<JournalEntry> journal_;
  std::mutex fault_mutex_;
  std::map<std::string, Fault> faults_;
  std::mutex sleep_mutex_;
  std::condition_variable sleep_wake_;
  bool stopping_ = false;
};
