// The main of every test program: the process-wide services of the harness, then the tests.
#include <gtest/gtest.h>

#include "harness/process.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  harness::InstallProcessServices();
  return RUN_ALL_TESTS();
}
