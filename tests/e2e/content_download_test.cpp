// The content download screen at start-up, played through input against the local game server and
// the storage emulator: a download above 1 MiB asks first, and so does a package that unpacks to
// more, a failed download offers to try again, a server without content says so, a question that
// fills the box still gets its answers. And the update found during play: the game freezes,
// fetches the files, drops the old copies from the cache and restarts from where it was.
// Screenshots are kept in <build>/content_download/.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "blob_signing.h"
#include "data/cache.h"
#include "data/file_tools.h"
#include "game_server.h"
#include "map/game_map.h"
#include "online/azure_api.h"
#include "online/cloud_sync.h"
#include "online/content_updater.h"
#include "online/network_scheduler.h"
#include "online/scene_changer_log.h"
#include "online/scene_content_download.h"
#include "online/wire_protocol.h"
#include "online_play_fixture.h"
#include "platform/texture.h"
#include "state/game_party.h"
#include "ui/scene_map.h"
#include "ui/scene_registry.h"
#include "ui/window_message.h"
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
    CloudSync::before_hash = nullptr;
    CloudSync::Reset();
    Scene_ChangerLog::Reset();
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
  // The message's lines joined as they were written, before the wrap.
  static std::string PlainText() {
    std::string text;
    if (Globals::game_message)
      for (const std::string& line : Globals::game_message->text_lines) text += (text.empty() ? "" : " ") + line;
    return text;
  }
  // Steps until the message box is open, its text drawn whole and waiting for the player, then
  // keeps the frame.
  void ShotInFull(const std::string& name) {
    StepUntil(
        [] {
          const Window_Message* window = Globals::get_message_window();
          return window && window->get_openness() == 255 && !window->text && (window->pause || window->active);
        },
        240);
    runner->Step(2);
    Shot(name);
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
  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
  static std::string SampleBytes(const std::string& name) {
    std::ifstream in(harness::ContentRoot() + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Boots on a server that publishes `version` but no list for it: nothing installed, none to get.
  void BootWithoutContent(int version) {
    LocalServices::Post(server_->port, "/_control/setting", {},
                        {{"key", "content_version:" + std::string(ContentUpdater::kContentSet)},
                         {"value", std::to_string(version)}});
    BootOnServer();
    ASSERT_TRUE(StepWhileWaiting([] { return Screen() && !MessageText().empty(); })) << "no message came";
    EXPECT_NE(PlainText().find(Vocab::content_no_content), std::string::npos) << PlainText();
    ShotInFull("no_content");
    ASSERT_TRUE(AcceptUntil([] { return HasChoices(); })) << MessageText();
    // Nothing failed along the way: no clean-up to offer.
    EXPECT_EQ(Globals::game_message->choice_count, 2) << MessageText();
    EXPECT_NE(MessageText().find(Vocab::content_choices[3]), std::string::npos) << MessageText();
    EXPECT_NE(MessageText().find(Vocab::content_choices[2]), std::string::npos) << MessageText();
  }
  static bool Installed(const std::string& name) {
    return RPG::FileTools::Content && RPG::FileTools::Content->FileExists(name);
  }

  // A zip archive of the named texts, made with minizip.
  static std::string MakeZip(const std::map<std::string, std::string>& content) {
    const harness::TempDir folder;
    const std::string path = folder / "package.zip";
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    for (const auto& [name, bytes] : content) {
      zip_fileinfo info{};
      zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 3);
      zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
      zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
  ShotInFull("1_size");
  ASSERT_TRUE(AcceptUntil([] { return HasChoices(); })) << MessageText();
  EXPECT_NE(MessageText().find("Download 1 MiB now?"), std::string::npos) << MessageText();
  EXPECT_NE(MessageText().find("Quit"), std::string::npos) << "a first installation offers to quit";
  ShotInFull("2_question");
  ASSERT_TRUE(AcceptUntil([] { return !HasChoices(); })) << MessageText();
  ASSERT_TRUE(StepWhileWaiting([] { return !Screen(); })) << "the download never ended";
  EXPECT_TRUE(Installed("big.bin"));
  EXPECT_EQ(RPG::FileTools::Content->GetFileSize("big.bin"), int64_t(big.size()));
  EXPECT_EQ(CloudSync::localVersion, 11);
}

// A first installation from a package of one part: a download of a few KiB that unpacks to
// 2 MiB asks by the unpacked size, and the package's files are in place once the player agrees.
TEST_F(ContentDownload, ASmallPackageThatUnpacksToALotAsksByItsUnpackedSize) {
  std::string big;
  while (big.size() < size_t(2 * CloudSync::kConsentThreshold)) big += "A line of the content that repeats.\n";
  const std::string archive = MakeZip({{"notes/big.txt", big}});
  ASSERT_LT(archive.size(), size_t(CloudSync::kConsentThreshold) / 16);
  const std::string blob = CloudSync::PackagePrefix(0) + "e2e_package.zip";
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), blob, archive), 201);
  // The other tests of the suite install file by file: the package goes with this one.
  struct RemoveBlob {
    std::string name;
    ~RemoveBlob() { Admin().DeleteBlob(S(Wire::kContainerContent), name); }
  } remove_blob{blob};
  Publish(13, "notes/big.txt,unused,," + std::to_string(big.size()) + "\n");
  BootOnServer();
  ASSERT_TRUE(StepWhileWaiting([] { return Screen() && !MessageText().empty(); })) << "no question came";
  EXPECT_NE(PlainText().find("The game content must be downloaded."), std::string::npos) << PlainText();
  EXPECT_NE(PlainText().find("Unpacked size: 2 MiB."), std::string::npos) << PlainText();
  EXPECT_EQ(PlainText().find("Download size"), std::string::npos) << "the download is too small to ask for";
  ShotInFull("package_1_size");
  ASSERT_TRUE(AcceptUntil([] { return HasChoices(); })) << MessageText();
  EXPECT_NE(PlainText().find("Install 2 MiB of content now?"), std::string::npos) << PlainText();
  EXPECT_NE(MessageText().find("Quit"), std::string::npos) << MessageText();
  EXPECT_FALSE(Installed("notes/big.txt")) << "unpacked before the player agreed";
  ShotInFull("package_2_question");
  ASSERT_TRUE(AcceptUntil([] { return !HasChoices(); })) << MessageText();
  ASSERT_TRUE(StepWhileWaiting([] { return !Screen(); })) << MessageText();
  EXPECT_TRUE(Installed("notes/big.txt"));
  EXPECT_EQ(RPG::FileTools::Content->GetFileSize("notes/big.txt"), int64_t(big.size()));
  EXPECT_FALSE(Installed("e2e_package.zip"));
  EXPECT_EQ(CloudSync::localVersion, 13);
}

TEST_F(ContentDownload, AFailedDownloadOffersToTryAgainAndTheSecondTrySucceeds) {
  // The list names a file the store does not hold yet.
  Publish(12, Line("late.txt", "e2e/late.txt", "arrives late"));
  BootOnServer();
  ASSERT_TRUE(StepWhileWaiting([] { return Screen() && !MessageText().empty(); })) << "no failure came";
  EXPECT_NE(MessageText().find("late.txt"), std::string::npos) << MessageText();
  ShotInFull("1_failure");
  ASSERT_TRUE(AcceptUntil([] { return HasChoices(); })) << MessageText();
  EXPECT_NE(MessageText().find("Clean up and try again"), std::string::npos) << MessageText();
  ShotInFull("2_retry");
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), "e2e/late.txt", "arrives late"), 201);
  ASSERT_TRUE(AcceptUntil([] { return !HasChoices(); })) << MessageText();
  ASSERT_TRUE(StepWhileWaiting([] { return !Screen(); })) << MessageText();
  EXPECT_TRUE(Installed("late.txt"));
}

// A listed file whose bytes never match its digest: the player may play with what is installed,
// and asking again and again does not fetch again and again.
TEST_F(ContentDownload, AFileThatNeverMatchesItsDigestStillLetsThePlayerPlayAndRetriesBackOff) {
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), "e2e/wrong.txt", "not what the list says"), 201);
  Publish(14, "wrong.txt,e2e/wrong.txt,AAAAAAAAAAAAAAAAAAAAAA==,22\n");
  BootOnServer();
  const auto failure_shown = [] { return Screen() && HasChoices(); };
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(StepWhileWaiting([] { return Screen() && !MessageText().empty(); })) << "no failure came";
    ASSERT_TRUE(AcceptUntil(failure_shown)) << MessageText();
    ASSERT_EQ(Globals::game_message->choice_count, 3) << MessageText();
    EXPECT_NE(MessageText().find(Vocab::content_choices[1]), std::string::npos) << MessageText();
    if (run == 2) break;
    // Try again, the first choice: the first retry runs at once.
    ASSERT_TRUE(AcceptUntil([] { return !HasChoices(); })) << MessageText();
  }
  Shot("1_failure_with_play");
  // The second retry waits before it fetches again.
  ASSERT_TRUE(AcceptUntil([] { return !HasChoices(); })) << MessageText();
  ASSERT_TRUE(Screen());
  EXPECT_EQ(Screen()->updater->retries, 2);
  EXPECT_GE(ContentUpdater::RetryDelaySeconds(Screen()->updater->retries), 2);
  EXPECT_FALSE(Screen()->updater->started) << "the next run waits";
  EXPECT_EQ(ContentUpdater::RetryDelaySeconds(1), 0);
  EXPECT_EQ(ContentUpdater::RetryDelaySeconds(30), 60);
  // After it, the failure comes again; the last choice plays on with the installed content.
  ASSERT_TRUE(StepWhileWaiting([] { return Screen() && !MessageText().empty(); }, 30)) << "no failure came";
  ASSERT_TRUE(AcceptUntil(failure_shown)) << MessageText();
  // The cursor to the last choice.
  const auto window = [] { return Globals::get_message_window(); };
  ASSERT_TRUE(StepWhileWaiting([&] { return window() && window()->get_index() == 0; }, 5)) << "no choice to pick";
  for (int i = 0; i < 6 && window()->get_index() != 2; ++i) {
    Press(Keys::Down);
    StepWhileWaiting([] { return false; }, 0.1);
  }
  ASSERT_EQ(window()->get_index(), 2);
  Shot("2_play_on_chosen");
  ASSERT_TRUE(AcceptUntil([] { return !HasChoices(); })) << MessageText();
  ASSERT_TRUE(StepWhileWaiting([] { return Globals::get_scene() && !Screen(); }, 60)) << "the game did not go on";
  // The news of the server come first; then the map.
  ASSERT_TRUE(StepWhileWaiting([] { return MapScene() || dynamic_cast<Scene_ChangerLog*>(Globals::get_scene()); }, 60));
  if (!MapScene()) Shot("3_news");
  ASSERT_TRUE(AcceptUntil([] { return MapScene() != nullptr; })) << "the news did not end";
  EXPECT_FALSE(Installed("wrong.txt"));
  Shot("4_playing");
}

// After a start that never got through loading every listed file is hashed again; a key cancels
// that full check and the run goes on with the files it has not checked yet trusted.
TEST_F(ContentDownload, AKeyCancelsTheForcedFullCheck) {
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), "e2e/one.txt", "one"), 201);
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), "e2e/two.txt", "two"), 201);
  Publish(21, Line("one.txt", "e2e/one.txt", "one") + Line("two.txt", "e2e/two.txt", "two"));
  // The check waits at its first file until the test lets it go (bounded, should the test fail).
  std::atomic<bool> held{false}, release{false};
  CloudSync::before_hash = [&](const std::string&) {
    held = true;
    for (int i = 0; i < 2000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag = true; }
  } let_go{release};
  CloudSync::verifyAllFiles = true;  // as the content screen sets it after a failed start
  BootOnServer();
  ASSERT_TRUE(StepWhileWaiting([&] { return held.load() && Screen(); })) << "the full check never started";
  EXPECT_EQ(CloudSync::step, CloudSync::Checking);
  Shot("full_check");
  for (int i = 0; i < 4 && CloudSync::verifyAllFiles; ++i) Press(Keys::Enter);
  EXPECT_FALSE(CloudSync::verifyAllFiles) << "the key did not cancel the full check";
  release = true;
  ASSERT_TRUE(StepWhileWaiting([] { return !Screen(); })) << MessageText();
  EXPECT_TRUE(Installed("one.txt"));
  EXPECT_TRUE(Installed("two.txt"));
}

TEST_F(ContentDownload, WithoutContentTheScreenSaysSoAndTryAgainGetsWhatWasPublishedMeanwhile) {
  BootWithoutContent(31);
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), "e2e/first.txt", "first"), 201);
  Publish(31, Line("first.txt", "e2e/first.txt", "first"));
  ASSERT_TRUE(AcceptUntil([] { return !HasChoices(); })) << MessageText();
  ASSERT_TRUE(StepWhileWaiting([] { return !Screen(); })) << MessageText();
  EXPECT_TRUE(Installed("first.txt"));
}

// A question whose text fills the box still gets its answers: they come in a box of their own once
// the text is read.
TEST_F(ContentDownload, AQuestionThatFillsTheBoxShowsItsAnswersInABoxOfTheirOwn) {
  LocalServices::Post(server_->port, "/_control/setting", {},
                      {{"key", "content_version:" + std::string(ContentUpdater::kContentSet)}, {"value", "33"}});
  BootOnServer();
  ASSERT_TRUE(StepWhileWaiting([] { return Screen() && !MessageText().empty(); })) << "no message came";
  struct Restore {
    std::string text = Vocab::content_retry_format;
    ~Restore() { Vocab::content_retry_format = text; }
  } restore;
  Vocab::content_retry_format =
      "Nothing could be installed. The server may be busy or the network down. Check the connection, "
      "then try again. ({0} MiB)";
  ASSERT_TRUE(AcceptUntil([] { return PlainText().find("Check the connection") != std::string::npos; }))
      << MessageText();
  EXPECT_GE(Globals::game_message->text_lines.size(), 3u) << "the question no longer fills the box";
  ShotInFull("long_question");
  ASSERT_TRUE(AcceptUntil([] { return HasChoices(); })) << "the answers never came: " << MessageText();
  EXPECT_EQ(PlainText(), Vocab::content_choices[3] + " " + Vocab::content_choices[2]);
  ShotInFull("long_question_answers");
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), "e2e/after_long.txt", "after"), 201);
  Publish(33, Line("after_long.txt", "e2e/after_long.txt", "after"));
  ASSERT_TRUE(AcceptUntil([] { return !HasChoices(); })) << MessageText();
  ASSERT_TRUE(StepWhileWaiting([] { return !Screen(); })) << MessageText();
  EXPECT_TRUE(Installed("after_long.txt"));
}

TEST_F(ContentDownload, WithoutContentQuitEndsTheGame) {
  BootWithoutContent(32);
  const auto window = [] { return Globals::get_message_window(); };
  ASSERT_TRUE(StepWhileWaiting([&] { return window() && window()->get_index() == 0; }, 5)) << "no choice to pick";
  Press(Keys::Down);
  bool exited = false;
  for (int i = 0; i < 4 && !exited && HasChoices(); ++i) {
    ASSERT_EQ(window()->get_index(), 1) << "the cursor left the quit choice";
    runner->Key(Keys::Enter, true);
    exited = !runner->Step(2);
    runner->Key(Keys::Enter, false);
    for (int step = 0; step < 10 && !exited; ++step) exited = !runner->Step();
  }
  EXPECT_TRUE(exited) << "the game is still running: " << MessageText();
}

// The update comes while the player is on the map: the run freezes the game while it fetches,
// the cached picture it replaced goes, and the game restarts from the save the freeze wrote.
TEST_F(ContentDownload, AnUpdateFoundDuringPlayFreezesFetchesAndRestarts) {
  Publish(41, "");
  Scene_ChangerLog::changelog_done = true;  // the news is another test's
  BootOnServer();
  ASSERT_TRUE(StepWhileWaiting([] { return MapScene() != nullptr; }, 60)) << "the game never reached the map";
  ASSERT_EQ(CloudSync::localVersion, 41);
  NoEncounters();
  const int32_t map_id = Globals::game_map->get_map_id();
  // A step away from where the game starts: the restart must bring the player back here.
  Player().moveto(Player().x + 1, Player().y + 1);
  const int32_t x = Player().x, y = Player().y;
  // The compass is packaged at 100 x 60; the update replaces it with a 160 x 90 picture.
  ASSERT_EQ(RPG::Cache::Picture("compass")->Width(), 100);
  const std::string update = SampleBytes("graphics/pictures/battle_picture_1.png");
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), "e2e/compass.png", update), 201);
  Publish(42, Line("graphics/pictures/compass.png", "e2e/compass.png", update));
  const Game_Party* before = Globals::game_party.get();

  ASSERT_FALSE(Globals::network_scheduler->paused());
  ContentUpdater::RefreshVersion();
  EXPECT_TRUE(Globals::network_scheduler->paused()) << "the scheduler runs during the update";
  ASSERT_TRUE(StepWhileWaiting([] { return Globals::frozen; })) << "the game never froze";
  Shot("refresh_frozen");
  ASSERT_TRUE(StepWhileWaiting([&] { return MapScene() && Globals::game_party.get() != before; }, 60))
      << "the game never restarted";
  EXPECT_FALSE(Globals::frozen);
  EXPECT_EQ(CloudSync::localVersion, 42);
  EXPECT_TRUE(Installed("graphics/pictures/compass.png"));
  EXPECT_EQ(RPG::Cache::Picture("compass")->Width(), 160) << "the old picture stayed in the cache";
  EXPECT_FALSE(Globals::network_scheduler->paused());
  EXPECT_EQ(Globals::game_map->get_map_id(), map_id);
  EXPECT_EQ(Player().x, x);
  EXPECT_EQ(Player().y, y);
}

}  // namespace content_download_test
