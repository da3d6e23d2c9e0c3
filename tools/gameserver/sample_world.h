#pragma once
// The sample world of the local server: registered players with public data, friend links in every
// state, mails of each kind, feedback pages, a ladder with a season end and a battle diary, the
// change log, save times and a content version with its version lists in the blob store.
#include <ostream>
#include <string>

class GameServer;

struct SampleWorldOptions {
  // Every sample player logs in with its name and this password.
  std::string password = "SAMPLE";
  // The storage emulator's blob port; 0 leaves the blob store alone.
  int blob_port = 0;
  // Public party records "<name>.pub" to upload for the sample players; empty for none.
  std::string records_dir;
};

// Idempotent: a world that is already there is left as it is. False when a blob upload failed.
bool SeedSampleWorld(GameServer& server, const SampleWorldOptions& options, std::ostream& log);

namespace SampleWorld {
inline constexpr const char* kHero = "Hero";  // the player whose mailbox and friends are filled (the first)
inline constexpr const char* kContentSet = "main";
inline constexpr int kContentVersion = 3;
inline constexpr int kPlayers = 26;
}  // namespace SampleWorld
