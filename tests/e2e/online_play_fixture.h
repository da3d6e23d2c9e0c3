#pragma once
// The game played against the local game server with its sample world: the server runs once per
// suite on a free loopback port, and the game's endpoint points at it before the game boots.
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "blob_signing.h"
#include "data/account_preferences.h"
#include "game_server.h"
#include "data/constants.h"
#include "data/preferences.h"
#include "local_services.h"
#include "online/azure_api.h"
#include "online/wire_protocol.h"
#include "online/scene_changer_log.h"
#include "online/web_services.h"
#include "play_fixture.h"
#include "util/clock.h"

class OnlinePlayTest : public PlayTest {
 protected:
  explicit OnlinePlayTest(std::string folder) : PlayTest(std::move(folder)) {}

  static void SetUpTestSuite() { StartServer(false); }
  static void TearDownTestSuite() {
    server_.reset();
    storage_.reset();
  }

  // Starts the game server with the sample world; with `storage` also the blob-storage emulator,
  // which the server then signs for and fills with the sample players' public records, as
  // `scripts/play --server` runs them.
  static void StartServer(bool storage) {
    // Cheap password hashing: the sample world's accounts are made at every start.
    std::vector<std::string> args = {"--seed", "--pbkdf2-iterations", "2000"};
    if (storage) {
      storage_ = std::make_unique<LocalServices::BlobStoreProcess>(LocalServices::StartBlobStore());
      if (storage_->port > 0) {
        args.insert(args.end(), {"--blob-port", std::to_string(storage_->port), "--records",
                                 std::string(RPG_BINARY_DIR) + "/content/public_records"});
      }
    }
    server_ = std::make_unique<LocalServices::GameServerProcess>(LocalServices::StartGameServer(args));
  }
  static int storage_port() { return storage_ ? storage_->port : -1; }
  // The emulator with the storage account's own key, for looking at and changing what it holds.
  static BlobSigning::Client StorageAdmin() {
    return BlobSigning::Client(storage_port(), std::string(Wire::kLocalStorageAccount),
                               BlobSigning::KeySigner(GameServerOptions{}.storage_key));
  }
  // Points the game's blob storage at the suite's emulator (after the boot, which sets the default).
  static void UseStorage() {
    Azure::AzureApi::SetEndpoint("http://127.0.0.1:" + std::to_string(storage_port()) + "/" +
                                     std::string(Wire::kLocalStorageAccount),
                                 std::string(Wire::kLocalStorageAccount));
  }

  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_GT(port(), 0) << "the game server did not start";
    Scene_ChangerLog::Reset();
    LocalServices::Post(port(), "/_control/clear-faults", {}, {});
  }
  void TearDown() override {
    PlayTest::TearDown();
    Scene_ChangerLog::Reset();
  }

  static int port() { return server_ ? server_->port : -1; }
  static std::string Endpoint() { return "http://127.0.0.1:" + std::to_string(port()) + "/"; }

  // Boots on the server (or, offline, on an address nothing answers) and waits for the first map.
  void BootOn(const std::string& endpoint) {
    RPG::Constants::default_endpoint = endpoint;
    Boot("Desktop", 544, 416);
    RPG::Preferences::get_instance()->language = 1;  // English chosen: no language question
  }

  // Waits, stepping the game, until the condition holds or `seconds` of real time have passed.
  template <class Condition>
  bool StepWhileWaiting(Condition done, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      runner->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Logs in as one of the sample players (password SAMPLE); true once the token is in.
  bool LogIn(const std::string& user) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    RUVev::WebServices::Login(user, "SAMPLE", [done](const std::string&) { *done = true; });
    return StepWhileWaiting([done] { return done->load(); }) && RUVev::WebServices::token_valid();
  }

  // How many requests of the journal went to `path` with `op` among their values.
  static int Requests(const std::string& path, const std::string& op) {
    std::stringstream in(LocalServices::Get(port(), "/_control/journal", {}).body);
    int count = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find(path) != std::string::npos && line.find("op=" + op) != std::string::npos) ++count;
    return count;
  }

 private:
  static inline std::unique_ptr<LocalServices::GameServerProcess> server_;
  static inline std::unique_ptr<LocalServices::BlobStoreProcess> storage_;
};
