/*
 * Runs an HTTP server on a thread of its own and turns each request on a game route into one
 * reply. Serve binds a path to a table of operations; Dispatch then takes a request through the
 * journal, the operation lookup, a possible injected fault and the handler. Requests run on the
 * HTTP library's worker threads, so the journal, the faults and the stop flag each have their own
 * mutex and the clock offset is atomic. Routes are registered in the constructor, before Start
 * binds the port, and Stop wakes delayed requests before it joins the thread.
 */
#include "game_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>

#include "online/wire_protocol.h"
#include "server_crypto.h"

namespace GameServerDetail {

// Values of these keys never reach the journal or the log.
bool IsSecretKey(std::string_view key) {
  return key == Wire::kKeyToken || key == Wire::kKeyPassword || key == Wire::kKeyCode;
}

// "a=1&token=abc" -> "a=1&token=***", the pairs in the order received.
std::string MaskPairs(std::string_view text) {
  std::string out;
  size_t start = 0;
  // The loop also runs with start equal to the size, so an empty last pair survives: "a=1&" keeps
  // its trailing ampersand. After the last pair start is size + 1, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view pair = text.substr(start, end - start);
    size_t equals = pair.find('=');
    // Without an equals sign the count is npos and the key is the whole pair; it has no value to
    // mask and is copied as it is.
    std::string_view key = pair.substr(0, equals);
    // The test on start keeps a leading ampersand, where the first pair was empty and out still
    // is.
    if (!out.empty() || start > 0) out += '&';
    if (equals != std::string_view::npos && IsSecretKey(key)) {
      out.append(key).append("=***");
    } else {
      out.append(pair);
    }
    start = end + 1;
  }
  return out;
}

std::string MaskTarget(const std::string& target) {
  size_t question = target.find('?');
  if (question == std::string::npos) return target;
  return target.substr(0, question + 1) + MaskPairs(std::string_view(target).substr(question + 1));
}

std::string HttpDate(std::time_t now) {
  std::tm utc{};
  // gmtime_r fills the local struct; gmtime would share one static buffer between the worker
  // threads.
  gmtime_r(&now, &utc);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return buffer;
}

// Each delay lies half a second past the number in its name, so a client limit of that many
// seconds has run out at a time scale of 1. Kinds that do not delay give 0.
double DelaySeconds(GameServer::FaultKind kind) {
  switch (kind) {
    case GameServer::FaultKind::kDelay6:
      return 6.5;
    case GameServer::FaultKind::kDelay12:
      return 12.5;
    case GameServer::FaultKind::kDelay30:
      return 30.5;
    default:
      return 0;
  }
}

}  // namespace GameServerDetail

std::string GameServer::Call::Param(std::string_view key) const {
  return request.get_param_value(std::string(key).c_str());
}

bool GameServer::Call::Has(std::string_view key) const { return request.has_param(std::string(key).c_str()); }

int64_t GameServer::Call::Int(std::string_view key, int64_t fallback) const {
  std::string text = Param(key);
  // Eighteen characters always fit an int64_t, whose maximum has 19 digits, so stoll below cannot
  // overflow. A lone "-", a leading "+" or a space gives the fallback, while "007" gives 7.
  if (text.empty() || text.size() > 18) return fallback;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return fallback;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return fallback;
  }
  return std::stoll(text);
}

// An uploaded empty file gives an empty string, distinct from nullopt for a field that was not
// sent.
std::optional<std::string> GameServer::Call::File(std::string_view field) const {
  if (!request.has_file(std::string(field).c_str())) return std::nullopt;
  return request.get_file_value(std::string(field).c_str()).content;
}

// options_ is declared before store_ and so is initialised first. The database path has to come
// from the member, since the parameter has been moved from by then.
GameServer::GameServer(GameServerOptions options)
    : options_(std::move(options)), store_(options_.database), http_(std::make_unique<httplib::Server>()) {
  RegisterRoutes();
  if (options_.control) RegisterControlRoutes();
}

GameServer::~GameServer() { Stop(); }

// Binding happens here and only the accept loop runs on the thread, so the port is known, and
// clients can connect, as soon as this returns. When binding fails no thread is started.
int GameServer::Start() {
  if (options_.port == 0) {
    port_ = http_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = http_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1;
  }
  if (port_ < 0) return -1;
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  return port_;
}

void GameServer::Stop() {
  {
    // The flag changes under the mutex that Sleep waits with; otherwise a notification could fall
    // between a sleeper's check and its wait and be lost.
    std::lock_guard lock(sleep_mutex_);
    stopping_ = true;
  }
  // Sleepers are woken before the join, or a request in a 30-second delay would hold up the
  // shutdown. A second call, such as the destructor's, finds no joinable thread.
  sleep_wake_.notify_all();
  if (http_) http_->stop();
  if (thread_.joinable()) thread_.join();
}

int64_t GameServer::Now() const { return static_cast<int64_t>(std::time(nullptr)) + clock_offset_.load(); }

void GameServer::Sleep(double seconds) {
  std::unique_lock lock(sleep_mutex_);
  // Returns at once when stopping_ is already set, so a delay that begins during shutdown does not
  // wait.
  sleep_wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

void GameServer::Serve(std::string_view path, std::map<std::string, Handler, std::less<>> operations) {
  std::string route = "/" + std::string(path) + std::string(Wire::kScriptSuffix);
  // The handler is copied into the GET and the POST registration; the shared pointer lets both
  // copies use one table for as long as either lives.
  auto shared = std::make_shared<std::map<std::string, Handler, std::less<>>>(std::move(operations));
  auto handler = [this, route, shared](const httplib::Request& request, httplib::Response& response) {
    Dispatch(route, *shared, request, response);
  };
  http_->Get(route, handler);
  http_->Post(route, handler);
}

void GameServer::Dispatch(const std::string& route, const std::map<std::string, Handler, std::less<>>& operations,
                          const httplib::Request& request, httplib::Response& response) {
  // Recorded before any fault is applied, so the journal also shows requests that were refused,
  // delayed or cut off.
  Record(request);
  Call call{request};
  // The ladder service names its operation under its own key; both are "op" today.
  std::string op =
      call.Param(route == "/" + std::string(Wire::kPathArena) + std::string(Wire::kScriptSuffix) ? Wire::kKeyArenaOp
                                                                                                 : Wire::kKeyOp);
  auto handler = operations.find(op);
  // The empty name is the entry of routes with a single operation and also catches names the table
  // lacks. Where there is none, the iterator stays at end and the reply below is a failure.
  if (handler == operations.end()) handler = operations.find("");
  std::optional<Fault> fault = TakeFault(route, op);
  if (fault) {
    double delay = GameServerDetail::DelaySeconds(fault->kind);
    // A delay is all these kinds do: the request then runs normally. With a time scale of 0.1,
    // kDelay6 waits 0.65 seconds.
    if (delay > 0) Sleep(delay * options_.time_scale);
    // This fault, kRefuse and kHuge return before the handler runs, so the operation has no
    // effect. Under kMalformed and kTruncate it does run, and its changes stay although the client
    // gets a broken reply.
    if (fault->kind == FaultKind::kError500) {
      response.status = 500;
      response.set_content(std::string(Wire::kFailure) + "internal", "text/plain");
      return;
    }
    if (fault->kind == FaultKind::kRefuse) {
      response.set_content(fault->text, "text/plain");
      return;
    }
    if (fault->kind == FaultKind::kHuge) {
      // The text, then filler to the announced size, made as it is sent.
      auto head = std::make_shared<std::string>(fault->text);
      const char fill = fault->fill;
      // A negative size becomes 0 here; cast directly to size_t it would announce an enormous
      // length.
      response.set_content_provider(static_cast<size_t>(std::max<int64_t>(fault->size, 0)), "text/plain",
                                    [head, fill](size_t offset, size_t length, httplib::DataSink& sink) {
                                      std::string chunk;
                                      if (offset < head->size()) chunk = head->substr(offset, length);
                                      // One call sends at most 65536 bytes, padding or cutting the
                                      // chunk to fit. For size 100000 and text "ab", the first
                                      // call sends "ab" and 65534 fillers, and the next one the
                                      // remaining 34464.
                                      chunk.resize(std::min<size_t>(length, 1 << 16), fill);
                                      return sink.write(chunk.data(), chunk.size());
                                    });
      return;
    }
  }
  std::string body;
  if (handler == operations.end()) {
    body = std::string(Wire::kFailure) + "unknown operation";
  } else {
    try {
      body = handler->second(*this, call);
    } catch (const std::exception& error) {
      // The exception text goes to the error stream; the client sees just the general failure.
      std::cerr << "gameserver: " << route << " " << op << " failed: " << error.what() << "\n";
      response.status = 500;
      body = std::string(Wire::kFailure) + "internal";
    }
  }
  if (fault && fault->kind == FaultKind::kMalformed) {
    // The success prefix comes first, so a client that checks only that goes on to parse the
    // rubbish. The tail length depends on the real reply: 10 bytes give 3 question marks.
    body = std::string(Wire::kSuccess) + "\x01~x-y|z;;,#{}" + std::string(body.size() % 7, '?');
  }
  if (fault && fault->kind == FaultKind::kTruncate) {
    // Announce the whole body, send half of it and drop the connection.
    auto whole = std::make_shared<std::string>(body.empty() ? std::string(Wire::kSuccess) : body);
    response.set_content_provider(whole->size(), "text/plain", [whole](size_t offset, size_t, httplib::DataSink& sink) {
      size_t half = whole->size() / 2;
      if (offset < half) sink.write(whole->data() + offset, half - offset);
      // Returning false makes the library give up the response; of 11 announced bytes the client
      // gets 5.
      return false;
    });
    return;
  }
  // A zero byte marks the reply as binary.
  bool binary = body.find('\0') != std::string::npos;
  response.set_content(body, binary ? "application/octet-stream" : "text/plain; charset=utf-8");
}

std::optional<GameServer::Fault> GameServer::TakeFault(const std::string& route, const std::string& op) {
  std::lock_guard lock(fault_mutex_);
  // A fault on the operation wins over one on the whole route, and the route's count is then left
  // alone.
  for (const std::string& key : {route + ":" + op, route}) {
    auto found = faults_.find(key);
    if (found == faults_.end()) continue;
    Fault fault = found->second;
    // A count of 2 affects two requests, the second of which erases the entry. A count of 0 is
    // never decremented and lasts until cleared.
    if (found->second.remaining > 0 && --found->second.remaining == 0) faults_.erase(found);
    return fault;
  }
  return std::nullopt;
}

void GameServer::Record(const httplib::Request& request) {
  JournalEntry entry{request.method, GameServerDetail::MaskTarget(request.target), ""};
  std::string type = request.get_header_value("Content-Type");
  if (!request.body.empty()) {
    // Form bodies are kept with secrets masked; of others only the size is kept.
    entry.body = type.find("x-www-form-urlencoded") != std::string::npos
                     ? GameServerDetail::MaskPairs(request.body)
                     : "<" + std::to_string(request.body.size()) + " bytes>";
  }
  std::lock_guard lock(journal_mutex_);
  // A long session keeps the newest requests only.
  constexpr size_t kJournalLimit = 10000;
  // Dropping 5000 entries at once keeps the costly shift of the vector rare.
  if (journal_.size() >= kJournalLimit) journal_.erase(journal_.begin(), journal_.begin() + kJournalLimit / 2);
  journal_.push_back(std::move(entry));
}

std::vector<GameServer::JournalEntry> GameServer::Journal() const {
  std::lock_guard lock(journal_mutex_);
  return journal_;
}

void GameServer::ClearJournal() {
  std::lock_guard lock(journal_mutex_);
  journal_.clear();
}

void GameServer::InjectFault(const std::string& route, Fault fault) {
  std::lock_guard lock(fault_mutex_);
  // Replaces an earlier fault under the same key, with its remaining count.
  faults_[route] = std::move(fault);
}

void GameServer::ClearFaults() {
  std::lock_guard lock(fault_mutex_);
  faults_.clear();
}

std::optional<GameServer::FaultKind> GameServer::ParseFaultKind(std::string_view name) {
  static const std::map<std::string_view, FaultKind> kNames = {
      {"delay6", FaultKind::kDelay6},     {"delay12", FaultKind::kDelay12},   {"delay30", FaultKind::kDelay30},
      {"error500", FaultKind::kError500}, {"truncate", FaultKind::kTruncate}, {"malformed", FaultKind::kMalformed},
      {"refuse", FaultKind::kRefuse},     {"huge", FaultKind::kHuge}};
  auto found = kNames.find(name);
  if (found == kNames.end()) return std::nullopt;
  return found->second;
}

std::string GameServer::CleanName(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (Wire::kNameForbidden.find(c) != std::string_view::npos) c = '_';
  }
  return out;
}

void GameServer::RegisterRoutes() {
  http_->set_post_routing_handler([this](const httplib::Request&, httplib::Response& response) {
    // Taken from Now, so the header follows a clock that tests have advanced.
    response.set_header("Date", GameServerDetail::HttpDate(static_cast<std::time_t>(Now())));
  });
  Serve(Wire::kPathPing, {{"", [](GameServer&, const Call&) { return std::string(Wire::kSuccess); }}});
  Serve(Wire::kPathAccount, AccountOperations());
  Serve(Wire::kPathRegistration, RegistrationOperations());
  Serve(Wire::kPathMail, MailOperations());
  Serve(Wire::kPathFeedback, FeedbackOperations());
  Serve(Wire::kPathFriends, FriendOperations());
  Serve(Wire::kPathSocial, SocialOperations());
  Serve(Wire::kPathSaveTime, SaveTimeOperations());
  Serve(Wire::kPathChat, ChatOperations());
  Serve(Wire::kPathArena, ArenaOperations());
  Serve(Wire::kPathLadderInfo, {{"", &GameServer::LadderInfo}});
  Serve(Wire::kPathCompletion, {{"", &GameServer::Completion}});
  Serve(Wire::kPathChangeLog, {{"", &GameServer::ChangeLog}});
  Serve(Wire::kPathContentVersion, {{"", &GameServer::ContentVersion}});
  Serve(Wire::kPathAuthorise, {{"", &GameServer::Authorise}});
  Serve(Wire::kPathTranslation, {{"", &GameServer::Translation}});
  Serve(Wire::kPathSaveFile, FileOperations("save"));
  Serve(Wire::kPathPublicFile, FileOperations("public"));
}

// These routes bypass Dispatch: they are not journaled and no injected fault reaches them.
void GameServer::RegisterControlRoutes() {
  http_->Get("/_control/journal", [this](const httplib::Request&, httplib::Response& response) {
    std::string text;
    for (const JournalEntry& entry : Journal()) text += entry.method + "\t" + entry.target + "\t" + entry.body + "\n";
    response.set_content(text, "text/plain");
  });
  http_->Post("/_control/reset-journal", [this](const httplib::Request&, httplib::Response& response) {
    ClearJournal();
    response.set_content("ok", "text/plain");
  });
  http_->Post("/_control/fault", [this](const httplib::Request& request, httplib::Response& response) {
    auto kind = ParseFaultKind(request.get_param_value("kind"));
    std::string route = request.get_param_value("route");
    if (!kind || route.empty()) {
      response.status = 400;
      response.set_content("bad fault", "text/plain");
      return;
    }
    // Without a count the fault lasts until cleared, and only the first character of "fill" is
    // used.
    Fault fault{*kind, request.has_param("count") ? std::stoi(request.get_param_value("count")) : 0,
                request.get_param_value("text"),
                request.has_param("size") ? std::stoll(request.get_param_value("size")) : 0,
                request.get_param_value("fill").empty() ? 'x' : request.get_param_value("fill")[0]};
    InjectFault(route, fault);
    response.set_content("ok", "text/plain");
  });
  http_->Post("/_control/clear-faults", [this](const httplib::Request&, httplib::Response& response) {
    ClearFaults();
    response.set_content("ok", "text/plain");
  });
  http_->Post("/_control/advance", [this](const httplib::Request& request, httplib::Response& response) {
    // Advances add up: 60 sent twice moves the clock by 120 seconds.
    AdvanceClock(std::stoll(request.get_param_value("seconds")));
    response.set_content("ok", "text/plain");
  });
  // The arena: tests place a player on the ladder ("name" and "points").
  http_->Post("/_control/points", [this](const httplib::Request& request, httplib::Response& response) {
    auto account = FindAccount(request.get_param_value("name"));
    if (!account || !request.has_param("points")) {
      response.status = 400;
      response.set_content("bad player", "text/plain");
      return;
    }
    store_.Execute("UPDATE ladder SET points = ? WHERE account = ?",
                   {std::stoll(request.get_param_value("points")), account->id});
    response.set_content("ok", "text/plain");
  });
  // Content updates: tests publish a content version ("key" and "value" of the settings table).
  http_->Post("/_control/setting", [this](const httplib::Request& request, httplib::Response& response) {
    store_.Execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)",
                   {request.get_param_value("key"), request.get_param_value("value")});
    response.set_content("ok", "text/plain");
  });
}
