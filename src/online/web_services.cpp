/*
 * Turns game operations into requests whose parameters go out in a fixed order, and keeps the
 * login state they draw on. init sets the address and drops any token; a login reply is parsed and
 * handed to setup, after which WithToken puts the stored token ahead of an operation's own
 * parameters. That state sits behind one mutex, let go before a request is sent or a callback
 * runs, because a reply may come on the transfer thread and read the state again. Saves and public
 * records travel by blob storage or by the server's file routes, as blob_mode says; the player's
 * own blobs need setup_blob first.
 */
#include "online/web_services.h"
#include "online/reply_parsing.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>
#include <regex>

#include "online/azure_api.h"
#include "online/md5.h"
#include "online/social_utilities.h"
#include "online/wire_protocol.h"
#include "util/file_manager.h"
#include "util/ibinarizable.h"
#include "util/stream.h"

namespace WebServicesDetail {

// A token text that stands for "no login" in stored settings.
constexpr std::string_view kTokenPlaceholder = "none";

// Every field is read and written under `lock`. The mutex is not recursive, so code holding it
// must not call token(), server_uri() or another accessor that takes it again.
struct State {
  std::mutex lock;
  std::string server_uri;
  bool initialized = false;
  std::string token;
  // Empty when setup was not told whose token it is; Login then does not take the token as
  // belonging to a named user.
  std::string token_user;
  // Empty means no usable expiry was given, and token_valid then answers false even though a token
  // is stored.
  std::optional<Common::DateTimeOffset> token_expiry;
  bool connected = false;
  // Written by a failed ping or by the setter. A later successful ping leaves the old text in
  // place.
  std::string last_connection_error;
  std::string save_blob_name;
  std::string public_blob_name;
};

// A function-local static is built on first use, and the language makes that safe across threads,
// so no start-up order has to be kept.
State& TheState() {
  static State state;
  return state;
}

std::string S(std::string_view text) { return std::string(text); }

// Erases every occurrence, not just a leading one. The search goes on from the place of the
// erasure, so a match formed there by the joined halves is found too.
void ReplaceAll(std::string& text, std::string_view what) {
  // An empty pattern matches at every position and erases nothing, so the loop below would not
  // end.
  if (what.empty()) return;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// The first `units` UTF-16 code units of a UTF-8 text, never splitting a character.
std::string CutUtf16(const std::string& text, size_t units) {
  // `count` runs in UTF-16 units while `at` runs in bytes. With 3 units, "a", a four-byte emoji
  // and "b" give 1, then 3, and stop before "b", returning 5 bytes; with 2 units the emoji no
  // longer fits and only "a" is returned.
  size_t count = 0;
  size_t at = 0;
  while (at < text.size()) {
    auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte alone tells the length of the sequence; the bytes after it are not checked.
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A four-byte character lies above U+FFFF and takes a surrogate pair, hence two units.
    size_t needed = length == 4 ? 2 : 1;
    if (count + needed > units) break;
    count += needed;
    // A text that ends in the middle of a character would carry `at` past the end, so it is held
    // at the size.
    at = std::min(text.size(), at + length);
  }
  return text.substr(0, at);
}

// Starts a parameter list with the token, then the operation; callers append their own keys after
// these two. The token is read at this moment and is empty when nobody is logged in. It takes the
// state lock, so call it without holding that lock.
RUVev::GetParams WithToken(std::string_view op) {
  RUVev::GetParams params;
  params.Add(Wire::kKeyToken, RUVev::WebServices::token()).Add(Wire::kKeyOp, op);
  return params;
}

// For operations that offer no callback: their reply is dropped, whether success or failure.
void Ignore(const std::string&) {}

// Writes a downloaded blob to a local file; the callback gets the success text or the failure.
void DownloadTo(FileManager& files, const std::string& local, const std::string& container, const std::string& blob,
                RUVev::ReplyCallback callback) {
  Azure::AzureApi::getFileAsync(files, local, container, blob, std::move(callback));
}

}  // namespace WebServicesDetail

namespace RUVev {

using WebServicesDetail::S;
using WebServicesDetail::WithToken;

// Handed to the ping callback in the place of a server reply, so callers handle it like any other
// failure text.
const char* const WebServices::kNotInitialised = "ERROR:not initialised";
const char* const WebServices::kSaveDownloadFile = "cloud_save.tmp";

namespace web_services_files {
// Counts the escaped name without its ".public" ending, so the longest local name is 120 + 7 = 127
// bytes.
constexpr size_t kMaxPublicFileStem = 120;
}

// For example "a b" becomes "a%20b.public". A '%' in the name is itself escaped, as "%25", which
// keeps it apart from the escapes written here.
std::string WebServices::LocalPublicFile(const std::string& user) {
  // The name comes from the server: every byte outside letters, digits, '-' and '_' is written as
  // %XX, so the file stays in its folder and two names never share a file.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string file;
  // The byte must be unsigned: std::isalnum is undefined for negative values, and the shift below
  // has to give an index from 0 to 15.
  for (unsigned char c : user) {
    if (std::isalnum(c) || c == '-' || c == '_') {
      file += static_cast<char>(c);
    } else {
      file += '%';
      file += kHex[c >> 4];
      file += kHex[c & 15];
    }
  }
  // A name too long for a file name is known by its digest.
  if (file.size() > web_services_files::kMaxPublicFileStem) {
    std::string digest;
    // The digest is taken over the name as received, not over its escaped form. Its 16 bytes
    // become 32 hex digits, a stem of 33 characters with the leading '%'.
    for (uint8_t byte : MD5().ComputeHash(std::string_view(user))) {
      digest += kHex[byte >> 4];
      digest += kHex[byte & 15];
    }
    file = "%" + digest;
  }
  // An empty name gets a lone '%', which escaping cannot produce because it puts two hex digits
  // after each '%'.
  return (file.empty() ? std::string("%") : file) + ".public";
}

// Takes the endpoint with or without a scheme and with or without closing slashes. The stored
// address gets the plain scheme and exactly one closing slash, while SmartRequest receives the
// bare name. Calling it again switches the address and logs the player out locally.
void WebServices::init(const std::string& endpoint) {
  std::string name = endpoint;
  WebServicesDetail::ReplaceAll(name, Wire::kSecureSchemePrefix);
  WebServicesDetail::ReplaceAll(name, Wire::kSchemePrefix);
  while (!name.empty() && name.back() == '/') name.pop_back();
  {
    auto& state = WebServicesDetail::TheState();
    // The block ends before server_uri() and clear() are called, since both take this same lock.
    std::lock_guard lock(state.lock);
    state.server_uri = S(Wire::kSchemePrefix) + name + "/";
    state.initialized = true;
    // A new address has not answered yet.
    state.connected = false;
  }
  Azure::RESTHelper::SetAuthorisationBase(server_uri());
  SmartRequest::Initialize(name);
  clear();
}

// Forgets the login on this device without telling the server. The address, the connection flag
// and the blob names stay as they were.
void WebServices::clear() {
  // The REST helper holds a token of its own, so both places have to be emptied, just as setup
  // fills both.
  Azure::RESTHelper::SetToken("");
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  state.token.clear();
  state.token_user.clear();
  state.token_expiry.reset();
}

// `expiry` is in seconds since 1970. A value below 1 stores the token without an expiry: requests
// still carry it, but token_valid answers false and the next Login goes to the server.
void WebServices::setup(const std::string& token, int64_t expiry, const std::string& user) {
  Azure::RESTHelper::SetToken(token);
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  state.token = token;
  state.token_user = user;
  state.token_expiry = UnixTimestampToDateTimeOf(expiry);
}

// Fixes the names used by later transfers. For user "ann", an empty public name and slot 2, the
// save is "ann_2" and the public record "ann", each followed by its suffix. Until this has run
// both names are empty.
void WebServices::setup_blob(const std::string& user, const std::string& public_name, int slot) {
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  state.save_blob_name = user + "_" + std::to_string(slot) + S(Wire::kSaveBlobSuffix);
  state.public_blob_name = (public_name.empty() ? user : public_name) + S(Wire::kPublicBlobSuffix);
}

// The placeholder counts as no token, and a missing expiry as expired. The optional is tested
// before it is read, and at the exact moment of expiry the token is no longer valid.
bool WebServices::token_valid() {
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  return !state.token.empty() && state.token != WebServicesDetail::kTokenPlaceholder && state.token_expiry &&
         *state.token_expiry > Common::DateTimeOffset::Now();
}

// Becomes true at the first init and stays so; clear() does not reset it.
bool WebServices::initialized() {
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  return state.initialized;
}

// Tells how the latest ping went, not whether a player is logged in. Login does not change it.
bool WebServices::connected() {
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  return state.connected;
}

std::string WebServices::server_uri() {
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  return state.server_uri;
}

std::string WebServices::token() {
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  return state.token;
}

std::optional<Common::DateTimeOffset> WebServices::token_expiry() {
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  return state.token_expiry;
}

std::string WebServices::last_connection_error() {
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  return state.last_connection_error;
}

void WebServices::set_last_connection_error(const std::string& text) {
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  state.last_connection_error = text;
}

std::string WebServices::save_blob_name() {
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  return state.save_blob_name;
}

std::string WebServices::public_blob_name() {
  auto& state = WebServicesDetail::TheState();
  std::lock_guard lock(state.lock);
  return state.public_blob_name;
}

Common::DateTimeOffset WebServices::epoch() {
  return Common::DateTimeOffset{std::chrono::system_clock::from_time_t(0), std::chrono::seconds(0)};
}

// Since 0 and negative seconds give the minimal date-time, such a value compares as earlier than
// any real date. 86400 gives midnight UTC on 2 January 1970.
Common::DateTimeOffset WebServices::UnixTimestampToDateTime(int64_t seconds) {
  if (seconds < 1) return Common::DateTimeOffset{std::chrono::system_clock::time_point::min(), {}};
  return Common::DateTimeOffset{epoch().utc + std::chrono::seconds(seconds), std::chrono::seconds(0)};
}

// Same conversion, but "no time given" comes back as an empty optional, which lets token_valid
// tell it from a date in the past.
std::optional<Common::DateTimeOffset> WebServices::UnixTimestampToDateTimeOf(int64_t seconds) {
  if (seconds < 1) return std::nullopt;
  return Common::DateTimeOffset{epoch().utc + std::chrono::seconds(seconds), std::chrono::seconds(0)};
}

// One and a half seconds before the epoch gives -1. The minimal date-time does not come back as 0
// but as a very large negative number.
int64_t WebServices::DateTimeToUnixTimestamp(const Common::DateTimeOffset& time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.utc - epoch().utc).count();
}

// Records the outcome in the state first, then tells SocialUtilities, then the caller, so a
// callback that asks connected() sees the new answer.
void WebServices::PingAsync(int timeout, Callback callback) {
  // Without an address nothing is sent: the callback runs at once on the calling thread, and
  // last_connection_error is left alone.
  if (!initialized()) {
    {
      auto& state = WebServicesDetail::TheState();
      std::lock_guard lock(state.lock);
      state.connected = false;
    }
    SocialUtilities::learn_connection(false);
    if (callback) callback(kNotInitialised);
    return;
  }
  SmartRequest::PING(timeout, S(Wire::kPathPing), [callback](const std::string& reply) {
    // The whole reply must equal the success text; Login, whose reply carries data, tests only the
    // beginning.
    bool ok = reply == Wire::kSuccess;
    {
      // The lock covers only these assignments. The callback may call accessors that lock, which
      // would deadlock if it were still held.
      auto& state = WebServicesDetail::TheState();
      std::lock_guard lock(state.lock);
      state.connected = ok;
      if (!ok) state.last_connection_error = reply;
    }
    SocialUtilities::learn_connection(ok);
    if (callback) callback(reply);
  });
}

// Carries no token, as it serves a player who may have no login yet.
void WebServices::GetRegistrationData(const std::string& code, Callback callback) {
  GetParams params;
  params.Add(Wire::kKeyOp, Wire::kOpRegistrationData).Add(Wire::kKeyCode, code);
  SmartRequest::GET(S(Wire::kPathAccount), params, std::move(callback));
}

void WebServices::register_NoBrowser(const std::string& player, const std::string& email, const std::string& code,
                                     Callback callback) {
  GetParams params;
  // The order on the wire is operation, code, player, email, which differs from the order of the
  // arguments.
  params.Add(Wire::kKeyOp, Wire::kOpRegister)
      .Add(Wire::kKeyCode, code)
      .Add(Wire::kKeyPlayer, player)
      .Add(Wire::kKeyEmail, email);
  SmartRequest::GET(S(Wire::kPathRegistration), params, std::move(callback));
}

// Answers from the stored state when this user's token still holds; otherwise it asks the server.
// A successful reply is stored before the callback runs, so the callback can start operations that
// need the token.
void WebServices::Login(const std::string& user, const std::string& password, Callback callback) {
  bool same_user = false;
  {
    auto& state = WebServicesDetail::TheState();
    std::lock_guard lock(state.lock);
    // Compared inside the block and used outside it, because token_valid() takes the lock itself.
    same_user = state.token_user == user;
  }
  if (same_user && token_valid()) {
    if (callback) callback(S(Wire::kSuccess));
    return;
  }
  GetParams query;
  // The operation goes in the query, the user's details in the form body.
  query.Add(Wire::kKeyOp, Wire::kOpLogin);
  PostParams form;
  // The ladder service's requests carry the device's identifier instead of a token: the log-in
  // tells the server whose it is.
  form.Add(Wire::kKeyUser, user).Add(Wire::kKeyPassword, password).Add(Wire::kKeyClient, SocialUtilities::ClientId());
  SmartRequest::POST(S(Wire::kPathAccount), query, form, [user, callback](const std::string& reply) {
    // The token follows the success text, so only the start is compared. A refusal leaves the
    // stored token as it was and does not report the game offline.
    if (reply.rfind(Wire::kSuccess, 0) == 0) {
      register_token_and_continue(user, reply);
      // The server answered: the game is online.
      SocialUtilities::learn_connection(true);
    }
    if (callback) callback(reply);
  });
}

// A reply that cannot be parsed changes nothing: an earlier token stays.
void WebServices::register_token_and_continue(const std::string& user, const std::string& reply) {
  const auto login = ReplyParsing::ParseLogin(reply);
  if (!login) return;
  int64_t expiry = 0;
  try {
    // stoll throws on a text without a number and on one out of range. Both end as 0, which setup
    // turns into a token without expiry.
    expiry = std::stoll(login->expiry);
  } catch (const std::exception&) {
    expiry = 0;
  }
  setup(login->token, expiry, user);
}

// With no token there is nothing to end, so success is reported at once without a request.
// Otherwise the server's reply goes to the caller, and the local token remains until clear() is
// called.
void WebServices::Logout(Callback callback) {
  std::string current = token();
  if (current.empty()) {
    if (callback) callback(S(Wire::kSuccess));
    return;
  }
  SmartRequest::POST(S(Wire::kPathAccount), WithToken(Wire::kOpLogout), {}, std::move(callback));
}

void WebServices::ResetPassword(const std::string& user, Callback callback) {
  SmartRequest::GET(S(Wire::kPathAccount), WithToken(Wire::kOpResetPassword).Add(Wire::kKeyUser, user),
                    std::move(callback));
}

void WebServices::TotalMessageListRequest(Callback callback, const std::string& since) {
  SmartRequest::GET(S(Wire::kPathMail), WithToken(Wire::kOpMailList).Add(Wire::kKeyMailSince, since),
                    std::move(callback));
}

void WebServices::RemoveMail(int64_t mail_id) {
  SmartRequest::GET(S(Wire::kPathMail), WithToken(Wire::kOpMailRemove).Add(Wire::kKeyMailId, mail_id),
                    &WebServicesDetail::Ignore);
}

void WebServices::SendMail(const std::string& recipient, const std::string& text_code, const std::string& parameters,
                           int kind, Callback callback) {
  SmartRequest::GET(S(Wire::kPathMail),
                    WithToken(Wire::kOpMailSend)
                        .Add(Wire::kKeyRecipient, recipient)
                        .Add(Wire::kKeyTextCode, text_code)
                        .Add(Wire::kKeyParameters, parameters)
                        .Add(Wire::kKeyKind, kind),
                    std::move(callback));
}

void WebServices::Feedback_like(int feedback_id, int version, Callback callback) {
  SmartRequest::GET(S(Wire::kPathFeedback),
                    WithToken(Wire::kOpFeedbackLike).Add(Wire::kKeyFeedbackId, feedback_id).Add(Wire::kKeyVersion,
                                                                                                 version),
                    std::move(callback));
}

void WebServices::SendNewFeedback(const std::string& text, int version, const std::string& language,
                                  Callback callback) {
  SmartRequest::GET(S(Wire::kPathFeedback),
                    WithToken(Wire::kOpFeedbackNew)
                        .Add(Wire::kKeyFeedbackText, text)
                        .Add(Wire::kKeyLanguage, language)
                        .Add(Wire::kKeyVersion, version),
                    std::move(callback));
}

// Builds its own list because here the operation comes last, while WithToken puts it second. Note
// the crossing: `b` goes under the first list key and `a` under the second.
void WebServices::TotalFeedbackListRequest(int a, int b, const std::string& language, Callback callback) {
  GetParams params;
  params.Add(Wire::kKeyToken, token())
      .Add(Wire::kKeyListFirst, b)
      .Add(Wire::kKeyListSecond, a)
      .Add(Wire::kKeyLanguage, language)
      .Add(Wire::kKeyOp, Wire::kOpFeedbackList);
  SmartRequest::GET(S(Wire::kPathFeedback), params, std::move(callback));
}

void WebServices::TotalListRequest(Callback callback) {
  SmartRequest::GET(S(Wire::kPathFriends), WithToken(Wire::kOpFriendsList), std::move(callback));
}

// Shared by the friend calls below, which differ only in `op`. All parameters go in the query and
// the form body is empty, even though it is a POST.
void WebServices::FriendOperation(std::string_view op, const std::string& name, Callback callback) {
  SmartRequest::POST(S(Wire::kPathFriends), WithToken(op).Add(Wire::kKeyFriend, name), {}, std::move(callback));
}

void WebServices::AddFriend(const std::string& name, Callback callback) {
  FriendOperation(Wire::kOpFriendAdd, name, std::move(callback));
}
void WebServices::DeleteRequest(const std::string& name, Callback callback) {
  FriendOperation(Wire::kOpFriendDeleteRequest, name, std::move(callback));
}
void WebServices::Friends_RefuseLockInRequest(const std::string& name, Callback callback) {
  FriendOperation(Wire::kOpFriendRefuseLock, name, std::move(callback));
}
void WebServices::Friends_UnlockUser(const std::string& name, Callback callback) {
  FriendOperation(Wire::kOpFriendUnlock, name, std::move(callback));
}
void WebServices::AcceptReq(const std::string& name, Callback callback) {
  FriendOperation(Wire::kOpFriendAccept, name, std::move(callback));
}
void WebServices::DeclineReq(const std::string& name, Callback callback) {
  FriendOperation(Wire::kOpFriendDecline, name, std::move(callback));
}
void WebServices::RemoveFriend(const std::string& name, Callback callback) {
  FriendOperation(Wire::kOpFriendRemove, name, std::move(callback));
}

void WebServices::GetSocialDetailed(const std::string& name, Callback callback) {
  SmartRequest::GET(S(Wire::kPathFriends), WithToken(Wire::kOpSocialDetailed).Add(Wire::kKeyPlayer, name),
                    std::move(callback));
}

void WebServices::deleteOpponentsSelection(const std::string& name) {
  SmartRequest::GET(S(Wire::kPathSocial), WithToken(Wire::kOpDropOpponents).Add(Wire::kKeyPlayer, name),
                    &WebServicesDetail::Ignore);
}

void WebServices::SendPublicGameData(const std::string& name, int level, int classes, Callback callback) {
  SmartRequest::GET(S(Wire::kPathSocial),
                    WithToken(Wire::kOpPublicGameData)
                        .Add(Wire::kKeyPublicName, name)
                        .Add(Wire::kKeyLevel, level)
                        .Add(Wire::kKeyClasses, classes),
                    std::move(callback));
}

void WebServices::deleteProblematicBattle(const std::string& battle, Callback callback) {
  SmartRequest::GET(S(Wire::kPathSocial), WithToken(Wire::kOpDropBattle).Add(Wire::kKeyBattle, battle),
                    std::move(callback));
}

void WebServices::GetPublicTable(const std::string& name, Callback callback) {
  SmartRequest::GET(S(Wire::kPathSocial), WithToken(Wire::kOpPublicTable).Add(Wire::kKeyTable, name),
                    std::move(callback));
}

void WebServices::GetLastSaveTimeServer(const std::string& slot, Callback callback) {
  SmartRequest::GET(S(Wire::kPathSaveTime), WithToken(Wire::kOpSaveTimeGet).Add(Wire::kKeySlot, slot),
                    std::move(callback));
}

void WebServices::RecordSaveTime(const std::string& slot, const std::string& digest, Callback callback) {
  SmartRequest::GET(S(Wire::kPathSaveTime),
                    WithToken(Wire::kOpSaveTimeRecord).Add(Wire::kKeySlot, slot).Add(Wire::kKeyDigest, digest),
                    std::move(callback));
}

// A text over the limit loses its tail without notice, and the sender hears nothing of the reply.
// The limit counts UTF-16 units, so an emoji outside the basic plane uses two of them.
void WebServices::SendChatMessage(const std::string& channel, const std::string& text) {
  SmartRequest::GET(S(Wire::kPathChat),
                    WithToken(Wire::kOpChatSend)
                        .Add(Wire::kKeyChannel, channel)
                        .Add(Wire::kKeyChatText, WebServicesDetail::CutUtf16(text, Wire::kChatMaxText)),
                    &WebServicesDetail::Ignore);
}

void WebServices::ReceiveChatMessages(const std::string& channel, int64_t since, Callback callback) {
  SmartRequest::GET(S(Wire::kPathChat),
                    WithToken(Wire::kOpChatReceive).Add(Wire::kKeyChannel, channel).Add(Wire::kKeyChatSince, since),
                    std::move(callback));
}

// Sends neither token nor operation; the path alone names the request.
void WebServices::getLadderInfo(Callback callback) {
  SmartRequest::GET(S(Wire::kPathLadderInfo), {}, std::move(callback));
}

// Read afresh by each transfer and not guarded by the state lock, so set it before transfers
// begin.
int WebServices::blob_mode = 1;

// Either route writes to the same temporary file, so two downloads running together would share
// it. The blob name already holds user and slot; the server route sends just the token and the
// operation.
void WebServices::GetLastSave(FileManager& files, Callback callback) {
  if (blob_mode == 1) {
    WebServicesDetail::DownloadTo(files, kSaveDownloadFile, S(Wire::kContainerSaves), save_blob_name(),
                                  std::move(callback));
    return;
  }
  SmartRequest::FILE_GET(files, S(Wire::kPathSaveFile), WithToken(Wire::kOpFileDownload), std::move(callback),
                         kSaveDownloadFile);
}

// The blob name is read when the call is made, so a later setup_blob does not redirect an upload
// already started.
void WebServices::SendSave(FileManager& files, const std::string& file_name, Callback callback) {
  if (blob_mode == 1) {
    Azure::AzureApi::sendFileAsync(files, file_name, S(Wire::kContainerSaves), save_blob_name(), std::move(callback));
    return;
  }
  SmartRequest::FILE_POST(files, S(Wire::kPathSaveFile), WithToken(Wire::kOpFileUpload), file_name,
                          std::move(callback));
}

void WebServices::SendPublicBlob(FileManager& files, const std::string& file_name, Callback callback) {
  if (blob_mode == 1) {
    Azure::AzureApi::sendFileAsync(files, file_name, S(Wire::kContainerPublic), public_blob_name(),
                                   std::move(callback));
    return;
  }
  SmartRequest::FILE_POST(files, S(Wire::kPathPublicFile), WithToken(Wire::kOpFileUpload), file_name,
                          std::move(callback));
}

// In blob mode this takes up to two requests: the blob's date first, then the content if the local
// copy is not newer. `files` is held by reference and must outlive both.
void WebServices::GetLastPublicBlob(FileManager& files, Callback callback, const std::string& user) {
  if (blob_mode == 1) {
    std::string blob = user + S(Wire::kPublicBlobSuffix);
    std::string local = LocalPublicFile(user);
    // The callback is copied into the closure rather than moved, since it is used on either of two
    // paths there.
    Azure::AzureApi::getFileTimeAsync(S(Wire::kContainerPublic), blob, [&files, blob, local, callback](
                                                                             const std::string& reply) {
      // A failed date query or a missing local file skips the comparison and goes straight to the
      // download.
      if (reply.rfind(Wire::kSuccess, 0) == 0 && files.FileExists(local)) {
        std::string date = reply.substr(Azure::AzureApi::PropertyPrefix().size());
        time_t parsed = curl_getdate(date.c_str(), nullptr);
        // curl_getdate gives -1 for a date it cannot read, which leads to a download. The
        // comparison is strict: a blob of 12:00:00 and a local file of 12:00:01 need no transfer,
        // while equal times fetch it again.
        if (parsed >= 0 && std::chrono::system_clock::from_time_t(parsed) < files.GetLastWriteTime(local).utc) {
          if (callback) callback(S(Wire::kSuccess));
          return;
        }
      }
      WebServicesDetail::DownloadTo(files, local, S(Wire::kContainerPublic), blob, callback);
    });
    return;
  }
  GetParams params;
  // This route expects the operation last, so the list is built by hand instead of with WithToken.
  params.Add(Wire::kKeyToken, token()).Add(Wire::kKeyFriend, user).Add(Wire::kKeyOp, Wire::kOpFileDownload);
  SmartRequest::FILE_GET(files, S(Wire::kPathPublicFile), params, std::move(callback), LocalPublicFile(user));
}

// Hands over the content in memory without a local file or a date check. It serves blob storage
// only: in another mode it returns without a request and without calling back.
void WebServices::GetLastPublicBlob(BytesCallback callback, const std::string& user) {
  if (blob_mode != 1) return;
  Azure::AzureApi::getFileAsync(S(Wire::kContainerPublic), user + S(Wire::kPublicBlobSuffix), std::move(callback));
}

// Uses blob storage whatever blob_mode says. The name is built here from the arguments, so any
// slot can be named; its pattern must stay the same as in setup_blob.
void WebServices::DeleteSaveBlob(const std::string& user, int slot) {
  Azure::AzureApi::deleteBlobAsync(S(Wire::kContainerSaves), user + "_" + std::to_string(slot) +
                                                                  S(Wire::kSaveBlobSuffix));
}

std::string WebServices::AnalyticsFile(int n) { return S(Wire::kAnalyticsFilePrefix) + std::to_string(n) + ".dat"; }

// The file name depends on `n` alone, so a number used again before its upload has answered
// overwrites the waiting file.
void WebServices::SendAnalitics(FileManager& files, const IBinarizable& record, int n) {
  const std::string name = AnalyticsFile(n);
  // Must come before the upload, which takes the file by name.
  files.writeToFile(name, record);
  std::string user;
  {
    auto& state = WebServicesDetail::TheState();
    std::lock_guard lock(state.lock);
    // Copied out so that the lock is free during the upload call. Without a known user it is
    // empty, and the blob name then starts with '/'.
    user = state.token_user;
  }
  // The analytics container takes each player's files in a folder of their own; the local copy goes
  // whatever the reply, so a failed upload is not sent twice.
  Azure::AzureApi::sendFileAsync(files, name, S(Wire::kContainerAnalytics), user + "/" + name,
                                 [&files, name](const std::string&) {
                                   try {
                                     files.DeleteFile(name);
                                   } catch (const std::exception&) {
                                     // Already gone: nothing to clean up.
                                   }
                                 });
}

}  // namespace RUVev
