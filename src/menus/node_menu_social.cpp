/*
 * Builds the tree of rows for the social page and runs the account operations started from them. A
 * populate function clears its node, aims the shared cursor `current` at it and appends rows
 * through the add helpers, so the order of calls decides the shape of the tree. A row's action
 * works out its account slot from the parent row, saves, starts a procedure and returns; the
 * static completion receives the result later. Completions copy what they need out of the
 * procedure data, queue a lambda with RunOnNextUpdate, and there find the page again through
 * Current(), as it may have been closed or rebuilt.
 */
#include "menus/node_menu_social.h"

#include <algorithm>
#include <utility>

#include "app/application_utilities.h"
#include "app/game1.h"
#include "app/globals.h"
#include "data/account_preferences.h"
#include "data/preferences.h"
#include "menus/scene_new_menu.h"
#include "online/account_utilities.h"
#include "online/game_icon_log.h"
#include "online/offline_scheduler.h"
#include "online/proc_factory.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "state/game_strings.h"
#include "state/game_switches.h"
#include "state/game_temp.h"
#include "state/save_load_utilities.h"
#include "ui/scene_loading.h"
#include "ui/messages_manager.h"
#include "ui/window_detailed_social.h"
#include "util/ext_generic.h"

namespace node_menu_social {

// An index past the end gives an empty string, so a word list shorter than expected leaves a blank
// label instead of reading out of bounds.
std::string Word(const std::vector<std::string>& list, size_t i) { return i < list.size() ? list[i] : std::string(); }

// Indices of the page words.
enum PageWord : size_t {
  // The values index Vocab::account_page_words directly, from 0 here to 13 for kNumberFormat. A
  // word inserted in the list needs its enumerator at the same place, or every later label shifts
  // by one.
  kProfile = 0,
  kThisAccount,
  kOtherAccounts,
  kGameSlots,
  kFriends,
  kFeedback,
  kChangeLog,
  kRecoverPassword,
  kRecoverIntoSlot,
  kCreate,
  kCreatePlus,
  kChangeTo,
  kTranslationSupport,
  kNumberFormat,
};

bool Online() { return SocialUtilities::connesso; }
bool Registered() { return SocialUtilities::get_is_registered(); }

// The header's text: the public name, else the account-number format.
std::string HeaderText() {
  const std::string display = RPG::Preferences::get_displayname();
  if (!display.empty()) return display;
  return Ext_Generic::Format(Word(Vocab::account_page_words, kNumberFormat),
                             {std::to_string(RPG::Preferences::get_account_number())});
}

// The label of a slot in the account list: its user name, or the number format for a slot without
// one, so an empty slot still shows which number it is.
std::string AccountText(const RPG::AccountData& account) {
  if (!account.username.empty()) return account.username;
  return Ext_Generic::Format(Word(Vocab::account_page_words, kNumberFormat), {std::to_string(account.account_number)});
}

// A failed account operation as the player can act on it: a refused user name or password says so,
// anything else is a connection error with the operation's code.
void ShowFailure(const std::string& reply, const std::string& user, int32_t code) {
  // Only the start of the reply is compared, so whatever follows the credentials marker does not
  // matter. `code` is used only on the other path.
  if (reply.starts_with(Wire::kCredentialsError)) {
    Messages_Manager::ShowMessage(Ext_Generic::Format(Word(Vocab::account_entry_texts, 6), {user}), 0,
                                  Messages_Manager::kWaitForPlayer);
    return;
  }
  Messages_Manager::ShowConnectionError(code);
}

// Works through the account's `valid` flag. RecoverAccount clears it before the procedure runs,
// and the recovery completions set it again. Without loaded preferences nothing happens.
void SetSaveAllowed(bool allowed) {
  if (RPG::AccountPreferences* preferences = RPG::Preferences::get_instance()) preferences->account.valid = allowed;
}

// Whoever pauses must see that the scheduler starts again: changeAccountComplete and
// recoverAccountComplete call Start when their operation fails.
void PauseAutosave() {
  if (const auto& scheduler = Globals::offline_scheduler.get()) scheduler->Pause();
}

// Reloads the game of the account now active (or checks it against its cloud copy first).
void SlotChanged(bool) {
  // A registered handler takes over completely: the early return keeps the load request and the
  // closing of the menu from happening as well.
  if (LoadSaveUtilities::on_slot_changed) {
    LoadSaveUtilities::on_slot_changed();
    return;
  }
  if (const auto& temp = Globals::game_temp.get()) temp->set_next_scene(Scene_Loading::kLoadRequest);
  if (Scene_NewInterface* scene = Node_Menu::get_scene()) scene->Esci();
}

// Missing data, a missing key and an empty value all come back as an empty string, so callers need
// only one emptiness test.
std::string Text(const std::shared_ptr<ProcedureData>& data, const char* key) {
  return data ? data->get<std::string>(key).value_or("") : std::string();
}

// Keeps known_user_names free of empty names and duplicates. The list is static and outlives the
// page, so repeated recoveries would otherwise add the same names again.
void AddKnown(const std::string& name) {
  auto& names = Node_Menu_Social::known_user_names;
  if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace node_menu_social

// Defined here because the header only forward-declares Window_DetailedSocial, and destroying a
// unique_ptr needs the complete type. Being static, the window does not belong to one page object.
std::unique_ptr<Window_DetailedSocial> Node_Menu_Social::detail_window;

Node_Menu_Social::Node_Menu_Social() : Node_Menu_MainMenu(Vocab::social_title, kIcon) {}

void Node_Menu_Social::on_newly_shown() {
  // The flag is set before the repopulate request, so later showings keep the existing rows.
  // Changes after that come from explicit repopulate calls, such as the one after a registration.
  if (filled) return;
  filled = true;
  populate_callback = [this](ThreeNode& page) { on_populate_social(page); };
  if (Scene_NewInterface* scene = get_scene()) scene->repopulate(this);
}

Node_Menu_Social* Node_Menu_Social::Current() {
  // The cast gives null both without a scene and when another kind of scene is on top, so every
  // caller has to check the result before touching the page.
  auto* menu = dynamic_cast<Scene_NewMenu*>(get_scene());
  return menu ? menu->get_social_node() : nullptr;
}

// Entries under a row of the other accounts find that row's AccountData; elsewhere the parent
// holds none and the active account is meant. With account 0 active, an entry below the row of
// slot 2 gives 2, and one on the active account's page gives 0.
int32_t Node_Menu_Social::SlotOf(const ThreeNode& node) {
  const RPG::AccountData* account = node.parent ? node.parent->value_as<RPG::AccountData>() : nullptr;
  return account ? account->account_number : RPG::Preferences::get_account_number();
}

// ---- Builder helpers ----

ThreeNode& Node_Menu_Social::addNodeToCurrent(std::unique_ptr<ThreeNode> node) {
  // The tree owns the node; last_added only points into it and is valid until the parent's
  // children are cleared. `current` must not be null here.
  last_added = &current->add_child(std::move(node));
  return *last_added;
}

// Appends a row and steps into it, so the next add calls create its children. Pair it with
// setCurrentNodeToParent, or the following siblings end up nested inside this row.
ThreeNode& Node_Menu_Social::addNodeToCurrentAndBegin(std::unique_ptr<ThreeNode> node) {
  addNodeToCurrent(std::move(node));
  setLastChidToCurrent();
  return *current;
}

void Node_Menu_Social::setLastChidToCurrent() {
  // Goes to the newest child, which is the node just appended. Without children the cursor stays
  // where it is.
  if (current && current->has_children()) current = current->children.back().get();
}

void Node_Menu_Social::setCurrentNodeToParent() {
  // At the root there is no parent and the cursor stays, so one step too many cannot make it null.
  if (current && current->parent) current = current->parent;
}

// Adapts a one-argument action to the node-and-index handler by dropping the index. An empty
// `run`, as the header row passes, makes a row without an action.
ThreeNode& Node_Menu_Social::addEntry(const std::string& label, std::function<void(ThreeNode&)> run, bool on) {
  auto row = run ? std::make_unique<Node_Menu>(label, [run = std::move(run)](ThreeNode& node, int32_t) { run(node); })
                 : std::make_unique<Node_Menu>(label);
  // Both flags start out equal; a caller that wants them to differ changes the returned node
  // afterwards, as the recovery row of the active account does.
  row->enabled = row->selectable = on;
  return addNodeToCurrent(std::move(row));
}

ThreeNode& Node_Menu_Social::addRow(const std::string& label, NodeActionHandler handler, bool on) {
  auto row = handler ? std::make_unique<Node_Menu>(label, std::move(handler)) : std::make_unique<Node_Menu>(label);
  row->enabled = row->selectable = on;
  return addNodeToCurrent(std::move(row));
}

ThreeNode& Node_Menu_Social::addSubPage(const std::string& label, void (Node_Menu_Social::*fill)(ThreeNode&)) {
  auto row = std::make_unique<Node_Menu>(label);
  // Runs each time the sub-page is populated, not when the row is added. The cursor is pointed at
  // the sub-page for the fill and then put back, so filling one page does not disturb the place
  // where another is being built. The old rows are cleared first, otherwise they would appear
  // twice.
  row->populate_callback = [this, fill](ThreeNode& node) {
    node.clear();
    ThreeNode* saved = current;
    current = &node;
    (this->*fill)(node);
    current = saved;
  };
  return addNodeToCurrent(std::move(row));
}

// ---- Root ----

void Node_Menu_Social::on_populate_social(ThreeNode& page) {
  // Clearing destroys the old rows, so the pointers into them are reset or reassigned below before
  // anything can follow them.
  page.clear();
  friendlist_node = feedback_node = changelog_node = nullptr;
  last_added = nullptr;
  current = &page;
  const auto& words = Vocab::account_page_words;

  // A disabled row without action, used as a title. Its address is kept so that
  // recoverAccountComplete can change the text without rebuilding the page.
  header_node = &addEntry(node_menu_social::HeaderText(), nullptr, false);
  // The online and registered states are read once, while the row is built. A later change shows
  // only after the page is populated again, which is why a finished registration repopulates it.
  addEntry(
      node_menu_social::Word(words, node_menu_social::kProfile), [this](ThreeNode& n) { startDetailWindow(n); },
      node_menu_social::Online() && node_menu_social::Registered());
  // The sub-page rows are stored because later code has to name them: DeleteAccount, for instance,
  // rebuilds just accounts_node.
  active_account_node = &addSubPage(node_menu_social::Word(words, node_menu_social::kThisAccount),
                                    &Node_Menu_Social::on_populate_ActiveAccountSubTree);
  accounts_node = &addSubPage(node_menu_social::Word(words, node_menu_social::kOtherAccounts),
                              &Node_Menu_Social::on_populate_AccountSubTree);
  addSubPage(node_menu_social::Word(words, node_menu_social::kGameSlots), &Node_Menu_Social::on_populate_game_slots);
  addSubPage(node_menu_social::Word(words, node_menu_social::kFriends), &Node_Menu_Social::on_populate_friendlist);
  addSubPage(node_menu_social::Word(words, node_menu_social::kFeedback), &Node_Menu_Social::on_populate_feedbacks);
  addEntry(
      node_menu_social::Word(Vocab::chat_lists, 0),
      [](ThreeNode&) {
        // The next scene is set before the menu is left, so the target is already known when this
        // scene ends.
        if (const auto& temp = Globals::game_temp.get()) temp->set_next_scene("chat");
        if (Scene_NewInterface* scene = get_scene()) scene->Esci();
      },
      node_menu_social::Registered() && node_menu_social::Online());
  changelog_node = &addSubPage(node_menu_social::Word(words, node_menu_social::kChangeLog),
                               &Node_Menu_Social::on_populate_ChangeLog);
  addEntry(
      node_menu_social::Word(Vocab::support_words, 0),
      [](ThreeNode&) {
        ProcFactory::User_SupportEmail(kSupportSubject, node_menu_social::Word(Vocab::support_words, 3))->run();
      },
      node_menu_social::Online());
  const auto& strings = Globals::game_strings.get();
  // The row exists only while get_beta_lang gives a language; otherwise it is left out altogether
  // rather than shown disabled.
  if (strings && !strings->get_beta_lang().empty()) {
    addEntry(
        node_menu_social::Word(words, node_menu_social::kTranslationSupport),
        [](ThreeNode&) {
          ProcFactory::User_SupportEmail(kTranslationSupportSubject, node_menu_social::Word(Vocab::support_words, 3))
              ->run();
        },
        node_menu_social::Online());
  }
}

// ---- Account sub-pages ----

void Node_Menu_Social::on_populate_ActiveAccountSubTree(ThreeNode&) {
  // Registering and recovering are for an unregistered account only. The password reset below
  // needs just a connection, since RecoverPass handles both cases.
  const bool registered = node_menu_social::Registered();
  addEntry(
      Vocab::social_page_2, [this](ThreeNode& n) { RegisterAccount(n); }, !registered);
  // Missing preferences count as not zero, which leaves recovery disabled.
  const bool slot_zero = RPG::Preferences::get_instance() && RPG::Preferences::get_instance()->account.int_a == 0;
  ThreeNode& recover = addEntry(
      Vocab::social_page_4, [this](ThreeNode& n) { RecoverAccount(n); }, !registered);
  // Overrides only `enabled`; `selectable` keeps the value from addEntry. Unregistered with int_a
  // at 2, the row can be selected but is not enabled; with int_a at 0 it is both.
  recover.enabled = !registered && slot_zero;
  addEntry(
      node_menu_social::Word(Vocab::account_page_words, node_menu_social::kRecoverPassword),
      [this](ThreeNode& n) { RecoverPass(n); }, node_menu_social::Online());
}

// Gives one row to each slot except the active one, with that slot's actions as children. With 4
// slots and account 1 active the rows stand for slots 0, 2 and 3, so a row's index is not its slot
// number.
void Node_Menu_Social::on_populate_AccountSubTree(ThreeNode&) {
  const auto& words = Vocab::account_page_words;
  const bool plus_unlocked = Globals::game_switches && Globals::game_switches->get_is_plus_mode_unlocked();
  for (int32_t i = 0; i < AccountUtilities::get_MAXUSERS(); ++i) {
    if (i == RPG::Preferences::get_account_number()) continue;
    const std::optional<RPG::AccountData> stored = AccountUtilities::ReadSlot(i);
    // An empty slot gets an AccountData that carries just its number. The row needs it: SlotOf and
    // RecoverAccount read the target slot from the row's value, and without one they would fall
    // back to the active account.
    const RPG::AccountData account = stored.value_or(RPG::AccountData(i));
    auto row = std::make_unique<Node_Menu>(std::any(account));
    row->SetText(node_menu_social::AccountText(account));
    addNodeToCurrentAndBegin(std::move(row));
    // An empty slot can be filled by recovery, which needs a connection, or by creating an
    // account, which is offered offline too. An occupied slot can only be changed to or deleted.
    if (!stored) {
      addEntry(
          node_menu_social::Word(words, node_menu_social::kRecoverIntoSlot),
          [this](ThreeNode& n) { RecoverAccount(n); }, node_menu_social::Online());
      addEntry(node_menu_social::Word(words, node_menu_social::kCreate), [this](ThreeNode& n) { CreateAccount(n); });
      if (plus_unlocked)
        addEntry(node_menu_social::Word(words, node_menu_social::kCreatePlus),
                 [this](ThreeNode& n) { CreateAccountPlus(n); });
    } else {
      addEntry(node_menu_social::Word(words, node_menu_social::kChangeTo), [this](ThreeNode& n) { ChangeAccount(n); });
      addEntry(node_menu_social::Word(Vocab::delete_lists, 0), [this](ThreeNode& n) { DeleteAccount(n); });
    }
    // Back to the list before the next slot, so that the account rows become siblings.
    setCurrentNodeToParent();
  }
}

// ---- Actions ----

void Node_Menu_Social::RegisterAccount(ThreeNode& node) {
  if (!SocialUtilities::check_connesso()) return;
  LoadSaveUtilities::save_temp();
  // Both variants end in the same success steps, but the in-game one also takes the names known on
  // this device and has a completion that can show the reason for a refusal.
  std::shared_ptr<Procedure> procedure =
      in_game_registration
          ? ProcFactory::User_RegisterAccount_Proc_NoBrowser(0, known_user_names, &register_terminated_NoBrowser)
          : ProcFactory::User_RegisterAccount_Proc(0, &register_terminated);
  procedure->data->set(ProcFactory::kRegistrationNode, &node);
  procedure->run();
}

void Node_Menu_Social::RecoverPass(ThreeNode&) {
  // Does nothing while a game object exists and is not active. Without a game object the request
  // goes ahead.
  if (ApplicationUtilities::game && !ApplicationUtilities::game->IsActive()) return;
  if (!SocialUtilities::check_connesso()) return;
  Messages_Manager::ShowOperationInProgress();
  std::shared_ptr<Procedure> procedure;
  // A registered account sends its stored user name with the request; otherwise the variant
  // without a user name is used. Both finish in reset_pass_completed.
  if (node_menu_social::Registered()) {
    procedure = ProcFactory::User_passReset_Proc(&reset_pass_completed);
    procedure->data->set(ProcFactory::kResetUserName, RPG::Preferences::get_username());
  } else {
    procedure = ProcFactory::User_passResetNoUsername_Proc(&reset_pass_completed);
  }
  procedure->run();
}

// Serves two kinds of entry: recovery into the active account and recovery into another empty
// slot. The data set before run() tells the completion which one it was and what to undo.
void Node_Menu_Social::RecoverAccount(ThreeNode& node) {
  if (!SocialUtilities::check_connesso()) return;
  node_menu_social::PauseAutosave();
  LoadSaveUtilities::save_temp();
  // Comes after save_temp, so the current game is stored before saving is switched off for the
  // time of the recovery.
  node_menu_social::SetSaveAllowed(false);
  // For an entry below a slot row the grandparent is the account list, so this collects the texts
  // of its rows, user names among them.
  if (node.parent && node.parent->parent) {
    for (const auto& child : node.parent->parent->children) node_menu_social::AddKnown(child->text);
  }
  if (node_menu_social::Registered()) node_menu_social::AddKnown(RPG::Preferences::get_username());
  auto procedure = ProcFactory::User_RecoverAccount_Proc(&recoverAccountComplete, known_user_names);
  // The scene on top also holds the procedure in its list of running ones.
  if (Scene_NewInterface* scene = get_scene()) scene->running_procedures.push_back(procedure);
  int32_t target = RPG::Preferences::get_account_number();
  // With an account row as parent, the target is that slot and the active account is remembered.
  // With account 0 active and slot 2 chosen, kAccountSlot is 2 and kPreviousAccount is 0; if it
  // fails, slot 2 is deleted and account 0 restored. Without such a parent kActiveSlotFlag is set
  // and the target is the active slot.
  if (const auto* account = node.parent ? node.parent->value_as<RPG::AccountData>() : nullptr) {
    target = account->account_number;
    procedure->data->set(ProcFactory::kPreviousAccount, RPG::Preferences::get_account_number());
  } else {
    procedure->data->set(ProcFactory::kActiveSlotFlag, true);
  }
  procedure->data->set(ProcFactory::kAccountSlot, target);
  procedure->run();
}

void Node_Menu_Social::CreateAccount(ThreeNode& node) {
  LoadSaveUtilities::save_temp();
  node_menu_social::PauseAutosave();
  ProcFactory::User_Create_Proc(SlotOf(node), &SocialUtilities::AccountCreated)->run();
}

void Node_Menu_Social::CreateAccountPlus(ThreeNode& node) {
  LoadSaveUtilities::save_temp();
  ProcFactory::User_Create_NGP_Proc(SlotOf(node), nullptr)->run();
}

void Node_Menu_Social::ChangeAccount(ThreeNode& node) {
  LoadSaveUtilities::save_temp();
  Messages_Manager::ShowOperationInProgress();
  node_menu_social::PauseAutosave();
  ProcFactory::User_ChangeAccount_Proc(SlotOf(node), &changeAccountComplete)->run();
  // The friends and network data held in memory are dropped as soon as the change has been
  // started, without waiting for its outcome.
  SocialUtilities::friend_list.clear();
  SocialUtilities::clearAccountNetData();
}

void Node_Menu_Social::DeleteAccount(ThreeNode& node) {
  // The slot is taken as a number now, because the node may be gone by the time the player
  // answers.
  const int32_t slot = SlotOf(node);
  const auto& texts = Vocab::account_result_texts;
  Messages_Manager::ShowMessage({node_menu_social::Word(texts, 3), node_menu_social::Word(texts, 4)}, 1,
                                Messages_Manager::kWaitForPlayer, 4);
  // Queued behind the message above, so the question appears after it. The answers are indexed in
  // the order given: 0 is the first choice, 1 the delete word, and only 1 goes on.
  Messages_Manager::EnqueueMessage(
      {node_menu_social::Word(texts, 5)}, 0, Messages_Manager::kWaitForPlayer,
      std::vector<std::string>{node_menu_social::Word(texts, 6), node_menu_social::Word(Vocab::delete_lists, 0)},
      [slot](int32_t answer) {
        if (answer != 1) return;
        // Deleting and rebuilding wait for the next update, so the tree is not changed from within
        // the answer callback.
        Globals::RunOnNextUpdate([slot] {
          SocialUtilities::clearAccountNetData();
          AccountUtilities::delete_account(slot);
          // The list as the page holds it now: the menu may have been rebuilt meanwhile.
          Node_Menu_Social* page = Current();
          if (!page || !page->accounts_node) return;
          ThreeNode* list = page->accounts_node;
          // Read before the rebuild, which replaces the children. A deleted slot that is not the
          // active one keeps a row as an empty slot, so the same index points to it again.
          const int32_t row = list->get_sub_menu_index();
          page->get_scene()->repopulate(list, [page, list, row] {
            page->current = row < list->child_count() ? &list->get_child(row) : nullptr;
            if (page->current) list->set_sub_menu_index(row);
          });
        });
      },
      4);
}

// ---- Completions ----

void Node_Menu_Social::register_terminated(bool ok, const std::shared_ptr<ProcedureData>&) {
  // Only the flag is needed, so it alone is captured; the rest is looked up when the lambda runs.
  Globals::RunOnNextUpdate([ok] {
    if (!ok) {
      Messages_Manager::ShowConnectionError(kErrorRegistration);
      return;
    }
    // Rebuilt so that the rows depending on registration get their new state. With the page closed
    // this step is skipped, but the preferences and the rank are still updated.
    if (Node_Menu_Social* page = Current()) page->get_scene()->repopulate(page);
    RPG::Preferences::Save();
    SocialUtilities::set_Rank(1);
    Messages_Manager::EnqueueMessage(Vocab::registration_done, 0, Messages_Manager::kAutoClose);
  });
}

void Node_Menu_Social::register_terminated_NoBrowser(bool ok, const std::shared_ptr<ProcedureData>& data) {
  // The texts are taken out now and captured by copy, so the queued lambda does not depend on the
  // procedure data still existing.
  const std::string reason = node_menu_social::Text(data, ProcFactory::kErrorMessage);
  const std::string reply = node_menu_social::Text(data, ProcedureData::kReplyText);
  Globals::RunOnNextUpdate([ok, reason, reply] {
    if (!ok) {
      // The most specific text wins: the procedure's own error message, then the server's reply,
      // and only when both are empty the general connection error.
      if (!reason.empty())
        Messages_Manager::ShowMessage(reason, 0, Messages_Manager::kWaitForPlayer);
      else if (!reply.empty())
        Messages_Manager::ShowMessage(reply, 0, Messages_Manager::kWaitForPlayer);
      else
        Messages_Manager::ShowConnectionError(kErrorInGameRegistration);
      return;
    }
    if (Node_Menu_Social* page = Current()) page->get_scene()->repopulate(page);
    RPG::Preferences::Save();
    SocialUtilities::set_Rank(1);
    Messages_Manager::ShowMessage(Vocab::registration_done, 0, Messages_Manager::kAutoClose);
  });
}

void Node_Menu_Social::reset_pass_completed(bool ok, const std::shared_ptr<ProcedureData>&) {
  Globals::RunOnNextUpdate([ok] {
    if (!ok) {
      Messages_Manager::ShowConnectionError(kErrorPasswordReset);
      return;
    }
    if (const auto log = Procedure::get_log()) log->log("The password reset was asked for");
    Messages_Manager::ShowMessage(Vocab::password_reset_result, 0, Messages_Manager::kAutoClose);
  });
}

void Node_Menu_Social::changeAccountComplete(bool ok, const std::shared_ptr<ProcedureData>& data) {
  const std::string reply = node_menu_social::Text(data, ProcedureData::kReplyText);
  const std::string user = node_menu_social::Text(data, ProcFactory::kUserName);
  Globals::RunOnNextUpdate([ok, reply, user] {
    if (ok) {
      // The menu is left or the handler takes over from here, so the progress message is not
      // closed on this path.
      node_menu_social::SlotChanged(false);
      return;
    }
    // Closes the progress message that ChangeAccount opened, before the failure is shown.
    Messages_Manager::TerminateMessage();
    node_menu_social::ShowFailure(reply, user, kErrorAccountChange);
    // The old account stays: its autosave goes on.
    if (const auto& scheduler = Globals::offline_scheduler.get()) scheduler->Start();
  });
}

// Has three outcomes. Success loads the recovered game; failure in another slot deletes that slot
// and changes back to the previous account; failure in the active slot only tells the player why.
void Node_Menu_Social::recoverAccountComplete(bool ok, const std::shared_ptr<ProcedureData>& data) {
  const std::string display = node_menu_social::Text(data, ProcFactory::kDisplayName);
  const std::string reply = node_menu_social::Text(data, ProcedureData::kReplyText);
  const bool active_slot = data && data->get<bool>(ProcFactory::kActiveSlotFlag).value_or(false);
  // Set only when another slot was the target, so its presence, and not its value, selects the
  // undo path below. Account 0 is a valid previous account.
  const std::optional<int32_t> previous = data ? data->get<int32_t>(ProcFactory::kPreviousAccount) : std::nullopt;
  const int32_t target = data ? data->get<int32_t>(ProcFactory::kAccountSlot).value_or(0) : 0;
  // For these two keys only their presence counts; the stored value is not read.
  const bool name_used = data && data->contains(ProcFactory::kNameAlreadyUsed);
  const bool no_name = data && data->contains(ProcFactory::kInputCancelled);
  const std::string user = node_menu_social::Text(data, ProcFactory::kUserName);
  Globals::RunOnNextUpdate([=] {
    const auto& texts = Vocab::account_result_texts;
    if (ok) {
      // The recovered name goes straight into the existing header row. An empty display name
      // leaves the old text in place.
      if (Node_Menu_Social* page = Current(); page && page->header_node && !display.empty()) {
        page->header_node->SetValue(display);
        page->header_node->SetText(display);
      }
      node_menu_social::SlotChanged(active_slot);
    } else if (previous) {
      // The slot is emptied before the change back starts. `target` is the slot recovered into,
      // never the one in `previous`.
      AccountUtilities::delete_account(target);
      auto restore = ProcFactory::User_ChangeAccount_Proc(*previous, &restoreAccountComplete);
      if (Scene_NewInterface* scene = get_scene()) scene->running_procedures.push_back(restore);
      // The recovery's reply travels with the restoring procedure, so restoreAccountComplete can
      // log why the recovery failed once the old account is back.
      restore->data->set(ProcFactory::kMessageToLog, reply);
      restore->run();
      SocialUtilities::friend_list.clear();
      SocialUtilities::clearAccountNetData();
      if (name_used) {
        known_user_names.clear();
        Messages_Manager::ShowMessage(node_menu_social::Word(texts, 0), 0, Messages_Manager::kWaitForPlayer);
      } else if (reply.starts_with(Wire::kCredentialsError)) {
        node_menu_social::ShowFailure(reply, user, kErrorRecovery);
      } else {
        Messages_Manager::ShowMessage(node_menu_social::Word(texts, 1), 0, Messages_Manager::kWaitForPlayer);
      }
    } else {
      // The order matters when several conditions hold: a reply starting with kFailure is reported
      // before a used name or a cancelled input. Anything left goes to ShowFailure, which picks
      // out refused credentials.
      if (reply.starts_with(Wire::kFailure))
        Messages_Manager::ShowMessage(node_menu_social::Word(texts, 1), 1, Messages_Manager::kAutoClose);
      else if (name_used)
        Messages_Manager::ShowMessage(node_menu_social::Word(texts, 0), 0, Messages_Manager::kWaitForPlayer);
      else if (no_name)
        Messages_Manager::ShowMessage(node_menu_social::Word(texts, 2), 0, Messages_Manager::kWaitForPlayer);
      else
        node_menu_social::ShowFailure(reply, user, kErrorRecovery);
    }
    if (!ok) {
      // The account stays as it was: its autosave goes on.
      if (const auto& scheduler = Globals::offline_scheduler.get()) scheduler->Start();
    }
    // Every outcome reaches this line, which balances the false set in RecoverAccount.
    node_menu_social::SetSaveAllowed(true);
  });
}

void Node_Menu_Social::restoreAccountComplete(bool, const std::shared_ptr<ProcedureData>& data) {
  // This is the reply of the failed recovery, stored by recoverAccountComplete, and not a result
  // of the change back.
  const std::string message = node_menu_social::Text(data, ProcFactory::kMessageToLog);
  Globals::RunOnNextUpdate([message] {
    const RPG::AccountPreferences* preferences = RPG::Preferences::get_instance();
    // The names and int_a are read inside the queued lambda, after the change back has finished,
    // so that the web services are set up from the preferences as they stand then. Without
    // preferences 0 is passed.
    RUVev::WebServices::setup_blob(RPG::Preferences::get_username(), RPG::Preferences::get_displayname(),
                                   preferences ? preferences->account.int_a : 0);
    if (const auto log = Procedure::get_log()) log->log("Account recovery failed: " + message);
    node_menu_social::SetSaveAllowed(true);
  });
}
