// The sample game's database files load through the game's loaders and write back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/my_color.h"
#include "data/table.h"
#include "data/xna_extensions.h"
#include "harness/headless.h"
#include "platform/content_manager.h"
#include "samplegame/sample_database.h"
#include "util/binary_extensions.h"
#include "util/file_manager_storage_folder.h"
#include "util/memory_stream.h"

namespace {

class SampleDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_root_ = platform::TitleContainer::Root();
    platform::TitleContainer::SetRoot(harness::ContentRoot());
  }
  void TearDown() override { platform::TitleContainer::SetRoot(saved_root_); }

  // Content name without the suffix, as the loaders are given it; FileBytes adds the suffix itself
  // to reach the file on disk.
  static std::string Name(const char* file) { return std::string(samplegame::kDataFolder) + "/" + file; }
  static std::vector<uint8_t> FileBytes(const char* file) {
    return FileManager_StorageFolder(harness::ContentRoot(), true).getBytes(Name(file) + XnaExtensions::kDatabaseSuffix);
  }

 private:
  std::string saved_root_;
};

// Collects in memory what the callback writes, so it can be compared with a file's bytes.
template <class Write>
std::vector<uint8_t> Written(Write write) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  write(writer);
  return stream.ToArray();
}

TEST_F(SampleDatabase, TablesAndColoursRoundTrip) {
  const RPG::Table table = XnaExtensions::Content_Load_Binary1<RPG::Table>(Name(samplegame::kTablesFile));
  // One known cell is checked as well, since a read and a write that swapped the axes alike would
  // still give back the same bytes.
  EXPECT_EQ(table.get(3, 2, 0), 11);
  EXPECT_EQ(Written([&](Common::BinaryWriter& w) { table.binary_write(w); }), FileBytes(samplegame::kTablesFile));

  const auto colours = XnaExtensions::Content_Load_Binary_KR<RPG::MyColor>(Name(samplegame::kColorsFile));
  // Stops the test when the list is empty, as the next line reads slot 0. That slot holds no
  // record, so the write-back also has to reproduce an empty one.
  ASSERT_FALSE(colours.empty());
  EXPECT_FALSE(colours[0]);
  EXPECT_EQ(Written([&](Common::BinaryWriter& w) { BinaryExtensions::binary_write(colours, w); }),
            FileBytes(samplegame::kColorsFile));
}

}  // namespace
