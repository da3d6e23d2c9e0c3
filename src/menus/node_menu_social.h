#pragma once
// The main menu's social page: the player's online identity and the community features. Its rows
// are built when the page is first shown, each sub-page when it is opened: the header with the
// public name, the own profile, the active account (register, recover, password reset), the other
// local accounts (create, create with new-game-plus data, recover into a slot, change to, delete),
// the game slots, friends, feedback, chat, the change log and the support requests.
//
// All server work is done by procedures. Their completions come on reply threads; each hands its
// work to the game thread first, and the tree changes only through the scene's repopulate.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/vocab.h"
#include "menus/node_menu_main_menu.h"
#include "online/procedure.h"

class Window_DetailedSocial;

class Node_Menu_Social : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 4;
  // The subjects of the two support requests.
  static constexpr const char* kSupportSubject = "Support request";
  static constexpr const char* kTranslationSupportSubject = "Translation support";
  // Connection error codes of the page.
  static constexpr int32_t kErrorPasswordReset = 7;
  static constexpr int32_t kErrorRegistration = 9;
  static constexpr int32_t kErrorAccountChange = 10;
  static constexpr int32_t kErrorRecovery = 401;
  static constexpr int32_t kErrorInGameRegistration = 0;

  Node_Menu_Social();

  // The first time the page is shown its rows are built.
  void on_newly_shown() override;

  // ---- Builder helpers: they act on the page's own cursor ----
  ThreeNode& addNodeToCurrent(std::unique_ptr<ThreeNode> node);
  ThreeNode& addNodeToCurrentAndBegin(std::unique_ptr<ThreeNode> node);
  void setLastChidToCurrent();
  void setCurrentNodeToParent();
  // A plain row appended to `current`: its action gets the row's node; enabled and selectable both
  // take `enabled`.
  ThreeNode& addEntry(const std::string& label, std::function<void(ThreeNode&)> run, bool on = true);
  // The same with an action that gets the row's node and index.
  ThreeNode& addRow(const std::string& label, NodeActionHandler handler, bool on = true);
  // A sub-page row appended to `current`, filled by `fill` whenever it is populated.
  ThreeNode& addSubPage(const std::string& label, void (Node_Menu_Social::*fill)(ThreeNode&));

  // ---- Populate callbacks ----
  void on_populate_social(ThreeNode& page);
  void on_populate_ActiveAccountSubTree(ThreeNode& node);
  void on_populate_AccountSubTree(ThreeNode& node);
  // The sub-pages of friends, feedback, change log and game slots.
  void on_populate_game_slots(ThreeNode& node);
  void on_populate_friendlist(ThreeNode& node);
  void on_populate_feedbacks(ThreeNode& node);
  void on_populate_ChangeLog(ThreeNode& node);

  // ---- Actions ----
  void startDetailWindow(ThreeNode& node);
  void RegisterAccount(ThreeNode& node);
  void RecoverAccount(ThreeNode& node);
  void RecoverPass(ThreeNode& node);
  void CreateAccount(ThreeNode& node);
  void CreateAccountPlus(ThreeNode& node);
  void ChangeAccount(ThreeNode& node);
  void DeleteAccount(ThreeNode& node);

  // ---- Completions (any thread) ----
  static void register_terminated(bool ok, const std::shared_ptr<ProcedureData>& data);
  static void register_terminated_NoBrowser(bool ok, const std::shared_ptr<ProcedureData>& data);
  static void reset_pass_completed(bool ok, const std::shared_ptr<ProcedureData>& data);
  static void changeAccountComplete(bool ok, const std::shared_ptr<ProcedureData>& data);
  static void recoverAccountComplete(bool ok, const std::shared_ptr<ProcedureData>& data);
  static void restoreAccountComplete(bool ok, const std::shared_ptr<ProcedureData>& data);

  // The slot of the account an action works on: the account data of the entry's parent.
  static int32_t SlotOf(const ThreeNode& node);
  // The social page of the main menu on top, when there is one.
  static Node_Menu_Social* Current();

  ThreeNode* friendlist_node = nullptr;
  ThreeNode* feedback_node = nullptr;
  ThreeNode* changelog_node = nullptr;
  ThreeNode* header_node = nullptr;
  ThreeNode* active_account_node = nullptr;
  ThreeNode* accounts_node = nullptr;
  ThreeNode* last_added = nullptr;
  ThreeNode* current = nullptr;
  int32_t feedback_page = 0;
  int32_t changelog_page = 0;
  bool filled = false;

  // The one profile window of the page, made on first use over the whole screen.
  static std::unique_ptr<Window_DetailedSocial> detail_window;

  // ---- Friends, requests and messages ----
  static constexpr int32_t kPartySizeForChallenge = 4;
  void generateFriendSubTree(ThreeNode& node);
  static int32_t h_drawFriendNameWithRank(ThreeNode& node, std::optional<platform::Point> point);
  void friendListUpdate(ThreeNode& node);
  void InsertNameForRequest(ThreeNode& node);
  void acceptInReq(ThreeNode& node);
  void refuseInReq(ThreeNode& node);
  void refuseAndLockInReq(ThreeNode& node);
  void removeOutReq(ThreeNode& node);
  void removeFriend(ThreeNode& node);
  void sendMessageFriend(ThreeNode& node);
  void challengeFriend(ThreeNode& node);
  // The friend's record for a challenge arrived (or did not): the battle starts, or the player is told why not.
  void on_challenge_record(bool ok, const std::shared_ptr<ProcedureData>& data);
  // The friend whose record a challenge waits for.
  std::string challenge_pending;
  // The friends list was asked for since the page opened.
  bool friends_asked = false;
  void UnlockUser(ThreeNode& node);
  void on_friendlist_completed();
  void on_friendlist_completed(bool ok);
  void on_friendlist_completed(bool ok, const std::shared_ptr<ProcedureData>& data);
  void on_friendRequestSent(bool ok, const std::shared_ptr<ProcedureData>& data);
  void on_removeOutReq_completed(bool ok, const std::shared_ptr<ProcedureData>& data);
  void on_sendMessageFriend_completed(bool ok, const std::shared_ptr<ProcedureData>& data);
  // The user name a row action acts on: the value of the entry's parent row.
  static std::string row_user(const ThreeNode& node);

  // ---- Feedback board ----
  static constexpr int32_t kFeedbackRowHeight = 48;
  static constexpr int32_t kFeedbackFullHeight = 360;
  // The entries the server sends per page.
  static constexpr int32_t kFeedbackPageSize = 10;
  // Set in the data of the network scheduler's background list refresh: no popup to close.
  static constexpr const char* kBackgroundRefreshEntry = "background_refresh";
  static int32_t h_drawFeed2Lines(ThreeNode& node, std::optional<platform::Point> point);
  static int32_t h_drawFeedComplete(ThreeNode& node, std::optional<platform::Point> point);
  void InsertFeedbackText(ThreeNode& node);
  void download_feedbackList(ThreeNode& node, int32_t kind);
  void download_feedbackPageList(ThreeNode& node);
  void feedbackLike(ThreeNode& node);
  void on_request_feedback_completed(bool ok, const std::shared_ptr<ProcedureData>& data);
  void on_requestFeedback_list_completed(bool ok, const std::shared_ptr<ProcedureData>& data);
  // The like answer: the entry counts as liked only once the server took the like.
  void on_feedbackLike_completed(int32_t feedback_id, bool ok);
  // The wrapped lines of a feedback's text for a tree window of that width.
  static const std::vector<std::string>& feedback_lines(const std::string& text, int32_t window_width);

  // ---- News ----
  static constexpr int32_t kChangeLogColumnWidth = 116;
  static int32_t h_drawChangeLog1Lines(ThreeNode& node, std::optional<platform::Point> point);
  void download_changeLogList(ThreeNode& node);
  void on_requestChanghelog_list_completed(const std::string& reply);
  // The page to ask for next: the entries held divided by 3, rounded up.
  static int32_t next_changelog_page(size_t entries) { return static_cast<int32_t>((entries + 2) / 3); }

  // ---- Game slots ----
  static constexpr int32_t kGameSlots = 3;
  // Asks first; the answer to delete removes the slot here and in the cloud and rebuilds the list.
  void confirm_delete_game_slot(ThreeNode& node, int32_t slot);
  // The cloud copy of a slot of the active account goes too (registered accounts only).
  static void delete_cloud_game_slot(int32_t slot);

  // User names that already exist on this device.
  static inline std::vector<std::string> known_user_names;
  static inline int32_t feedback_kind = 0;
  // Registration in the game instead of on the site (the platform's choice).
  static inline bool in_game_registration = false;

 private:
  // A procedure completion that runs on the game thread, and only while the page lives.
  ProcedureCallback on_game_thread(void (Node_Menu_Social::*completion)(bool, const std::shared_ptr<ProcedureData>&));
  // Runs `work` on the game thread while the page lives.
  void later(std::function<void()> work);
  // Rebuilds a sub-page through the scene on top.
  static void repopulate(ThreeNode* node);
  // Held by the page only: work queued for the game thread is dropped once the page is gone.
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};
