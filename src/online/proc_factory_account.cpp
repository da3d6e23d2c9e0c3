// The account procedures: create, switch, register (in the game or on the site), recover, password
// reset and the support mail, with their server steps and reply checks.
#include <cstdio>
#include <mutex>
#include <random>
#include <regex>
#include <utility>

#include "app/vocab.h"
#include "data/preferences.h"
#include "online/account_utilities.h"
#include "online/game_icon_log.h"
#include "online/proc_factory.h"
#include "online/proc_steps.h"
#include "online/reply_parsing.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "platform/url_opener.h"
#include "ui/messages_manager.h"
#include "util/ext_generic.h"

namespace proc_account {

using Data = std::shared_ptr<ProcedureData>;
using Node = Procedure::NodeType;
// Run mode for steps that must not run off the game thread; OnGameThread below writes it onto the
// node it has just added.
constexpr int32_t kGameThread = Procedure::ProcedureNode::kGameThread;

using proc_steps::Make;
using proc_steps::Text;

// Adds a step that runs on the game thread.
Procedure& OnGameThread(Procedure& procedure, ProcedureMethod method, const std::string& name) {
  // The run mode is set through current, so this relies on add_step leaving current on the node it
  // has just made. Do not put another call that moves current between these two lines.
  procedure.add_step(std::move(method), name, Node::none);
  procedure.current->run_mode = kGameThread;
  return procedure;
}

// A registration code: a non-negative number below 2^31 - 1, as decimal text.
// Whoever holds the code gets the account's password: 128 bits from the system's random source.
std::string NewRegistrationCode() {
  // The lock is static, so calls from different threads draw their codes one after the other.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  std::random_device source;
  std::string code;
  for (int i = 0; i < 4; ++i) {
    // Eight hex digits and the closing zero fill the nine bytes. The %08x keeps leading zeros, so
    // a draw of 255 gives "000000ff" and the four parts always join to 32 characters.
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
    code += part;
  }
  return code;
}

// Returns the server address with a closing slash, so the page formats can append their path
// directly: "a/b" becomes "a/b/", and "a/b/" stays as it is. An empty address stays empty and does
// not turn into a lone slash.
std::string Endpoint() {
  std::string uri = RUVev::WebServices::server_uri();
  if (!uri.empty() && uri.back() != '/') uri += '/';
  return uri;
}

}  // namespace proc_account

// ---- Reply checks ----

void ProcFactory::controllaErroreContinuaResetPass(const std::string& reply, const proc_account::Data& data,
                                                   const ProcedureNodeCallback& done) {
  // The whole reply is kept, whatever the outcome. Success is looked for anywhere in the text
  // here, while the log-in and registration checks want it at the very start.
  data->set(ProcedureData::kReplyText, reply);
  done(reply.find(Wire::kSuccess) != std::string::npos, data);
}

// Handed to proc_steps::Login by User_LoginNoLoop as the check for its reply.
void ProcFactory::controllaErroreSalvaDisplayName(const std::string& reply, const proc_account::Data& data,
                                                  const ProcedureNodeCallback& done) {
  // A reply without a display name leaves the earlier kDisplayName untouched. The name is stored
  // before success is judged, so its presence does not prove a log-in.
  if (auto display = ReplyParsing::ParseLoginDisplay(reply)) data->set(kDisplayName, *display);
  // The log-in reply carries the session token: only its success word is kept.
  const bool ok = reply.starts_with(Wire::kSuccess);
  // A failed reply is stored in full so that its error text can still be shown or read later; a
  // successful one is replaced by the fixed kLoginSuccess text.
  data->set(ProcedureData::kReplyText, ok ? std::string(Wire::kLoginSuccess) : reply);
  done(ok, data);
}

// Sorts a registration reply into three cases: data that parses becomes a bare success, a success
// word without such data becomes a failure, and other text goes on unchanged. The shared check
// then sees the rewritten text, not the raw reply.
void ProcFactory::User_leggiUtentePass(const std::string& reply, const proc_account::Data& data,
                                       const ProcedureNodeCallback& done) {
  // Work on a copy, because the parser and the prefix test below still need the reply as it came.
  std::string checked = reply;
  if (auto registration = ReplyParsing::ParseRegistration(reply)) {
    data->set(kUserName, registration->user);
    data->set(kPassword, registration->password);
    data->set(kDisplayName, registration->display);
    // The reply holds the password: it never reaches the data's reply or the log.
    checked = std::string(Wire::kSuccess);
  } else if (reply.starts_with(Wire::kSuccess)) {
    // A success that is not the registration data is not one.
    checked = std::string(Wire::kFailure) + "registration data";
  }
  // Reached in all three cases, so done is handed on once and the verdict is left to the same
  // check the other steps use.
  controllaErroreContinua(checked, data, done);
}

// ---- Server steps ----

void ProcFactory::User_LoginNoLoop(const proc_account::Data& data, ProcedureNodeCallback done) {
  proc_steps::Login(data, std::move(done), &controllaErroreSalvaDisplayName);
}

// Unlike the steps around it, this one takes no step callback: the raw reply goes to the caller's
// function, and nothing is checked or written to the data here.
void ProcFactory::User_LoginNested(const proc_account::Data& data, std::function<void(const std::string&)> then) {
  RUVev::WebServices::Login(proc_account::Text(data, kUserName), proc_account::Text(data, kPassword), std::move(then));
}

// The lambda holds its own shared pointer to the data and owns the callback, so both outlive this
// call until the reply arrives.
void ProcFactory::User_LogOut(const proc_account::Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::Logout(
      [data, done = std::move(done)](const std::string& reply) { controllaErroreContinua(reply, data, done); });
}

// Completes as soon as the page has been requested, without waiting for the player to fill it in.
// The wait lies in the next step of User_RegisterAccount_Proc, which is set to run after the game
// resumes.
void ProcFactory::User_Register(const proc_account::Data& data, ProcedureNodeCallback done) {
  const std::string code = proc_account::NewRegistrationCode();
  // Must be stored as well as sent: User_RecoverSessionData asks for the new account with this
  // same code.
  data->set(kRegistrationCode, code);
  platform::UrlOpener::Open(Ext_Generic::Format(kRegisterPageFormat, {proc_account::Endpoint(), code}));
  done(true, data);
}

// Needs kUserName and kEMail in the data. In contrast to User_Register it completes when the
// server has answered, so the following step can fetch the account without a resume in between.
void ProcFactory::User_Register_NoBrowser(const proc_account::Data& data, ProcedureNodeCallback done) {
  const std::string code = proc_account::NewRegistrationCode();
  data->set(kRegistrationCode, code);
  RUVev::WebServices::register_NoBrowser(
      proc_account::Text(data, kUserName), proc_account::Text(data, kEMail), code,
      [data, done = std::move(done)](const std::string& reply) { controllaErroreContinua(reply, data, done); });
}

// Must follow a step that has set kRegistrationCode. On a good reply User_leggiUtentePass fills in
// the user name, password and display name for the steps after it.
void ProcFactory::User_RecoverSessionData(const proc_account::Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::GetRegistrationData(
      proc_account::Text(data, kRegistrationCode),
      [data, done = std::move(done)](const std::string& reply) { User_leggiUtentePass(reply, data, done); });
}

// The account to reset comes from kResetUserName, a separate key from the kUserName that
// User_LoginNested logs in with, so the two can differ.
void ProcFactory::User_ResetPassword(const proc_account::Data& data, ProcedureNodeCallback done) {
  RUVev::WebServices::ResetPassword(proc_account::Text(data, kResetUserName),
                                    [data, done = std::move(done)](const std::string& reply) {
                                      controllaErroreContinuaResetPass(reply, data, done);
                                    });
}

// Reports success right after the page is requested and passes null for the data, so the callback
// must accept a null pointer and not read results from it.
void ProcFactory::User_ResetPasswordNoUsername(const proc_account::Data&, ProcedureNodeCallback done) {
  platform::UrlOpener::Open(Ext_Generic::Format(kResetPageFormat, {proc_account::Endpoint()}));
  done(true, nullptr);
}

// Does no work of its own. It gives User_passResetNoUsername_Proc a last step that can be held
// back until the game resumes, so the procedure does not end while the player is still on the
// site.
void ProcFactory::reset_pass_NoUsername_completed(const proc_account::Data&, ProcedureNodeCallback done) {
  done(true, nullptr);
}

// Succeeds once the mail link has been handed to the opener; writing and sending the mail is left
// to the player.
void ProcFactory::User_EmailSupportRequest(const proc_account::Data& data, ProcedureNodeCallback done) {
  Messages_Manager::TerminateMessage();
  const std::string subject = proc_account::Text(data, kSupportCode) + " " + proc_account::Text(data, kSupportTopic);
  // The mail opens with the system; the desktop only logs it.
  platform::UrlOpener::Open(std::string("mailto:") + kSupportAddress + "?subject=" + subject);
  // Shown after the opener call, and after the message that was up before has been ended at the
  // top.
  Messages_Manager::ShowMessage(proc_account::Text(data, kSupportNotice), 1, Messages_Manager::kAutoClose);
  done(true, data);
}

// ---- Builders ----

std::shared_ptr<Procedure> ProcFactory::User_Create_Proc(int32_t slot, ProcedureCallback callback) {
  auto procedure = proc_account::Make("Create account", std::move(callback));
  procedure->data->set(kAccountSlot, slot);
  // The slot is created before the ping, so this happens even when the server turns out to be out
  // of reach. User_ChangeAccount_Proc has nothing to create and starts with the ping.
  proc_account::OnGameThread(*procedure, &AccountUtilities::create_account, "create")
      .add_step(&User_Ping, "ping", proc_account::Node::none);
  AccountUtilities::AddSwitchBlock(*procedure, "switch");
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::User_Create_NGP_Proc(int32_t slot, ProcedureCallback callback) {
  auto procedure = User_Create_Proc(slot, std::move(callback));
  // The node is found by name, so this text has to match what AddSwitchBlock builds from the
  // "switch" given in User_Create_Proc. Moving current there hangs the new-game-plus step behind
  // the activation.
  procedure->set_current("switch activate");
  AccountUtilities::AddNewGamePlusStep(*procedure);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::User_ChangeAccount_Proc(int32_t slot, ProcedureCallback callback) {
  auto procedure = proc_account::Make("Change account", std::move(callback));
  procedure->data->set(kAccountSlot, slot);
  procedure->add_step(&User_Ping, "ping", proc_account::Node::none);
  AccountUtilities::AddSwitchBlock(*procedure, "switch");
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::User_RegisterAccount_Proc_NoBrowser(int32_t slot,
                                                                            std::vector<std::string> known,
                                                                            ProcedureCallback callback) {
  auto procedure = proc_account::Make("Register in the game", std::move(callback));
  procedure->data->set(kAccountSlot, slot);
  // Stored before any step runs, so the steps that ask the player can look up the accounts already
  // known.
  procedure->data->set(kKnownAccounts, std::move(known));
  procedure->add_step(&User_Ping, "ping", proc_account::Node::none);
  // Name and mail come before the request because User_Register_NoBrowser reads both from the
  // data. They run on the game thread, unlike the server steps around them.
  proc_account::OnGameThread(*procedure, &AccountUtilities::register_account, "name");
  proc_account::OnGameThread(*procedure, &AccountUtilities::insertMail, "mail");
  procedure->add_step(&User_Register_NoBrowser, "register", proc_account::Node::none)
      .add_step(&User_RecoverSessionData, "session", proc_account::Node::none);
  proc_account::OnGameThread(*procedure, &AccountUtilities::SetAccountCredentials, "credentials");
  // Logging in comes last, when the session step has supplied the user name and password and the
  // credentials step has had its turn.
  procedure->add_step(&User_Login, "log in", proc_account::Node::login);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::User_RegisterAccount_Proc(int32_t slot, ProcedureCallback callback) {
  auto procedure = proc_account::Make("Register on the site", std::move(callback));
  procedure->data->set(kAccountSlot, slot);
  // The session step has to stay the last of this chain: the run mode set below goes to current,
  // and on another step the reply would be fetched before the player had registered.
  procedure->add_step(&User_Ping, "ping", proc_account::Node::none)
      .add_step(&User_Register, "site", proc_account::Node::none)
      .add_step(&User_RecoverSessionData, "session", proc_account::Node::none);
  // Read once the player comes back from the site.
  procedure->current->run_mode = Procedure::ProcedureNode::kAfterResume;
  proc_account::OnGameThread(*procedure, &AccountUtilities::SetAccountCredentials, "credentials");
  procedure->add_step(&User_Login, "log in", proc_account::Node::login);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::User_RecoverAccount_Proc(ProcedureCallback callback,
                                                                 std::vector<std::string> known) {
  auto procedure = proc_account::Make("Recover account", std::move(callback));
  procedure->data->set(kKnownAccounts, std::move(known));
  // An empty first step gives the two branches below a common parent.
  procedure->add_step(&Proc_passThrough, "start", proc_account::Node::none);
  // The two raw pointers are read again further down, so the nodes must stay in place while the
  // rest is built. Each has its own predicate, which decides whether its branch is taken.
  auto* other = makeNode(*procedure, &Proc_passThrough, "other slot", &AccountUtilities::is_not_current_account);
  auto* same = makeNode(*procedure, &Proc_passThrough, "active slot", &AccountUtilities::is_current_account);
  procedure->add_steps({other, same});
  // From here the steps belong to the "other slot" branch alone: create the slot, ping, switch to
  // it. The active slot skips them.
  procedure->set_current(other->name);
  proc_account::OnGameThread(*procedure, &AccountUtilities::create_account, "create")
      .add_step(&User_Ping, "ping", proc_account::Node::none);
  Procedure::ProcedureNode* activate = AccountUtilities::AddSwitchBlock(*procedure, "switch");
  // After the activation the slot is the active one: the same branch goes on.
  procedure->set_current(activate->name);
  // Passing a name links the existing node instead of making a second one. Both routes thus meet
  // at "active slot" and share the steps below.
  procedure->add_step(same->name);
  // For a slot that is already active this is the first ping, so it is not redundant with the one
  // above.
  procedure->add_step(&User_Ping, "ping again", proc_account::Node::none);
  proc_account::OnGameThread(*procedure, &AccountUtilities::inserisci_nome, "name");
  proc_account::OnGameThread(*procedure, &AccountUtilities::inserisci_password, "password");
  procedure->add_step(&User_LoginNoLoop, "log in", proc_account::Node::login);
  // Kept behind the log-in, so it works with the name and password that were just tried and with
  // the display name the reply check may have stored.
  proc_account::OnGameThread(*procedure, &AccountUtilities::finalizza_recupero_utente, "store");
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::User_passResetNoUsername_Proc(ProcedureCallback callback) {
  auto procedure = proc_account::Make("Password reset on the site", std::move(callback));
  // "back" must remain the last step added, since the run mode below is applied to current.
  procedure->add_step(&User_Ping, "ping", proc_account::Node::none)
      .add_step(&User_ResetPasswordNoUsername, "site", proc_account::Node::none)
      .add_step(&reset_pass_NoUsername_completed, "back", proc_account::Node::none);
  procedure->current->run_mode = Procedure::ProcedureNode::kAfterResume;
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::User_passReset_Proc(ProcedureCallback callback) {
  auto procedure = proc_account::Make("Password reset", std::move(callback));
  // The log-in comes before the reset request, so this route suits a player who has a working
  // account; the one on the site asks for no log-in.
  procedure->add_step(&User_Ping, "ping", proc_account::Node::none)
      .add_step(&User_Login, "log in", proc_account::Node::login)
      .add_step(&User_ResetPassword, "reset", proc_account::Node::none);
  return procedure;
}

std::shared_ptr<Procedure> ProcFactory::User_SupportEmail(const std::string& topic, const std::string& notice) {
  // There is no completion callback, so no caller learns how the request ended; the player sees
  // the notice instead.
  auto procedure = proc_account::Make("Support request", nullptr);
  procedure->data->set(kSupportTopic, topic);
  procedure->data->set(kSupportNotice, notice);
  // Taken once and kept in the data, so that the subject of the mail carries a fixed code.
  // Save_SupportSend names its upload from the same key, which lets a mail be matched to its
  // archive.
  procedure->data->set(kSupportCode, AccountUtilities::SupportCode());
  procedure->add_step(&User_Ping, "ping", proc_account::Node::none);
  // Added before the mail step, so the archive has its turn before the player is sent to the mail
  // program.
  AccountUtilities::AddSupportArchiveStep(*procedure);
  procedure->add_step(&User_EmailSupportRequest, "mail", proc_account::Node::none);
  return procedure;
}
