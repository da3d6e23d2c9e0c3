// Mails of the game put into the player's mailbox by a script line, the mailbox's saved record,
// and its save section.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/account_preferences.h"
#include "data/preferences.h"
#include "map/game_interpreter.h"
#include "map/game_message.h"
#include "map/script_keywords.h"
#include "online/game_mailbox.h"
#include "online/net_mail.h"
#include "online/wire_protocol.h"
#include "state/game_patches.h"
#include "state/game_variables.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/local_dictionary.h"
#include "util/memory_stream.h"
#include "util/random.h"
#include "../arena/arena_test_support.h"
#include "online/window_instant_message.h"
#include "util/file_manager_storage_folder.h"

namespace {

// The same id goes to write_specific and version_specific_reading, so the bytes written are read
// back as the same save section.
constexpr int32_t kMailboxSection = 2330;

// Gives every test its own generator, variables, texts and display name. These are globals, as is
// the mailbox, and what one test left in them would otherwise be seen by the next.
class MailboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Globals::random = std::make_unique<Random>(5);
    Globals::game_variables = std::make_shared<Game_Variables>();
    auto texts = std::make_shared<Common::LocalDictionary>();
    // The tests below find the first entry as the mail's title and the last as its body. With the
    // skip marker and an empty string between them the subject stays at kDefaultSubject.
    texts->insert_or_assign("welcome", {"Welcome!", Net_Mail::kSkipMarker, "", "Dear {0}, see {1}."});
    Globals::data_dictionary = texts;
    RPG::Preferences::set_displayname("Hero");
  }
  void TearDown() override {
    // Once the instance is dropped, the next call of box() starts with an empty mailbox.
    Game_MailBox::set_instance(nullptr);
    Game_MailBox::ResetBanner();
    RPG::Preferences::set_instance(nullptr);
    Globals::data_dictionary.reset();
    Globals::game_variables.reset();
    Globals::random.reset();
  }

  // The instance is asked for anew on each call, because set_instance puts another object behind
  // it and a kept reference would go stale.
  static Game_MailBox& box() { return Game_MailBox::get_instance(); }
  static int32_t unread_variable() { return Globals::game_variables->get_Item(Game_MailBox::kUnreadVariable); }

  // No blank is put between the keyword and the arguments, so the two must fit together as they
  // stand.
  static std::string MailLine(const std::string& arguments) { return std::string(ScriptKeywords::kMail) + arguments; }

  // A mailbox record read back from its written bytes.
  static Game_MailBox ReadBack(std::vector<uint8_t> bytes) {
    // The reader works on this stream, so the stream has to be declared first and live as long as
    // the reader.
    Common::MemoryStream stream(std::move(bytes));
    Common::BinaryReader reader(stream);
    Game_MailBox read;
    read.binary_read(reader);
    return read;
  }
  static std::vector<uint8_t> Bytes(const Game_MailBox& mailbox) {
    Common::MemoryStream stream;
    Common::BinaryWriter writer(stream);
    mailbox.binary_write(writer);
    return stream.ToArray();
  }

  // As a member it is constructed before SetUp runs, so at that point the globals above are not
  // filled yet.
  Game_Interpreter interpreter;
};

TEST_F(MailboxTest, AScriptMailArrivesFirstAndUnread) {
  interpreter.send_message(MailLine("Elder welcome"));
  ASSERT_EQ(box().mails.size(), 1u);
  // This refers to the mail at the front, so it is used up before the next send_message puts
  // another mail there.
  const Net_Mail& mail = box().mails[0];
  EXPECT_EQ(mail.sender, "Elder");
  EXPECT_EQ(mail.textCode, "welcome");
  EXPECT_EQ(mail.title, "Welcome!");
  EXPECT_EQ(mail.subject, Net_Mail::kDefaultSubject);
  EXPECT_EQ(mail.recipient_name, "Hero");
  // The default parameters do not fill the text: it is shown as it stands.
  EXPECT_EQ(mail.body, "Dear {0}, see {1}.");
  EXPECT_EQ(unread_variable(), 1);

  // A code without texts keeps its localised fields empty.
  interpreter.send_message(MailLine("Child  pebbles and more"));
  // The double blank does not produce an empty code, and "and more" stays out of it: the code is
  // "pebbles". The new mail takes index 0 and pushes the first one to index 1.
  ASSERT_EQ(box().mails.size(), 2u);
  EXPECT_EQ(box().mails[0].textCode, "pebbles");
  EXPECT_EQ(box().mails[0].title, "");
  EXPECT_NE(box().mails[0].local_id, box().mails[1].local_id);
  EXPECT_EQ(unread_variable(), 2);

  // A line with a sender but no text code is rejected before a mail is stored, so the count stays
  // at two.
  EXPECT_THROW(interpreter.send_message(MailLine("Elder")), Game_Interpreter::ContentError);
  EXPECT_EQ(box().mails.size(), 2u);
}

TEST_F(MailboxTest, WithoutADisplayNameAMailForAnotherPlayerFailsThroughItsCallback) {
  // Takes back the name "Hero" from SetUp, since the missing name is what must make the sending
  // fail.
  RPG::Preferences::set_displayname("");
  Net_Mail mail;
  mail.recipient = "a friend";
  std::string reply;
  // The reply is examined right after the call, so for this failure the callback has to run before
  // SendMail returns.
  box().SendMail(mail, [&](const std::string& text) { reply = text; });
  EXPECT_TRUE(reply.starts_with(Wire::kFailure)) << reply;
  EXPECT_TRUE(box().mails.empty());
  EXPECT_EQ(unread_variable(), 0);
}

TEST_F(MailboxTest, TheRecordKeepsMailsAndTheirReadFlags) {
  Game_MailBox mailbox;
  mailbox.newest_date = 1700000000;
  Net_Mail first;
  first.sender = "Elder";
  first.textCode = "welcome";
  // The comma separates the parameters: "Hero" fills {0} and "the inn" fills {1} of the welcome
  // text, which gives the body expected below.
  first.parameters = "Hero,the inn";
  first.server_id = 12;
  first.date = 1690000000;
  first.kind = 3;
  Net_Mail second;
  second.textCode = "typed text";
  second.recipient = "a friend";
  // The list takes copies, so the read flag is set on the mailbox's own mail and not on the local
  // one.
  mailbox.mails = {first, second};
  mailbox.mails[1].read = true;

  const Game_MailBox read = ReadBack(Bytes(mailbox));
  EXPECT_EQ(read.newest_date, 1700000000);
  ASSERT_EQ(read.mails.size(), 2u);
  const Net_Mail& mail = read.mails[0];
  // The first mail was given no recipient, so this shows the default surviving the trip through
  // the bytes.
  EXPECT_EQ(mail.recipient, Net_Mail::kSelfRecipient);
  EXPECT_EQ(mail.sender, "Elder");
  EXPECT_EQ(mail.parameters, "Hero,the inn");
  EXPECT_EQ(mail.server_id, 12);
  EXPECT_EQ(mail.date, 1690000000);
  EXPECT_EQ(mail.kind, 3);
  EXPECT_FALSE(mail.read);
  // The localised fields are filled again on reading.
  EXPECT_EQ(mail.body, "Dear Hero, see the inn.");
  EXPECT_EQ(read.mails[1].recipient, "a friend");
  EXPECT_TRUE(read.mails[1].read);
}

TEST_F(MailboxTest, ADamagedRecordLeavesAnEmptyMailbox) {
  Game_MailBox mailbox;
  mailbox.newest_date = 44;
  mailbox.mails.resize(2);
  std::vector<uint8_t> bytes = Bytes(mailbox);
  // Without its last three bytes the record ends too early. Reading must neither throw nor keep
  // the part that was still whole, so even the date 44 comes back as 0.
  bytes.resize(bytes.size() - 3);
  const Game_MailBox read = ReadBack(bytes);
  EXPECT_TRUE(read.mails.empty());
  EXPECT_EQ(read.newest_date, 0);
}

TEST_F(MailboxTest, AtMostAThousandMailsAreRead) {
  Game_MailBox mailbox;
  // One mail more than the limit goes in. The count is taken after writing and reading, so it
  // holds whichever of the two leaves out the surplus.
  mailbox.mails.resize(Game_MailBox::kMaxStoredMails + 1);
  EXPECT_EQ(ReadBack(Bytes(mailbox)).mails.size(), static_cast<size_t>(Game_MailBox::kMaxStoredMails));
}

TEST_F(MailboxTest, TheSaveSectionReplacesTheMailbox) {
  interpreter.send_message(MailLine("Elder welcome"));
  Game_patches patches;
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  // The section is written from the current mailbox, which holds the one mail sent above.
  patches.write_specific(kMailboxSection, writer);
  // Bytes of the next section follow; the mailbox reads only its own.
  const int32_t length = static_cast<int32_t>(stream.Length());
  // The length was taken before this number, so it covers the mailbox section alone.
  writer.WriteInt32(2590);
  // With the old mailbox gone, a mail found after the reading can only come from the stream.
  Game_MailBox::set_instance(nullptr);
  ASSERT_TRUE(box().mails.empty());

  // Writing left the position at the end, so the stream is wound back before it is read.
  stream.SetPosition(0);
  Common::BinaryReader reader(stream);
  patches.version_specific_reading(kMailboxSection, reader, length);
  ASSERT_EQ(box().mails.size(), 1u);
  EXPECT_EQ(box().mails[0].sender, "Elder");
  // The position stops just before the extra number, where a following section would begin.
  EXPECT_EQ(stream.Position(), length);
}

TEST_F(MailboxTest, AServerLineGivesAMailAndParametersThatDoNotFitLeaveTheTextRawAndLogged) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "mailbox-log";
  std::filesystem::create_directories(folder);
  FileManager_StorageFolder storage(folder.string(), false);
  arena_test::LinesLog log(storage, "mail.log");
  // The mailbox is handed the address of a local object, so it must be told to let go of it before
  // the test ends.
  Game_MailBox::set_log(&log);
  struct LineCase {
    std::string line;
    bool gives_mail;
    int64_t server_id;
    std::string text_code, body;
    int32_t kind;
  };
  // Fields are separated by semicolons: the id comes first, the text code third, the parameters
  // fourth and the kind sixth. The second line has one parameter for a text that wants two, so its
  // body stays raw. In the third, "x" is no number and gives id 0, and {sc} stands for a semicolon
  // inside a field. The fourth ends after the text code and takes defaults for the rest, while the
  // fifth lacks the code and gives no mail.
  const std::vector<LineCase> cases = {
      {"41;Elder;welcome;Hero,the inn;1700000000;0", true, 41, "welcome", "Dear Hero, see the inn.", 0},
      {"42;Elder;welcome;Hero;1700000000;0", true, 42, "welcome", "Dear {0}, see {1}.", 0},
      {"x;Ann;See you{sc} soon;;1700000001;10", true, 0, "See you; soon", "", 10},
      {"43;Ann;hello", true, 43, "hello", "", 0},
      {"44;Ann", false, 0, "", "", 0},
  };
  for (const LineCase& c : cases) {
    const std::optional<Net_Mail> mail = Net_Mail::FromLine(c.line);
    // Stops the test on a mismatch, so that the checks below look only into a mail that exists.
    ASSERT_EQ(mail.has_value(), c.gives_mail) << c.line;
    if (!mail) continue;
    EXPECT_EQ(mail->server_id, c.server_id) << c.line;
    EXPECT_EQ(mail->textCode, c.text_code) << c.line;
    EXPECT_EQ(mail->body, c.body) << c.line;
    EXPECT_EQ(mail->kind, c.kind) << c.line;
  }
  // Only the mail whose parameters do not fit was logged.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("welcome"), std::string::npos);
  Game_MailBox::set_log(nullptr);
}

TEST_F(MailboxTest, AListAddsNewMailsNewestFirstOnceAndShowsInstantOnesInTheBanner) {
  // The third entry is of kind 10 and goes to the banner instead of the list, yet its date 300
  // still becomes the newest date.
  const std::string list = "SUCCESS:mail[[7;Ann;first;;100;0]][[8;Bob;second;;200;0]][[9;Cy;Look up!;;300;10]]";
  box().apply_messages_list(list);
  ASSERT_EQ(box().mails.size(), 2u);
  EXPECT_EQ(box().mails[0].textCode, "second");
  EXPECT_EQ(box().mails[1].textCode, "first");
  EXPECT_EQ(box().newest_date, 300);
  EXPECT_EQ(unread_variable(), 2);
  ASSERT_NE(Game_MailBox::instant_window(), nullptr);
  EXPECT_EQ(Game_MailBox::instant_window()->text(), "Look up!");

  // A repeated mail adds nothing and keeps the date; a line without its fields is skipped.
  box().apply_messages_list("SUCCESS:mail[[8;Bob;second;;250;0]][[bad]]");
  // Mail 8 counts as known although its date is now 250 instead of 200, and the newest date does
  // not fall back from 300 to 250.
  EXPECT_EQ(box().mails.size(), 2u);
  EXPECT_EQ(box().newest_date, 300);
}

TEST_F(MailboxTest, ReadingShowsTheBodyLinesAndDeletingTheLastUnreadClearsTheCount) {
  // Reading a mail shows it through the global message object, which SetUp does not create.
  Globals::game_message = std::make_shared<Game_Message>();
  Net_Mail typed;
  typed.textCode = "typed words";
  Net_Mail lines;
  // The body holds both kinds of line break: a backslash followed by the letter n, and a real
  // newline character.
  lines.body = "one\\ntwo\nthree";
  box().AddMail(typed);
  box().AddMail(lines);
  ASSERT_EQ(unread_variable(), 2);

  box().readMail(box().mails[0]);
  box().readMail(box().mails[1]);
  EXPECT_EQ(unread_variable(), 0);
  EXPECT_EQ(Globals::game_message->position, 1);

  // Setting the flag directly leaves the variable at 0 although one mail is unread again. After
  // the deletion only a read mail remains, so the count must still come out as 0 and not one
  // lower.
  box().mails[0].read = false;
  box().DelMail(box().mails[0]);
  EXPECT_EQ(box().mails.size(), 1u);
  EXPECT_EQ(unread_variable(), 0);
  Globals::game_message.reset();
}

TEST_F(MailboxTest, ABannerTextSlidesOnlyPastFiftySixCharacters) {
  Window_InstantMessage banner;
  // Both sides of the limit are tried: 56 characters stand still and 57 slide.
  banner.set_text(std::string(56, 'a'), 1);
  EXPECT_FALSE(banner.scrolls());
  banner.set_text(std::string(57, 'a'), 1);
  EXPECT_TRUE(banner.scrolls());
  // The banner is still visible after exactly kDuration updates and disappears with the next one.
  for (int i = 0; i < Window_InstantMessage::kDuration; ++i) banner.Update();
  EXPECT_TRUE(banner.visible);
  banner.Update();
  EXPECT_FALSE(banner.visible);
}

}  // namespace

// Mail arrives in the background, also during a ranked battle whose recording replays the game's
// generator: a mail list leaves that generator's sequence as it was.
TEST_F(MailboxTest, MailFromTheServerLeavesTheGamesRandomSequenceAlone) {
  // Has the same seed as the generator made in SetUp, so the two run in step unless something
  // draws from the global one.
  Random expected(5);
  std::string reply(Wire::kMailPrefix);
  // The first round appends "[[1;Aria;hello;;101;1]]"; ids and dates both rise, so all three count
  // as new mails.
  for (int i = 1; i <= 3; ++i) reply += "[[" + std::to_string(i) + ";Aria;hello;;" + std::to_string(100 + i) + ";1]]";
  box().apply_messages_list(reply);
  ASSERT_EQ(box().mails.size(), 3u);
  // The mails still need distinct local ids, which therefore have to come from a source other than
  // the game's generator.
  EXPECT_NE(box().mails[0].local_id, box().mails[1].local_id);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Globals::random->Next(), expected.Next()) << i;
}
