/*
 * Fills a fresh local server with fixed demo data, first the database and then the blob store.
 * SeedSampleWorld takes the hero's account as the sign that the rows exist: if it is found, the
 * database is left alone and just the blobs are uploaded again. Otherwise it creates the accounts
 * first, because friends, mails, feedback and battles refer to the ids collected in that loop.
 * Dates are counted back from the server's clock, so the world looks recent whenever it is seeded.
 * SeedBlobs goes on after a failed upload and reports the failure at the end.
 */
#include "sample_world.h"

#include <openssl/evp.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "blob_signing.h"
#include "game_server.h"
#include "online/wire_protocol.h"
#include "sample_players.h"
#include "server_crypto.h"

namespace SampleWorldDetail {

constexpr const auto& kNames = SamplePlayers::kNames;
// The order matters: feedback takes index 0 as English and indexes 1 and 2 as the other languages.
constexpr std::array<const char*, 3> kLanguages = {"en", "it", "es"};
// Each number ends up in the name of a version list, so every entry here gets a list of its own.
constexpr std::array<int, 2> kPlatforms = {0, 4};

// Encodes the 16 raw digest bytes, not their hex text, which gives 24 characters.
std::string Md5Base64(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  return ServerCrypto::Base64Encode(std::string_view(reinterpret_cast<const char*>(digest), size));
}

// The direction carries meaning: from is stored as the requester and to as the target, so swapping
// them turns "the hero asked" into "the hero was asked".
void Link(GameServer& server, int64_t from, int64_t to, const char* state) {
  server.store().Execute("INSERT OR REPLACE INTO friends (requester, target, state, since) VALUES (?, ?, ?, ?)",
                         {from, to, std::string(state), server.Now()});
}

// The age is in seconds before now, so a larger age makes an older mail.
void Mail(GameServer& server, int64_t to, const std::string& sender, const std::string& text, const std::string& params,
          int64_t age, int64_t kind) {
  server.store().Execute("INSERT INTO mails (recipient, sender, text, params, date, kind) VALUES (?, ?, ?, ?, ?, ?)",
                         {to, sender, text, params, server.Now() - age, kind});
}

bool SeedBlobs(GameServer& server, const SampleWorldOptions& options, std::ostream& log) {
  const auto& settings = server.options();
  BlobSigning::Client blobs(options.blob_port, settings.storage_account, BlobSigning::KeySigner(settings.storage_key));
  bool ok = true;
  for (std::string_view container :
       {Wire::kContainerSaves, Wire::kContainerPublic, Wire::kContainerRecordings, Wire::kContainerAnalytics,
        Wire::kContainerSupport, Wire::kContainerContent, Wire::kContainerTranslations}) {
    // Content updates list the content container's package parts before any login.
    int status = blobs.CreateContainer(std::string(container), container == Wire::kContainerContent,
                                       container == Wire::kContainerContent ? "container" : "blob");
    // 201 means created and 409 means already there; accepting both lets the seed run again over a
    // filled blob store.
    if (status != 201 && status != 409) {
      log << "seed: container " << container << " answered " << status << "\n";
      ok = false;
    }
  }
  // Content: two small files and one version list per platform naming them.
  std::vector<std::pair<std::string, std::string>> files = {
      {"news.txt", "The sample world's first downloadable file.\n"}, {"data/extra_items.txt", "potion,10\nether,25\n"}};
  // The file blobs carry no platform in their names, so the second round writes the same bytes
  // over the same blobs; only the list differs by name.
  for (int platform : kPlatforms) {
    std::string list;
    for (const auto& [name, bytes] : files) {
      std::string blob = "v" + std::to_string(SampleWorld::kContentVersion) + "/" + name;
      if (blobs.PutBlob(std::string(Wire::kContainerContent), blob, bytes) != 201) ok = false;
      // One line per file: name, blob, digest, size. The second file gives
      // "data/extra_items.txt,v3/data/extra_items.txt,<digest>,19".
      list += name + "," + blob + "," + Md5Base64(bytes) + "," + std::to_string(bytes.size()) + "\n";
    }
    // Set, platform and version make the name, for example "main_4_3" followed by the list suffix.
    std::string list_name = std::string(SampleWorld::kContentSet) + "_" + std::to_string(platform) + "_" +
                            std::to_string(SampleWorld::kContentVersion) + std::string(Wire::kVersionListSuffix);
    if (blobs.PutBlob(std::string(Wire::kContainerContent), list_name, list) != 201) ok = false;
  }
  for (const char* language : kLanguages) {
    std::string blob = std::string(language) + "_beta.txt";
    if (blobs.PutBlob(std::string(Wire::kContainerTranslations), blob, "beta translation\n") != 201) ok = false;
  }
  if (!options.records_dir.empty()) {
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(options.records_dir, error)) {
      if (entry.path().extension() != Wire::kPublicBlobSuffix) continue;
      // Binary mode keeps the record's bytes unchanged on platforms that translate line ends.
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      if (blobs.PutBlob(std::string(Wire::kContainerPublic), entry.path().filename().string(), bytes.str()) != 201) {
        ok = false;
      }
    }
  }
  if (!ok) log << "seed: some blobs could not be written\n";
  return ok;
}

}  // namespace SampleWorldDetail

bool SeedSampleWorld(GameServer& server, const SampleWorldOptions& options, std::ostream& log) {
  using namespace SampleWorldDetail;
  ServerStore& db = server.store();
  if (server.FindAccount(SampleWorld::kHero)) {
    log << "seed: the sample world is already there\n";
    // The blob store can be emptied apart from the database, so its contents are written again
    // even when the players exist.
    return options.blob_port == 0 || SeedBlobs(server, options, log);
  }
  std::lock_guard lock(db.mutex());
  std::vector<int64_t> ids;
  for (size_t i = 0; i < kNames.size(); ++i) {
    std::string name = kNames[i];
    auto account = server.CreateAccount(name, name, name + "@example.invalid", options.password);
    // A name that is already taken is skipped, and the ids after it move up one place against
    // kNames.
    if (!account) continue;
    ids.push_back(account->id);
    int64_t n = static_cast<int64_t>(i);
    // Spreads the ladder without random numbers: player 1 gets 137 points and player 25 gets 3425
    // % 2900 = 525. The hero's formula gives 0, so 180 is added to lift him above the bottom.
    int64_t points = (n * 137) % 2900 + (i == 0 ? 180 : 0);
    int64_t battles = 5 + n % 11;
    std::string flags;
    // Since 7 leaves 1 when divided by 3, a flag is done where a + n is a multiple of 3: 22 of the
    // 66 for each player, shifted by one place from player to player.
    for (int a = 0; a < 66; ++a) flags += (a * 7 + n) % 3 == 0 ? Wire::kAchievementDone : Wire::kAchievementOpen;
    db.Execute(
        "UPDATE accounts SET level = ?, classes = ?, completion = ?, flags = ?, kelvstones = ?, wins = ?, battles = ?, "
        "device = ?, public_name = ? WHERE id = ?",
        {10 + n % 30, 0x11213141 + n, (n * 13) % 101, flags, 5 * n, battles / 2, battles, n % 3, name, account->id});
    // An update is enough because CreateAccount has already inserted the ladder row.
    db.Execute("UPDATE ladder SET points = ?, objective = ? WHERE account = ?",
               {points, int64_t{i == 0 ? 25 : 0}, account->id});
  }
  if (ids.size() < 8) return false;
  int64_t hero = ids[0];
  // Friends in every state, seen from the hero.
  Link(server, hero, ids[1], "friend");
  Link(server, ids[2], hero, "friend");
  Link(server, hero, ids[3], "pending");  // the hero asked
  Link(server, ids[4], hero, "pending");  // the hero was asked
  Link(server, hero, ids[5], "blocked");  // the hero blocked
  Link(server, ids[6], hero, "blocked");  // the hero is blocked
  Link(server, ids[7], ids[8], "friend");
  // Mails of each kind: a game mail with parameters, a friend's message, an instant mail, a broadcast.
  Mail(server, hero, "Aria", "Good luck in the arena{sc} see you there!", "", 3600, 1);
  Mail(server, hero, "Arena", "mail_season_reward", "100,3", 7200, 0);
  Mail(server, hero, "Arena", "A new season has begun!", "", 60, Wire::kInstantMailKind);
  for (int64_t id : ids) Mail(server, id, "Team", "mail_welcome", "", 86400, 2);
  // Feedback: three pages of ten in English, a few in the other languages.
  for (int f = 0; f < 27; ++f) {
    // Entries 0 to 22 are English, filling two pages and part of a third. Entries 23 to 26
    // alternate: 23 % 2 = 1 picks index 2, 24 % 2 = 0 picks index 1.
    std::string lang = f < 23 ? "en" : kLanguages[static_cast<size_t>(1 + f % 2)];
    // The modulo wraps the authors round: with 26 players, entry 26 belongs to the first one
    // again. Each entry is 1000 seconds older than the one before.
    db.Execute("INSERT INTO feedback (account, text, lang, version, created, likes) VALUES (?, ?, ?, 2760, ?, ?)",
               {ids[static_cast<size_t>(f) % ids.size()],
                "Sample feedback number " + std::to_string(f + 1) + ": more maps please.", lang,
                server.Now() - 1000 * f, int64_t{(f * 7) % 13}});
  }
  // Chat: a few lines per language room.
  for (size_t l = 0; l < kLanguages.size(); ++l) {
    for (int c = 0; c < 3; ++c) {
      // The index c + 1 leaves the hero out of the speakers, and the times rise by a second so
      // that sorting by time keeps the line order.
      db.Execute("INSERT INTO chat (channel, name, rank, text, time) VALUES (?, ?, ?, ?, ?)",
                 {std::string(kLanguages[l]), std::string(kNames[static_cast<size_t>(c + 1)]), int64_t{c + 1},
                  "Hello from the " + std::string(kLanguages[l]) + " room, line " + std::to_string(c + 1),
                  server.Now() - 300 + c});
    }
  }
  // The change log, per language number.
  for (int64_t l = 0; l < 3; ++l) {
    for (int64_t e = 0; e < 4; ++e) {
      // The entry for e = 0 is four days old and the one for e = 3 is one day old. The doubled
      // backslash stores a backslash and an n, not a line break.
      db.Execute("INSERT INTO changelog (time, category, lang, text) VALUES (?, ?, ?, ?)",
                 {server.Now() - 86400 * (4 - e), e % 3, l,
                  "Change " + std::to_string(e + 1) + " of the sample world\\nSee the arena for details."});
    }
  }
  // The hero's diary: finished battles against ladder neighbours.
  for (int b = 0; b < 4; ++b) {
    // Even battles have the hero as challenger and odd ones as defender, so the diary shows both
    // sides.
    db.Execute(
        "INSERT INTO battles (id, challenger, defender, result, challenger_rank, defender_rank, time, state) "
        "VALUES (?, ?, ?, ?, 2, 2, ?, 'done')",
        {"seed" + std::to_string(b), b % 2 == 0 ? hero : ids[static_cast<size_t>(9 + b)],
         b % 2 == 0 ? ids[static_cast<size_t>(9 + b)] : hero, int64_t{b == 1 ? 2 : 0}, server.Now() - 3600 * (b + 1)});
  }
  db.Execute("INSERT OR REPLACE INTO save_times (account, slot, time, digest) VALUES (?, '1', ?, ?)",
             {hero, server.Now() - 600, "0f343b0931126a20f133d67c2b018a3b"});
  db.Execute("INSERT OR REPLACE INTO settings (key, value) VALUES ('season', '3')");
  // Fixed at 14 days after the first seeding; later calls return early and do not move it.
  db.Execute("INSERT OR REPLACE INTO settings (key, value) VALUES ('season_end', ?)",
             {std::to_string(server.Now() + 14 * 86400)});
  // The same constant names the version folder and the lists in SeedBlobs, so the announced
  // version has to change together with them.
  db.Execute(
      "INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)",
      {"content_version:" + std::string(SampleWorld::kContentSet), std::to_string(SampleWorld::kContentVersion)});
  // The community translation: texts suggested for two of the town's messages in German.
  for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
           {"elder_greeting", "Willkommen in Brookvale, Reisende."},
           {"elder_question", "Wollt ihr mir helfen?\nDer alte Stollen ist voller Monster."}}) {
    db.Execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", {"translation:de:" + key, text});
  }
  log << "seed: " << ids.size() << " players (log in as " << SampleWorld::kHero << " with the sample password)\n";
  // With port 0 the rows alone decide, and the result is true.
  return options.blob_port == 0 || SeedBlobs(server, options, log);
}
