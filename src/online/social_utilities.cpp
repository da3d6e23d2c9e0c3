/*
 * Steps and parsers for the online menus: they take text from the player or a reply from the
 * server and update the shared lists and rank values. A step gets a ProcedureData and a `done`
 * callback; it reads or stores entries in the data and reports success or failure through `done`.
 * Text steps finish when the player's text is accepted, not when they return. Reply steps queue
 * their work with RunOnNextUpdate, so shared state changes on the game thread. The parsers return
 * new lists, except rankDataTraduction, which writes the rank values itself.
 */
#include "online/social_utilities.h"
#include "online/reply_parsing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <regex>
#include <string>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/preferences.h"
#include "menus/scene_new_interface.h"
#include "online/game_icon_log.h"
#include "online/proc_factory.h"
#include "online/wire_protocol.h"
#include "state/game_variables.h"
#include "ui/messages_manager.h"
#include "ui/window_text_input.h"
#include "util/ext_generic.h"

namespace SocialUtilities {

namespace social_detail {

std::string S(std::string_view text) { return std::string(text); }

void LogLine(const std::string& line, bool error) {
  // Without a log the line is dropped.
  if (const auto log = Procedure::get_log()) error ? log->error(line) : log->log(line);
}

// A reply text entry of the data, unless missing or the generic failure literal.
std::optional<std::string> UsableReply(const std::shared_ptr<ProcedureData>& data) {
  // Null data counts as a missing entry, so callers need not test it.
  const auto reply = data ? data->get<std::string>(ProcedureData::kReplyText) : std::nullopt;
  if (!reply || *reply == Wire::kErrorLiteral) return std::nullopt;
  return reply;
}

// Opens the shared text entry and hands the accepted text to `accept` (on the game thread).
void AskText(const std::string& prompt, int32_t width,
             std::function<void(const std::optional<std::string>&)> accept) {
  Window_TextInput* window = Scene_NewInterface::PrepareTextInputWindow();
  window->active = true;
  window->setup(prompt, width);
  window->add_onAccept([accept = std::move(accept)](const std::optional<std::string>& text) {
    // The window is fetched again instead of captured, so nothing depends on the old pointer. It
    // is switched off before `accept` runs, so an `accept` that opens another entry keeps that one
    // active.
    if (Window_TextInput* input = Scene_NewInterface::get_text_input_window()) input->active = false;
    accept(text);
  });
}

// Counts UTF-8 characters (code points).
size_t Characters(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a character and are skipped, so "é", two bytes long,
  // counts once.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((text[i] & 0xC0) != 0x80) {
      // The cut falls on the first byte of the next character and so never splits one: "aéb" with
      // a count of 2 is cut at byte 3 and gives "aé".
      if (seen == count) return text.substr(0, i);
      ++seen;
    }
  }
  return text;
}

void RemoveAll(std::string& text, std::string_view what) {
  // An empty text is found at every position and erases nothing, so the loop would never end.
  if (what.empty()) return;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// True for an empty text as well. The unsigned parameter matters: isspace is undefined for
// negative values, which UTF-8 bytes can be as plain char.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Removes every entry of that name and type, then reports success on the game thread.
void RemoveFriendEntries(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done,
                         FriendConnection::ConnectionType type) {
  Globals::RunOnNextUpdate([data, done = std::move(done), type] {
    // The name also becomes the selected friend, and the comparison below reads it from there.
    // Without data or a name it is set to empty.
    selected_friend = data ? data->get<std::string>(ProcFactory::kFriendName).value_or("") : "";
    std::erase_if(friend_list, [type](const FriendConnection& entry) {
      return entry.type == type && entry.name == selected_friend;
    });
    // Called after the removal, so the next step sees the shortened list; it reports success even
    // if no entry matched.
    done(true, data);
  });
}

}  // namespace social_detail

using namespace social_detail;

void learn_connection(bool online) {
  // Queued, so the flag changes on the game thread and a check made right after this call still
  // sees the old value.
  Globals::RunOnNextUpdate([online] { connesso = online; });
}

// Also tells the player when there is no connection, so a caller can simply stop on false.
bool check_connesso() {
  if (connesso) return true;
  Messages_Manager::ShowMessage(Vocab::social_not_connected, 0, Messages_Manager::kWaitForPlayer);
  return false;
}

bool get_is_registered() {
  const std::string name = RPG::Preferences::get_username();
  return !IsBlank(name);
}

// The rank is kept in the game variables, not in this namespace; without them it reads as 0, and
// set_Rank drops the value.
int32_t get_Rank() {
  return Globals::game_variables ? Globals::game_variables->get_Item(kRankVariable) : 0;
}

void set_Rank(int32_t rank) {
  if (Globals::game_variables) Globals::game_variables->set_Item(kRankVariable, rank);
}

// Leaves the connection flag and the rank in the game variables as they are; clearAccountNetData
// is what zeroes the rank.
void Reset() {
  feedback_list.clear();
  friend_list.clear();
  change_log_list.clear();
  selected_friend.clear();
  challenger_name.clear();
  challenger_id.clear();
  challenger_stat_a = challenger_stat_b = 0;
  rank_points = 0;
  rank_objective = -1;
  rank_points_next = rank_points_beyond = rank_points_floor = 0;
  result_extra_1 = result_extra_2 = 0;
  result_done = result_accepted = false;
  last_result = sent_result = 0;
  last_recording_name.clear();
  last_result_word.clear();
  opponent_names.clear();
  client_identifier.clear();
  opponent_data_failed = false;
  OpponentRequest::request_done = false;
  OpponentRequest::expiry_time = -1;
  OpponentRequest::server_message.clear();
  OpponentRequest::wait_notice = OpponentRequest::limit_notice = false;
  OpponentRequest::new_set = false;
}

std::optional<int32_t> ParseInt(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // from_chars accepts a minus but no plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits: " +12 " gives 12, while "12a", an empty text and
  // 3000000000 give nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Empty pieces are kept, so positions stay fixed: "a,,b" gives three pieces, and an empty text
// gives one empty piece. rankDataTraduction relies on this when it picks fields by index.
std::vector<std::string> SplitFields(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// ---- Text-entry steps ----

void InsertFeedbackText(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  AskText(Vocab::feedback_prompt, kFeedbackEntryWidth,
          [data, done](const std::optional<std::string>& text) { AcceptFeedbackText(text, data, done); });
}

void AcceptFeedbackText(const std::optional<std::string>& text, const std::shared_ptr<ProcedureData>& data,
                        const ProcedureNodeCallback& done) {
  // Counted in characters, not bytes, so accented letters do not use up the limit faster. Missing
  // text has length 0.
  const size_t length = text ? Characters(*text) : 0;
  if (length < kFeedbackMinLength) {
    data->set(ProcedureData::kReplyText, Vocab::social_text_too_short);
    done(false, data);
  } else if (length > kFeedbackMaxLength) {
    // The list of texts may be short; an empty message then stands in for the second one. Both
    // limits themselves are accepted lengths.
    const auto& texts = Vocab::social_feedback_texts;
    data->set(ProcedureData::kReplyText, texts.size() > 1 ? texts[1] : std::string());
    done(false, data);
  } else {
    data->set(ProcFactory::kFeedbackText, *text);
    data->set(ProcFactory::kGameVersion, kGameVersion);
    done(true, data);
  }
}

void InsertTextForSendMessage(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  const auto& prompts = Vocab::social_message_prompts;
  AskText(prompts.empty() ? std::string() : prompts[0], kMessageEntryWidth,
          [data, done](const std::optional<std::string>& text) { AcceptMessageText(text, data, done); });
}

void AcceptMessageText(const std::optional<std::string>& text, const std::shared_ptr<ProcedureData>& data,
                       const ProcedureNodeCallback& done) {
  // A message that is too long is shortened, where feedback is refused. The cut comes before the
  // replacement, so it cannot split an inserted escape, and the limit applies to what the player
  // typed.
  std::string message = FirstCharacters(text.value_or(""), kMessageMaxLength);
  message = Ext_Generic::MyReplace(message, S(Wire::kMailReserved), S(Wire::kMailEscape));
  // Stored before the test, so the entry is set even when the step fails.
  data->set(ProcFactory::kMailText, message);
  if (message.empty()) {
    data->set(ProcedureData::kReplyText, Vocab::social_text_too_short);
    done(false, data);
    return;
  }
  done(true, data);
}

void InsertNameForSendRequest(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  AskText(Vocab::friend_name_prompt, kFriendEntryWidth,
          [data, done](const std::optional<std::string>& text) { AcceptFriendName(text, data, done); });
}

void AcceptFriendName(const std::optional<std::string>& text, const std::shared_ptr<ProcedureData>& data,
                      const ProcedureNodeCallback& done) {
  const std::string name = text.value_or("");
  data->set(ProcFactory::kFriendName, name);
  if (name.empty()) {
    data->set(ProcedureData::kReplyText, Vocab::social_text_too_short);
    done(false, data);
    return;
  }
  // Set directly, as accepted text already arrives on the game thread. An empty name leaves the
  // former selection in place.
  selected_friend = name;
  done(true, data);
}

// ---- Steps that apply a reply ----

void parse_feedback_list(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  Globals::RunOnNextUpdate([data, done = std::move(done)] {
    if (const auto reply = UsableReply(data)) {
      std::vector<Feedback> page = feedBack_Traduction(*reply);
      // Appended, so pages loaded one after another add up. An unreadable reply leaves the earlier
      // pages alone.
      feedback_list.insert(feedback_list.end(), page.begin(), page.end());
    } else {
      LogLine("The feedback list could not be read", false);
    }
    // Success is reported even for an unreadable reply, so the sequence goes on with the list as
    // it stands.
    done(true, data);
  });
}

void parse_friend_list(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  Globals::RunOnNextUpdate([data, done = std::move(done)] {
    // Unlike feedback, this list is replaced. Clearing it first means that an unreadable reply
    // leaves it empty rather than out of date, and the count below then becomes 0.
    friend_list.clear();
    if (const auto reply = UsableReply(data))
      friend_list = responseTraduction(*reply);
    else
      LogLine("The friends list could not be read", false);
    if (Globals::game_variables) {
      // Requests sent or received are not counted: two friends and one sent request store 2.
      const auto friends = std::count_if(friend_list.begin(), friend_list.end(), [](const FriendConnection& entry) {
        return entry.type == FriendConnection::Friend && !entry.name.empty();
      });
      Globals::game_variables->set_Item(kFriendCountVariable, static_cast<int32_t>(friends));
    }
    done(true, data);
  });
}

void rimuoviAmico(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  RemoveFriendEntries(data, std::move(done), FriendConnection::Friend);
}

// Removes just the received request. No Friend entry is added here; parse_friend_list rebuilds the
// list from a reply.
void accettaRichiesta(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  RemoveFriendEntries(data, std::move(done), FriendConnection::Received);
}

// The local effect is the same as for accepting: the received request disappears.
void declinaRichiesta(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  RemoveFriendEntries(data, std::move(done), FriendConnection::Received);
}

// ---- Parsers ----

std::vector<Game_ChangeLog> changelog_Traduction(const std::string& reply) { return Game_ChangeLog::Parse(reply); }

std::vector<Feedback> feedBack_Traduction(const std::string& reply) {
  std::vector<Feedback> entries;
  if (!reply.starts_with(Wire::kFeedbackPrefix)) return entries;
  for (ReplyParsing::FeedbackEntry& entry : ReplyParsing::ParseFeedback(reply)) {
    const auto id = ParseInt(entry.id);
    const auto likes = ParseInt(entry.likes);
    // An entry whose id or likes are not whole numbers is skipped, and the rest are still read.
    if (!id || !likes) continue;
    std::string text = std::move(entry.text);
    RemoveAll(text, Wire::kFeedbackTextDrop);
    entries.emplace_back(*id, *likes, std::move(text));
  }
  return entries;
}

std::vector<FriendConnection> responseTraduction(const std::string& reply) {
  std::vector<FriendConnection> entries;
  if (!reply.starts_with(Wire::kSuccess)) return entries;
  struct Tag {
    std::string_view tag, marker;
    bool digits;
  };
  const Tag friends{Wire::kFriendTag, "", false}, sent{Wire::kSentTag, Wire::kSentMarker, false},
      received{Wire::kReceivedTag, Wire::kReceivedMarker, false}, ranks{Wire::kFriendRankTag, "", true};
  auto each = [&reply](const Tag& tag, const std::function<void(std::string)>& take) {
    for (std::string& value : ReplyParsing::TaggedValues(reply, tag.tag, tag.marker, tag.digits)) take(std::move(value));
  };
  // The order of these passes matters: ranks carry no name and are matched by position, first
  // friends, then sent, then received. The 1 is the rank an entry keeps if none arrives for it.
  each(friends, [&](std::string name) { entries.emplace_back(std::move(name), FriendConnection::Friend, 1); });
  each(sent, [&](std::string name) {
    // The marker is part of the value that was found, so it is taken out to leave the bare name.
    RemoveAll(name, Wire::kSentMarker);
    entries.emplace_back(std::move(name), FriendConnection::Sent, 1);
  });
  each(received, [&](std::string name) {
    RemoveAll(name, Wire::kReceivedMarker);
    entries.emplace_back(std::move(name), FriendConnection::Received, 1);
  });
  size_t index = 0;
  each(ranks, [&](const std::string& rank) {
    // With friends A and B and sent request C, the ranks 5, 7, 3 go to A, B and C. Surplus ranks
    // are ignored.
    if (index < entries.size()) {
      if (const auto value = ParseInt(rank)) entries[index].rank = *value;
    }
    // Advances even when a rank cannot be read, so the ones after it still reach the right
    // entries.
    ++index;
  });
  return entries;
}

void rankDataTraduction(const std::string& reply) {
  // The standing comes before the battle diary.
  const std::string standing = reply.substr(0, reply.find(Wire::kDiarySeparator));
  const std::vector<std::string> fields = SplitFields(standing, Wire::kFieldSeparator);
  auto field = [&fields](size_t index) -> std::optional<int32_t> {
    return index < fields.size() ? ParseInt(fields[index]) : std::nullopt;
  };
  // Field 0 is not used. A missing or unreadable field leaves its old value: fields x, 120, 3,
  // 150, 200, 4, 100 set points 120, objective 3, next 150, beyond 200, rank 4 and floor 100.
  if (const auto v = field(1)) rank_points = *v;
  if (const auto v = field(2)) rank_objective = *v;
  if (const auto v = field(3)) rank_points_next = *v;
  if (const auto v = field(4)) rank_points_beyond = *v;
  if (const auto v = field(5)) set_Rank(*v);
  if (const auto v = field(6)) rank_points_floor = *v;
}

// ---- Account ----

void clearAccountNetData() {
  set_Rank(0);
  rank_objective = -1;
  rank_points = rank_points_next = rank_points_beyond = rank_points_floor = 0;
  result_extra_1 = result_extra_2 = 0;
}

// Both arguments are ignored, so the values are cleared whatever result is passed in.
void AccountCreated(bool, const std::shared_ptr<ProcedureData>&) {
  Globals::RunOnNextUpdate([] { clearAccountNetData(); });
}

}  // namespace SocialUtilities
