/*
 * Runs HTTP requests through libcurl, either on the caller's thread or on a shared background
 * thread. Both ways wrap the request in a Transfer, configure an easy handle with Setup(), let
 * OnHeader() and OnBody() fill the reply, and close with Finish(). Submit() queues background
 * requests under a mutex; Run() moves them into its own map and alone drives their handles.
 * Completion and progress functions therefore run on the transfer thread for queued requests, and
 * slow ones hold up the other transfers.
 */
#include "online/request_info.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace RequestInfoDetail {

// Must stay at one address while its handle is in use, since libcurl keeps raw pointers to it and
// to its error buffer. The engine holds it by unique_ptr, so moving it between containers leaves
// the object in place.
struct Transfer {
  std::unique_ptr<Common::RequestInfo> owned;  // asynchronous requests only
  Common::RequestInfo* info = nullptr;
  Common::HttpReply reply;
  curl_slist* header_list = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  int64_t length = 0;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t limit = transfer->info->max_body();
  // Checked before appending, so the body never grows past the limit, and a body of exactly the
  // limit passes. With the default of 2097152 bytes, 2097000 received and a piece of 200 would
  // make 2097200, which ends the transfer.
  if (transfer->reply.body.size() + size * count > limit) {
    // More than the operation can carry: the transfer ends here as failed.
    std::snprintf(transfer->error, sizeof transfer->error, "the reply is longer than %zu bytes", limit);
    return CURL_WRITEFUNC_ERROR;
  }
  transfer->reply.body.append(data, size * count);
  if (transfer->info->progress) {
    transfer->info->progress(static_cast<int64_t>(transfer->reply.body.size()), transfer->length);
  }
  return size * count;
}

std::string Trim(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  return text.substr(start);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line (after a redirect or an interim reply) starts the headers afresh.
    transfer->reply.headers.clear();
    size_t first = line.find(' ');
    // For "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, and the text after the second is
    // "Not Found". A line without a second space gives an empty text.
    size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    transfer->reply.status_text = second == std::string::npos ? "" : Trim(line.substr(second + 1));
    return size * count;
  }
  size_t colon = line.find(':');
  // The blank line that ends the headers comes through here too. The full count must be returned
  // even for skipped lines, as libcurl takes any other number as an error.
  if (colon == std::string::npos) return size * count;
  std::string name = line.substr(0, colon);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  std::string value = Trim(line.substr(colon + 1));
  if (name == "content-length") transfer->length = std::strtoll(value.c_str(), nullptr, 10);
  auto [at, added] = transfer->reply.headers.emplace(name, value);
  // A repeated header is joined in order of arrival: values "a" and "b" become "a,b".
  if (!added) at->second += "," + value;
  return size * count;
}

void Setup(CURL* easy, Transfer& transfer) {
  const Common::RequestInfo& info = *transfer.info;
  curl_easy_setopt(easy, CURLOPT_URL, info.url().c_str());
  // Keeps libcurl from using signals for its time-outs, which would be unsuitable with transfers
  // on several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
  if (info.timeout() > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(info.timeout()));
  const std::string& method = info.method();
  if (method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (method == "POST" || !info.data().empty()) {
    // libcurl keeps this pointer without copying the bytes, so the request must outlive the
    // transfer. The size is given separately because the data may hold zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, info.data().data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(info.data().size()));
    // POSTFIELDS turns the request into a POST; this puts the caller's method word back, so a PUT
    // with data goes out as PUT.
    if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  // Bodies go at once: no waiting for an interim "continue" reply.
  transfer.header_list = curl_slist_append(transfer.header_list, "Expect:");
  // A body that is not a form carries no content type unless the caller names one.
  bool typed = false;
  for (const auto& header : info.headers) {
    std::string name = header.first;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "content-type") typed = true;
  }
  if (!typed && method != "POST" && !info.data().empty()) {
    // A name with nothing after the colon tells libcurl to leave out its own header, here the form
    // type that POSTFIELDS brings. A POST keeps that default.
    transfer.header_list = curl_slist_append(transfer.header_list, "Content-Type:");
  }
  for (const auto& [name, value] : info.headers) {
    // The semicolon form is how libcurl is told to send a header with an empty value; "Name: "
    // with nothing behind it would remove the header instead.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    transfer.header_list = curl_slist_append(transfer.header_list, line.c_str());
  }
  // The list is not copied, so it has to live until the transfer is over; Finish() or the end of
  // Run() frees it.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.header_list);
}

// CURLE_OK means that the exchange completed, so a 404 still gives ok = true and callers must look
// at the status. After a failure the status is 0 if no response code came, and the body may hold a
// part of the reply.
void Finish(CURL* easy, Transfer& transfer, CURLcode code) {
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer.reply.status);
  if (code == CURLE_OK) {
    transfer.reply.ok = true;
  } else {
    transfer.reply.ok = false;
    transfer.reply.error = curl_easy_strerror(code);
    if (transfer.error[0]) transfer.reply.error += std::string(": ") + transfer.error;
  }
  curl_slist_free_all(transfer.header_list);
  transfer.header_list = nullptr;
}

std::once_flag g_global_init;

void GlobalInit() {
  std::call_once(g_global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The transfer thread and its queue of new requests.
class Engine {
 public:
  ~Engine() { Shutdown(); }

  void Submit(std::unique_ptr<Common::RequestInfo> info) {
    std::lock_guard lock(mutex_);
    // True for the first request and again after a Shutdown(), which moves the thread out; the
    // engine can thus be started anew. The multi handle must exist before the thread that uses it.
    if (!thread_.joinable()) {
      GlobalInit();
      multi_ = curl_multi_init();
      stop_ = false;
      thread_ = std::thread([this] { Run(); });
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->owned = std::move(info);
    transfer->info = transfer->owned.get();
    incoming_.push_back(std::move(transfer));
    // Counted while the lock is still held, so Run() cannot take and finish the request before it
    // has been added.
    ++pending_;
    curl_multi_wakeup(multi_);
  }

  void Shutdown() {
    std::thread thread;
    {
      std::lock_guard lock(mutex_);
      if (!thread_.joinable()) return;
      stop_ = true;
      curl_multi_wakeup(multi_);
      // Moving the thread out under the lock makes a second Shutdown() return early. The join then
      // happens without the lock, which Run() needs to see stop_. The transfer thread must not
      // call this, as it would be joining itself.
      thread = std::move(thread_);
    }
    thread.join();
    std::lock_guard lock(mutex_);
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
    // Requests queued but never picked up are counted off here; Run() counts off those it had
    // already started.
    pending_ -= static_cast<int>(incoming_.size());
    incoming_.clear();
  }

  int Pending() const { return pending_.load(); }

 private:
  void Run() {
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    while (true) {
      {
        std::lock_guard lock(mutex_);
        if (stop_) break;
        for (auto& transfer : incoming_) {
          CURL* easy = curl_easy_init();
          Setup(easy, *transfer);
          curl_multi_add_handle(multi_, easy);
          active.emplace(easy, std::move(transfer));
        }
        incoming_.clear();
      }
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // Copied out first, because the message is no longer valid once the handle is removed from
        // the multi handle.
        CURLcode code = message->data.result;
        auto found = active.find(easy);
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        active.erase(found);
        Finish(easy, *transfer, code);
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        // Runs without the mutex, so a completion function can submit another request. The count
        // drops only afterwards, so Pending() still includes a request whose callback is running.
        if (transfer->info->callback) transfer->info->callback(transfer->reply);
        --pending_;
      }
      // Sleeps until there is network activity, a curl_multi_wakeup() call or one second has
      // passed; the wakeup is what lets new requests and a stop be noticed at once.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Reached only on a stop: the unfinished transfers are released without Finish() or a
    // callback, and their handles leave the multi handle before Shutdown() destroys it.
    for (auto& [easy, transfer] : active) {
      curl_multi_remove_handle(multi_, easy);
      curl_easy_cleanup(easy);
      curl_slist_free_all(transfer->header_list);
      --pending_;
    }
  }

  std::mutex mutex_;
  std::thread thread_;
  CURLM* multi_ = nullptr;
  bool stop_ = false;
  std::vector<std::unique_ptr<Transfer>> incoming_;
  std::atomic<int> pending_{0};
};

// Built on first use, and its destructor stops a thread still running at program exit.
Engine& TheEngine() {
  static Engine engine;
  return engine;
}

}  // namespace RequestInfoDetail

namespace Common {

// Names are stored in lower case, so "Content-Type" finds nothing. A missing header and an empty
// one both give an empty string.
std::string HttpReply::Header(const std::string& lower_name) const {
  auto found = headers.find(lower_name);
  return found == headers.end() ? std::string() : found->second;
}

RequestInfo::RequestInfo(std::string method, std::string url, int id)
    : method_(std::move(method)), url_(std::move(url)), id_(id) {}

RequestInfo::RequestInfo(std::string method, std::string url, int id, std::string data)
    : method_(std::move(method)), url_(std::move(url)), id_(id), data_(std::move(data)) {}

void RequestInfo::BeginGetResponse(std::unique_ptr<RequestInfo> info) {
  RequestInfoDetail::TheEngine().Submit(std::move(info));
}

// Uses `callback` not at all, while `progress` is still called, on this thread. The Transfer can
// live on the stack because its handle is cleaned up before the return.
HttpReply RequestInfo::Perform() {
  RequestInfoDetail::GlobalInit();
  RequestInfoDetail::Transfer transfer;
  transfer.info = this;
  CURL* easy = curl_easy_init();
  RequestInfoDetail::Setup(easy, transfer);
  CURLcode code = curl_easy_perform(easy);
  RequestInfoDetail::Finish(easy, transfer, code);
  curl_easy_cleanup(easy);
  return std::move(transfer.reply);
}

void HttpTransfers::Shutdown() { RequestInfoDetail::TheEngine().Shutdown(); }

int HttpTransfers::Pending() { return RequestInfoDetail::TheEngine().Pending(); }

}  // namespace Common
