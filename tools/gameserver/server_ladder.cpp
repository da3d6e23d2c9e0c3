// The ladder service: rank data with the battle diary, points, ladder pages, season information,
// opponent sets and selection, battle results, and the completion summary.
#include <algorithm>
#include <array>

#include "game_server.h"
#include "online/wire_protocol.h"
#include "server_crypto.h"

namespace ServerLadder {

// Rank r starts at kThresholds[r - 1] points.
constexpr std::array<int64_t, 8> kThresholds = {0, 100, 250, 500, 1000, 2000, 4000, 8000};
// How long a drawn opponent set stays valid: offer stores now + 3600 as its expiry, and opponent
// selection refuses the set after that.
constexpr int64_t kSetSeconds = 3600;
// A set must be at least this old before a reset may replace it while it is still valid; an
// expired or deleted set carries no such wait.
constexpr int64_t kNewSetWaitSeconds = 60;
// Counts each newly drawn set, whether a plain request or a reset caused it. Handing out a set
// that is still valid costs nothing.
constexpr int64_t kSetsPerDay = 30;
// Lowest client version that may ask for opponents. A request without the version parameter reads
// as 0 and is refused too.
constexpr int64_t kGameVersion = 2760;

// The rest is appended with nothing in between, so callers bring their own leading separator,
// usually through Dash.
std::string Success(std::string_view rest = "") { return std::string(Wire::kSuccess) + std::string(rest); }
std::string Dash(int64_t value) { return Wire::kFieldSeparator + std::to_string(value); }

// The result holds at least one element: an empty text gives one empty string, and "A--B" gives
// "A", "" and "B". Positions therefore match the order in which the text was joined.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == separator) {
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

// "<position>,<name>,<points>,<rank>" entries of a ranking, joined by ';'.
std::string LadderPage(GameServer& server, std::optional<int64_t> rank, std::optional<int64_t> around, int64_t start,
                       int64_t count) {
  // The rank filter is half open, so neighbouring ranks never share a player: rank 3 asks for
  // points >= 250 and < 500. The top rank has no next threshold and takes INT64_MAX as its upper
  // end. The caller must have checked that the rank lies within 1 to 8, because it indexes the
  // array directly.
  std::string filter = rank ? " WHERE points >= ? AND points < ?" : "";
  std::vector<ServerStore::Value> params;
  if (rank) {
    params.push_back(kThresholds[static_cast<size_t>(*rank - 1)]);
    params.push_back(*rank < static_cast<int64_t>(kThresholds.size()) ? kThresholds[static_cast<size_t>(*rank)]
                                                                      : INT64_MAX);
  }
  // The order is points first, then the lower account id. StandingOf counts places by the same
  // rule, so changing one without the other would make the page and the profile disagree about a
  // player's position.
  auto rows = server.store().Query(
      "SELECT ladder.account, accounts.display, ladder.points FROM ladder JOIN accounts ON accounts.id = "
      "ladder.account" +
          filter + " ORDER BY ladder.points DESC, ladder.account",
      params);
  // Rounds the player's index down to the start of its page: index 17 with 12 per page gives 17 /
  // 12 * 12 = 12, so places 13 to 24 are shown. A player missing from the rows, for instance one
  // outside the rank asked for, gets the first page. The count must not be zero here; both callers
  // clamp it to at least 1.
  if (around) {
    auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return std::stoll(row[0]) == *around; });
    int64_t index = found == rows.end() ? 0 : found - rows.begin();
    start = index / count * count;
  }
  std::string page;
  // A start past the last row leaves the page empty. The number written is the place within the
  // queried rows, so a page limited to one rank counts from 1 inside that rank.
  for (int64_t i = std::max<int64_t>(0, start); i < static_cast<int64_t>(rows.size()) && i < start + count; ++i) {
    const auto& row = rows[static_cast<size_t>(i)];
    if (!page.empty()) page += Wire::kLadderEntrySeparator;
    const char sep = Wire::kLadderFieldSeparator;
    page += std::to_string(i + 1) + sep + row[1] + sep + row[2] + sep +
            std::to_string(GameServer::RankOfPoints(std::stoll(row[2])));
  }
  return page;
}

}  // namespace ServerLadder

// The last threshold reached wins, which relies on kThresholds being in ascending order: 249
// points give rank 2, 250 give rank 3. Anything below 100 is rank 1, so the result always fits the
// array as rank - 1.
int64_t GameServer::RankOfPoints(int64_t points) {
  int64_t rank = 1;
  for (size_t i = 1; i < ServerLadder::kThresholds.size(); ++i) {
    if (points >= ServerLadder::kThresholds[i]) rank = static_cast<int64_t>(i) + 1;
  }
  return rank;
}

GameServer::Standing GameServer::StandingOf(int64_t account) {
  Standing standing;
  auto rows = store_.Query("SELECT points, objective, streak FROM ladder WHERE account = ?", {account});
  // An account without a ladder row gets the Standing as constructed, with none of the fields
  // below filled in.
  if (rows.empty()) return standing;
  standing.points = std::stoll(rows[0][0]);
  standing.objective = std::stoll(rows[0][1]);
  standing.streak = std::stoll(rows[0][2]);
  standing.rank = RankOfPoints(standing.points);
  // The place is one more than the number of players ahead. Among equal points the lower account
  // id is ahead: with accounts 4 and 9 both on 120 points, 4 stands directly before 9.
  standing.position =
      1 + std::stoll(store_.Scalar("SELECT COUNT(*) FROM ladder WHERE points > ? OR (points = ? AND account < ?)",
                                   {standing.points, standing.points, account}, "0"));
  // Points where the current rank, the next and the one after begin. Past the end of the table the
  // values double instead: rank 7 gives 4000, 8000 and 16000, and rank 8 gives 8000, 16000 and
  // 32000, so the index never leaves the array.
  const auto& t = ServerLadder::kThresholds;
  size_t r = static_cast<size_t>(standing.rank);
  standing.floor = t[r - 1];
  standing.next = r < t.size() ? t[r] : t.back() * 2;
  standing.beyond = r + 1 < t.size() ? t[r + 1] : standing.next * 2;
  return standing;
}

// Builds the table from operation name to handler. The handlers outlive this function inside the
// returned map, which is why the shared helpers are captured by copy and not by reference.
std::map<std::string, GameServer::Handler, std::less<>> GameServer::ArenaOperations() {
  using namespace ServerLadder;
  std::map<std::string, Handler, std::less<>> ops;
  auto unknown = [] { return std::string(Wire::kNotFound) + "player"; };

  ops[std::string(Wire::kOpRankData)] = [unknown](GameServer& server, const Call& call) {
    auto account = server.ClientAccount(call);
    if (!account) return unknown();
    Standing s = server.StandingOf(account->id);
    std::string reply =
        Success(Dash(s.points) + Dash(s.objective) + Dash(s.next) + Dash(s.beyond) + Dash(s.rank) + Dash(s.floor));
    // The diary covers finished battles on either side of the account, newest first and at most
    // ten. Each entry starts with the diary separator, so a player without battles gets only the
    // standing fields.
    auto battles = server.store_.Query(
        "SELECT battles.id, c.display, d.display, battles.result, battles.challenger_rank, battles.defender_rank, "
        "battles.time FROM battles JOIN accounts c ON c.id = battles.challenger JOIN accounts d ON d.id = "
        "battles.defender "
        "WHERE battles.state = 'done' AND (battles.challenger = ? OR battles.defender = ?) "
        "ORDER BY battles.time DESC LIMIT 10",
        {account->id, account->id});
    for (const auto& b : battles) {
      const char sep = Wire::kFieldSeparator;
      reply +=
          Wire::kDiarySeparator + b[0] + sep + b[1] + sep + b[2] + sep + b[3] + sep + b[4] + sep + b[5] + sep + b[6];
    }
    return reply;
  };
  ops[std::string(Wire::kOpAddPoints)] = [unknown](GameServer& server, const Call& call) {
    auto account = server.ActingClient(call);
    if (!account) return unknown();
    // One statement moves the waiting points: SQL reads both right-hand sides from the old row, so
    // clearing the objective does not affect the sum. Repeating the call adds 0.
    server.store_.Execute("UPDATE ladder SET points = points + objective, objective = 0 WHERE account = ?",
                          {account->id});
    return Success(Dash(server.StandingOf(account->id).points));
  };
  ops[std::string(Wire::kOpLadderPage)] = [](GameServer& server, const Call& call) {
    auto account = server.ClientAccount(call);
    int64_t start = call.Int(Wire::kKeyArenaStart, 0);
    int64_t count = std::clamp<int64_t>(call.Int(Wire::kKeyArenaCount, 12), 1, 50);
    std::optional<int64_t> around;
    // A negative start asks for the page that holds the caller. Only then is a known account
    // required; other pages can be read without one.
    if (start < 0) {
      if (!account) return std::string(Wire::kNotFound) + "player";
      around = account->id;
    }
    return LadderPage(server, std::nullopt, around, start, count);
  };
  ops[std::string(Wire::kOpLadderPageOf)] = [](GameServer& server, const Call& call) {
    auto account = server.ClientAccount(call);
    int64_t ladder = call.Int(Wire::kKeyArenaLadder, 0);
    // This check must come before LadderPage, which uses the rank as an array index.
    if (ladder < 1 || ladder > static_cast<int64_t>(kThresholds.size())) return std::string(Wire::kFailure) + "ladder";
    int64_t start = call.Int(Wire::kKeyArenaStart, 0);
    int64_t count = std::clamp<int64_t>(call.Int(Wire::kKeyArenaCount, 12), 1, 50);
    std::optional<int64_t> around;
    if (start < 0) {
      if (!account) return std::string(Wire::kNotFound) + "player";
      around = account->id;
    }
    return LadderPage(server, ladder, around, start, count);
  };

  // A set of three opponents near the player's points, kept until it expires or is dropped.
  auto offer = [](GameServer& server, const Account& account, bool fresh) -> std::string {
    // Held from the first read to the last write, so two simultaneous requests of one account
    // cannot both pass the wait and the daily limit on the same old values.
    std::lock_guard lock(server.store_.mutex());
    int64_t now = server.Now();
    auto current =
        server.store_.Query("SELECT names, created, expiry FROM opponent_sets WHERE account = ?", {account.id});
    // A valid set is returned unchanged with its original expiry, unless a fresh one is wanted;
    // then it must be 60 seconds old.
    if (!current.empty() && std::stoll(current[0][2]) > now) {
      if (!fresh) return Success("-" + current[0][0] + Dash(std::stoll(current[0][2])));
      if (now - std::stoll(current[0][1]) < kNewSetWaitSeconds) return std::string(Wire::kOpponentsWait);
    }
    int64_t day = now / 86400;
    auto counts = server.store_.Query("SELECT sets_today, sets_day FROM ladder WHERE account = ?", {account.id});
    // The stored count only matters when it belongs to the current day. A row with yesterday's day
    // number reads as 0, so no separate job has to reset the counters.
    int64_t today = !counts.empty() && std::stoll(counts[0][1]) == day ? std::stoll(counts[0][0]) : 0;
    if (today >= kSetsPerDay) return std::string(Wire::kOpponentsLimit);
    Standing own = server.StandingOf(account.id);
    // Picks the three players closest in points, above or below, with ties going to the lower
    // account id. Players who have blocked the caller are left out; in a 'blocked' row the
    // requester is the one who placed the block.
    auto rows = server.store_.Query(
        "SELECT accounts.display FROM ladder JOIN accounts ON accounts.id = ladder.account WHERE ladder.account <> ? "
        "AND ladder.account NOT IN (SELECT requester FROM friends WHERE target = ? AND state = 'blocked') "
        "ORDER BY ABS(ladder.points - ?), ladder.account LIMIT 3",
        {account.id, account.id, own.points});
    // Leaves before any write, so a failed search does not use up one of the day's sets.
    if (rows.empty()) return std::string(Wire::kNoOpponent);
    std::string names;
    // The order of the names matters: the selection splits this text at '-' again and takes the
    // opponent by its position.
    for (const auto& row : rows) names += (names.empty() ? "" : "-") + row[0];
    int64_t expiry = now + kSetSeconds;
    server.store_.Execute("INSERT OR REPLACE INTO opponent_sets (account, names, created, expiry) VALUES (?, ?, ?, ?)",
                          {account.id, names, now, expiry});
    server.store_.Execute("UPDATE ladder SET sets_today = ?, sets_day = ? WHERE account = ?",
                          {today + 1, day, account.id});
    return Success("-" + names + Dash(expiry));
  };
  ops[std::string(Wire::kOpOpponents)] = [offer](GameServer& server, const Call& call) {
    auto account = server.ActingClient(call);
    if (!account) return std::string(Wire::kCredentialsError) + "client";
    if (call.Int(Wire::kKeyArenaGameVersion, 0) < kGameVersion) {
      return std::string(Wire::kOpponentsRefused) + "The arena needs the newest version of the game.";
    }
    return offer(server, *account, false);
  };
  ops[std::string(Wire::kOpResetOpponents)] = [offer](GameServer& server, const Call& call) {
    auto account = server.ActingClient(call);
    if (!account) return std::string(Wire::kCredentialsError) + "client";
    return offer(server, *account, true);
  };
  ops[std::string(Wire::kOpSelectOpponent)] = [](GameServer& server, const Call& call) {
    auto account = server.ActingClient(call);
    if (!account) return std::string(Wire::kCredentialsError) + "client";
    std::lock_guard lock(server.store_.mutex());
    auto set = server.store_.Query("SELECT names FROM opponent_sets WHERE account = ? AND expiry > ?",
                                   {account->id, server.Now()});
    if (set.empty()) return std::string(Wire::kNoOpponent);
    auto names = Split(set[0][0], '-');
    int64_t index = call.Int(Wire::kKeyArenaIndex, -1);
    // The index counts from 0 in the stored set: with "A-B-C", index 1 selects B. A missing
    // parameter reads as -1 and is refused.
    if (index < 0 || index >= static_cast<int64_t>(names.size())) return std::string(Wire::kNoOpponent);
    auto defender = server.FindAccount(names[static_cast<size_t>(index)]);
    if (!defender) return std::string(Wire::kNoOpponent);
    Standing theirs = server.StandingOf(defender->id);
    // The offer: one battle at a time, its id long and random, reported once.
    std::string id = ServerCrypto::RandomHex(16);
    // Both ranks are stored with the new battle, and the result is later scored with these, even
    // if either player's points have moved in the meantime.
    server.store_.Execute("DELETE FROM battles WHERE challenger = ? AND state = 'pending'", {account->id});
    server.store_.Execute(
        "INSERT INTO battles (id, challenger, defender, challenger_rank, defender_rank, time, state) "
        "VALUES (?, ?, ?, ?, ?, ?, 'pending')",
        {id, account->id, defender->id, server.StandingOf(account->id).rank, theirs.rank, server.Now()});
    std::string level = server.store_.Scalar("SELECT level FROM accounts WHERE id = ?", {defender->id}, "1");
    const char sep = Wire::kReplyFieldSeparator;
    return std::string(Wire::kChallengerPrefix) + sep + defender->display + sep + id + sep +
           std::to_string(theirs.rank) + sep + std::to_string(theirs.points) + sep + level;
  };
  ops[std::string(Wire::kOpBattleResult)] = [](GameServer& server, const Call& call) {
    auto account = server.ActingClient(call);
    if (!account) return std::string(Wire::kCredentialsError) + "client";
    std::lock_guard lock(server.store_.mutex());
    // Only a pending battle of this challenger can be reported. The handler turns it to 'done'
    // under the same lock, so a second report of the same id finds nothing and cannot pay twice.
    auto battle = server.store_.Query(
        "SELECT defender_rank, challenger_rank FROM battles WHERE id = ? AND challenger = ? AND state = 'pending'",
        {call.Param(Wire::kKeyArenaBattle), account->id});
    if (battle.empty()) return std::string(Wire::kNotFound) + "battle";
    std::string word = call.Param(Wire::kFormResultWord);
    // Any word other than win or draw, including a missing one, counts as a defeat.
    int64_t result = word == Wire::kResultWin ? 0 : word == Wire::kResultDraw ? 3 : 2;
    const int64_t points_before = server.StandingOf(account->id).points;
    // The challenger's points move at once (the results screen counts them); what the defender
    // earns by holding its ground waits as its objective until it adds it in the arena hub.
    int64_t gained = 0, stones = 0, defended = 0;
    if (result == 0) {
      // Beating a higher rank pays 5 more per rank of difference: rank 2 against rank 4 gives 20 +
      // 5 * 2 = 30. A lower-ranked defender never reduces the 20.
      gained = 20 + 5 * std::max<int64_t>(0, std::stoll(battle[0][0]) - std::stoll(battle[0][1]));
      stones = 3;
    } else if (result == 3) {
      gained = 5;
      stones = 1;
      defended = 5;
    } else {
      gained = -10;
      defended = 10;
    }
    // Points stop at zero, so a defeat with 4 points left costs 4 and not 10. A draw ends the
    // streak just as a defeat does.
    server.store_.Execute(
        "UPDATE ladder SET points = MAX(0, points + ?), streak = CASE WHEN ? THEN streak + 1 ELSE 0 END "
        "WHERE account = ?",
        {gained, int64_t{result == 0 ? 1 : 0}, account->id});
    if (defended > 0) {
      server.store_.Execute(
          "UPDATE ladder SET objective = objective + ? WHERE account = (SELECT defender FROM battles WHERE id = ?)",
          {defended, call.Param(Wire::kKeyArenaBattle)});
    }
    server.store_.Execute(
        "UPDATE accounts SET kelvstones = kelvstones + ?, battles = battles + 1, wins = wins + ? WHERE id = ?",
        {stones, int64_t{result == 0 ? 1 : 0}, account->id});
    // The time of selection is overwritten with the time of the result, which is what the diary
    // sorts by.
    server.store_.Execute("UPDATE battles SET result = ?, state = 'done', time = ? WHERE id = ?",
                          {result, server.Now(), call.Param(Wire::kKeyArenaBattle)});
    // Every counted battle uses up the set, so the next request for opponents draws a new one
    // without the reset wait, though it still counts towards the daily limit.
    server.store_.Execute("DELETE FROM opponent_sets WHERE account = ?", {account->id});
    Standing s = server.StandingOf(account->id);
    std::string kelvstones = server.store_.Scalar("SELECT kelvstones FROM accounts WHERE id = ?", {account->id}, "0");
    // The results screen places the rank reached between the rank before it and the rank after it,
    // and ends on the player's place in the ladder (the one the profile shows).
    const size_t r = static_cast<size_t>(s.rank);
    const int64_t starts = kThresholds[r - 1];
    const int64_t after = r < kThresholds.size() ? kThresholds[r] : s.next;
    const int64_t before = r >= 2 ? kThresholds[r - 2] : 0;
    // The second field caps the place at 3, so places 1 and 2 stay distinct and all others read 3;
    // the uncapped place goes last. For rank 3 the thresholds sent are 250 for the rank itself,
    // 500 after it and 100 before it.
    return Success(Dash(std::stoll(kelvstones)) + Dash(std::min<int64_t>(s.position, 3)) + Dash(s.points) +
                   Dash(s.rank) + Dash(starts) + Dash(after) + Dash(points_before) + Dash(before) + Dash(s.position));
  };
  return ops;
}

std::string GameServer::LadderInfo(GameServer& server, const Call&) {
  std::string season = server.store_.Scalar("SELECT value FROM settings WHERE key = 'season'", {}, "1");
  // Without a stored end the answer is 30 days from the moment of the request, so it moves along
  // with each call until the setting exists.
  std::string end = server.store_.Scalar("SELECT value FROM settings WHERE key = 'season_end'", {},
                                         std::to_string(server.Now() + 30 * 86400));
  std::string players = server.store_.Scalar("SELECT COUNT(*) FROM ladder", {}, "0");
  return std::string(Wire::kSuccess) + season + "," + std::to_string(ServerLadder::kThresholds.size()) + "," + players +
         "," + end;
}

std::string GameServer::Completion(GameServer& server, const Call& call) {
  auto account = server.ActingClient(call);
  if (!account) return std::string(Wire::kNotFound) + "player";
  std::string flags = call.Param(Wire::kKeyArenaFlags);
  // Longer flag texts are cut to 70 bytes, not refused. An empty text is stored as it is, and the
  // detailed profile replaces it with a default.
  if (flags.size() > 70) flags.resize(70);
  server.store_.Execute("UPDATE accounts SET completion = ?, flags = ? WHERE id = ?",
                        {std::clamp<int64_t>(call.Int(Wire::kKeyArenaPercent, 0), 0, 100), flags, account->id});
  return std::string(Wire::kSuccess);
}
