/*
 * Carries the account steps of the online procedures from the player's typed text to the
 * preferences. An entry step opens the one shared text window through Ask, and its callback puts
 * the answer in the procedure's data and calls done with the verdict. Later steps read that data
 * and rewrite the preferences, saving, deleting and loading the active options file in a fixed
 * order. The entry steps that pause the network leave it paused, so a later step has to resume it.
 * Files are changed through RPG::FileTools::Saves, and a step hands control on by calling done.
 */
#include "online/account_utilities.h"

#include <algorithm>
#include <optional>
#include <random>
#include <regex>
#include <utility>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "menus/scene_new_interface.h"
#include "online/game_icon_log.h"
#include "online/network_scheduler.h"
#include "online/proc_factory.h"
#include "online/scene_changer_log.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "ui/scene_base.h"
#include "ui/window_text_input.h"
#include "util/binary_reader.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"

namespace account_utilities {

using Data = std::shared_ptr<ProcedureData>;

// A missing key reads as an empty string, so callers cannot tell an absent value from an empty
// one.
std::string Text(const Data& data, const char* key) { return data->get<std::string>(key).value_or(""); }
// Without kAccountSlot in the data the step works on slot 0.
int32_t Slot(const Data& data) { return data->get<int32_t>(ProcFactory::kAccountSlot).value_or(0); }

// An index past the end gives an empty text, so a vocabulary list that is too short shows a blank
// prompt instead of reading out of bounds.
std::string At(const std::vector<std::string>& list, size_t i) { return i < list.size() ? list[i] : std::string(); }

// Without a log the line is dropped.
void LogLine(const std::string& line) {
  if (const auto log = Procedure::get_log()) log->log(line);
}

// The comparison is exact, case included, so callers pass the name or address already in lower
// case. Data without a list knows nobody.
bool Known(const Data& data, const std::string& name) {
  const auto known = data->get<std::vector<std::string>>(ProcFactory::kKnownAccounts);
  return known && std::find(known->begin(), known->end(), name) != known->end();
}

// Opens the shared text entry and hands the accepted text (none when cancelled) to `accept`. A secret
// entry shows marks instead of the characters; the shared window is plain again once it ends.
void Ask(const std::string& prompt, int32_t width, std::function<void(const std::optional<std::string>&)> accept,
         bool secret = false) {
  // The window is shared by all entries, so its flags are set anew each time and nothing is taken
  // over from the entry before.
  Window_TextInput* window = Scene_NewInterface::PrepareTextInputWindow();
  window->active = true;
  window->password = secret;
  window->setup(prompt, width);
  window->add_onAccept([accept = std::move(accept)](const std::optional<std::string>& text) {
    // The window is looked up again instead of being captured, because it may no longer exist when
    // the text arrives.
    if (Window_TextInput* input = Scene_NewInterface::get_text_input_window()) {
      input->active = false;
      input->password = false;
    }
    // This call comes last: it may lead to the next step, which can open the same window again.
    // Resetting the flags after it would switch off that new entry and show its secret text.
    accept(text);
  });
}

// Changes ASCII letters only. The bytes of a multi-byte UTF-8 character lie outside a..z and stay
// as they are, so "caffè1" becomes "CAFFè1".
std::string ToUpperInvariant(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // A text of nothing but blanks has no first character to keep; without this return the substr
  // below would throw.
  if (first == std::string::npos) return {};
  // Both ends are inclusive, hence the + 1: for " a b " first is 1 and last is 3, which gives the
  // three characters "a b".
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Counts UTF-8 characters, not bytes, by skipping continuation bytes, which have the bit form
// 10xxxxxx. "è" is the two bytes C3 A8 and counts as 1.
size_t Characters(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Registered and no rank known yet: the rank is asked for.
void RefreshRankIfNeeded() {
  if (SocialUtilities::get_is_registered() && SocialUtilities::get_Rank() == 0) SocialUtilities::downloadRankData();
}

}  // namespace account_utilities

int32_t AccountUtilities::get_MAXUSERS() { return Scene_Base::developer_mode ? kDeveloperMaxUsers : kMaxUsers; }

std::string AccountUtilities::OptionsFile(int32_t slot) { return RPG::Preferences::AccountOptionsFileName(slot); }
std::string AccountUtilities::AccountFolder(int32_t slot) {
  return RPG::Preferences::kAccountFolderPrefix + std::to_string(slot);
}
std::string AccountUtilities::ActiveOptionsFile() { return RPG::Preferences::kOptionsFileName; }

void AccountUtilities::PauseNetwork() {
  if (const auto& scheduler = Globals::network_scheduler.get()) scheduler->Pause();
}
void AccountUtilities::ResumeNetwork() {
  if (const auto& scheduler = Globals::network_scheduler.get()) scheduler->Start();
}

// ---- Conditions ----

bool AccountUtilities::logoutCond(bool, const account_utilities::Data&) {
  // A stored password is what marks the active account as logged in. This test and activateCond
  // are exact opposites, so exactly one of the two branches of AddSwitchBlock is open at a time.
  return !RPG::Preferences::get_password().empty();
}
bool AccountUtilities::activateCond(bool, const account_utilities::Data&) {
  return RPG::Preferences::get_password().empty();
}
bool AccountUtilities::is_current_account(bool, const account_utilities::Data& data) {
  return RPG::Preferences::get_account_number() == account_utilities::Slot(data);
}
bool AccountUtilities::is_not_current_account(bool ok, const account_utilities::Data& data) {
  return !is_current_account(ok, data);
}

// ---- Steps that change the options files ----

void AccountUtilities::create_account(const account_utilities::Data& data, ProcedureNodeCallback done) {
  // Only the new slot's own file is written here; the active account and its options file stay
  // untouched until activate_account runs.
  const int32_t slot = account_utilities::Slot(data);
  RPG::AccountPreferences fresh(slot);
  fresh.setToDefault();
  fresh.account.account_number = slot;
  // The player's current language is carried over, so the new account does not fall back to the
  // default one.
  if (const RPG::AccountPreferences* active = RPG::Preferences::get_instance()) fresh.language = active->language;
  try {
    RPG::FileTools::Saves->writeToFile(OptionsFile(slot), fresh);
  } catch (const std::exception& failure) {
    // A failed write is logged and the procedure still goes on with success. activate_account
    // allows for a slot without a file.
    account_utilities::LogLine(std::string("The options of the new account could not be written: ") + failure.what());
  }
  done(true, data);
}

// Swaps the active options file for the slot's own. The order is save, delete, copy, load, set the
// number, save; each step relies on the one before it.
void AccountUtilities::activate_account(const account_utilities::Data& data, ProcedureNodeCallback done) {
  const int32_t slot = account_utilities::Slot(data);
  Scene_ChangerLog::set_last_changelog_id(0);
  account_utilities::LogLine("Account " + std::to_string(slot) + " becomes the active account");
  // The scheduler stands still during the swap, so that it starts no work while the preferences
  // belong half to one account and half to the other.
  PauseNetwork();
  // The account left keeps its options in its own file, even one never saved before.
  RPG::Preferences::Save();
  FileManager& saves = *RPG::FileTools::Saves;
  // The old file goes even when the slot has none to copy. Otherwise Load would read the previous
  // account's options into the new slot.
  if (saves.FileExists(ActiveOptionsFile())) saves.DeleteFile(ActiveOptionsFile());
  if (saves.FileExists(OptionsFile(slot))) LoadSaveUtilities::copy(OptionsFile(slot), ActiveOptionsFile());
  RPG::Preferences::Load();
  // The number is set after Load, since loading replaces the account data in memory, and the Save
  // that follows stores it.
  RPG::Preferences::set_account_number(slot);
  RPG::Preferences::Save();
  ResumeNetwork();
  done(true, data);
}

void AccountUtilities::deactivate_account(const account_utilities::Data& data, ProcedureNodeCallback done) {
  // Pending option changes are saved while the account still has its name; the second Save then
  // stores the cleared identity.
  RPG::Preferences::Save();
  SocialUtilities::friend_list.clear();
  RPG::Preferences::set_username("");
  RPG::Preferences::set_password("");
  RPG::Preferences::set_displayname("");
  RPG::Preferences::Save();
  // The web save date and the web services' state belong to the account being left, as the friend
  // list does, and must not carry over to the next one.
  LoadSaveUtilities::set_last_web_save_date(std::nullopt);
  RUVev::WebServices::clear();
  ResumeNetwork();
  done(true, data);
}

// Removes what belongs to the slot itself. The active options file is not touched, even if it
// holds a copy of this slot.
void AccountUtilities::delete_account(int32_t slot) {
  account_utilities::LogLine("Account " + std::to_string(slot) + " is deleted from this device");
  PauseNetwork();
  FileManager& saves = *RPG::FileTools::Saves;
  try {
    if (saves.FileExists(OptionsFile(slot))) saves.DeleteFile(OptionsFile(slot));
    // If deleting the options file throws, this line is skipped and the folder stays.
    saves.DeleteDirectory(AccountFolder(slot));
  } catch (const std::exception& failure) {
    account_utilities::LogLine(std::string("The account could not be deleted whole: ") + failure.what());
  }
  // Placed after the try block, so the credential is forgotten and the network resumed even when
  // the files could not be deleted.
  RPG::Preferences::ForgetCredential(slot);
  ResumeNetwork();
}

// Moves the identity from the procedure's data into the preferences. It calls no Save itself. The
// name is lowered here, while the password is taken as it stands, because AcceptPassword has
// already raised it.
void AccountUtilities::SetAccountCredentials(const account_utilities::Data& data, ProcedureNodeCallback done) {
  RPG::Preferences::set_username(Ext_Generic::ToLowerInvariant(account_utilities::Text(data, ProcFactory::kUserName)));
  RPG::Preferences::set_password(account_utilities::Text(data, ProcFactory::kPassword));
  RPG::Preferences::set_displayname(account_utilities::Text(data, ProcFactory::kDisplayName));
  done(true, data);
}

// Makes a recovered account the active one. Unlike activate_account it copies nothing from the
// slot's file: the active file is deleted, the preferences are loaded without it, and the identity
// comes from the procedure's data.
void AccountUtilities::finalizza_recupero_utente(const account_utilities::Data& data, ProcedureNodeCallback done) {
  const int32_t slot = account_utilities::Slot(data);
  FileManager& saves = *RPG::FileTools::Saves;
  if (saves.FileExists(ActiveOptionsFile())) saves.DeleteFile(ActiveOptionsFile());
  RPG::Preferences::Load();
  RPG::Preferences::set_account_number(slot);
  const std::string user = Ext_Generic::ToLowerInvariant(account_utilities::Text(data, ProcFactory::kUserName));
  const std::string display = account_utilities::Text(data, ProcFactory::kDisplayName);
  RPG::Preferences::set_username(user);
  RPG::Preferences::set_password(account_utilities::Text(data, ProcFactory::kPassword));
  RPG::Preferences::set_displayname(display);
  RPG::Preferences::Save();
  // Needs the preferences loaded above, because it reads the account record from them.
  RUVev::WebServices::setup_blob(user, display, RPG::Preferences::get_instance()->account.int_a);
  // The network is still paused while done runs and starts again once it returns. The rank is
  // asked for last, when the account's identity is in place and the scheduler runs.
  done(true, data);
  ResumeNetwork();
  account_utilities::RefreshRankIfNeeded();
}

// ---- Text entries ----

void AccountUtilities::register_account(const account_utilities::Data& data, ProcedureNodeCallback done) {
  account_utilities::LogLine("Asking for the new account's user name");
  PauseNetwork();
  account_utilities::Ask(account_utilities::At(Vocab::account_entry_texts, 0), kEntryWidth,
                         [data, done](const std::optional<std::string>& text) {
                           // A cancelled entry becomes an empty name, which the callback refuses
                           // like any other unfit name. The procedure therefore sees an error
                           // message here, not kInputCancelled.
                           register_account_callback(text.value_or(""), data, done);
                         });
}

void AccountUtilities::register_account_callback(const std::string& text, const account_utilities::Data& data,
                                                 const ProcedureNodeCallback& done) {
  // The name is stored before it is checked, so a refused one stays in the data too.
  data->set(ProcFactory::kUserName, text);
  static const std::regex forbidden(kForbiddenNamePattern);
  const size_t length = account_utilities::Characters(text);
  // The search fails the name on a single forbidden character, wherever it stands. Length is
  // counted in characters: "ab" is too short, "abc" fits, and 17 letters are too many.
  const bool fits = !text.empty() && !std::regex_search(text, forbidden) && length >= kMinNameLength &&
                    length <= kMaxNameLength && check_username(text);
  if (!fits) data->set(ProcFactory::kErrorMessage, account_utilities::At(Vocab::account_entry_texts, 1));
  done(fits, data);
}

void AccountUtilities::inserisci_nome(const account_utilities::Data& data, ProcedureNodeCallback done) {
  account_utilities::LogLine("Asking for the user name of an existing account");
  PauseNetwork();
  account_utilities::Ask(Vocab::name_prompt, kAutoWidth,
                         [data, done](const std::optional<std::string>& text) { AcceptUserName(text, data, done); });
}

// Ends in one of three ways: no text sets kInputCancelled, a name already on the device sets
// kNameAlreadyUsed, and any other name succeeds. The flags let later steps tell the two failures
// apart.
void AccountUtilities::AcceptUserName(const std::optional<std::string>& text, const account_utilities::Data& data,
                                      const ProcedureNodeCallback& done) {
  if (!text || text->empty()) {
    if (!data->contains(ProcFactory::kInputCancelled)) data->set(ProcFactory::kInputCancelled, true);
    done(false, data);
    return;
  }
  // Lowered before the lookup, so "Mario" is recognised when "mario" is in the list.
  const std::string name = Ext_Generic::ToLowerInvariant(*text);
  data->set(ProcFactory::kUserName, name);
  if (account_utilities::Known(data, name)) {
    if (!data->contains(ProcFactory::kNameAlreadyUsed)) data->set(ProcFactory::kNameAlreadyUsed, true);
    done(false, data);
    return;
  }
  done(true, data);
}

void AccountUtilities::insertMail(const account_utilities::Data& data, ProcedureNodeCallback done) {
  account_utilities::LogLine("Asking for the e-mail address");
  PauseNetwork();
  account_utilities::Ask(account_utilities::At(Vocab::account_entry_texts, 2), kEntryWidth,
                         [data, done](const std::optional<std::string>& text) { AcceptMail(text, data, done); });
}

void AccountUtilities::AcceptMail(const std::optional<std::string>& text, const account_utilities::Data& data,
                                  const ProcedureNodeCallback& done) {
  if (text && !text->empty()) {
    const std::string mail = Utils_SanitizeMail(*text);
    data->set(ProcFactory::kEMail, mail);
    if (!account_utilities::Known(data, mail) && IsValidEmail(mail)) {
      // Shown on the accepted path only, as a refused address leaves nothing in progress.
      Messages_Manager::ShowOperationInProgress();
      done(true, data);
      return;
    }
  }
  // A cancelled entry, a known address and a malformed one share this message. A message set by an
  // earlier step is kept.
  if (!data->contains(ProcFactory::kErrorMessage))
    data->set(ProcFactory::kErrorMessage, account_utilities::At(Vocab::account_entry_texts, 3));
  done(false, data);
}

void AccountUtilities::inserisci_password(const account_utilities::Data& data, ProcedureNodeCallback done) {
  // A cancelled name entry can leave no user name, and then there is no one to ask a password for.
  // The step ends the pause left by the name entry and fails without opening a window.
  if (!data->contains(ProcFactory::kUserName)) {
    ResumeNetwork();
    account_utilities::RefreshRankIfNeeded();
    done(false, data);
    return;
  }
  account_utilities::Ask(
      Vocab::password_prompt, kAutoWidth,
      [data, done](const std::optional<std::string>& text) { AcceptPassword(text, data, done); }, true);
}

void AccountUtilities::AcceptPassword(const std::optional<std::string>& text, const account_utilities::Data& data,
                                      const ProcedureNodeCallback& done) {
  if (!text || text->empty()) {
    if (!data->contains(ProcFactory::kInputCancelled)) data->set(ProcFactory::kInputCancelled, true);
    done(false, data);
    return;
  }
  // Raised to upper case as in the log-in dialog, so "Secret1" and "SECRET1" are the same
  // password. Blanks are kept.
  data->set(ProcFactory::kPassword, account_utilities::ToUpperInvariant(*text));
  done(true, data);
}

// ---- Functions ----

std::string AccountUtilities::Utils_SanitizeMail(const std::string& mail) {
  return account_utilities::Trim(Ext_Generic::ToLowerInvariant(mail));
}

bool AccountUtilities::IsValidEmail(const std::string& mail) {
  static const std::regex pattern(kEmailPattern, std::regex::icase);
  return mail.size() <= 254 && std::regex_match(mail, pattern);
}

RPG::AccountData AccountUtilities::readPreferences(Common::BinaryReader& reader) {
  // The whole record is read although only its account part is returned, so the reader moves past
  // all of it. A read error goes to the caller, unlike in ReadSlot.
  RPG::AccountPreferences preferences(0);
  preferences.binary_read(reader);
  return preferences.account;
}

// Reads into a record of its own, so looking at another slot does not disturb the active
// preferences. A missing file is normal and goes unlogged; an unreadable one is logged.
std::optional<RPG::AccountData> AccountUtilities::ReadSlot(int32_t slot) {
  FileManager& saves = *RPG::FileTools::Saves;
  if (!saves.FileExists(OptionsFile(slot))) return std::nullopt;
  try {
    RPG::AccountPreferences preferences(0);
    saves.readFromFile(OptionsFile(slot), preferences);
    return preferences.account;
  } catch (const std::exception& failure) {
    account_utilities::LogLine(std::string("The options of account ") + std::to_string(slot) +
                               " could not be read: " + failure.what());
    return std::nullopt;
  }
}

std::string AccountUtilities::SupportCode() {
  const RPG::AccountPreferences* preferences = RPG::Preferences::get_instance();
  const std::string id = preferences ? preferences->installation_id : std::string();
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> number(0, 19);
  // An id "ABCDEF" and the number 7 give "ABCD", the separator and "7"; a shorter id is used
  // whole. The number is drawn anew on each call, so a caller that needs the same code twice must
  // keep it.
  return id.substr(0, 4) + ProcFactory::kSupportCodeSeparator + std::to_string(number(generator));
}

// ---- Graph pieces ----

Procedure::ProcedureNode* AccountUtilities::AddSwitchBlock(Procedure& procedure, const std::string& prefix) {
  // The two nodes are alternatives behind the current step, chosen by their conditions. Nodes are
  // found again by name, so two switch blocks in one procedure need different prefixes.
  auto* logout = ProcFactory::makeNode(procedure, &ProcFactory::User_LogOut, prefix + " log out", &logoutCond);
  auto* activate = ProcFactory::makeNode(procedure, &activate_account, prefix + " activate", &activateCond);
  activate->run_mode = Procedure::ProcedureNode::kGameThread;
  procedure.add_steps({logout, activate});
  // The leave step has to follow the log-out, not the activation, which was added last.
  procedure.set_current(logout->name);
  procedure.add_step(&deactivate_account, prefix + " leave", Procedure::NodeType::none);
  procedure.current->run_mode = Procedure::ProcedureNode::kGameThread;
  // The join: after leaving the old account its password is empty, so the activation runs.
  procedure.add_step(activate->name);
  // The caller gets the node where both paths meet and can continue the graph from there.
  return activate;
}

// The carry-over of the game being played: taken now, applied to the new game the account starts.
void AccountUtilities::AddNewGamePlusStep(Procedure& procedure) {
  ProcFactory::PlusMode_Data blob;
  // Filled while the graph is being built, before any step can switch accounts.
  blob.Save();
  ProcFactory::add_NewGamePlus_step(procedure, std::move(blob));
}

// The support archive (the account's saves and its options, never the credential) goes up before
// the mail that quotes its code.
void AccountUtilities::AddSupportArchiveStep(Procedure& procedure) {
  // The upload is chained behind the log-in, so the log-in step comes first.
  procedure.add_step(&ProcFactory::User_Login, "support log in", Procedure::NodeType::login)
      .add_step(&ProcFactory::Save_SupportSend, "support upload", Procedure::NodeType::none);
}
