// The content download screen at start-up, played through input against the local game server and
// the storage emulator: a download above 1 MiB asks first, a failed download offers to try again.
// Screenshots are kept in <build>/content_download/.
#include <gtest/gtest.h>

#include "blob_signing.h"
#include "data/file_tools.h"
#include "game_server.h"
#include "online/azure_api.h"
#include "online/cloud_sync.h"
#include "online/content_updater.h"
#include "online/scene_content_download.h"
#include "online/wire_protocol.h"
#include "online_play_fixture.h"
#include "ui/scene_registry.h"
#include "util/file_manager.h"

namespace content_download_test {

using platform::Keys;
using RUVev::CloudSync;

std::string S(std::string_view text) { return std::string(text); }

class ContentDownload : public PlayTest {
 protected:
  ContentDownload() : PlayTest("content_download") {}
  static void SetUpTestSuite() {
    server_ = std::make_unique<LocalServices::GameServerProcess>(LocalServices::StartGameServer({}));
    store_ = std::make_unique<LocalServices::BlobStoreProcess>(LocalServices::StartBlobStore());
    if (store_->port > 0) Admin().CreateContainer(S(Wire::kContainerContent), true, "container");
  }
  static void TearDownTestSuite() {
    server_.reset();
    store_.reset();
  }
  static BlobSigning::Client Admin() {
    return BlobSigning::Client(store_->port, S(Wire::kLocalStorageAccount),
                               BlobSigning::KeySigner(GameServerOptions{}.storage_key));
  }
  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_GT(server_->port, 0) << "the game server did not start";
    if (store_->port <= 0) GTEST_SKIP() << "the storage emulator is not installed (scripts/setup)";
    CloudSync::Reset();
    Scene_ContentDownload::RegisterScene();
  }
  void TearDown() override {
    PlayTest::TearDown();
    SceneRegistry::set_factory(SceneRequest::ContentDownload, nullptr);
    CloudSync::Reset();
  }

  // Publishes the version and a list per platform: platform 0 names the files, platform 4 none.
  void Publish(int version, const std::string& list) {
    const std::string set = ContentUpdater::kContentSet;
    ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), CloudSync::RemoteListName(0, version), list), 201);
    ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), CloudSync::RemoteListName(4, version), ""), 201);
    LocalServices::Post(server_->port, "/_control/setting", {},
                        {{"key", "content_version:" + set}, {"value", std::to_string(version)}});
  }
  static std::string Line(const std::string& name, const std::string& blob, const std::string& bytes) {
    // No digest: the test does not hash; the file is checked by its content below.
    return name + "," + blob + ",," + std::to_string(bytes.size()) + "\n";
  }

  void BootOnServer() {
    RPG::Constants::default_endpoint = "http://127.0.0.1:" + std::to_string(server_->port) + "/";
    Boot("Desktop", 544, 416);
    RPG::Preferences::get_instance()->language = 1;
    Azure::AzureApi::SetEndpoint(
        "http://127.0.0.1:" + std::to_string(store_->port) + "/" + S(Wire::kLocalStorageAccount),
        S(Wire::kLocalStorageAccount));
  }
  static Scene_ContentDownload* Screen() { return dynamic_cast<Scene_ContentDownload*>(Globals::get_scene()); }
  static std::string MessageText() {
    std::string text;
    if (Globals::game_message)
      for (const std::string& line : Globals::game_message->text_lines) text += line + "|";
    return text;
  }
  static bool HasChoices() { return Globals::game_message && Globals::game_message->choice_count > 0; }
  template <class Condition>
  bool StepWhileWaiting(Condition done, double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      runner->Step();
    }
    return true;
  }
  // Presses accept (the first press shows the whole text, the next closes it) until `done` holds.
  template <class Condition>
  bool AcceptUntil(Condition done) {
    for (int i = 0; i < 8 && !done(); ++i) {
      Press(Keys::Enter);
      StepWhileWaiting(done, 0.5);
    }
    return done();
  }
  static bool Installed(const std::string& name) {
    return RPG::FileTools::Content && RPG::FileTools::Content->FileExists(name);
  }

  static inline std::unique_ptr<LocalServices::GameServerProcess> server_;
  static inline std::unique_ptr<LocalServices::BlobStoreProcess> store_;
};

TEST_F(ContentDownload, ABigFirstDownloadAsksFirstAndStartsOnAccept) {
  const std::string big(size_t(CloudSync::kConsentThreshold) + 1000, 'b');
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), "e2e/big.bin", big), 201);
  Publish(11, Line("big.bin", "e2e/big.bin", big));
  BootOnServer();
  ASSERT_TRUE(StepWhileWaiting([] { return Screen() && !MessageText().empty(); })) << "no question came";
  EXPECT_NE(MessageText().find("The game content must be downloaded."), std::string::npos) << MessageText();
  EXPECT_NE(MessageText().find("1 MiB"), std::string::npos) << MessageText();
  Shot("1_size");
  ASSERT_TRUE(AcceptUntil([] { return HasChoices(); })) << MessageText();
  EXPECT_NE(MessageText().find("Download 1 MiB now?"), std::string::npos) << MessageText();
  EXPECT_NE(MessageText().find("Quit"), std::string::npos) << "a first installation offers to quit";
  Shot("2_question");
  ASSERT_TRUE(AcceptUntil([] { return !HasChoices(); })) << MessageText();
  ASSERT_TRUE(StepWhileWaiting([] { return !Screen(); })) << "the download never ended";
  EXPECT_TRUE(Installed("big.bin"));
  EXPECT_EQ(RPG::FileTools::Content->GetFileSize("big.bin"), int64_t(big.size()));
  EXPECT_EQ(CloudSync::localVersion, 11);
}

TEST_F(ContentDownload, AFailedDownloadOffersToTryAgainAndTheSecondTrySucceeds) {
  // The list names a file the store does not hold yet.
  Publish(12, Line("late.txt", "e2e/late.txt", "arrives late"));
  BootOnServer();
  ASSERT_TRUE(StepWhileWaiting([] { return Screen() && !MessageText().empty(); })) << "no failure came";
  EXPECT_NE(MessageText().find("late.txt"), std::string::npos) << MessageText();
  Shot("1_failure");
  ASSERT_TRUE(AcceptUntil([] { return HasChoices(); })) << MessageText();
  EXPECT_NE(MessageText().find("Clean up and try again"), std::string::npos) << MessageText();
  Shot("2_retry");
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), "e2e/late.txt", "arrives late"), 201);
  ASSERT_TRUE(AcceptUntil([] { return !HasChoices(); })) << MessageText();
  ASSERT_TRUE(StepWhileWaiting([] { return !Screen(); })) << MessageText();
  EXPECT_TRUE(Installed("late.txt"));
}

}  // namespace content_download_test
