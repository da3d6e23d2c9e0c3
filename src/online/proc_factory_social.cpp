// The friend, feedback, mail and public-record procedures.
#include <deque>
#include <mutex>
#include <utility>

#include "app/globals.h"
#include "arena/opponent_records.h"
#include "arena/public_data.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "online/game_icon_log.h"
#include "online/game_mailbox.h"
#include "online/proc_factory.h"
#include "online/proc_steps.h"
#include "online/smart_request.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "util/binary_reader.h"
#include "util/file_manager.h"

namespace proc_social {

using Data = std::shared_ptr<ProcedureData>;
using Node = Procedure::NodeType;

using proc_steps::Check;
using proc_steps::Connect;
using proc_steps::Make;
using proc_steps::Text;

int32_t Number(const Data& data, const char* key) { return data->get<int32_t>(key).value_or(0); }

// A friend operation on one name: ping, log in, the operation, and the local step when there is one.
std::shared_ptr<Procedure> FriendProc(const std::string& name, const std::string& user, ProcedureMethod operation,
                                      ProcedureMethod local, ProcedureCallback callback) {
  // The name goes into the data before the run because the operation step reads it from there.
  // Steps keep the default condition, so a failed ping, login or operation ends the chain, and the
  // local step runs only after the operation reported success.
  auto procedure = Make(name, std::move(callback));
  procedure->data->set(ProcFactory::kFriendName, user);
  Connect(*procedure).add_step(std::move(operation), Node::none);
  // An empty method must not become a step, since execute throws std::logic_error on one. Callers
  // with no local step pass nullptr.
  if (local) procedure->add_step(std::move(local), Node::none);
  return procedure;
}

// The shared pointer keeps the log alive during the call even if it is replaced meanwhile; with no
// log the line is dropped.
void LogLine(const std::string& line) {
  if (const auto log = Procedure::get_log()) log->log(line);
}

}  // namespace proc_social

using namespace proc_social;

// ---- Builders ----

std::shared_ptr<Procedure> ProcFactory::Friends_Total_List_Proc(ProcedureCallback callback) {
  auto procedure = Make("Friends list", std::move(callback));
  Connect(*procedure).add_step(&Frinds_TotalListRequest, Node::none).add_step(&SocialUtilities::parse_friend_list,
                                                                              Node::none);
  return procedure;
}

// The name is asked for before the ping, so an entry step that reports failure ends the procedure
// there. No name is set here, so it has to be in the data by the time Frinds_SendRequest reads it.
std::shared_ptr<Procedure> ProcFactory::Friends_Send_Request_Proc(ProcedureCallback callback) {
  auto procedure = Make("Friend request", std::move(callback));
  procedure->add_step(&SocialUtilities::InsertNameForSendRequest, Node::none)
      .add_step(&Proc_OperationInProgress, Node::none);
  Connect(*procedure).add_step(&Frinds_SendRequest, Node::none);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::Friends_UnlockUser_Proc(ProcedureCallback callback) {
  auto procedure = Make("Unblock player", std::move(callback));
  procedure->add_step(&SocialUtilities::InsertNameForSendRequest, Node::none);
  Connect(*procedure).add_step(&Friends_UnlockUser, Node::none);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::Friends_DeleteRequest_Proc(const std::string& user,
                                                                   ProcedureCallback callback) {
  return FriendProc("Withdraw friend request", user, &Frinds_DeleteRequest, nullptr, std::move(callback));
}

// accettaRichiesta comes after the server operation and is the last step, so its result is what
// the callback gets when the chain runs through.
std::shared_ptr<Procedure> ProcFactory::Friends_Accetta_Proc(const std::string& user, ProcedureCallback callback) {
  return FriendProc("Accept friend", user, &Frinds_AcceptReq, &SocialUtilities::accettaRichiesta,
                    std::move(callback));
}

std::shared_ptr<Procedure> ProcFactory::Friends_declina_Proc(const std::string& user, ProcedureCallback callback) {
  return FriendProc("Decline friend", user, &Friends_DeclineReq, &SocialUtilities::declinaRichiesta,
                    std::move(callback));
}

std::shared_ptr<Procedure> ProcFactory::Friends_Remove_Proc(const std::string& user, ProcedureCallback callback) {
  return FriendProc("Remove friend", user, &Friends_Remove, &SocialUtilities::rimuoviAmico, std::move(callback));
}

std::shared_ptr<Procedure> ProcFactory::User_refuseAndLockInReq_Proc(const std::string& user,
                                                                     ProcedureCallback callback) {
  return FriendProc("Block player", user, &Friends_RefuseLockInRequest, nullptr, std::move(callback));
}

// The text is asked for after the login, unlike a friend request or new feedback, so a player
// whose login fails is not asked to write first.
std::shared_ptr<Procedure> ProcFactory::sendMessageFriend(const std::string& user, ProcedureCallback callback) {
  auto procedure = Make("Message to " + user, std::move(callback));
  procedure->data->set(kFriendName, user);
  Connect(*procedure)
      .add_step(&SocialUtilities::InsertTextForSendMessage, Node::none)
      .add_step(&sendFriend, Node::none);
  return procedure;
}

// The date is read when the procedure is built, not when it runs. It is stored as a string because
// Message_TotalRequest fetches it through Text.
std::shared_ptr<Procedure> ProcFactory::Messages_List_Proc(ProcedureCallback callback) {
  auto procedure = Make("Mail list", std::move(callback));
  // The mailbox's own last-message date (the newest date of the last list that brought mail).
  procedure->data->set(kMessagesSince, std::to_string(Game_MailBox::get_instance().newest_date));
  Connect(*procedure).add_step(&Message_TotalRequest, Node::none).add_step(&Game_MailBox::parse_messages_list,
                                                                          Node::none);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::FeedBack_List_Proc(int32_t first, int32_t second, ProcedureCallback callback) {
  auto procedure = Make("Feedback list", std::move(callback));
  procedure->data->set(kFeedbackFirst, first);
  procedure->data->set(kFeedbackSecond, second);
  procedure->data->set(kFeedbackLanguage, RPG::Preferences::get_active_language_string());
  Connect(*procedure).add_step(&Feedback_TotalRequest, Node::none).add_step(&SocialUtilities::parse_feedback_list,
                                                                            Node::none);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::Feedback_Like_Proc(int32_t id, int32_t version, ProcedureCallback callback) {
  auto procedure = Make("Feedback like", std::move(callback));
  procedure->data->set(kFeedbackId, id);
  procedure->data->set(kGameVersion, version);
  Connect(*procedure).add_step(&Feedback_like, Node::none);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::Feedback_new_Proc(ProcedureCallback callback) {
  auto procedure = Make("New feedback", std::move(callback));
  procedure->add_step(&SocialUtilities::InsertFeedbackText, Node::none)
      .add_step(&Proc_OperationInProgress, Node::none);
  Connect(*procedure).add_step(&Feedback_send, Node::none);
  return procedure;
}

// There is no Connect here: the download is the root step, with no ping or login before it.
std::shared_ptr<Procedure> ProcFactory::PublicData_GetBlob_Proc(const std::string& user, ProcedureCallback callback) {
  auto procedure = Make("Public record of " + user, std::move(callback));
  procedure->data->set(kPublicUser, user);
  procedure->add_step(&PublicData_DownloadBlob, Node::download);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::PublicData_GetBlobForNotFriend_Proc(const std::string& user,
                                                                            ProcedureCallback callback) {
  auto procedure = Make("Challenger record of " + user, std::move(callback));
  procedure->data->set(kPublicUser, user);
  procedure->add_step(&PublicData_DownloadBlob, Node::download).add_step(&PublicData_processForBattle, Node::none);
  // current is the step added last, the processing one. It waits for the next frame step on the
  // game thread, so the record is stored and the step reported there instead of on the thread that
  // brought the reply.
  procedure->current->run_mode = Procedure::ProcedureNode::kGameThread;
  return procedure;
}

// Old records are dropped at build time because the processing steps only add to the map. Each
// pair downloads the name in kPublicUser, then moves to the next. With users A and B, A is set
// here and B queued; processing A sets B, and processing B sets an empty name. An empty list
// leaves the name unset, which reads the same as empty.
std::shared_ptr<Procedure> ProcFactory::PublicData_GetBlobForNotFriend_Proc(const std::vector<std::string>& users,
                                                                            ProcedureCallback callback) {
  auto procedure = Make("Opponent records", std::move(callback));
  {
    std::lock_guard<std::mutex> guard(OpponentRecords::lock());
    OpponentRecords::downloaded().clear();
  }
  std::deque<std::string> queue(users.begin(), users.end());
  if (!queue.empty()) {
    procedure->data->set(kPublicUser, queue.front());
    queue.pop_front();
  }
  procedure->data->set(kPublicUserQueue, std::move(queue));
  // Three pairs mean at most three records are fetched, however long the list is. The same methods
  // can be added repeatedly because each step gets a different generated name.
  for (int i = 0; i < 3; ++i) {
    procedure->add_step(&PublicData_DownloadBlob, Node::download)
        .add_step(&publicData_process_matchmaking, Node::none);
  }
  return procedure;
}

// This is a single request, not a procedure: it has no steps, ping or login, and done receives the
// reply without passing through Check.
void ProcFactory::changeLog_TotalRequest(int32_t a, int32_t b, int32_t c,
                                         std::function<void(const std::string&)> done) {
  RUVev::GetParams query;
  query.Add(Wire::kKeyChangeLogPage, a).Add(Wire::kKeyChangeLogLanguage, b).Add(Wire::kKeyChangeLogLast, c);
  RUVev::SmartRequest::GET(std::string(Wire::kPathChangeLog), query, std::move(done), -1, false);
}

// ---- Operation steps ----

void ProcFactory::Frinds_TotalListRequest(const Data& data, ProcedureNodeCallback done) {
  // Steps built on Check share this shape: they start a request and return, and the step ends when
  // the reply callback runs. done is moved into that callback, which becomes its only holder here.
  RUVev::WebServices::TotalListRequest(Check(data, std::move(done)));
}
void ProcFactory::Frinds_SendRequest(const Data& data, ProcedureNodeCallback done) {
  // The name is read when the step runs, not when it is built, so an earlier entry step can supply
  // it.
  RUVev::WebServices::AddFriend(Text(data, kFriendName), Check(data, std::move(done)));
}
void ProcFactory::Frinds_DeleteRequest(const Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::DeleteRequest(Text(data, kFriendName), Check(data, std::move(done)));
}
void ProcFactory::Frinds_AcceptReq(const Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::AcceptReq(Text(data, kFriendName), Check(data, std::move(done)));
}
void ProcFactory::Friends_DeclineReq(const Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::DeclineReq(Text(data, kFriendName), Check(data, std::move(done)));
}
void ProcFactory::Friends_Remove(const Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::RemoveFriend(Text(data, kFriendName), Check(data, std::move(done)));
}
void ProcFactory::Friends_UnlockUser(const Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::Friends_UnlockUser(Text(data, kFriendName), Check(data, std::move(done)));
}
void ProcFactory::Friends_RefuseLockInRequest(const Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::Friends_RefuseLockInRequest(Text(data, kFriendName), Check(data, std::move(done)));
}
void ProcFactory::Message_TotalRequest(const Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::TotalMessageListRequest(Check(data, std::move(done)), Text(data, kMessagesSince));
}
// A list built with first = 1 and second = 20 is requested as 20, 1; a number absent from the data
// is sent as 0.
void ProcFactory::Feedback_TotalRequest(const Data& data, ProcedureNodeCallback done) {
  // The server takes the second number first.
  RUVev::WebServices::TotalFeedbackListRequest(Number(data, kFeedbackSecond), Number(data, kFeedbackFirst),
                                               Text(data, kFeedbackLanguage), Check(data, std::move(done)));
}
void ProcFactory::Feedback_like(const Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::Feedback_like(Number(data, kFeedbackId), Number(data, kGameVersion),
                                    Check(data, std::move(done)));
}
void ProcFactory::Feedback_send(const Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::SendNewFeedback(Text(data, kFeedbackText), Number(data, kGameVersion),
                                      RPG::Preferences::get_active_language_string(), Check(data, std::move(done)));
}

void ProcFactory::sendFriend(const Data& data, ProcedureNodeCallback done) {
  // A friend's message carries its text as the mail's text code, with no parameters.
  RUVev::WebServices::SendMail(Text(data, kFriendName), Text(data, kMailText), "", 0, Check(data, std::move(done)));
}

void ProcFactory::PublicData_DownloadBlob(const Data& data, ProcedureNodeCallback done) {
  const std::string user = Text(data, kPublicUser);
  // Testing Saves here protects the dereference below. The local failure goes through the same
  // handler as a server reply, so both kinds of outcome are treated in one place.
  if (!RPG::FileTools::Saves || user.empty()) {
    controllaErroreContinuaOpponent(std::string(Wire::kFailure), data, done);
    return;
  }
  RUVev::WebServices::GetLastPublicBlob(
      *RPG::FileTools::Saves,
      [data, done = std::move(done)](const std::string& reply) { controllaErroreContinuaOpponent(reply, data, done); },
      user);
}

// Returns null for missing file tools, a read error noted in the record or a thrown
// std::exception, so callers need only test the pointer. The user's local file must have been
// downloaded first.
std::shared_ptr<PublicData> ProcFactory::ReadDownloadedRecord(const std::string& user) {
  if (!RPG::FileTools::Saves) return nullptr;
  try {
    auto record = std::make_shared<PublicData>();
    RPG::FileTools::Saves->readFromFile(RUVev::WebServices::LocalPublicFile(user), *record);
    // A read can fail without throwing, so the catch alone would let a record with a read error
    // pass as good.
    if (record->read_error) {
      LogLine("The public record of " + user + " could not be read: " + *record->read_error);
      return nullptr;
    }
    return record;
  } catch (const std::exception& error) {
    LogLine("The public record of " + user + " could not be read: " + error.what());
    return nullptr;
  }
}

// After a success reply the map is emptied before the read, so an unreadable file leaves no older
// record to be taken for the challenger's. After another reply the map stays as it was, and only
// the false result tells the caller.
void ProcFactory::PublicData_processForBattle(const Data& data, ProcedureNodeCallback done) {
  const std::string reply = Text(data, ProcedureData::kReplyText);
  bool stored = false;
  if (reply == Wire::kSuccess) {
    const std::string user = Text(data, kPublicUser);
    // The guard ends with this block, before done is called. done may run the completion callback
    // on this thread, which would deadlock if it took the same lock while still held.
    std::lock_guard<std::mutex> guard(OpponentRecords::lock());
    OpponentRecords::downloaded().clear();
    if (auto record = ReadDownloadedRecord(user)) {
      OpponentRecords::downloaded()[user] = std::move(record);
      stored = true;
    }
  }
  // Only a record that is really there lets the battle start.
  done(stored, data);
}

void ProcFactory::publicData_process_matchmaking(const Data& data, ProcedureNodeCallback done) {
  if (Text(data, ProcedureData::kReplyText) == Wire::kSuccess) {
    const std::string user = Text(data, kPublicUser);
    // The file is read before the lock is taken, so other users of the map wait only for the
    // insertion.
    if (auto record = ReadDownloadedRecord(user)) {
      std::lock_guard<std::mutex> guard(OpponentRecords::lock());
      OpponentRecords::downloaded()[user] = std::move(record);
    }
  }
  // This is a copy of the queue, so the shortened one must be written back below, or the same name
  // would be fetched again.
  auto queue = data->get<std::deque<std::string>>(kPublicUserQueue).value_or(std::deque<std::string>{});
  if (!queue.empty()) {
    data->set(kPublicUser, queue.front());
    queue.pop_front();
    data->set(kPublicUserQueue, std::move(queue));
  } else {
    // Nothing left to fetch: the steps still to come find no name and skip.
    data->set(kPublicUser, std::string());
  }
  // Reports true even when this record is missing, because false would keep the next pair from
  // starting. The caller finds out which opponents arrived by looking in the downloaded map.
  done(true, data);
}
