#pragma once
// One local game server per test program (delays at a fifth of their length, and the client's
// time-outs scaled the same), a catcher that counts a callback's calls, and the server's journal.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "local_services.h"

namespace WebTest {

inline constexpr double kTimeScale = 0.2;

// Counts the calls of one reply callback and keeps the last text.
class Catcher {
 public:
  Catcher() : state_(std::make_shared<State>()) {}
  std::function<void(const std::string&)> callback() const {
    auto state = state_;
    return [state](const std::string& text) {
      std::lock_guard lock(state->mutex);
      ++state->calls;
      state->text = text;
      state->wake.notify_all();
    };
  }
  // True when the callback was called within `limit`.
  bool Wait(std::chrono::milliseconds limit = std::chrono::milliseconds(8000)) const {
    std::unique_lock lock(state_->mutex);
    return state_->wake.wait_for(lock, limit, [this] { return state_->calls > 0; });
  }
  int calls() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls;
  }
  std::string text() const {
    std::lock_guard lock(state_->mutex);
    return state_->text;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable wake;
    int calls = 0;
    std::string text;
  };
  std::shared_ptr<State> state_;
};

struct JournalEntry {
  std::string method;
  std::string path;
  std::vector<std::string> query_keys;
  std::vector<std::string> body_keys;
  std::string target;
};

class WebLayerTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 protected:
  void SetUp() override;
  void TearDown() override;

  static int port();
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port()); }
  std::vector<JournalEntry> Journal() const;
  // Waits until the journal holds more than `count` entries; returns them.
  std::vector<JournalEntry> JournalAfter(size_t count) const;
  void ClearJournal() const;
  void Fault(const std::string& route, const std::string& kind, int count = 0) const;
};

}  // namespace WebTest
