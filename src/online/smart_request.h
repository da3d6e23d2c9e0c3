#pragma once
// The web library's HTTP layer: every game-server call goes through here. A relative operation
// path and its parameters become a URL; the reply body (or a failure text) reaches exactly one
// callback, registered under the request's id, on the transfer thread. Callers that touch game
// state hand the text on to the game thread themselves.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/date_time_offset.h"

class FileManager;
namespace Common {
class Statistical;
}

namespace RUVev {

// The parameters of one request, in the order they go on the wire.
class Params : public std::vector<std::pair<std::string, std::string>> {
 public:
  using std::vector<std::pair<std::string, std::string>>::vector;
  Params& Add(std::string_view key, std::string_view value) {
    emplace_back(std::string(key), std::string(value));
    return *this;
  }
  Params& Add(std::string_view key, int64_t value) { return Add(key, std::to_string(value)); }
  Params& Add(std::string_view key, int value) { return Add(key, std::to_string(value)); }
};
using GetParams = Params;
using PostParams = Params;

using ReplyCallback = std::function<void(const std::string& reply)>;

class SmartRequest {
 public:
  // Milliseconds; a GET with -1, every POST and an upload's reply wait this long, a download twice.
  static int DefaultTimeout;
  // Every time-out of this layer is multiplied by this; tests shrink it with the server's delays.
  static double TimeoutScale;

  // Sets the server's base address (a path separator is added) and completes every callback still
  // waiting with a failure text, so no caller waits for a reply that will not come.
  static void Initialize(const std::string& url);
  static std::string BaseUrl();

  static void GET(const std::string& url, const GetParams& query, ReplyCallback callback, int timeout = -1,
                  bool flag = false);
  static void POST(const std::string& url, const GetParams& query, const PostParams& form, ReplyCallback callback);
  // A GET without parameters with the given time-out (0 or less: the default).
  static void PING(int timeout, const std::string& url, ReplyCallback callback);
  // Downloads the reply body into a file; blocks until done. The callback gets the success text.
  static void FILE_GET(FileManager& files, const std::string& url, const GetParams& query, ReplyCallback callback,
                       const std::string& file_name);
  static void FILE_POST(FileManager& files, const std::string& url, const GetParams& query,
                        const std::string& file_name, ReplyCallback callback);
  // A multipart form with the file and the extra fields. A file that cannot be read throws to the
  // caller; a failure while sending reaches the callback.
  static void HttpUploadFile(FileManager& files, const std::string& url, const std::string& file_name,
                             const std::string& field_name, const std::string& content_type,
                             const Params& form_fields, ReplyCallback callback);

  // "k=v&k2=v2", keys and values percent-encoded as UTF-8.
  static std::string makeString(const Params& params);
  // The absolute URL of a relative operation path or an absolute URL, with the query. Throws
  // std::invalid_argument for a URL that is not one.
  static std::string prepare_url(const std::string& url, const std::string& query);
  // One byte per character: bytes above 127 become '?'.
  static std::string EncodeASCII(const std::string& text);

  static void Register_Callback(int id, ReplyCallback callback);
  static void invokeCallback(int id, const std::string& text);
  // Round trip and clock offset from a reply's Date header.
  static void setServerResponseTime(int id, const std::string& server_date);
  // Registers a send time under `id` as of now (what Register_Callback does), for tests of the rule.
  static void MarkSent(int id, const Common::DateTimeOffset& when);

  // Local clock minus server clock, and round trips, in seconds.
  static Common::Statistical& ClockOffset();
  static Common::Statistical& RoundTrip();
  static Common::DateTimeOffset LastDate();
  static void set_LastDate(const Common::DateTimeOffset& date);

  // The failure text of this layer: never starts with the success text.
  static std::string FailureText(const std::string& detail);
  // Callbacks registered and not yet called.
  static int PendingCallbacks();

 private:
  static int TakeId();
  static int Scaled(int milliseconds);
};

}  // namespace RUVev
