// gameserver: the local game server for development and tests. Serves on 127.0.0.1 only until it
// gets SIGINT or SIGTERM.
//
//   gameserver [--port N] [--port-file PATH] [--database PATH] [--seed] [--blob-port N]
//              [--records DIR] [--control] [--time-scale X] [--token-seconds N]
//              [--code-seconds N] [--pbkdf2-iterations N] [--storage-account NAME] [--storage-key BASE64]
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "game_server.h"
#include "sample_world.h"

namespace GameServerMain {

// Atomic because the signal handler writes it while main polls it.
std::atomic<bool> g_stop{false};

// Only sets the flag. Stopping the server takes locks and joins a thread, which a signal handler
// must not do, so main does that.
void OnSignal(int) { g_stop = true; }

// Returns the exit status for a bad command line, distinct from the 1 of a failed start or run.
int Usage() {
  std::cerr << "usage: gameserver [--port N] [--port-file PATH] [--database PATH] [--seed] [--blob-port N]\n"
               "                  [--records DIR] [--control] [--time-scale X] [--token-seconds N]\n"
               "                  [--code-seconds N] [--pbkdf2-iterations N] [--storage-account NAME] [--storage-key BASE64]\n";
  return 2;
}

}  // namespace GameServerMain

int main(int argc, char** argv) {
  using namespace GameServerMain;
  GameServerOptions options;
  SampleWorldOptions world;
  bool seed = false;
  std::string port_file;
  try {
    for (int i = 1; i < argc; ++i) {
      std::string arg = argv[i];
      // Takes the argument after the option and moves i onto it, so the loop's own increment then
      // passes over both.
      auto value = [&]() -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
        return argv[++i];
      };
      if (arg == "--port") options.port = std::stoi(value());
      else if (arg == "--port-file") port_file = value();
      else if (arg == "--database") options.database = value();
      else if (arg == "--seed") seed = true;
      else if (arg == "--blob-port") world.blob_port = std::stoi(value());
      else if (arg == "--records") world.records_dir = value();
      else if (arg == "--control") options.control = true;
      else if (arg == "--time-scale") options.time_scale = std::stod(value());
      else if (arg == "--token-seconds") options.token_seconds = std::stoll(value());
      else if (arg == "--code-seconds") options.code_seconds = std::stoll(value());
      else if (arg == "--pbkdf2-iterations") options.pbkdf2_iterations = std::stoi(value());
      else if (arg == "--storage-account") options.storage_account = value();
      else if (arg == "--storage-key") options.storage_key = value();
      else return Usage();
    }
  } catch (const std::exception& error) {
    // Reached for a missing value and for a number that stoi, stoll or stod cannot read.
    std::cerr << "gameserver: " << error.what() << "\n";
    return Usage();
  }
  // Installed before seeding, so a signal that arrives during it is remembered and ends the wait
  // loop on its first check.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  try {
    GameServer server(options);
    // Seeding comes before Start, so no client meets a half-filled world. An incomplete one is
    // reported, but the server still starts.
    if (seed && !SeedSampleWorld(server, world, std::cout)) {
      std::cerr << "gameserver: the sample world is incomplete\n";
    }
    int port = server.Start();
    if (port < 0) {
      std::cerr << "gameserver: cannot listen on 127.0.0.1:" << options.port << "\n";
      return 1;
    }
    // endl flushes, so a process reading this through a pipe sees the line at once.
    std::cout << "gameserver: listening on http://127.0.0.1:" << port << "/" << std::endl;
    if (!port_file.empty()) {
      // Written whole under another name first, so a reader never sees half a number.
      std::string temporary = port_file + ".tmp";
      // The unnamed stream is destroyed at the end of this statement, which writes out and closes
      // the file before the rename.
      std::ofstream(temporary) << port << "\n";
      // The port is already bound here, so whoever finds a newly written file can connect.
      std::rename(temporary.c_str(), port_file.c_str());
    }
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server.Stop();
  } catch (const std::exception& error) {
    std::cerr << "gameserver: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
