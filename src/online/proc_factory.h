#pragma once
// The factory of the online procedures: the steps they share (ping, log-in, reply checks, the
// operation-in-progress popup), the friend, feedback, mail and public-record procedures, and the
// steps of conditional branches, which builders make unattached and then attach together with
// Procedure::add_steps.
//
// Every builder returns its procedure not started; the caller runs it once and reads the reply
// under ProcedureData::kReplyText in its completion callback.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/procedure.h"

class PublicData;

class ProcFactory {
 public:
  // ---- Data entries ----
  static constexpr const char* kUserName = "user_name";
  static constexpr const char* kPassword = "password";
  static constexpr const char* kFriendName = "friend_name";
  static constexpr const char* kMailText = "mail_text";
  static constexpr const char* kFeedbackText = "feedback_text";
  static constexpr const char* kGameVersion = "game_version";
  static constexpr const char* kFeedbackId = "feedback_id";
  static constexpr const char* kFeedbackFirst = "feedback_first";
  static constexpr const char* kFeedbackSecond = "feedback_second";
  static constexpr const char* kFeedbackLanguage = "feedback_language";
  static constexpr const char* kMessagesSince = "messages_since";
  static constexpr const char* kPublicUser = "public_user";
  // A std::deque<std::string> of the names still to fetch.
  static constexpr const char* kPublicUserQueue = "public_user_queue";

  // The ping's time-out in milliseconds.
  static constexpr int kPingTimeout = 5000;

  // A step of `procedure`, registered there but attached to nothing; with a condition, that one
  // replaces the standard one (run only after success).
  static Procedure::ProcedureNode* makeNode(Procedure& procedure, ProcedureMethod method, std::string name,
                                            ProcedureCondition condition);

  // ---- Reply checks: store the reply, then report ----
  // Success when the reply starts with the success prefix.
  static void controllaErroreContinua(const std::string& reply, const std::shared_ptr<ProcedureData>& data,
                                      const ProcedureNodeCallback& done);
  // Always success: a failed download only leaves the record out.
  static void controllaErroreContinuaOpponent(const std::string& reply, const std::shared_ptr<ProcedureData>& data,
                                              const ProcedureNodeCallback& done);

  // ---- Shared steps ----
  static void User_Ping(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  // Logs in with the data's user name and password, else the active account's.
  static void User_Login(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Proc_passThrough(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Proc_OperationInProgress(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);

  // ---- Friends ----
  static std::shared_ptr<Procedure> Friends_Total_List_Proc(ProcedureCallback callback);
  static std::shared_ptr<Procedure> Friends_Send_Request_Proc(ProcedureCallback callback);
  static std::shared_ptr<Procedure> Friends_UnlockUser_Proc(ProcedureCallback callback);
  static std::shared_ptr<Procedure> Friends_DeleteRequest_Proc(const std::string& user, ProcedureCallback callback);
  static std::shared_ptr<Procedure> Friends_Accetta_Proc(const std::string& user, ProcedureCallback callback);
  static std::shared_ptr<Procedure> Friends_declina_Proc(const std::string& user, ProcedureCallback callback);
  static std::shared_ptr<Procedure> Friends_Remove_Proc(const std::string& user, ProcedureCallback callback);
  static std::shared_ptr<Procedure> User_refuseAndLockInReq_Proc(const std::string& user,
                                                                 ProcedureCallback callback);
  // ---- Mail ----
  static std::shared_ptr<Procedure> sendMessageFriend(const std::string& user, ProcedureCallback callback);
  // Ends with the mail-list reply under kReplyText; the mailbox reads it from there.
  static std::shared_ptr<Procedure> Messages_List_Proc(ProcedureCallback callback);
  // ---- Feedback ----
  static std::shared_ptr<Procedure> FeedBack_List_Proc(int32_t first, int32_t second, ProcedureCallback callback);
  static std::shared_ptr<Procedure> Feedback_Like_Proc(int32_t id, int32_t version, ProcedureCallback callback);
  static std::shared_ptr<Procedure> Feedback_new_Proc(ProcedureCallback callback);
  // ---- Public records ----
  static std::shared_ptr<Procedure> PublicData_GetBlob_Proc(const std::string& user, ProcedureCallback callback);
  // One challenger: the table of opponents is replaced by its record (on the game thread).
  static std::shared_ptr<Procedure> PublicData_GetBlobForNotFriend_Proc(const std::string& user,
                                                                        ProcedureCallback callback);
  // Matchmaking: the table is cleared and the first three names' records are added.
  static std::shared_ptr<Procedure> PublicData_GetBlobForNotFriend_Proc(const std::vector<std::string>& users,
                                                                        ProcedureCallback callback);
  // ---- Change log: one request, not a procedure ----
  static void changeLog_TotalRequest(int32_t a, int32_t b, int32_t c, std::function<void(const std::string&)> done);

  // ---- Operation steps ----
  static void Frinds_TotalListRequest(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Frinds_SendRequest(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Frinds_DeleteRequest(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Frinds_AcceptReq(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Friends_DeclineReq(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Friends_Remove(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Friends_UnlockUser(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Friends_RefuseLockInRequest(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Message_TotalRequest(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Feedback_TotalRequest(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Feedback_like(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Feedback_send(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void sendFriend(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void PublicData_DownloadBlob(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void PublicData_processForBattle(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void publicData_process_matchmaking(const std::shared_ptr<ProcedureData>& data,
                                             ProcedureNodeCallback done);

  // Reads the downloaded record of `user` from the save storage; null when it cannot be read.
  static std::shared_ptr<PublicData> ReadDownloadedRecord(const std::string& user);
};
