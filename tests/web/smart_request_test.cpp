// The request layer against the local game server: time-outs, single callbacks, clock statistics,
// downloads and uploads.
#include "online/smart_request.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "online/wire_protocol.h"
#include "util/file_manager_storage_folder.h"
#include "util/statistical.h"
#include "web_fixture.h"

namespace SmartRequestTest {

using RUVev::SmartRequest;
using WebTest::Catcher;
using namespace std::chrono_literals;

std::string S(std::string_view text) { return std::string(text); }

// Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
// test: a reply that carries more text after the success word passes too.
bool IsSuccess(const std::string& text) { return text.rfind(Wire::kSuccess, 0) == 0; }

// The newest sample of a statistic, from its mean and count before and after.
double NewSample(double mean_before, int count_before, double mean_after, int count_after) {
  // Mean times count restores the sum, and the difference of two sums is the added sample. With a
  // mean of 2.0 over 3 samples and then 2.5 over 4, the new one is 10 - 6 = 4. With no samples
  // before, the old mean is ignored.
  double before = count_before == 0 ? 0 : mean_before * count_before;
  return mean_after * count_after - before;
}

// Formats in UTC with the literal suffix GMT. Fractions of a second are lost, so a caller that
// compares the date exactly has to cut its own time point to whole seconds first.
std::string HttpDate(std::chrono::system_clock::time_point when) {
  std::time_t time = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return buffer;
}

// Owns a temporary directory for one test. The tests declare it before the storage object that
// works in it, so the storage object is destroyed first and the directory is removed last.
class Folder {
 public:
  Folder() : path_(LocalServices::MakeTempDir("web-files")) {}
  ~Folder() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace SmartRequestTest

using namespace SmartRequestTest;

class SmartRequestLayer : public WebTest::WebLayerTest {};

TEST_F(SmartRequestLayer, UrlsAndParameterStrings) {
  RUVev::Params params;
  // The second value mixes reserved characters with a two-byte UTF-8 letter. The expected string
  // shows the encoding working byte by byte, and a space turning into %20, not a plus sign.
  params.Add("a", "1").Add("b", "x y&z=#+%\xC3\xBC");
  EXPECT_EQ(SmartRequest::makeString(params), "a=1&b=x%20y%26z%3D%23%2B%25%C3%BC");
  EXPECT_EQ(SmartRequest::makeString({}), "");
  std::string base = BaseUrl() + "/";
  // A bare name gets the base address and the suffix ".api", a name that has an extension keeps
  // it, and a full address is not put under the base. The question mark appears only when there
  // are parameters.
  EXPECT_EQ(SmartRequest::prepare_url("mail", ""), base + "mail.api");
  EXPECT_EQ(SmartRequest::prepare_url("files/list.txt", "a=1"), base + "files/list.txt?a=1");
  EXPECT_EQ(SmartRequest::prepare_url("https://example.invalid/x", "q=2"), "https://example.invalid/x?q=2");
  EXPECT_THROW(SmartRequest::prepare_url("http://", ""), std::invalid_argument);
  // The replacement is per byte, not per character, so one two-byte letter becomes two question
  // marks.
  EXPECT_EQ(SmartRequest::EncodeASCII("a\xC3\xBC"), "a??");
}

TEST_F(SmartRequestLayer, TimeOutsHoldAndEveryCallbackFiresOnce) {
  Folder folder;
  FileManager_StorageFolder files(folder.path(), false);
  struct Case {
    // Empty means that no fault is set and the server answers normally.
    std::string fault;
    std::string verb;
    bool succeeds;
  };
  // Delays of 6.5 s and 12.5 s against time-outs of 6 s (GET, POST) and 12 s (downloads).
  const Case cases[] = {{"delay6", "GET", false},
                        {"delay6", "POST", false},
                        {"delay6", "FILE_GET", true},
                        {"delay12", "FILE_GET", false},
                        {"", "GET", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault + " " + c.verb);
    // The count of 1 asks for the fault on a single request, so that it does not spill over into
    // the next case on the same route.
    if (!c.fault.empty()) Fault(LocalServices::Route(Wire::kPathPing), c.fault, 1);
    Catcher catcher;
    // The steady clock is unaffected by changes to the system time, and it starts before the
    // request so that the whole wait is measured.
    auto start = std::chrono::steady_clock::now();
    if (c.verb == "GET") SmartRequest::GET(S(Wire::kPathPing), {}, catcher.callback());
    if (c.verb == "POST") SmartRequest::POST(S(Wire::kPathPing), {}, {}, catcher.callback());
    if (c.verb == "FILE_GET") SmartRequest::FILE_GET(files, S(Wire::kPathPing), {}, catcher.callback(), "ping.txt");
    ASSERT_TRUE(catcher.Wait());
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(IsSuccess(catcher.text()), c.succeeds) << catcher.text();
    if (!c.succeeds) {
      // With the scale of 0.2 the limits are 1.2 s and 2.4 s, while the delayed replies come after
      // 1.3 s and 2.5 s. The lower bound allows 5 percent for timer inaccuracy (1.14 s for the
      // short limit), the upper one a full second for a busy machine.
      double limit = (c.verb == "FILE_GET" ? 12.0 : 6.0) * WebTest::kTimeScale;
      EXPECT_GE(waited, limit * 0.95);
      EXPECT_LT(waited, limit + 1.0);
    }
    // The late reply of a timed-out request calls nobody.
    std::this_thread::sleep_for(std::chrono::milliseconds(c.fault.empty() ? 50 : 700));
    // A delayed reply is due about 0.1 s after its time-out, well within the 700 ms pause, so a
    // second call would have been counted by now.
    EXPECT_EQ(catcher.calls(), 1);
  }
  // Read after the last case, so the check also covers what the timed-out download, which named
  // the same file, left behind.
  std::ifstream written(folder.path() + "/ping.txt");
  std::string content((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, S(Wire::kSuccess));
}

TEST_F(SmartRequestLayer, RepliesRacingTheirTimeOutStillCallOnce) {
  // The server answers after 6.5 s (scaled); the client gives up after the same time.
  SmartRequest::TimeoutScale = 6.5 / 6.0 * WebTest::kTimeScale;
  // Without a count the fault is not limited to one request, which the twelve below need. The
  // client's limit is now 6 s * 0.21667 = 1.3 s, the same as the server's 6.5 s * 0.2.
  Fault(LocalServices::Route(Wire::kPathPing), "delay6");
  std::vector<Catcher> catchers(12);
  for (Catcher& catcher : catchers) SmartRequest::GET(S(Wire::kPathPing), {}, catcher.callback());
  for (Catcher& catcher : catchers) ASSERT_TRUE(catcher.Wait());
  // Gives the loser of each race, be it reply or time-out, the chance to arrive before the calls
  // are counted.
  std::this_thread::sleep_for(500ms);
  for (Catcher& catcher : catchers) EXPECT_EQ(catcher.calls(), 1);
}

TEST_F(SmartRequestLayer, InitializeFailsTheCallbacksStillWaiting) {
  Fault(LocalServices::Route(Wire::kPathPing), "delay6", 1);
  Catcher catcher;
  SmartRequest::GET(S(Wire::kPathPing), {}, catcher.callback());
  SmartRequest::Initialize(BaseUrl());
  // There is no wait here on purpose: Initialize has to run the outstanding callback before it
  // returns.
  EXPECT_EQ(catcher.calls(), 1);
  EXPECT_FALSE(IsSuccess(catcher.text()));
  // Longer than both the scaled time-out (1.2 s) and the delayed reply (1.3 s), so neither of them
  // may call the already failed callback again.
  std::this_thread::sleep_for(1600ms);
  EXPECT_EQ(catcher.calls(), 1);
  EXPECT_EQ(SmartRequest::PendingCallbacks(), 0);
}

TEST_F(SmartRequestLayer, ClockStatisticsFollowTheRoundTripRule) {
  // The statistics are shared by the whole program and may hold samples from other tests, so the
  // checks compare against the counts and means read before each step.
  auto& offset = SmartRequest::ClockOffset();
  auto& round_trip = SmartRequest::RoundTrip();
  auto now = std::chrono::system_clock::now();
  struct Case {
    double sent_ago;        // seconds before now
    double server_ahead;    // server date minus now, whole seconds
    bool offset_sample;
  };
  // Round trips of 2 s and 1 s also yield a clock offset sample. The 6 s one is recorded as a
  // round trip but leaves the offset statistic alone.
  const Case cases[] = {{2.0, -30, true}, {1.0, 45, true}, {6.0, 0, false}};
  // Counting down from a negative start gives each case an id of its own.
  int id = -1000;
  for (const Case& c : cases) {
    int offsets = offset.sample_count(), trips = round_trip.sample_count();
    double offset_mean = trips == 0 ? 0 : offset.mean(), trip_mean = trips == 0 ? 0 : round_trip.mean();
    auto sent = Common::DateTimeOffset::FromUtc(now - std::chrono::milliseconds(int(c.sent_ago * 1000)));
    auto server = now + std::chrono::seconds(int(c.server_ahead));
    // Dates carry whole seconds.
    server = std::chrono::system_clock::from_time_t(std::chrono::system_clock::to_time_t(server));
    // The send time is back-dated, so a round trip of several seconds is simulated without
    // waiting. The tolerance of 0.2 s below absorbs the time the loop itself takes.
    SmartRequest::MarkSent(--id, sent);
    SmartRequest::setServerResponseTime(id, HttpDate(server));
    ASSERT_EQ(round_trip.sample_count(), trips + 1);
    double rtt = NewSample(trip_mean, trips, round_trip.mean(), trips + 1);
    EXPECT_NEAR(rtt, c.sent_ago, 0.2);
    EXPECT_EQ(SmartRequest::LastDate().utc, server);
    if (!c.offset_sample) {
      EXPECT_EQ(offset.sample_count(), offsets);
      continue;
    }
    ASSERT_EQ(offset.sample_count(), offsets + 1);
    // The server's date is taken to belong to the middle of the round trip, and the offset is
    // client time minus server time. Sent 2 s ago with a server 30 s behind, it is 1 - (-28) = 29
    // s, plus up to a second for the cut fraction. Using the measured round trip, not the nominal
    // one, permits the tight tolerance.
    double expected = rtt * 0.5 - std::chrono::duration<double>(server - sent.utc).count();
    EXPECT_NEAR(NewSample(offset_mean, offsets, offset.mean(), offsets + 1), expected, 1e-6);
  }
  // An unparsable date adds nothing; a second reply for the same id neither.
  int trips = round_trip.sample_count();
  // The first reply uses up the id even though its date cannot be read, so the valid date that
  // follows finds nothing to measure against.
  SmartRequest::MarkSent(--id, Common::DateTimeOffset::Now());
  SmartRequest::setServerResponseTime(id, "not a date");
  SmartRequest::setServerResponseTime(id, HttpDate(now));
  EXPECT_EQ(round_trip.sample_count(), trips);
}

TEST_F(SmartRequestLayer, ServerDateOfARealReplySetsTheClockStatistics) {
  LocalServices::Post(port(), "/_control/advance", {{"seconds", "100"}}, {});
  int trips = SmartRequest::RoundTrip().sample_count();
  Catcher catcher;
  SmartRequest::GET(S(Wire::kPathPing), {}, catcher.callback());
  ASSERT_TRUE(catcher.Wait());
  // Puts the server's clock back for the tests that follow. LastDate keeps the value from the
  // reply, so it can still be compared below.
  LocalServices::Post(port(), "/_control/advance", {{"seconds", "-100"}}, {});
  EXPECT_EQ(SmartRequest::RoundTrip().sample_count(), trips + 1);
  double ahead = std::chrono::duration<double>(SmartRequest::LastDate().utc - std::chrono::system_clock::now()).count();
  // The margin covers the whole-second date and the time that passes between the reply and this
  // line.
  EXPECT_NEAR(ahead, 100, 2.5);
}

TEST_F(SmartRequestLayer, UploadsReachTheServerOrReportFailureThroughTheCallback) {
  Folder folder;
  FileManager_StorageFolder files(folder.path(), false);
  std::ofstream(folder.path() + "/save.bin") << "save bytes";
  // Nobody listens on this port: the failure while sending reaches the callback once.
  SmartRequest::Initialize("127.0.0.1:" + std::to_string(LocalServices::FreePort()));
  Catcher refused;
  // The file exists and can be read, so the failure comes from the connection and must arrive
  // through the callback, not as an exception.
  SmartRequest::FILE_POST(files, S(Wire::kPathSaveFile), {}, "save.bin", refused.callback());
  ASSERT_TRUE(refused.Wait());
  EXPECT_FALSE(IsSuccess(refused.text()));
  // A file that cannot be read throws to the caller and registers nothing.
  int pending = SmartRequest::PendingCallbacks();
  Catcher missing;
  EXPECT_ANY_THROW(SmartRequest::FILE_POST(files, S(Wire::kPathSaveFile), {}, "missing.bin", missing.callback()));
  EXPECT_EQ(SmartRequest::PendingCallbacks(), pending);
  // The server reads the multipart form (and answers that the token is missing).
  SmartRequest::Initialize(BaseUrl());
  Catcher sent;
  RUVev::GetParams query;
  query.Add(Wire::kKeyToken, "0").Add(Wire::kKeyOp, Wire::kOpFileUpload);
  SmartRequest::FILE_POST(files, S(Wire::kPathSaveFile), query, "save.bin", sent.callback());
  ASSERT_TRUE(sent.Wait());
  // Read after the callback, when the server has already handled the upload. SetUp emptied the
  // journal and the refused upload went to another port, so the newest entry is this one.
  auto journal = Journal();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back().method, "POST");
  EXPECT_EQ(journal.back().path, LocalServices::Route(Wire::kPathSaveFile));
  EXPECT_EQ(sent.calls(), 1);
}
