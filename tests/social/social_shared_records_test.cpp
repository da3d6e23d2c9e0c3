// The public-record exchange with friends and the mail, against the local game server and the
// storage emulator: a commit uploads once per change and only a confirmed upload counts as sent; a
// friends refresh places the friends' messages as signs holding only message commands and copies
// the shared values, but never from a record that breaks the rules; mail goes to this player, to a
// friend and to everybody, and the mail list adds each server mail once.
//
// The players made here have no usable party record, so this file runs after the ranked battle
// test, whose matchmaking picks the newest players of equal points.
#include <algorithm>
#include <optional>
#include <sstream>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "online/azure_api.h"
#include "online/event_factory.h"
#include "online/game_mailbox.h"
#include "online/net_mail.h"
#include "online/net_public_data.h"
#include "online/proc_factory.h"
#include "online/web_services.h"
#include "online/window_instant_message.h"
#include "online/wire_protocol.h"
#include "social_fixture.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"
#include "util/random.h"

namespace SocialTest {

namespace exchange_test {

using LocalServices::S;

class Exchange : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    if (IsSkipped()) return;
    Globals::game_system = std::make_shared<Game_System>();
    Globals::random = std::make_unique<Random>(7);
    Game_MailBox::set_instance(nullptr);
    exchange = std::make_shared<Net_PublicData>();
  }
  void TearDown() override {
    Game_MailBox::set_instance(nullptr);
    exchange.reset();
    SocialFixture::TearDown();
  }

  // Requests of the server's journal to that path and operation since the last reset.
  int Sent(std::string_view path, std::string_view op) const {
    std::stringstream in(LocalServices::Get(game_port(), "/_control/journal", {}).body);
    int count = 0;
    const std::string route = LocalServices::Route(path);
    for (std::string line; std::getline(in, line);) {
      const std::string target = line.substr(line.find('\t') + 1);
      if (target.starts_with(route) && target.find("op=" + S(op)) != std::string::npos) ++count;
    }
    return count;
  }
  void ClearJournal() const { LocalServices::Post(game_port(), "/_control/reset-journal", {}, {}); }

  // Logs in as the player with the game's own account settings, as a procedure would.
  void Become(const OnlineWorld::Player& player) {
    LogIn(player);
    RPG::Preferences::set_password(player.password);
    RUVev::WebServices::setup_blob(player.user, player.display, 0);
  }
  void Befriend(const OnlineWorld::Player& a, const OnlineWorld::Player& b) {
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
      Become(from);
      bool done = false;
      RUVev::WebServices::AddFriend(to.display, [&done](const std::string&) {
        Globals::RunOnNextUpdate([&done] { done = true; });
      });
      ASSERT_TRUE(StepUntil([&] { return done; }));
    }
  }
  // Uploads `record` as the player's public record.
  void Publish(const OnlineWorld::Player& player, const PublicData& record) {
    Become(player);
    RPG::FileTools::Saves->writeToFile("upload.pub", record);
    bool done = false;
    RUVev::WebServices::SendPublicBlob(*RPG::FileTools::Saves, "upload.pub", [&done](const std::string& reply) {
      EXPECT_EQ(reply, S(Wire::kSuccess));
      Globals::RunOnNextUpdate([&done] { done = true; });
    });
    ASSERT_TRUE(StepUntil([&] { return done; }));
  }
  static bool Exists(const char* file) { return RPG::FileTools::Saves->FileExists(file); }
  // Commits and steps until the commit is over; whether the server holds the record.
  bool Commit() {
    auto result = std::make_shared<std::optional<bool>>();
    exchange->commit([result](bool sent) { Globals::RunOnNextUpdate([result, sent] { *result = sent; }); });
    EXPECT_TRUE(StepUntil([&] { return result->has_value(); }));
    return result->value_or(false);
  }

  std::shared_ptr<Net_PublicData> exchange;
};

TEST_F(Exchange, ACommitUploadsOncePerChangeAndOnlyAConfirmedUploadCountsAsSent) {
  Become(OnlineWorld::NewPlayer(game_port(), "Owner"));
  ClearJournal();
  EXPECT_TRUE(Commit());
  EXPECT_TRUE(Exists(Net_PublicData::kSentFile));
  EXPECT_EQ(Sent(Wire::kPathSocial, Wire::kOpPublicGameData), 1);

  // Nothing changed: the digests match and nothing is sent.
  EXPECT_TRUE(Commit());
  EXPECT_FALSE(Exists(Net_PublicData::kUploadFile));
  EXPECT_EQ(Sent(Wire::kPathSocial, Wire::kOpPublicGameData), 1);

  // A published value changed, but the storage cannot be reached: the record is not marked sent
  // and its summary is not sent.
  Globals::game_variables->set_Item(Net_PublicData::published_variables[0], 7);
  const auto sent_before = Net_PublicData::getMd5(*RPG::FileTools::Saves, Net_PublicData::kSentFile);
  Azure::AzureApi::SetEndpoint("http://127.0.0.1:1/" + std::string(Wire::kLocalStorageAccount),
                               std::string(Wire::kLocalStorageAccount));
  EXPECT_FALSE(Commit());
  EXPECT_EQ(Net_PublicData::getMd5(*RPG::FileTools::Saves, Net_PublicData::kSentFile), sent_before);
  EXPECT_EQ(Sent(Wire::kPathSocial, Wire::kOpPublicGameData), 1);

  // With the storage back, the next commit sends the change.
  Azure::AzureApi::SetEndpoint(
      "http://127.0.0.1:" + std::to_string(blob_port()) + "/" + std::string(Wire::kLocalStorageAccount),
      std::string(Wire::kLocalStorageAccount));
  EXPECT_TRUE(Commit());
  EXPECT_NE(Net_PublicData::getMd5(*RPG::FileTools::Saves, Net_PublicData::kSentFile), sent_before);
  EXPECT_EQ(Sent(Wire::kPathSocial, Wire::kOpPublicGameData), 2);
}

TEST_F(Exchange, AFriendsRefreshPlacesOnlyMessageSignsAndCopiesSharedValuesFromFairRecords) {
  const OnlineWorld::Player me = OnlineWorld::NewPlayer(game_port(), "Seeker");
  const OnlineWorld::Player fair = OnlineWorld::NewPlayer(game_port(), "Fair");
  const OnlineWorld::Player cheat = OnlineWorld::NewPlayer(game_port(), "Cheat");
  Befriend(me, fair);
  Befriend(me, cheat);

  PublicData fair_record;
  fair_record.messages = {{"Watch out\\c[2]!", 3, 4, 1, -1}, {"Treasure below", 7, 8, 2, -1}};
  for (size_t i = 0; i < Net_PublicData::published_variables.size(); ++i)
    fair_record.shared_variables.emplace_back(Net_PublicData::published_variables[i], 100 + static_cast<int>(i));
  Publish(fair, fair_record);
  PublicData cheat_record = fair_record;
  cheat_record.messages = {{"Free gold here", 5, 5, 1, -1}};
  for (auto& pair : cheat_record.shared_variables) pair.second = 999;
  cheat_record.actors.resize(PublicData::kActorCount);
  cheat_record.actors[0].level = 100000;  // beyond any level the game has
  Publish(cheat, cheat_record);

  Become(me);
  bool refreshed = false;
  exchange->refresh_net_data([&refreshed] { refreshed = true; });
  ASSERT_TRUE(StepUntil([&] { return refreshed; }));

  ASSERT_EQ(exchange->friends_data.size(), 2u);
  EXPECT_TRUE(exchange->friends_data.at(cheat.display).get_cheater());
  // One sign per fair message, on its own map, holding exactly the factory's message commands.
  for (const Net_Message& message : fair_record.messages) {
    const std::vector<RPG::Event>& events = Globals::game_system->get_events(message.map_id);
    ASSERT_EQ(events.size(), 1u) << "map " << message.map_id;
    const RPG::Event expected = Factories::EventFactory::CreateNetMessage(
        Ext_Generic::Format(Vocab::net_message_sign_format, {fair.display, message.text}), message.x, message.y);
    ASSERT_EQ(events[0].pages.size(), expected.pages.size());
    const auto& list = events[0].pages[0].list;
    const auto& wanted = expected.pages[0].list;
    ASSERT_EQ(list.size(), wanted.size());
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].code, wanted[i].code) << i;
      EXPECT_EQ(list[i].string_params, wanted[i].string_params) << i;
      EXPECT_EQ(list[i].int_params, wanted[i].int_params) << i;
    }
    EXPECT_EQ(events[0].x, message.x);
    EXPECT_EQ(events[0].y, message.y);
  }
  // Every shared value comes from the fair record, into the local variable it maps to.
  for (size_t i = 0; i < Net_PublicData::received_variables.size(); ++i)
    EXPECT_EQ(Variable(Net_PublicData::received_variables[i]), 100 + static_cast<int>(i)) << i;

  // A second refresh replaces the signs rather than adding to them.
  refreshed = false;
  exchange->refresh_net_data([&refreshed] { refreshed = true; });
  ASSERT_TRUE(StepUntil([&] { return refreshed; }));
  EXPECT_EQ(Globals::game_system->get_events(1).size(), 1u);
}

TEST_F(Exchange, MailGoesToThisPlayerAFriendAndEverybodyAndTheListAddsEachMailOnce) {
  const OnlineWorld::Player writer = OnlineWorld::NewPlayer(game_port(), "Writer");
  const OnlineWorld::Player reader = OnlineWorld::NewPlayer(game_port(), "Reader");
  Become(writer);
  Game_MailBox& box = Game_MailBox::get_instance();

  // To this player: straight into the mailbox, nothing sent.
  box.SendMail(Net_Mail(Net_Mail::kSelfRecipient, writer.display, "A note to self"), nullptr);
  ASSERT_EQ(box.mails.size(), 1u);

  int replies = 0;
  const auto count = [&replies](const std::string& reply) {
    EXPECT_TRUE(reply.starts_with(Wire::kSuccess)) << reply;
    Globals::RunOnNextUpdate([&replies] { ++replies; });
  };
  box.SendMail(Net_Mail(reader.display, writer.display, "Meet me; at noon"), count);
  box.SendMail(Net_Mail(Net_Mail::kBroadcastRecipient, writer.display, "Hello everybody"), count);
  Net_Mail instant(reader.display, writer.display, "Look up!");
  instant.kind = Net_Mail::kInstantKind;
  box.SendMail(instant, count);
  ASSERT_TRUE(StepUntil([&] { return replies == 3; }));

  Become(reader);
  Game_MailBox::set_instance(nullptr);
  Game_MailBox& inbox = Game_MailBox::get_instance();
  const ProcResult list = Run(ProcFactory::Messages_List_Proc(nullptr));
  EXPECT_TRUE(list.ok) << "the list step reports its end";
  // The friend's mail (its transport escape undone) and the broadcast; the instant mail only shows
  // in the banner, which the frame loop counts down.
  ASSERT_EQ(inbox.mails.size(), 2u);
  const auto held = [&inbox](const std::string& text) {
    return std::any_of(inbox.mails.begin(), inbox.mails.end(), [&](const Net_Mail& m) { return m.textCode == text; });
  };
  EXPECT_TRUE(held("Hello everybody"));
  EXPECT_TRUE(held("Meet me; at noon"));
  for (const Net_Mail& mail : inbox.mails) {
    EXPECT_EQ(mail.sender, writer.display);
    EXPECT_GT(mail.server_id, 0);
  }
  EXPECT_EQ(Variable(Game_MailBox::kUnreadVariable), 2);
  ASSERT_NE(Game_MailBox::instant_window(), nullptr);
  EXPECT_EQ(Game_MailBox::instant_window()->text(), "Look up!");
  EXPECT_TRUE(Game_MailBox::instant_window()->visible);
  EXPECT_GT(Game_MailBox::instant_window()->remaining(), Window_InstantMessage::kDuration - 10);

  // The same list again (from the start) adds nothing and keeps the newest date.
  const int64_t newest = inbox.newest_date;
  EXPECT_GT(newest, 0);
  inbox.newest_date = 0;
  auto again = ProcFactory::Messages_List_Proc(nullptr);
  inbox.newest_date = newest;
  EXPECT_TRUE(Run(again).ok);
  EXPECT_EQ(inbox.mails.size(), 2u);
  EXPECT_EQ(inbox.newest_date, newest);

  // Deleting a server mail removes it on the server too.
  ClearJournal();
  inbox.DelMail(inbox.mails[1]);
  EXPECT_TRUE(StepUntil([&] { return Sent(Wire::kPathMail, Wire::kOpMailRemove) == 1; }));
  EXPECT_EQ(Variable(Game_MailBox::kUnreadVariable), 1);
}

}  // namespace exchange_test

}  // namespace SocialTest
