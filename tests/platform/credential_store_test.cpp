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

// A store that exists but cannot be read fails loudly and is never replaced by a store holding
// only the new entry. (Links to themselves and folders fail to read for any user, root included.)
TEST(CredentialStoreTest, a_store_that_cannot_be_read_is_never_written_anew) {
  harness::TempDir dir;
  const std::string path = dir.path() + "/credentials";
  for (bool folder : {true, false}) {
    std::filesystem::remove_all(path);
    if (folder) {
      std::filesystem::create_directories(path + "/entries");
    } else {
      std::filesystem::create_symlink(path, path);
    }
    platform::CredentialStore store(path);
    try {
      store.Set("account-1", "secret");
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
      if (folder) {
        EXPECT_NE(std::string(error.what()).find("is a folder"), std::string::npos) << error.what();
      }
    }
    EXPECT_THROW(store.Get("account-1"), std::runtime_error);
    EXPECT_THROW(store.Remove("account-1"), std::runtime_error);
    EXPECT_EQ(std::filesystem::is_directory(std::filesystem::symlink_status(path)), folder);
    EXPECT_EQ(std::filesystem::is_symlink(path), !folder);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  }
}

}  // namespace
