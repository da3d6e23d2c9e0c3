// The local accounts and their procedures against the seeded local game server: creating and
// switching slots, registering in the game and on the site, recovering an existing account into a
// slot, the password reset, and the checks of the names, addresses and support codes typed in.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "app/application_utilities.h"
#include "app/globals.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "menus/scene_new_interface.h"
#include "online/account_utilities.h"
#include "online/proc_factory.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "social_fixture.h"
#include "ui/scene_base.h"
#include "ui/window_text_input.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"

namespace SocialTest {

namespace accounts_test {

using LocalServices::S;

// The tests drive the account procedures as a player would: RunTyping starts one and answers its
// text entries, and the server's journal shows which requests really went out. Slot 0 is the
// active account at the start of each test, with default preferences and no session.
class Accounts : public SocialFixture {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which is where the fixture decides what it needs to run.
    needs_blob_store = false;
    SocialFixture::SetUp();
    if (IsSkipped()) return;
    // No session of an earlier test answers a log-in.
    RUVev::WebServices::clear();
    RPG::Preferences::set_instance(std::make_unique<RPG::AccountPreferences>(0));
    RPG::Preferences::SetToDefault();
    RPG::Preferences::Save();
    // Cleared last, so that Sent sees only what the test itself caused.
    ClearJournal();
  }
  void TearDown() override {
    // A test that stopped halfway may leave its text entry open; it is closed before the shared
    // windows are released.
    if (Window_TextInput* window = Scene_NewInterface::get_text_input_window()) window->active = false;
    Scene_NewInterface::ReleaseShared();
    SocialFixture::TearDown();
  }

  void ClearJournal() const { LocalServices::Post(game_port(), "/_control/reset-journal", {}, {}); }
  // Whether the server took a request on that path with that operation since the journal was cleared.
  bool Sent(std::string_view path, std::string_view op) const {
    // The journal is plain text with one request on each line. Path and operation must stand on
    // the same line, so two different requests cannot add up to a match.
    const std::string body = LocalServices::Get(game_port(), "/_control/journal", {}).body;
    std::stringstream in(body);
    for (std::string line; std::getline(in, line);)
      if (line.find(LocalServices::Route(path)) != std::string::npos && line.find("op=" + S(op)) != std::string::npos)
        return true;
    return false;
  }
  // The count of 1 makes just one matching request fail with a server error; the one after it is
  // served normally, which the log-out test uses for its second try.
  void Fault(const std::string& route) const {
    LocalServices::Post(game_port(), "/_control/fault", {{"route", route}, {"kind", "error500"}, {"count", "1"}}, {});
  }

  // Waits for the next text entry to open, then answers it as the player would.
  void Answer(const std::string& text) {
    ASSERT_TRUE(StepUntil([] {
      // The window does not exist before the first text entry and stays inactive between entries,
      // so both are checked.
      const Window_TextInput* window = Scene_NewInterface::get_text_input_window();
      return window && window->active;
    })) << "no text entry for " << text;
    // Completes the entry directly with the whole text, without going through key presses.
    Scene_NewInterface::get_text_input_window()->onCompleteInput(text);
  }

  // Starts the procedure and returns what its completion saw; the answers are typed in order.
  ProcResult RunTyping(const std::shared_ptr<Procedure>& procedure, const std::vector<std::string>& answers) {
    auto result = std::make_shared<ProcResult>();
    // The procedure may come with a completion step of its own. It is kept and run first, so the
    // recorded result reflects the state after that step.
    ProcedureCallback inner = procedure->on_completed;
    ProcedureCallback into = Into(result);
    procedure->on_completed = [inner, into](bool ok, const std::shared_ptr<ProcedureData>& data) {
      if (inner) inner(ok, data);
      into(ok, data);
    };
    // Started before any answer is given, because each Answer waits for an entry that the running
    // procedure opens.
    procedure->run();
    for (const std::string& answer : answers) Answer(answer);
    // Only an expectation, so a procedure that hangs still returns its unfinished result and the
    // caller's checks report it too.
    EXPECT_TRUE(StepUntil([&] { return result->done; })) << procedure->name << " did not complete";
    return *result;
  }

  // Makes the active slot a registered account of that player, logged in.
  void BecomeRegistered(const OnlineWorld::Player& player) {
    LogIn(player);
    // Stored and saved beside the log-in, so the slot holds a real credential that the log-out
    // test can look for afterwards.
    RPG::Preferences::set_password(player.password);
    RPG::Preferences::Save();
  }

  // A file that cannot be opened reads as empty text.
  std::string FileText(const std::string& name) const {
    std::ifstream in(std::filesystem::path(saves_dir) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Missing data and a missing key both give an empty string, so it can be used in failure
  // messages without a check.
  static std::string Entry(const ProcResult& result, const char* key) {
    return result.data ? result.data->get<std::string>(key).value_or("") : std::string();
  }
};

TEST_F(Accounts, CreatingASlotFromAnUnregisteredAccountSwitchesWithoutLoggingOut) {
  // Set in slot 0 before the switch, to see it carried over into slot 1.
  RPG::Preferences::get_instance()->language = 2;
  const ProcResult result = Run(ProcFactory::User_Create_Proc(1, nullptr));
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(RPG::Preferences::get_account_number(), 1);
  EXPECT_EQ(RPG::Preferences::get_instance()->language, 2) << "the new slot keeps the language";
  const auto stored = AccountUtilities::ReadSlot(1);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->username.empty());
  // No account was registered in slot 0, so there is no session to end and the server must not be
  // asked.
  EXPECT_FALSE(Sent(Wire::kPathAccount, Wire::kOpLogout));
}

TEST_F(Accounts, ChangingFromARegisteredAccountLogsOutFirstAndStaysWhenTheLogOutFails) {
  // A new player of its own, so logging out and forgetting the password does not touch the seeded
  // accounts.
  const OnlineWorld::Player player = OnlineWorld::NewPlayer(game_port(), "Switcher");
  BecomeRegistered(player);
  // The server refuses the log-out: the registered account stays active and keeps its credential.
  Fault(LocalServices::Route(Wire::kPathAccount) + ":" + S(Wire::kOpLogout));
  // The switch depends on the log-out: when the server answers with an error, neither the slot
  // number nor the password changes.
  EXPECT_FALSE(Run(ProcFactory::User_ChangeAccount_Proc(2, nullptr)).ok);
  EXPECT_EQ(RPG::Preferences::get_account_number(), 0);
  EXPECT_EQ(RPG::Preferences::get_password(), player.password);

  // The refused log-out is in the journal too. Without clearing it, the check below would pass
  // even if the second try sent nothing.
  ClearJournal();
  EXPECT_TRUE(Run(ProcFactory::User_ChangeAccount_Proc(2, nullptr)).ok);
  EXPECT_TRUE(Sent(Wire::kPathAccount, Wire::kOpLogout));
  EXPECT_EQ(RPG::Preferences::get_account_number(), 2);
  EXPECT_FALSE(RUVev::WebServices::token_valid());
  // The account left behind forgot its credentials, in its file and in the credential store.
  const auto left = AccountUtilities::ReadSlot(0);
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->username.empty());
  EXPECT_TRUE(RPG::Preferences::get_password().empty());
  // Searches the credential file for the password text itself, so a copy left under any slot would
  // show.
  EXPECT_EQ(FileText(RPG::Preferences::kCredentialFileName).find(player.password), std::string::npos);
}

TEST_F(Accounts, RegisteringInTheGameLogsInAndKeepsThePasswordOutOfTheOptionsFiles) {
  // The number keeps the name apart from those registered by other tests of the run, as the server
  // refuses a name already taken.
  const std::string name = "Rookie" + std::to_string(Procedure::next_procedure_id());
  const ProcResult result = RunTyping(
      ProcFactory::User_RegisterAccount_Proc_NoBrowser(0, {"taken@example.invalid"}, nullptr),
      {name, " " + name + "@Example.Invalid "});
  ASSERT_TRUE(result.ok) << Entry(result, ProcFactory::kErrorMessage) << Entry(result, ProcedureData::kReplyText);
  EXPECT_EQ(Entry(result, ProcFactory::kEMail), Ext_Generic::ToLowerInvariant(name) + "@example.invalid");
  // The user name is the typed name in lower case.
  EXPECT_EQ(RPG::Preferences::get_username(), Ext_Generic::ToLowerInvariant(name));
  EXPECT_TRUE(RUVev::WebServices::token_valid());
  const std::string password = RPG::Preferences::get_password();
  ASSERT_FALSE(password.empty());
  // Writes the options again now that the password is known, so the files searched below are those
  // of the registered account.
  RPG::Preferences::Save();
  for (const std::string& file : {AccountUtilities::ActiveOptionsFile(), AccountUtilities::OptionsFile(0)})
    EXPECT_EQ(FileText(file).find(password), std::string::npos) << file << " holds the password";
  // The registration data, which carries the password, never became the reply the data keeps.
  EXPECT_EQ(Entry(result, ProcedureData::kReplyText).find(password), std::string::npos);
}

TEST_F(Accounts, RegistrationStopsAtARefusedNameOrAddress) {
  struct Case {
    std::string name, mail, why;
  };
  // The lengths sit just outside the accepted range of 3 to 16 characters: "ab" has 2 and the long
  // name 17. The last two cases have a good name, so they get as far as the address.
  const std::vector<Case> cases = {
      {"ab", "", "two characters"},
      {"abcdefghijklmnopq", "", "seventeen characters"},
      {"bad-name", "", "a forbidden character"},
      // The separator of the blob names made from a user name.
      {"bad_name", "", "an underscore"},
      {"Fine" + std::to_string(Procedure::next_procedure_id()), "taken@example.invalid", "an address already used"},
      {"Fine" + std::to_string(Procedure::next_procedure_id() + 1), "not an address", "an invalid address"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> answers = {c.name};
    // An empty address means the name alone is refused. The address entry then never opens, and
    // typing an answer for it would wait in vain.
    if (!c.mail.empty()) answers.push_back(c.mail);
    const ProcResult result =
        RunTyping(ProcFactory::User_RegisterAccount_Proc_NoBrowser(0, {"taken@example.invalid"}, nullptr), answers);
    EXPECT_FALSE(result.ok) << c.why;
    EXPECT_FALSE(Entry(result, ProcFactory::kErrorMessage).empty()) << c.why;
    // The journal is not cleared between the cases, so this holds for all the cases run so far:
    // the refusal comes before any registration is sent.
    EXPECT_FALSE(Sent(Wire::kPathRegistration, Wire::kOpRegister)) << c.why;
  }
  EXPECT_TRUE(RPG::Preferences::get_username().empty());
}

TEST_F(Accounts, RegisteringOnTheSiteFinishesWhenThePlayerComesBack) {
  auto procedure = ProcFactory::User_RegisterAccount_Proc(0, nullptr);
  auto result = std::make_shared<ProcResult>();
  procedure->on_completed = Into(result);
  procedure->run();
  // The code arrives with the procedure's first answer from the server, and the site needs it to
  // tie the registration to this device.
  ASSERT_TRUE(StepUntil([&] { return procedure->data->contains(ProcFactory::kRegistrationCode); }));
  // What the player does on the site's page.
  const std::string code = procedure->data->get<std::string>(ProcFactory::kRegistrationCode).value();
  const std::string name = "Webber" + std::to_string(Procedure::next_procedure_id());
  LocalServices::Get(game_port(), LocalServices::Route(Wire::kPathRegistration),
                     {{S(Wire::kKeyOp), S(Wire::kOpRegister)},
                      {S(Wire::kKeyCode), code},
                      {S(Wire::kKeyPlayer), name},
                      {S(Wire::kKeyEmail), name + "@example.invalid"}});
  // Coming back to the game is what makes the procedure ask for the outcome. It comes after the
  // registration above, so the account already exists by then.
  ApplicationUtilities::onResumed();
  ASSERT_TRUE(StepUntil([&] { return result->done; }));
  EXPECT_TRUE(result->ok);
  // The same typed name is kept twice: in lower case as the user name and unchanged as the display
  // name.
  EXPECT_EQ(RPG::Preferences::get_username(), Ext_Generic::ToLowerInvariant(name));
  EXPECT_EQ(RPG::Preferences::get_displayname(), name);
  EXPECT_TRUE(RUVev::WebServices::token_valid());
}

TEST_F(Accounts, RecoveringAnExistingAccountIntoAnotherSlot) {
  const OnlineWorld::Player hero = Hero();
  // A name already on this device is refused before any log-in.
  auto refused = ProcFactory::User_RecoverAccount_Proc(nullptr, {hero.user});
  // The target slot travels in the procedure's data, so it has to be set before the run.
  refused->data->set(ProcFactory::kAccountSlot, 0);
  // Typed in capitals, the name still matches the one given as already on the device, so a change
  // of case does not get round the check. Only one answer is given because the password entry is
  // never reached.
  const ProcResult twice = RunTyping(refused, {"HERO"});
  EXPECT_FALSE(twice.ok);
  EXPECT_TRUE(twice.data->contains(ProcFactory::kNameAlreadyUsed));
  EXPECT_FALSE(Sent(Wire::kPathAccount, Wire::kOpLogin));

  // Into slot 1: created, switched to, then filled with the server's account; the typed password is
  // upper-cased as the server issued it.
  auto recover = ProcFactory::User_RecoverAccount_Proc(nullptr, {});
  recover->data->set(ProcFactory::kAccountSlot, 1);
  // The answers are the name and then the password. "sample" in small letters must log in and be
  // stored as the hero's password, as checked below.
  const ProcResult result = RunTyping(recover, {"Hero", "sample"});
  ASSERT_TRUE(result.ok) << Entry(result, ProcedureData::kReplyText);
  EXPECT_EQ(RPG::Preferences::get_account_number(), 1);
  EXPECT_EQ(RPG::Preferences::get_username(), hero.user);
  EXPECT_EQ(RPG::Preferences::get_displayname(), hero.display);
  EXPECT_EQ(RPG::Preferences::get_password(), hero.password);
  EXPECT_EQ(Entry(result, ProcedureData::kReplyText), S(Wire::kLoginSuccess)) << "the session token is not kept";
  EXPECT_TRUE(AccountUtilities::ReadSlot(1));
}

TEST_F(Accounts, PasswordResetWithAndWithoutAKnownName) {
  BecomeRegistered(Hero());
  auto reset = ProcFactory::User_passReset_Proc(nullptr);
  // With the name already in the data the procedure asks nothing, so Run is enough and no answers
  // are typed.
  reset->data->set(ProcFactory::kResetUserName, Hero().user);
  EXPECT_TRUE(Run(reset).ok);
  EXPECT_TRUE(Sent(Wire::kPathAccount, Wire::kOpResetPassword));

  // On the site: done once the player is back, with no data.
  auto site = ProcFactory::User_passResetNoUsername_Proc(nullptr);
  auto result = std::make_shared<ProcResult>();
  // Starts as true, so the final check for false shows that the completion really ran and was
  // given no data.
  auto seen_data = std::make_shared<bool>(true);
  site->on_completed = [result, seen_data](bool ok, const std::shared_ptr<ProcedureData>& data) {
    // Whether data came is noted at the time of the call, while the result is filled in on the
    // next update, where StepUntil looks at it. The shared pointers keep both values alive until
    // then.
    Globals::RunOnNextUpdate([result, seen_data, ok, present = data != nullptr] {
      *seen_data = present;
      result->ok = ok;
      result->done = true;
    });
  };
  site->run();
  // Waits until the second step has started, so that the resume reaches a procedure already
  // waiting for the player.
  ASSERT_TRUE(StepUntil([&] { return site->get_started() >= 2; }));
  ApplicationUtilities::onResumed();
  ASSERT_TRUE(StepUntil([&] { return result->done; }));
  EXPECT_TRUE(result->ok);
  EXPECT_FALSE(*seen_data);
}

TEST_F(Accounts, NameAddressAndSupportCodeRules) {
  struct NameCase {
    std::string name;
    bool accepted;
  };
  // Both ends of the length range are tried from either side: 3 and 16 characters pass, 2 and 17
  // do not, and neither does a space or an empty name.
  for (const NameCase& c : std::vector<NameCase>{{"abc", true},
                                                 {"abcdefghijklmnop", true},
                                                 {"ab", false},
                                                 {"abcdefghijklmnopq", false},
                                                 {"two words", false},
                                                 {"", false}}) {
    auto data = std::make_shared<ProcedureData>();
    // Starts as the opposite of the expected answer, so a callback that never runs fails the
    // check. It is read right after the call, as the rule is decided without a request.
    bool ok = !c.accepted;
    AccountUtilities::register_account_callback(c.name, data, [&ok](bool r, const auto&) { ok = r; });
    EXPECT_EQ(ok, c.accepted) << "'" << c.name << "'";
    EXPECT_EQ(data->contains(ProcFactory::kErrorMessage), !c.accepted) << "'" << c.name << "'";
  }
  // Cleaning comes first: the spaces around the address would not belong to a valid one. The bad
  // addresses below are checked without it.
  EXPECT_TRUE(AccountUtilities::IsValidEmail(AccountUtilities::Utils_SanitizeMail("  Ann.Lee@Example.ORG ")));
  for (const char* bad : {"ann", "ann@", "@example.org", "ann@example", "a b@example.org"})
    EXPECT_FALSE(AccountUtilities::IsValidEmail(bad)) << bad;

  const std::string id = RPG::Preferences::get_instance()->installation_id;
  // The code starts with the first four characters of the installation id, so a shorter id would
  // make the pattern below meaningless.
  ASSERT_GE(id.size(), 4u);
  const std::regex code("^" + id.substr(0, 4) + std::string(ProcFactory::kSupportCodeSeparator) + "([0-9]+)$");
  // The number at the end may differ from call to call, so the form and the upper limit of 19 are
  // tried on twenty codes.
  for (int i = 0; i < 20; ++i) {
    std::smatch match;
    const std::string text = AccountUtilities::SupportCode();
    ASSERT_TRUE(std::regex_match(text, match, code)) << text;
    EXPECT_LE(std::stoi(match[1].str()), 19);
  }

  EXPECT_EQ(AccountUtilities::get_MAXUSERS(), 3);
  Scene_Base::developer_mode = true;
  EXPECT_EQ(AccountUtilities::get_MAXUSERS(), 6);
  // The flag is static and would outlive this test, leaving the others with six slots instead of
  // three.
  Scene_Base::developer_mode = false;
}

}  // namespace accounts_test

}  // namespace SocialTest
