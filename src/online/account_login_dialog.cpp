// The log-in check with the login-error dialog. When the server refuses the credentials, the player
// is told so and may type the password again (each try is a new log-in) or give up, which forgets
// the account's credentials on this device. The dialog is a chain of popups and text entries on the
// game thread: no thread ever waits for the player, so it cannot stall the frame loop nor a reply
// thread. One dialog at a time: another refused log-in meanwhile fails at once.
//
// The procedure still fails after a repaired log-in; the repaired password serves the next one.
#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/preferences.h"
#include "menus/scene_new_interface.h"
#include "online/account_utilities.h"
#include "online/game_icon_log.h"
#include "online/proc_factory.h"
#include "online/wire_protocol.h"
#include "ui/messages_manager.h"
#include "ui/window_text_input.h"
#include "util/ext_generic.h"

namespace account_login_dialog {

std::atomic<bool> dialog_open{false};

struct Dialog {
  std::shared_ptr<ProcedureData> data;
  ProcedureNodeCallback done;
  bool first_ok = false;
};

std::string Word(const std::vector<std::string>& list, size_t i) { return i < list.size() ? list[i] : std::string(); }

bool LoggedIn(const std::string& reply) {
  return Ext_Generic::ToLowerInvariant(reply).starts_with(
      Ext_Generic::ToLowerInvariant(std::string(Wire::kLoginSuccess)));
}

void Ask(const std::shared_ptr<Dialog>& dialog);

// Game thread: the dialog ends; the step reports the first reply's result.
void Finish(const std::shared_ptr<Dialog>& dialog, bool gave_up, const std::string& latest) {
  if (gave_up) {
    RPG::Preferences::set_username("");
    RPG::Preferences::set_password("");
  } else {
    RPG::Preferences::set_password(dialog->data->get<std::string>(ProcFactory::kPassword).value_or(""));
  }
  RPG::Preferences::Save();
  dialog_open = false;
  // A successful log-in reply carries the session token: only its success word is kept.
  dialog->data->set(ProcedureData::kReplyText, LoggedIn(latest) ? std::string(Wire::kLoginSuccess) : latest);
  dialog->done(dialog->first_ok, dialog->data);
}

void TypePassword(const std::shared_ptr<Dialog>& dialog) {
  Window_TextInput* window = Scene_NewInterface::PrepareTextInputWindow();
  window->active = true;
  window->password = true;
  window->setup(Vocab::password_prompt, AccountUtilities::kAutoWidth);
  window->add_onAccept([dialog](const std::optional<std::string>& text) {
    if (Window_TextInput* input = Scene_NewInterface::get_text_input_window()) {
      input->active = false;
      input->password = false;
    }
    if (!text || text->empty()) {
      Ask(dialog);
      return;
    }
    std::string password = *text;
    for (char& c : password)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    dialog->data->set(ProcFactory::kPassword, password);
    ProcFactory::User_LoginNested(dialog->data, [dialog](const std::string& reply) {
      Globals::RunOnNextUpdate([dialog, reply] {
        if (LoggedIn(reply))
          Finish(dialog, false, reply);
        else
          Ask(dialog);
      });
    });
  });
}

// Game thread: the refusal, then the question.
void Ask(const std::shared_ptr<Dialog>& dialog) {
  const std::string refused = Vocab::login_error.empty() ? std::string(Wire::kCredentialsError) : Vocab::login_error;
  if (const auto log = Procedure::get_log()) log->log("Log-in refused: " + refused);
  Messages_Manager::ShowMessage(refused, 0, Messages_Manager::kWaitForPlayer);
  const std::string user = dialog->data->get<std::string>(ProcFactory::kUserName).value_or("");
  const std::vector<std::string> question = {Ext_Generic::Format(Word(Vocab::account_entry_texts, 6), {user})};
  const std::vector<std::string> choices = {Word(Vocab::account_entry_texts, 4), Word(Vocab::account_entry_texts, 5)};
  Messages_Manager::EnqueueMessage(question, 0, Messages_Manager::kWaitForPlayer, choices, [dialog](int32_t choice) {
    Globals::RunOnNextUpdate([dialog, choice] {
      if (choice == 0)
        TypePassword(dialog);
      else
        Finish(dialog, true, Word(Vocab::account_entry_texts, 5));
    });
  });
}

}  // namespace account_login_dialog

void ProcFactory::User_controllaErroreLoginContinua(const std::string& reply,
                                                    const std::shared_ptr<ProcedureData>& data,
                                                    const ProcedureNodeCallback& done) {
  using namespace account_login_dialog;
  data->set(ProcedureData::kReplyText, reply);
  const bool first_ok = reply.starts_with(Wire::kSuccess);
  if (!reply.starts_with(Wire::kCredentialsError) || dialog_open.exchange(true)) {
    done(first_ok, data);
    return;
  }
  auto dialog = std::make_shared<Dialog>();
  dialog->data = data;
  dialog->done = done;
  dialog->first_ok = first_ok;
  if (!data->contains(kUserName)) data->set(kUserName, RPG::Preferences::get_username());
  Globals::RunOnNextUpdate([dialog] { Ask(dialog); });
}
