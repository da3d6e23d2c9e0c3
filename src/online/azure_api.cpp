/*
 * Talks to the blob store over HTTP, with uploads, downloads, deletions, header queries and
 * listings all going through SendAsyncRESTRequest. In the signed mode it first has the game server
 * sign a canonical text of the request and sends it once the signature is back; other modes send
 * at once, unsigned. AzureApi picks the helper for a mode, and the helper turns the reply into a
 * text with a success or failure prefix. Token, signing address, endpoint and clock measurements
 * share one State, so both setters must run before a signed request.
 */
#include "online/azure_api.h"

#include <curl/curl.h>
#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "online/game_icon_log.h"
#include "online/procedure.h"
#include "online/reply_parsing.h"
#include "online/request_info.h"
#include "online/smart_request.h"
#include "online/wire_protocol.h"
#include "util/file_manager.h"
#include "util/statistical.h"
#include "util/stream.h"

namespace AzureDetail {

// Goes out as x-ms-version and is part of the signed text. The service reads the signature by the
// rules of this version, such as the empty length for an empty body, so a change here can require
// a change in MessageSignature.
constexpr std::string_view kServiceVersion = "2021-12-02";
// Compared with names already in lower case, so it must stay lower case itself.
constexpr std::string_view kHeaderPrefix = "x-ms-";
// Requests are dated this far behind the local clock, so a fast device clock is not refused.
constexpr int kDateLagSeconds = 180;
// The query parameter that carries the request date in ticks. It is added to the URL before
// signing, so the signature covers it as well.
constexpr std::string_view kDateParameter = "t";

// The state shared by all helpers and requests. Setters, senders and reply callbacks may run on
// different threads, so they take the lock to touch these fields.
struct State {
  std::mutex lock;
  std::string auth_base;
  std::string token;
  std::optional<Common::DateTimeOffset> sent;  // every storage request shares one send time
  Common::DateTimeOffset last_date{};
  Common::Statistical clock_offset;
  Common::Statistical round_trip;
  // These two defaults hold until SetEndpoint replaces them.
  std::string endpoint = std::string(Wire::kLocalStorageEndpoint);
  std::string account = std::string(Wire::kLocalStorageAccount);
  // One helper per authorisation mode, keyed by the mode's number and created on first use.
  std::map<int, std::unique_ptr<Azure::BlobHelper>> helpers;
};

// A function-local static is built on the first call, even when that comes from another file's
// static initialiser, and C++ guarantees that just one thread builds it.
State& TheState() {
  static State state;
  return state;
}

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// can hold for bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Uses gmtime_r rather than gmtime because requests may start on several threads and gmtime shares
// one buffer. The result has 29 characters in the C locale, so 64 bytes are ample.
std::string HttpDate(std::time_t time) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return buffer;
}

// Turns "a%2Fb" into "a/b" and leaves a plus sign as it is. The length comes from curl, so a
// decoded zero byte does not cut the text. If curl cannot decode the text, it is returned
// unchanged.
std::string Unescape(const std::string& text) {
  int length = 0;
  char* plain = curl_easy_unescape(nullptr, text.c_str(), static_cast<int>(text.size()), &length);
  std::string out = plain ? std::string(plain, size_t(length)) : text;
  curl_free(plain);
  return out;
}

// The leading failure marker is what receivers test for, as ListBlobs and getFileAsync do, so each
// failure text has to start with it.
std::string ErrorText(const std::string& detail) { return std::string(Wire::kFailure) + "storage: " + detail; }

// Measures the clock from a storage reply. If the request left at local second 100, the reply came
// at 104 and the server's date says 90, the round trip is 4 and the offset 100 - 90 + 4 / 2 = 12:
// the local clock runs 12 seconds ahead, taking the server to have answered halfway.
void RegisterResponse(const Common::HttpReply& reply) {
  auto& state = TheState();
  auto now = Common::DateTimeOffset::Now();
  std::lock_guard lock(state.lock);
  // With no send time there is nothing to measure against. This happens when another reply has
  // already used up the shared value.
  if (!state.sent) return;
  time_t parsed = curl_getdate(reply.Header("date").c_str(), nullptr);
  // curl_getdate gives -1 for a missing or unreadable date; such a reply adds no measurement.
  if (parsed >= 0) {
    auto server = std::chrono::system_clock::from_time_t(parsed);
    double rtt = std::chrono::duration<double>(now.utc - state.sent->utc).count();
    state.round_trip.addMeasure(rtt);
    state.clock_offset.addMeasure(std::chrono::duration<double>(state.sent->utc - server).count() + rtt / 2);
    state.last_date = Common::DateTimeOffset::FromUtc(server);
  }
  // Cleared even when the date was unreadable, so a later reply cannot be measured against this
  // send time.
  state.sent.reset();
}

std::string StatusFailure(const Common::HttpReply& reply) {
  return ErrorText(std::to_string(reply.status) + " " + reply.status_text);
}

}  // namespace AzureDetail

namespace Azure {

// The base time-out, before scaling. Uploads get five times as much: 30000 with the value here.
int RESTHelper::DefaultTimeout = 6000;

RESTHelper::RESTHelper(std::string endpoint, std::string account, AuthMethod mode)
    : endpoint_(std::move(endpoint)), account_(std::move(account)), mode_(mode) {
  // Resources are appended directly to the endpoint, so it must end in a slash. An endpoint that
  // already has one is left alone.
  if (endpoint_.empty() || endpoint_.back() != '/') endpoint_ += '/';
}

// Requests copy the address and the token when they start, so a change affects the next request
// and not one already waiting for its signature.
void RESTHelper::SetAuthorisationBase(const std::string& url) {
  auto& state = AzureDetail::TheState();
  std::lock_guard lock(state.lock);
  state.auth_base = url;
}

void RESTHelper::SetToken(const std::string& token) {
  auto& state = AzureDetail::TheState();
  std::lock_guard lock(state.lock);
  state.token = token;
}

Common::Statistical& RESTHelper::ClockOffset() { return AzureDetail::TheState().clock_offset; }
Common::Statistical& RESTHelper::RoundTrip() { return AzureDetail::TheState().round_trip; }

Common::DateTimeOffset RESTHelper::LastDate() {
  auto& state = AzureDetail::TheState();
  std::lock_guard lock(state.lock);
  return state.last_date;
}

// Builds the header part of the string-to-sign. x-ms-version: V and x-ms-date: D, given in that
// order, come out as "x-ms-date:D" and "x-ms-version:V", each ended by a newline. Other headers
// are left out.
std::string RESTHelper::GetCanonicalizedHeaders(const std::vector<std::pair<std::string, std::string>>& headers) {
  std::vector<std::pair<std::string, std::string>> chosen;
  for (const auto& [name, value] : headers) {
    std::string lower = AzureDetail::Lower(name);
    // A search from the end limited to position 0 matches at the start only, so a name that merely
    // contains the prefix is skipped.
    if (lower.rfind(AzureDetail::kHeaderPrefix, 0) != 0) continue;
    std::string clean;
    // Line breaks are dropped because a newline ends an entry in the signed text; one inside a
    // value would read as a further header.
    for (char c : value) {
      if (c != '\r' && c != '\n') clean += c;
    }
    // For a value of blanks alone the search returns npos, and the erase then clears the whole
    // value.
    clean.erase(0, clean.find_first_not_of(" \t"));
    chosen.emplace_back(lower, clean);
  }
  // Sorting follows the lower-case name, since the service sorts the same way before it checks the
  // signature.
  std::sort(chosen.begin(), chosen.end());
  std::string out;
  for (const auto& [name, value] : chosen) out += name + ":" + value + "\n";
  return out;
}

// Builds the resource part of the string-to-sign. For account acc, path /c and query
// restype=container&comp=list&t=5 it gives "/acc/c" and then the lines "comp:list",
// "restype:container" and "t:5". If the endpoint's path itself starts with the account, the
// account appears twice, as the service expects for such addresses.
std::string RESTHelper::GetCanonicalizedResource(const std::string& url, const std::string& account) {
  CURLU* parsed = curl_url();
  curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
  char* path = nullptr;
  char* query = nullptr;
  curl_url_get(parsed, CURLUPART_PATH, &path, 0);
  curl_url_get(parsed, CURLUPART_QUERY, &query, 0);
  std::string out = "/" + account + (path ? path : "/");
  // The map yields the names in sorted order, and the vector keeps the values of a repeated
  // parameter together.
  std::map<std::string, std::vector<std::string>> parameters;
  std::stringstream pairs(query ? query : "");
  std::string pair;
  while (std::getline(pairs, pair, '&')) {
    if (pair.empty()) continue;
    size_t equals = pair.find('=');
    // Split first and unescape afterwards, so an escaped "&" or "=" inside a value does not divide
    // it. Without an equals sign the whole piece is the name and the value is empty.
    std::string name = AzureDetail::Lower(AzureDetail::Unescape(pair.substr(0, equals)));
    parameters[name].push_back(equals == std::string::npos ? "" : AzureDetail::Unescape(pair.substr(equals + 1)));
  }
  for (auto& [name, values] : parameters) {
    // A repeated parameter becomes one line with sorted values: a=2&a=1 gives "a:1,2".
    std::sort(values.begin(), values.end());
    out += "\n" + name + ":";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + values[i];
  }
  // path and query may still be null here, which curl_free accepts.
  curl_free(path);
  curl_free(query);
  curl_url_cleanup(parsed);
  return out;
}

// Must match the service's own text byte for byte, empty lines included. The verb and its 3
// newlines, then the length and its 9, make the 12 fixed lines. The date line stays empty because
// x-ms-date carries the date among the canonical headers.
std::string RESTHelper::MessageSignature(const std::string& method, const std::string& content_length,
                                         const std::vector<std::pair<std::string, std::string>>& headers,
                                         const std::string& url, const std::string& account) {
  // Verb, encoding, language, length, MD5, type, date, if-modified-since, if-match, if-none-match,
  // if-unmodified-since, range: only the verb and the length are ever filled.
  return method + "\n\n\n" + content_length + "\n\n\n\n\n\n\n\n\n" + GetCanonicalizedHeaders(headers) +
         GetCanonicalizedResource(url, account);
}

// Starts the request and returns without waiting for the store. The callbacks capture copies and
// not this object, so a request under way does not depend on the helper. The handler may run
// before this returns, on the caller's thread, when the login data is missing.
void RESTHelper::SendAsyncRESTRequest(const std::string& method, const std::string& resource, std::string body,
                                      const std::map<std::string, std::string>& headers, ReplyHandler handler,
                                      Progress progress) {
  // An empty handler is replaced once here, so the callbacks below can call it without a test.
  if (!handler) handler = [](const Common::HttpReply*, const std::string&) {};
  auto date = std::chrono::system_clock::now() - std::chrono::seconds(AzureDetail::kDateLagSeconds);
  auto ticks = Common::DateTimeOffset::FromUtc(date).UtcTicks();
  std::string url = endpoint_ + resource;
  // The signature covers the query, so the URL must be complete before MessageSignature reads it.
  url += (url.find('?') == std::string::npos ? "?" : "&") + std::string(AzureDetail::kDateParameter) + "=" +
         std::to_string(ticks);
  auto info = std::make_unique<Common::RequestInfo>(method, url, -1, std::move(body));
  // A blob is as long as a content file may be; a listing page or any other reply is far shorter.
  const bool listing = resource.find("comp=list") != std::string::npos;
  info->set_max_body(method != "GET" ? BlobHelper::kMaxOtherReplyBytes
                     : listing   ? BlobHelper::kMaxListPageBytes
                                 : BlobHelper::kMaxBlobBytes);
  // Both headers have to be in place before signing. The date is the same lagged one that gave the
  // ticks in the URL.
  info->headers.emplace_back("x-ms-date", AzureDetail::HttpDate(std::chrono::system_clock::to_time_t(date)));
  info->headers.emplace_back("x-ms-version", std::string(AzureDetail::kServiceVersion));
  for (const auto& header : headers) info->headers.push_back(header);
  int timeout = method == "PUT" ? 5 * DefaultTimeout : DefaultTimeout;
  // The scale may bring the time-out down to a fraction, so at least 1 is kept.
  info->set_timeout(std::max(1, int(timeout * RUVev::SmartRequest::TimeoutScale)));
  if (progress) {
    info->progress = [progress](int64_t received, int64_t length) {
      // Without a known length there is no fraction to report, and the test also prevents a
      // division by zero.
      if (length > 0) progress(static_cast<float>(double(received) / double(length)));
    };
  }
  // A transfer that failed gives the handler no reply. A reply with an error status still counts
  // as one, and the handler judges the status.
  info->callback = [handler](Common::HttpReply& reply) {
    if (!reply.ok) {
      handler(nullptr, AzureDetail::ErrorText(reply.error));
      return;
    }
    // Called for storage replies but not for the signing reply, so the clock offset compares with
    // the store's clock.
    AzureDetail::RegisterResponse(reply);
    handler(&reply, "");
  };
  // Takes the send time just before the transfer starts, so the wait for a signature does not
  // count in the round trip. The Authorization header is added last, as it holds the signature and
  // cannot be part of the signed text.
  auto send = [handler](std::unique_ptr<Common::RequestInfo> request, const std::string& authorisation) {
    {
      auto& state = AzureDetail::TheState();
      std::lock_guard lock(state.lock);
      state.sent = Common::DateTimeOffset::Now();
    }
    if (!authorisation.empty()) request->headers.emplace_back("Authorization", authorisation);
    Common::RequestInfo::BeginGetResponse(std::move(request));
  };
  if (mode_ != AuthMethod::SharedKeyThroughServer) {
    send(std::move(info), "");
    return;
  }
  // Copied out so that the lock is released before the handler runs; a handler that called
  // SetToken under the lock would deadlock.
  std::string auth_base, token;
  {
    auto& state = AzureDetail::TheState();
    std::lock_guard lock(state.lock);
    auth_base = state.auth_base;
    token = state.token;
  }
  if (token.empty() || auth_base.empty()) {
    handler(nullptr, AzureDetail::ErrorText("not logged in"));
    return;
  }
  // In this service version a zero length is signed as an empty string and not as "0", so an empty
  // upload gets "" while a body of 12 bytes gets "12".
  bool empty_length = method == "GET" || method == "HEAD" || method == "DELETE" || info->data().empty();
  std::string length = empty_length ? "" : std::to_string(info->data().size());
  std::string to_sign = MessageSignature(method, length, info->headers, url, account_);
  while (!auth_base.empty() && auth_base.back() == '/') auth_base.pop_back();
  // Trailing slashes are gone from the base by now, so the single slash added below is the only
  // one at the join. The string-to-sign contains newlines and goes through makeString with the
  // other parameters.
  RUVev::Params query;
  query.Add(Wire::kKeyAuthService, Wire::kAuthServiceBlob)
      .Add(Wire::kKeyAuthToken, token)
      .Add(Wire::kKeyAuthStringToSign, to_sign);
  std::string auth_url = auth_base + "/" + std::string(Wire::kPathAuthorise) + std::string(Wire::kScriptSuffix) +
                         "?" + RUVev::SmartRequest::makeString(query);
  auto auth = std::make_unique<Common::RequestInfo>("GET", auth_url, -1);
  auth->set_max_body(BlobHelper::kMaxOtherReplyBytes);
  auth->set_timeout(std::max(1, int(DefaultTimeout * RUVev::SmartRequest::TimeoutScale)));
  // The finished request waits here for its signature. The shared pointer keeps the callback
  // copyable, which a captured unique_ptr would prevent.
  auto pending = std::make_shared<std::unique_ptr<Common::RequestInfo>>(std::move(info));
  std::string account = account_;
  auth->callback = [pending, handler, send, account](Common::HttpReply& reply) {
    // A signature is needed from a completed reply with a status below 400. Otherwise the waiting
    // request is dropped unsent and the handler gets a failure.
    const auto signature = reply.ok && reply.status < 400 ? ReplyParsing::ParseSignature(reply.body) : std::nullopt;
    if (!signature) {
      handler(nullptr, AzureDetail::ErrorText("the request was not authorised"));
      return;
    }
    send(std::move(*pending), "SharedKey " + account + ":" + *signature);
  };
  Common::RequestInfo::BeginGetResponse(std::move(auth));
}

namespace blob_names {

// Atomic because the thread that ends the game sets it while listings read it on their own
// threads.
std::atomic<bool> stopping{false};

// A query value as it travels (the signature reads it back unescaped).
std::string EscapeValue(const std::string& text) {
  // Also escapes slashes, so the prefix "a/b c" travels as "a%2Fb%20c".
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  std::string out = escaped ? escaped : "";
  curl_free(escaped);
  return out;
}

// The allowed characters need no escaping in a URL, which is why blob names are put into the path
// as they are. The dot names are refused because URL handling would resolve them to another path.
bool ValidComponent(std::string_view part) {
  if (part.empty() || part == "." || part == "..") return false;
  return std::all_of(part.begin(), part.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_' || c == '~' || c == '-';
  });
}

}  // namespace blob_names

// Checks one component after another. "a/b" passes, while "/a", "a//b" and "a/" each fail on an
// empty component.
bool ValidBlobName(std::string_view name) {
  if (name.empty() || name.size() > 1024) return false;
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    // At the last component the length is npos, which takes the rest of the name. After a final
    // slash, start equals the size, and substr then gives an empty view rather than an exception.
    if (!blob_names::ValidComponent(name.substr(start, slash == std::string_view::npos ? slash : slash - start)))
      return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

void BlobHelper::set_stopping(bool stopping) { blob_names::stopping = stopping; }

// Empty or zero options are left out of the query, so the service applies its defaults. The
// receiver tells the XML from a failure by the failure marker at the start.
void BlobHelper::ListBlobsAsync(const std::string& container, TextCallback callback, const std::string& prefix,
                                const std::string& marker, bool flag, int page_size) {
  std::string resource = container + "?restype=container&comp=list";
  if (flag) resource += "&include=metadata";
  if (!prefix.empty()) resource += "&prefix=" + blob_names::EscapeValue(prefix);
  if (!marker.empty()) resource += "&marker=" + blob_names::EscapeValue(marker);
  if (page_size > 0) resource += "&maxresults=" + std::to_string(page_size);
  SendAsyncRESTRequest("GET", resource, "", {}, [callback](const Common::HttpReply* reply, const std::string& failure) {
    if (!reply) return callback(failure);
    if (reply->status != 200) return callback(AzureDetail::StatusFailure(*reply));
    callback(reply->body);
  });
}

// Fetches page after page, passing each page's continuation to the next request, and blocks in
// between. The time limit covers the whole listing, not a single page.
std::vector<BlobHelper::BlockBlob> BlobHelper::ListBlobs(const std::string& container, const std::string& prefix,
                                                         int page_size, const std::function<bool()>& cancelled) {
  std::vector<BlockBlob> blobs;
  std::string marker;
  std::set<std::string> markers_seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kMaxListSeconds);
  // Drops what was gathered so far, so a listing that passes a bound gives an empty list and not a
  // partial one.
  const auto give_up = [&](const std::string& why) {
    if (const auto log = Procedure::get_log()) log->error("The listing of " + container + " " + why);
    return std::vector<BlockBlob>();
  };
  int pages = 0;
  do {
    if (++pages > kMaxListPages) return give_up("has more than " + std::to_string(kMaxListPages) + " pages");
    // The reply may come after this listing gave up: it lands in state of its own.
    struct Page {
      std::mutex mutex;
      std::condition_variable wake;
      std::optional<std::string> text;
    };
    auto page = std::make_shared<Page>();
    ListBlobsAsync(
        container,
        [page](const std::string& text) {
          std::lock_guard lock(page->mutex);
          page->text = text;
          page->wake.notify_all();
        },
        prefix, marker, false, page_size);
    // Locked only after the request has started: a failure such as a missing login answers on this
    // same thread, and the callback takes this mutex too. The text is tested before the first
    // wait, so an early answer is not missed.
    std::unique_lock lock(page->mutex);
    while (!page->text) {
      // Checked at least about every 100 milliseconds while waiting, because neither flag wakes
      // the condition variable.
      if (blob_names::stopping || (cancelled && cancelled())) return give_up("was stopped");
      if (std::chrono::steady_clock::now() > deadline) return give_up("took too long");
      page->wake.wait_for(lock, std::chrono::milliseconds(100));
    }
    const std::string text = std::move(*page->text);
    lock.unlock();
    pugi::xml_document document;
    if (text.rfind(Wire::kFailure, 0) == 0 || !document.load_string(text.c_str())) break;
    pugi::xml_node result = document.child("EnumerationResults");
    if (!result) break;
    for (pugi::xml_node entry : result.child("Blobs").children("Blob")) {
      BlockBlob blob;
      blob.name = entry.child_value("Name");
      pugi::xml_node properties = entry.child("Properties");
      blob.size = static_cast<int32_t>(properties.child("Content-Length").text().as_llong());
      blob.property_text = properties.child_value("Content-Type");
      blob.content_md5 = properties.child_value("Content-MD5");
      time_t modified = curl_getdate(properties.child_value("Last-Modified"), nullptr);
      // A blob whose date is missing or unreadable keeps the earliest possible time, so it
      // compares as older than any dated one.
      blob.last_modified = Common::DateTimeOffset{std::chrono::system_clock::time_point::min(), {}};
      if (modified >= 0) {
        blob.last_modified = Common::DateTimeOffset::FromUtc(std::chrono::system_clock::from_time_t(modified));
      }
      blobs.push_back(blob);
      // Tested after the insertion, so exactly kMaxListedBlobs are accepted and one more ends the
      // listing.
      if (blobs.size() > kMaxListedBlobs) return give_up("has too many blobs");
    }
    // pugixml gives an empty text for a missing node, so a page without a continuation ends the
    // loop.
    marker = result.child_value("NextMarker");
    // A store that sends a continuation it sent before would list forever.
    if (!marker.empty() && !markers_seen.insert(marker).second) return give_up("repeats its continuation");
  } while (!marker.empty());
  return blobs;
}

// A refused name is answered at once on the caller's thread, and nothing is sent. The callback is
// called untested, so it must be set.
void BlobHelper::GetBlobAsync(const std::string& container, const std::string& blob, BytesCallback callback,
                              Progress progress) {
  if (!ValidBlobName(blob)) return callback(AzureDetail::ErrorText("refused blob name"), nullptr);
  SendAsyncRESTRequest(
      "GET", container + "/" + blob, "", {},
      [callback, progress](const Common::HttpReply* reply, const std::string& failure) {
        if (!reply) return callback(failure, nullptr);
        if (reply->status >= 300) return callback(AzureDetail::StatusFailure(*reply), nullptr);
        if (reply->body.size() >= (size_t(1) << 31)) return callback(AzureDetail::ErrorText("blob too large"), nullptr);
        std::vector<uint8_t> bytes(reply->body.begin(), reply->body.end());
        // Transfer progress is reported only when the length is known, so this guarantees a final
        // 1.0 before the callback. An empty blob reports none.
        if (progress && !bytes.empty()) progress(1.0f);
        // The bytes belong to this function and go away when the callback returns, so a receiver
        // that needs them later must copy them.
        callback(std::string(Wire::kSuccess), &bytes);
      },
      progress);
}

void BlobHelper::PutBlobAsync(const std::string& container, const std::string& blob, std::vector<uint8_t> bytes,
                              TextCallback callback) {
  if (!ValidBlobName(blob)) {
    if (callback) callback(AzureDetail::ErrorText("refused blob name"));
    return;
  }
  // The service requires the blob type for an upload. As an x-ms- header it becomes part of the
  // signed text without further work.
  SendAsyncRESTRequest("PUT", container + "/" + blob, std::string(bytes.begin(), bytes.end()),
                       {{"x-ms-blob-type", "BlockBlob"}},
                       [callback](const Common::HttpReply* reply, const std::string& failure) {
                         if (!callback) return;
                         if (!reply) return callback(failure);
                         if (reply->status >= 300) return callback(AzureDetail::StatusFailure(*reply));
                         callback(std::string(Wire::kSuccess));
                       });
}

void BlobHelper::DeleteBlobAsync(const std::string& container, const std::string& blob, TextCallback callback) {
  if (!ValidBlobName(blob)) {
    if (callback) callback(AzureDetail::ErrorText("refused blob name"));
    return;
  }
  SendAsyncRESTRequest("DELETE", container + "/" + blob, "", {},
                       [callback](const Common::HttpReply* reply, const std::string& failure) {
                         if (!callback) return;
                         if (!reply) return callback(failure);
                         // Any status below 300 counts as success, so the store may answer that it
                         // has merely accepted the deletion.
                         callback(reply->status < 300 ? std::string(Wire::kSuccess)
                                                      : AzureDetail::StatusFailure(*reply));
                       });
}

// Uses HEAD, so the value is read from the reply's headers and the blob itself is not transferred.
void BlobHelper::GetBlobPropertiesAsync(const std::string& container, const std::string& blob,
                                        const std::string& property, TextCallback callback) {
  if (!ValidBlobName(blob)) return callback(AzureApi::FailureMarker());
  std::string header = AzureDetail::Lower(property);
  SendAsyncRESTRequest("HEAD", container + "/" + blob, "", {},
                       [callback, header](const Common::HttpReply* reply, const std::string& failure) {
                         if (!reply) return callback(failure);
                         if (reply->status != 200) return callback(AzureApi::FailureMarker());
                         // A header that is absent or empty leaves the bare prefix, which
                         // getFileTime treats as no date.
                         callback(AzureApi::PropertyPrefix() + reply->Header(header));
                       });
}

const std::string& AzureApi::PropertyPrefix() {
  static const std::string prefix(Wire::kSuccess);
  return prefix;
}

const std::string& AzureApi::FailureMarker() {
  static const std::string marker(Wire::kFailure);
  return marker;
}

void AzureApi::SetEndpoint(const std::string& endpoint, const std::string& account) {
  auto& state = AzureDetail::TheState();
  std::lock_guard lock(state.lock);
  state.endpoint = endpoint;
  state.account = account;
  // The helpers hold the old endpoint, so they are dropped and blobHelper builds new ones. A
  // reference obtained from blobHelper must therefore not be kept across this call.
  state.helpers.clear();
}

BlobHelper& AzureApi::blobHelper(AuthMethod mode) {
  auto& state = AzureDetail::TheState();
  std::lock_guard lock(state.lock);
  // Indexing inserts an empty pointer for a new mode, which the next line fills.
  auto& helper = state.helpers[static_cast<int>(mode)];
  if (!helper) helper = std::make_unique<BlobHelper>(state.endpoint, state.account, mode);
  return *helper;
}

void AzureApi::sendFileAsync(const std::string& container, const std::string& blob, std::vector<uint8_t> bytes,
                             BlobHelper::TextCallback callback, AuthMethod mode) {
  blobHelper(mode).PutBlobAsync(container, blob, std::move(bytes), std::move(callback));
}

void AzureApi::getFileAsync(const std::string& container, const std::string& blob, BlobHelper::BytesCallback callback,
                            RESTHelper::Progress progress, AuthMethod mode) {
  blobHelper(mode).GetBlobAsync(container, blob, std::move(callback), std::move(progress));
}

void AzureApi::getFileTimeAsync(const std::string& container, const std::string& blob,
                                BlobHelper::TextCallback callback, AuthMethod mode) {
  blobHelper(mode).GetBlobPropertiesAsync(container, blob, "Last-Modified", std::move(callback));
}

void AzureApi::deleteBlobAsync(const std::string& container, const std::string& blob, AuthMethod mode) {
  blobHelper(mode).DeleteBlobAsync(container, blob);
}

// Blocks like ListBlobs, with no prefix and no way to cancel except the stopping flag.
std::vector<BlobHelper::BlockBlob> AzureApi::getBlobList(const std::string& container, AuthMethod mode) {
  return blobHelper(mode).ListBlobs(container);
}

// Holds the whole file in memory, read in pieces of up to 8192 bytes until a read returns 0.
void AzureApi::sendFileAsync(FileManager& files, const std::string& local_name, const std::string& container,
                             const std::string& blob, BlobHelper::TextCallback callback, AuthMethod mode) {
  std::unique_ptr<Common::Stream> file = files.OpenStreamRead(local_name);
  std::vector<uint8_t> bytes;
  uint8_t buffer[8192];
  size_t read = 0;
  while ((read = file->Read(buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + read);
  // Closed before the upload starts, so the file is not held open while the request runs.
  file.reset();
  sendFileAsync(container, blob, std::move(bytes), std::move(callback), mode);
}

void AzureApi::getFileAsync(FileManager& files, const std::string& local_name, const std::string& container,
                            const std::string& blob, BlobHelper::TextCallback callback, RESTHelper::Progress progress,
                            AuthMethod mode) {
  getFileAsync(
      container, blob,
      [&files, local_name, callback](const std::string& text, const std::vector<uint8_t>* bytes) {
        std::string reply = text;
        if (text.rfind(FailureMarker(), 0) != 0 && bytes) {
          // An exception must not escape into the transfer thread, so a failed write becomes a
          // failure text for the callback. The file may then be partly written.
          try {
            // The stream is destroyed at the end of this block, before the callback runs, so the
            // callback can open the finished file.
            std::unique_ptr<Common::Stream> file = files.OpenStreamWrite(local_name);
            file->Write(bytes->data(), bytes->size());
            file->Flush();
          } catch (const std::exception& error) {
            reply = FailureMarker() + "storage: " + error.what();
          }
        }
        if (callback) callback(reply);
      },
      std::move(progress), mode);
}

// Turns the asynchronous query into a blocking one. The shared Wait is held by both this function
// and the callback.
Common::DateTimeOffset AzureApi::getFileTime(const std::string& container, const std::string& blob, AuthMethod mode) {
  struct Wait {
    std::mutex lock;
    std::condition_variable done;
    bool replied = false;
    std::string text;
  };
  auto wait = std::make_shared<Wait>();
  getFileTimeAsync(
      container, blob,
      [wait](const std::string& text) {
        std::lock_guard guard(wait->lock);
        wait->text = text;
        wait->replied = true;
        wait->done.notify_all();
      },
      mode);
  // Taken after the request has started, because a refused name or missing login calls back on
  // this thread and would deadlock on the lock.
  std::unique_lock guard(wait->lock);
  // The request layer's time-out always answers, so this wait ends.
  wait->done.wait(guard, [&] { return wait->replied; });
  // Rejects failure texts and a bare prefix with no date behind it.
  if (wait->text.rfind(PropertyPrefix(), 0) != 0 || wait->text.size() == PropertyPrefix().size()) return {};
  const time_t parsed = curl_getdate(wait->text.substr(PropertyPrefix().size()).c_str(), nullptr);
  if (parsed < 0) return {};
  return Common::DateTimeOffset::FromUtc(std::chrono::system_clock::from_time_t(parsed));
}

}  // namespace Azure
