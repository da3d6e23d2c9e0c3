#pragma once
// One HTTP request of the web library on libcurl, with its time-out. Asynchronous requests run on
// one transfer thread (curl's multi interface) that hands each finished request to its completion
// function exactly once; blocking requests run on the caller's thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Common {

// What came back: `ok` when a whole reply arrived (whatever its status), else `error` says why.
struct HttpReply {
  bool ok = false;
  long status = 0;
  std::string status_text;  // the reason phrase of the status line
  std::string body;
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string error;
  std::string Header(const std::string& lower_name) const;
};

class RequestInfo {
 public:
  using Completion = std::function<void(HttpReply& reply)>;
  // Called while the body arrives, with the bytes so far and the announced length (0 when unknown).
  using Progress = std::function<void(int64_t received, int64_t length)>;

  RequestInfo(std::string method, std::string url, int id);
  RequestInfo(std::string method, std::string url, int id, std::string data);

  int id() const { return id_; }
  // Milliseconds; 0 or less: no limit of ours (curl's connection limits still apply).
  int timeout() const { return timeout_; }
  void set_timeout(int milliseconds) { timeout_ = milliseconds; }
  // The longest body accepted; a longer reply fails as a transfer error. Game-server replies are
  // small; the storage client raises it for files.
  static constexpr size_t kDefaultMaxBody = size_t{2} << 20;
  size_t max_body() const { return max_body_; }
  void set_max_body(size_t bytes) { max_body_ = bytes; }

  const std::string& method() const { return method_; }
  const std::string& url() const { return url_; }
  const std::string& data() const { return data_; }
  std::vector<std::pair<std::string, std::string>> headers;
  Completion callback;
  Progress progress;

  // Starts the request on the transfer thread; `callback` gets the reply there, exactly once.
  static void BeginGetResponse(std::unique_ptr<RequestInfo> info);
  // Sends the request on this thread and waits for the reply.
  HttpReply Perform();

 private:
  std::string method_;
  std::string url_;
  int id_;
  std::string data_;
  int timeout_ = 0;
  size_t max_body_ = kDefaultMaxBody;
};

// The transfer thread. It starts with the first asynchronous request; Shutdown aborts what is
// running without calling back and joins the thread (the game object calls it when exiting).
class HttpTransfers {
 public:
  static void Shutdown();
  // Requests started and not yet finished.
  static int Pending();
};

}  // namespace Common
