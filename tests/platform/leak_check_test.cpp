// The leak check every test program runs once its tests are over must not itself fail. A thread's
// block of thread-local storage for a library loaded at run time (the OpenGL driver's compiler is
// one) can start 16 bytes past a page boundary; the checker then must still scan that thread and
// report, not fault.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tls_layout {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kOffset = 16;
constexpr int kTries = 16;

using SlotFn = void** (*)();

// Runs on a new thread: lays out small blocks until the next one malloc hands out starts
// kOffset past a page, then has the loader allocate this thread's block for the library there.
// Returns whether that worked; the block stays the thread's until it ends.
bool PlaceSlotPastPage(SlotFn slot_of_thread) {
  constexpr int kMaxBlocks = 1024;
  void* blocks[kMaxBlocks] = {};
  int count = 0;
  std::uintptr_t previous = 0;
  bool placed = false;
  while (count < kMaxBlocks) {
    void* block = std::malloc(sizeof(void*));
    blocks[count++] = block;
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    if (previous != 0 && (2 * at - previous) % kPage == kOffset) {
      placed = true;
      break;
    }
    previous = at;
  }
  const auto slot = reinterpret_cast<std::uintptr_t>(slot_of_thread());
  for (int i = 0; i < count; ++i) std::free(blocks[i]);
  return placed && slot % kPage == kOffset;
}

// In the process the death test starts: a thread holding such a block waits while the leak check
// runs, and the process ends with 0 when the check came back.
[[noreturn]] void CheckWithSlotPastPage(const char* module_path) {
  void* module = dlopen(module_path, RTLD_NOW);
  if (!module) std::_Exit(2);
  auto slot_of_thread = reinterpret_cast<SlotFn>(dlsym(module, "ThreadSlot"));
  if (!slot_of_thread) std::_Exit(2);
  for (int attempt = 0; attempt < kTries; ++attempt) {
    std::atomic<int> stage{0};
    std::thread holder([&] {
      stage = PlaceSlotPastPage(slot_of_thread) ? 1 : 2;
      while (stage != 3) std::this_thread::yield();
    });
    while (stage == 0) std::this_thread::yield();
    const bool placed = stage == 1;
#if defined(__SANITIZE_ADDRESS__)
    if (placed) __lsan_do_recoverable_leak_check();
#endif
    stage = 3;
    holder.join();
    if (placed) std::_Exit(0);
  }
  std::_Exit(3);  // the layout never came out as wanted
}

}  // namespace tls_layout

namespace {

class LeakCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { style_ = GTEST_FLAG_GET(death_test_style); }
  void TearDown() override { GTEST_FLAG_SET(death_test_style, style_); }

 private:
  std::string style_;
};

TEST_F(LeakCheckTest, ScansAThreadWhoseLoadedLibraryStorageStartsJustPastAPage) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "no leak checker in this build";
#else
  // A fresh process of its own, so the layout does not hang on what other tests allocated.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(tls_layout::CheckWithSlotPastPage(THREAD_SLOT_MODULE), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
