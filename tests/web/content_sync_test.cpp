// Content updates against the local game server and the storage emulator: the synchroniser's runs
// (first installation through package parts, incremental updates, consent, space, failures,
// hostile names) and the in-play fetch of named files.
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <openssl/evp.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>

#include "blob_signing.h"
#include "game_server.h"
#include "online/azure_api.h"
#include "online/cloud_sync.h"
#include "online/wire_protocol.h"
#include "server_crypto.h"
#include "util/file_manager_storage_folder.h"
#include "util/zip_manager_deflate.h"
#include "web_fixture.h"

namespace ContentSyncTest {

namespace fs = std::filesystem;
using RUVev::CloudSync;

// One emulator process serves the whole suite. SetUpTestSuite starts it once, Admin() and SetUp()
// read its port, and TearDownTestSuite deletes it and clears the pointer, so that a later suite
// set-up would start a new one.
LocalServices::BlobStoreProcess* g_store = nullptr;

// Makes a std::string from a view, a conversion the language does not do by itself.
std::string S(std::string_view text) { return std::string(text); }

// Gives the Base64 text of the raw digest bytes, not hex, as the version lists carry it.
// EVP_Digest sets `size` to 16 for MD5, so just those bytes of the larger buffer are encoded,
// which makes 24 characters.
std::string Md5(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  return ServerCrypto::Base64Encode(std::string_view(reinterpret_cast<const char*>(digest), size));
}

// A file that cannot be opened reads as an empty string, the same as an empty file. Where the
// difference matters the tests ask Exists() as well.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A zip archive of the named texts, made with minizip.
std::string MakeZip(const fs::path& path, const std::map<std::string, std::string>& files) {
  // The entry names go into the archive exactly as given, with no clean-up of the path. The
  // hostile package further down depends on this to hold "../outside.txt".
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  for (const auto& [name, bytes] : files) {
    zip_fileinfo info{};
    zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 3);
    zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(zip);
  }
  // Closing writes the archive's central directory at its end, so the file can be read back only
  // after this.
  zipClose(zip, nullptr);
  return ReadFile(path);
}

// One row of a version list. With `upload` false the list names the file but no blob is put for
// it: either the file is meant to come out of a package, or its download is meant to fail.
struct Listed {
  std::string name;
  std::string bytes;
  bool upload = true;
};

}  // namespace ContentSyncTest

using namespace ContentSyncTest;

// The fixture gives each test its own content set, temporary folder and file and zip managers,
// while the synchroniser itself is static and has to be put back by hand. A test publishes blobs,
// a list and a version, calls Run() and then reads CloudSync's static results and the files on
// disk. Before a further run in the same test, CloudSync::Reset() clears what the last one left;
// the settings a test made, such as the platform ids, are still in force after it.
class ContentSync : public WebTest::WebLayerTest {
 public:
  static void SetUpTestSuite() {
    WebLayerTest::SetUpTestSuite();
    // A port that is not positive means the emulator did not start. The container is then not
    // created, and SetUp() skips each test instead of failing it.
    if (!g_store) g_store = new LocalServices::BlobStoreProcess(LocalServices::StartBlobStore());
    if (g_store->port > 0) Admin().CreateContainer(S(Wire::kContainerContent), true, "container");
  }
  static void TearDownTestSuite() {
    // The synchroniser is shut down first, while the store it was pointed at still exists.
    CloudSync::Shutdown();
    WebLayerTest::TearDownTestSuite();
    delete g_store;
    g_store = nullptr;
  }

 protected:
  // Writes to the store go through this client, which signs with the key the game server has by
  // default. The code under test does not use it; it reaches the same store through the endpoint
  // set in SetUp().
  static BlobSigning::Client Admin() {
    return BlobSigning::Client(g_store->port, S(Wire::kLocalStorageAccount),
                               BlobSigning::KeySigner(GameServerOptions{}.storage_key));
  }

  void SetUp() override {
    WebLayerTest::SetUp();
    // The skip leaves SetUp() at once, so `files_` and `zip_` stay null. The test body does not
    // run then, but TearDown() still does and must not use them.
    if (g_store->port <= 0) GTEST_SKIP() << "the storage emulator is not installed (scripts/setup)";
    Azure::AzureApi::SetEndpoint(
        "http://127.0.0.1:" + std::to_string(g_store->port) + "/" + S(Wire::kLocalStorageAccount),
        S(Wire::kLocalStorageAccount));
    // The counter and the process id make a name no other test of the run has: the second test in
    // process 4242 gets "set4242x2". Container and server settings are shared, so this name is
    // what keeps versions and blobs of different tests apart.
    static int count = 0;
    set_ = "set" + std::to_string(::getpid()) + "x" + std::to_string(++count);
    root_ = LocalServices::MakeTempDir("content-" + set_);
    // The storage folder sits one level below `root_`. A name that climbs out with "../" would
    // land in `root_`, where the test can look for it, and the test's own archives lie there
    // without counting as installed content.
    dir_ = root_ + "/storage";
    fs::create_directories(dir_);
    files_ = std::make_unique<FileManager_StorageFolder>(dir_, false);
    zip_ = std::make_unique<ZipManager_Deflate>(*files_);
    // All of this is static and outlives a test, so each setting gets its value again here,
    // whatever the test before it chose.
    CloudSync::Reset();
    CloudSync::contentFolder = "";
    CloudSync::vlistFolder = "vlists";
    CloudSync::contentSet = set_;
    CloudSync::channel = "";
    CloudSync::platformIds = {0};
    CloudSync::forcedVersion = 0;
    CloudSync::verifyAllFiles = false;
    CloudSync::packageDownload = false;
    CloudSync::available_space = nullptr;
    CloudSync::maxExtractedSize = CloudSync::kMaxExtractedSize;
    CloudSync::reply_limit = std::chrono::milliseconds(10000);
    CloudSync::progress = 0;
  }
  // The run is ended first: it was given `*files_` and `*zip_`, which are destroyed with the
  // fixture after this. The space callback and the size limit are then put back because some tests
  // change them.
  void TearDown() override {
    CloudSync::Shutdown();
    CloudSync::Reset();
    CloudSync::available_space = nullptr;
    CloudSync::maxExtractedSize = CloudSync::kMaxExtractedSize;
    WebLayerTest::TearDown();
  }

  // Sets the version the server tells for this test's set alone. Until it is called the server has
  // none for the set, which the test of the unreadable version relies on.
  void Publish(int version) const {
    LocalServices::Post(port(), "/_control/setting", {},
                        {{"key", "content_version:" + set_}, {"value", std::to_string(version)}});
  }
  // Uploads the files under "<set>/v<version>/" and the version list naming them.
  void PublishList(int platform, int version, const std::vector<Listed>& files) const {
    std::string list;
    for (const Listed& file : files) {
      // The version is part of the path, so "b.txt" of version 2 is a blob of its own and does not
      // overwrite that of version 1.
      const std::string blob = set_ + "/v" + std::to_string(version) + "/" + file.name;
      if (file.upload) {
        EXPECT_EQ(Admin().PutBlob(S(Wire::kContainerContent), blob, file.bytes), 201);
      }
      // A line holds name, blob, digest and size. "a.txt" with the text "alpha" in version 1 of
      // set4242x1 becomes "a.txt,set4242x1/v1/a.txt,<digest>,5".
      list += file.name + "," + blob + "," + Md5(file.bytes) + "," + std::to_string(file.bytes.size()) + "\n";
    }
    EXPECT_EQ(Admin().PutBlob(S(Wire::kContainerContent), CloudSync::RemoteListName(platform, version), list), 201);
    // The version is announced last, when the blobs and the list it leads to are already in the
    // store.
    Publish(version);
  }
  // A first installation of one platform from a package of a single part: its list names `listed`
  // (the files are not uploaded one by one).
  void PublishPackage(int platform, int version, const std::map<std::string, std::string>& content,
                      const std::vector<Listed>& listed) {
    // These settings stay in force for the rest of the test, also over CloudSync::Reset(). A
    // failed ASSERT below leaves only this helper, not the test that called it.
    CloudSync::packageDownload = true;
    CloudSync::platformIds = {platform};
    const std::string archive = MakeZip(fs::path(root_) / (set_ + ".zip"), content);
    // The package listing is shared by the suite's tests: each platform id here is one test's.
    ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), CloudSync::PackagePrefix(platform) + set_ + ".zip", archive),
              201);
    PublishList(platform, version, listed);
  }
  // Runs the synchroniser to the end of its thread.
  void Run() {
    // Joining makes the run synchronous, so the tests read the static results with no thread still
    // changing them. A run that needs consent ends here too, with its step at WaitingForConsent,
    // and StartConsentedDownload() takes it up again.
    CloudSync::StartDownload(*files_, *zip_);
    CloudSync::Join();
  }
  std::string Installed(const std::string& name) const { return ReadFile(fs::path(dir_) / name); }
  bool Exists(const std::string& name) const { return fs::exists(fs::path(dir_) / name); }

  std::string set_, root_, dir_;
  // The zip manager is built on the file manager, so it is declared after it and thereby destroyed
  // before it.
  std::unique_ptr<FileManager_StorageFolder> files_;
  std::unique_ptr<ZipManager_Deflate> zip_;
};

TEST_F(ContentSync, AFirstInstallationJoinsAndUnpacksThePackagePartsThenStoresTheLists) {
  CloudSync::packageDownload = true;
  const std::map<std::string, std::string> content = {{"news.txt", "fresh news\n"},
                                                      {"Graphics/Pictures/sign.txt", "a picture stand-in"}};
  const std::string archive = MakeZip(fs::path(root_) / "content.zip", content);
  // The cut falls at no entry boundary on purpose, and a zip's directory stands at its end, so the
  // parts are of use only when joined in order. An archive of 301 bytes gives parts of 150 and
  // 151.
  const size_t half = archive.size() / 2;
  const std::string prefix = CloudSync::PackagePrefix(0);
  // The listing is shared by every test: this one's parts sit under its own set name.
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), prefix + "content.zip.part0", archive.substr(0, half)), 201);
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), prefix + "content.zip.part1", archive.substr(half)), 201);
  std::vector<Listed> listed;
  // With `upload` false the store has no blob for these files, so their presence after the run
  // proves that they came out of the package.
  for (const auto& [name, bytes] : content) listed.push_back({name, bytes, false});
  PublishList(0, 7, listed);

  Run();
  // A first installation starts without a local list; nothing else went wrong.
  EXPECT_EQ(CloudSync::Error, CloudSync::LocalListMissing) << CloudSync::LastFailureText();
  EXPECT_EQ(CloudSync::progress, 100);
  EXPECT_TRUE(CloudSync::localListMissing);
  for (const auto& [name, bytes] : content) EXPECT_EQ(Installed(name), bytes) << name;
  for (const char* gone : {"content.zip", "content.zip.part0", "content.zip.part1", CloudSync::kPendingMarker})
    EXPECT_FALSE(Exists(gone)) << gone;
  EXPECT_EQ(CloudSync::localVersion, 7);
  // The list kept as the local one is byte for byte the list that was fetched into the "vlists"
  // folder.
  EXPECT_EQ(Installed(CloudSync::LocalListName(0)),
            ReadFile(fs::path(dir_) / "vlists" / CloudSync::RemoteListName(0, 7)));
  const std::vector<std::string> updated = CloudSync::updated_file_names();
  for (const auto& [name, bytes] : content)
    EXPECT_NE(std::find(updated.begin(), updated.end(), name), updated.end()) << name;

  // The next start finds the versions equal: no list is fetched and nothing is checked.
  fs::remove(fs::path(dir_) / "vlists" / CloudSync::RemoteListName(0, 7));
  // The fetched list was deleted just above so that a second fetch would show: if this run loaded
  // it again, the file would be back at the last check.
  CloudSync::Reset();
  Run();
  EXPECT_EQ(CloudSync::progress, 100);
  EXPECT_FALSE(CloudSync::evaluated);
  EXPECT_FALSE(Exists("vlists/" + CloudSync::RemoteListName(0, 7)));
}

TEST_F(ContentSync, APackageOfASinglePartUnpacksFromItsDownloadedCopy) {
  const std::map<std::string, std::string> content = {{"news.txt", "single news\n"}, {"maps/m1.txt", "a map"}};
  std::vector<Listed> listed;
  // As before, the files have no blobs of their own and can only come from the archive.
  // "maps/m1.txt" also needs its folder made while unpacking.
  for (const auto& [name, bytes] : content) listed.push_back({name, bytes, false});
  PublishPackage(5, 3, content, listed);

  Run();
  EXPECT_EQ(CloudSync::Error, CloudSync::LocalListMissing) << CloudSync::LastFailureText();
  EXPECT_EQ(CloudSync::progress, 100);
  EXPECT_FALSE(CloudSync::consentRequired);
  for (const auto& [name, bytes] : content) EXPECT_EQ(Installed(name), bytes) << name;
  EXPECT_FALSE(Exists(set_ + ".zip")) << "the package stays after it was unpacked";
  EXPECT_EQ(CloudSync::localVersion, 3);
  EXPECT_EQ(Installed(CloudSync::LocalListName(5)),
            ReadFile(fs::path(dir_) / "vlists" / CloudSync::RemoteListName(5, 3)));
}

// A small download can unpack to a lot: the question counts the unpacked size, first as the list
// tells it, then as the archive itself declares it before anything is written.
TEST_F(ContentSync, APackageIsAskedForByWhatItUnpacksTo) {
  // A run of one letter deflates to a tiny part of its size, so the download stays below the
  // threshold while the unpacked file is twice as large as it.
  const std::string two_mib(size_t(2 * CloudSync::kConsentThreshold), 'z');
  struct Case {
    int platform;
    int32_t listed_size;  // what the list says the file holds
    bool asked_before_download;
  };
  // Platform 6 has a list that tells the true 2 MiB, so the question comes before the download and
  // no package is on disk. Platform 7's list claims 10 bytes; the package is fetched, its own
  // directory declares 2 MiB, and the question comes with the package on disk but nothing
  // unpacked.
  for (const Case& c : {Case{6, int32_t(two_mib.size()), true}, Case{7, 10, false}}) {
    SCOPED_TRACE(c.platform);
    // The emptied folder makes each case a first installation, with no version or list left from
    // the case before.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // This puts an empty list, which the next statement overwrites with the hand-written one. Both
    // happen before the run, so the synchroniser sees only the second.
    PublishPackage(c.platform, 1, {{"big.bin", two_mib}}, {});
    // The list names the file with the size of the case.
    ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), CloudSync::RemoteListName(c.platform, 1),
                              "big.bin,unused," + Md5(two_mib) + "," + std::to_string(c.listed_size) + "\n"),
              201);
    CloudSync::Reset();
    Run();
    EXPECT_EQ(CloudSync::step, CloudSync::WaitingForConsent) << CloudSync::LastFailureText();
    EXPECT_TRUE(CloudSync::consentRequired);
    EXPECT_LE(CloudSync::totalDownloadSize, CloudSync::kConsentThreshold) << "the download alone needs no question";
    EXPECT_EQ(CloudSync::extractedSize, int64_t(two_mib.size()));
    EXPECT_EQ(CloudSync::consentForUnpacking, !c.asked_before_download);
    EXPECT_EQ(Exists(set_ + ".zip"), !c.asked_before_download);
    EXPECT_FALSE(Exists("big.bin"));
    EXPECT_NE(CloudSync::progress, 100);

    // The answer covers the size that was asked about, so this pass has to go through to the end
    // without stopping at the archive's own size again.
    CloudSync::StartConsentedDownload();
    CloudSync::Join();
    EXPECT_EQ(CloudSync::progress, 100) << CloudSync::LastFailureText();
    EXPECT_FALSE(CloudSync::consentRequired) << "asked twice for the same size";
    EXPECT_EQ(Installed("big.bin"), two_mib);
    EXPECT_FALSE(Exists(set_ + ".zip"));
  }
}

TEST_F(ContentSync, APackageThatUnpacksBeyondTheLimitIsRefusedAndRemoved) {
  // The limit is lowered to 2 MiB so that an archive of 3 MiB is enough to pass it.
  CloudSync::maxExtractedSize = 2 * CloudSync::kConsentThreshold;
  const std::string three_mib(size_t(3 * CloudSync::kConsentThreshold), 'z');
  // The list claims the 5 bytes of "small", so nothing stops the run before the download and the
  // refusal has to come from the sizes in the archive.
  PublishPackage(8, 1, {{"bomb.bin", three_mib}}, {{"bomb.bin", "small", false}});
  Run();
  // Masked with 17, binary 10001, the check demands both of these bits and leaves the others open.
  EXPECT_EQ(CloudSync::Error & 17, 17);
  EXPECT_NE(CloudSync::LastFailureText().find("unpacks to 3 MiB"), std::string::npos) << CloudSync::LastFailureText();
  // 3 MiB is past the consent threshold as well, yet no question may be asked: a size beyond the
  // limit cannot be agreed to.
  EXPECT_FALSE(CloudSync::consentRequired);
  EXPECT_FALSE(Exists("bomb.bin"));
  EXPECT_FALSE(Exists(set_ + ".zip")) << "the refused package stays on the device";
  EXPECT_FALSE(Exists(CloudSync::LocalListName(8)));
  EXPECT_FALSE(Exists(CloudSync::kVersionFile));
}

TEST_F(ContentSync, AnIncrementalUpdateFetchesOnlyTheChangedFiles) {
  PublishList(0, 1, {{"a.txt", "alpha"}, {"b.txt", "beta"}, {"c/d.txt", "delta"}});
  Run();
  ASSERT_EQ(CloudSync::progress, 100) << CloudSync::LastFailureText();
  EXPECT_EQ(CloudSync::updated_file_names().size(), 3u);

  // Against version 1 only "b.txt" has a new digest and "e.txt" is new. The other two have fresh
  // blobs under the version 2 path, but equal digests, so they must not be fetched.
  PublishList(0, 2, {{"a.txt", "alpha"}, {"b.txt", "beta two"}, {"c/d.txt", "delta"}, {"e.txt", "epsilon"}});
  CloudSync::Reset();
  Run();
  ASSERT_EQ(CloudSync::progress, 100) << CloudSync::LastFailureText();
  EXPECT_EQ(CloudSync::updated_file_names(), (std::vector<std::string>{"b.txt", "e.txt"}));
  EXPECT_EQ(Installed("b.txt"), "beta two");
  EXPECT_EQ(CloudSync::localVersion, 2);

  // A damaged file is trusted from the local list, unless every file is verified.
  std::ofstream(fs::path(dir_) / "a.txt") << "damaged";
  CloudSync::Reset();
  // The versions are equal by now, which would end the run before any comparison. This flag makes
  // it compare the lists all the same.
  CloudSync::forceCheck = true;
  Run();
  EXPECT_TRUE(CloudSync::updated_file_names().empty());
  CloudSync::Reset();
  CloudSync::forceCheck = true;
  // Now the files themselves are digested and not just the two lists compared, so the damage to
  // "a.txt" is noticed.
  CloudSync::verifyAllFiles = true;
  Run();
  EXPECT_EQ(CloudSync::updated_file_names(), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(Installed("a.txt"), "alpha");
}

TEST_F(ContentSync, MoreThanOneMiBWaitsForConsentAndExactlyOneMiBStartsAtOnce) {
  const std::string mib(size_t(CloudSync::kConsentThreshold), 'm');
  PublishList(0, 1, {{"big.bin", mib}});
  Run();
  EXPECT_EQ(CloudSync::progress, 100);
  EXPECT_FALSE(CloudSync::consentRequired);

  // One byte more than the threshold. The changed file counts with its whole size, not with the
  // difference of one byte.
  PublishList(0, 2, {{"big.bin", mib + "!"}});
  CloudSync::Reset();
  Run();
  EXPECT_EQ(CloudSync::step, CloudSync::WaitingForConsent);
  EXPECT_TRUE(CloudSync::consentRequired);
  EXPECT_EQ(CloudSync::totalDownloadSize, CloudSync::kConsentThreshold + 1);
  // Until the player agrees, the installed copy stays as it was.
  EXPECT_EQ(Installed("big.bin"), mib);
  CloudSync::StartConsentedDownload();
  CloudSync::Join();
  EXPECT_EQ(CloudSync::progress, 100);
  EXPECT_EQ(Installed("big.bin"), mib + "!");
}

TEST_F(ContentSync, TooLittleSpaceEndsTheRunWithTheNeededAmount) {
  PublishList(0, 1, {{"a.txt", "alpha"}, {"b.txt", "beta"}});
  // Five bytes would do for "a.txt" alone. That it is missing afterwards shows that the whole sum
  // is checked before the first file is fetched.
  CloudSync::available_space = [] { return int64_t{5}; };
  Run();
  EXPECT_EQ(CloudSync::Error & CloudSync::NotEnoughSpace, CloudSync::NotEnoughSpace);
  // The sum of both files: 5 bytes for "alpha" and 4 for "beta".
  EXPECT_EQ(CloudSync::requiredSpace, 9);
  EXPECT_FALSE(Exists("a.txt"));
  // Space the storage cannot tell passes.
  CloudSync::available_space = [] { return int64_t{0}; };
  CloudSync::Reset();
  Run();
  EXPECT_EQ(CloudSync::progress, 100);
}

TEST_F(ContentSync, HostileNamesWriteNothingOutsideTheContentFolder) {
  PublishList(0, 1, {{"../escaped.txt", "x"}, {"a/../../escaped2.txt", "x"}, {"content.ver", "xxxx"},
                     {"good.txt", "good"}});
  Run();
  // The hostile lines are left out and the rest of the list is installed; they do not fail the
  // run.
  EXPECT_EQ(CloudSync::progress, 100) << CloudSync::LastFailureText();
  EXPECT_EQ(Installed("good.txt"), "good");
  EXPECT_EQ(CloudSync::localVersion, 1);
  // Both names lead to `root_`: the first goes up one level, the second enters "a" and goes up
  // two.
  EXPECT_FALSE(fs::exists(fs::path(root_) / "escaped.txt"));
  EXPECT_FALSE(fs::exists(fs::path(root_) / "escaped2.txt"));
  // The stored local list must not name them either, or they would count as installed at a later
  // comparison.
  EXPECT_EQ(Installed(CloudSync::LocalListName(0)).find("escaped"), std::string::npos);

  // A package whose archive names a file above the folder is refused whole.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  CloudSync::packageDownload = true;
  const std::string archive = MakeZip(fs::path(root_) / "hostile.zip", {{"../outside.txt", "x"}, {"in.txt", "y"}});
  CloudSync::platformIds = {4};
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), CloudSync::PackagePrefix(4) + set_ + ".zip", archive), 201);
  // Only "in.txt" is listed, and without a blob. Its absence at the end shows that the harmless
  // entry of a refused archive is not unpacked either.
  PublishList(4, 2, {{"in.txt", "y", false}});
  CloudSync::Reset();
  Run();
  // Refused for what it holds, not lost on the way.
  EXPECT_NE(CloudSync::LastFailureText().find("refused"), std::string::npos) << CloudSync::LastFailureText();
  EXPECT_FALSE(fs::exists(fs::path(root_) / "outside.txt"));
  EXPECT_FALSE(Exists("in.txt"));
}

TEST_F(ContentSync, AFileThatKeepsFailingIsTriedABoundedNumberOfTimesAndTheMarkerStays) {
  std::ofstream(fs::path(dir_) / "kept.txt") << "installed copy";
  // One blob is missing, one does not match its digest.
  PublishList(0, 3, {{"missing.txt", "never uploaded", false}});
  // Coming back from Run() is part of the test: with endless retries the join inside it would not
  // return.
  Run();
  EXPECT_EQ(CloudSync::Error & 17, 17);
  EXPECT_NE(CloudSync::LastFailureText().find("missing.txt"), std::string::npos);
  EXPECT_TRUE(CloudSync::updated_file_names().empty());
  EXPECT_TRUE(Exists(CloudSync::kPendingMarker));
  EXPECT_FALSE(Exists("missing.txt"));

  const std::string blob = set_ + "/corrupt.txt";
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), blob, "not what the list says"), 201);
  // This list is written by hand because PublishList() would give the digest of the uploaded
  // bytes. It promises the 8 bytes of "new copy" while the blob holds other text, so the download
  // succeeds and the digest check must fail.
  ASSERT_EQ(Admin().PutBlob(S(Wire::kContainerContent), CloudSync::RemoteListName(0, 4),
                            "kept.txt," + blob + "," + Md5("new copy") + ",8\n"),
            201);
  Publish(4);
  CloudSync::Reset();
  Run();
  EXPECT_EQ(CloudSync::Error & 17, 17);
  // A download that fails its check must not replace the installed copy, and the temporary file
  // with the download suffix must be gone too.
  EXPECT_EQ(Installed("kept.txt"), "installed copy");
  EXPECT_FALSE(Exists(std::string("kept.txt") + CloudSync::kDownloadSuffix));
}

TEST_F(ContentSync, ThePendingMarkerOfAKilledRunForcesTheCheckAtTheNextStart) {
  PublishList(0, 1, {{"a.txt", "alpha"}});
  Run();
  ASSERT_EQ(CloudSync::progress, 100);
  // A run killed while it downloaded leaves the marker and a half-written file.
  std::ofstream(fs::path(dir_) / CloudSync::kPendingMarker) << "";
  // The local list still holds the right digest for "a.txt", so comparing lists alone would not
  // notice the cut file. That is why every file is verified below.
  std::ofstream(fs::path(dir_) / "a.txt") << "al";
  CloudSync::Reset();
  CloudSync::verifyAllFiles = true;
  Run();
  // The published version has not changed and no check was forced by flag, so it is the marker
  // that made this run compare at all.
  EXPECT_TRUE(CloudSync::evaluated);
  EXPECT_EQ(Installed("a.txt"), "alpha");
  EXPECT_FALSE(Exists(CloudSync::kPendingMarker));
}

TEST_F(ContentSync, AnUnreadableVersionEndsTheRunWithoutTouchingTheFiles) {
  // No version is published for this set.
  Run();
  // Compared as a whole and not masked, so a further flag fails the test too.
  EXPECT_EQ(CloudSync::Error,
            CloudSync::LocalListMissing | CloudSync::RemoteListMissing | CloudSync::VersionUnreadable);
  EXPECT_FALSE(Exists(CloudSync::kVersionFile));
}

TEST_F(ContentSync, TheInPlayFetchStopsAfterTenFilesAndKeepsTheRestForTheNextPass) {
  std::vector<Listed> listed;
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    listed.push_back({"play/f" + std::to_string(100 + i) + ".txt", "file " + std::to_string(i)});
    names.push_back(listed.back().name);
  }
  PublishList(0, 1, listed);
  Run();
  ASSERT_EQ(CloudSync::progress, 100);
  for (const std::string& name : names) fs::remove(fs::path(dir_) / name);
  // The play fetch works from the lists this run read.
  CloudSync::Reset();
  // The version is unchanged, so this run does not notice the removed files and restores none; the
  // ten found later come from the play fetch.
  CloudSync::StartDownload(*files_, *zip_);
  CloudSync::Join();
  std::atomic<int> done{0};
  CloudSync::DownloadWhilePlaying(names, [&done] { ++done; });
  EXPECT_TRUE(CloudSync::downloading);
  CloudSync::Join();
  int present = 0;
  for (const std::string& name : names) present += Exists(name) ? 1 : 0;
  EXPECT_EQ(present, 10);
  // The callback is held back while names are still queued: 12 asked for less 10 fetched leaves 2.
  EXPECT_EQ(done, 0);
  EXPECT_EQ(CloudSync::QueuedDownloads(), 2u);
  // The next pass takes the two left and one more, and reports.
  fs::remove(fs::path(dir_) / names[0]);
  CloudSync::DownloadWhilePlaying({names[0]}, [&done] { ++done; });
  CloudSync::Join();
  // Three names are below the limit of ten, so the queue empties. Two callbacks were handed in
  // over the two passes, but one call is made.
  EXPECT_EQ(done, 1);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Installed(names[i]), "file " + std::to_string(i));
}
