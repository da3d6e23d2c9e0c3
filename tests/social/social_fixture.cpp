/*
 * Gives a social test a fresh game world wired to the local game server and blob storage, then
 * drives it by stepping the game from the test thread. Replies complete on other threads, so the
 * helpers queue their writes with RunOnNextUpdate, and StepUntil calls Globals::Update until the
 * awaited write has run. Run wraps a procedure in that scheme, while NewPlayerWithRecord relies on
 * LogIn before it uploads. SetUp has to finish before a helper is used, and TearDown joins the
 * procedure threads before it resets the globals they share.
 */
#include "social_fixture.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include "app/globals.h"
#include "app/vocab.h"
#include "arena/opponent_records.h"
#include "battle_ui/scene_battle.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "map/game_message.h"
#include "online/azure_api.h"
#include "online/proc_factory.h"
#include "online/smart_request.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "state/game_party.h"
#include "state/game_variables.h"
#include "state/game_world.h"
#include "ui/messages_manager.h"
#include "ui/scene_base.h"
#include "util/file_manager_storage_folder.h"

#include "local_services.h"

namespace SocialTest {

namespace fixture_detail {

// A scene on the stack, so that a frame step runs the actions queued for the game thread.
class IdleScene : public Scene_Base {
 public:
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }
};

}  // namespace fixture_detail

void SocialFixture::SetUp() {
  ASSERT_GT(game_port(), 0) << "the game server did not start";
  // Leaves SetUp with saves_dir still empty; gtest then skips the test body but still calls
  // TearDown. A test class has to change needs_blob_store in its constructor, because it is read
  // here.
  if (needs_blob_store && blob_port() <= 0) GTEST_SKIP() << "the storage emulator is not installed (scripts/setup)";
  Globals::Reset();
  Vocab::Initialize();
  Globals::swap_world(std::make_unique<Game_World>());
  Globals::game_variables = std::make_shared<Game_Variables>();
  Globals::game_party = std::make_shared<Game_Party>();
  Globals::game_message = std::make_shared<Game_Message>();
  Globals::scene_stack_push(std::make_unique<fixture_detail::IdleScene>());
  Messages_Manager::Reset();
  saves_dir = LocalServices::MakeTempDir("social-saves");
  // The frame steps must not replace this folder with the player's own storage.
  RPG::FileTools::set_init_blocker(true);
  RPG::FileTools::setSaveManager(std::make_shared<FileManager_StorageFolder>(saves_dir, false));
  // The scale is static and outlives the test, so TearDown puts it back to 1.0.
  RUVev::SmartRequest::TimeoutScale = OnlineWorld::kTimeScale * 10;
  RUVev::WebServices::init("http://127.0.0.1:" + std::to_string(game_port()));
  // The account name is the first path segment, since a loopback address has no host name to carry
  // it.
  Azure::AzureApi::SetEndpoint(
      "http://127.0.0.1:" + std::to_string(blob_port()) + "/" + std::string(Wire::kLocalStorageAccount),
      std::string(Wire::kLocalStorageAccount));
  RPG::Preferences::SetToDefault();
  SocialUtilities::Reset();
  {
    std::lock_guard<std::mutex> guard(OpponentRecords::lock());
    OpponentRecords::downloaded().clear();
  }
  Scene_Battle::online_result.reset();
}

void SocialFixture::TearDown() {
  // Joining comes first because a procedure that is still running could use the globals reset
  // below.
  Procedure::JoinThreads();
  // Replies still on their way land in the queue that the reset drops.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Globals::Reset();
  Messages_Manager::Reset();
  RPG::FileTools::Reset();
  RPG::Preferences::Reset();
  RUVev::SmartRequest::TimeoutScale = 1.0;
  SocialUtilities::Reset();
  Scene_Battle::online_result.reset();
  // With an error code, a folder that can't be removed doesn't throw out of TearDown.
  std::error_code ignored;
  if (!saves_dir.empty()) std::filesystem::remove_all(saves_dir, ignored);
}

// The condition is tested before the first step, so one that already holds costs no frame. With 5
// ms sleeps, the default 10000 ms allows at most about 2000 steps.
bool SocialFixture::StepUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Globals::Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The callback shares ownership of the result, so a completion that comes after Run has timed out
// still writes to a live object.
ProcedureCallback SocialFixture::Into(const std::shared_ptr<ProcResult>& result) {
  return [result](bool ok, const std::shared_ptr<ProcedureData>& data) {
    // The completion runs on a reply thread; the test thread reads the result after `done`.
    Globals::RunOnNextUpdate([result, ok, data] {
      result->ok = ok;
      result->data = data;
      result->friends_seen = SocialUtilities::friend_list.size();
      result->done = true;
    });
  };
}

// Keeps the procedure's own completion, which may be null, and calls it before the result is
// queued. After a timeout the returned copy has done and ok false and data null.
ProcResult SocialFixture::Run(const std::shared_ptr<Procedure>& procedure, const OnlineWorld::Player* as) {
  auto result = std::make_shared<ProcResult>();
  ProcedureCallback inner = procedure->on_completed;
  ProcedureCallback into = Into(result);
  procedure->on_completed = [inner, into](bool ok, const std::shared_ptr<ProcedureData>& data) {
    if (inner) inner(ok, data);
    into(ok, data);
  };
  if (as) {
    procedure->data->set(ProcFactory::kUserName, as->user);
    procedure->data->set(ProcFactory::kPassword, as->password);
  }
  procedure->run();
  EXPECT_TRUE(StepUntil([&] { return result->done; })) << procedure->name << " did not complete";
  return *result;
}

void SocialFixture::LogIn(const OnlineWorld::Player& player) {
  bool done = false;
  RUVev::WebServices::Login(player.user, player.password, [&done](const std::string&) {
    Globals::RunOnNextUpdate([&done] { done = true; });
  });
  ASSERT_TRUE(StepUntil([&] { return done; }));
  // The reply text is ignored; the token decides. A failed assertion leaves only this helper,
  // before the names are stored in the preferences.
  ASSERT_TRUE(RUVev::WebServices::token_valid());
  RPG::Preferences::set_username(player.user);
  RPG::Preferences::set_displayname(player.display);
}

OnlineWorld::Player SocialFixture::NewPlayerWithRecord(const std::string& prefix) {
  OnlineWorld::Player player = OnlineWorld::NewPlayer(game_port(), prefix);
  const auto placed =
      LocalServices::Post(game_port(), "/_control/points", {}, {{"name", player.display}, {"points", "1500"}});
  EXPECT_EQ(placed.body, "ok");
  LogIn(player);
  std::ifstream in(std::string(RPG_BINARY_DIR) + "/content/public_records/Aria.pub", std::ios::binary);
  // The temporary stream closes at the end of this statement, so the whole copy is on disk before
  // the upload reads it.
  std::ofstream(saves_dir + "/own.pub", std::ios::binary) << in.rdbuf();
  RUVev::WebServices::setup_blob(player.user, player.display, 0);
  bool done = false;
  RUVev::WebServices::SendPublicBlob(*RPG::FileTools::Saves, "own.pub", [&done](const std::string& reply) {
    EXPECT_EQ(reply, std::string(Wire::kSuccess));
    // Queued even when the reply is wrong, so a refused upload fails at once instead of waiting
    // for the limit.
    Globals::RunOnNextUpdate([&done] { done = true; });
  });
  EXPECT_TRUE(StepUntil([&] { return done; }));
  return player;
}

OnlineWorld::Player SocialFixture::Hero() {
  OnlineWorld::Player hero;
  hero.user = "hero";
  hero.display = "Hero";
  hero.password = "SAMPLE";
  return hero;
}

// Without game variables this gives 0, the same as for a variable that holds 0.
int32_t SocialFixture::Variable(int32_t id) {
  return Globals::game_variables ? Globals::game_variables->get_Item(id) : 0;
}

}  // namespace SocialTest
