/*
 * Runs one local game server for a test suite and resets the shared client state around each test.
 * The suite set-up starts the process into a global pointer, from which the other methods take the
 * port. Each test then starts with scaled time-outs, freshly initialised web services, no faults
 * and an empty journal. Faults, resets and journal reads all travel as HTTP requests to the
 * server's control paths, and the journal text is split into entries that tests can compare.
 */
#include "web_fixture.h"

#include <sstream>
#include <thread>

#include "online/request_info.h"
#include "online/smart_request.h"
#include "online/web_services.h"

namespace WebTest {
namespace detail {

LocalServices::GameServerProcess* g_server = nullptr;

std::vector<std::string> Keys(const std::string& pairs) {
  std::vector<std::string> keys;
  std::stringstream in(pairs);
  std::string pair;
  while (std::getline(in, pair, '&')) {
    // Empty pieces are skipped and a piece without "=" counts as a key: "a=1&&b" gives a, b.
    if (!pair.empty()) keys.push_back(pair.substr(0, pair.find('=')));
  }
  return keys;
}

}  // namespace detail

void WebLayerTest::SetUpTestSuite() {
  if (!detail::g_server) {
    detail::g_server = new LocalServices::GameServerProcess(
        LocalServices::StartGameServer({"--time-scale", std::to_string(kTimeScale)}));
  }
}

void WebLayerTest::TearDownTestSuite() {
  // Transfers are shut down while the server still exists, before its process object goes away.
  Common::HttpTransfers::Shutdown();
  delete detail::g_server;
  detail::g_server = nullptr;
}

// Without a server this is -1, which makes the assertion in SetUp stop the test.
int WebLayerTest::port() { return detail::g_server ? detail::g_server->port : -1; }

void WebLayerTest::SetUp() {
  ASSERT_GT(port(), 0) << "the game server did not start";
  RUVev::SmartRequest::TimeoutScale = kTimeScale;
  RUVev::WebServices::init(BaseUrl());
  LocalServices::Post(port(), "/_control/clear-faults", {}, {});
  ClearJournal();
}

void WebLayerTest::TearDown() {
  LocalServices::Post(port(), "/_control/clear-faults", {}, {});
  RUVev::SmartRequest::TimeoutScale = 1.0;
}

std::vector<JournalEntry> WebLayerTest::Journal() const {
  std::vector<JournalEntry> entries;
  std::stringstream in(LocalServices::Get(port(), "/_control/journal", {}).body);
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    JournalEntry entry;
    std::string body;
    std::getline(fields, entry.method, '\t');
    std::getline(fields, entry.target, '\t');
    std::getline(fields, body, '\t');
    size_t question = entry.target.find('?');
    entry.path = entry.target.substr(0, question);
    if (question != std::string::npos) entry.query_keys = detail::Keys(entry.target.substr(question + 1));
    // A body that begins with "<" is not a key=value form, so its keys stay empty.
    if (!body.empty() && body[0] != '<') entry.body_keys = detail::Keys(body);
    entries.push_back(entry);
  }
  return entries;
}

std::vector<JournalEntry> WebLayerTest::JournalAfter(size_t count) const {
  // Polls for about 4 s, 400 times 10 ms. When nothing new arrives, the last read is returned all
  // the same, so callers must check the size themselves.
  for (int i = 0; i < 400; ++i) {
    auto entries = Journal();
    if (entries.size() > count) return entries;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return Journal();
}

void WebLayerTest::ClearJournal() const { LocalServices::Post(port(), "/_control/reset-journal", {}, {}); }

void WebLayerTest::Fault(const std::string& route, const std::string& kind, int count) const {
  LocalServices::Pairs query = {{"kind", kind}, {"route", route}};
  // Zero means no limit is sent, and the fault then lasts at most until the faults are cleared.
  if (count > 0) query.emplace_back("count", std::to_string(count));
  LocalServices::Post(port(), "/_control/fault", query, {});
}

}  // namespace WebTest
