#pragma once
// The blob-storage client: Shared Key requests signed by the game server's authorisation endpoint
// (the device never holds the account key), or anonymous reads of public blobs. The mode is chosen
// per request. Replies reach the callbacks on the transfer thread in the web library's text
// convention: the success text, or a failure text starting with the failure marker.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/date_time_offset.h"

class FileManager;

namespace Common {
struct HttpReply;
class Statistical;
}  // namespace Common

namespace Azure {

enum class ApiType : int { Blob = 0 };
// 0: signed through the game server; any other value: no authorization header.
enum class AuthMethod : int { SharedKeyThroughServer = 0, Anonymous = 2 };

class RESTHelper {
 public:
  // The reply (any status), or nothing and a failure text.
  using ReplyHandler = std::function<void(const Common::HttpReply* reply, const std::string& failure)>;
  using Progress = std::function<void(float fraction)>;

  RESTHelper(std::string endpoint, std::string account, AuthMethod mode);
  virtual ~RESTHelper() = default;

  const std::string& Endpoint() const { return endpoint_; }
  const std::string& StorageAccount() const { return account_; }
  AuthMethod mode() const { return mode_; }

  static int DefaultTimeout;
  // Set by the game-server operations: where signatures come from, and whose login asks.
  static void SetAuthorisationBase(const std::string& url);
  static void SetToken(const std::string& token);
  static Common::Statistical& ClockOffset();
  static Common::Statistical& RoundTrip();
  static Common::DateTimeOffset LastDate();

  // `resource` is relative to the endpoint and may carry a query.
  void SendAsyncRESTRequest(const std::string& method, const std::string& resource, std::string body,
                            const std::map<std::string, std::string>& headers, ReplyHandler handler,
                            Progress progress = nullptr);

  // The Blob service's string-to-sign; `headers` are the request's headers.
  static std::string MessageSignature(const std::string& method, const std::string& content_length,
                                      const std::vector<std::pair<std::string, std::string>>& headers,
                                      const std::string& url, const std::string& account);
  static std::string GetCanonicalizedHeaders(const std::vector<std::pair<std::string, std::string>>& headers);
  static std::string GetCanonicalizedResource(const std::string& url, const std::string& account);

 private:
  std::string endpoint_;
  std::string account_;
  AuthMethod mode_;
};

// Whether a name may be sent to the storage as a blob name: components of letters, digits and
// "._~-" joined by '/', none empty, "." or "..", at most 1024 characters. Names that come from
// replies (friends, opponents, listings) are checked before they reach a request.
bool ValidBlobName(std::string_view name);

class BlobHelper : public RESTHelper {
 public:
  // The bounds of a listing: pages, blobs and seconds. A store that keeps answering with a
  // continuation beyond them gives no listing at all.
  static constexpr int kMaxListPages = 200;
  static constexpr size_t kMaxListedBlobs = 100000;
  static constexpr int kMaxListSeconds = 120;
  // The longest replies taken from the store.
  static constexpr size_t kMaxBlobBytes = size_t{64} << 20;
  static constexpr size_t kMaxListPageBytes = size_t{4} << 20;
  static constexpr size_t kMaxOtherReplyBytes = size_t{64} << 10;
  // Set while the game exits: blocking listings stop waiting and return nothing.
  static void set_stopping(bool stopping);
  struct BlockBlob {
    std::string name;
    std::string property_text;  // the content type
    int32_t size = 0;
    Common::DateTimeOffset last_modified{};
    std::string content_md5;  // Base64, as the service lists it; empty when it lists none
  };
  using TextCallback = std::function<void(const std::string& text)>;
  using BytesCallback = std::function<void(const std::string& text, const std::vector<uint8_t>* bytes)>;

  BlobHelper(const std::string& endpoint, const std::string& account, AuthMethod mode)
      : RESTHelper(endpoint, account, mode) {}

  // One page of the listing: the service's XML, or a failure text.
  void ListBlobsAsync(const std::string& container, TextCallback callback, const std::string& prefix,
                      const std::string& marker, bool flag, int page_size = 0);
  // Every page, blocking: never call it on the transfer thread. Nothing when a page fails, the
  // listing passes its bounds, `cancelled` turns true or the game exits.
  std::vector<BlockBlob> ListBlobs(const std::string& container, const std::string& prefix = "", int page_size = 0,
                                   const std::function<bool()>& cancelled = nullptr);
  void GetBlobAsync(const std::string& container, const std::string& blob, BytesCallback callback,
                    Progress progress = nullptr);
  void PutBlobAsync(const std::string& container, const std::string& blob, std::vector<uint8_t> bytes,
                    TextCallback callback);
  void DeleteBlobAsync(const std::string& container, const std::string& blob, TextCallback callback = nullptr);
  // The success text followed by the value of the reply header `property`; the failure marker alone
  // for another status.
  void GetBlobPropertiesAsync(const std::string& container, const std::string& blob, const std::string& property,
                              TextCallback callback);
};

class AzureApi {
 public:
  // The storage address ("http://127.0.0.1:10000/devstoreaccount1" for the emulator) and account.
  static void SetEndpoint(const std::string& endpoint, const std::string& account);
  // The helper of one authorisation mode.
  static BlobHelper& blobHelper(AuthMethod mode = AuthMethod::SharedKeyThroughServer);

  static void sendFileAsync(const std::string& container, const std::string& blob, std::vector<uint8_t> bytes,
                            BlobHelper::TextCallback callback, AuthMethod mode = AuthMethod::SharedKeyThroughServer);
  static void getFileAsync(const std::string& container, const std::string& blob, BlobHelper::BytesCallback callback,
                           RESTHelper::Progress progress = nullptr,
                           AuthMethod mode = AuthMethod::SharedKeyThroughServer);
  static void getFileTimeAsync(const std::string& container, const std::string& blob,
                               BlobHelper::TextCallback callback,
                               AuthMethod mode = AuthMethod::SharedKeyThroughServer);
  static void deleteBlobAsync(const std::string& container, const std::string& blob,
                              AuthMethod mode = AuthMethod::SharedKeyThroughServer);
  static std::vector<BlobHelper::BlockBlob> getBlobList(const std::string& container,
                                                        AuthMethod mode = AuthMethod::Anonymous);

  // ---- Local files ----
  // Uploads the whole local file. A file that cannot be read throws to the caller.
  static void sendFileAsync(FileManager& files, const std::string& local_name, const std::string& container,
                            const std::string& blob, BlobHelper::TextCallback callback,
                            AuthMethod mode = AuthMethod::SharedKeyThroughServer);
  // Downloads the blob into the local file (created or emptied); the callback gets the success text,
  // or the failure text unchanged (the local file then stays as it was). `files` must outlive the reply.
  static void getFileAsync(FileManager& files, const std::string& local_name, const std::string& container,
                           const std::string& blob, BlobHelper::TextCallback callback,
                           RESTHelper::Progress progress = nullptr,
                           AuthMethod mode = AuthMethod::SharedKeyThroughServer);
  // The blob's last-modified time, blocking (never call it on the transfer thread); the minimal date
  // when the blob is missing, the request fails or the date does not parse.
  static Common::DateTimeOffset getFileTime(const std::string& container, const std::string& blob,
                                            AuthMethod mode = AuthMethod::Anonymous);

  // The property-reply prefix and the failure marker of this client.
  static const std::string& PropertyPrefix();
  static const std::string& FailureMarker();
};

}  // namespace Azure
