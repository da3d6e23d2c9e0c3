#pragma once
// Readers of the game server's replies that scan the text once, without regular expressions, and
// refuse a field longer than its bound: a reply of any size, from any server, is read in time and
// memory proportional to it, and a field too long to be real drops its entry instead of the game.
//
// Each reader matches what the wire format says (see wire_protocol.h) and nothing else.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ReplyParsing {

// The longest field of each kind that a reply may carry.
inline constexpr size_t kMaxName = 256;     // user, display and player names
inline constexpr size_t kMaxSecret = 512;   // tokens, passwords, signatures
inline constexpr size_t kMaxNumber = 20;    // decimal integers
inline constexpr size_t kMaxText = 8192;    // mail lines, feedback, chat texts, server messages
// The most entries a list reply gives (the first ones; of the mail list, the newest ones).
inline constexpr size_t kMaxEntries = 1000;

struct Login {
  std::string display;
  std::string token;
  std::string expiry;
};
// "SUCCESS:login;<display>;<hex token>;<-?digits>..."
std::optional<Login> ParseLogin(std::string_view reply);
// The display name of a log-in reply: "SUCCESS:login;<display>;..."
std::optional<std::string> ParseLoginDisplay(std::string_view reply);

struct Registration {
  std::string user;
  std::string password;
  std::string display;
};
// "success:account;<user>;<password>;<display>" (the word in any case), nothing after it.
std::optional<Registration> ParseRegistration(std::string_view reply);

// The values of every "<tag><value>" entry, the value running to the next '|' (friend lists).
// `marker` is a text the value must start with (kept in the value); `digits` asks for "-?[0-9]+".
std::vector<std::string> TaggedValues(std::string_view reply, std::string_view tag, std::string_view marker = "",
                                      bool digits = false);

struct FeedbackEntry {
  std::string id;
  std::string likes;
  std::string text;
};
// Every "{<digits>^<digits>^<text without '}'>}".
std::vector<FeedbackEntry> ParseFeedback(std::string_view reply);

// Every "[[<line>]]", the shortest one from each opening, not across a line break.
std::vector<std::string> ParseMailLines(std::string_view reply);

struct ChatEntry {
  std::string name;
  std::string rank;
  std::string text;
  std::string time;
};
// Every "<<name>|<-?digits>|<text>|<digits>>" (name without "|<>", text without "<>").
std::vector<ChatEntry> ParseChat(std::string_view reply);

// The newest id of a change log: "SUCCESS:changelog\n<digits>#..."
std::optional<std::string> ParseChangeLogId(std::string_view reply);

// The message of a refusal: "REFUSED:<message on one line>".
std::optional<std::string> ParseRefusal(std::string_view reply);

struct Challenger {
  std::string name;
  std::string battle;
  std::string tier;
  std::string stat_a;
  std::string stat_b;
};
// "SUCCESS:challenger;<name>;<battle id>;<digits>;<-?digits>;<-?digits>..."
std::optional<Challenger> ParseChallenger(std::string_view reply);

// The signature of "SUCCESS:sig=<Base64>", nothing after it.
std::optional<std::string> ParseSignature(std::string_view reply);

}  // namespace ReplyParsing
