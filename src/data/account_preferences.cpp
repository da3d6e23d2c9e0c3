/*
 * Keeps one options record: its defaults, its key and button tables, and its binary form. The
 * stream has no field tags, so binary_write and binary_read must handle the same items in the same
 * order and widths. Both binding tables are driven by kDefaultBindings, which supplies the order
 * as well as the fallback values. The last stored value belongs to Preferences rather than to this
 * object.
 */
#include "data/account_preferences.h"

#include <openssl/rand.h>

#include <cstdio>
#include <stdexcept>

#include "data/preferences.h"
#include "util/binary_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

// The row order is part of the file format, because bindings are stored without names. Swapping
// two rows would swap their saved values, and adding one would shift everything read after it in
// existing files.
const std::array<DefaultBinding, AccountPreferences::kBindingCount> AccountPreferences::kDefaultBindings = {{
    {"LEFT", 37, 4},
    {"RIGHT", 39, 8},
    {"UP", 38, 1},
    {"DOWN", 40, 2},
    {"RUN", 65, 16384},
    {"BACK", 88, 8192},
    {"ACCEPT", 90, 4096},
    {"HELP", 112, 32},
    {"PAUSE", 27, 16},
    {"CTRL", 162, 8388608},
    {"SPACE", 32, 4194304},
    {"PAGELEFT", 33, 256},
    {"PAGERIGHT", 34, 512},
}};

namespace {

// The member pointer picks the column, key or button, so one function builds both tables.
AccountPreferences::Bindings DefaultTable(int32_t DefaultBinding::*value) {
  AccountPreferences::Bindings table;
  for (const DefaultBinding& binding : AccountPreferences::kDefaultBindings) table.add(binding.command, binding.*value);
  return table;
}

// One value per command, in the order of the default table, with no count.
void WriteBindings(Common::BinaryWriter& writer, const AccountPreferences::Bindings& bindings,
                   int32_t DefaultBinding::*value) {
  for (const DefaultBinding& binding : AccountPreferences::kDefaultBindings) {
    auto it = bindings.find(binding.command);
    // A command missing from the table is written with its default, so each table always takes
    // exactly 13 integers and the reader needs no count.
    writer.WriteInt32(it == bindings.end() ? binding.*value : it->second);
  }
}

// A value of 0 is no binding at all: the command keeps its default.
AccountPreferences::Bindings ReadBindings(Common::BinaryReader& reader, int32_t DefaultBinding::*value) {
  AccountPreferences::Bindings bindings;
  for (const DefaultBinding& binding : AccountPreferences::kDefaultBindings) {
    int32_t read = reader.ReadInt32();
    bindings.add(binding.command, read == 0 ? binding.*value : read);
  }
  return bindings;
}

}  // namespace

AccountPreferences::AccountPreferences(int32_t account_number)
    : key_bindings(DefaultTable(&DefaultBinding::key)),
      button_bindings(DefaultTable(&DefaultBinding::button)),
      account(account_number) {}

// Resets only part of the record: language, mute, resolution, the dated entries and the account
// number keep their values. An existing installation id is kept too, so that restoring defaults
// does not change the identity.
void AccountPreferences::setToDefault() {
  account.username.clear();
  account.password.clear();
  account.displayname.clear();
  flag_b = false;
  flag_c = true;
  loaded_flag = true;
  int_a = 0;
  restore_key_controls();
  restore_btn_controls();
  if (installation_id.empty()) installation_id = NewGuid();
}

void AccountPreferences::restore_key_controls() { key_bindings = DefaultTable(&DefaultBinding::key); }

void AccountPreferences::restore_btn_controls() { button_bindings = DefaultTable(&DefaultBinding::button); }

void AccountPreferences::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteBoolean(flag_b);
  writer.WriteBoolean(loaded_flag);
  writer.WriteInt32(int_a);
  writer.WriteInt32(language);
  writer.WriteBoolean(flag_c);
  writer.WriteBoolean(muted);
  WriteBindings(writer, key_bindings, &DefaultBinding::key);
  WriteBindings(writer, button_bindings, &DefaultBinding::button);
  writer.WriteInt32(static_cast<int32_t>(dated_entries.size()));
  for (const auto& [name, date] : dated_entries) {
    writer.WriteString(name);
    writer.WriteInt64(date.ToBinary());
  }
  writer.WriteBoolean(flag_a);
  writer.WriteInt32(input_scale_step);
  writer.WriteInt32(touch_opacity_step);
  writer.WriteBoolean(false);  // reserved
  writer.WriteInt32(resolution_width);
  writer.WriteInt32(resolution_height);
  account.binary_write(writer);
  writer.WriteBoolean(flag_d);
  // Only the tick bits are stored and the kind is dropped; reading applies the same mask and sets
  // the kind to Unspecified. The dated entries go through ToBinary instead.
  writer.WriteInt64(timestamp.ticks & DateTime::kTicksMask);
  writer.WriteString(installation_id);
  writer.WriteSingle(overscanSizePercent);
  writer.WriteInt32(control_layout);
  writer.WriteBoolean(flag_e);
  writer.WriteInt32(Preferences::get_trailing_option());
  writer.Flush();
}

void AccountPreferences::binary_read(Common::BinaryReader& reader) {
  flag_b = reader.ReadBoolean();
  loaded_flag = reader.ReadBoolean();
  int_a = reader.ReadInt32();
  language = reader.ReadInt32();
  flag_c = reader.ReadBoolean();
  muted = reader.ReadBoolean();
  key_bindings = ReadBindings(reader, &DefaultBinding::key);
  button_bindings = ReadBindings(reader, &DefaultBinding::button);
  // Reading may reuse a filled record, so old entries are removed first; otherwise they would mix
  // with those from the file. If a name occurs twice in the file, the later date wins.
  dated_entries.clear();
  // Each entry is at least a one-byte name length and the 8-byte date.
  for (int32_t count = reader.ReadCount(9); count > 0; --count) {
    std::string name = reader.ReadString();
    dated_entries.insert_or_assign(name, DateTime::FromBinary(reader.ReadInt64()));
  }
  flag_a = reader.ReadBoolean();
  input_scale_step = reader.ReadInt32();
  touch_opacity_step = reader.ReadInt32();
  reader.ReadBoolean();  // reserved
  resolution_width = reader.ReadInt32();
  resolution_height = reader.ReadInt32();
  account.binary_read(reader);
  flag_d = reader.ReadBoolean();
  timestamp = {reader.ReadInt64() & DateTime::kTicksMask, DateTime::Kind::Unspecified};
  installation_id = reader.ReadString();
  // A file may end before any of the tail items. Those not reached keep the values they had before
  // the call: a file ending after control_layout leaves flag_e and the trailing option as they
  // were.
  if (BinaryExtensions::IsEOF(reader)) return;
  overscanSizePercent = reader.ReadSingle();
  if (BinaryExtensions::IsEOF(reader)) return;
  control_layout = reader.ReadInt32();
  if (BinaryExtensions::IsEOF(reader)) return;
  flag_e = reader.ReadBoolean();
  if (BinaryExtensions::IsEOF(reader)) return;
  // This changes the shared preferences, so reading a record has an effect beyond the object
  // itself.
  Preferences::set_trailing_option(reader.ReadInt32());
}

std::string AccountPreferences::NewGuid() {
  unsigned char bytes[16];
  // RAND_bytes returns 1 only on success; on failure the buffer must not be used as an identifier,
  // so the call throws.
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a new identifier");
  // The upper four bits are replaced and the lower four stay random: 0xB7 becomes 0x47.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  // The top two bits become 10, so 0xFF turns into 0xBF and the fourth group starts with 8, 9, a
  // or b.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // variant 1
  // 32 hexadecimal digits, 4 hyphens and the closing null make 37.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

}  // namespace RPG
