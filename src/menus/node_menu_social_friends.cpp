// The social page's friends: the friend list with its requests, every friend operation, the
// challenge of a friend's stored party, and the profile window of a friend or of the player.
#include <algorithm>
#include <utility>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/preferences.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_map.h"
#include "menus/node_menu.h"
#include "menus/node_menu_social.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "online/game_icon_log.h"
#include "online/proc_factory.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "ui/messages_manager.h"
#include "ui/window_detailed_social.h"

namespace node_menu_social_friends {

// Missing vocabulary entries become empty labels, so a short list costs a text and not a crash.
std::string Word(const std::vector<std::string>& list, size_t index) {
  return index < list.size() ? list[index] : std::string();
}

void Log(const std::string& line, bool error = false) {
  if (const auto log = Procedure::get_log()) error ? log->error(line) : log->log(line);
}

// For results the player need not confirm: the message closes by itself.
void Popup(const std::string& text) { Messages_Manager::ShowMessage(text, 1, Messages_Manager::kAutoClose); }

bool PartyReadyForChallenge() {
  const Game_Party* party = Globals::game_party.get();
  // The size must match exactly; a larger party is refused just like a smaller one, and so is a
  // missing one.
  return party && party->members().size() == size_t(Node_Menu_Social::kPartySizeForChallenge);
}

}  // namespace node_menu_social_friends

// ---- Threads ----

void Node_Menu_Social::later(std::function<void()> work) {
  // The work holds a weak reference to life_, which ends with the menu. If the page is closed
  // before the next update, the work is dropped instead of running on a destroyed object.
  Globals::RunOnNextUpdate([life = std::weak_ptr<bool>(life_), work = std::move(work)] {
    if (life.lock()) work();
  });
}

ProcedureCallback Node_Menu_Social::on_game_thread(
    void (Node_Menu_Social::*completion)(bool, const std::shared_ptr<ProcedureData>&)) {
  // The network's callback does nothing but pass its result on to the next update; the completion
  // runs there, where it may rebuild rows and show messages. The shared data is captured as well,
  // so the reply stays alive until then. As in later(), the member function is called only if the
  // menu still exists.
  return [this, life = std::weak_ptr<bool>(life_), completion](bool ok, const std::shared_ptr<ProcedureData>& data) {
    Globals::RunOnNextUpdate([this, life, completion, ok, data] {
      if (life.lock()) (this->*completion)(ok, data);
    });
  };
}

void Node_Menu_Social::repopulate(ThreeNode* node) {
  // Without a scene there are no rows on screen to rebuild.
  if (Scene_NewInterface* scene = Node_Menu::get_scene()) scene->repopulate(node);
}

// ---- Profile ----

void Node_Menu_Social::startDetailWindow(ThreeNode& node) {
  // Created on first use and owned by this menu. The scene's window list gets just the plain
  // pointer, and later openings reuse the same window.
  if (!detail_window) detail_window = std::make_unique<Window_DetailedSocial>(platform::Rectangle(0, 0, 544, 416));
  // Under a friend's row the parent's text is the name to look up. A row placed directly in this
  // menu, or one without a parent, shows the player's own profile.
  const std::string user = node.parent && node.parent != this ? node.parent->text : RPG::Preferences::get_displayname();
  // Emptied before the request, so that the profile opened last is not shown while the new one is
  // on its way.
  detail_window->clear();
  detail_window->richiedi_dati(user);
  if (Scene_NewInterface* scene = Node_Menu::get_scene()) {
    auto& windows = scene->windows;
    // The window stays in the scene's list after the first opening, so it is added only when
    // absent; otherwise it would be listed twice.
    if (std::find(windows.begin(), windows.end(), detail_window.get()) == windows.end())
      windows.push_back(detail_window.get());
    // The menu's own window is hidden while the profile is shown.
    if (scene->smart_window) scene->smart_window->visible = false;
  }
  detail_window->visible = true;
}

// ---- The sub-page ----

void Node_Menu_Social::on_populate_friendlist(ThreeNode& node) {
  using node_menu_social_friends::Word;
  // The completions rebuild the page through this node.
  friendlist_node = &node;
  current = &node;
  last_added = nullptr;
  const bool online = SocialUtilities::connesso;
  const bool registered = SocialUtilities::get_is_registered();
  addRow(Word(Vocab::social_friends_entries, 0), [this](ThreeNode& n, int32_t) { friendListUpdate(n); },
           online && registered);
  // Adds the rest of the page under the same node, from the friend list as it is held now.
  generateFriendSubTree(node);
  // The friends_asked flag also prevents an endless round: the answer repopulates the page, which
  // runs this method again and would send the next request.
  if (online && registered && RUVev::WebServices::token_valid() && !friends_asked) {
    // The page shows the list as the server has it now, not as the last background refresh left it:
    // asked once per opening of a logged-in player's page, quietly, and shown again when it arrives.
    friends_asked = true;
    ProcFactory::Friends_Total_List_Proc([this, life = std::weak_ptr<bool>(life_)](bool ok, const auto&) {
      Globals::RunOnNextUpdate([this, life, ok] {
        // A failure stays silent and leaves the list as drawn, since the player did not ask for
        // this refresh.
        if (life.lock() && ok) repopulate(friendlist_node);
      });
    })->run();
  }
}

void Node_Menu_Social::generateFriendSubTree(ThreeNode& node) {
  using node_menu_social_friends::Word;
  current = &node;
  const bool online = SocialUtilities::connesso;
  const bool registered = SocialUtilities::get_is_registered();
  // Turns a member function into a row handler. The row index the handler receives is not needed,
  // as the operations find their user through the row's parent.
  const auto act = [this](void (Node_Menu_Social::*op)(ThreeNode&)) {
    return [this, op](ThreeNode& n, int32_t) { (this->*op)(n); };
  };
  addRow(Word(Vocab::social_friends_entries, 1), act(&Node_Menu_Social::InsertNameForRequest), online && registered);
  addNodeToCurrentAndBegin(std::make_unique<Node_Menu>(Word(Vocab::social_friends_entries, 2)));
  const auto& list = SocialUtilities::friend_list;
  // Adds one header and the rows of one connection type. A type without entries adds nothing, not
  // even its header.
  const auto group = [&](FriendConnection::ConnectionType type, size_t header, bool drawn,
                         const std::vector<std::pair<size_t, void (Node_Menu_Social::*)(ThreeNode&)>>& actions) {
    if (std::none_of(list.begin(), list.end(), [type](const FriendConnection& f) { return f.type == type; })) return;
    addRow(Word(Vocab::social_friends_headers, header), nullptr, false);
    for (const FriendConnection& entry : list) {
      if (entry.type != type) continue;
      // Both kinds of row carry the name as their value, which row_user reads back for the actions
      // below them.
      auto row = drawn ? std::make_unique<ThreeNode>(entry.name, &Node_Menu_Social::h_drawFriendNameWithRank)
                       : std::make_unique<Node_Menu>(entry.name);
      addNodeToCurrentAndBegin(std::move(row));
      for (const auto& [word, op] : actions) {
        ThreeNode& child = addRow(Word(Vocab::social_friends_actions, word), act(op), online);
        // A challenge needs more than a connection: without a party of the exact size the row
        // stays visible but cannot be chosen. This is decided when the rows are built, so a later
        // change of the party shows after a repopulate.
        if (op == &Node_Menu_Social::challengeFriend)
          child.enabled = child.selectable = online && node_menu_social_friends::PartyReadyForChallenge();
      }
      setCurrentNodeToParent();
    }
  };
  // The groups appear in the order of these calls: requests received, friends, requests sent. The
  // first number of a pair is the action's word, the second part its operation.
  group(FriendConnection::Received, 0, true,
        {{0, &Node_Menu_Social::acceptInReq},
         {1, &Node_Menu_Social::refuseInReq},
         {2, &Node_Menu_Social::refuseAndLockInReq}});
  group(FriendConnection::Friend, 1, true,
        {{4, &Node_Menu_Social::challengeFriend},
         {5, &Node_Menu_Social::removeFriend},
         {6, &Node_Menu_Social::sendMessageFriend},
         {7, &Node_Menu_Social::startDetailWindow}});
  // Requests sent use plain rows without a rank picture.
  group(FriendConnection::Sent, 2, false, {{3, &Node_Menu_Social::removeOutReq}});
  // Ends the submenu begun above, so that the unlock row stands on the page itself.
  setCurrentNodeToParent();
  addRow(Word(Vocab::social_friends_entries, 3), act(&Node_Menu_Social::UnlockUser), online && registered);
}

int32_t Node_Menu_Social::h_drawFriendNameWithRank(ThreeNode& node, std::optional<platform::Point> point) {
  // A row nested at least two levels deep is one line high, otherwise it is two. The name is
  // centred in either: height / 2 - 12 gives 0 for a height of 24 and 12 for 48.
  const int32_t height = node.parent && node.parent->parent ? ThreeNode::kLineHeight : 2 * ThreeNode::kLineHeight;
  if (!point) return height;
  Window_Smart* w = Node_Menu::get_smart_window();
  if (!w) return point->Y + height;
  const platform::Color normal = Window::get_normalFontColor();
  // A disabled name is drawn at about half brightness and half opacity: a channel of 255 becomes
  // 255 * 128 / 255 = 128.
  w->font_color = node.enabled ? platform::Color(normal.R, normal.G, normal.B, 255)
                               : platform::Color(uint8_t(normal.R * 128 / 255), uint8_t(normal.G * 128 / 255),
                                                 uint8_t(normal.B * 128 / 255), 128);
  w->draw_text_now(point->X + 26, point->Y + height / 2 - 12, 185, ThreeNode::kLineHeight, node.text, 0, 1.0f);
  const auto& list = SocialUtilities::friend_list;
  // The rank is looked up by name at each drawing instead of being kept in the row, so a refreshed
  // list shows its ranks without new rows.
  const auto found =
      std::find_if(list.begin(), list.end(), [&node](const FriendConnection& f) { return f.name == node.text; });
  // Someone missing from the list and a rank of 0 are both treated as rank 1. Icons count from 0,
  // so rank 1 draws icon 0 and rank 5 icon 4; a negative rank draws none.
  const int32_t rank = found == list.end() || found->rank == 0 ? 1 : found->rank;
  if (w->visible && rank >= 1) w->draw_rank_device_Icon(rank - 1, point->X, point->Y, true);
  // Put back for whatever the window draws next, which would otherwise take over the dimmed
  // colour.
  w->font_color = normal;
  return point->Y + height;
}

// Action rows are children of the person's row, so the user is the parent's value. A parent that
// is missing or holds no string gives an empty name.
std::string Node_Menu_Social::row_user(const ThreeNode& node) {
  const std::string* name = node.parent ? node.parent->value_as<std::string>() : nullptr;
  return name ? *name : std::string();
}

// ---- Operations ----

void Node_Menu_Social::friendListUpdate(ThreeNode&) {
  if (!SocialUtilities::check_connesso()) return;
  Messages_Manager::ShowOperationInProgress();
  // The whole list again; the friends' party records come with the next network refresh.
  ProcFactory::Friends_Total_List_Proc([this, life = std::weak_ptr<bool>(life_)](bool ok, const auto&) {
    Globals::RunOnNextUpdate([this, life, ok] {
      if (!life.lock()) return;
      // Both overloads used here close the progress message and rebuild the page; they show no
      // popup, unlike the overload that also takes the data.
      if (ok)
        on_friendlist_completed();
      else
        on_friendlist_completed(false);
    });
  })->run();
}

void Node_Menu_Social::InsertNameForRequest(ThreeNode&) {
  if (!SocialUtilities::check_connesso()) return;
  // No name is passed from here, and no progress message is shown. A success goes on to load the
  // list again.
  ProcFactory::Friends_Send_Request_Proc(on_game_thread(&Node_Menu_Social::on_friendRequestSent))->run();
}

void Node_Menu_Social::acceptInReq(ThreeNode& node) {
  if (!SocialUtilities::check_connesso()) return;
  Messages_Manager::ShowOperationInProgress();
  // Accepting, refusing, locking, withdrawing and removing share on_removeOutReq_completed,
  // because they end alike: a popup on failure, a fresh friend list on success.
  ProcFactory::Friends_Accetta_Proc(row_user(node), on_game_thread(&Node_Menu_Social::on_removeOutReq_completed))
      ->run();
}

void Node_Menu_Social::refuseInReq(ThreeNode& node) {
  if (!SocialUtilities::check_connesso()) return;
  Messages_Manager::ShowOperationInProgress();
  ProcFactory::Friends_declina_Proc(row_user(node), on_game_thread(&Node_Menu_Social::on_removeOutReq_completed))
      ->run();
}

void Node_Menu_Social::refuseAndLockInReq(ThreeNode& node) {
  if (!SocialUtilities::check_connesso()) return;
  Messages_Manager::ShowOperationInProgress();
  ProcFactory::User_refuseAndLockInReq_Proc(row_user(node),
                                            on_game_thread(&Node_Menu_Social::on_removeOutReq_completed))
      ->run();
}

void Node_Menu_Social::removeOutReq(ThreeNode& node) {
  if (!SocialUtilities::check_connesso()) return;
  Messages_Manager::ShowOperationInProgress();
  ProcFactory::Friends_DeleteRequest_Proc(row_user(node), on_game_thread(&Node_Menu_Social::on_removeOutReq_completed))
      ->run();
}

void Node_Menu_Social::removeFriend(ThreeNode& node) {
  if (!SocialUtilities::check_connesso()) return;
  Messages_Manager::ShowOperationInProgress();
  ProcFactory::Friends_Remove_Proc(row_user(node), on_game_thread(&Node_Menu_Social::on_removeOutReq_completed))
      ->run();
}

void Node_Menu_Social::sendMessageFriend(ThreeNode& node) {
  if (!SocialUtilities::check_connesso()) return;
  Messages_Manager::ShowOperationInProgress();
  // A mail changes nothing in the friend list, so it has a completion of its own that reports the
  // result without loading the list.
  ProcFactory::sendMessageFriend(row_user(node), on_game_thread(&Node_Menu_Social::on_sendMessageFriend_completed))
      ->run();
}

void Node_Menu_Social::UnlockUser(ThreeNode&) {
  if (!SocialUtilities::check_connesso()) return;
  Messages_Manager::ShowOperationInProgress();
  // The completion has several overloads; the parameter type of on_game_thread selects the one
  // taking the flag and the data.
  ProcFactory::Friends_UnlockUser_Proc(on_game_thread(&Node_Menu_Social::on_friendlist_completed))->run();
}

void Node_Menu_Social::challengeFriend(ThreeNode& node) {
  if (!SocialUtilities::check_connesso()) return;
  const std::string* name = node.parent ? node.parent->value_as<std::string>() : nullptr;
  // Logged before the check below, so that a challenge from a row without a name still leaves a
  // trace.
  node_menu_social_friends::Log("Challenge of " + (name ? *name : std::string("nobody")));
  if (!name || name->empty()) return;
  // The battle fights the friend's party as the server holds it: the record comes first, and the
  // battle starts only once it is here.
  challenge_pending = *name;
  Messages_Manager::ShowOperationInProgress();
  // The name waits in challenge_pending, not in the row, because rows may be rebuilt before the
  // record arrives.
  ProcFactory::PublicData_GetBlobForNotFriend_Proc(*name, on_game_thread(&Node_Menu_Social::on_challenge_record))
      ->run();
}

void Node_Menu_Social::on_challenge_record(bool ok, const std::shared_ptr<ProcedureData>&) {
  // Taking the name also clears it, so one challenge starts at most one battle. A second answer
  // finds an empty name and goes the way of a failure.
  const std::string name = std::exchange(challenge_pending, std::string());
  Messages_Manager::TerminateMessage();
  if (!ok || name.empty()) {
    node_menu_social_friends::Log("No record of " + name + " for the challenge", true);
    Messages_Manager::ShowMessage(Vocab::social_download_failed, 0, Messages_Manager::kWaitForPlayer);
    return;
  }
  // Set before the command runs, so that the battle it starts is already marked as a challenge
  // with its opponent's name.
  Game_Troop::online_challenge = true;
  Game_Troop::online_opponent_name = name;
  if (Globals::game_map && Globals::game_map->interpreter) {
    const InterpreterCommands::Params params = {int32_t{0}, name, false, true};
    try {
      InterpreterCommands::command_301(*Globals::game_map->interpreter, params);
    } catch (const Game_Interpreter::ContentError& error) {
      // A game without the online battle's troop: the menu stays, the challenge is dropped.
      node_menu_social_friends::Log(std::string("The challenge cannot start: ") + error.what(), true);
      // Taken back, so that the next ordinary battle does not count as an online challenge.
      Game_Troop::online_challenge = false;
    }
  }
  // The menu goes back to its root, also when the battle could not start.
  if (Scene_NewInterface* scene = Node_Menu::get_scene()) scene->current = scene->root.get();
}

// ---- Completions (game thread) ----

void Node_Menu_Social::on_friendlist_completed() {
  Messages_Manager::TerminateMessage();
  repopulate(friendlist_node);
}

void Node_Menu_Social::on_friendlist_completed(bool ok) {
  if (!ok) Messages_Manager::TerminateMessage();
  repopulate(friendlist_node);
}

void Node_Menu_Social::on_friendlist_completed(bool ok, const std::shared_ptr<ProcedureData>&) {
  // On failure the rows stay as they are, since the list held here did not change.
  if (!ok) {
    Messages_Manager::ShowConnectionError(3);
    return;
  }
  node_menu_social_friends::Popup(node_menu_social_friends::Word(Vocab::social_friends_popups, 0));
  node_menu_social_friends::Log("The friend list is up to date");
  repopulate(friendlist_node);
}

void Node_Menu_Social::on_friendRequestSent(bool ok, const std::shared_ptr<ProcedureData>&) {
  if (!ok) {
    node_menu_social_friends::Log("The friend request failed", true);
    node_menu_social_friends::Popup(node_menu_social_friends::Word(Vocab::social_friends_popups, 2));
    return;
  }
  // The list is fetched again instead of adding the name locally, so the page shows the request as
  // the server recorded it.
  ProcFactory::Friends_Total_List_Proc(on_game_thread(&Node_Menu_Social::on_friendlist_completed))->run();
}

void Node_Menu_Social::on_removeOutReq_completed(bool ok, const std::shared_ptr<ProcedureData>&) {
  if (!ok) {
    node_menu_social_friends::Popup(node_menu_social_friends::Word(Vocab::social_friends_popups, 1));
    node_menu_social_friends::Log("The friend operation failed", true);
    return;
  }
  // An operation takes two requests: the change itself, then the whole list. The progress message
  // covers the second one too, and the success popup comes when the list has arrived.
  Messages_Manager::ShowOperationInProgress();
  ProcFactory::Friends_Total_List_Proc(on_game_thread(&Node_Menu_Social::on_friendlist_completed))->run();
}

void Node_Menu_Social::on_sendMessageFriend_completed(bool ok, const std::shared_ptr<ProcedureData>&) {
  if (ok) {
    node_menu_social_friends::Popup(node_menu_social_friends::Word(Vocab::social_friends_popups, 0));
    return;
  }
  node_menu_social_friends::Popup(node_menu_social_friends::Word(Vocab::social_friends_popups, 1));
  node_menu_social_friends::Log("The mail to a friend failed", true);
}
