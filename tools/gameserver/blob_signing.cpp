/*
 * Decides which blob store requests may be signed for a player, and signs and sends requests of
 * its own with the same kind of signature. On the player's side, the text to be signed is parsed
 * into a resource, which is then checked against the names its owner holds; parsing alone grants
 * nothing, so both steps are needed. On the server's side, a client builds the same kind of text,
 * passes it to a signer function and sends the request to a store on the local machine. The parser
 * and the builder must agree on the layout: twelve standard lines, the sorted x-ms- headers, the
 * resource path, then the sorted query parameters.
 */
#include "blob_signing.h"

#include <httplib.h>

#include <algorithm>
#include <ctime>

#include "online/wire_protocol.h"
#include "server_crypto.h"

namespace BlobSigning {
namespace detail {

// Returns views into the text, which must therefore outlive them. Empty lines are kept because the
// fields are found by position: a text with n line breaks gives n + 1 lines, and an empty text
// gives one empty line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size is compared first, because the subtraction is unsigned and would wrap round for a
  // text shorter than the suffix.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string HttpDate() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return buffer;
}

}  // namespace detail

std::optional<Resource> ParseStringToSign(std::string_view text, std::string_view account) {
  auto lines = detail::Lines(text);
  constexpr size_t kStandardFields = 12;
  // The twelve fixed lines, the verb first, must be followed by at least the resource path.
  if (lines.size() < kStandardFields + 1) return std::nullopt;
  Resource resource;
  resource.verb = std::string(lines[0]);
  size_t index = kStandardFields;
  // Every signed x-ms- header must be one the operation needs: a header that makes the store fetch
  // another blob (a copy source) or change more than the blob's bytes is never signed.
  while (index < lines.size() && detail::StartsWith(lines[index], "x-ms-")) {
    std::string_view header = lines[index];
    const size_t colon = header.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    // Splits at the first colon, so the colons in a time of day stay in the value. Whether the
    // header is acceptable is decided later, in Allowed, where the verb and value are weighed too.
    resource.headers.emplace_back(header.substr(0, colon), header.substr(colon + 1));
    ++index;
  }
  if (index >= lines.size()) return std::nullopt;
  std::string prefix = "/" + std::string(account);
  std::string_view path = lines[index];
  if (!detail::StartsWith(path, prefix + "/")) return std::nullopt;
  path.remove_prefix(prefix.size() + 1);
  // With the account in the address path, its name appears twice: "/acct/acct/saves/x" is reduced
  // to "saves/x". The client below produces this form.
  if (detail::StartsWith(path, std::string(account) + "/")) path.remove_prefix(account.size() + 1);
  size_t slash = path.find('/');
  resource.container = std::string(path.substr(0, slash));
  // Only the first slash separates, so a blob name keeps its own: "drop/ann/x" is the blob "ann/x"
  // in "drop". Without a slash the blob stays empty.
  if (slash != std::string_view::npos) resource.blob = std::string(path.substr(slash + 1));
  if (resource.container.empty()) return std::nullopt;
  bool container_request = false;
  // The remaining lines are query parameters, and one unknown line refuses the whole text. An
  // empty line counts as unknown, so a trailing line break is refused as well.
  for (size_t i = index + 1; i < lines.size(); ++i) {
    if (lines[i] == "comp:list") {
      resource.listing = true;
    } else if (lines[i] == "restype:container") {
      container_request = true;
    } else if (!detail::StartsWith(lines[i], "prefix:") && !detail::StartsWith(lines[i], "marker:") &&
               !detail::StartsWith(lines[i], "maxresults:") && !detail::StartsWith(lines[i], "timeout:") &&
               lines[i] != "include:metadata" && !detail::StartsWith(lines[i], "t:")) {
      // The game's own date parameter ("t") and the listing's parameters are all a player sends.
      // Any other parameter (another comp, a snapshot, a block list) is an operation not offered.
      return std::nullopt;
    }
  }
  // A container's blob list names the container as the resource type; any other request on a
  // container (its creation, deletion or settings) is the server's own business.
  if (container_request && (!resource.listing || !resource.blob.empty())) return std::nullopt;
  // Without a blob name, a listing is the one request that still makes sense.
  if (resource.blob.empty() && !resource.listing) return std::nullopt;
  return resource;
}

namespace detail {

// The x-ms- headers a player's request may carry, by verb.
bool AllowedHeader(const Resource& r, std::string_view name, std::string_view value) {
  // Accepted for any verb and with any value.
  if (name == "x-ms-date" || name == "x-ms-version" || name == "x-ms-client-request-id") return true;
  if (r.verb == "PUT" && !r.listing) {
    if (name == "x-ms-blob-type") return value == "BlockBlob";
    if (name == "x-ms-blob-content-type" || name == "x-ms-blob-content-md5") return true;
  }
  return false;
}

// The player's own part of a blob name: "<user>/<anything>" in the drop containers.
bool InFolderOf(std::string_view blob, const std::string& user) {
  // At least one character must follow the slash. For the user "ann", "ann/a" passes, while "ann/"
  // is too short and "anna/a" has no slash after the user name.
  return !user.empty() && blob.size() > user.size() + 1 && StartsWith(blob, user) && blob[user.size()] == '/';
}

// "<user>_<slot digits>.sav": the whole name is the user's, not only its start.
bool IsSaveOf(std::string_view blob, const std::string& user) {
  if (user.empty() || !StartsWith(blob, user + "_") || !EndsWith(blob, Wire::kSaveBlobSuffix)) return false;
  // What is left between the underscore and the suffix: for "ann" and "ann_12.sav" that is 10 - 3
  // - 1 - 4 = 2 characters, "12". The digit test then keeps "ann" away from the save "ann_1_2.sav"
  // of a user called "ann_1", because "1_2" holds an underscore.
  std::string_view slot = blob.substr(user.size() + 1, blob.size() - user.size() - 1 - Wire::kSaveBlobSuffix.size());
  return !slot.empty() && std::all_of(slot.begin(), slot.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace detail

// Refuses whatever no rule permits. The headers are checked before the container rules, so one
// unsuitable header is enough to refuse a request that would otherwise pass.
bool Allowed(const Resource& r, const Owner& owner) {
  for (const auto& [name, value] : r.headers) {
    if (!detail::AllowedHeader(r, name, value)) return false;
  }
  bool read = r.verb == "GET" || r.verb == "HEAD";
  // Listings are settled here, before the rules on blob names. The containers for saves and drops
  // cannot be listed, so players cannot look up each other's names there.
  if (r.listing) {
    return r.verb == "GET" && (r.container == Wire::kContainerPublic ||
                               std::find(Wire::kReadOnlyContainers.begin(), Wire::kReadOnlyContainers.end(),
                                         r.container) != Wire::kReadOnlyContainers.end());
  }
  // Keeps a name that starts with the player's own folder from climbing out of it again. Harmless
  // names with two dots in a row are refused too.
  if (r.blob.find("..") != std::string::npos) return false;
  if (r.container == Wire::kContainerSaves) {
    return detail::IsSaveOf(r.blob, owner.user) && (read || r.verb == "PUT" || r.verb == "DELETE");
  }
  if (r.container == Wire::kContainerPublic) {
    if (read) return true;
    bool own = false;
    for (const std::string& name : {owner.user, owner.display, owner.public_name}) {
      // Empty names are skipped, otherwise a player without a display name would own the blob
      // whose name is the bare suffix.
      if (!name.empty() && r.blob == name + std::string(Wire::kPublicBlobSuffix)) own = true;
    }
    return own && (r.verb == "PUT" || r.verb == "DELETE");
  }
  if (std::find(Wire::kReadOnlyContainers.begin(), Wire::kReadOnlyContainers.end(), r.container) !=
      Wire::kReadOnlyContainers.end()) {
    return read;
  }
  if (std::find(Wire::kDropContainers.begin(), Wire::kDropContainers.end(), r.container) !=
      Wire::kDropContainers.end()) {
    // A player can put blobs in the own folder but neither read nor delete them afterwards.
    return r.verb == "PUT" && detail::InFolderOf(r.blob, owner.user);
  }
  return false;
}

std::string StringToSign(std::string_view method, std::string_view path, std::string_view account,
                         const std::vector<std::pair<std::string, std::string>>& query,
                         const std::vector<std::pair<std::string, std::string>>& ms_headers, size_t content_length,
                         std::string_view content_type) {
  // A zero length is signed as an empty field, not as "0".
  std::string length = content_length > 0 ? std::to_string(content_length) : "";
  // Holds exactly twelve line breaks, matching the count ParseStringToSign skips. The length lands
  // on the fourth line and the type on the sixth.
  std::string text = std::string(method) + "\n\n\n" + length + "\n\n" + std::string(content_type) + "\n\n\n\n\n\n\n";
  auto headers = ms_headers;
  // The store rebuilds this text in sorted order, so the signature fits only if the headers, and
  // the parameters below, are sorted too. Sorting copies leaves the caller's order alone.
  std::sort(headers.begin(), headers.end());
  for (const auto& [name, value] : headers) text += name + ":" + value + "\n";
  text += "/" + std::string(account) + std::string(path);
  auto sorted = query;
  std::sort(sorted.begin(), sorted.end());
  // The line break comes before each parameter, so the text ends without one, as ParseStringToSign
  // requires.
  for (const auto& [name, value] : sorted) text += "\n" + name + ":" + value;
  return text;
}

Signer KeySigner(const std::string& base64_key) {
  std::string key = ServerCrypto::Base64Decode(base64_key).value_or("");
  // The decoded key is copied into the function, which can therefore outlive the argument.
  return [key](const std::string& text) { return ServerCrypto::HmacSha256Base64(key, text); };
}

Client::Client(int port, std::string account, Signer signer)
    : port_(port), account_(std::move(account)), signer_(std::move(signer)) {}

int Client::Send(const std::string& method, const std::string& container, const std::string& blob,
                 const std::vector<std::pair<std::string, std::string>>& query,
                 std::vector<std::pair<std::string, std::string>> ms_headers, const std::string& body,
                 std::string* reply) {
  std::string path = "/" + account_ + "/" + container + (blob.empty() ? "" : "/" + blob);
  // Added before signing, because the same list is signed here and sent below, and the two must
  // agree.
  ms_headers.emplace_back("x-ms-date", detail::HttpDate());
  ms_headers.emplace_back("x-ms-version", std::string(kServiceVersion));
  // The HTTP client names a type for every body, so it is signed too.
  std::string type = body.empty() ? "" : "application/octet-stream";
  std::string signature = signer_(StringToSign(method, path, account_, query, ms_headers, body.size(), type));
  // Zero means that there is no HTTP status: either the signer gave no signature and nothing was
  // sent, or no reply came back.
  if (signature.empty()) return 0;
  httplib::Headers headers;
  for (const auto& [name, value] : ms_headers) headers.emplace(name, value);
  headers.emplace("Authorization", "SharedKey " + account_ + ":" + signature);
  std::string target = path;
  // Parameters go out in the caller's order and without escaping, so names and values must already
  // be fit for an address. The order may differ from the signed text, which is sorted.
  for (size_t i = 0; i < query.size(); ++i) target += (i == 0 ? "?" : "&") + query[i].first + "=" + query[i].second;
  httplib::Client client("127.0.0.1", port_);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  // Any method besides PUT and DELETE goes out as a GET, and the body is used for PUT alone.
  httplib::Result result = method == "PUT"      ? client.Put(target.c_str(), headers, body, type)
                           : method == "DELETE" ? client.Delete(target.c_str(), headers)
                                                : client.Get(target.c_str(), headers);
  if (!result) return 0;
  // Filled for error statuses as well, so callers must look at the status before they use the text
  // as content.
  if (reply) *reply = result->body;
  return result->status;
}

int Client::CreateContainer(const std::string& container, bool public_read, const std::string& access) {
  std::vector<std::pair<std::string, std::string>> headers;
  if (public_read) headers.emplace_back("x-ms-blob-public-access", access);
  // Reserved for the server: the same text from a player names a container without asking for a
  // list, and ParseStringToSign refuses it.
  return Send("PUT", container, "", {{"restype", "container"}}, headers, "", nullptr);
}

int Client::PutBlob(const std::string& container, const std::string& blob, const std::string& bytes) {
  // The store needs a blob type for an upload, and this is the one value that AllowedHeader
  // accepts from players as well.
  return Send("PUT", container, blob, {}, {{"x-ms-blob-type", "BlockBlob"}}, bytes, nullptr);
}

int Client::GetBlob(const std::string& container, const std::string& blob, std::string* bytes) {
  return Send("GET", container, blob, {}, {}, "", bytes);
}

int Client::DeleteBlob(const std::string& container, const std::string& blob) {
  return Send("DELETE", container, blob, {}, {}, "", nullptr);
}

int Client::ListBlobs(const std::string& container, std::string* xml) {
  // These two parameters together are what ParseStringToSign recognises as the listing of a
  // container.
  return Send("GET", container, "", {{"comp", "list"}, {"restype", "container"}}, {}, "", xml);
}

}  // namespace BlobSigning
