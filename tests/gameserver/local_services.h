#pragma once
// The local game server and the blob-storage emulator as child processes on free loopback ports,
// and a plain HTTP client with its own time-outs, for the online tests.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace LocalServices {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A port that was free a moment ago on 127.0.0.1.
int FreePort();

// A child process ended by SIGTERM (then SIGKILL) when this is destroyed.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const std::vector<std::string>& argv, const std::string& log_path);
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  bool running() const { return pid_ > 0; }
  void Stop();

 private:
  pid_t pid_ = -1;
};

// A fresh folder under the build's temporary folder.
std::string MakeTempDir(const std::string& name);

// Starts the game server with --control and the given extra arguments; waits for its port.
struct GameServerProcess {
  ChildProcess process;
  int port = -1;
  std::string dir;
};
GameServerProcess StartGameServer(const std::vector<std::string>& extra);

// Starts the storage emulator with a folder of its own; waits until it answers.
struct BlobStoreProcess {
  ChildProcess process;
  int port = -1;
  std::string dir;
};
BlobStoreProcess StartBlobStore();

// "k=v&k2=v2" with each value escaped, in the given order.
std::string Query(const Pairs& pairs);

struct Reply {
  bool ok = false;  // a whole reply arrived before the time-out
  int status = 0;
  std::string body;
};
Reply Get(int port, const std::string& path, const Pairs& query,
          std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
Reply Post(int port, const std::string& path, const Pairs& query, const Pairs& form,
           std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

inline std::string S(std::string_view text) { return std::string(text); }

// "/mail.api" from "mail".
std::string Route(std::string_view path);

}  // namespace LocalServices
