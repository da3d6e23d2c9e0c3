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
