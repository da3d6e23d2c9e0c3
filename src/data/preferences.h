#pragma once
// The static facade over the options file of the current device and account. The file lives on
// the save storage under a shared name and, identical, under a per-account name; saving replaces
// each file whole, so a failed or interrupted save keeps the previous settings. The account
// credential is kept in the device's credential store; the options file carries it only while the
// store cannot take it, and drops it once it is stored.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>
#include <memory>
#include <string>

namespace Common {
class Log;
}
namespace platform {
class CredentialStore;
}

namespace RPG {

class AccountPreferences;

struct ScreenResolution {
  int32_t width;
  int32_t height;
};

class Preferences {
 public:
  static constexpr const char* kOptionsFileName = "options";
  static constexpr const char* kAccountOptionsPrefix = "options_";
  static constexpr const char* kAccountFolderPrefix = "account_";
  static constexpr const char* kCredentialFileName = "credentials";
  static constexpr const char* kCredentialEntryPrefix = "account-";
  static constexpr std::array<const char*, 3> kLanguageCodes = {"en", "it", "es"};
  // A device culture starting with this prefix follows the second language; any other the first.
  static constexpr const char* kLanguagePrefix = "it";
  static constexpr int32_t kLanguageChoices = static_cast<int32_t>(kLanguageCodes.size()) + 1;
  static constexpr int32_t kMinInputScaleStep = 5;
  static constexpr int32_t kMaxInputScaleStep = 15;
  static constexpr int32_t kMinTouchOpacityStep = 3;
  static constexpr int32_t kMaxTouchOpacityStep = 10;
  static const std::array<ScreenResolution, 24> kResolutions;

  // The current options; none before the first Load, SetToDefault or set_instance.
  static AccountPreferences* get_instance() { return instance_.get(); }
  static void set_instance(std::unique_ptr<AccountPreferences> instance);

  static bool get_IsMuted();
  static void set_IsMuted(bool muted);

  // The chosen language code, or the device's one when none is chosen (or the choice is unknown).
  static std::string get_active_language_string();
  static std::string CultureToSupportedCulture();
  // The device culture from the process locale ("it_IT.UTF-8" gives "it-IT"); empty for "C".
  static std::string get_device_culture();

  // Default options for account 0 (creating the instance when there is none), sound on.
  static void SetToDefault();
  // Reads the options file. When it is missing or damaged the instance holds the defaults instead,
  // the failure is logged and the result is false.
  static bool Load();
  // Reads the options file into a new instance and installs it only once it is read whole; a
  // failure (Common::IOError) leaves the current instance as it was.
  static void try_load_options();
  static void try_load_options(const std::string& file);
  // Writes both options files; false (logged) when a write failed. Nothing happens without an instance.
  static bool Save();
  // Writes the shared and the per-account options file; failures throw Common::IOError.
  static void try_save_options();
  static std::string AccountOptionsFileName(int32_t account_number);
  static std::string get_account_folder();

  static float get_baseInputScale() { return base_input_scale_; }
  static void set_baseInputScale(float value);
  static int32_t get_inputScaleX();
  static void set_inputScaleX(int32_t step);
  static int32_t get_touchOpacityX();
  static void set_touchOpacityX(int32_t step);
  static float get_overscanSizePercent();
  static void set_overscanSizePercent(float value);

  static int32_t get_account_number();
  static void set_account_number(int32_t value);
  static std::string get_username();
  static void set_username(const std::string& value);
  static std::string get_displayname();
  static void set_displayname(const std::string& value);
  // The account's credential from the credential store (empty when there is none or the store
  // cannot be read, which is logged).
  static std::string get_password();
  // Stores the credential in the credential store; the empty text removes it. When the store
  // refuses it, it is kept in memory for this session only (never in the options files), the
  // failure is logged and the player told.
  static void set_password(const std::string& value);
  // Removes the stored credential of an account slot (a deleted local account); failures are logged.
  static void ForgetCredential(int32_t account_number);

  static int32_t get_trailing_option() { return trailing_option_; }
  static void set_trailing_option(int32_t value) { trailing_option_ = value; }

  // The log that load and save failures go to (none: not logged).
  static void set_log(Common::Log* log) { log_ = log; }
  // What the player is told about the credential store, each text once a run.
  static constexpr const char* kStoreUnavailableText =
      "Your password could not be stored on this device: you will be asked to sign in again next time.";
  static constexpr const char* kStoreUnreadableText =
      "The password stored on this device could not be read: please sign in again.";
  // Where those texts go (the game shows them as messages); none: only logged.
  static void set_notice(std::function<void(const std::string&)> notice) { notice_ = std::move(notice); }
  // Back to the state of a fresh process (tests).
  static void Reset();

 private:
  static AccountPreferences& Instance();
  static platform::CredentialStore Credentials();
  static std::string CredentialEntry(int32_t account_number);
  // Moves a credential read from an older options file into the credential store and rewrites
  // the files without it.
  static void MoveCredentialToStore();
  static void LogError(const std::string& text);
  static void Tell(const char* text);
  static bool StoreHasBytes();
  // The per-account copies of the options file, the most recently written first.
  static std::vector<std::string> AccountCopiesNewestFirst();

  static std::unique_ptr<AccountPreferences> instance_;
  static float base_input_scale_;
  static int32_t trailing_option_;
  static Common::Log* log_;
  // Credentials the store refused, by account number: this session's only.
  static std::map<int32_t, std::string> session_passwords_;
  static std::set<std::string> told_;
  static std::function<void(const std::string&)> notice_;
};

}  // namespace RPG
