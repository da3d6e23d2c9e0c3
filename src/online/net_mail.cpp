/*
 * Builds mails from a code, from a line of the server's list or from a saved record, and turns
 * their codes into readable texts. Whatever the source, the raw fields are set first and
 * RefreshLocalization then derives the title, subject, recipient line and body from them. Only raw
 * fields are saved, so a loaded mail takes its texts from the data texts loaded at that time. The
 * helpers at the top check table columns, fill in the body's values, draw local ids and parse
 * numbers strictly.
 */
#include "online/net_mail.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <charconv>
#include <climits>
#include <optional>
#include <vector>

#include "app/globals.h"
#include "data/preferences.h"
#include "online/game_mailbox.h"
#include "online/wire_protocol.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/clock.h"
#include "util/ext_generic.h"
#include "util/local_dictionary.h"
#include "util/log.h"
#include "util/random.h"

namespace {

// The column's text when the row has a real one there.
const std::string* usable(const std::vector<std::string>& row, size_t column) {
  // The returned pointer refers into the row and lasts only as long as the row is unchanged.
  if (column >= row.size() || row[column].empty() || row[column] == Net_Mail::kSkipMarker) return nullptr;
  return &row[column];
}

// The format with {0}, {1}, ... replaced by the comma-separated values; none when the format asks
// for a value the parameters do not have.
std::optional<std::string> format_body(std::string format, const std::string& parameters) {
  std::vector<std::string> values;
  for (size_t start = 0;;) {
    const size_t comma = parameters.find(',', start);
    // Without a further comma the length is npos - start, which substr cuts to the rest of the
    // text. Empty parameters therefore give one empty value, and {0} is replaced by nothing.
    values.push_back(parameters.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Every "{<digits>}" must name a value.
  for (size_t open = format.find('{'); open != std::string::npos; open = format.find('{', open + 1)) {
    size_t end = open + 1;
    while (end < format.size() && format[end] >= '0' && format[end] <= '9') ++end;
    // Braces without a plain number inside, such as "{}" or "{name}", are ordinary text and are
    // not checked.
    if (end == open + 1 || end >= format.size() || format[end] != '}') continue;
    const std::string index = format.substr(open + 1, end - open - 1);
    // The length test comes first so that stoul never meets a number too large for it. With two
    // values, "{1}" passes and "{2}" makes the whole format fail.
    if (index.size() > 4 || std::stoul(index) >= values.size()) return std::nullopt;
  }
  for (size_t n = 0; n < values.size(); ++n) {
    format = Ext_Generic::MyReplace(format, "{" + std::to_string(n) + "}", values[n]);
  }
  return format;
}

// A random id. Not from the game's generator: mail arrives in the background, even during a battle
// whose recording replays that generator's sequence.
int32_t NewLocalId() {
  // One generator serves all threads, so the lock guards each draw; the mask keeps the seed from
  // being negative.
  static std::mutex lock;
  static Random generator(int32_t(std::random_device{}() & 0x7fffffff));
  std::lock_guard guard(lock);
  return generator.Next();
}

// A whole field as a 64-bit integer; `fallback` when it is not one.
int64_t ParseLong(const std::string& text, int64_t fallback) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the field: "12a", " 12", an empty field and a value beyond 64 bits all
  // give the fallback.
  return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

}  // namespace

Net_Mail::Net_Mail()
    : local_id(NewLocalId()), date(Common::Time::systemClock().now().ToUnixTimeSeconds()) {}

// The parameters are still empty when the texts are filled in here, so a caller that sets them
// afterwards has to call RefreshLocalization again.
Net_Mail::Net_Mail(std::string recipient_, std::string sender_, std::string text_code)
    : local_id(NewLocalId()) {
  recipient = std::move(recipient_);
  sender = std::move(sender_);
  textCode = std::move(text_code);
  RefreshLocalization();
}

std::optional<Net_Mail> Net_Mail::FromLine(const std::string& line) {
  std::vector<std::string> fields;
  for (size_t start = 0;;) {
    const size_t end = line.find(Wire::kReplyFieldSeparator, start);
    fields.push_back(line.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (fields.size() < 3) return std::nullopt;
  Net_Mail mail;
  // The default constructor dated the mail now; a line without a date must end up with 0 instead.
  mail.date = 0;
  mail.server_id = ParseLong(fields[0], 0);
  mail.sender = fields[1];
  // Unescaping after the split keeps the restored text from shifting the field boundaries.
  mail.textCode = Ext_Generic::MyReplace(fields[2], Wire::kMailEscape, Wire::kMailReserved);
  if (fields.size() > 3) {
    const size_t n = fields.size();
    // These three are counted from the end: in a line of six fields they are fields 3, 4 and 5.
    mail.parameters = fields[n - 3];
    mail.date = ParseLong(fields[n - 2], 0);
    // Clamped before the cast, so a huge number becomes the nearest 32-bit limit instead of
    // wrapping to some other kind.
    mail.kind = static_cast<int32_t>(std::clamp<int64_t>(ParseLong(fields[n - 1], 0), INT32_MIN, INT32_MAX));
  }
  mail.RefreshLocalization();
  return mail;
}

void Net_Mail::RefreshLocalization() {
  const auto& table = Globals::data_dictionary;
  if (!table) return;
  const auto entry = table->find(textCode);
  if (entry == table->end()) return;
  const std::vector<std::string>& row = entry->second;
  const std::string* text = usable(row, 0);
  title = text ? *text : sender;
  text = usable(row, 1);
  subject = text ? *text : kDefaultSubject;
  text = usable(row, 2);
  recipient_name = text ? *text : recipient;
  if (recipient_name == kSelfRecipient) {
    recipient_name = RPG::Preferences::get_displayname();
    if (recipient_name.empty()) recipient_name = kNoDisplayName;
  }
  // Only a row of exactly four columns supplies a body; with any other row the body keeps its
  // earlier value.
  if (row.size() == 4 && (text = usable(row, 3))) {
    if (auto formatted = format_body(*text, parameters)) {
      body = std::move(*formatted);
    } else {
      body = *text;
      if (Common::Log* log = Game_MailBox::get_log())
        log->log("mail " + textCode + ": the parameters \"" + parameters + "\" do not fit its text");
    }
  }
}

// The local id and the read flag are not part of this record: a loaded mail has the id its
// constructor drew, and the mailbox stores the flag beside the mail.
void Net_Mail::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(kRecordVersion);
  writer.WriteString(recipient);
  writer.WriteString(sender);
  writer.WriteString(textCode);
  writer.WriteString(parameters);
  writer.WriteInt64(server_id);
  writer.WriteInt64(date);
  writer.WriteInt32(kind);
}

void Net_Mail::binary_read(Common::BinaryReader& reader) {
  // The version is not checked, but it must be consumed to reach the fields, which follow in the
  // order binary_write puts them.
  reader.ReadInt32();
  recipient = reader.ReadString();
  sender = reader.ReadString();
  textCode = reader.ReadString();
  parameters = reader.ReadString();
  RefreshLocalization();
  server_id = reader.ReadInt64();
  date = reader.ReadInt64();
  kind = reader.ReadInt32();
}
