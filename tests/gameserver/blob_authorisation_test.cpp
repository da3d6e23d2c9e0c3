// Blob-storage requests signed by the game server's authorisation endpoint, written to and read
// back from the storage emulator; requests for other players' blobs are refused.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>

#include "blob_signing.h"
#include "online/wire_protocol.h"
#include "online_world.h"

namespace BlobAuthorisationTest {

using LocalServices::Get;
using LocalServices::Route;
using LocalServices::S;

class BlobAuthorisation : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& services = OnlineWorld::Shared();
    port = services.server.port;
    blob_port = services.blobs.port;
    ASSERT_GT(port, 0) << "the game server did not start";
    ASSERT_GT(blob_port, 0) << "the blob-storage emulator did not start (scripts/setup installs it)";
  }
  // Signs through the game server as the player; the refusal text lands in `refusal`.
  BlobSigning::Signer Through(const OnlineWorld::Player& p, std::string* refusal = nullptr) {
    return [this, token = p.token, refusal](const std::string& text) {
      auto reply = Get(port, Route(Wire::kPathAuthorise),
                       {{S(Wire::kKeyAuthService), S(Wire::kAuthServiceBlob)},
                        {S(Wire::kKeyAuthToken), token},
                        {S(Wire::kKeyAuthStringToSign), text}});
      std::smatch match;
      if (std::regex_search(reply.body, match, std::regex(std::string(Wire::kSignaturePattern)))) return match[1].str();
      if (refusal) *refusal = reply.body;
      return std::string();
    };
  }
  BlobSigning::Client Store(BlobSigning::Signer signer) {
    return BlobSigning::Client(blob_port, S(Wire::kLocalStorageAccount), std::move(signer));
  }
  int port = -1;
  int blob_port = -1;
};

TEST_F(BlobAuthorisation, own_save_is_written_and_read_back_with_signatures_of_the_server) {
  OnlineWorld::Player p = OnlineWorld::NewPlayer(port, "Bl");
  auto store = Store(Through(p));
  std::string save = p.user + "_1" + S(Wire::kSaveBlobSuffix);
  std::string bytes("save\0bytes\xff", 11);
  ASSERT_EQ(store.PutBlob(S(Wire::kContainerSaves), save, bytes), 201);
  std::string read;
  EXPECT_EQ(store.GetBlob(S(Wire::kContainerSaves), save, &read), 200);
  EXPECT_EQ(read, bytes);
  // The public record too, and every player may read it.
  ASSERT_EQ(store.PutBlob(S(Wire::kContainerPublic), p.display + S(Wire::kPublicBlobSuffix), "record"), 201);
  OnlineWorld::Player reader = OnlineWorld::NewPlayer(port, "Br");
  std::string record;
  EXPECT_EQ(Store(Through(reader)).GetBlob(S(Wire::kContainerPublic), p.display + S(Wire::kPublicBlobSuffix), &record),
            200);
  EXPECT_EQ(record, "record");
  EXPECT_EQ(store.DeleteBlob(S(Wire::kContainerSaves), save), 202);
}

TEST_F(BlobAuthorisation, requests_for_other_players_blobs_are_refused) {
  OnlineWorld::Player owner = OnlineWorld::NewPlayer(port, "Own");
  OnlineWorld::Player other = OnlineWorld::NewPlayer(port, "Oth");
  std::string save = owner.user + "_1" + S(Wire::kSaveBlobSuffix);
  ASSERT_EQ(Store(Through(owner)).PutBlob(S(Wire::kContainerSaves), save, "mine"), 201);
  std::string refusal;
  auto thief = Store(Through(other, &refusal));
  std::string read;
  struct Case {
    const char* what;
    std::function<int()> request;
  };
  for (const Case& c : {
           Case{"read another's save", [&] { return thief.GetBlob(S(Wire::kContainerSaves), save, &read); }},
           Case{"overwrite another's save", [&] { return thief.PutBlob(S(Wire::kContainerSaves), save, "x"); }},
           Case{"delete another's save", [&] { return thief.DeleteBlob(S(Wire::kContainerSaves), save); }},
           Case{"write another's public record",
                [&] { return thief.PutBlob(S(Wire::kContainerPublic), owner.display + ".pub", "x"); }},
           Case{"write shared content", [&] { return thief.PutBlob(S(Wire::kContainerContent), "news.txt", "x"); }},
           Case{"make a container", [&] { return thief.CreateContainer("mine", false); }},
           Case{"list the saves", [&] { return thief.ListBlobs(S(Wire::kContainerSaves), &read); }},
       }) {
    SCOPED_TRACE(c.what);
    refusal.clear();
    EXPECT_EQ(c.request(), 0);
    EXPECT_EQ(refusal.rfind(Wire::kCredentialsError, 0), 0u) << refusal;
  }
  // The public records may be listed, with the server's signature.
  ASSERT_EQ(Store(Through(owner)).PutBlob(S(Wire::kContainerPublic), owner.display + S(Wire::kPublicBlobSuffix), "r"),
            201);
  std::string listing;
  EXPECT_EQ(Store(Through(other)).ListBlobs(S(Wire::kContainerPublic), &listing), 200);
  EXPECT_NE(listing.find(owner.display), std::string::npos) << listing;
  // Without a valid token nothing is signed; a forged signature is refused by the store itself.
  OnlineWorld::Player nobody;
  nobody.token = "0123456789abcdef0123456789abcdef";
  EXPECT_EQ(Store(Through(nobody)).GetBlob(S(Wire::kContainerPublic), owner.display + ".pub", &read), 0);
  auto forged = Store([](const std::string&) { return S("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="); });
  EXPECT_EQ(forged.GetBlob(S(Wire::kContainerSaves), save, &read), 403);
}

TEST_F(BlobAuthorisation, sample_players_have_public_records_in_the_current_form) {
  OnlineWorld::Player p = OnlineWorld::NewPlayer(port, "Pr");
  auto store = Store(Through(p));
  for (const char* name : {"Hero", "Aria", "Yara"}) {
    SCOPED_TRACE(name);
    std::string record;
    ASSERT_EQ(store.GetBlob(S(Wire::kContainerPublic), name + S(Wire::kPublicBlobSuffix), &record), 200);
    ASSERT_GE(record.size(), 4u);
    // The record's first integer, little-endian, is its version.
    EXPECT_EQ(static_cast<uint8_t>(record[0]) | static_cast<uint8_t>(record[1]) << 8, 2760);
  }
}

TEST_F(BlobAuthorisation, sample_content_version_lists_name_blobs_with_their_digests) {
  OnlineWorld::Player p = OnlineWorld::NewPlayer(port, "Ct");
  auto store = Store(Through(p));
  std::string list;
  ASSERT_EQ(store.GetBlob(S(Wire::kContainerContent), "main_0_3" + S(Wire::kVersionListSuffix), &list), 200);
  std::stringstream lines(list);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back().push_back(c);
      }
    }
    ASSERT_EQ(fields.size(), 4u) << line;
    EXPECT_EQ(fields[2].size(), 24u);  // Base64 of an MD5 digest
    std::string bytes;
    ASSERT_EQ(store.GetBlob(S(Wire::kContainerContent), fields[1], &bytes), 200);
    EXPECT_EQ(std::to_string(bytes.size()), fields[3]);
    ++count;
  }
  EXPECT_EQ(count, 2);
}

}  // namespace BlobAuthorisationTest
