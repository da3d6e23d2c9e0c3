#pragma once
// The social client against the seeded local game server and the storage emulator: a fresh world
// with variables, a party and the message model, a save storage for downloaded records, an idle
// scene so that the frame step runs the game-thread queue, and helpers that run a procedure or wait
// for a condition while the test thread steps the game.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "online/procedure.h"
#include "online_world.h"

namespace SocialTest {

struct ProcResult {
  bool done = false;
  bool ok = false;
  std::shared_ptr<ProcedureData> data;
  // What the completion saw of the friends list and variable 96 when it ran.
  size_t friends_seen = 0;
};

class SocialFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps the game until `ready` holds; false after `limit`.
  bool StepUntil(const std::function<bool()>& ready,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(10000));
  // Runs the procedure; `as` logs in as that player instead of the account of the options.
  ProcResult Run(const std::shared_ptr<Procedure>& procedure, const OnlineWorld::Player* as = nullptr);
  // A completion callback that fills `result`.
  static ProcedureCallback Into(const std::shared_ptr<ProcResult>& result);
  // Logs in through the web client.
  void LogIn(const OnlineWorld::Player& player);
  // A new registered player, logged in, with Aria's record uploaded as its public record. It stands
  // among the sample world's players on the ladder, whose records are all published: players that
  // other tests register start at 0 points, often with no record, and must not be the nearest
  // opponents the ladder offers it.
  OnlineWorld::Player NewPlayerWithRecord(const std::string& prefix);
  // The seeded hero, with the sample password.
  static OnlineWorld::Player Hero();
  // The game variable of the current world.
  static int32_t Variable(int32_t id);

  int game_port() const { return OnlineWorld::Shared().server.port; }
  int blob_port() const { return OnlineWorld::Shared().blobs.port; }
  std::string saves_dir;
  // Tests that never reach the blob storage run without its emulator.
  bool needs_blob_store = true;
};

}  // namespace SocialTest
