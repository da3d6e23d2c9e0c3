// Friends in all their states, mail (instant and broadcast too), feedback with likes and pages,
// chat per language, public data and tables, the change log and the content version.
#include <algorithm>
#include <cstdio>

#include "game_server.h"
#include "online/wire_protocol.h"

namespace ServerSocial {

std::string Success(std::string_view rest = "") { return std::string(Wire::kSuccess) + std::string(rest); }
std::string Denied(std::string_view why) { return std::string(Wire::kCredentialsError) + std::string(why); }
std::string Missing(std::string_view what) { return std::string(Wire::kNotFound) + std::string(what); }
std::string Failure(std::string_view why) { return std::string(Wire::kFailure) + std::string(why); }

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match everywhere and the loop
// would never end.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Characters of a free text that would end its entry in a reply.
std::string CleanText(std::string text, std::string_view forbidden) {
  // Each forbidden character becomes one space, so the length stays the same, and a text made only
  // of forbidden characters does not become empty.
  for (char& c : text) {
    if (forbidden.find(c) != std::string_view::npos) c = ' ';
  }
  return text;
}

// The friendship row between two accounts, either way round: (requester, target, state).
struct Link {
  int64_t requester = 0;
  int64_t target = 0;
  // One of "pending", "friend" or "blocked". The direction carries meaning: the requester is the
  // one who asked in a pending row and the one who placed the block in a blocked row. An accepted
  // request keeps its asker as requester, but both sides count equally as friends.
  std::string state;
};

// Looks in both directions and uses the first row. That is enough because the friend actions keep
// one row per pair, removing the old link before they write one that may run the other way.
std::optional<Link> LinkBetween(ServerStore& store, int64_t a, int64_t b) {
  auto rows = store.Query(
      "SELECT requester, target, state FROM friends WHERE (requester = ? AND target = ?) OR (requester = ? AND target "
      "= ?)",
      {a, b, b, a});
  if (rows.empty()) return std::nullopt;
  return Link{std::stoll(rows[0][0]), std::stoll(rows[0][1]), rows[0][2]};
}

// Deletes in the stored direction only, so pass the link as LinkBetween returned it and not a pair
// put together from caller and other player.
void Unlink(ServerStore& store, const Link& link) {
  store.Execute("DELETE FROM friends WHERE requester = ? AND target = ?", {link.requester, link.target});
}

}  // namespace ServerSocial

using namespace ServerSocial;

std::map<std::string, GameServer::Handler, std::less<>> GameServer::MailOperations() {
  std::map<std::string, Handler, std::less<>> ops;
  ops[std::string(Wire::kOpMailList)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    // The date must be strictly later than the one sent, so a client that passes the date of its
    // last mail does not get that mail again. Without the parameter it counts as 0.
    auto rows = server.store_.Query(
        "SELECT id, sender, text, params, date, kind FROM mails WHERE recipient = ? AND date > ? ORDER BY date, id",
        {caller->id, call.Int(Wire::kKeyMailSince, 0)});
    std::string reply(Wire::kMailPrefix);
    for (const auto& row : rows) {
      std::string line = row[0];
      for (size_t field = 1; field < row.size(); ++field) line += Wire::kReplyFieldSeparator + row[field];
      reply += std::string(Wire::kMailOpen) + line + std::string(Wire::kMailClose);
    }
    // Instant mails are shown once and never listed again.
    server.store_.Execute("DELETE FROM mails WHERE recipient = ? AND kind = ?",
                          {caller->id, int64_t{Wire::kInstantMailKind}});
    return reply;
  };
  ops[std::string(Wire::kOpMailRemove)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    // The recipient is part of the condition, so nobody can delete another player's mail; such an
    // id gets the same answer as one that does not exist.
    int changed = server.store_.Execute("DELETE FROM mails WHERE id = ? AND recipient = ?",
                                        {call.Int(Wire::kKeyMailId, -1), caller->id});
    return changed > 0 ? Success() : Missing("mail");
  };
  ops[std::string(Wire::kOpMailSend)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    std::string text =
        Replace(Replace(call.Param(Wire::kKeyTextCode), Wire::kMailReserved, Wire::kMailEscape), "]]", "] ]");
    std::string params = Replace(CleanText(call.Param(Wire::kKeyParameters), ";"), "]]", "] ]");
    int64_t kind = call.Int(Wire::kKeyKind, 0);
    std::string recipient = call.Param(Wire::kKeyRecipient);
    std::lock_guard lock(server.store_.mutex());
    std::vector<int64_t> targets;
    if (recipient == Wire::kBroadcastRecipient) {
      for (const auto& row : server.store_.Query("SELECT id FROM accounts WHERE id <> ?", {caller->id})) {
        targets.push_back(std::stoll(row[0]));
      }
    } else {
      auto target = server.FindAccount(recipient);
      if (!target) return Missing("player");
      auto link = LinkBetween(server.store_, caller->id, target->id);
      // Only a block placed by the recipient stops the mail. If the sender is the one who blocked,
      // the requester is the sender and the mail still goes out.
      if (link && link->state == "blocked" && link->requester == target->id) return Denied("blocked");
      targets.push_back(target->id);
    }
    // Each recipient gets a row of its own, so one player deleting a broadcast mail leaves the
    // copies of the others in place.
    for (int64_t target : targets) {
      server.store_.Execute("INSERT INTO mails (recipient, sender, text, params, date, kind) VALUES (?, ?, ?, ?, ?, ?)",
                            {target, caller->display, text, params, server.Now(), kind});
    }
    return Success();
  };
  return ops;
}

std::map<std::string, GameServer::Handler, std::less<>> GameServer::FeedbackOperations() {
  std::map<std::string, Handler, std::less<>> ops;
  ops[std::string(Wire::kOpFeedbackList)] = [](GameServer& server, const Call& call) {
    if (!server.Caller(call)) return Denied("token");
    // Pages count from 0 and the size is held within 1 to 50: page 2 with size 10 skips 20 entries
    // and shows the 21st to the 30th. The id breaks ties between equal likes, so entries do not
    // change places between pages at random.
    int64_t page = std::max<int64_t>(0, call.Int(Wire::kKeyListFirst, 0));
    int64_t size = std::clamp<int64_t>(call.Int(Wire::kKeyListSecond, 10), 1, 50);
    auto rows = server.store_.Query(
        "SELECT id, likes, text FROM feedback WHERE lang = ? ORDER BY likes DESC, id DESC LIMIT ? OFFSET ?",
        {call.Param(Wire::kKeyLanguage), size, page * size});
    std::string reply(Wire::kFeedbackPrefix);
    for (const auto& row : rows) {
      reply += std::string(Wire::kFeedbackOpen) + row[0] + std::string(Wire::kFeedbackField) + row[1] +
               std::string(Wire::kFeedbackField) + row[2] + std::string(Wire::kFeedbackClose);
    }
    return reply;
  };
  ops[std::string(Wire::kOpFeedbackNew)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    // Braces and '^' turn into spaces before the length is checked, which leaves the length
    // unchanged. The limits count bytes, not letters, and 10 and 800 are both still accepted.
    std::string text = CleanText(call.Param(Wire::kKeyFeedbackText), "{}^");
    if (text.size() < 10 || text.size() > 800) return Failure("length");
    server.store_.Execute(
        "INSERT INTO feedback (account, text, lang, version, created) VALUES (?, ?, ?, ?, ?)",
        {caller->id, text, call.Param(Wire::kKeyLanguage), call.Int(Wire::kKeyVersion, 0), server.Now()});
    return Success();
  };
  ops[std::string(Wire::kOpFeedbackLike)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    int64_t id = call.Int(Wire::kKeyFeedbackId, -1);
    std::lock_guard lock(server.store_.mutex());
    // Checked first so that no like is recorded for an entry that does not exist.
    if (server.store_.Scalar("SELECT id FROM feedback WHERE id = ?", {id}).empty()) return Missing("feedback");
    // The counter goes up only when a new like row was really inserted. A repeated like is ignored
    // by the insert, changes 0 rows and still answers with success. Feedback pages sort by this
    // counter, so it has to stay in step with the like rows.
    if (server.store_.Execute("INSERT OR IGNORE INTO feedback_likes (feedback, account) VALUES (?, ?)",
                              {id, caller->id}) > 0) {
      server.store_.Execute("UPDATE feedback SET likes = likes + 1 WHERE id = ?", {id});
    }
    return Success();
  };
  return ops;
}

std::map<std::string, GameServer::Handler, std::less<>> GameServer::FriendOperations() {
  std::map<std::string, Handler, std::less<>> ops;
  ops[std::string(Wire::kOpFriendsList)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    // Blocked rows are hidden from both sides, so the list shows neither the block nor who placed
    // it.
    auto rows = server.store_.Query(
        "SELECT requester, target, state FROM friends WHERE (requester = ? OR target = ?) AND state <> 'blocked' "
        "ORDER BY since, rowid",
        {caller->id, caller->id});
    std::vector<std::pair<std::string, int64_t>> friends, sent, received;
    for (const auto& row : rows) {
      int64_t requester = std::stoll(row[0]);
      // The row may run either way, so the other player is whichever end is not the caller.
      int64_t other = requester == caller->id ? std::stoll(row[1]) : requester;
      auto account = server.AccountById(other);
      // A link to an account that can no longer be found is skipped, along with its rank.
      if (!account) continue;
      auto entry = std::make_pair(account->display, server.StandingOf(other).rank);
      if (row[2] == "friend") {
        friends.push_back(entry);
      } else if (requester == caller->id) {
        sent.push_back(entry);
      } else {
        received.push_back(entry);
      }
    }
    std::string reply(Wire::kFriendsPrefix);
    std::string ranks;
    // Names and ranks grow in two separate texts, and the ranks follow after all the names. They
    // match only by position, so every entry must add to both in the same call.
    auto add = [&](std::string_view tag, std::string_view marker, const std::pair<std::string, int64_t>& entry) {
      reply += std::string(tag) + std::string(marker) + entry.first;
      ranks += std::string(Wire::kFriendRankTag) + std::to_string(entry.second);
    };
    for (const auto& entry : friends) add(Wire::kFriendTag, "", entry);
    for (const auto& entry : sent) add(Wire::kSentTag, Wire::kSentMarker, entry);
    for (const auto& entry : received) add(Wire::kReceivedTag, Wire::kReceivedMarker, entry);
    return reply + ranks;
  };
  // Every friend action names the other player; the caller's side of the link decides what it may do.
  auto action = [](std::string_view op) {
    // One body serves all seven friend operations. Its name is copied into the handler as a
    // string, so the handler does not depend on the text behind the view it was given.
    return [op = std::string(op)](GameServer& server, const Call& call) -> std::string {
      auto caller = server.Caller(call);
      if (!caller) return Denied("token");
      std::lock_guard lock(server.store_.mutex());
      auto other = server.FindAccount(call.Param(Wire::kKeyFriend));
      // Naming oneself gets the same answer as an unknown player, which keeps links from an
      // account to itself out of the table.
      if (!other || other->id == caller->id) return Missing("player");
      auto link = LinkBetween(server.store_, caller->id, other->id);
      // False when the other player placed the link, but also when there is no link at all, so the
      // branches below test the link as well.
      bool mine = link && link->requester == caller->id;
      auto insert = [&](int64_t requester, int64_t target, const char* state) {
        server.store_.Execute("INSERT OR REPLACE INTO friends (requester, target, state, since) VALUES (?, ?, ?, ?)",
                              {requester, target, std::string(state), server.Now()});
      };
      if (op == Wire::kOpFriendAdd) {
        if (!link) {
          insert(caller->id, other->id, "pending");
        } else if (link->state == "pending" && !mine) {
          Unlink(server.store_, *link);
          insert(other->id, caller->id, "friend");
        } else if (link->state == "blocked" && !mine) {
          return Success();  // the other player blocked this one: nothing shows either way
        } else {
          return Failure(link->state == "friend" ? "already friends" : "already asked");
        }
        return Success();
      }
      // A request waiting for the caller's answer; accepting and declining both need it, so the
      // asker cannot accept its own request.
      bool received = link && link->state == "pending" && !mine;
      if (op == Wire::kOpFriendDeleteRequest) {
        // Only the one who asked can withdraw a request; the receiving side has to decline it
        // instead.
        if (!link || link->state != "pending" || !mine) return Missing("request");
        Unlink(server.store_, *link);
      } else if (op == Wire::kOpFriendAccept) {
        if (!received) return Missing("request");
        Unlink(server.store_, *link);
        insert(other->id, caller->id, "friend");
      } else if (op == Wire::kOpFriendDecline) {
        if (!received) return Missing("request");
        Unlink(server.store_, *link);
      } else if (op == Wire::kOpFriendRefuseLock) {
        if (link) Unlink(server.store_, *link);
        // The caller becomes the requester of the new row. Unlocking checks for exactly that, and
        // mail and opponent sets read the same direction to tell who blocked whom.
        insert(caller->id, other->id, "blocked");
      } else if (op == Wire::kOpFriendUnlock) {
        // Only the player who placed the block can lift it. Afterwards no link is left, so an
        // earlier friendship does not come back.
        if (!link || link->state != "blocked" || !mine) return Missing("block");
        Unlink(server.store_, *link);
      } else if (op == Wire::kOpFriendRemove) {
        // Either side can end a friendship, so the direction of the row is not tested here.
        if (!link || link->state != "friend") return Missing("friend");
        Unlink(server.store_, *link);
      }
      return Success();
    };
  };
  for (std::string_view op :
       {Wire::kOpFriendAdd, Wire::kOpFriendDeleteRequest, Wire::kOpFriendRefuseLock, Wire::kOpFriendUnlock,
        Wire::kOpFriendAccept, Wire::kOpFriendDecline, Wire::kOpFriendRemove}) {
    ops[std::string(op)] = action(op);
  }
  ops[std::string(Wire::kOpSocialDetailed)] = [](GameServer& server, const Call& call) {
    if (!server.Caller(call)) return Denied("token");
    auto other = server.FindAccount(call.Param(Wire::kKeyPlayer));
    if (!other) return Missing("player");
    auto rows = server.store_.Query(
        "SELECT device, completion, wins, classes, kelvstones, battles, flags FROM accounts WHERE id = ?", {other->id});
    Standing standing = server.StandingOf(other->id);
    // Throws when there is no row, which would need the account to vanish after FindAccount found
    // it just above.
    const auto& r = rows.at(0);
    std::string flags = r[6].empty() ? std::string(Wire::kNoAchievementFlags) : r[6];
    const char sep = Wire::kProfileSeparator;
    // The place is sent twice: first capped at 3, as in the battle result, then in full. Place 7
    // therefore appears as 3 and as 7. The order of the fields is fixed by position, so a new one
    // cannot be put in between without changing the reader.
    return Success(std::to_string(standing.rank) + sep + r[0] + sep +
                   std::to_string(std::min<int64_t>(standing.position, 3)) + sep + std::to_string(standing.position) +
                   sep + r[1] + sep + r[2] + sep + r[3] + sep + r[4] + sep + r[5] + sep + flags);
  };
  return ops;
}

std::map<std::string, GameServer::Handler, std::less<>> GameServer::SocialOperations() {
  std::map<std::string, Handler, std::less<>> ops;
  ops[std::string(Wire::kOpDropOpponents)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    // Dropping a set that does not exist also succeeds. The day's count is left alone, so the next
    // set drawn still uses up one more.
    server.store_.Execute("DELETE FROM opponent_sets WHERE account = ?", {caller->id});
    return Success();
  };
  ops[std::string(Wire::kOpPublicGameData)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    // The public name is the caller's own: it decides whose public record the caller may write.
    const std::string name = call.Param(Wire::kKeyPublicName);
    auto named = server.FindAccount(name);
    // An empty name is allowed and stands for the caller's own display name. Any other must lead
    // to the caller's account, and what gets stored is that account's display name, not the
    // spelling that was sent.
    if (!name.empty() && (!named || named->id != caller->id)) return Denied("not your name");
    server.store_.Execute("UPDATE accounts SET public_name = ?, level = ?, classes = ? WHERE id = ?",
                          {name.empty() ? caller->display : named->display, call.Int(Wire::kKeyLevel, 1),
                           call.Int(Wire::kKeyClasses, 0), caller->id});
    return Success();
  };
  ops[std::string(Wire::kOpDropBattle)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    // Only the caller's own pending battle can be dropped; finished ones stay, since the diary is
    // read from them.
    int changed = server.store_.Execute("DELETE FROM battles WHERE id = ? AND challenger = ? AND state = 'pending'",
                                        {call.Param(Wire::kKeyBattle), caller->id});
    return changed > 0 ? Success() : Missing("battle");
  };
  ops[std::string(Wire::kOpPublicTable)] = [](GameServer& server, const Call& call) {
    if (!server.Caller(call)) return Denied("token");
    auto other = server.FindAccount(call.Param(Wire::kKeyTable));
    if (!other) return Missing("player");
    auto r = server.store_.Query("SELECT level, classes, wins, battles FROM accounts WHERE id = ?", {other->id}).at(0);
    int64_t battles = std::stoll(r[3]);
    char stat[32];
    // Wins per battle times the scale, with one decimal: 3 wins in 4 battles give 0.75 of the
    // scale. Without battles the value is 0.0, which avoids dividing by zero.
    std::snprintf(stat, sizeof stat, "%.1f", battles > 0 ? Wire::kPublicTableRatingScale * std::stod(r[2]) / static_cast<double>(battles) : 0.0);
    const char sep = Wire::kPublicTableSeparator;
    return std::string(Wire::kSuccess) + sep + other->display + sep + r[0] + sep + "1" + sep + stat + sep + r[1] + sep +
           std::to_string(server.StandingOf(other->id).rank);
  };
  return ops;
}

std::map<std::string, GameServer::Handler, std::less<>> GameServer::ChatOperations() {
  std::map<std::string, Handler, std::less<>> ops;
  ops[std::string(Wire::kOpChatSend)] = [](GameServer& server, const Call& call) {
    auto caller = server.Caller(call);
    if (!caller) return Denied("token");
    std::string text = CleanText(call.Param(Wire::kKeyChatText), "<>\r\n");
    if (text.empty()) return Failure("empty");
    // Longer messages are cut to the limit in bytes, not refused.
    if (text.size() > static_cast<size_t>(Wire::kChatMaxText)) text.resize(Wire::kChatMaxText);
    // Name and rank are stored as they are at the time of sending, so older messages keep the rank
    // their sender had then.
    server.store_.Execute(
        "INSERT INTO chat (channel, name, rank, text, time) VALUES (?, ?, ?, ?, ?)",
        {call.Param(Wire::kKeyChannel), caller->display, server.StandingOf(caller->id).rank, text, server.Now()});
    return Success();
  };
  ops[std::string(Wire::kOpChatReceive)] = [](GameServer& server, const Call& call) {
    if (!server.Caller(call)) return Denied("token");
    // The inner query takes the newest messages up to the limit, and the outer one turns them back
    // into oldest first. When more are waiting than fit, the oldest of them are left out. The id
    // is carried along to order messages of the same second.
    auto rows = server.store_.Query(
        "SELECT name, rank, text, time FROM (SELECT id, name, rank, text, time FROM chat WHERE channel = ? AND time > "
        "? "
        "ORDER BY time DESC, id DESC LIMIT ?) ORDER BY time, id",
        {call.Param(Wire::kKeyChannel), call.Int(Wire::kKeyChatSince, 0), int64_t{Wire::kChatMaxReply}});
    std::string reply(Wire::kChatPrefix);
    for (const auto& row : rows) {
      reply += std::string(Wire::kChatOpen) + row[0] + std::string(Wire::kChatField) + row[1] +
               std::string(Wire::kChatField) + row[2] + std::string(Wire::kChatField) + row[3] +
               std::string(Wire::kChatClose);
    }
    return reply;
  };
  return ops;
}

std::string GameServer::ChangeLog(GameServer& server, const Call& call) {
  constexpr int64_t kPageSize = 10;
  // The page is raised to at least 0 before the multiplication, so a negative page reads as the
  // first; page 3 skips 30 entries.
  auto rows = server.store_.Query(
      "SELECT time, category, text FROM changelog WHERE lang = ? AND time > ? ORDER BY time DESC, id DESC "
      "LIMIT ? OFFSET ?",
      {call.Int(Wire::kKeyChangeLogLanguage, 0), call.Int(Wire::kKeyChangeLogLast, 0), kPageSize,
       std::max<int64_t>(0, call.Int(Wire::kKeyChangeLogPage, 0)) * kPageSize});
  // The header is sent even when there is nothing newer, so an empty log differs from an error
  // reply.
  std::string reply(Wire::kChangeLogHeader);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) reply += Wire::kChangeLogSeparator;
    reply += rows[i][0] + "#" + rows[i][1] + "#" + rows[i][2];
  }
  return reply;
}

std::string GameServer::ContentVersion(GameServer& server, const Call& call) {
  // The most specific setting wins: for set "main" and channel "beta" the key
  // "content_version:main:beta" is tried first, then "content_version:main". A stored but empty
  // value counts as missing and also falls through.
  std::string key = "content_version:" + call.Param(Wire::kKeyContentSet);
  std::string channel = call.Param(Wire::kKeyContentChannel);
  std::string version;
  if (!channel.empty())
    version = server.store_.Scalar("SELECT value FROM settings WHERE key = ?", {key + ":" + channel});
  if (version.empty()) version = server.store_.Scalar("SELECT value FROM settings WHERE key = ?", {key});
  // The version goes out bare, without the success prefix that most other replies carry.
  return version.empty() ? Missing("content set") : version;
}
