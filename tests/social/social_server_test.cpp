// The social client and its procedures against the seeded local game server and the storage
// emulator: live replies parse, every procedure reaches its operation, and the ranked battle runs
// from the three proposed opponents to the battle start and the result upload.
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/globals.h"
#include "app/vocab.h"
#include "arena/game_battle_recording.h"
#include "arena/opponent_records.h"
#include "battle_ui/scene_battle.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "map/game_message.h"
#include "online/proc_factory.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "social_fixture.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "ui/messages_manager.h"
#include "util/file_manager.h"

namespace SocialTest {

namespace server_test {

using LocalServices::S;
using C = FriendConnection;

// The requests the server took since the last reset: method, target with its query, and body.
struct Request {
  std::string method, target, body;
};

class SocialServer : public SocialFixture {
 protected:
  std::vector<Request> Journal() const {
    std::vector<Request> requests;
    std::stringstream in(LocalServices::Get(game_port(), "/_control/journal", {}).body);
    for (std::string line; std::getline(in, line);) {
      std::stringstream fields(line);
      Request request;
      std::getline(fields, request.method, '\t');
      std::getline(fields, request.target, '\t');
      std::getline(fields, request.body, '\t');
      requests.push_back(request);
    }
    return requests;
  }
  void ClearJournal() const { LocalServices::Post(game_port(), "/_control/reset-journal", {}, {}); }
  // Whether a request of the journal went to that path with that operation.
  bool Sent(std::string_view path, std::string_view op) const {
    const std::string route = LocalServices::Route(path);
    for (const Request& request : Journal()) {
      if (request.target.starts_with(route) && request.target.find("op=" + S(op)) != std::string::npos) return true;
    }
    return false;
  }

  // A new registered player with a public record (a copy of a sample player's), logged in.
  static std::string SampleRecord(const std::string& name) {
    return std::string(RPG_BINARY_DIR) + "/content/public_records/" + name + ".pub";
  }
  static size_t TableSize() {
    std::lock_guard<std::mutex> guard(OpponentRecords::lock());
    return OpponentRecords::downloaded().size();
  }
  static bool InTable(const std::string& name) {
    std::lock_guard<std::mutex> guard(OpponentRecords::lock());
    return OpponentRecords::downloaded().contains(name);
  }
  // Adds a friend request through the web client as the logged-in player.
  void AskFriend(const std::string& name) {
    bool done = false;
    RUVev::WebServices::AddFriend(name, [&done](const std::string& reply) {
      EXPECT_TRUE(reply.starts_with(Wire::kSuccess)) << reply;
      Globals::RunOnNextUpdate([&done] { done = true; });
    });
    ASSERT_TRUE(StepUntil([&] { return done; }));
  }
};

TEST_F(SocialServer, FriendsListIsAppliedOnTheGameThreadBeforeTheCompletion) {
  const OnlineWorld::Player hero = Hero();
  const ProcResult result = Run(ProcFactory::Friends_Total_List_Proc(nullptr), &hero);
  ASSERT_TRUE(result.ok) << result.data->get<std::string>(ProcedureData::kReplyText).value_or("");
  // The seeded hero: two friends, one request sent, one received; the blocked links do not show.
  std::vector<std::pair<std::string, C::ConnectionType>> seen;
  for (const C& entry : SocialUtilities::friend_list) seen.emplace_back(entry.name, entry.type);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, C::ConnectionType>>{
                      {"Aria", C::Friend}, {"Bram", C::Friend}, {"Cora", C::Sent}, {"Dain", C::Received}}));
  EXPECT_EQ(Variable(SocialUtilities::kFriendCountVariable), 2);
  EXPECT_EQ(result.friends_seen, 4u);
}

TEST_F(SocialServer, EveryFriendProcedureReachesItsOperation) {
  const OnlineWorld::Player a = NewPlayerWithRecord("Asker");
  const OnlineWorld::Player b = NewPlayerWithRecord("Answer");
  struct Step {
    const char* what;
    const OnlineWorld::Player* asker;  // sends a request first, when set
    const OnlineWorld::Player* as;
    std::function<std::shared_ptr<Procedure>()> make;
    std::string_view op;
  };
  const std::vector<Step> steps = {
      {"decline", &a, &b, [&] { return ProcFactory::Friends_declina_Proc(a.display, nullptr); },
       Wire::kOpFriendDecline},
      {"accept", &a, &b, [&] { return ProcFactory::Friends_Accetta_Proc(a.display, nullptr); },
       Wire::kOpFriendAccept},
      {"remove", nullptr, &b, [&] { return ProcFactory::Friends_Remove_Proc(a.display, nullptr); },
       Wire::kOpFriendRemove},
      {"withdraw", &a, &a, [&] { return ProcFactory::Friends_DeleteRequest_Proc(b.display, nullptr); },
       Wire::kOpFriendDeleteRequest},
      {"block", nullptr, &b, [&] { return ProcFactory::User_refuseAndLockInReq_Proc(a.display, nullptr); },
       Wire::kOpFriendRefuseLock},
  };
  for (const Step& step : steps) {
    if (step.asker) {
      LogIn(*step.asker);
      AskFriend(b.display);
    }
    // The local list holds the entry the action removes.
    SocialUtilities::friend_list = {{a.display, C::Received, 1}, {a.display, C::Friend, 1}};
    ClearJournal();
    const ProcResult result = Run(step.make(), step.as);
    EXPECT_TRUE(result.ok) << step.what << ": "
                           << result.data->get<std::string>(ProcedureData::kReplyText).value_or("");
    EXPECT_TRUE(Sent(Wire::kPathFriends, step.op)) << step.what;
  }
  // Accepting and declining took the received request out, removing took the friend out.
  EXPECT_TRUE(SocialUtilities::friend_list.size() == 2u);
  // The unblock step after the name entry.
  auto unblock = std::make_shared<Procedure>("unblock");
  unblock->data->set(ProcFactory::kFriendName, a.display);
  unblock->add_step(&ProcFactory::User_Ping, Procedure::NodeType::none)
      .add_step(&ProcFactory::User_Login, Procedure::NodeType::login)
      .add_step(&ProcFactory::Friends_UnlockUser, Procedure::NodeType::none);
  EXPECT_TRUE(Run(unblock, &b).ok);
}

TEST_F(SocialServer, FeedbackPagesLikesAndNewEntries) {
  const OnlineWorld::Player hero = Hero();
  ClearJournal();
  // Page 1 of ten entries; the operation takes the two numbers the other way round.
  const ProcResult page = Run(ProcFactory::FeedBack_List_Proc(1, 10, nullptr), &hero);
  ASSERT_TRUE(page.ok);
  bool ordered = false;
  for (const Request& request : Journal()) {
    const size_t first = request.target.find(S(Wire::kKeyListFirst) + "=1");
    const size_t second = request.target.find(S(Wire::kKeyListSecond) + "=10");
    if (first != std::string::npos && second != std::string::npos && first < second) ordered = true;
  }
  EXPECT_TRUE(ordered);
  ASSERT_EQ(SocialUtilities::feedback_list.size(), 10u);
  EXPECT_TRUE(SocialUtilities::feedback_list[0].text.starts_with("Sample feedback"));
  // The list grows page by page.
  ASSERT_TRUE(Run(ProcFactory::FeedBack_List_Proc(2, 10, nullptr), &hero).ok);
  EXPECT_GT(SocialUtilities::feedback_list.size(), 10u);

  EXPECT_TRUE(Run(ProcFactory::Feedback_Like_Proc(SocialUtilities::feedback_list[0].id, 2760, nullptr), &hero).ok);
  EXPECT_FALSE(Run(ProcFactory::Feedback_Like_Proc(999999, 2760, nullptr), &hero).ok);

  auto fresh = std::make_shared<Procedure>("feedback");
  fresh->data->set(ProcFactory::kFeedbackText, std::string("A brand new idea for the arena"));
  fresh->data->set(ProcFactory::kGameVersion, 2760);
  fresh->add_step(&ProcFactory::User_Ping, Procedure::NodeType::none)
      .add_step(&ProcFactory::User_Login, Procedure::NodeType::login)
      .add_step(&ProcFactory::Feedback_send, Procedure::NodeType::none);
  ClearJournal();
  EXPECT_TRUE(Run(fresh, &hero).ok);
  EXPECT_TRUE(Sent(Wire::kPathFeedback, Wire::kOpFeedbackNew));
}

TEST_F(SocialServer, FriendMessageReachesTheRecipientsMailList) {
  const OnlineWorld::Player a = NewPlayerWithRecord("Writer");
  const OnlineWorld::Player b = NewPlayerWithRecord("Reader");
  auto send = std::make_shared<Procedure>("message");
  send->data->set(ProcFactory::kFriendName, b.display);
  send->add_step(&ProcFactory::User_Ping, Procedure::NodeType::none)
      .add_step(&ProcFactory::User_Login, Procedure::NodeType::login)
      .add_step(
          [](const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
            SocialUtilities::AcceptMessageText(std::string("See you; in the arena"), data, done);
          },
          Procedure::NodeType::none)
      .add_step(&ProcFactory::sendFriend, Procedure::NodeType::none);
  ASSERT_TRUE(Run(send, &a).ok);

  const ProcResult list = Run(ProcFactory::Messages_List_Proc(nullptr), &b);
  ASSERT_TRUE(list.ok);
  const std::string reply = list.data->get<std::string>(ProcedureData::kReplyText).value_or("");
  EXPECT_TRUE(reply.starts_with(Wire::kMailPrefix)) << reply;
  EXPECT_NE(reply.find("See you" + S(Wire::kMailEscape) + " in the arena"), std::string::npos) << reply;
  EXPECT_NE(reply.find(a.display), std::string::npos);
}

TEST_F(SocialServer, PublicRecordsFillTheOpponentTable) {
  LogIn(Hero());
  // Matchmaking: a missing record leaves a gap, the procedure still succeeds.
  const std::vector<std::string> names = {"Aria", "Nobody", "Bram"};
  const ProcResult three = Run(ProcFactory::PublicData_GetBlobForNotFriend_Proc(names, nullptr));
  EXPECT_TRUE(three.ok);
  EXPECT_EQ(TableSize(), 2u);
  EXPECT_TRUE(InTable("Aria"));
  EXPECT_TRUE(InTable("Bram"));

  // One challenger replaces the table; an unknown one fails and leaves it as it was.
  EXPECT_TRUE(Run(ProcFactory::PublicData_GetBlobForNotFriend_Proc(std::string("Cora"), nullptr)).ok);
  EXPECT_EQ(TableSize(), 1u);
  EXPECT_TRUE(InTable("Cora"));
  EXPECT_FALSE(Run(ProcFactory::PublicData_GetBlobForNotFriend_Proc(std::string("Nobody"), nullptr)).ok);
  EXPECT_EQ(TableSize(), 1u);

  // A plain download keeps the file and leaves the table alone.
  const ProcResult plain = Run(ProcFactory::PublicData_GetBlob_Proc("Dain", nullptr));
  EXPECT_TRUE(plain.ok);
  EXPECT_TRUE(RPG::FileTools::Saves->FileExists(RUVev::WebServices::LocalPublicFile("Dain")));
  EXPECT_EQ(TableSize(), 1u);
}

TEST_F(SocialServer, ChallengerReplyWithTextAfterTheSuccessPrefixIsNotProcessed) {
  // The download step's reply is set by hand: only the exact success text reads the record.
  std::ifstream in(SampleRecord("Aria"), std::ios::binary);
  std::ofstream(saves_dir + "/" + RUVev::WebServices::LocalPublicFile("Aria"), std::ios::binary) << in.rdbuf();
  for (const auto& [reply, stored] : std::vector<std::pair<std::string, bool>>{
           {S(Wire::kSuccess) + "more", false}, {S(Wire::kFailure), false}, {S(Wire::kSuccess), true}}) {
    auto data = std::make_shared<ProcedureData>();
    data->set(ProcFactory::kPublicUser, std::string("Aria"));
    data->set(ProcedureData::kReplyText, reply);
    std::optional<bool> ok;
    ProcFactory::PublicData_processForBattle(data, [&](bool result, const auto&) { ok = result; });
    EXPECT_EQ(ok, stored) << reply;
    EXPECT_EQ(InTable("Aria"), stored) << reply;
  }
}

TEST_F(SocialServer, PingsAndAnAcceptedLogInTellTheGameWhetherItIsOnline) {
  SocialUtilities::connesso = false;
  RUVev::WebServices::PingAsync(5000, nullptr);
  ASSERT_TRUE(StepUntil([] { return SocialUtilities::connesso; })) << "the server answered the ping";
  // A server that does not answer puts the game offline.
  RUVev::WebServices::init("http://127.0.0.1:1");
  RUVev::WebServices::PingAsync(5000, nullptr);
  ASSERT_TRUE(StepUntil([] { return !SocialUtilities::connesso; }));
  // Back on the server, a log-in it accepts is enough to be online again.
  RUVev::WebServices::init("http://127.0.0.1:" + std::to_string(game_port()));
  LogIn(Hero());
  EXPECT_TRUE(SocialUtilities::connesso);
}

TEST_F(SocialServer, RankedBattleFromOpponentsToBattleStartAndAcceptedResult) {
  const OnlineWorld::Player player = NewPlayerWithRecord("Ranked");
  SocialUtilities::downloadRankData();
  ASSERT_TRUE(StepUntil([] { return SocialUtilities::rank_objective == 0; }));
  EXPECT_GE(SocialUtilities::get_Rank(), 1);

  SocialUtilities::request3opponents_versioned();
  ASSERT_TRUE(StepUntil([] { return SocialUtilities::OpponentRequest::request_done; }));
  ASSERT_EQ(SocialUtilities::opponent_names.size(), 3u);
  EXPECT_GT(SocialUtilities::OpponentRequest::expiry_time, 0);
  EXPECT_FALSE(SocialUtilities::opponent_data_failed);
  EXPECT_EQ(TableSize(), 3u);

  Vocab::social_ranked_intro = {"{0} vs {1}", "L{0}", "P{0}", "Go"};
  SocialUtilities::selectOpponent(1);
  ASSERT_TRUE(StepUntil([] { return Variable(SocialUtilities::kRankedStateVariable) != 0; }));
  const std::string opponent = SocialUtilities::opponent_names[1];
  EXPECT_EQ(Variable(SocialUtilities::kRankedStateVariable), SocialUtilities::kBattleStarted);
  EXPECT_EQ(SocialUtilities::challenger_name, opponent);
  EXPECT_FALSE(SocialUtilities::challenger_id.empty());
  EXPECT_TRUE(Game_Troop::online_ranked);
  EXPECT_EQ(Game_Troop::online_opponent_name, opponent);
  ASSERT_EQ(Globals::game_message->text_lines.size(), 4u);
  EXPECT_EQ(Globals::game_message->text_lines[0], player.display + " vs " + opponent);
  EXPECT_EQ(Globals::game_message->text_lines[1], "L" + std::to_string(SocialUtilities::challenger_stat_b));

  // The battle is won: the recording goes to the storage, the result to the ladder.
  SocialUtilities::InstallBattleResultSender();
  ClearJournal();
  Scene_Battle::send_ranked_result(0, std::make_shared<Game_BattleRecording>());
  ASSERT_TRUE(StepUntil([] { return SocialUtilities::result_done; }));
  EXPECT_TRUE(SocialUtilities::result_accepted);
  EXPECT_TRUE(Sent(Wire::kPathArena, Wire::kOpBattleResult));
  EXPECT_TRUE(SocialUtilities::challenger_id.empty());
  EXPECT_EQ(SocialUtilities::sent_result, 0);
  EXPECT_EQ(Globals::game_party->items[SocialUtilities::kArenaCurrencyItem], 3);
  EXPECT_GE(Variable(SocialUtilities::kLadderTierVariable), 1);
  // The reply names the points before the battle; the win raised them.
  EXPECT_GT(SocialUtilities::rank_points, SocialUtilities::result_extra_1);
  ASSERT_TRUE(Scene_Battle::online_result);
  EXPECT_TRUE(Scene_Battle::online_result->confirmed);
}

}  // namespace server_test

}  // namespace SocialTest
