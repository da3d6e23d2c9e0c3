/*
 * Turns raw reply text into small structs of strings by moving a Scanner over it, literal by
 * literal and field by field. A failed step makes the single-reply readers return nullopt, while
 * the list readers give up that entry and search on from a later position. Numbers are checked for
 * form and length but stay text, so no value can overflow here. The readers share no state and
 * copy the fields out, so a result does not depend on the reply staying alive.
 */
#include "online/reply_parsing.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "online/wire_protocol.h"

namespace reply_parsing {

using ReplyParsing::kMaxEntries;
using ReplyParsing::kMaxName;
using ReplyParsing::kMaxNumber;
using ReplyParsing::kMaxSecret;
using ReplyParsing::kMaxText;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Lower-case only: a token such as "12AB" ends its run at 'A', and the check for the following ';'
// then fails.
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }
// The cast matters because std::isalnum is undefined for a negative char, which a byte above 127
// is where char is signed.
bool IsBase64(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '='; }
// A line terminator, as a regular expression's '.' would not cross it.
bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// A cursor over a reply.
struct Scanner {
  std::string_view text;
  // Moves only over text that has been matched, so it never passes text.size(); substr() would
  // throw beyond that.
  size_t at = 0;

  bool Take(std::string_view literal) {
    // Near the end substr() gives a shorter piece, which cannot equal the literal, so a cut-off
    // reply fails here without a separate length check.
    if (text.substr(at, literal.size()) != literal) return false;
    at += literal.size();
    return true;
  }
  // Up to (not over) the first character in `stops`, at most `bound` characters; `nonempty` asks for one.
  std::optional<std::string> Until(std::string_view stops, size_t bound, bool nonempty) {
    size_t end = text.find_first_of(stops, at);
    // With no stop character left, the rest of the text is the value. Readers that need the
    // delimiter must ask for it with Take() afterwards, as this method does not tell the two cases
    // apart.
    if (end == std::string_view::npos) end = text.size();
    // A field of exactly `bound` characters passes and one more refuses it: with 256, a name of
    // 257 is dropped, not shortened. The cursor stays where it was on refusal.
    if (end - at > bound || (nonempty && end == at)) return std::nullopt;
    std::string value(text.substr(at, end - at));
    at = end;
    return value;
  }
  // A run of characters for which `accept` holds, 1 to `bound` long.
  template <typename Accept>
  std::optional<std::string> Run(Accept accept, size_t bound) {
    size_t end = at;
    while (end < text.size() && accept(text[end])) {
      // Reached when one more accepted character follows a full run, so 20 digits and then ';'
      // pass with a bound of 20, while 21 digits are refused instead of being split after the
      // twentieth.
      if (end - at >= bound) return std::nullopt;
      ++end;
    }
    if (end == at) return std::nullopt;
    std::string value(text.substr(at, end - at));
    at = end;
    return value;
  }
  // The bound covers the digits alone, so a negative number may be 21 characters long. A lone '-'
  // is no number: Run() finds no digit after it and the cursor goes back to before the sign.
  std::optional<std::string> Integer(bool sign) {
    const size_t start = at;
    if (sign && at < text.size() && text[at] == '-') ++at;
    auto digits = Run(IsDigit, kMaxNumber);
    if (!digits) {
      at = start;
      return std::nullopt;
    }
    return std::string(text.substr(start, at - start));
  }
  bool AtEnd() const { return at == text.size(); }
};

using ReplyParsing::kMaxName;
using ReplyParsing::kMaxNumber;
using ReplyParsing::kMaxSecret;
using ReplyParsing::kMaxEntries;
using ReplyParsing::kMaxText;

}  // namespace reply_parsing

namespace ReplyParsing {

using reply_parsing::Scanner;

// The display name may be empty, but the token and expiry may not, since Run() wants at least one
// character. Whatever follows the expiry digits is ignored.
std::optional<Login> ParseLogin(std::string_view reply) {
  Scanner s{reply};
  if (!s.Take(Wire::kLoginSuccess) || !s.Take(";")) return std::nullopt;
  Login login;
  auto display = s.Until(";", kMaxName, false);
  if (!display || !s.Take(";")) return std::nullopt;
  auto token = s.Run(reply_parsing::IsHex, kMaxSecret);
  if (!token || !s.Take(";")) return std::nullopt;
  auto expiry = s.Integer(true);
  if (!expiry) return std::nullopt;
  return Login{*display, *token, *expiry};
}

// Stops after the name's ';', so it still gives the name for a reply whose token or expiry makes
// ParseLogin() refuse it.
std::optional<std::string> ParseLoginDisplay(std::string_view reply) {
  Scanner s{reply};
  if (!s.Take(Wire::kLoginSuccess) || !s.Take(";")) return std::nullopt;
  auto display = s.Until(";", kMaxName, false);
  if (!display || !s.Take(";")) return std::nullopt;
  return display;
}

std::optional<Registration> ParseRegistration(std::string_view reply) {
  const std::string word = std::string(Wire::kRegistrationPrefix) + ";";
  if (!reply_parsing::StartsWithNoCase(reply, word)) return std::nullopt;
  // Starts behind the word already compared, because Take() is case-sensitive and would refuse
  // "SUCCESS". The prefix check has also proved that the reply is at least this long.
  Scanner s{reply, word.size()};
  auto user = s.Until(";", kMaxName, true);
  if (!user || !s.Take(";")) return std::nullopt;
  auto password = s.Until(";", kMaxSecret, true);
  if (!password || !s.Take(";")) return std::nullopt;
  auto display = s.Until(";", kMaxName, true);
  // Until() stops at a further ';', so a reply with a fifth field, or just a trailing ';', fails
  // this test.
  if (!display || !s.AtEnd()) return std::nullopt;
  return Registration{*user, *password, *display};
}

std::vector<std::string> TaggedValues(std::string_view reply, std::string_view tag, std::string_view marker,
                                      bool digits) {
  std::vector<std::string> values;
  size_t at = 0;
  while (values.size() < kMaxEntries && (at = reply.find(tag, at)) != std::string_view::npos) {
    Scanner s{reply, at + tag.size()};
    // The search resumes right behind the tag, not behind the value, so a rejected value costs
    // only its own entry and a tag inside a value is found as well.
    at = s.at;
    if (digits) {
      if (auto value = s.Integer(true)) values.push_back(*value);
      continue;
    }
    if (reply.substr(s.at, marker.size()) != marker) continue;
    // The marker is part of the value, so its length is added to the bound and the name after it
    // still gets its full 256 characters. The last value needs no closing '|'.
    if (auto value = s.Until("|", kMaxName + marker.size(), false)) values.push_back(*value);
  }
  return values;
}

std::vector<FeedbackEntry> ParseFeedback(std::string_view reply) {
  std::vector<FeedbackEntry> entries;
  size_t at = 0;
  while (entries.size() < kMaxEntries && (at = reply.find('{', at)) != std::string_view::npos) {
    Scanner s{reply, at + 1};
    // Stepping over the brace before any check means that each `continue` below makes progress; a
    // later '{' inside the rejected text can still open an entry.
    ++at;
    auto id = s.Run(reply_parsing::IsDigit, kMaxNumber);
    if (!id || !s.Take("^")) continue;
    auto likes = s.Run(reply_parsing::IsDigit, kMaxNumber);
    if (!likes || !s.Take("^")) continue;
    auto text = s.Until("}", kMaxText, false);
    if (!text || !s.Take("}")) continue;
    entries.push_back({*id, *likes, *text});
    // A complete entry is skipped whole, so for "{12^3^a{b}" the brace in the text "a{b" does not
    // open a second entry.
    at = s.at;
  }
  return entries;
}

std::vector<std::string> ParseMailLines(std::string_view reply) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while ((at = reply.find(Wire::kMailOpen, at)) != std::string_view::npos) {
    const size_t start = at + Wire::kMailOpen.size();
    const size_t close = reply.find(Wire::kMailClose, start);
    // Without a closing mark after this opening there is none after any later one either, so the
    // search can end.
    if (close == std::string_view::npos) break;
    const std::string_view line = reply.substr(start, close - start);
    const bool one_line = std::none_of(line.begin(), line.end(), reply_parsing::IsLineBreak);
    if (!one_line || line.size() > kMaxText) {
      // The opening that does not lead to a mail line; the next one may.
      ++at;
      continue;
    }
    lines.push_back(line);
    at = close + Wire::kMailClose.size();
  }
  // Oldest first: the newest ones are kept.
  const size_t first = lines.size() > kMaxEntries ? lines.size() - kMaxEntries : 0;
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
}

std::vector<ChatEntry> ParseChat(std::string_view reply) {
  std::vector<ChatEntry> entries;
  size_t at = 0;
  while (entries.size() < kMaxEntries && (at = reply.find('<', at)) != std::string_view::npos) {
    Scanner s{reply, at + 1};
    ++at;
    auto name = s.Until("|<>", kMaxName, false);
    if (!name || !s.Take("|")) continue;
    auto rank = s.Integer(true);
    if (!rank || !s.Take("|")) continue;
    // The text runs to the entry's end; its last '|' starts the time.
    const size_t end = reply.find_first_of("<>", s.at);
    // Meeting '<' first means that this entry was never closed. It is dropped, and the search
    // finds that '<' as the next opening.
    if (end == std::string_view::npos || reply[end] != '>') continue;
    const std::string_view rest = reply.substr(s.at, end - s.at);
    // Searching from the right lets the text hold bars: "<ann|3|a|b|17>" leaves "a|b|17" here, the
    // last bar is at 3, so the text is "a|b" and the time "17". The bar's index is also the text's
    // length, hence its use as the bound.
    const size_t bar = rest.rfind('|');
    if (bar == std::string_view::npos || bar > kMaxText) continue;
    const std::string_view time = rest.substr(bar + 1);
    if (time.empty() || time.size() > kMaxNumber || !std::all_of(time.begin(), time.end(), reply_parsing::IsDigit))
      continue;
    entries.push_back({*name, *rank, std::string(rest.substr(0, bar)), std::string(time)});
    at = end + 1;
  }
  return entries;
}

std::optional<std::string> ParseChangeLogId(std::string_view reply) {
  Scanner s{reply};
  if (!s.Take(Wire::kChangeLogHeader)) return std::nullopt;
  auto id = s.Run(reply_parsing::IsDigit, kMaxNumber);
  // Requiring '#' proves that the digits were the whole id and not the start of something else.
  if (!id || !s.Take("#")) return std::nullopt;
  return id;
}

std::optional<std::string> ParseRefusal(std::string_view reply) {
  Scanner s{reply};
  if (!s.Take(Wire::kOpponentsRefused)) return std::nullopt;
  auto message = s.Until("\n\r", kMaxText, false);
  // Until() stops at a line break, so even one at the very end of the message makes the reply no
  // refusal. An empty message is accepted.
  if (!message || !s.AtEnd()) return std::nullopt;
  return message;
}

std::optional<Challenger> ParseChallenger(std::string_view reply) {
  Scanner s{reply};
  if (!s.Take(Wire::kChallengerPrefix) || !s.Take(";")) return std::nullopt;
  auto name = s.Until(";", kMaxName, true);
  if (!name || !s.Take(";")) return std::nullopt;
  auto battle = s.Until(";", kMaxName, true);
  if (!battle || !s.Take(";")) return std::nullopt;
  auto tier = s.Run(reply_parsing::IsDigit, kMaxNumber);
  if (!tier || !s.Take(";")) return std::nullopt;
  auto a = s.Integer(true);
  if (!a || !s.Take(";")) return std::nullopt;
  auto b = s.Integer(true);
  // The reply may go on after this number, so there is no AtEnd() check here.
  if (!b) return std::nullopt;
  return Challenger{*name, *battle, *tier, *a, *b};
}

std::optional<std::string> ParseSignature(std::string_view reply) {
  Scanner s{reply};
  if (!s.Take(Wire::kSignaturePrefix)) return std::nullopt;
  auto signature = s.Run(reply_parsing::IsBase64, kMaxSecret);
  if (!signature || !s.AtEnd()) return std::nullopt;
  return signature;
}

}  // namespace ReplyParsing
