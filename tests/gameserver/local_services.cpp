/*
 * Starts the servers of the online tests as child processes and talks to them over loopback HTTP.
 * A start makes a fresh folder, forks the program with its output in a log there, and polls until
 * the port is known or answers; a port of -1 reports failure. The process handle has one owner,
 * and moving it hands over the duty to stop the child. Get and Post build a new client for each
 * request and turn its result into a plain Reply.
 */
#include "local_services.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "online/wire_protocol.h"

namespace LocalServices {
namespace detail {

// A completed connection is enough: it shows that something listens on the port, and no request is
// sent.
bool Answers(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

}  // namespace detail

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port 0 lets the kernel pick a free port, which getsockname then reads back. The socket is
  // closed before returning so that a child can bind the same port.
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(fd);
    throw std::runtime_error("no free port");
  }
  close(fd);
  return ntohs(address.sin_port);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& log_path) {
  // If fork fails, pid_ is -1, so running() is false and Stop() does nothing.
  pid_ = fork();
  if (pid_ == 0) {
    int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    // execvp needs a null pointer after the last argument.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit leaves without running the exit handlers and static
    // destructors copied from the parent test program.
    _exit(127);
  }
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  // Without this check a self-assignment would stop the very process it should keep.
  if (this != &other) {
    Stop();
    pid_ = std::exchange(other.pid_, -1);
  }
  return *this;
}

ChildProcess::~ChildProcess() { Stop(); }

void ChildProcess::Stop() {
  // kill with 0 or -1 would signal a whole group of processes, so an empty handle returns here.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Polls for up to 100 * 20 ms = 2 seconds. A successful waitpid also reaps the child, so no
  // zombie stays behind.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string MakeTempDir(const std::string& name) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::path(RPG_BINARY_DIR) / "tmp" /
             (name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

GameServerProcess StartGameServer(const std::vector<std::string>& extra) {
  GameServerProcess server;
  server.dir = MakeTempDir("gameserver");
  std::string port_file = server.dir + "/port";
  std::vector<std::string> argv = {GAMESERVER_PATH, "--control", "--port-file", port_file};
  argv.insert(argv.end(), extra.begin(), extra.end());
  server.process = ChildProcess(argv, server.dir + "/log.txt");
  // The server writes its port once it listens (after seeding its world): a loaded machine gets a minute.
  for (int i = 0; i < 3000 && server.port < 0; ++i) {
    std::ifstream in(port_file);
    if (!(in >> server.port)) {
      // A failed parse stores 0 in the port, which would end the loop as if the server had
      // started.
      server.port = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  return server;
}

BlobStoreProcess StartBlobStore() {
  BlobStoreProcess store;
  store.dir = MakeTempDir("blobstore");
  store.port = FreePort();
  std::string program = std::string(BLOBSTORE_DIR) + "/node_modules/.bin/azurite-blob";
  // Without the installed emulator no process is started, and the port of -1 tells the caller to
  // go on without it.
  if (!std::filesystem::exists(program)) {
    store.port = -1;
    return store;
  }
  store.process = ChildProcess({program, "--blobHost", "127.0.0.1", "--blobPort", std::to_string(store.port),
                                "--location", store.dir, "--disableTelemetry", "--silent"},
                               store.dir + "/log.txt");
  // Node starts in a second or two; a loaded machine gets half a minute.
  for (int i = 0; i < 1200; ++i) {
    if (detail::Answers(store.port)) return store;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  store.port = -1;
  return store;
}

std::string Query(const Pairs& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    if (!out.empty()) out += '&';
    // Only the value is escaped; the key is written as given.
    out += key + "=" + httplib::detail::encode_query_param(value);
  }
  return out;
}

std::string Route(std::string_view path) { return "/" + std::string(path) + std::string(Wire::kScriptSuffix); }

namespace detail {

httplib::Client MakeClient(int port, std::chrono::milliseconds timeout) {
  httplib::Client client("127.0.0.1", port);
  auto seconds = static_cast<time_t>(timeout.count() / 1000);
  // The remainder below a second goes in as microseconds: 120 ms become 0 seconds and 120000
  // microseconds.
  auto micros = static_cast<time_t>((timeout.count() % 1000) * 1000);
  client.set_connection_timeout(seconds, micros);
  client.set_read_timeout(seconds, micros);
  client.set_write_timeout(seconds, micros);
  return client;
}

Reply ToReply(const httplib::Result& result) {
  Reply reply;
  // Without a complete response the reply keeps ok false and status 0. An HTTP error such as 500
  // still counts as a reply and sets ok.
  if (!result) return reply;
  reply.ok = true;
  reply.status = result->status;
  reply.body = result->body;
  return reply;
}

}  // namespace detail

Reply Get(int port, const std::string& path, const Pairs& query, std::chrono::milliseconds timeout) {
  auto client = detail::MakeClient(port, timeout);
  std::string target = query.empty() ? path : path + "?" + Query(query);
  return detail::ToReply(client.Get(target.c_str()));
}

Reply Post(int port, const std::string& path, const Pairs& query, const Pairs& form,
           std::chrono::milliseconds timeout) {
  auto client = detail::MakeClient(port, timeout);
  std::string target = query.empty() ? path : path + "?" + Query(query);
  return detail::ToReply(client.Post(target.c_str(), Query(form), "application/x-www-form-urlencoded"));
}

}  // namespace LocalServices
