#pragma once
// The account part of the options file: account number, user name and display name.
// The credential itself lives in the device's credential store, and `password` is empty. Only a
// credential the store has not taken yet (one read from a file of the older form, or one the store
// refused) stays in `password`, and is written to the file's password slot so that it is not lost.
#include <cstdint>
#include <string>

#include "util/ibinarizable.h"

namespace RPG {

class AccountData : public IBinarizable {
 public:
  // The first integer of the current layout; a smaller first integer is the old form, which
  // starts with the account number and has no `int_a`.
  static constexpr int32_t kVersion = 1000;
  static constexpr const char* kInvalidText = "(no account)";
  static constexpr const char* kFlagMarker = " *";
  static constexpr const char* kNumberPattern = "Player #";

  explicit AccountData(int32_t account_number_ = 0) : account_number(account_number_) {}
  explicit AccountData(Common::BinaryReader& reader) { binary_read(reader); }

  std::string username;
  std::string password;
  std::string displayname;
  int32_t account_number = 0;
  bool flag_a = false;
  bool valid = true;
  int32_t int_a = 0;

  int32_t get_account_number() const { return account_number; }
  void set_account_number(int32_t value) { account_number = value; }
  // The save slot in use, kept in `int_a`.
  int32_t get_current_slot() const { return int_a; }
  void set_current_slot(int32_t slot) { int_a = slot; }

  // Not in the options file: the number the analytics of the saves carry (kept in the save), and
  // whether a game has been loaded or started in this session.
  int32_t analytics_number = 0;
  bool game_loaded = false;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::string ToString() const;
};

}  // namespace RPG
