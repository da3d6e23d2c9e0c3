// The stand-ins of the phone's services say nothing unless asked, and then say that they are local.
#include <gtest/gtest.h>

#include "platform/service_log.h"

TEST(ServiceLog, QuietUnlessVerboseAndThenMarkedAsLocal) {
  testing::internal::CaptureStderr();
  platform::ServiceLog::Write("analytics session started");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  platform::ServiceLog::SetVerbose(true);
  testing::internal::CaptureStderr();
  platform::ServiceLog::Write("analytics session started");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string(platform::ServiceLog::kPrefix) + "analytics session started\n");
  platform::ServiceLog::SetVerbose(false);
}
