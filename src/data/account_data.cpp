#include "data/account_data.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

namespace {

// User names compare without case; ASCII letters are folded, other characters are kept.
std::string ToLowerInvariant(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

void AccountData::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(kVersion);
  writer.WriteInt32(account_number);
  writer.WriteInt32(int_a);
  writer.WriteString(username);
  // Empty once the credential store holds the credential; until then the file keeps it.
  writer.WriteString(password);
  writer.WriteString(displayname);
}

void AccountData::binary_read(Common::BinaryReader& reader) {
  int32_t first = reader.ReadInt32();
  if (first >= kVersion) {
    account_number = reader.ReadInt32();
    int_a = reader.ReadInt32();
  } else {
    account_number = first;
    int_a = 0;
  }
  username = ToLowerInvariant(reader.ReadString());
  password = reader.ReadString();
  displayname = reader.ReadString();
}

std::string AccountData::ToString() const {
  if (!valid) return kInvalidText;
  std::string text = username.empty() ? kNumberPattern + std::to_string(account_number) : username;
  if (flag_a) text += kFlagMarker;
  return text;
}

}  // namespace RPG
