/*
 * Turns an operation path and its parameters into an HTTP request and hands the reply text to the
 * callback registered under the request's id. The callback and the send time go into mutex-guarded
 * maps before the transfer starts; OnReply then feeds the Date header to the clock statistics, and
 * invokeCallback removes the callback and runs it. Reply, failure and address change compete for
 * the same map entry, so a callback runs at most once. FILE_GET does its transfer on the calling
 * thread. Callbacks run with the mutex released and may therefore start new requests.
 */
#include "online/smart_request.h"

#include <curl/curl.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "online/request_info.h"
#include "online/wire_protocol.h"
#include "util/file_manager.h"
#include "util/statistical.h"
#include "util/stream.h"

namespace SmartRequestDetail {

// Round trips of this length or more say nothing about the server's clock.
constexpr double kMaxOffsetRoundTrip = 5.0;
constexpr std::string_view kBoundaryPrefix = "---------------------------";
constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";
constexpr std::string_view kMultipartContentType = "multipart/form-data; boundary=";

// The lock covers the address, both maps and the last date; ids come from the atomic counter
// without it. A callback and its send time share an id but are removed separately, the first by
// invokeCallback or Initialize, the second by setServerResponseTime.
struct State {
  std::mutex lock;
  std::string base_url;
  std::map<int, RUVev::ReplyCallback> callbacks;
  std::map<int, Common::DateTimeOffset> send_times;
  Common::DateTimeOffset last_date{};
  Common::Statistical clock_offset;
  Common::Statistical round_trip;
  std::atomic<int> next_id{0};
};

// Built on first use; the language makes that first construction thread-safe.
State& TheState() {
  static State state;
  return state;
}

// A text shorter than the prefix gives a shorter piece and compares unequal, so no length check is
// needed.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsAbsolute(std::string_view url) {
  return StartsWith(url, Wire::kSchemePrefix) || StartsWith(url, Wire::kSecureSchemePrefix);
}

double Seconds(const Common::DateTimeOffset& later, const Common::DateTimeOffset& earlier) {
  return std::chrono::duration<double>(later.utc - earlier.utc).count();
}

// The reply body as text, a byte-order mark dropped; an error status or a failed transfer as a
// failure text.
std::string ReplyText(const Common::HttpReply& reply) {
  if (!reply.ok) return RUVev::SmartRequest::FailureText(reply.error);
  if (reply.status >= 400) {
    return RUVev::SmartRequest::FailureText("HTTP " + std::to_string(reply.status) + " " + reply.status_text);
  }
  // Left in, the three-byte mark would defeat callers that compare the start of the reply, as
  // responseTraduction does.
  if (StartsWith(reply.body, "\xEF\xBB\xBF")) return reply.body.substr(3);
  return reply.body;
}

// The timing is recorded first, so the callback already sees the new LastDate. A failed transfer
// or a status of 400 and above leaves the clock statistics alone.
void OnReply(int id, Common::HttpReply& reply) {
  if (reply.ok && reply.status < 400) RUVev::SmartRequest::setServerResponseTime(id, reply.Header("date"));
  RUVev::SmartRequest::invokeCallback(id, ReplyText(reply));
}

void Send(std::unique_ptr<Common::RequestInfo> info) {
  // Copied out because `info` is moved away below. The callback captures just this number, so the
  // request does not own itself through it.
  int id = info->id();
  info->callback = [id](Common::HttpReply& reply) { OnReply(id, reply); };
  Common::RequestInfo::BeginGetResponse(std::move(info));
}

}  // namespace SmartRequestDetail

namespace RUVev {

int SmartRequest::DefaultTimeout = 6000;
double SmartRequest::TimeoutScale = 1.0;

// Zero and negative values pass unchanged. A positive one stays at least 1: 3000 at a scale of
// 0.0001 is 0.3, rounds to 0 and becomes 1.
int SmartRequest::Scaled(int milliseconds) {
  if (milliseconds <= 0) return milliseconds;
  return std::max(1, static_cast<int>(std::lround(milliseconds * TimeoutScale)));
}

int SmartRequest::TakeId() { return SmartRequestDetail::TheState().next_id.fetch_add(1); }

void SmartRequest::Initialize(const std::string& url) {
  auto& state = SmartRequestDetail::TheState();
  std::map<int, ReplyCallback> waiting;
  {
    std::lock_guard lock(state.lock);
    state.base_url = url;
    // prepare_url joins base and path without adding a separator, so the base must end in one.
    if (state.base_url.empty() || state.base_url.back() != '/') state.base_url += '/';
    // Swapped out under the lock but called after its release: the mutex is not recursive, and a
    // callback that starts a request locks it again. A late reply for one of these ids finds no
    // callback and is dropped.
    waiting.swap(state.callbacks);
  }
  for (auto& [id, callback] : waiting) {
    if (callback) callback(FailureText("the server address changed"));
  }
}

std::string SmartRequest::BaseUrl() {
  auto& state = SmartRequestDetail::TheState();
  std::lock_guard lock(state.lock);
  return state.base_url;
}

std::string SmartRequest::FailureText(const std::string& detail) {
  return std::string(Wire::kFailure) + "request failed: " + detail;
}

std::string SmartRequest::makeString(const Params& params) {
  std::string out;
  auto escape = [](const std::string& text) {
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    // A null result from curl becomes an empty piece; curl_free accepts null.
    std::string result = escaped ? escaped : "";
    curl_free(escaped);
    return result;
  };
  // An ampersand inside a value is already %26 here, so stripping the trailing separator cannot
  // eat data: a=1 and b="x y" give a=1&b=x%20y.
  for (const auto& [key, value] : params) out += escape(key) + "=" + escape(value) + "&";
  while (!out.empty() && out.back() == '&') out.pop_back();
  return out;
}

std::string SmartRequest::prepare_url(const std::string& url, const std::string& query) {
  std::string full = url;
  if (!SmartRequestDetail::IsAbsolute(url)) {
    full = BaseUrl() + url;
    // Just the last path segment decides on the suffix: user/list gets it, user/list.txt does not,
    // and a dot in a directory name has no effect.
    size_t slash = url.rfind('/');
    std::string_view last = std::string_view(url).substr(slash == std::string::npos ? 0 : slash + 1);
    if (last.find('.') == std::string_view::npos) full += Wire::kScriptSuffix;
    // A base address may lack its scheme; with flags of 0 curl guesses none, and the check below
    // would reject the URL.
    if (!SmartRequestDetail::IsAbsolute(full)) full = std::string(Wire::kSchemePrefix) + full;
  }
  if (!query.empty()) full += "?" + query;
  CURLU* parsed = curl_url();
  CURLUcode code = curl_url_set(parsed, CURLUPART_URL, full.c_str(), 0);
  char* host = nullptr;
  if (code == CURLUE_OK) code = curl_url_get(parsed, CURLUPART_HOST, &host, 0);
  // curl is used for checking alone; the text returned is the one built above. The host is a
  // separate allocation that is still null after a failed parse, which curl_free accepts.
  bool ok = code == CURLUE_OK && host && *host;
  curl_free(host);
  curl_url_cleanup(parsed);
  // The URL may carry a login token: it stays out of the message.
  if (!ok) throw std::invalid_argument("not a URL");
  return full;
}

// Works byte by byte, so a two-byte UTF-8 character becomes two question marks. The form text from
// POST is already percent-encoded and comes through unchanged.
std::string SmartRequest::EncodeASCII(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (static_cast<unsigned char>(c) > 127) c = '?';
  }
  return out;
}

void SmartRequest::Register_Callback(int id, ReplyCallback callback) {
  // MarkSent takes the same lock, so it must finish before the guard below.
  MarkSent(id, Common::DateTimeOffset::Now());
  auto& state = SmartRequestDetail::TheState();
  std::lock_guard lock(state.lock);
  state.callbacks[id] = std::move(callback);
}

void SmartRequest::MarkSent(int id, const Common::DateTimeOffset& when) {
  auto& state = SmartRequestDetail::TheState();
  std::lock_guard lock(state.lock);
  state.send_times[id] = when;
}

void SmartRequest::invokeCallback(int id, const std::string& text) {
  auto& state = SmartRequestDetail::TheState();
  ReplyCallback callback;
  {
    // Finding, moving out and erasing happen under one lock, so of two threads with the same id
    // the second finds nothing and returns.
    std::lock_guard lock(state.lock);
    auto found = state.callbacks.find(id);
    if (found == state.callbacks.end()) return;
    callback = std::move(found->second);
    state.callbacks.erase(found);
  }
  if (callback) callback(text);
}

int SmartRequest::PendingCallbacks() {
  auto& state = SmartRequestDetail::TheState();
  std::lock_guard lock(state.lock);
  return static_cast<int>(state.callbacks.size());
}

void SmartRequest::setServerResponseTime(int id, const std::string& server_date) {
  // Taken before the lock, so that waiting for it does not lengthen the measured round trip.
  auto now = Common::DateTimeOffset::Now();
  auto& state = SmartRequestDetail::TheState();
  Common::DateTimeOffset sent;
  {
    std::lock_guard lock(state.lock);
    auto found = state.send_times.find(id);
    // An unknown id ends here, and so does a repeated one, as its send time is erased on first
    // use.
    if (found == state.send_times.end()) return;
    sent = found->second;
    state.send_times.erase(found);
  }
  // curl_getdate gives -1 for text it cannot read; an empty header is treated alike, and neither
  // adds a measurement.
  time_t parsed = server_date.empty() ? -1 : curl_getdate(server_date.c_str(), nullptr);
  if (parsed < 0) return;
  auto server = Common::DateTimeOffset::FromUtc(std::chrono::system_clock::from_time_t(parsed));
  double rtt = SmartRequestDetail::Seconds(now, sent);
  state.round_trip.addMeasure(rtt);
  // The server stamps its date about half-way through the round trip.
  if (std::abs(rtt) < SmartRequestDetail::kMaxOffsetRoundTrip) {
    // Local time at the half-way point minus the server's date. Sent at 100.0, answered at 100.4
    // with date 102.0: 0.2 - 2.0 = -1.8, so the local clock is 1.8 seconds behind.
    state.clock_offset.addMeasure(rtt * 0.5 - SmartRequestDetail::Seconds(server, sent));
  }
  set_LastDate(server);
}

Common::Statistical& SmartRequest::ClockOffset() { return SmartRequestDetail::TheState().clock_offset; }
Common::Statistical& SmartRequest::RoundTrip() { return SmartRequestDetail::TheState().round_trip; }

Common::DateTimeOffset SmartRequest::LastDate() {
  auto& state = SmartRequestDetail::TheState();
  std::lock_guard lock(state.lock);
  return state.last_date;
}

void SmartRequest::set_LastDate(const Common::DateTimeOffset& date) {
  auto& state = SmartRequestDetail::TheState();
  std::lock_guard lock(state.lock);
  state.last_date = date;
}

void SmartRequest::GET(const std::string& url, const GetParams& query, ReplyCallback callback, int timeout, bool) {
  int id = TakeId();
  // Registered before sending, so that even a very fast reply finds its callback. From here on a
  // bad URL also reaches the caller through the callback, not as an exception.
  Register_Callback(id, std::move(callback));
  try {
    auto info = std::make_unique<Common::RequestInfo>("GET", prepare_url(url, makeString(query)), id);
    // -1 alone stands for the default; 0 goes on unscaled.
    info->set_timeout(Scaled(timeout == -1 ? DefaultTimeout : timeout));
    SmartRequestDetail::Send(std::move(info));
  } catch (const std::exception& error) {
    invokeCallback(id, FailureText(error.what()));
  }
}

void SmartRequest::PING(int timeout, const std::string& url, ReplyCallback callback) {
  // GET replaces just -1, so 0 and other negative values are turned into the default here.
  GET(url, {}, std::move(callback), timeout > 0 ? timeout : DefaultTimeout);
}

void SmartRequest::POST(const std::string& url, const GetParams& query, const PostParams& form,
                        ReplyCallback callback) {
  int id = TakeId();
  Register_Callback(id, std::move(callback));
  try {
    auto info = std::make_unique<Common::RequestInfo>("POST", prepare_url(url, makeString(query)), id,
                                                      EncodeASCII(makeString(form)));
    info->headers.emplace_back("Content-Type", SmartRequestDetail::kFormContentType);
    info->set_timeout(Scaled(DefaultTimeout));
    SmartRequestDetail::Send(std::move(info));
  } catch (const std::exception& error) {
    invokeCallback(id, FailureText(error.what()));
  }
}

void SmartRequest::FILE_GET(FileManager& files, const std::string& url, const GetParams& query,
                            ReplyCallback callback, const std::string& file_name) {
  int id = TakeId();
  Register_Callback(id, std::move(callback));
  std::string text(Wire::kSuccess);
  try {
    Common::RequestInfo info("GET", prepare_url(url, makeString(query)), id);
    info.set_timeout(Scaled(2 * DefaultTimeout));
    // Perform returns the finished reply, so the callback runs on the calling thread. OnReply is
    // not involved, and a download adds nothing to the clock statistics.
    Common::HttpReply reply = info.Perform();
    if (!reply.ok || reply.status >= 400) {
      text = SmartRequestDetail::ReplyText(reply);
    } else {
      // Created once the reply is known to be good, so a failed request does not touch the file.
      std::unique_ptr<Common::Stream> file = files.CreateFile(file_name);
      file->Write(reply.body.data(), reply.body.size());
      file->Flush();
    }
  } catch (const std::exception& error) {
    text = FailureText(std::string("download: ") + error.what());
  }
  // Outside the try, so an exception thrown by the callback is not taken for a failed download.
  invokeCallback(id, text);
}

void SmartRequest::FILE_POST(FileManager& files, const std::string& url, const GetParams& query,
                             const std::string& file_name, ReplyCallback callback) {
  // Nothing is caught here: a bad URL throws to the caller before a callback is registered.
  HttpUploadFile(files, prepare_url(url, makeString(query)), file_name, std::string(Wire::kUploadField),
                 std::string(Wire::kUploadContentType), {}, std::move(callback));
}

// `url` is sent as given, without prepare_url, so the caller completes it first as FILE_POST does.
void SmartRequest::HttpUploadFile(FileManager& files, const std::string& url, const std::string& file_name,
                                  const std::string& field_name, const std::string& content_type,
                                  const Params& form_fields, ReplyCallback callback) {
  // The whole file first: one that cannot be read throws to the caller before anything is sent.
  std::string content;
  {
    std::unique_ptr<Common::Stream> file = files.OpenStreamRead(file_name);
    char buffer[8192];
    size_t read = 0;
    while ((read = file->Read(buffer, sizeof buffer)) > 0) content.append(buffer, read);
  }
  // Taken after the read, so a file that throws leaves no callback waiting.
  int id = TakeId();
  Register_Callback(id, std::move(callback));
  char ticks[32];
  std::snprintf(ticks, sizeof ticks, "%llx", static_cast<unsigned long long>(Common::DateTimeOffset::Now().Ticks()));
  std::string boundary = std::string(SmartRequestDetail::kBoundaryPrefix) + ticks;
  std::string delimiter = "\r\n--" + boundary + "\r\n";
  // The body starts right at the first delimiter line, without an empty preamble.
  std::string body;
  // The line break before a delimiter belongs to the delimiter, not to the part it ends, so the
  // file's bytes stay exact. The first delimiter drops those two characters.
  auto open_part = [&] { body += body.empty() ? delimiter.substr(2) : delimiter; };
  for (const auto& [key, value] : form_fields) {
    open_part();
    body += "Content-Disposition: form-data; name=\"" + key + "\"\r\n\r\n" + value;
  }
  open_part();
  body += "Content-Disposition: form-data; name=\"" + field_name + "\"; filename=\"" + file_name +
          "\"\r\nContent-Type: " + content_type + "\r\n\r\n";
  body += content;
  // The two extra dashes mark the end of the whole form.
  body += "\r\n--" + boundary + "--\r\n";
  auto info = std::make_unique<Common::RequestInfo>("POST", url, id, std::move(body));
  info->headers.emplace_back("Content-Type", std::string(SmartRequestDetail::kMultipartContentType) + boundary);
  // One limit covers sending and the reply: room for a whole save on a slow line.
  info->set_timeout(Scaled(5 * DefaultTimeout));
  SmartRequestDetail::Send(std::move(info));
}

}  // namespace RUVev
