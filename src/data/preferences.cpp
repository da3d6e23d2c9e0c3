/*
 * Keeps the one set of player options in static state, loads and saves it, and holds the account's
 * credential apart from it. Saving writes the shared options file and a copy named after the
 * account number; Load falls back from the shared file to the newest readable copy and then to the
 * defaults. A credential found in an options file is moved to the credential store, and a new one
 * the store refuses stays in memory for the session. Most accessors go through Instance, which
 * creates the defaults on first use, while loading and saving work on instance_ directly.
 */
#include "data/preferences.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "platform/credential_store.h"
#include "util/file_manager.h"
#include "util/file_manager_isolated_storage.h"
#include "util/log.h"

namespace RPG {

const std::array<ScreenResolution, 24> Preferences::kResolutions = {{
    {768, 480},   {768, 448},   {768, 480},  {768, 480},  {1920, 1080}, {1366, 768}, {1280, 1024}, {1680, 1050},
    {1600, 900},  {1440, 900},  {1024, 768}, {1280, 800}, {1920, 1200}, {1360, 768}, {1280, 720},  {1152, 864},
    {2560, 1140}, {1280, 768},  {1280, 960}, {1600, 1200}, {1024, 600}, {800, 600},  {640, 480},   {544, 416},
}};

std::unique_ptr<AccountPreferences> Preferences::instance_;
float Preferences::base_input_scale_ = 1.0f;
int32_t Preferences::trailing_option_ = 0;
Common::Log* Preferences::log_ = nullptr;
std::map<int32_t, std::string> Preferences::session_passwords_;
std::set<std::string> Preferences::told_;
std::function<void(const std::string&)> Preferences::notice_;

void Preferences::set_instance(std::unique_ptr<AccountPreferences> instance) { instance_ = std::move(instance); }

AccountPreferences& Preferences::Instance() {
  if (!instance_) SetToDefault();
  return *instance_;
}

bool Preferences::get_IsMuted() { return Instance().muted; }
void Preferences::set_IsMuted(bool muted) { Instance().muted = muted; }

std::string Preferences::get_active_language_string() {
  int32_t language = Instance().language;
  // The stored language counts from 1, so 1 picks kLanguageCodes[0]. Zero, a negative number or
  // one past the table follows the device's culture instead.
  if (language <= 0 || language > static_cast<int32_t>(kLanguageCodes.size())) return CultureToSupportedCulture();
  return kLanguageCodes[static_cast<size_t>(language - 1)];
}

std::string Preferences::CultureToSupportedCulture() {
  return get_device_culture().starts_with(kLanguagePrefix) ? kLanguageCodes[1] : kLanguageCodes[0];
}

std::string Preferences::get_device_culture() {
  std::string locale;
  // The first variable that is set and not empty wins, so LC_ALL overrides LC_MESSAGES, which
  // overrides LANG.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  // Cuts off encoding and modifier: "de_DE.UTF-8" becomes "de_DE" and, further down, "de-DE". It
  // runs before the test for "C", so "C.UTF-8" also counts as no culture. A locale with neither
  // part is kept whole.
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale == "C" || locale == "POSIX") return {};
  std::replace(locale.begin(), locale.end(), '_', '-');
  return locale;
}

void Preferences::SetToDefault() {
  // The instance must exist before the setters below run: they go through Instance, which would
  // otherwise call this method again without end.
  if (!instance_) instance_ = std::make_unique<AccountPreferences>(0);
  instance_->setToDefault();
  instance_->muted = false;
  // Passing each step back through its setter clamps it and recomputes the value derived from it,
  // input_scale or touch_alpha.
  set_inputScaleX(instance_->input_scale_step);
  set_touchOpacityX(instance_->touch_opacity_step);
}

bool Preferences::Load() {
  bool read = true;
  try {
    try_load_options();
  } catch (const std::exception& failure) {
    // The shared file is there but damaged: every save also wrote the account's own copy, which
    // keeps the account, its language and its installation on this device.
    bool from_copy = false;
    // When the read failed because there is no shared file, the account copies are not tried and
    // the defaults apply.
    if (FileTools::Saves->FileExists(kOptionsFileName)) {
      for (const std::string& copy : AccountCopiesNewestFirst()) {
        try {
          try_load_options(copy);
          LogError(std::string("options file damaged (") + failure.what() + "), read from its copy " + copy);
          from_copy = true;
          // The damaged file takes the good copy's bytes again.
          Save();
          break;
        } catch (const std::exception&) {
          // That copy is damaged too: the next one.
        }
      }
    }
    if (!from_copy) {
      LogError(std::string("options file unreadable, using the defaults: ") + failure.what());
      instance_.reset();
      SetToDefault();
      read = false;
    }
  }
  // Set on every path, including the one with defaults, so the flag alone does not tell that a
  // file was read; the return value does. By now instance_ exists, either read or made by
  // SetToDefault.
  instance_->loaded_flag = true;
  return read;
}

std::vector<std::string> Preferences::AccountCopiesNewestFirst() {
  FileManager& saves = *FileTools::Saves;
  std::vector<std::pair<Common::DateTimeOffset, std::string>> copies;
  for (const std::string& path : saves.GetFiles("", std::string(kAccountOptionsPrefix) + "*")) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string number = name.substr(std::string(kAccountOptionsPrefix).size());
    // The rest of the name must be one to nine digits: "12" is taken as a copy, "12.tmp" and "-1"
    // are passed over.
    if (number.empty() || number.size() > 9 || !std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) continue;
    try {
      copies.emplace_back(saves.GetLastWriteTime(name), name);
    } catch (const std::exception&) {
      // Gone meanwhile or not a file: not a copy.
    }
  }
  std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> names;
  for (auto& [time, name] : copies) names.push_back(std::move(name));
  return names;
}

void Preferences::try_load_options() { try_load_options(kOptionsFileName); }

void Preferences::try_load_options(const std::string& file) {
  // Read into a fresh object first: if the read throws, instance_ keeps what it had and no
  // half-read options come into use.
  auto loaded = std::make_unique<AccountPreferences>(0);
  FileTools::Saves->readFromFile(file, *loaded);
  instance_ = std::move(loaded);
  set_inputScaleX(instance_->input_scale_step);
  set_touchOpacityX(instance_->touch_opacity_step);
  // Comes last because it works on instance_ and may save it, which needs the loaded options in
  // place.
  MoveCredentialToStore();
}

void Preferences::MoveCredentialToStore() {
  AccountData& account = instance_->account;
  // The usual case once a credential has been moved: the options hold none, and nothing is stored
  // or saved.
  if (account.password.empty()) return;
  try {
    Credentials().Set(CredentialEntry(account.account_number), account.password);
  } catch (const std::exception& failure) {
    // Until the store takes it, the options file keeps the credential: it is not lost.
    LogError(std::string("credential store unavailable, the credential stays in the options file: ") +
             failure.what());
    return;
  }
  // Stored: only now may the options file forget it.
  account.password.clear();
  if (!Save()) LogError("the options file still holds a credential; it is moved again on the next start");
}

bool Preferences::Save() {
  // Tests instance_ instead of calling Instance, which would create the defaults and let them be
  // written over the stored options.
  if (!instance_) return false;
  try {
    try_save_options();
    return true;
  } catch (const std::exception& failure) {
    LogError(std::string("options not saved: ") + failure.what());
    return false;
  }
}

void Preferences::try_save_options() {
  const AccountPreferences& options = *instance_;
  const std::string account_file = AccountOptionsFileName(options.account.account_number);
  // The shared file is written first. If that throws, the account's copy is not touched and keeps
  // its earlier content for Load to fall back on.
  for (const std::string& name : {std::string(kOptionsFileName), account_file})
    FileTools::Saves->writeToFile(name, options);
}

std::string Preferences::AccountOptionsFileName(int32_t account_number) {
  return kAccountOptionsPrefix + std::to_string(account_number);
}

std::string Preferences::get_account_folder() { return kAccountFolderPrefix + std::to_string(get_account_number()); }

void Preferences::set_baseInputScale(float value) {
  base_input_scale_ = value;
  // The step stays as it is; setting it again recomputes input_scale with the new base.
  set_inputScaleX(get_inputScaleX());
}

int32_t Preferences::get_inputScaleX() { return Instance().input_scale_step; }

void Preferences::set_inputScaleX(int32_t step) {
  AccountPreferences& options = Instance();
  options.input_scale_step = std::clamp(step, kMinInputScaleStep, kMaxInputScaleStep);
  // Steps are tenths of the base scale: a clamped step of 10 with a base of 1.5 gives 1.5, a step
  // of 8 gives 1.2.
  options.input_scale = static_cast<float>(options.input_scale_step) / 10.0f * base_input_scale_;
}

int32_t Preferences::get_touchOpacityX() { return Instance().touch_opacity_step; }

void Preferences::set_touchOpacityX(int32_t step) {
  AccountPreferences& options = Instance();
  options.touch_opacity_step = std::clamp(step, kMinTouchOpacityStep, kMaxTouchOpacityStep);
  // Integer arithmetic that rounds down: step 5 gives 1275 / 10 = 127, step 10 gives the full 255,
  // and larger steps are held at 255.
  options.touch_alpha = std::min(255, options.touch_opacity_step * 255 / 10);
}

float Preferences::get_overscanSizePercent() { return Instance().overscanSizePercent; }
void Preferences::set_overscanSizePercent(float value) { Instance().overscanSizePercent = value; }

int32_t Preferences::get_account_number() { return Instance().account.account_number; }
void Preferences::set_account_number(int32_t value) { Instance().account.account_number = value; }
std::string Preferences::get_username() { return Instance().account.username; }
void Preferences::set_username(const std::string& value) { Instance().account.username = value; }
std::string Preferences::get_displayname() { return Instance().account.displayname; }
void Preferences::set_displayname(const std::string& value) { Instance().account.displayname = value; }

// Looks in three places in turn: the options, where a credential not yet moved still stands, then
// the session's passwords, then the store. The first two come first because they hold what the
// store did not take.
std::string Preferences::get_password() {
  AccountData& account = Instance().account;
  if (!account.password.empty()) return account.password;
  if (const auto held = session_passwords_.find(account.account_number); held != session_passwords_.end()) {
    return held->second;
  }
  try {
    platform::CredentialStore store = Credentials();
    std::optional<std::string> secret = store.Get(CredentialEntry(account.account_number));
    // A store cut short or overwritten drops the lines it cannot read: a signed-in account whose
    // line is gone from a store that has bytes lost its credential there.
    if (!secret && !account.username.empty() && StoreHasBytes()) {
      LogError("the credential store holds no readable credential of account " + std::to_string(account.account_number));
      Tell(kStoreUnreadableText);
    }
    // A missing entry becomes an empty string, the same result as after a failure; only the log
    // and the notice tell the two apart.
    return secret.value_or("");
  } catch (const std::exception& failure) {
    // A damaged store: the player signs in again rather than being logged out without a word.
    LogError(std::string("credential store unreadable: ") + failure.what());
    if (!account.username.empty()) Tell(kStoreUnreadableText);
    return {};
  }
}

void Preferences::set_password(const std::string& value) {
  AccountData& account = Instance().account;
  // Dropped before the store is tried, since get_password asks the session first and would go on
  // returning the old value after the store took the new one.
  session_passwords_.erase(account.account_number);
  try {
    if (value.empty())
      Credentials().Remove(CredentialEntry(account.account_number));
    else
      Credentials().Set(CredentialEntry(account.account_number), value);
    account.password.clear();
  } catch (const std::exception& failure) {
    // The store did not take it: the credential is kept for this session only, never written in
    // clear anywhere, and the player is told that the next start asks for it again. An older
    // file's credential gives way to the new one.
    const bool held_in_file = !account.password.empty();
    account.password.clear();
    if (!value.empty()) session_passwords_[account.account_number] = value;
    LogError(std::string("credential store unavailable, the credential is kept for this session only: ") +
             failure.what());
    // Rewrites the files only when the options held a credential, so that the old one leaves them
    // too. The flag was taken before the clear, as afterwards the two cases look alike.
    if (held_in_file) Save();
    if (!value.empty()) Tell(kStoreUnavailableText);
  }
}

bool Preferences::StoreHasBytes() {
  std::error_code error;
  FileManager& saves = *FileTools::Saves;
  // Must give the same path as Credentials, or the size measured would be that of another file.
  const std::filesystem::path path =
      saves.saveMethod() == SaveMethod::IsolatedStorage
          ? std::filesystem::path(FileManager_IsolatedStorage::GetIsolatedStore()) / kCredentialFileName
          : std::filesystem::path(saves.getWinPath(kCredentialFileName));
  // A file that does not exist sets the error code and counts as having no bytes, so a store not
  // yet written is not reported as unreadable.
  const auto size = std::filesystem::file_size(path, error);
  return !error && size > 0;
}

void Preferences::Tell(const char* text) {
  if (told_.contains(text)) return;
  // Recorded before the call, so a notice that asks for the password again does not tell the same
  // text twice. The text counts as told even when no notice function is set.
  told_.insert(text);
  if (notice_) notice_(text);
}

// A store failure is logged and not passed on, so the caller can finish its own work.
void Preferences::ForgetCredential(int32_t account_number) {
  try {
    Credentials().Remove(CredentialEntry(account_number));
  } catch (const std::exception& failure) {
    LogError(std::string("credential store unavailable, a deleted account's credential stays: ") + failure.what());
  }
}

// Builds a new store object for each use. Callers make the call inside their try blocks, so a
// failure to open is handled like a failed read or write.
platform::CredentialStore Preferences::Credentials() {
  FileManager& saves = *FileTools::Saves;
  // The isolated store names files relative to its root; the credential store needs the full path.
  if (saves.saveMethod() == SaveMethod::IsolatedStorage)
    return platform::CredentialStore(
        (std::filesystem::path(FileManager_IsolatedStorage::GetIsolatedStore()) / kCredentialFileName).string());
  return platform::CredentialStore(saves.getWinPath(kCredentialFileName));
}

// One entry per account number lets the credentials of several accounts stand side by side in one
// store.
std::string Preferences::CredentialEntry(int32_t account_number) {
  return kCredentialEntryPrefix + std::to_string(account_number);
}

void Preferences::LogError(const std::string& text) {
  // Without a log the text is dropped, so errors may be reported before one is set.
  if (log_ != nullptr) log_->error(text);
}

// Puts the static state back to its starting values and leaves the files and the store alone. The
// next call of Instance builds the defaults again.
void Preferences::Reset() {
  instance_.reset();
  session_passwords_.clear();
  told_.clear();
  notice_ = nullptr;
  base_input_scale_ = 1.0f;
  trailing_option_ = 0;
  log_ = nullptr;
}

}  // namespace RPG
