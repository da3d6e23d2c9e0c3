#pragma once
// One game server (seeded with the sample world) and one storage emulator per test program,
// started on first use and stopped at exit, and fresh players for tests that change state.
#include <string>

#include "local_services.h"

namespace OnlineWorld {

// Injected delays run at this fraction of their length.
inline constexpr double kTimeScale = 0.02;

struct Services {
  LocalServices::BlobStoreProcess blobs;
  LocalServices::GameServerProcess server;
  // Stops both and removes their folders.
  ~Services();
};
// Started once; a port of -1 means that one did not start.
Services& Shared();

struct Player {
  std::string user;
  std::string password;
  std::string display;
  std::string token;
};
// Registers a new player through a registration code, redeems it and logs in.
Player NewPlayer(int port, const std::string& prefix);

// The ladder service's client identifier of a player's device.
inline std::string ClientId(const Player& player) { return "device-" + player.user; }

}  // namespace OnlineWorld
