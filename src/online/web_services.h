#pragma once
// The game server's operations, one per call, and the login state. Each operation sends its
// parameters in a fixed order (the wire texts come from wire_protocol.h) and ends in one callback
// with the reply text, on the transfer thread unless it answers at once.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/smart_request.h"
#include "util/date_time_offset.h"

class FileManager;
class IBinarizable;

namespace RUVev {

class WebServices {
 public:
  using Callback = ReplyCallback;

  // ---- Login state ----
  static void init(const std::string& endpoint);
  static void clear();
  // `user`: whose token it is, when known; Login answers at once only for that user.
  static void setup(const std::string& token, int64_t expiry, const std::string& user = "");
  static void setup_blob(const std::string& user, const std::string& public_name, int slot);
  static bool token_valid();
  static bool initialized();
  static bool connected();
  static std::string server_uri();
  static std::string token();
  static std::optional<Common::DateTimeOffset> token_expiry();
  static std::string last_connection_error();
  static void set_last_connection_error(const std::string& text);
  static std::string save_blob_name();
  static std::string public_blob_name();

  // ---- Time conversions ----
  static Common::DateTimeOffset epoch();
  // The minimal date-time for seconds below 1.
  static Common::DateTimeOffset UnixTimestampToDateTime(int64_t seconds);
  static std::optional<Common::DateTimeOffset> UnixTimestampToDateTimeOf(int64_t seconds);
  // Whole seconds since the epoch, truncated toward zero.
  static int64_t DateTimeToUnixTimestamp(const Common::DateTimeOffset& time);

  // ---- Operations ----
  static void PingAsync(int timeout, Callback callback);
  static void GetRegistrationData(const std::string& code, Callback callback);
  static void register_NoBrowser(const std::string& player, const std::string& email, const std::string& code,
                                 Callback callback);
  static void Login(const std::string& user, const std::string& password, Callback callback);
  static void Logout(Callback callback);
  static void ResetPassword(const std::string& user, Callback callback);
  static void TotalMessageListRequest(Callback callback, const std::string& since);
  static void RemoveMail(int64_t mail_id);
  static void SendMail(const std::string& recipient, const std::string& text_code, const std::string& parameters,
                       int kind, Callback callback);
  static void Feedback_like(int feedback_id, int version, Callback callback);
  static void SendNewFeedback(const std::string& text, int version, const std::string& language, Callback callback);
  static void TotalFeedbackListRequest(int a, int b, const std::string& language, Callback callback);
  static void TotalListRequest(Callback callback);
  static void AddFriend(const std::string& name, Callback callback);
  static void DeleteRequest(const std::string& name, Callback callback);
  static void Friends_RefuseLockInRequest(const std::string& name, Callback callback);
  static void Friends_UnlockUser(const std::string& name, Callback callback);
  static void AcceptReq(const std::string& name, Callback callback);
  static void DeclineReq(const std::string& name, Callback callback);
  static void RemoveFriend(const std::string& name, Callback callback);
  static void GetSocialDetailed(const std::string& name, Callback callback);
  static void deleteOpponentsSelection(const std::string& name);
  static void SendPublicGameData(const std::string& name, int level, int classes, Callback callback);
  static void deleteProblematicBattle(const std::string& battle, Callback callback);
  static void GetPublicTable(const std::string& name, Callback callback);
  static void GetLastSaveTimeServer(const std::string& slot, Callback callback);
  static void RecordSaveTime(const std::string& slot, const std::string& digest, Callback callback);
  static void SendChatMessage(const std::string& channel, const std::string& text);
  static void ReceiveChatMessages(const std::string& channel, int64_t since, Callback callback);
  static void getLadderInfo(Callback callback);

  // ---- Files: blob storage when blob_mode is 1 (the game's way), else the game server's file routes ----
  static int blob_mode;
  using BytesCallback = std::function<void(const std::string& reply, const std::vector<uint8_t>* bytes)>;
  static void GetLastSave(FileManager& files, Callback callback);
  static void SendSave(FileManager& files, const std::string& file_name, Callback callback);
  static void SendPublicBlob(FileManager& files, const std::string& file_name, Callback callback);
  // Downloads a player's public record unless the local copy is newer than the blob.
  static void GetLastPublicBlob(FileManager& files, Callback callback, const std::string& user);
  static void GetLastPublicBlob(BytesCallback callback, const std::string& user);
  static void DeleteSaveBlob(const std::string& user, int slot);
  // Writes the record to the numbered analytics file and uploads it in the background; the local
  // file is deleted once the upload answers, whatever the answer. A file that cannot be written
  // throws to the caller. `files` must outlive the upload.
  static void SendAnalitics(FileManager& files, const IBinarizable& record, int n);
  static std::string AnalyticsFile(int n);

  // The reply of a ping before init.
  static const char* const kNotInitialised;
  // The local file that GetLastSave writes.
  static const char* const kSaveDownloadFile;
  // The local copy of a player's public record.
  static std::string LocalPublicFile(const std::string& user);

 private:
  static void register_token_and_continue(const std::string& user, const std::string& reply);
  static void FriendOperation(std::string_view op, const std::string& name, Callback callback);
};

}  // namespace RUVev
