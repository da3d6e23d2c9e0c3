// The main of every test program: the process-wide services of the harness, then the tests, then
// (in a sanitizer build) the leak check.
#include <gtest/gtest.h>

#include "harness/process.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

// The leak checker stops every thread of the process while it looks. At exit the threads of the
// video driver are still being torn down and its tracer can fault on one that is half gone; so no
// check at exit: main runs it once the tests are over and the harness has let go of video.
extern "C" const char* __lsan_default_options() { return "leak_check_at_exit=0"; }

// The checker also scans each thread's blocks of dynamic thread-local storage (those of libraries
// loaded at run time, such as the OpenGL driver's compiler), and it learns where they are by
// watching __tls_get_addr. This compiler's runtime guesses a block's bounds there from the 16
// bytes in front of it whenever the block starts 16 bytes past a page boundary, which one of
// malloc's small blocks does now and then: the guess is garbage, and the checker faults scanning
// it ("Tracer caught signal 11"), failing a program whose tests all passed, depending on the order
// they ran in. Any other block it records with no bounds and skips. Without the watch the checker
// finds every such block, and what it points to, as a heap block reached from the thread's own
// table of them, as it did all along.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  harness::InstallProcessServices();
  int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
  // Reported leaks fail the program like a failed test.
  if (__lsan_do_recoverable_leak_check() != 0) result = 1;
#endif
  return result;
}
