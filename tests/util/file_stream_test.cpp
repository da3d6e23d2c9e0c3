/*
 * Checks that a zero-length write accepts a null buffer and leaves an empty file.
 */
#include <gtest/gtest.h>

#include "harness/headless.h"
#include "util/file_stream.h"

using namespace Common;

TEST(FileStream, EmptyWriteFromANullBufferWritesNothing) {
  harness::TempDir folder;
  const std::string path = folder / "empty.bin";
  {
    // The block closes the writer before the file is reopened.
    FileStream out(path, FileMode::Create, FileAccess::Write);
    out.Write(nullptr, 0);
    out.Flush();
  }
  FileStream in(path, FileMode::Open, FileAccess::Read);
  EXPECT_EQ(in.Length(), 0);
}
