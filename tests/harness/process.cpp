#include "harness/process.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace harness {

namespace {

bool video_up = false;

// Lets go of the video driver before the program ends: the driver's threads are gone and its
// memory freed before the leak checker looks.
class VideoEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    if (!video_up) return;
    SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_up = false;
  }
};

// One test running longer than the limit (RPG_TEST_TIMEOUT seconds, 300 by default) is reported
// by name and ends the program, well before the test runner's own time-out for the program.
class Watchdog : public ::testing::EmptyTestEventListener {
 public:
  Watchdog() {
    if (const char* env = std::getenv("RPG_TEST_TIMEOUT")) limit_ = std::chrono::seconds(std::atoi(env));
    thread_ = std::thread([this] { Watch(); });
  }
  ~Watchdog() override { Stop(); }

  // The thread ends with the tests: the leak check at exit runs before the listener is destroyed,
  // and a thread still waiting then can make the checker itself fail.
  void OnTestProgramEnd(const ::testing::UnitTest&) override { Stop(); }

  void OnTestStart(const ::testing::TestInfo& info) override {
    std::lock_guard<std::mutex> lock(mutex_);
    name_ = std::string(info.test_suite_name()) + "." + info.name();
    deadline_ = std::chrono::steady_clock::now() + limit_;
    running_ = true;
    wake_.notify_all();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }

 private:
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      if (!running_) {
        wake_.wait(lock);
        continue;
      }
      const auto deadline = deadline_;
      if (wake_.wait_until(lock, deadline) == std::cv_status::timeout && running_ && deadline_ == deadline) {
        std::fprintf(stderr, "\n[  HUNG    ] %s ran over %lld s\n", name_.c_str(),
                     static_cast<long long>(limit_.count()));
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
      }
    }
  }

  std::chrono::seconds limit_{300};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string name_;
  std::chrono::steady_clock::time_point deadline_;
  bool running_ = false;
  bool stop_ = false;
};

}  // namespace

void KeepVideoUp() {
  if (video_up) return;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  // Loading the library once starts the driver once; each game's window and context reuse it.
  SDL_GL_LoadLibrary(nullptr);
  video_up = true;
}

void InstallProcessServices() {
  ::testing::AddGlobalTestEnvironment(new VideoEnvironment);
  ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
}

}  // namespace harness
