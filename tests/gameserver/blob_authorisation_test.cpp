// Blob-storage requests signed by the game server's authorisation endpoint, written to and read
// back from the storage emulator; requests for other players' blobs are refused.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "blob_signing.h"
#include "online/wire_protocol.h"
#include "online_world.h"

namespace BlobAuthorisationTest {

using LocalServices::Get;
using LocalServices::Route;
using LocalServices::S;

// Sends storage requests to the blob emulator with signatures obtained from the game server, and
// checks which ones the server agrees to sign. Store builds a client around a signer, and Through
// makes a signer that passes each text to the server with the player's token. A refusal gives an
// empty signature, and the client call then returns 0; a real HTTP status such as 201, 403 or 404
// is the store's own answer. The services are shared between tests, so each test creates its own
// players. The ownership rule for saves is also tested directly, without a server.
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
    // The token is copied into the signer, but refusal stays a plain pointer: the string must
    // outlive the signer and any client holding it.
    return [this, token = p.token, refusal](const std::string& text) {
      auto reply = Get(port, Route(Wire::kPathAuthorise),
                       {{S(Wire::kKeyAuthService), S(Wire::kAuthServiceBlob)},
                        {S(Wire::kKeyAuthToken), token},
                        {S(Wire::kKeyAuthStringToSign), text}});
      std::smatch match;
      if (std::regex_search(reply.body, match, std::regex(std::string(Wire::kSignaturePattern)))) return match[1].str();
      // Written only on a refusal and never cleared here, so a test that makes several requests
      // must clear it before each one.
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
  // A save is named by user, underscore, slot and suffix, as in bob_1.sav.
  std::string save = p.user + "_1" + S(Wire::kSaveBlobSuffix);
  // The length is given because the text holds a zero byte: 4 + 1 + 5 + 1 = 11. Without it the
  // string would end after "save".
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
  // The save has to exist first, so that a refused read cannot be mistaken for a missing blob.
  ASSERT_EQ(Store(Through(owner)).PutBlob(S(Wire::kContainerSaves), save, "mine"), 201);
  std::string refusal;
  auto thief = Store(Through(other, &refusal));
  std::string read;
  struct Case {
    const char* what;
    std::function<int()> request;
  };
  // The lambdas only describe the requests; each runs inside the loop, once the refusal text has
  // been cleared.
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
    // 0 means that no signature was given. The next check makes sure the server refused for want
    // of rights and not for some other reason.
    EXPECT_EQ(c.request(), 0);
    EXPECT_EQ(refusal.rfind(Wire::kCredentialsError, 0), 0u) << refusal;
  }
  // The public records may be listed, with the server's signature.
  ASSERT_EQ(Store(Through(owner)).PutBlob(S(Wire::kContainerPublic), owner.display + S(Wire::kPublicBlobSuffix), "r"),
            201);
  std::string listing;
  // Listing is decided per container: the same call on the saves was refused above.
  EXPECT_EQ(Store(Through(other)).ListBlobs(S(Wire::kContainerPublic), &listing), 200);
  EXPECT_NE(listing.find(owner.display), std::string::npos) << listing;
  // Without a valid token nothing is signed; a forged signature is refused by the store itself.
  OnlineWorld::Player nobody;
  // The signer uses nothing but the token, so the other fields can stay empty.
  nobody.token = "0123456789abcdef0123456789abcdef";
  // Any player may read this record, so the refusal must come from the token.
  EXPECT_EQ(Store(Through(nobody)).GetBlob(S(Wire::kContainerPublic), owner.display + ".pub", &read), 0);
  // This signer never asks the game server. The request therefore reaches the store, which answers
  // 403 where an unsigned one gives 0.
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

// Each line of the list has four fields split by commas; the second names a blob, the third is its
// digest and the fourth its size. Every blob named is fetched, so the list and the stored content
// must agree.
TEST_F(BlobAuthorisation, sample_content_version_lists_name_blobs_with_their_digests) {
  OnlineWorld::Player p = OnlineWorld::NewPlayer(port, "Ct");
  auto store = Store(Through(p));
  std::string list;
  ASSERT_EQ(store.GetBlob(S(Wire::kContainerContent), "main_0_3" + S(Wire::kVersionListSuffix), &list), 200);
  std::stringstream lines(list);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    // Starting with one empty field keeps empty ones in the count: "a,,b" gives three.
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back().push_back(c);
      }
    }
    ASSERT_EQ(fields.size(), 4u) << line;
    // 16 bytes make six groups of four characters, padding included, hence 24.
    EXPECT_EQ(fields[2].size(), 24u);  // Base64 of an MD5 digest
    std::string bytes;
    ASSERT_EQ(store.GetBlob(S(Wire::kContainerContent), fields[1], &bytes), 200);
    // Compared as text, so the size must be plain decimal digits with nothing before or after
    // them.
    EXPECT_EQ(std::to_string(bytes.size()), fields[3]);
    ++count;
  }
  // Without this an empty list would pass, since the loop would check nothing.
  EXPECT_EQ(count, 2);
}

// A PUT can name another blob as its source in a header, and the store would then fill the
// caller's blob from it. Checking the target's name is not enough, so the server must look at the
// headers as well.
TEST_F(BlobAuthorisation, a_copy_into_an_own_blob_is_not_signed) {
  OnlineWorld::Player owner = OnlineWorld::NewPlayer(port, "Cpo");
  OnlineWorld::Player thief = OnlineWorld::NewPlayer(port, "Cpt");
  const std::string secret = owner.user + "_1" + S(Wire::kSaveBlobSuffix);
  ASSERT_EQ(Store(Through(owner)).PutBlob(S(Wire::kContainerSaves), secret, "private"), 201);
  std::string refusal;
  auto store = Store(Through(thief, &refusal));
  const std::string own = thief.user + "_1" + S(Wire::kSaveBlobSuffix);
  // The store expects the source as a full URL: account, container, then blob.
  const std::string source =
      "http://127.0.0.1:" + std::to_string(blob_port) + "/" + S(Wire::kLocalStorageAccount) + "/saves/" + secret;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  // The last two cases touch nobody else's data and are refused all the same: a write is signed
  // only in its plain form.
  for (const Case& c : {Case{"a copy source", {{"x-ms-copy-source", source}}},
                        Case{"a copy source with the blob type", {{"x-ms-blob-type", "BlockBlob"}, {"x-ms-copy-source", source}}},
                        Case{"a page blob", {{"x-ms-blob-type", "PageBlob"}, {"x-ms-blob-content-length", "512"}}},
                        Case{"metadata", {{"x-ms-blob-type", "BlockBlob"}, {"x-ms-meta-owner", "x"}}}}) {
    SCOPED_TRACE(c.what);
    refusal.clear();
    // The target is the caller's own blob, so only the headers can be the reason for the refusal.
    EXPECT_EQ(store.Send("PUT", S(Wire::kContainerSaves), own, {}, c.headers, "", nullptr), 0);
    EXPECT_EQ(refusal.rfind(Wire::kCredentialsError, 0), 0u) << refusal;
  }
  std::string read;
  // A 404 comes from the store: the read was signed, and none of the refused writes left a blob
  // behind.
  EXPECT_EQ(store.GetBlob(S(Wire::kContainerSaves), own, &read), 404) << read;
  // Operations other than the plain ones are refused by their parameters too.
  refusal.clear();
  // Here the query carries the operation, an upload of a single block, while the headers are
  // empty.
  EXPECT_EQ(store.Send("PUT", S(Wire::kContainerSaves), own, {{"comp", "block"}, {"blockid", "AAAA"}}, {}, "x", nullptr),
            0);
  EXPECT_EQ(refusal.rfind(Wire::kCredentialsError, 0), 0u) << refusal;
  // The plain write of the own save still goes.
  EXPECT_EQ(store.PutBlob(S(Wire::kContainerSaves), own, "mine"), 201);
}

// With users nm1 and nm12, the path nm12/r1.rec also starts with "nm1". Ownership must therefore
// include the slash after the name.
TEST_F(BlobAuthorisation, a_name_that_starts_with_another_players_name_owns_nothing_of_theirs) {
  OnlineWorld::Player short_name = OnlineWorld::NewPlayer(port, "Nm");
  // The second player's name is the first one's and more.
  OnlineWorld::Player long_name = OnlineWorld::NewPlayer(port, short_name.display);
  // The whole test rests on this overlap, so it stops if the names do not share a start.
  ASSERT_EQ(long_name.user.rfind(short_name.user, 0), 0u);
  ASSERT_EQ(Store(Through(long_name)).PutBlob(S(Wire::kContainerRecordings), long_name.user + "/r1.rec", "rec"), 201);
  std::string refusal;
  auto store = Store(Through(short_name, &refusal));
  for (const char* container : {"recordings", "support", "analytics"}) {
    SCOPED_TRACE(container);
    refusal.clear();
    EXPECT_EQ(store.PutBlob(container, long_name.user + "/r1.rec", "x"), 0);
    EXPECT_EQ(refusal.rfind(Wire::kCredentialsError, 0), 0u) << refusal;
    // This name starts with the caller's own but has no slash after it, so it lies outside the
    // caller's folder.
    EXPECT_EQ(store.PutBlob(container, short_name.user + "x.rec", "x"), 0) << "no folder of its own";
    EXPECT_EQ(store.PutBlob(container, short_name.user + "/own.rec", "x"), 201);
  }
}

// The name splits at the last underscore: bob_2_1.sav is slot 1 of bob_2, not a save of bob. The
// slot must be a number, so bob_.sav and bob_x.sav belong to nobody, and an empty user owns
// nothing.
TEST(BlobOwnership, a_save_is_owned_by_the_whole_name_before_the_slot) {
  struct Case {
    const char* blob;
    const char* user;
    bool own;
  };
  for (const Case& c : {Case{"bob_1.sav", "bob", true}, Case{"bob_12.sav", "bob", true},
                        Case{"bob_2_1.sav", "bob", false}, Case{"bob_2_1.sav", "bob_2", true},
                        Case{"bob_.sav", "bob", false}, Case{"bob_x.sav", "bob", false},
                        Case{"bobby_1.sav", "bob", false}, Case{"bob_1.sav", "", false}}) {
    SCOPED_TRACE(std::string(c.blob) + " of " + c.user);
    // Reading, writing and deleting a save follow the same rule.
    for (const char* verb : {"GET", "PUT", "DELETE"}) {
      BlobSigning::Resource r{verb, "saves", c.blob, false, {}};
      EXPECT_EQ(BlobSigning::Allowed(r, {c.user, c.user, ""}), c.own) << verb;
    }
  }
}

// The display name is checked in two places, the social endpoint and the signing of the public
// record, and both must give the same answer.
TEST_F(BlobAuthorisation, the_public_name_is_the_callers_own) {
  OnlineWorld::Player owner = OnlineWorld::NewPlayer(port, "Pno");
  OnlineWorld::Player claimer = OnlineWorld::NewPlayer(port, "Pnc");
  auto claim = [&](const std::string& name) {
    return Get(port, Route(Wire::kPathSocial),
               {{S(Wire::kKeyToken), claimer.token},
                {S(Wire::kKeyOp), S(Wire::kOpPublicGameData)},
                {S(Wire::kKeyPublicName), name},
                {S(Wire::kKeyLevel), "3"},
                {S(Wire::kKeyClasses), "0"}})
        .body;
  };
  // One name belongs to another player and the other is not the caller's either. Both are refused,
  // so being unclaimed does not make a name available.
  for (const std::string& name : {owner.display, S("Unclaimed")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(claim(name).rfind(Wire::kCredentialsError, 0), 0u);
    EXPECT_EQ(Store(Through(claimer)).PutBlob(S(Wire::kContainerPublic), name + S(Wire::kPublicBlobSuffix), "x"), 0);
  }
  // With the caller's own name both ways succeed, so the refusals above were about the name and
  // not the form of the request.
  EXPECT_EQ(claim(claimer.display), Wire::kSuccess);
  EXPECT_EQ(Store(Through(claimer)).PutBlob(S(Wire::kContainerPublic), claimer.display + S(Wire::kPublicBlobSuffix), "x"),
            201);
}

}  // namespace BlobAuthorisationTest
