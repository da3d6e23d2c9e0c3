// Accounts: registration with a code, log-in tokens with expiry, log-out, password reset, and the
// look-ups the other operations share.
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <iostream>

#include "game_server.h"
#include "online/wire_protocol.h"
#include "server_crypto.h"

namespace ServerAccounts {

// User names are stored in this form, so look-ups by user name must pass through here too. The
// unsigned char parameter matters: tolower is undefined for negative char values.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Letters, digits and dots: a name never holds the separator of the blob names built from it
// ("<user>_<slot>.sav"), so one player's name is never the start of another's blob.
bool ValidName(std::string_view name) {
  // The limit of 24 counts bytes, and the empty name is refused here because all_of would accept
  // it.
  if (name.empty() || name.size() > 24) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '.'; });
}

// A registration code the device picked: long enough that guessing one is hopeless.
constexpr size_t kMinCode = 16;
// The redeem operation uses this bound as well, to answer an overlong code without hashing it.
constexpr size_t kMaxCode = 64;
// Checks codes chosen by a device. Those made by IssueRegistrationCode have 32 hex digits and
// would fit the same range.
bool ValidCode(std::string_view code) {
  return code.size() >= kMinCode && code.size() <= kMaxCode &&
         std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c); });
}

// Limits on the account operations that hand out passwords: per account and per caller's address.
constexpr int64_t kLimitWindow = 3600;
// These limits count within kLimitWindow, so a refused caller can try again as the older attempts
// pass the hour.
constexpr int64_t kResetsPerAccount = 3;
constexpr int64_t kResetsPerCaller = 10;
// Counts failures alone; a device that redeems a valid code does not use this up.
constexpr int64_t kFailedRedeemsPerCaller = 20;
constexpr int64_t kRedeemsPerAccount = 5;

// Issued passwords are upper-case letters and digits: the game upper-cases a password typed again.
std::string NewPassword() {
  // Leaves out I, O, 0 and 1, which are easily misread. The 32 characters left divide the range of
  // a 32-bit random number evenly, so each is equally likely, and 12 of them give 60 bits.
  static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string out;
  // The - 1 excludes the string's closing zero byte, which could otherwise be drawn as a
  // character.
  for (int i = 0; i < 12; ++i) out.push_back(kAlphabet[ServerCrypto::RandomBelow(sizeof kAlphabet - 1)]);
  return out;
}

// The game tells outcomes apart by how a reply starts, so the handlers build their plain answers
// with these helpers to keep the prefixes consistent.
std::string Success(std::string_view rest = "") { return std::string(Wire::kSuccess) + std::string(rest); }
std::string Denied(std::string_view why) { return std::string(Wire::kCredentialsError) + std::string(why); }
std::string Missing(std::string_view what) { return std::string(Wire::kNotFound) + std::string(what); }
std::string Failure(std::string_view why) { return std::string(Wire::kFailure) + std::string(why); }
std::string TooMany() { return std::string(Wire::kFailure) + "too many attempts, try again later"; }

}  // namespace ServerAccounts

using namespace ServerAccounts;

// Returns nothing when either name is taken. The lock spans the check and the insert, so two
// registrations at once cannot both find the name free.
std::optional<GameServer::Account> GameServer::CreateAccount(const std::string& user, const std::string& display,
                                                             const std::string& email, const std::string& password) {
  std::lock_guard lock(store_.mutex());
  // FindAccount searches user and display names, so each new name is compared with both columns.
  if (FindAccount(user) || FindAccount(display)) return std::nullopt;
  // An empty password stays an empty hash. VerifyPassword refuses that for lack of a scheme
  // prefix, so nobody can log in until a redeemed code sets a password.
  std::string hash = password.empty() ? "" : ServerCrypto::HashPassword(password, options_.pbkdf2_iterations);
  store_.Execute("INSERT INTO accounts (user, display, email, password, created) VALUES (?, ?, ?, ?, ?)",
                 {Lower(user), CleanName(display), email, hash, Now()});
  // Has to be read before the ladder insert, which would replace it with its own row id.
  int64_t id = store_.LastInsertId();
  store_.Execute("INSERT INTO ladder (account) VALUES (?)", {id});
  return AccountById(id);
}

// Returns the plain code, which cannot be read back later because the table holds only its hash.
// It takes no lock itself; the reset operation holds the mutex around the call so that the delete
// and the insert stay together.
std::string GameServer::IssueRegistrationCode(int64_t account) {
  std::string code = ServerCrypto::RandomHex(16);
  // Older codes of the account go first, so only the newest one can be redeemed.
  store_.Execute("DELETE FROM registration_codes WHERE account = ?", {account});
  store_.Execute("INSERT OR REPLACE INTO registration_codes (code, account, created) VALUES (?, ?, ?)",
                 {ServerCrypto::Sha256Hex(code), account, Now()});
  return code;
}

// The bound is strict: with a window of 3600, an attempt made exactly 3600 seconds ago no longer
// counts.
int64_t GameServer::RecentAttempts(std::string_view kind, const std::string& key, int64_t window) {
  std::lock_guard lock(store_.mutex());
  return std::stoll(store_.Scalar("SELECT COUNT(*) FROM attempts WHERE kind = ? AND key = ? AND time > ?",
                                  {std::string(kind), key, Now() - window}, "0"));
}

// Each write also clears out old rows, which keeps the table short. A limit window longer than the
// 86400 seconds used here would lose attempts it still has to count.
void GameServer::RecordAttempt(std::string_view kind, const std::string& key) {
  std::lock_guard lock(store_.mutex());
  // Nothing older than a day counts for any limit.
  store_.Execute("DELETE FROM attempts WHERE time <= ?", {Now() - 86400});
  store_.Execute("INSERT INTO attempts (kind, key, time) VALUES (?, ?, ?)", {std::string(kind), key, Now()});
}

// Checks and records under one lock, so two calls at once cannot both take the last place. The two
// helpers lock the same mutex again, which therefore has to be recursive. With a limit of 3, the
// fourth call in the window fails.
bool GameServer::WithinLimit(std::string_view kind, const std::string& key, int64_t limit, int64_t window) {
  std::lock_guard lock(store_.mutex());
  // A refused call is not recorded, so trying again does not make the wait longer.
  if (RecentAttempts(kind, key, window) >= limit) return false;
  RecordAttempt(kind, key);
  return true;
}

// Matches a user name or a display name without regard to case: the user name by lowering the
// input, the display name by the collation. The first row found wins.
std::optional<GameServer::Account> GameServer::FindAccount(std::string_view name) const {
  auto rows = store_.Query("SELECT id, user, display FROM accounts WHERE user = ? OR display = ? COLLATE NOCASE",
                           {Lower(name), std::string(name)});
  if (rows.empty()) return std::nullopt;
  return Account{std::stoll(rows[0][0]), rows[0][1], rows[0][2]};
}

std::optional<GameServer::Account> GameServer::AccountById(int64_t id) const {
  auto rows = store_.Query("SELECT id, user, display FROM accounts WHERE id = ?", {id});
  if (rows.empty()) return std::nullopt;
  return Account{std::stoll(rows[0][0]), rows[0][1], rows[0][2]};
}

// Finds the account behind a log-in token. The token is hashed first because the table stores
// hashes, and a missing, unknown or expired token all give the same empty result.
std::optional<GameServer::Account> GameServer::Caller(const Call& call) const {
  std::string token = call.Param(Wire::kKeyToken);
  if (token.empty()) return std::nullopt;
  std::string id = store_.Scalar("SELECT account FROM tokens WHERE token = ? AND expiry > ?",
                                 {ServerCrypto::Sha256Hex(token), Now()});
  if (id.empty()) return std::nullopt;
  return AccountById(std::stoll(id));
}

// Finds the player a request is about, by arena name or else by device identifier, without asking
// for a live token; ActingClient is the one that does.
std::optional<GameServer::Account> GameServer::ClientAccount(const Call& call) {
  std::lock_guard lock(store_.mutex());
  std::string name = call.Param(Wire::kKeyArenaName);
  // A name that is given decides alone: if it is unknown, the device identifier is not tried.
  if (!name.empty()) return FindAccount(name);
  std::string client = call.Param(Wire::kKeyClient);
  if (client.empty()) return std::nullopt;
  std::string id = store_.Scalar("SELECT id FROM accounts WHERE client = ?", {client});
  if (id.empty()) return std::nullopt;
  return AccountById(std::stoll(id));
}

// Finds the player on whose behalf a device acts. The ladder requests carry no token, so the
// account tied to the device must instead have some unexpired token, which means a log-in that is
// still running.
std::optional<GameServer::Account> GameServer::ActingClient(const Call& call) {
  std::lock_guard lock(store_.mutex());
  std::string client = call.Param(Wire::kKeyClient);
  // Log-in clears a device's former account to '', so an empty identifier would match accounts
  // that have no device.
  if (client.empty()) return std::nullopt;
  std::string id = store_.Scalar(
      "SELECT accounts.id FROM accounts WHERE client = ? AND EXISTS (SELECT 1 FROM tokens WHERE tokens.account = "
      "accounts.id AND tokens.expiry > ?)",
      {client, Now()});
  if (id.empty()) return std::nullopt;
  auto account = AccountById(std::stoll(id));
  std::string name = call.Param(Wire::kKeyArenaName);
  if (account && !name.empty()) {
    auto named = FindAccount(name);
    // A name sent along must lead to the same account as the device; a device cannot act under
    // another player's name.
    if (!named || named->id != account->id) return std::nullopt;
  }
  return account;
}

// Builds the table from operation name to handler. The handlers capture nothing and get the server
// with each call, and std::less<> lets the table be searched with a string view.
std::map<std::string, GameServer::Handler, std::less<>> GameServer::AccountOperations() {
  std::map<std::string, Handler, std::less<>> ops;
  // Redeems a registration code once: the device gets the user name, a password issued for it
  // (only its salted hash stays here) and the display name.
  // Codes expire, and a caller that keeps guessing is turned away before a code is even looked up.
  ops[std::string(Wire::kOpRegistrationData)] = [](GameServer& server, const Call& call) {
    std::string code = call.Param(Wire::kKeyCode);
    const std::string& address = call.request.remote_addr;
    // Held to the end, so the look-up of the code and its marking as used are one step and two
    // devices cannot redeem the same code.
    std::lock_guard lock(server.store_.mutex());
    if (server.RecentAttempts("failed redeem", address, kLimitWindow) >= kFailedRedeemsPerCaller) return TooMany();
    // An overlong code becomes an empty id and is then treated like an unknown one.
    std::string id =
        code.size() > kMaxCode
            ? std::string()
            : server.store_.Scalar("SELECT account FROM registration_codes WHERE code = ? AND used = 0 AND created > ?",
                                   {ServerCrypto::Sha256Hex(code), server.Now() - server.options_.code_seconds});
    auto account = id.empty() ? std::nullopt : server.AccountById(std::stoll(id));
    // Wrong, used, expired and overlong codes share one answer, and each counts as a failure for
    // the address.
    if (!account) {
      server.RecordAttempt("failed redeem", address);
      return Missing("code");
    }
    // This comes before any change, so a refusal here leaves the code unused and it can be
    // redeemed later while it lasts.
    if (!server.WithinLimit("redeem account", std::to_string(account->id), kRedeemsPerAccount, kLimitWindow)) {
      return TooMany();
    }
    std::string password = NewPassword();
    // From here the account's former password no longer works.
    server.store_.Execute("UPDATE accounts SET password = ? WHERE id = ?",
                          {ServerCrypto::HashPassword(password, server.options_.pbkdf2_iterations), account->id});
    server.store_.Execute("UPDATE registration_codes SET used = 1 WHERE code = ?", {ServerCrypto::Sha256Hex(code)});
    const char sep = Wire::kReplyFieldSeparator;
    return std::string(Wire::kRegistrationPrefix) + sep + account->user + sep + password + sep + account->display;
  };
  ops[std::string(Wire::kOpLogin)] = [](GameServer& server, const Call& call) {
    std::string user = Lower(call.Param(Wire::kKeyUser));
    auto rows = server.store_.Query("SELECT id, display, password FROM accounts WHERE user = ?", {user});
    // An unknown user and a wrong password get the same reply, so the answer does not tell which
    // names exist.
    if (rows.empty() || !ServerCrypto::VerifyPassword(call.Param(Wire::kKeyPassword), rows[0][2])) {
      return Denied("credentials");
    }
    std::string token = ServerCrypto::RandomHex(16);
    int64_t expiry = server.Now() + server.options_.token_seconds;
    // The device's ladder identifier belongs to this player from now on (the ladder service's
    // requests carry no token).
    std::string client = call.Param(Wire::kKeyClient);
    // An identifier over 64 bytes is ignored, but the log-in itself still goes through.
    if (!client.empty() && client.size() <= 64) {
      std::lock_guard lock(server.store_.mutex());
      // Clearing first keeps an identifier on one account at most, which the look-ups by client
      // rely on. After a second player logs in on the device, the first one is no longer found
      // through it.
      server.store_.Execute("UPDATE accounts SET client = '' WHERE client = ?", {client});
      server.store_.Execute("UPDATE accounts SET client = ? WHERE id = ?", {client, std::stoll(rows[0][0])});
    }
    // Every log-in sweeps out the expired tokens of all players. Live tokens of the same account
    // stay, so a player can be logged in on several devices.
    server.store_.Execute("DELETE FROM tokens WHERE expiry <= ?", {server.Now()});
    server.store_.Execute("INSERT INTO tokens (token, account, expiry) VALUES (?, ?, ?)",
                          {ServerCrypto::Sha256Hex(token), std::stoll(rows[0][0]), expiry});
    const char sep = Wire::kReplyFieldSeparator;
    return std::string(Wire::kLoginSuccess) + sep + rows[0][1] + sep + token + sep + std::to_string(expiry);
  };
  ops[std::string(Wire::kOpLogout)] = [](GameServer& server, const Call& call) {
    // Removes this one token and succeeds even if it was unknown or already gone.
    server.store_.Execute("DELETE FROM tokens WHERE token = ?", {ServerCrypto::Sha256Hex(call.Param(Wire::kKeyToken))});
    return Success();
  };
  // A reset issues a new registration code, replacing the account's last one; redeeming it gives the
  // device a new password. Only the logged-in owner of the account may ask, a few times an hour.
  // The code goes to the server's console, standing in for the mail a public server would send.
  ops[std::string(Wire::kOpResetPassword)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    auto account = server.FindAccount(call.Param(Wire::kKeyUser));
    if (!account) return Missing("player");
    // Checked before the limits, so a request for someone else's account does not use up that
    // player's resets.
    if (account->id != caller->id) return Denied("not your account");
    // The caller's limit is tested and charged first; if the account's limit then refuses, the
    // caller's attempt has already been counted.
    if (!server.WithinLimit("reset caller", call.request.remote_addr, kResetsPerCaller, kLimitWindow) ||
        !server.WithinLimit("reset account", std::to_string(account->id), kResetsPerAccount, kLimitWindow)) {
      return TooMany();
    }
    std::lock_guard lock(server.store_.mutex());
    // The current password keeps working until this code is redeemed.
    std::string code = server.IssueRegistrationCode(account->id);
    std::cout << "gameserver: password reset for " << account->user << ": registration code " << code << std::endl;
    return std::string(Wire::kResetDone);
  };
  return ops;
}

std::map<std::string, GameServer::Handler, std::less<>> GameServer::RegistrationOperations() {
  std::map<std::string, Handler, std::less<>> ops;
  // The device picks the code; the account is usable once the code is redeemed.
  ops[std::string(Wire::kOpRegister)] = [](GameServer& server, const Call& call) {
    std::string code = call.Param(Wire::kKeyCode);
    std::string player = call.Param(Wire::kKeyPlayer);
    if (!ValidName(player)) return Failure("name");
    if (!ValidCode(code)) return Failure("code");
    // Keeps the new account and its code together: no other holder of the lock sees an account
    // without one.
    std::lock_guard lock(server.store_.mutex());
    // The name serves as user and display name alike, and the empty password leaves the account
    // closed to log-in.
    auto account = server.CreateAccount(player, player, call.Param(Wire::kKeyEmail), "");
    if (!account) return Denied("name taken");
    server.store_.Execute("INSERT OR REPLACE INTO registration_codes (code, account, created) VALUES (?, ?, ?)",
                          {ServerCrypto::Sha256Hex(code), account->id, server.Now()});
    return Success();
  };
  return ops;
}

std::map<std::string, GameServer::Handler, std::less<>> GameServer::SaveTimeOperations() {
  std::map<std::string, Handler, std::less<>> ops;
  ops[std::string(Wire::kOpSaveTimeGet)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    auto rows = server.store_.Query("SELECT time, digest FROM save_times WHERE account = ? AND slot = ?",
                                    {caller->id, call.Param(Wire::kKeySlot)});
    // With nothing recorded for the slot the reply is the bare prefix, which is an answer and not
    // an error.
    std::string reply(Wire::kSaveTimePrefix);
    if (!rows.empty()) reply += " " + rows[0][0] + " " + rows[0][1];
    return reply;
  };
  ops[std::string(Wire::kOpSaveTimeRecord)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    std::string digest = call.Param(Wire::kKeyDigest);
    // The get operation joins time and digest with spaces, so a space inside the digest would read
    // as one more field.
    if (digest.find(' ') != std::string::npos) return Failure("digest");
    // The time is the server's own, so devices with wrong clocks still get comparable save times.
    server.store_.Execute("INSERT OR REPLACE INTO save_times (account, slot, time, digest) VALUES (?, ?, ?, ?)",
                          {caller->id, call.Param(Wire::kKeySlot), server.Now(), digest});
    return Success();
  };
  return ops;
}

// Saves and public records kept by the server itself: one file of each kind per player. Blobs
// would carry them in the game's usual set-up; these answer a game set to the server-file mode.
std::map<std::string, GameServer::Handler, std::less<>> GameServer::FileOperations(std::string kind) {
  std::map<std::string, Handler, std::less<>> ops;
  // The kind is captured by copy because the handler outlives this call.
  ops[std::string(Wire::kOpFileDownload)] = [kind](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    int64_t owner = caller->id;
    // The friend key counts for public records alone; for another kind it is ignored and the
    // caller gets their own file.
    if (kind == "public" && call.Has(Wire::kKeyFriend)) {
      auto other = server.FindAccount(call.Param(Wire::kKeyFriend));
      if (!other) return Missing("player");
      owner = other->id;
    }
    auto rows = server.store_.Query("SELECT bytes FROM files WHERE kind = ? AND account = ?", {kind, owner});
    return rows.empty() ? Missing("file") : rows[0][0];
  };
  ops[std::string(Wire::kOpFileUpload)] = [kind](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    auto file = call.File(Wire::kUploadField);
    if (!file) return Failure("no file");
    // Always stored under the caller's own id; an upload has no way to name another player.
    server.store_.Execute("INSERT OR REPLACE INTO files (kind, account, bytes, time) VALUES (?, ?, ?, ?)",
                          {kind, caller->id, *file, server.Now()});
    return Success();
  };
  return ops;
}
