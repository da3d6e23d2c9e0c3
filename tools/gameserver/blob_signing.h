#pragma once
// Shared Key signing of blob-storage requests, and a small client of the storage emulator that the
// sample-world seed and the tests use. The game server signs a player's string-to-sign only for the
// player's own blobs and the shared read-only containers (BlobSigning::Allowed).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace BlobSigning {

inline constexpr std::string_view kServiceVersion = "2021-12-02";

// What a string-to-sign asks for: the verb and the resource it names.
struct Resource {
  std::string verb;
  std::string container;
  std::string blob;      // empty for a request on the container itself
  bool listing = false;  // the container's blob list
  // The x-ms- headers signed with it, as name and value.
  std::vector<std::pair<std::string, std::string>> headers;
};

// Reads the verb and the canonicalized resource of a Blob-service string-to-sign for `account`
// (path-style addresses name the account twice). Nothing when it is not one.
std::optional<Resource> ParseStringToSign(std::string_view text, std::string_view account);

// The names a player owns blobs under: the user name, the display name and the public name.
struct Owner {
  std::string user;
  std::string display;
  std::string public_name;
};
bool Allowed(const Resource& resource, const Owner& owner);

// The Blob-service string-to-sign of a request on `path` ("/<account>/<container>[/<blob>]" for a
// path-style address): the standard fields with only the content length and type, then the x-ms-
// headers and the canonicalized resource.
std::string StringToSign(std::string_view method, std::string_view path, std::string_view account,
                         const std::vector<std::pair<std::string, std::string>>& query,
                         const std::vector<std::pair<std::string, std::string>>& ms_headers, size_t content_length,
                         std::string_view content_type = "");

// Turns a string-to-sign into a signature; empty when refused.
using Signer = std::function<std::string(const std::string& string_to_sign)>;
Signer KeySigner(const std::string& base64_key);

// A blocking client of a path-style storage address on the loopback host.
class Client {
 public:
  Client(int port, std::string account, Signer signer);
  // Status codes; 0 when no signature was given or the store did not answer.
  // `access` is the public access level of a public container: "blob" reads, "container" also lists.
  int CreateContainer(const std::string& container, bool public_read, const std::string& access = "blob");
  int PutBlob(const std::string& container, const std::string& blob, const std::string& bytes);
  int GetBlob(const std::string& container, const std::string& blob, std::string* bytes);
  int DeleteBlob(const std::string& container, const std::string& blob);
  // The container's blob list (its XML answer).
  int ListBlobs(const std::string& container, std::string* xml);
  // Any request, with further x-ms- headers.
  int Send(const std::string& method, const std::string& container, const std::string& blob,
           const std::vector<std::pair<std::string, std::string>>& query,
           std::vector<std::pair<std::string, std::string>> ms_headers, const std::string& body, std::string* reply);

 private:
  int port_;
  std::string account_;
  Signer signer_;
};

}  // namespace BlobSigning
