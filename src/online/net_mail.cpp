#include "online/net_mail.h"

#include <vector>

#include "app/globals.h"
#include "data/preferences.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/clock.h"
#include "util/ext_generic.h"
#include "util/local_dictionary.h"
#include "util/random.h"

namespace {

// The column's text when the row has a real one there.
const std::string* usable(const std::vector<std::string>& row, size_t column) {
  if (column >= row.size() || row[column].empty() || row[column] == Net_Mail::kSkipMarker) return nullptr;
  return &row[column];
}

// The format with {0}, {1}, ... replaced by the comma-separated values.
std::string format_body(std::string format, const std::string& parameters) {
  size_t start = 0;
  for (int n = 0;; ++n) {
    const size_t comma = parameters.find(',', start);
    format = Ext_Generic::MyReplace(format, "{" + std::to_string(n) + "}", parameters.substr(start, comma - start));
    if (comma == std::string::npos) return format;
    start = comma + 1;
  }
}

}  // namespace

Net_Mail::Net_Mail()
    : local_id(Globals::random->Next()), date(Common::Time::systemClock().now().ToUnixTimeSeconds()) {}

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
  if (row.size() == 4 && (text = usable(row, 3))) body = format_body(*text, parameters);
}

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
