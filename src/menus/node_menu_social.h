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
#include <string>
#include <vector>

#include "app/vocab.h"
#include "menus/node_menu_main_menu.h"
#include "online/procedure.h"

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

  // User names that already exist on this device.
  static inline std::vector<std::string> known_user_names;
  static inline int32_t feedback_kind = 0;
  // Registration in the game instead of on the site (the platform's choice).
  static inline bool in_game_registration = false;
};
