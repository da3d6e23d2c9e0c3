/*
 * Packs, measures and extracts archives in a temporary folder, then checks the files, folders,
 * progress and exceptions that result. Ordinary archives come from the packer under test;
 * raw_archive writes others straight through minizip, and lying_archive does so when sizes or file
 * modes must be false. Both place the archive in the store folder, the root of the storage that
 * zip works on, so tests can name it without a folder. After a refused or failed extraction,
 * several tests list the whole test folder to show that nothing was left behind.
 */
#include "util/zip_manager_deflate.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "harness/faulty_storage.h"
#include "harness/headless.h"
#include "util/file_manager_storage_folder.h"
#include "util/io_errors.h"
#include "util/stream.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// A folder storage that notes the extraction progress each time a file is created.
// It can also claim less free space than the disk has.
class ProgressStorage : public FileManager_StorageFolder {
 public:
  using FileManager_StorageFolder::FileManager_StorageFolder;
  // The state is noted before the file is created, so each value covers the files finished earlier
  // and the first one is expected to be 0.
  std::unique_ptr<Common::Stream> CreateFile(const std::string& name) override {
    if (watched) progress.push_back(watched->longOperationState());
    return FileManager_StorageFolder::CreateFile(name);
  }
  int64_t getAvailableSpace() override {
    // A negative free_space asks the real disk; zero or more is returned as the claimed space.
    return free_space >= 0 ? free_space : FileManager_StorageFolder::getAvailableSpace();
  }
  const ZipManager* watched = nullptr;
  std::vector<float> progress;
  int64_t free_space = -1;
};

// An entry written as it is declared, whatever its data: `declared` is the uncompressed size and
// CRC the directory claims, `unix_mode` the file mode a Unix zipper would note.
struct RawEntry {
  std::string name;
  std::string data;
  int64_t declared = -1;  // -1: the data's own size
  // The octal mode of a regular file with permissions 644. The symbolic link cases use 0120777,
  // where the leading digits give the link type.
  uint32_t unix_mode = 0100644;
};

class ZipManagerTest : public ::testing::Test {
 protected:
  ZipManagerTest() : storage(folder / "store", true), zip(storage) {}

  void put(const std::string& name, const Bytes& bytes) {
    auto stream = storage.OpenStreamWrite(name);
    stream->Write(bytes.data(), bytes.size());
  }

  static Bytes pattern(size_t size, uint8_t seed) {
    Bytes bytes(size);
    uint32_t x = seed;
    // A linear congruential step whose bits 16 to 23 give the byte. Seed 1 makes x 1103527590,
    // shifted 16838, so the first byte is 198. The same size and seed give the same bytes again,
    // which lets a test call pattern() a second time for the expected content.
    for (auto& b : bytes) b = uint8_t((x = x * 1103515245 + 12345) >> 16);
    return bytes;
  }

  // An archive written straight through minizip, with names this game would never write.
  void raw_archive(const std::string& name, const std::map<std::string, std::string>& entries) {
    // APPEND_STATUS_CREATE starts the archive anew, so a loop can use one archive name for all its
    // cases.
    zipFile raw = zipOpen64((folder / "store/" + name).c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(raw);
    // The map hands out entries sorted by name, not in the order a test lists them. Beside
    // "good/first.txt", the name "../evil" is written first, while "ok/../../up" comes after it.
    for (const auto& [entry, text] : entries) {
      ASSERT_EQ(zipOpenNewFileInZip64(raw, entry.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 3, 0),
                ZIP_OK);
      zipWriteInFileInZip(raw, text.data(), unsigned(text.size()));
      zipCloseFileInZip(raw);
    }
    zipClose(raw, nullptr);
  }

  // An archive whose entries may lie about their size and carry any file mode.
  void lying_archive(const std::string& name, const std::vector<RawEntry>& entries) {
    zipFile raw = zipOpen64((folder / "store/" + name).c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(raw);
    for (const RawEntry& entry : entries) {
      // The deflate call below gets one chance to finish, so the buffer must hold the worst case:
      // compressBound plus some room to spare.
      Bytes packed(compressBound(uLong(entry.data.size())) + 64);
      z_stream z{};
      // Negative window bits make a bare deflate stream without the zlib header and checksum,
      // which is the form a zip entry holds.
      ASSERT_EQ(deflateInit2(&z, 3, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entry.data.data()));
      z.avail_in = uInt(entry.data.size());
      z.next_out = packed.data();
      z.avail_out = uInt(packed.size());
      // Z_STREAM_END means that all input was packed and all output fitted; only then is total_out
      // the full packed size.
      ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
      packed.resize(z.total_out);
      deflateEnd(&z);
      const int64_t declared = entry.declared < 0 ? int64_t(entry.data.size()) : entry.declared;
      // The CRC covers no more than the declared bytes. For "twelve bytes" declared as 11 it is
      // the CRC of "twelve byte", so an extractor that stopped at the declared size would find it
      // correct and miss the extra byte. A size declared too large is cut to the data that exists.
      const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                              uInt(std::min<int64_t>(declared, int64_t(entry.data.size()))));
      zip_fileinfo info{};
      // Zip keeps a Unix file mode in the upper 16 bits of the external attributes.
      info.external_fa = uLong(entry.unix_mode) << 16;
      // With raw set, minizip stores the bytes as they are given instead of packing them again.
      // The 3 in the upper byte of the "made by" value names Unix as the host system, which tells
      // a reader to take the attributes as a Unix mode.
      ASSERT_EQ(zipOpenNewFileInZip4_64(raw, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 3,
                                        /*raw=*/1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, 0, 0),
                ZIP_OK);
      zipWriteInFileInZip(raw, packed.data(), unsigned(packed.size()));
      // In raw mode minizip cannot know the unpacked size or CRC, so it records the two values
      // given here, true or not.
      zipCloseFileInZipRaw64(raw, ZPOS64_T(declared), crc);
    }
    zipClose(raw, nullptr);
  }

  // Every file below the test folder, by path relative to it.
  std::vector<std::string> files_below_test_folder() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
      if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder.path()).string());
    // Directory iteration has no set order, so the list is sorted before tests compare it. Empty
    // folders do not show up in it; tests that care about those ask the storage.
    std::sort(files.begin(), files.end());
    return files;
  }

  // The external unzip program judges the archive independently of the code under test: -t checks
  // the entries' data without writing files, and exit status 0 means no error.
  bool unzip_test(const std::string& name) const {
    return std::system(("unzip -tqq '" + (folder / "store/" + name) + "'").c_str()) == 0;
  }

  // Members are built in this order and destroyed in reverse: storage needs the folder's path, and
  // zip is built on storage.
  harness::TempDir folder;
  ProgressStorage storage;
  ZipManager_Deflate zip;
};

}  // namespace

TEST_F(ZipManagerTest, PackedFilesAndFoldersPassUnzipAndExtractBackByteForByte) {
  const std::map<std::string, Bytes> files{{"top.txt", pattern(10, 1)},
                                           {"saves/slot1.sav", pattern(200000, 2)},
                                           {"saves/sub/deep.bin", pattern(3000, 3)}};
  for (const auto& [name, bytes] : files) put(name, bytes);
  zip.packFolders("all.zip", {"top.txt", "saves"}, true);
  EXPECT_TRUE(unzip_test("all.zip"));

  std::vector<std::string> names;
  // The sum of the unpacked sizes: 10 + 200000 + 3000 = 203010.
  EXPECT_EQ(zip.getExtractedSize("all.zip", names), 203010);
  EXPECT_EQ(names, (std::vector<std::string>{"top.txt", "saves/slot1.sav", "saves/sub/deep.bin"}));

  ProgressStorage copy(folder / "copy", true);
  fs::copy_file(folder / "store/all.zip", folder / "copy/all.zip");
  ZipManager_Deflate unpack(copy);
  // Starting from 0.5 shows that extraction resets the state itself: the first progress value
  // below must be 0.
  unpack.set_longOperationState(0.5f);
  copy.watched = &unpack;
  unpack.extractFile("all.zip");
  for (const auto& [name, bytes] : files) EXPECT_EQ(copy.getBytes(name), bytes) << name;
  // Progress goes by bytes, not by files: nothing before top.txt, 10 bytes before slot1.sav and
  // 200010 before deep.bin. The final 1 is reached after the last file was created, so it is
  // checked separately.
  EXPECT_EQ(copy.progress, (std::vector<float>{0.0f, 10 / 203010.0f, 200010 / 203010.0f}));
  EXPECT_EQ(unpack.longOperationState(), 1.0f);
}

TEST_F(ZipManagerTest, PackFileWritesOneEntryWithoutItsFolder) {
  put("saves/slot2.sav", pattern(5000, 4));
  zip.packFile("slot2.zip", "saves/slot2.sav");
  EXPECT_TRUE(unzip_test("slot2.zip"));
  std::vector<std::string> names;
  EXPECT_EQ(zip.getExtractedSize("slot2.zip", names), 5000);
  EXPECT_EQ(names, (std::vector<std::string>{"slot2.sav"}));
}

TEST_F(ZipManagerTest, ExtractsIntoADestinationWithoutTheExcludedFiles) {
  put("pack/a.txt", pattern(100, 5));
  put("pack/pack/b.txt", pattern(50, 6));
  put("pack/skip.me", pattern(850, 7));
  zip.packFolders("content.zip", {"pack"}, true);
  storage.watched = &zip;
  // The destination takes the place of the first folder in an entry's name, so "pack/a.txt"
  // becomes "dest/a.txt". The exclusion is given without that folder, yet must match
  // "pack/skip.me".
  zip.extractFile("content.zip", "dest", {"skip.me"});

  EXPECT_EQ(storage.getBytes("dest/a.txt"), pattern(100, 5));
  // Only the leading folder is replaced, not every folder of the same name.
  EXPECT_EQ(storage.getBytes("dest/pack/b.txt"), pattern(50, 6));
  EXPECT_FALSE(storage.FileExists("dest/skip.me"));
  // The excluded 850 bytes do not count in the total, which is 100 + 50 = 150. Otherwise the
  // second value would be 0.1 and not two thirds.
  EXPECT_EQ(storage.progress, (std::vector<float>{0.0f, 100 / 150.0f}));
  EXPECT_EQ(zip.longOperationState(), 1.0f);
}

TEST_F(ZipManagerTest, SizesCountFolderEntriesAndAFolderOnlyArchiveWritesNothing) {
  raw_archive("sized.zip", {{"d/", ""}, {"d/a", std::string(10, 'a')}, {"d/b", std::string(20, 'b')},
                            {"d/c", std::string(30, 'c')}});
  std::vector<std::string> names;
  // The folder entry "d/" adds 0 bytes to 10 + 20 + 30, but it does count among the four names.
  EXPECT_EQ(zip.getExtractedSize("sized.zip", names), 60);
  EXPECT_EQ(names.size(), 4u);

  raw_archive("folders.zip", {{"x/", ""}, {"x/y/", ""}});
  zip.extractFile("folders.zip");
  EXPECT_EQ(files_below_test_folder(), (std::vector<std::string>{"store/folders.zip", "store/sized.zip"}));
  // The total here is 0 bytes, so the finished state cannot come from dividing bytes done by bytes
  // in all.
  EXPECT_EQ(zip.longOperationState(), 1.0f);
}

TEST_F(ZipManagerTest, UnsafeEntryNamesAreRefusedWithNothingWritten) {
  // Besides plain parent steps and absolute paths, the list has names that enter a folder before
  // climbing out, backslashes as separators and a drive prefix.
  const char* unsafe[] = {"../evil", "/abs", "a/../../b", "a\\..\\..\\c", "C:/drive", "ok/../../up"};
  for (const char* name : unsafe) {
    raw_archive("evil.zip", {{"good/first.txt", "fine"}, {name, "bad"}});
    EXPECT_THROW(zip.extractFile("evil.zip"), Common::FormatError) << name;
    EXPECT_THROW(zip.extractFile("evil.zip", "dest", {}), Common::FormatError) << name;
    // Even "good/first.txt" must be absent, whether it stands before or after the bad name: names
    // are checked before any file is written.
    EXPECT_EQ(files_below_test_folder(), (std::vector<std::string>{"store/evil.zip"})) << name;
  }
  EXPECT_FALSE(fs::exists(fs::path(folder.path()).parent_path() / "evil"));
  EXPECT_FALSE(fs::exists("/abs"));

  // With a destination every file needs a top folder to replace.
  raw_archive("flat.zip", {{"inside/a", "1"}, {"flat", "2"}});
  EXPECT_THROW(zip.extractFile("flat.zip", "dest", {}), Common::FormatError);
  EXPECT_FALSE(storage.DirectoryExists("dest"));
}

TEST_F(ZipManagerTest, ADamagedArchiveIsAFormatError) {
  put("pack/a.txt", pattern(4000, 8));
  zip.packFolders("good.zip", {"pack"}, true);
  Bytes bytes = storage.getBytes("good.zip");
  // XOR with 0xFF inverts all eight bits, so the byte is certain to differ from what was packed.
  bytes[bytes.size() / 2] ^= 0xFF;  // inside the compressed data
  put("flipped.zip", bytes);
  put("garbage.zip", pattern(300, 9));
  EXPECT_THROW(zip.extractFile("flipped.zip", "out", {}), Common::FormatError);
  EXPECT_FALSE(storage.DirectoryExists("out"));
  // The source folder "pack" is the one subfolder left, so a failed extraction leaves no working
  // folder either.
  EXPECT_EQ(storage.GetSubfolders("", false), (std::vector<std::string>{"pack"}));
  EXPECT_THROW(zip.extractFile("garbage.zip"), Common::FormatError);
  std::vector<std::string> names;
  // An archive that does not exist is an IOError, distinct from the FormatError for one that
  // exists but cannot be read as a zip.
  EXPECT_THROW(zip.getExtractedSize("missing.zip", names), Common::IOError);
}

TEST_F(ZipManagerTest, UnsafeArchivesAreRefusedWholeWithEveryRefusalNamed) {
  const std::string big(4 << 20, 'z');  // 4 MiB of one letter: a few KiB packed
  const struct {
    const char* name;
    std::vector<RawEntry> entries;
    // -1 leaves the real free space in force. The last case claims the reserve plus 1 MiB, so 1
    // MiB is left for an entry that unpacks to 4 MiB, or 4194304 bytes.
    int64_t free_space;
    std::vector<std::string> refused;  // the start of each refusal line
  } cases[] = {
      {"a second entry of a name", {{"pack/a.txt", "one"}, {"pack/a.txt", "two"}}, -1, {"pack/a.txt: a second"}},
      {"names differing in case", {{"pack/Read.me", "one"}, {"pack/read.me", "two"}}, -1, {"pack/read.me: a second"}},
      {"a file where a folder goes", {{"pack/a", "file"}, {"pack/a/b", "inside"}}, -1, {"pack/a/b: lies inside"}},
      {"a symbolic link", {{"pack/link", "/etc/passwd", -1, 0120777}, {"pack/ok", "fine"}}, -1, {"pack/link: symbolic"}},
      {"every refusal, not the first only",
       {{"pack/x", "1"}, {"pack/x", "2"}, {"pack/l", "/", -1, 0120777}, {"../up", "3"}},
       -1,
       {"pack/x: a second", "pack/l: symbolic", "../up: unsafe"}},
      {"more than the free space", {{"pack/big", big}}, ZipManager_Deflate::kFreeSpaceReserve + (1 << 20),
       {"bomb.zip: needs 4194304 bytes"}},
  };
  for (const auto& c : cases) {
    lying_archive("bomb.zip", c.entries);
    storage.free_space = c.free_space;
    EXPECT_THROW(zip.extractFile("bomb.zip"), ZipManager_Deflate::Refused) << c.name;
    // The count is asserted first because the loop below indexes refusals() by the expected list.
    // It also catches refusals beyond the expected ones.
    ASSERT_EQ(zip.refusals().size(), c.refused.size()) << c.name;
    for (size_t i = 0; i < c.refused.size(); ++i)
      EXPECT_TRUE(zip.refusals()[i].starts_with(c.refused[i])) << c.name << ": " << zip.refusals()[i];
    EXPECT_EQ(files_below_test_folder(), (std::vector<std::string>{"store/bomb.zip"})) << c.name;
    EXPECT_TRUE(storage.GetSubfolders("", true).empty()) << c.name;
  }
}

TEST_F(ZipManagerTest, EntriesThatLieAboutTheirSizeLeaveNothingBehind) {
  // The lying entry bears the name of this existing file, so a write straight to the final place
  // would destroy it.
  put("pack/old.txt", Bytes{'o', 'l', 'd'});
  const std::string big(4 << 20, 'z');
  const struct {
    const char* name;
    RawEntry liar;
    // Picks the expected exception: more data than declared is EntryTooLarge, less is a
    // FormatError. "twelve bytes" has 12 bytes against 11 declared, and "short" has 5 against 6.
    bool too_large;
  } cases[] = {
      {"data far beyond the declared size", {"pack/old.txt", big, 1000}, true},
      {"data one byte beyond", {"pack/old.txt", "twelve bytes", 11}, true},
      {"data short of the declared size", {"pack/old.txt", "short", 6}, false},
  };
  for (const auto& c : cases) {
    // A good entry first: it must not be moved into place either.
    lying_archive("liar.zip", {{"pack/first.txt", "fine"}, c.liar});
    if (c.too_large) {
      EXPECT_THROW(zip.extractFile("liar.zip"), ZipManager_Deflate::EntryTooLarge) << c.name;
    } else {
      EXPECT_THROW(zip.extractFile("liar.zip"), Common::FormatError) << c.name;
    }
    EXPECT_EQ(files_below_test_folder(), (std::vector<std::string>{"store/liar.zip", "store/pack/old.txt"})) << c.name;
    EXPECT_EQ(storage.getBytes("pack/old.txt"), (Bytes{'o', 'l', 'd'})) << c.name;
    EXPECT_EQ(storage.GetSubfolders("", false), (std::vector<std::string>{"pack"})) << c.name;
  }
  // The same archive with honest sizes replaces the old file.
  lying_archive("liar.zip", {{"pack/first.txt", "fine"}, {"pack/old.txt", "new"}});
  zip.extractFile("liar.zip");
  EXPECT_EQ(storage.getBytes("pack/old.txt"), (Bytes{'n', 'e', 'w'}));
  EXPECT_EQ(storage.getBytes("pack/first.txt"), (Bytes{'f', 'i', 'n', 'e'}));
  // The list of refusals is empty after an extraction that succeeds.
  EXPECT_TRUE(zip.refusals().empty());
}

// An extraction that fails half-way through putting its files in place (a file that may not be
// replaced, a read error) takes back what it had put there: the files in use stay as they were.
TEST_F(ZipManagerTest, AnExtractionThatFailsHalfWayPutsBackTheFilesItReplaced) {
  harness::FaultyStorage faulty(folder / "faulty");
  ZipManager_Deflate faulty_zip(faulty);
  const auto put_in = [&faulty](const std::string& name, const std::string& text) {
    auto stream = faulty.OpenStreamWrite(name);
    stream->Write(text.data(), text.size());
  };
  put_in("pack/a.txt", "new a");
  put_in("pack/b.txt", "new b");
  faulty_zip.packFolders("content.zip", {"pack"}, true);
  // The packed sources are removed, so that what is found under pack afterwards was put there by
  // the test or by an extraction.
  faulty.DeleteDirectory("pack");
  // The archive holds pack/a.txt and pack/b.txt: a.txt replaces a file in use, b.txt may not be written.
  put_in("pack/a.txt", "old a");
  faulty.read_only = {"pack/b.txt"};
  EXPECT_THROW(faulty_zip.extractFile("content.zip", "", {}), std::exception);
  const auto bytes = faulty.getBytes("pack/a.txt");
  // Read back after the failure, a.txt must hold the text from before the extraction, not the
  // archive's "new a".
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old a");
  EXPECT_FALSE(faulty.FileExists("pack/b.txt"));
  faulty.read_only.clear();
  // The same archive and the same manager succeed once b.txt may be written, so the failed attempt
  // left nothing that blocks a later one.
  faulty_zip.extractFile("content.zip", "", {});
  const auto after = faulty.getBytes("pack/a.txt");
  EXPECT_EQ(std::string(after.begin(), after.end()), "new a");
  EXPECT_TRUE(faulty.FileExists("pack/b.txt"));
}
