// Database loaders: the single-record and array layouts, and the choice between the packaged file
// and its downloaded copy.
#include <gtest/gtest.h>

#include "data/content_fixture.h"
#include "data/my_color.h"
#include "data/table.h"
#include "util/memory_stream.h"

namespace {

using RPG::MyColor;
using RPG::Table;

// Database files are written through the fixture's storages and read back by the XnaExtensions
// loaders, by the content manager and by its static roaming loaders. A single-record file is the
// record alone; an array file is an int32 slot count, then a presence byte per slot, followed by
// the record where there is one. Colour components and slot counts are chosen to differ between
// the two copies, so one value tells which was read. Where a test damages or replaces files, the
// order matters: the files must be in their final state before the load.
class DatabaseLoader : public ContentTest {};

TEST_F(DatabaseLoader, ArrayFilesKeepEverySlotInOrder) {
  const MyColor red(1, 0, 0, 1), blue(0, 0, 1, 0.5f);
  WriteArray(*packaged_, "data/colors", {nullptr, &red, nullptr, &blue});
  WriteArray(*packaged_, "data/empty", {});
  const auto colours = XnaExtensions::Content_Load_Binary_KR<MyColor>("data/colors");
  ASSERT_EQ(colours.size(), 4u);
  EXPECT_FALSE(colours[0]);
  EXPECT_EQ(colours[1]->red, 1.0f);
  EXPECT_FALSE(colours[2]);
  EXPECT_EQ(colours[3]->alpha, 0.5f);
  EXPECT_TRUE(XnaExtensions::Content_Load_Binary_KR<MyColor>("data/empty").empty());
  EXPECT_EQ(content_->Load_BinaryA<MyColor>("data", "colors").size(), 4u);
}

TEST_F(DatabaseLoader, AbsentSlotsTakeOneByteEach) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  BinaryExtensions::binary_write(std::vector<const IBinarizable*>(5, nullptr), writer);
  writer.WriteInt32(77);  // whatever follows the array
  stream.SetPosition(0);
  Common::BinaryReader reader(stream);
  const auto slots = XnaExtensions::ReadRecordArray<MyColor>(reader);
  EXPECT_EQ(slots.size(), 5u);
  // The count takes four bytes and the five absent slots one each, so the reader must stop at byte
  // 9, just before the 77.
  EXPECT_EQ(stream.Position(), 4 + 5);
}

TEST_F(DatabaseLoader, SingleRecordIgnoresTrailingBytesAndLargeFilesLoadWhole) {
  Table big(400, 400, 1);  // 640,000 bytes of cells, more than the reserved 512 KiB
  // The value sits in the last of the 160,000 cells, so a read that stopped early would lose it.
  big.set(399, 399, 0, 31337);
  WriteRecord(*packaged_, "data/big", big);
  EXPECT_EQ(XnaExtensions::Content_Load_Binary1<Table>("data/big").get(399, 399), 31337);
  {
    // The block ends the writer's life before the load below opens the same file.
    Common::BinaryWriter writer = packaged_->OpenStreamBinaryWrite(std::string("data/tail") + XnaExtensions::kDatabaseSuffix);
    MyColor(0.5f, 0.25f, 0, 1).binary_write(writer);
    writer.WriteString("left over");
  }
  EXPECT_EQ(content_->Load_Binary<MyColor>("data", "tail").green, 0.25f);
}

TEST_F(DatabaseLoader, DownloadedCopyWinsOnlyWhileTheOverrideIsOn) {
  const MyColor packaged_colour(1, 0, 0, 1), downloaded_colour(0, 1, 0, 1);
  WriteRecord(*packaged_, "data/system", packaged_colour);
  WriteArray(*packaged_, "data/colors", {&packaged_colour});
  WriteRecord(*packaged_, "data/only_packaged", packaged_colour);
  WriteRecord(*downloaded_, "data/system", downloaded_colour);
  // Two slots here against one in the packaged file, so the array size alone identifies the copy.
  WriteArray(*downloaded_, "data/colors", {&downloaded_colour, nullptr});

  EXPECT_EQ(content_->Load_Binary<MyColor>("data", "system").green, 1.0f);
  EXPECT_EQ(content_->Load_BinaryA<MyColor>("data", "colors").size(), 2u);
  EXPECT_EQ(content_->Load_Binary<MyColor>("data", "only_packaged").red, 1.0f);

  content_->set_downloaded_override(false);
  EXPECT_EQ(content_->Load_Binary<MyColor>("data", "system").green, 0.0f);
  EXPECT_EQ(content_->Load_BinaryA<MyColor>("data", "colors").size(), 1u);

  // The roaming loaders read the downloaded copy whatever the switch says.
  const std::string path = content_->DownloadedDatabasePath("data", "system");
  // These loaders are static and get only a path, so there is no manager whose switch they could
  // consult.
  EXPECT_EQ(RPG::MyContentManager::Load_Roaming_Binary<MyColor>(path).green, 1.0f);
  EXPECT_EQ(RPG::MyContentManager::Load_Roaming_BinaryA<MyColor>(content_->DownloadedDatabasePath("data", "colors")).size(), 2u);
}

TEST_F(DatabaseLoader, DamagedOrMissingFilesRaiseErrorsWithoutFallingBack) {
  const MyColor colour;
  WriteArray(*packaged_, "data/colors", {&colour, &colour});
  WriteArray(*downloaded_, "data/colors", {&colour, &colour});
  for (FileManager* storage : {packaged_.get(), downloaded_.get()}) {
    const std::string file = std::string("data/colors") + XnaExtensions::kDatabaseSuffix;
    std::vector<uint8_t> bytes = storage->getBytes(file);
    // The count at the front still promises two colours, but the last one is now three bytes
    // short, so reading runs out of data inside it.
    bytes.resize(bytes.size() - 3);
    // The old file is deleted first, so none of its bytes can remain behind the shorter content.
    storage->DeleteFile(file);
    Common::BinaryWriter writer = storage->OpenStreamBinaryWrite(file);
    writer.WriteBytes(bytes.data(), bytes.size());
  }
  // A damaged file is damaged content that names the file, whichever copy it is.
  const auto damaged_file = [&] {
    // Only a ContentError is turned into a file name. Another exception type would leave the
    // lambda and fail the test.
    try {
      content_->Load_BinaryA<MyColor>("data", "colors");
    } catch (const RPG::ContentError& error) {
      return error.file();
    }
    return std::string("nothing thrown");
  };
  // The name is relative to the storage, so it reads the same for both copies.
  EXPECT_EQ(damaged_file(), "data/colors.dat");  // downloaded copy
  content_->set_downloaded_override(false);
  EXPECT_EQ(damaged_file(), "data/colors.dat");  // packaged file

  {
    Common::BinaryWriter writer = packaged_->OpenStreamBinaryWrite(std::string("data/negative") + XnaExtensions::kDatabaseSuffix);
    writer.WriteInt32(-1);
  }
  // Called directly, the XnaExtensions loaders raise the Common errors; the content manager above
  // reports a ContentError instead.
  EXPECT_THROW(XnaExtensions::Content_Load_Binary_KR<MyColor>("data/negative"), Common::FormatError);
  EXPECT_THROW(XnaExtensions::Content_Load_Binary1<MyColor>("data/missing"), Common::FileNotFoundError);
}

TEST_F(DatabaseLoader, NamesLeavingTheDownloadStorageAreNotLookedUp) {
  // The storage is a sub-folder; a record lies beside it, where "../secret" would reach.
  RPG::FileTools::setContentManager(std::make_shared<FileManager_StorageFolder>(downloads_dir_.path() + "/store", true));
  WriteRecord(*downloaded_, "secret", MyColor(0, 0, 0, 0));
  // The step upwards is tried once as a directory argument and once inside a ready-made path, and
  // both must be refused.
  EXPECT_THROW(content_->Load_Binary<MyColor>("..", "secret"), RPG::ContentError);
  EXPECT_THROW(RPG::MyContentManager::Load_Roaming_Binary<MyColor>("../secret.dat"), RPG::ContentError);
}

}  // namespace
