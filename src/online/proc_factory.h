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

  // ---- Cloud saves, the support upload and the new-game-plus carry-over ----
  // The save-storage file Save_Send uploads.
  static constexpr const char* kUploadFile = "upload_file";
  // The slot as text; with the digest (URL-safe MD5 of the uploaded archive) it is recorded after
  // an upload, and the time check reads it back with the server's save time (Unix seconds, int32).
  static constexpr const char* kCloudSaveSlot = "cloud_save_slot";
  static constexpr const char* kCloudSaveDigest = "cloud_save_digest";
  static constexpr const char* kCloudSaveTime = "cloud_save_time";
  static constexpr const char* kPlusModeData = "plus_mode_data";
  // The archive of the support upload, and the scrubbed copy of the options file it holds.
  static constexpr const char* kSupportArchive = "support.zip";
  static constexpr const char* kSupportOptionsCopy = "support_options";

  // What a finished game hands to a new one on a new account: the classes, the auto-battle rules
  // and the counts of items 221 to 238. Lives only in memory.
  struct PlusMode_Data {
    static constexpr int32_t kFirstItem = 221;
    static constexpr int32_t kLastItem = 238;
    // Rules of skills in [kFirstDroppedSkill, kEndDroppedSkill) do not carry over.
    static constexpr int32_t kFirstDroppedSkill = 1801;
    static constexpr int32_t kEndDroppedSkill = 1851;
    std::vector<uint8_t> data;
    // Writes the blob of the running game.
    void Save();
    // Applies the blob to the running (new) game. A blob that does not read throws.
    void Load() const;
  };
  // The game switch that marks a game started with a carry-over.
  static constexpr int32_t kPlusModeSwitch = 4;

  // Ping, log in (the active account), send the file, record the time. The caller adds
  // kCloudSaveSlot and kCloudSaveDigest before running.
  static std::shared_ptr<Procedure> Save_Upload_Proc(const std::string& file, ProcedureCallback callback);
  // Ping, log in, download the stored save into WebServices::kSaveDownloadFile.
  static std::shared_ptr<Procedure> Save_Download_Proc(ProcedureCallback callback);
  // Ping, log in with these credentials, ask for the time and digest of the slot's stored save;
  // on success kCloudSaveTime and kCloudSaveDigest are set when the server holds a copy.
  static std::shared_ptr<Procedure> Save_Time_Proc(const std::string& user, const std::string& password,
                                                   const std::string& slot, ProcedureCallback callback);
  // Ping, log in, the support upload of the account folder and the options (no credential).
  static std::shared_ptr<Procedure> Save_Support_Proc(const std::string& code, ProcedureCallback callback);
  // The entry point of account creation with a carry-over: appends the step that starts the new
  // game and applies `blob` (on the game thread) to the procedure's current step.
  static Procedure& add_NewGamePlus_step(Procedure& procedure, PlusMode_Data blob);

  static void Save_Send(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Update_Savetime(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Save_GetLast(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Save_GetLastTime_New(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  // Parses the time reply: the prefix alone (no copy stored) or the prefix, the time and the
  // digest succeed; anything else fails.
  static void Save_GetLastTime_Old(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void Save_SupportSend(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  // Game thread: a new game with the carry-over of kPlusModeData; reports when it is in place.
  static void Save_NewGamePlus(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  // Packs the support archive into the save storage; the names of the files it holds.
  static std::vector<std::string> PackSupportArchive();
  // ---- Accounts: create, switch, register, recover, log in and out, password reset, support ----
  static constexpr const char* kDisplayName = "display_name";
  // int32_t: the local account slot a procedure works on.
  static constexpr const char* kAccountSlot = "account_slot";
  // std::vector<std::string>: user names already used on this device.
  static constexpr const char* kKnownAccounts = "known_accounts";
  // bool entries, added (never replaced) by the name and password entries.
  static constexpr const char* kNameAlreadyUsed = "name_already_used";
  static constexpr const char* kInputCancelled = "input_cancelled";
  static constexpr const char* kEMail = "e_mail";
  static constexpr const char* kErrorMessage = "error_message";
  static constexpr const char* kRegistrationCode = "registration_code";
  static constexpr const char* kResetUserName = "reset_user_name";
  static constexpr const char* kSupportTopic = "support_topic";
  static constexpr const char* kSupportNotice = "support_notice";
  // The code the player quotes to the support; it names the uploaded archive.
  static constexpr const char* kSupportCode = "support_code";
  // What the social page keeps in the data of its account procedures.
  static constexpr const char* kRegistrationNode = "registration_node";  // ThreeNode*
  static constexpr const char* kPreviousAccount = "previous_account";    // int32_t
  static constexpr const char* kActiveSlotFlag = "active_slot";          // bool
  static constexpr const char* kMessageToLog = "message_to_log";         // std::string

  // The registration and password-reset pages of the game's site, filled with the endpoint (and code).
  static constexpr const char* kRegisterPageFormat = "{0}account/register.html?code={1}";
  static constexpr const char* kResetPageFormat = "{0}account/reset.html";
  // The support mail's address; the mail opens with the system (on the desktop it is only logged).
  static constexpr const char* kSupportAddress = "support@example.invalid";
  static constexpr const char* kSupportCodeSeparator = "-";

  static void controllaErroreContinuaResetPass(const std::string& reply, const std::shared_ptr<ProcedureData>& data,
                                               const ProcedureNodeCallback& done);
  static void controllaErroreSalvaDisplayName(const std::string& reply, const std::shared_ptr<ProcedureData>& data,
                                              const ProcedureNodeCallback& done);
  static void User_leggiUtentePass(const std::string& reply, const std::shared_ptr<ProcedureData>& data,
                                   const ProcedureNodeCallback& done);
  // The log-in check with the login-error dialog; see account_login_dialog.cpp.
  static void User_controllaErroreLoginContinua(const std::string& reply, const std::shared_ptr<ProcedureData>& data,
                                                const ProcedureNodeCallback& done);

  static void User_LoginNoLoop(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void User_LoginNested(const std::shared_ptr<ProcedureData>& data,
                               std::function<void(const std::string&)> then);
  static void User_LogOut(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void User_Register(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void User_Register_NoBrowser(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void User_RecoverSessionData(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void User_ResetPassword(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void User_ResetPasswordNoUsername(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void reset_pass_NoUsername_completed(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void User_EmailSupportRequest(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);

  static std::shared_ptr<Procedure> User_Create_Proc(int32_t slot, ProcedureCallback callback);
  // The new-game-plus record is made from the current game by the step the builder adds.
  static std::shared_ptr<Procedure> User_Create_NGP_Proc(int32_t slot, ProcedureCallback callback);
  static std::shared_ptr<Procedure> User_ChangeAccount_Proc(int32_t slot, ProcedureCallback callback);
  static std::shared_ptr<Procedure> User_RegisterAccount_Proc_NoBrowser(int32_t slot, std::vector<std::string> known,
                                                                        ProcedureCallback callback);
  static std::shared_ptr<Procedure> User_RegisterAccount_Proc(int32_t slot, ProcedureCallback callback);
  // The caller adds kAccountSlot.
  static std::shared_ptr<Procedure> User_RecoverAccount_Proc(ProcedureCallback callback,
                                                              std::vector<std::string> known);
  static std::shared_ptr<Procedure> User_passResetNoUsername_Proc(ProcedureCallback callback);
  // The caller adds kResetUserName.
  static std::shared_ptr<Procedure> User_passReset_Proc(ProcedureCallback callback);
  static std::shared_ptr<Procedure> User_SupportEmail(const std::string& topic, const std::string& notice);
};
