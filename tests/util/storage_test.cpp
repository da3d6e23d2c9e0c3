// The same table of storage behaviour runs on both back ends, each on a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/folders.h"
#include "harness/headless.h"
#include "util/binary_extensions.h"
#include "util/file_manager_isolated_storage.h"
#include "util/file_manager_storage_folder.h"
#include "util/stream.h"

namespace {

// A record holding one list, stored as a four-byte count followed by its four-byte values.
struct Numbers : IBinarizable {
  std::vector<int32_t> values;
  void binary_write(Common::BinaryWriter& w) const override { BinaryExtensions::binary_write(values, w); }
  void binary_read(Common::BinaryReader& r) override { values = BinaryExtensions::ReadListInt32(r); }
};

// A record whose writer fails half-way, as a full disk or a bug would.
struct Failing : IBinarizable {
  void binary_write(Common::BinaryWriter& w) const override {
    // One integer goes to the writer before the throw, so the failure comes when output has
    // already begun.
    w.WriteInt32(1);
    throw Common::IOError("no space left");
  }
  void binary_read(Common::BinaryReader&) override {}
};

void Put(FileManager& storage, const std::string& name, const std::string& text) {
  // The stream is closed when it goes out of scope at the return, so callers can read the file
  // straight after Put.
  auto stream = storage.OpenStreamWrite(name);
  stream->Write(text.data(), text.size());
}

std::string Get(FileManager& storage, const std::string& name) {
  auto bytes = storage.getBytes(name);
  return std::string(bytes.begin(), bytes.end());
}

// The order in which a folder lists its files is not fixed, so lists of several names are sorted
// before they are compared. Capitals sort first, which puts Save3.DAT ahead of notes.txt.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The parameter names the back end.
class StorageTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "Folder") {
      storage = std::make_unique<FileManager_StorageFolder>(root / "store", true);
    } else {
      storage = std::make_unique<FileManager_IsolatedStorage>(root / "store");
    }
  }
  // Declared before the storage, so it is destroyed after it: the back end is gone by the time its
  // temporary folder is released.
  harness::TempDir root;
  std::unique_ptr<FileManager> storage;
};

TEST_P(StorageTest, WritesReadsAndSizes) {
  Put(*storage, "a.txt", "hello");
  Put(*storage, "deep/er/b.txt", "hi");  // folders are created on the way
  EXPECT_TRUE(storage->FileExists("a.txt"));
  EXPECT_TRUE(storage->FileExists("deep/er/b.txt"));
  EXPECT_TRUE(storage->DirectoryExists("deep/er"));
  EXPECT_FALSE(storage->FileExists("missing.txt"));
  EXPECT_EQ(Get(*storage, "deep/er/b.txt"), "hi");
  EXPECT_EQ(storage->GetFileSize("a.txt"), 5);
  EXPECT_THROW(storage->OpenStreamRead("missing.txt"), Common::FileNotFoundError);

  auto appended = storage->OpenStreamWrite("a.txt", Common::FileMode::Append);
  appended->Write(" world", 6);
  // Closes the stream, so that the appended bytes are in the file before it is read back.
  appended.reset();
  EXPECT_EQ(Get(*storage, "a.txt"), "hello world");
  Put(*storage, "a.txt", "new");
  EXPECT_EQ(Get(*storage, "a.txt"), "new");  // create truncates
  EXPECT_GE(storage->getAvailableSpace(), 0);
  EXPECT_LE(storage->GetLastWriteTime("a.txt"), Common::DateTimeOffset::Now());
}

TEST_P(StorageTest, RootNamesAlwaysExist) {
  EXPECT_TRUE(storage->DirectoryExists(""));
  EXPECT_TRUE(storage->DirectoryExists("."));
  EXPECT_FALSE(storage->DirectoryExists("nope"));
}

TEST_P(StorageTest, ListsWithPatterns) {
  for (const char* name : {"save1.dat", "save2.data", "Save3.DAT", "notes.txt", "sub/inner.dat"}) Put(*storage, name, "x");
  // Without arguments only the top level is listed: sub/inner.dat does not appear.
  EXPECT_EQ(Sorted(storage->GetFiles()), (std::vector<std::string>{"Save3.DAT", "notes.txt", "save1.dat", "save2.data"}));
  // Matching ignores case, which lets in Save3.DAT, and a pattern of a star and a three-letter
  // extension also takes longer extensions that begin with it, which lets in save2.data.
  EXPECT_EQ(Sorted(storage->GetFiles("", "*.dat")), (std::vector<std::string>{"Save3.DAT", "save1.dat", "save2.data"}));
  // The longer-extension rule does not hold here: save2.data fits the question mark but is left
  // out, because the part before the dot is not a lone star.
  EXPECT_EQ(Sorted(storage->GetFiles("", "save?.dat")), (std::vector<std::string>{"Save3.DAT", "save1.dat"}));
  EXPECT_EQ(storage->GetFiles("sub", "*"), (std::vector<std::string>{"inner.dat"}));  // bare names
  EXPECT_EQ(storage->GetSubfolders("", false), (std::vector<std::string>{"sub"}));
}

TEST_P(StorageTest, CopiesAndRenames) {
  Put(*storage, "a", "first");
  Put(*storage, "b", "second");
  storage->CopyFile("a", "c");
  EXPECT_EQ(Get(*storage, "c"), "first");
  // Copying onto an existing file is refused. The file b still has to hold its own text for the
  // rename checks that follow.
  EXPECT_THROW(storage->CopyFile("a", "b"), Common::IOError);

  EXPECT_THROW(storage->RenameFile("a", "b"), Common::IOError);
  EXPECT_EQ(Get(*storage, "b"), "second");
  // Only the explicit overwrite flag lets a rename replace its target. The refused attempt above
  // must have left a in place, or this call would have nothing to move.
  storage->RenameFile("a", "b", true);
  EXPECT_EQ(Get(*storage, "b"), "first");
  EXPECT_FALSE(storage->FileExists("a"));
  storage->RenameFile("c", "d");
  EXPECT_EQ(Get(*storage, "d"), "first");
}

TEST_P(StorageTest, DeletesFilesFoldersAndEverything) {
  storage->DeleteFile("missing");  // not an error
  storage->DeleteAll();            // on an empty storage: nothing
  Put(*storage, "a", "x");
  Put(*storage, "f/g/h", "x");
  Put(*storage, "f/i", "x");
  storage->DeleteFile("a");
  EXPECT_FALSE(storage->FileExists("a"));
  // The folder goes together with the file h inside it, while its sibling f/i stays.
  storage->DeleteDirectory("f/g");
  EXPECT_FALSE(storage->DirectoryExists("f/g"));
  EXPECT_TRUE(storage->FileExists("f/i"));
  Put(*storage, "k", "x");
  storage->DeleteAll();
  EXPECT_TRUE(storage->GetFiles().empty());
  EXPECT_TRUE(storage->GetSubfolders("", true).empty());
}

TEST_P(StorageTest, RecordsRoundTripThroughWholeFiles) {
  Numbers numbers;
  numbers.values = {1, 2, 3};
  storage->writeToFile("n.bin", numbers);
  // A four-byte count and three four-byte values: 4 + 3 * 4 = 16.
  EXPECT_EQ(storage->GetFileSize("n.bin"), 16);
  EXPECT_EQ(storage->readFromFile<Numbers>("n.bin").values, numbers.values);
  // The first integer in the file is the count, 3, not the first value, 1. Both ways of opening a
  // binary reader must start at the beginning of the file.
  EXPECT_EQ(storage->OpenStreamBinaryReadMemory("n.bin").ReadInt32(), 3);
  EXPECT_EQ(storage->OpenStreamBinaryRead("n.bin").ReadInt32(), 3);

  storage->writeTextToFile("t.txt", "caf\xC3\xA9");
  EXPECT_EQ(Get(*storage, "t.txt"), "caf\xC3\xA9");  // UTF-8, no byte-order mark

  Put(*storage, "empty", "");
  // An empty file lacks even the count, so reading it is an error and does not give an empty list.
  EXPECT_THROW(storage->readFromFile<Numbers>("empty"), Common::EndOfStreamError);
}

TEST_P(StorageTest, FailedWholeFileWriteKeepsTheOldFile) {
  Numbers numbers;
  numbers.values = {7};
  storage->writeToFile("save.bin", numbers);
  // The record throws after its first integer. The earlier save must still be readable, and the
  // listing below would show a half-written file left under another name.
  EXPECT_THROW(storage->writeToFile("save.bin", Failing()), Common::IOError);
  EXPECT_EQ(storage->readFromFile<Numbers>("save.bin").values, numbers.values);
  EXPECT_EQ(storage->GetFiles(), (std::vector<std::string>{"save.bin"}));  // no temporary left
}

TEST_P(StorageTest, MergesPartsUpToTheFirstGap) {
  Put(*storage, FileManager::PartName("big", 0), "ab");
  Put(*storage, FileManager::PartName("big", 1), "cd");
  // Part 2 is absent, so merging stops after part 1. Part 3 is neither joined nor deleted, whereas
  // the two joined parts are gone afterwards.
  Put(*storage, FileManager::PartName("big", 3), "zz");
  EXPECT_TRUE(storage->merge("big", "big", true));
  EXPECT_EQ(Get(*storage, "big"), "abcd");
  EXPECT_FALSE(storage->FileExists(FileManager::PartName("big", 0)));
  EXPECT_FALSE(storage->FileExists(FileManager::PartName("big", 1)));
  EXPECT_TRUE(storage->FileExists(FileManager::PartName("big", 3)));
}

TEST_P(StorageTest, MergeWithoutPartZeroLeavesTheTargetAlone) {
  Put(*storage, "big", "good");
  Put(*storage, FileManager::PartName("big", 1), "cd");
  // With no part 0 there is nothing to start from: merge returns false before it touches the
  // existing target, and part 1 stays on disk.
  EXPECT_FALSE(storage->merge("big", "big", true));
  EXPECT_EQ(Get(*storage, "big"), "good");
  EXPECT_TRUE(storage->FileExists(FileManager::PartName("big", 1)));
}

// GoogleTest appends the lambda's result to the test names, so these values may hold only letters,
// digits and underscores. SetUp compares against "Folder", and another value selects the isolated
// store.
INSTANTIATE_TEST_SUITE_P(BackEnds, StorageTest, ::testing::Values("Folder", "IsolatedStore"),
                         [](const auto& backend) { return backend.param; });

TEST(StorageFolder, EmptyPathIsTheCurrentFolder) {
  harness::TempDir root;
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(root.path());
  FileManager_StorageFolder storage("", true);
  // The working folder is put back before the check, so the storage must have fixed its base
  // folder when it was constructed. The expected path is canonical because a temporary folder may
  // be reached through a symbolic link.
  std::filesystem::current_path(previous);
  EXPECT_EQ(std::filesystem::path(storage.baseFolder()), std::filesystem::canonical(root.path()));
  EXPECT_EQ(storage.saveMethod(), SaveMethod::StorageFolder);
}

TEST(StorageFolder, FilesAreExcludedFromBackupWhenAsked) {
  harness::TempDir root;
  // This file exists before the storage opens and is never written through it, so only the backup
  // pass can mark it.
  std::ofstream(root / "old.txt") << "x";
  // Setting the attribute to false is a probe: where it cannot be set, the test is skipped.
  if (!platform::SetExcludedFromBackup(root / "old.txt", false)) GTEST_SKIP() << "no extended attributes here";
  {
    FileManager_StorageFolder storage(root.path(), false);
    Put(storage, "new.txt", "x");
    EXPECT_TRUE(platform::IsExcludedFromBackup(root / "new.txt"));  // at once
    auto appended = storage.OpenStreamWrite("log.txt", Common::FileMode::Append);
    appended.reset();
    EXPECT_FALSE(platform::IsExcludedFromBackup(root / "log.txt"));  // the next start's pass marks it
  }  // the backup pass has ended
  EXPECT_TRUE(platform::IsExcludedFromBackup(root / "old.txt"));
  // With true as the second argument, new files are left unmarked.
  FileManager_StorageFolder kept(root.path(), true);
  Put(kept, "kept.txt", "x");
  EXPECT_FALSE(platform::IsExcludedFromBackup(root / "kept.txt"));
}

TEST(IsolatedStore, NamesCannotLeaveTheStore) {
  harness::TempDir root;
  FileManager_IsolatedStorage storage((root / "store"));
  EXPECT_EQ(storage.saveMethod(), SaveMethod::IsolatedStorage);
  EXPECT_THROW(storage.OpenStreamWrite("../outside"), Common::IOError);
  // This name goes one folder down and two up, so it ends outside the store although it does not
  // begin with two dots.
  EXPECT_THROW(storage.OpenStreamWrite("a/../../outside"), Common::IOError);
  // The / operator of std::filesystem drops its left side when the right one is absolute, so the
  // leading separator has to be removed before the name is joined to the store's path.
  Put(storage, "/rooted", "x");  // names are store-relative, even with a leading separator
  EXPECT_TRUE(std::filesystem::exists(root / "store/rooted"));
  EXPECT_FALSE(std::filesystem::exists(root / "outside"));
}

TEST(IsolatedStore, DefaultStoreLivesUnderTheFoldersRoot) {
  harness::TempDir root;
  // The store below is given no path and takes its place from this root, so the root must be set
  // before the store is constructed.
  platform::SetFoldersRoot(root.path());
  FileManager_IsolatedStorage storage;
  Put(storage, "x", "y");
  platform::SetFoldersRoot("");
  EXPECT_TRUE(std::filesystem::exists(root / "data/rpg/IsolatedStorage/x"));
}

}  // namespace
