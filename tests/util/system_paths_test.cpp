/*
 * Checks where the system folders lie, with the folders root pointed at a temporary folder. The
 * fixture sets that root before a test and resets it afterwards, because it is shared by the whole
 * process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/folders.h"
#include "harness/headless.h"
#include "util/system_paths.h"

namespace {

class SystemPathsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetFoldersRoot(root.path()); }
  void TearDown() override { platform::SetFoldersRoot(""); }
  bool Under(const std::string& path, const char* home) const {
    // A search limited to position 0 is a test for a prefix. It compares text, not path
    // components, so a sibling such as "data2" would pass for "data" too.
    return path.rfind((std::filesystem::path(root.path()) / home).string(), 0) == 0;
  }
  harness::TempDir root;
};

TEST_F(SystemPathsTest, FoldersLieUnderTheFoldersRoot) {
  EXPECT_TRUE(Under(SystemPaths::UserDataFolder("x", true), "data"));
  EXPECT_EQ(SystemPaths::UserDataFolder("x", true), SystemPaths::UserDataFolder("y", false));
  std::string support = SystemPaths::ApplicationSupportFolder("", false);
  EXPECT_TRUE(Under(support, "data"));
  EXPECT_TRUE(Under(platform::CachesFolder(), "cache"));

  // With the flag, the support folder gains two folders and the bundle value.
  std::filesystem::path deep = SystemPaths::ApplicationSupportFolder("", true);
  EXPECT_EQ(deep.filename(), platform::BundleIdentifier());
  // Three steps up remove the bundle value and the two added folders, which leads back to the
  // plain support folder.
  EXPECT_EQ(deep.parent_path().parent_path().parent_path(), support);
  // The cache folders share the support folder's second name when the flag is set.
  std::filesystem::path cache = SystemPaths::CacheFolder("", true);
  EXPECT_EQ(cache.parent_path().filename(), deep.parent_path().filename());
  EXPECT_NE(cache, SystemPaths::CacheFolder("", false));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root.path()) / "data"));  // nothing is created
}

TEST_F(SystemPathsTest, GroupFolderFallsBackToTheDocuments) {
  // The group's folder does not exist yet, so the path falls back. Creating the folder below is
  // what switches the result.
  std::string fallback = SystemPaths::ApplicationGroupFolder("group.shared", "Saves");
  EXPECT_TRUE(fallback.rfind(SystemPaths::UserDataFolder("", false), 0) == 0);
  std::filesystem::create_directories(std::filesystem::path(root.path()) / "data/rpg/Groups/group.shared");
  EXPECT_EQ(std::filesystem::path(SystemPaths::ApplicationGroupFolder("group.shared", "Saves")),
            std::filesystem::path(root.path()) / "data/rpg/Groups/group.shared/Saves");
}

}  // namespace
