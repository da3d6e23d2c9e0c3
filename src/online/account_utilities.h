#pragma once
// The local accounts of the device and the account steps of the online procedures. The device keeps
// up to get_MAXUSERS() accounts in numbered slots; each slot has its own options file and folder.
// One slot is active: its options file is copied to the shared options file that RPG::Preferences
// reads and writes. The credential of a slot lives in the credential store, never in a file.
//
// The steps that change the options files or ask for text are run on the game thread (the builders
// give them run mode 1), so that no reply thread touches the preferences or the windows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/procedure.h"

namespace Common {
class BinaryReader;
}
namespace RPG {
class AccountData;
}

class AccountUtilities {
 public:
  static constexpr int32_t kMaxUsers = 3;
  static constexpr int32_t kDeveloperMaxUsers = 6;
  // Game slots of one account.
  static constexpr int32_t kGameSlots = 3;
  // The length limits of a new user name (both inclusive) and the width of the entry windows.
  static constexpr size_t kMinNameLength = 3;
  static constexpr size_t kMaxNameLength = 16;
  static constexpr int32_t kEntryWidth = 384;
  static constexpr int32_t kAutoWidth = -1;
  // Characters a user name may not hold: anything but letters, digits, '_' and '.'.
  static constexpr const char* kForbiddenNamePattern = "[^A-Za-z0-9.]";
  static constexpr const char* kEmailPattern = R"(^[a-z0-9._%+\-]+@[a-z0-9\-]+(\.[a-z0-9\-]+)*\.[a-z]{2,}$)";

  // 3, or 6 in developer mode.
  static int32_t get_MAXUSERS();

  // File names of a slot and of the active account.
  static std::string OptionsFile(int32_t slot);
  static std::string AccountFolder(int32_t slot);
  static std::string ActiveOptionsFile();

  // ---- Conditions (they ignore `ok`) ----
  static bool logoutCond(bool ok, const std::shared_ptr<ProcedureData>& data);
  static bool activateCond(bool ok, const std::shared_ptr<ProcedureData>& data);
  static bool is_current_account(bool ok, const std::shared_ptr<ProcedureData>& data);
  static bool is_not_current_account(bool ok, const std::shared_ptr<ProcedureData>& data);

  // ---- Steps ----
  static void create_account(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void activate_account(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void deactivate_account(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void register_account(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void inserisci_nome(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void insertMail(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void inserisci_password(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void finalizza_recupero_utente(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  static void SetAccountCredentials(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);

  // ---- What the entry steps do with the accepted text (none: cancelled) ----
  static void register_account_callback(const std::string& text, const std::shared_ptr<ProcedureData>& data,
                                        const ProcedureNodeCallback& done);
  static void AcceptUserName(const std::optional<std::string>& text, const std::shared_ptr<ProcedureData>& data,
                             const ProcedureNodeCallback& done);
  static void AcceptMail(const std::optional<std::string>& text, const std::shared_ptr<ProcedureData>& data,
                         const ProcedureNodeCallback& done);
  static void AcceptPassword(const std::optional<std::string>& text, const std::shared_ptr<ProcedureData>& data,
                             const ProcedureNodeCallback& done);

  // ---- Functions ----
  // Deletes the options file, the folder and the stored credential of a slot.
  static void delete_account(int32_t slot);
  static bool check_username(const std::string&) { return true; }
  static std::string Utils_SanitizeMail(const std::string& mail);
  static bool IsValidEmail(const std::string& mail);
  // The account data of an options file (a record made for slot 0, then read).
  static RPG::AccountData readPreferences(Common::BinaryReader& reader);
  // The account data of a slot's options file; none when it does not exist or cannot be read.
  static std::optional<RPG::AccountData> ReadSlot(int32_t slot);
  // The support code: four characters of the installation id, the separator and a number 0..19.
  static std::string SupportCode();

  // The switch from the active account to kAccountSlot, attached to the procedure's current step:
  // log out and leave a registered account, then activate. Returns the activation step.
  static Procedure::ProcedureNode* AddSwitchBlock(Procedure& procedure, const std::string& prefix);
  // The new-game-plus carry-over step of an account creation, attached to the current step.
  static void AddNewGamePlusStep(Procedure& procedure);
  // The upload of the support archive before the support mail, attached to the current step.
  static void AddSupportArchiveStep(Procedure& procedure);

  // Pauses and resumes the network scheduler, when there is one.
  static void PauseNetwork();
  static void ResumeNetwork();
};
