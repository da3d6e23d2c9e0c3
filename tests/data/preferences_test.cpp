// The options file: layout, older forms, damaged files, the credential store and safe saving.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include "data/account_preferences.h"
#include "platform/credential_store.h"
#include "settings_fixture.h"
#include "util/binary_writer.h"
#include "util/log.h"
#include "util/memory_stream.h"

namespace {

using RPG::AccountPreferences;
using RPG::DateTime;
using RPG::Preferences;

constexpr int64_t kUtcFlag = int64_t{1} << 62;

// An options file of the older layout, written field by field: the account data in its old form
// (no version marker, no int_a) with the password in its slot, and no optional tail.
struct OlderOptionsFile {
  std::string username = "MixedCase_Name";
  std::string password = "hunter2";
  std::vector<int32_t> keys = {37, 39, 38, 40, 0, 88, 90, 112, 27, 162, 32, 33, 34};
  int32_t input_scale_step = 20;
  int32_t touch_opacity_step = 1;

  std::vector<uint8_t> bytes() const {
    Common::MemoryStream memory;
    Common::BinaryWriter w(memory);
    w.WriteBoolean(true);   // flag_b
    w.WriteBoolean(false);  // loaded_flag
    w.WriteInt32(5);        // int_a
    w.WriteInt32(2);        // language
    w.WriteBoolean(false);  // flag_c
    w.WriteBoolean(true);   // muted
    for (int32_t key : keys) w.WriteInt32(key);
    for (const auto& binding : AccountPreferences::kDefaultBindings) w.WriteInt32(binding.button);
    w.WriteInt32(1);
    w.WriteString("first run");
    w.WriteInt64(kUtcFlag | 12345);
    w.WriteBoolean(false);  // flag_a
    w.WriteInt32(input_scale_step);
    w.WriteInt32(touch_opacity_step);
    w.WriteBoolean(true);  // reserved
    w.WriteInt32(1920);
    w.WriteInt32(1080);
    w.WriteInt32(7);  // the old account form starts with the account number
    w.WriteString(username);
    w.WriteString(password);
    w.WriteString("Hero");
    w.WriteBoolean(false);  // flag_d
    w.WriteInt64(999);
    w.WriteString("install-1");
    return memory.ToArray();
  }
};

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Every field that the file stores, except the account credential.
void ExpectStoredFieldsEqual(const AccountPreferences& a, const AccountPreferences& b, bool with_tail) {
  EXPECT_EQ(a.flag_a, b.flag_a);
  EXPECT_EQ(a.flag_b, b.flag_b);
  EXPECT_EQ(a.loaded_flag, b.loaded_flag);
  EXPECT_EQ(a.language, b.language);
  EXPECT_EQ(a.int_a, b.int_a);
  EXPECT_EQ(a.resolution_width, b.resolution_width);
  EXPECT_EQ(a.resolution_height, b.resolution_height);
  EXPECT_EQ(a.flag_c, b.flag_c);
  EXPECT_EQ(a.muted, b.muted);
  EXPECT_EQ(a.flag_d, b.flag_d);
  EXPECT_EQ(a.timestamp, b.timestamp);
  EXPECT_EQ(a.input_scale_step, b.input_scale_step);
  EXPECT_EQ(a.touch_opacity_step, b.touch_opacity_step);
  EXPECT_TRUE(a.dated_entries == b.dated_entries);
  EXPECT_EQ(a.installation_id, b.installation_id);
  EXPECT_TRUE(a.key_bindings == b.key_bindings);
  EXPECT_TRUE(a.button_bindings == b.button_bindings);
  EXPECT_EQ(a.account.account_number, b.account.account_number);
  EXPECT_EQ(a.account.int_a, b.account.int_a);
  EXPECT_EQ(a.account.username, b.account.username);
  EXPECT_EQ(a.account.displayname, b.account.displayname);
  if (!with_tail) return;
  EXPECT_EQ(a.overscanSizePercent, b.overscanSizePercent);
  EXPECT_EQ(a.control_layout, b.control_layout);
  EXPECT_EQ(a.flag_e, b.flag_e);
}

// Options with every stored field away from its default.
std::unique_ptr<AccountPreferences> Changed(int32_t account, int32_t variant = 0) {
  auto options = std::make_unique<AccountPreferences>(account);
  options->setToDefault();
  options->flag_a = false;
  options->flag_b = true;
  options->loaded_flag = true;
  options->language = 3;
  options->int_a = -4 - variant;
  options->resolution_width = 1280 + variant;
  options->resolution_height = 720;
  options->flag_c = false;
  options->muted = true;
  options->flag_d = false;
  options->timestamp = {637000000000000000LL + variant, DateTime::Kind::Unspecified};
  options->input_scale_step = 7;
  options->touch_opacity_step = 4;
  options->control_layout = 1;
  options->overscanSizePercent = 2.5f;
  options->flag_e = false;
  options->dated_entries.insert_or_assign("utc", DateTime{637500000000000000LL, DateTime::Kind::Utc});
  options->dated_entries.insert_or_assign("plain", DateTime{5, DateTime::Kind::Unspecified});
  options->key_bindings.insert_or_assign("ACCEPT", 13);
  options->button_bindings.insert_or_assign("BACK", 32);
  options->account.username = "player";
  options->account.displayname = "The Player";
  options->account.int_a = 9;
  return options;
}

class PreferencesTest : public SettingsTest {
 protected:
  AccountPreferences& instance() { return *Preferences::get_instance(); }
};

TEST_F(PreferencesTest, every_field_survives_a_save_and_load) {
  Preferences::set_trailing_option(42);
  Preferences::set_instance(Changed(31));
  auto expected = Changed(31);
  expected->installation_id = instance().installation_id;
  ASSERT_TRUE(Preferences::Save());

  Preferences::Reset();
  ASSERT_TRUE(Preferences::Load());
  ExpectStoredFieldsEqual(instance(), *expected, true);
  EXPECT_EQ(Preferences::get_trailing_option(), 42);
  EXPECT_EQ(bytes(Preferences::kOptionsFileName), bytes(Preferences::AccountOptionsFileName(31)))
      << "the shared and the per-account file are the same";

  // Written back unchanged, byte for byte.
  const auto first = bytes(Preferences::kOptionsFileName);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(bytes(Preferences::kOptionsFileName), first);
}

TEST_F(PreferencesTest, older_file_reads_with_defaults_clamps_and_moves_the_credential) {
  Preferences::set_trailing_option(3);
  put(Preferences::kOptionsFileName, OlderOptionsFile().bytes());
  ASSERT_TRUE(Preferences::Load());

  const AccountPreferences& options = instance();
  EXPECT_EQ(options.account.account_number, 7);
  EXPECT_EQ(options.account.int_a, 0);
  EXPECT_EQ(options.account.username, "mixedcase_name");
  EXPECT_EQ(options.account.displayname, "Hero");
  EXPECT_EQ(options.key_bindings.at("RUN"), 65) << "a binding of 0 falls back to the command's default";
  EXPECT_EQ(options.key_bindings.at("BACK"), 88);
  EXPECT_EQ(options.dated_entries.at("first run"), (DateTime{12345, DateTime::Kind::Utc}));
  EXPECT_EQ(options.timestamp, (DateTime{999, DateTime::Kind::Unspecified}));
  EXPECT_TRUE(options.loaded_flag);
  // The tail keeps its defaults; the trailing value keeps what it held.
  EXPECT_EQ(options.overscanSizePercent, 0.0f);
  EXPECT_EQ(options.control_layout, 2);
  EXPECT_TRUE(options.flag_e);
  EXPECT_EQ(Preferences::get_trailing_option(), 3);
  // Re-applied through the setters: 20 is clamped to 15, opacity 1 to 3.
  EXPECT_EQ(Preferences::get_inputScaleX(), 15);
  EXPECT_FLOAT_EQ(options.input_scale, 1.5f);
  EXPECT_EQ(Preferences::get_touchOpacityX(), 3);
  EXPECT_EQ(options.touch_alpha, 76);

  // The credential is in the store, and both files were rewritten in that load without it.
  EXPECT_EQ(Preferences::get_password(), "hunter2");
  EXPECT_TRUE(options.account.password.empty());
  for (const std::string& name : {std::string(Preferences::kOptionsFileName), Preferences::AccountOptionsFileName(7)})
    EXPECT_EQ(AsText(bytes(name)).find("hunter2"), std::string::npos) << name;
  const std::string store = saves().getWinPath(Preferences::kCredentialFileName);
  EXPECT_EQ(platform::CredentialStore(store).Get("account-7"), "hunter2");
  EXPECT_EQ(std::filesystem::status(store).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(PreferencesTest, credential_goes_to_the_store_and_the_file_slot_stays_empty) {
  Preferences::SetToDefault();
  Preferences::set_account_number(12);
  Preferences::set_username("someone");
  Preferences::set_password("p@ss\tword\n%");
  ASSERT_TRUE(Preferences::Save());

  const auto file = bytes(Preferences::kOptionsFileName);
  EXPECT_EQ(AsText(file).find("p@ss"), std::string::npos);
  // The account data ends with user name, an empty password slot, display name, then flag_d.
  const std::string expected_tail = std::string("\x07someone") + '\0' + '\0';
  EXPECT_NE(AsText(file).find(expected_tail), std::string::npos);

  Preferences::Reset();
  ASSERT_TRUE(Preferences::Load());
  EXPECT_EQ(Preferences::get_password(), "p@ss\tword\n%");
  Preferences::set_password("");
  EXPECT_EQ(Preferences::get_password(), "");
}

// A store that is a folder, or that cannot be read (a link to itself fails for any user, root
// included), is never written anew and nothing logs the credential. An older file's credential
// stays where it was until the store takes it; a new one is never written in clear: it serves this
// session, and the player is told that the next start asks for it again.
TEST_F(PreferencesTest, a_store_that_cannot_take_the_credential_never_gets_it_written_in_clear) {
  const std::string store = saves().getWinPath(Preferences::kCredentialFileName);
  struct Case {
    const char* name;
    void (*make)(const std::string&);
    const char* logged;
  };
  const Case cases[] = {
      {"folder", [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); }, "is a folder"},
      {"unreadable", [](const std::string& path) { std::filesystem::create_symlink(path, path); }, "cannot read"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(store);
    c.make(store);
    const auto type = std::filesystem::symlink_status(store).type();
    Common::Log log(saves(), std::string("game-") + c.name + ".log", true);
    Preferences::Reset();
    Preferences::set_log(&log);
    std::vector<std::string> told;
    Preferences::set_notice([&told](const std::string& text) { told.push_back(text); });
    put(Preferences::kOptionsFileName, OlderOptionsFile().bytes());
    ASSERT_TRUE(Preferences::Load()) << c.name;
    EXPECT_EQ(Preferences::get_password(), "hunter2") << c.name;
    EXPECT_NE(AsText(bytes(Preferences::kOptionsFileName)).find("hunter2"), std::string::npos) << c.name;

    // A new credential: this session only, in no file, and the player is told once.
    for (int i = 0; i < 2; ++i) Preferences::set_password("second secret");
    EXPECT_EQ(Preferences::get_password(), "second secret") << c.name;
    ASSERT_TRUE(Preferences::Save());
    for (const std::string& name : {std::string(Preferences::kOptionsFileName), Preferences::AccountOptionsFileName(7)}) {
      EXPECT_EQ(AsText(bytes(name)).find("second secret"), std::string::npos) << c.name << ": " << name;
      EXPECT_EQ(AsText(bytes(name)).find("hunter2"), std::string::npos) << c.name << ": " << name;
    }
    EXPECT_EQ(told, std::vector<std::string>{Preferences::kStoreUnavailableText}) << c.name;
    // The next start has no credential: it says so and asks the player to sign in again.
    Preferences::Reset();
    Preferences::set_log(&log);
    told.clear();
    Preferences::set_notice([&told](const std::string& text) { told.push_back(text); });
    ASSERT_TRUE(Preferences::Load()) << c.name;
    EXPECT_EQ(Preferences::get_password(), "") << c.name;
    EXPECT_EQ(told, std::vector<std::string>{Preferences::kStoreUnreadableText}) << c.name;
    EXPECT_EQ(std::filesystem::symlink_status(store).type(), type) << c.name << ": the store was replaced";

    log.Flush();
    bool said = false;
    for (const std::string& line : log.readDataFromFile()) {
      said = said || line.find(c.logged) != std::string::npos;
      EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
      EXPECT_EQ(line.find("second secret"), std::string::npos) << line;
    }
    EXPECT_TRUE(said) << c.name;
    Preferences::set_log(nullptr);
  }
  // Once the store works again a credential goes there and the files stay without it.
  std::filesystem::remove_all(store);
  Preferences::Reset();
  ASSERT_TRUE(Preferences::Load());
  Preferences::set_password("third secret");
  EXPECT_EQ(platform::CredentialStore(store).Get("account-7"), "third secret");
  EXPECT_EQ(AsText(bytes(Preferences::kOptionsFileName)).find("third secret"), std::string::npos);
}

// A store cut short or overwritten loses the lines it cannot read: the player is not logged out
// without a word but told to sign in again.
TEST_F(PreferencesTest, a_damaged_store_asks_the_player_to_sign_in_again) {
  const std::string store = saves().getWinPath(Preferences::kCredentialFileName);
  Preferences::SetToDefault();
  Preferences::set_account_number(3);
  Preferences::set_username("someone");
  Preferences::set_password("a long enough secret");
  ASSERT_EQ(Preferences::get_password(), "a long enough secret");
  std::string whole;
  {
    std::ifstream in(store, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const std::string& damaged : {whole.substr(0, whole.size() / 2), std::string(40, '\xFE')}) {
    std::ofstream(store, std::ios::binary | std::ios::trunc) << damaged;
    std::vector<std::string> told;
    Preferences::Reset();
    Preferences::SetToDefault();
    Preferences::set_account_number(3);
    Preferences::set_username("someone");
    Preferences::set_notice([&told](const std::string& text) { told.push_back(text); });
    EXPECT_EQ(Preferences::get_password(), "");
    EXPECT_EQ(told, std::vector<std::string>{Preferences::kStoreUnreadableText});
  }
}

// The shared options file is damaged: the account's own copy keeps the account on this device (its
// user name, language and installation), and the damaged file takes the copy's bytes again. A
// missing shared file (a new account being set up) reads as the defaults, as always.
TEST_F(PreferencesTest, a_damaged_options_file_is_read_from_the_accounts_copy) {
  Preferences::set_instance(Changed(5));
  ASSERT_TRUE(Preferences::Save());
  const auto original = *Preferences::get_instance();
  const auto copy = bytes(Preferences::AccountOptionsFileName(5));
  for (const size_t keep : {size_t(0), copy.size() / 2}) {
    SCOPED_TRACE(keep);
    put(Preferences::kOptionsFileName, std::vector<uint8_t>(copy.begin(), copy.begin() + std::ptrdiff_t(keep)));
    Preferences::Reset();
    ASSERT_TRUE(Preferences::Load());
    ExpectStoredFieldsEqual(instance(), original, true);
    EXPECT_EQ(bytes(Preferences::kOptionsFileName), copy);
    EXPECT_EQ(bytes(Preferences::AccountOptionsFileName(5)), copy) << "the good copy is never overwritten";
  }
  saves().DeleteFile(Preferences::kOptionsFileName);
  Preferences::Reset();
  EXPECT_FALSE(Preferences::Load());
  EXPECT_EQ(instance().account.account_number, 0);
}

TEST_F(PreferencesTest, file_cut_at_any_byte_loads_whole_or_as_defaults) {
  Preferences::set_instance(Changed(5));
  ASSERT_TRUE(Preferences::Save());
  const auto original = *Preferences::get_instance();
  const auto whole = bytes(Preferences::kOptionsFileName);
  // The reader alone: no account copy to fall back on.
  saves().DeleteFile(Preferences::AccountOptionsFileName(5));
  const size_t tail_size = 4 + 4 + 1 + 4;
  const auto defaults = [] {
    AccountPreferences options(0);
    options.setToDefault();
    return options;
  }();

  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    put(Preferences::kOptionsFileName, std::vector<uint8_t>(whole.begin(), whole.begin() + length));
    Preferences::Reset();
    if (Preferences::Load()) {
      ASSERT_GE(length, whole.size() - tail_size) << "only the optional tail may be missing";
      ExpectStoredFieldsEqual(instance(), original, false);
    } else {
      AccountPreferences& loaded = instance();
      loaded.installation_id = defaults.installation_id;
      ExpectStoredFieldsEqual(loaded, defaults, true);
    }
  }
}

TEST_F(PreferencesTest, missing_or_damaged_file_gives_defaults_and_is_logged) {
  Common::Log log(saves(), "game.log", true);
  Preferences::set_log(&log);
  EXPECT_FALSE(Preferences::Load());
  EXPECT_TRUE(instance().loaded_flag);
  EXPECT_EQ(instance().language, 0);
  EXPECT_FALSE(instance().installation_id.empty());
  EXPECT_FALSE(Preferences::get_IsMuted());

  // A dated-entry count far larger than the file (after 12 bytes of flags and numbers and the bindings).
  auto damaged = OlderOptionsFile().bytes();
  damaged[12 + 2 * 13 * 4] = 0xFF;
  put(Preferences::kOptionsFileName, damaged);
  EXPECT_FALSE(Preferences::Load());
  EXPECT_EQ(instance().account.account_number, 0);
  log.Flush();
  const auto lines = log.readDataFromFile();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("options file unreadable"), std::string::npos);
}

TEST_F(PreferencesTest, failed_save_keeps_the_previous_file) {
  Preferences::set_instance(Changed(1));
  ASSERT_TRUE(Preferences::Save());
  const auto before = bytes(Preferences::kOptionsFileName);

  // The temporary file cannot be created: the write fails before anything is replaced.
  std::filesystem::create_directory(saves().getWinPath(std::string(Preferences::kOptionsFileName) + ".tmp"));
  Preferences::set_IsMuted(false);
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(bytes(Preferences::kOptionsFileName), before);
}

TEST_F(PreferencesTest, save_survives_kill_during_write) {
  Preferences::set_instance(Changed(2, 0));
  ASSERT_TRUE(Preferences::Save());
  for (int round = 0; round < 20; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves two different settings, one after the other, until it is killed.
      try {
        for (int32_t variant = 1;; variant ^= 1) {
          Preferences::set_instance(Changed(2, variant));
          Preferences::try_save_options();
          if (variant == 1 && write(ready[1], "s", 1) < 0) _exit(1);
        }
      } catch (...) {
        _exit(1);
      }
    }
    char signal_byte;
    ASSERT_EQ(read(ready[0], &signal_byte, 1), 1);
    usleep(static_cast<useconds_t>(200 + round * 150));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_TRUE(WIFSIGNALED(status));

    Preferences::Reset();
    ASSERT_TRUE(Preferences::Load()) << "round " << round;
    const int32_t variant = instance().resolution_width - 1280;
    ASSERT_TRUE(variant == 0 || variant == 1) << instance().resolution_width;
    auto expected = Changed(2, variant);
    expected->installation_id = instance().installation_id;
    ExpectStoredFieldsEqual(instance(), *expected, true);
  }
}

TEST_F(PreferencesTest, local_dates_are_stored_as_utc_and_read_back_as_local) {
  const char* saved_tz = std::getenv("TZ");
  const std::optional<std::string> old_tz = saved_tz ? std::optional<std::string>(saved_tz) : std::nullopt;
  setenv("TZ", "XYZ-2", 1);  // two hours east of UTC, no daylight saving
  tzset();

  const int64_t two_hours = 2 * 3600 * DateTime::kTicksPerSecond;
  const DateTime local{637500000000000000LL, DateTime::Kind::Local};
  EXPECT_EQ(local.ToBinary(), static_cast<int64_t>(uint64_t{2} << 62 | uint64_t(local.ticks - two_hours)));
  EXPECT_EQ(DateTime::FromBinary(local.ToBinary()), local);
  // Just after year 1 in local time is before it in UTC: stored wrapped, read back unchanged.
  const DateTime early{1000, DateTime::Kind::Local};
  EXPECT_EQ(DateTime::FromBinary(early.ToBinary()), early);
  const DateTime utc{637500000000000000LL, DateTime::Kind::Utc};
  EXPECT_EQ(utc.ToBinary(), kUtcFlag | utc.ticks);

  if (old_tz)
    setenv("TZ", old_tz->c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(PreferencesTest, language_follows_the_choice_or_the_device) {
  const char* saved = std::getenv("LC_ALL");
  const std::optional<std::string> old_locale = saved ? std::optional<std::string>(saved) : std::nullopt;
  struct Case {
    const char* locale;
    int32_t language;
    const char* expected;
  };
  for (const Case& c : {Case{"it_IT.UTF-8", 0, "it"}, Case{"en_GB.UTF-8", 0, "en"}, Case{"C", 0, "en"},
                        Case{"it_IT", 3, "es"}, Case{"it_CH", 9, "it"}, Case{"de_DE", -1, "en"}}) {
    setenv("LC_ALL", c.locale, 1);
    Preferences::SetToDefault();
    Preferences::get_instance()->language = c.language;
    EXPECT_EQ(Preferences::get_active_language_string(), c.expected) << c.locale << " " << c.language;
  }
  setenv("LC_ALL", "pt_BR.UTF-8@euro", 1);
  EXPECT_EQ(Preferences::get_device_culture(), "pt-BR");
  if (old_locale)
    setenv("LC_ALL", old_locale->c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST(AccountDataTest, shows_name_number_placeholder_and_marker) {
  RPG::AccountData account(44);
  EXPECT_EQ(account.ToString(), "Player #44");
  account.username = "zed";
  account.flag_a = true;
  EXPECT_EQ(account.ToString(), "zed *");
  account.valid = false;
  EXPECT_EQ(account.ToString(), RPG::AccountData::kInvalidText);
}

}  // namespace
