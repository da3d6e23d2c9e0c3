// The blob-storage client against the storage emulator, signed by the local game server.
#include "online/azure_api.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>
#include <regex>

#include "blob_signing.h"
#include "game_server.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "util/binary_writer.h"
#include "util/file_manager_storage_folder.h"
#include "util/ibinarizable.h"
#include "util/statistical.h"
#include "web_fixture.h"

namespace BlobStorageTest {

using Azure::AuthMethod;
using Azure::AzureApi;
using WebTest::Catcher;

// One emulator process serves the whole suite. SetUpTestSuite starts it and TearDownTestSuite
// deletes it and resets the pointer, so a later start would make a new one.
LocalServices::BlobStoreProcess* g_store = nullptr;

// A string_view cannot be joined to a std::string with +, so the wire constants pass through here
// first.
std::string S(std::string_view text) { return std::string(text); }

// A text and bytes reply, waited for.
struct BytesReply {
  // Guards the fields below while the client's callbacks fill them in; wake is signalled once done
  // is set.
  std::mutex mutex;
  std::condition_variable wake;
  bool done = false;
  std::string text;
  // Empty when the reply carried no bytes at all, which differs from a blob of zero length.
  std::optional<std::vector<uint8_t>> bytes;
  std::vector<float> progress;
};

}  // namespace BlobStorageTest

using namespace BlobStorageTest;

// Runs the client against a local game server, which signs requests, and a storage emulator, which
// holds the blobs. The suite setup creates the containers with the account key; each test then
// works through the client and uses that key directly just for what a player's client does not do.
class BlobStorage : public WebTest::WebLayerTest {
 public:
  static void SetUpTestSuite() {
    WebLayerTest::SetUpTestSuite();
    if (!g_store) g_store = new LocalServices::BlobStoreProcess(LocalServices::StartBlobStore());
    // Without a port there is no emulator to talk to. The containers are then left out, and SetUp
    // skips each test.
    if (g_store->port > 0) {
      BlobSigning::Client admin(g_store->port, S(Wire::kLocalStorageAccount),
                                BlobSigning::KeySigner(GameServerOptions{}.storage_key));
      // The flag says whether blobs may be read without a signature: saves and analytics are
      // closed, public records and translations are open.
      admin.CreateContainer(S(Wire::kContainerSaves), false);
      admin.CreateContainer(S(Wire::kContainerPublic), true);
      admin.CreateContainer(S(Wire::kContainerAnalytics), false);
      admin.CreateContainer(S(Wire::kContainerTranslations), true);
    }
  }
  static void TearDownTestSuite() {
    WebLayerTest::TearDownTestSuite();
    delete g_store;
    g_store = nullptr;
  }

 protected:
  void SetUp() override {
    WebLayerTest::SetUp();
    // GTEST_SKIP returns from SetUp and the test body does not run, so the tests can rely on a
    // valid port.
    if (g_store->port <= 0) GTEST_SKIP() << "the storage emulator is not installed (scripts/setup)";
    // The account is the first part of the path rather than of the host name, since the emulator
    // is reached by its IP address.
    AzureApi::SetEndpoint("http://127.0.0.1:" + std::to_string(g_store->port) + "/" + S(Wire::kLocalStorageAccount),
                          S(Wire::kLocalStorageAccount));
  }

  // Registers a player and logs in through the client; returns the user name.
  std::string LogIn() {
    static int count = 0;
    // The counter keeps logins within one process apart, and the process id keeps runs apart. With
    // process id 12345 and count 1 the code is "blobcode8000000023451" and the display name
    // "Keeper345x1".
    ++count;
    // As long as the codes the game picks.
    std::string code = "blobcode" + std::to_string(8000000000000 + (::getpid() % 10000) * 10 + count);
    std::string display = "Keeper" + std::to_string(::getpid() % 1000) + "x" + std::to_string(count);
    Catcher registered, data, login;
    // Each step needs the result of the one before: the account must exist before its data can be
    // asked for, and that reply holds the two values Login takes. Hence the Wait after each call.
    RUVev::WebServices::register_NoBrowser(display, display + "@example.invalid", code, registered.callback());
    EXPECT_TRUE(registered.Wait());
    RUVev::WebServices::GetRegistrationData(code, data.callback());
    EXPECT_TRUE(data.Wait());
    std::smatch match;
    // The match refers into this string, so the reply must be kept in a variable for as long as
    // match is used.
    std::string reply = data.text();
    if (!std::regex_search(reply, match, std::regex(S(Wire::kRegistrationPattern), std::regex::icase))) {
      // An ASSERT cannot be used in a function that returns a value. The failure is recorded here,
      // and the empty name makes the caller's ASSERT_FALSE end the test.
      ADD_FAILURE() << "the registration data reply holds no account: \"" << reply << "\"";
      return "";
    }
    std::string user = match[1];
    RUVev::WebServices::Login(user, match[2], login.callback());
    EXPECT_TRUE(login.Wait());
    return user;
  }

  static std::shared_ptr<BytesReply> Get(const std::string& container, const std::string& blob, AuthMethod mode) {
    // Both callbacks hold a share of the reply. If one runs after the wait below has given up, it
    // still writes into living memory.
    auto reply = std::make_shared<BytesReply>();
    AzureApi::getFileAsync(
        container, blob,
        [reply](const std::string& text, const std::vector<uint8_t>* bytes) {
          std::lock_guard lock(reply->mutex);
          reply->text = text;
          // The pointer is null when there are no bytes to hand over. The contents are copied, so
          // the reply does not depend on the caller's buffer.
          if (bytes) reply->bytes = *bytes;
          reply->done = true;
          reply->wake.notify_all();
        },
        [reply](float fraction) {
          std::lock_guard lock(reply->mutex);
          reply->progress.push_back(fraction);
        },
        mode);
    std::unique_lock lock(reply->mutex);
    // The predicate covers a reply that came before the wait began as well as false wake-ups.
    // After 10 seconds the reply is returned as it is, normally with an empty text, which the
    // callers' checks reject.
    reply->wake.wait_for(lock, std::chrono::seconds(10), [&] { return reply->done; });
    return reply;
  }
};

TEST_F(BlobStorage, SignedPutGetHeadDeleteAndAnonymousPublicReads) {
  std::string user = LogIn();
  ASSERT_FALSE(user.empty());
  std::vector<uint8_t> bytes(5000);
  // The cast keeps the value modulo 256, so byte 37 is 259 - 256 = 3. As 7 is odd, the bytes run
  // through all 256 values before they repeat.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  std::string save = user + "_1" + S(Wire::kSaveBlobSuffix);
  std::string record = user + S(Wire::kPublicBlobSuffix);
  int trips = Azure::RESTHelper::RoundTrip().sample_count();

  Catcher put, put_public;
  AzureApi::sendFileAsync(S(Wire::kContainerSaves), save, bytes, put.callback());
  AzureApi::sendFileAsync(S(Wire::kContainerPublic), record, {1, 2, 3}, put_public.callback());
  ASSERT_TRUE(put.Wait());
  ASSERT_TRUE(put_public.Wait());
  ASSERT_EQ(put.text(), S(Wire::kSuccess));
  ASSERT_EQ(put_public.text(), S(Wire::kSuccess));

  auto got = Get(S(Wire::kContainerSaves), save, AuthMethod::SharedKeyThroughServer);
  ASSERT_EQ(got->text, S(Wire::kSuccess));
  EXPECT_EQ(got->bytes, bytes);
  // back() on an empty vector is undefined, so the test must stop here if no progress was
  // reported.
  ASSERT_FALSE(got->progress.empty());
  EXPECT_TRUE(std::is_sorted(got->progress.begin(), got->progress.end()));
  EXPECT_FLOAT_EQ(got->progress.back(), 1.0f);

  Catcher head;
  AzureApi::getFileTimeAsync(S(Wire::kContainerSaves), save, head.callback());
  ASSERT_TRUE(head.Wait());
  // rfind with position 0 can match at the start alone, so a result of 0 means "starts with".
  ASSERT_EQ(head.text().rfind(AzureApi::PropertyPrefix(), 0), 0u) << head.text();
  EXPECT_NE(head.text().find("GMT"), std::string::npos);

  // Anonymous reads: the public record yes, the save no.
  auto public_read = Get(S(Wire::kContainerPublic), record, AuthMethod::Anonymous);
  EXPECT_EQ(public_read->text, S(Wire::kSuccess));
  EXPECT_EQ(public_read->bytes, (std::vector<uint8_t>{1, 2, 3}));
  auto private_read = Get(S(Wire::kContainerSaves), save, AuthMethod::Anonymous);
  // The refusal must show in the text and also bring no bytes, so that an error body is not taken
  // for the file.
  EXPECT_EQ(private_read->text.rfind(AzureApi::FailureMarker(), 0), 0u);
  EXPECT_FALSE(private_read->bytes.has_value());

  AzureApi::deleteBlobAsync(S(Wire::kContainerSaves), save);
  std::string gone;
  // The deletion is started without a callback, so its end is seen by asking for the blob's time
  // until that fails. The limit of 100 requests keeps a deletion that never happens from hanging
  // the test.
  for (int i = 0; i < 100 && gone != AzureApi::FailureMarker(); ++i) {
    Catcher after;
    AzureApi::getFileTimeAsync(S(Wire::kContainerSaves), save, after.callback());
    ASSERT_TRUE(after.Wait());
    gone = after.text();
  }
  EXPECT_EQ(gone, AzureApi::FailureMarker());
  EXPECT_GT(Azure::RESTHelper::RoundTrip().sample_count(), trips);

  // Logged out, signed requests fail at once without reaching the storage.
  RUVev::WebServices::clear();
  Catcher refused;
  AzureApi::sendFileAsync(S(Wire::kContainerSaves), save, bytes, refused.callback());
  ASSERT_TRUE(refused.Wait());
  EXPECT_EQ(refused.text().rfind(AzureApi::FailureMarker(), 0), 0u);
}

TEST_F(BlobStorage, ListingOfThreePagesGathersEveryBlob) {
  // A container that anyone may list, made with the account key as the server's tools would.
  std::string container = "listing" + std::to_string(::getpid());
  std::string key = GameServerOptions{}.storage_key;
  std::string account = S(Wire::kLocalStorageAccount);
  std::string path = "/" + account + "/" + container;
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  // HTTP dates are in GMT, so the time is split up as UTC and not as local time.
  gmtime_r(&now, &utc);
  char date[64];
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  // The same list is signed and sent. A header that differed between the two would make the
  // signature wrong.
  std::vector<std::pair<std::string, std::string>> headers = {{"x-ms-blob-public-access", "container"},
                                                              {"x-ms-date", date},
                                                              {"x-ms-version", S(BlobSigning::kServiceVersion)}};
  auto signer = BlobSigning::KeySigner(key);
  // The signed text must describe the request exactly: the query parameter is passed apart from
  // the path, and the length 0 matches the empty body sent below.
  std::string signature =
      signer(BlobSigning::StringToSign("PUT", path, account, {{"restype", "container"}}, headers, 0));
  httplib::Headers sent;
  for (const auto& [name, value] : headers) sent.emplace(name, value);
  sent.emplace("Authorization", "SharedKey " + account + ":" + signature);
  httplib::Client admin("127.0.0.1", g_store->port);
  auto created = admin.Put((path + "?restype=container").c_str(), sent, "", "");
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 201) << created->body;
  BlobSigning::Client blobs(g_store->port, account, signer);
  for (int i = 0; i < 5; ++i) {
    // The blobs grow from 1 byte for b0 to 5 bytes for b4, so a size credited to the wrong name
    // would show.
    ASSERT_EQ(blobs.PutBlob(container, "b" + std::to_string(i), std::string(size_t(i + 1), 'x')), 201);
  }

  int trips = Azure::RESTHelper::RoundTrip().sample_count();
  // With at most 2 blobs a page, five blobs come as 2 + 2 + 1. The client has to follow the
  // continuation twice to gather them.
  auto list = AzureApi::blobHelper(AuthMethod::Anonymous).ListBlobs(container, "", 2);
  ASSERT_EQ(list.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list[size_t(i)].name, "b" + std::to_string(i));
    EXPECT_EQ(list[size_t(i)].size, i + 1);
  }
  // One round trip for each of the three pages. This is checked before the next listing, which may
  // add to the count.
  EXPECT_EQ(Azure::RESTHelper::RoundTrip().sample_count(), trips + 3);
  // A container nobody may list ends the listing empty.
  EXPECT_TRUE(AzureApi::blobHelper(AuthMethod::Anonymous).ListBlobs(S(Wire::kContainerSaves)).empty());
}

TEST_F(BlobStorage, CloudSaveAndPublicRecordGoThroughBlobStorage) {
  std::string user = LogIn();
  ASSERT_FALSE(user.empty());
  std::string dir = LocalServices::MakeTempDir("web-blob-files");
  FileManager_StorageFolder files(dir, false);
  // The unnamed stream is closed at the end of the statement, so the text is on disk before the
  // client reads the file.
  std::ofstream(dir + "/save.bin") << "cloud save";
  std::ofstream(dir + "/mine.pub") << "public record";
  RUVev::WebServices::setup_blob(user, "", 2);
  Catcher sent, published;
  RUVev::WebServices::SendSave(files, "save.bin", sent.callback());
  RUVev::WebServices::SendPublicBlob(files, "mine.pub", published.callback());
  ASSERT_TRUE(sent.Wait());
  ASSERT_TRUE(published.Wait());
  ASSERT_EQ(sent.text(), S(Wire::kSuccess));
  ASSERT_EQ(published.text(), S(Wire::kSuccess));

  auto read = [&](const std::string& name) {
    std::ifstream in(dir + "/" + name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  Catcher fetched;
  RUVev::WebServices::GetLastSave(files, fetched.callback());
  ASSERT_TRUE(fetched.Wait());
  EXPECT_EQ(fetched.text(), S(Wire::kSuccess));
  // The download goes to a file of its own name, so the match cannot come from the save.bin that
  // was uploaded.
  EXPECT_EQ(read(RUVev::WebServices::kSaveDownloadFile), "cloud save");

  std::string local = RUVev::WebServices::LocalPublicFile(user);
  Catcher first;
  RUVev::WebServices::GetLastPublicBlob(files, first.callback(), user);
  ASSERT_TRUE(first.Wait());
  EXPECT_EQ(read(local), "public record");
  // A local copy newer than the blob is kept as it is.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  std::ofstream(dir + "/" + local) << "newer here";
  Catcher second;
  RUVev::WebServices::GetLastPublicBlob(files, second.callback(), user);
  ASSERT_TRUE(second.Wait());
  // Keeping the local copy also counts as success, so the caller need not tell it from a download.
  EXPECT_EQ(second.text(), S(Wire::kSuccess));
  EXPECT_EQ(read(local), "newer here");
  std::filesystem::remove_all(dir);
}

TEST_F(BlobStorage, AnalyticsUploadIntoThePlayersFolderAndTheLocalFileGoes) {
  std::string user = LogIn();
  ASSERT_FALSE(user.empty());
  std::string dir = LocalServices::MakeTempDir("web-analytics");
  FileManager_StorageFolder files(dir, false);
  struct Checkpoints : IBinarizable {
    // The record's whole content is one 32-bit number, which makes the uploaded bytes easy to
    // predict.
    void binary_write(Common::BinaryWriter& writer) const override { writer.WriteInt32(4242); }
    void binary_read(Common::BinaryReader&) override {}
  } record;
  const std::string name = RUVev::WebServices::AnalyticsFile(7);
  RUVev::WebServices::SendAnalitics(files, record, 7);
  // The reply deletes the local file: wait for that.
  for (int i = 0; i < 500 && files.FileExists(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(files.FileExists(name));
  BlobSigning::Client admin(g_store->port, S(Wire::kLocalStorageAccount),
                            BlobSigning::KeySigner(GameServerOptions{}.storage_key));
  std::string bytes;
  ASSERT_EQ(admin.GetBlob(S(Wire::kContainerAnalytics), user + "/" + name, &bytes), 200);
  // 4242 is 0x1092, stored with the lowest byte first as 92 10 00 00. The length 4 is given
  // because the string would otherwise end at the first zero byte.
  EXPECT_EQ(bytes, std::string("\x92\x10\0\0", 4));
  std::filesystem::remove_all(dir);
}

TEST_F(BlobStorage, FileTimeIsTheBlobsLastModifiedOrTheMinimalDate) {
  BlobSigning::Client admin(g_store->port, S(Wire::kLocalStorageAccount),
                            BlobSigning::KeySigner(GameServerOptions{}.storage_key));
  // Two seconds of slack on each side: the blob's time drops the fraction of a second and may lie
  // just before the moment of the upload.
  const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
  ASSERT_EQ(admin.PutBlob(S(Wire::kContainerTranslations), "fr_vocab.bin", "texts"), 201);
  const Common::DateTimeOffset modified = AzureApi::getFileTime(S(Wire::kContainerTranslations), "fr_vocab.bin");
  EXPECT_GT(modified.utc, before);
  EXPECT_LT(modified.utc, std::chrono::system_clock::now() + std::chrono::seconds(2));
  // A missing blob gives the default date instead of an exception, so callers can compare times
  // without handling that case apart.
  EXPECT_EQ(AzureApi::getFileTime(S(Wire::kContainerTranslations), "missing.bin"), Common::DateTimeOffset{});

  // The same file through the local-file forms: uploaded from one file, downloaded into another.
  std::string user = LogIn();
  ASSERT_FALSE(user.empty());
  std::string dir = LocalServices::MakeTempDir("web-file-forms");
  FileManager_StorageFolder files(dir, false);
  std::ofstream(dir + "/up.bin") << "round trip";
  Catcher put, got;
  AzureApi::sendFileAsync(files, "up.bin", S(Wire::kContainerPublic), user + S(Wire::kPublicBlobSuffix),
                          put.callback());
  ASSERT_TRUE(put.Wait());
  ASSERT_EQ(put.text(), S(Wire::kSuccess));
  // The name down.bin differs from up.bin, so the text read back must have come through the
  // storage. No progress callback is passed.
  AzureApi::getFileAsync(files, "down.bin", S(Wire::kContainerPublic), user + S(Wire::kPublicBlobSuffix),
                         got.callback(), nullptr, AuthMethod::Anonymous);
  ASSERT_TRUE(got.Wait());
  EXPECT_EQ(got.text(), S(Wire::kSuccess));
  std::ifstream in(dir + "/down.bin");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "round trip");
  // A missing local file throws out of the call itself rather than being reported to the callback.
  EXPECT_THROW(AzureApi::sendFileAsync(files, "absent.bin", S(Wire::kContainerPublic), "x.pub", put.callback()),
               std::exception);
  std::filesystem::remove_all(dir);
}
