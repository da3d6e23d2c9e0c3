#pragma once
// The options file record of one device and account: language, sound, bindings, screen and input
// settings, named dates and the account data.
//
// Layout: 19 fixed items, then an optional tail of 4 that older files lack and that is read only
// while data remains (overscan, control layout, flag_e, the preferences' trailing value).
#include <array>
#include <cstdint>
#include <string>

#include "data/account_data.h"
#include "data/date_time.h"
#include "util/ibinarizable.h"
#include "util/ordered_map.h"
#include "util/sdictionary.h"

namespace RPG {

// One command's binding: its name, its default keyboard key code and game-pad button bit.
struct DefaultBinding {
  const char* command;
  int32_t key;
  int32_t button;
};

class AccountPreferences : public IBinarizable {
 public:
  using Bindings = Common::OrderedMap<std::string, int32_t>;

  static constexpr size_t kBindingCount = 13;
  // The commands in file order, with their default key and button.
  static const std::array<DefaultBinding, kBindingCount> kDefaultBindings;
  // 1 January 2000, unspecified kind.
  static constexpr int64_t kDefaultTimestampTicks = 630822816000000000LL;

  explicit AccountPreferences(int32_t account_number = 0);

  bool flag_a = true;
  bool flag_b = false;
  bool loaded_flag = true;
  int32_t language = 0;
  int32_t int_a = 0;
  int32_t resolution_width = 768;
  int32_t resolution_height = 480;
  bool flag_c = true;
  bool muted = false;
  bool flag_d = true;
  DateTime timestamp{kDefaultTimestampTicks, DateTime::Kind::Unspecified};
  int32_t input_scale_step = 10;
  int32_t touch_opacity_step = 10;
  int32_t control_layout = 2;
  float overscanSizePercent = 0;
  bool flag_e = true;
  SDictionary<std::string, DateTime> dated_entries;
  std::string installation_id;
  Bindings key_bindings;
  Bindings button_bindings;
  AccountData account;
  // Derived, not stored: kept up to date by the preferences' setters.
  float input_scale = 1.0f;
  int32_t touch_alpha = 255;

  // Empty account texts, default flags and bindings, and a new installation id when missing.
  void setToDefault();
  void restore_key_controls();
  void restore_btn_controls();

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  // A new random identifier in the usual 8-4-4-4-12 hexadecimal text form.
  static std::string NewGuid();
};

}  // namespace RPG
