// The credential store stand-in: entries by name, owner-only file, damaged lines skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "harness/headless.h"
#include "platform/credential_store.h"

namespace {

TEST(CredentialStoreTest, entries_round_trip_in_an_owner_only_file) {
  harness::TempDir dir;
  const std::string path = dir.path() + "/sub/credentials";
  platform::CredentialStore store(path);
  EXPECT_FALSE(store.Get("account-1").has_value());

  const std::string awkward = "tab\there\nnew%line\r=";
  store.Set("account-1", "first");
  store.Set("account-2", awkward);
  store.Set("account-1", "replaced");
  EXPECT_EQ(platform::CredentialStore(path).Get("account-1"), "replaced");
  EXPECT_EQ(platform::CredentialStore(path).Get("account-2"), awkward);
  store.Remove("account-1");
  EXPECT_FALSE(store.Get("account-1").has_value());
  EXPECT_EQ(store.Get("account-2"), awkward);

  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  // A damaged line does not hide the others.
  { std::ofstream(path, std::ios::app) << "broken line\nbad%Zescape\tx\n"; }
  EXPECT_EQ(store.Get("account-2"), awkward);
}

}  // namespace
