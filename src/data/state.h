#pragma once
// A status effect that battlers carry as timed tokens.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/ibinarizable.h"

namespace RPG {

class State : public IBinarizable {
 public:
  State() = default;
  explicit State(Common::BinaryReader& reader) { binary_read(reader); }

  // An array written as a count followed, per slot, by a presence flag and the record.
  static std::vector<std::unique_ptr<State>> LoadArray(Common::BinaryReader& reader);

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t id = 0;
  std::string name;
  int32_t icon_index = 0;
  // A battler's restriction is the highest of its states'.
  int32_t restriction = 0;
  // States sort by descending priority, then ascending id.
  int32_t priority = 5;
  std::string display_name;
  // Parameter indexes the state changes.
  std::vector<int32_t> param_list;
  int32_t int_c = 0;
  bool flag_a = false;
  // Counts as offset while the battler carries one of `offset_states`.
  bool offset_enabled = false;
  // A new token takes its duration from the battler instead of `duration`.
  bool battler_duration = false;
  bool flag_d = false;
  // Removed whenever the battler's states are cleared.
  bool clear_removes = true;
  bool flag_f = false;
  // Duration of a new token, in tenths.
  int32_t duration = 0;
  int32_t int_e = 0;
  std::string text_1;
  std::string text_2;
  // The status text shown for the battler's most important state.
  std::string text_3;
  std::string text_4;
  // Element ids the state affects, each stored as element + 1 or -(element + 1).
  std::vector<int32_t> element_list;
  std::vector<int32_t> offset_states;
  std::string text_e;
  int32_t int_f = 0;
  // HP and MP change of the periodic effect, per token count.
  int32_t hp_slip = 0;
  int32_t int_h = 0;
  int32_t mp_slip = 0;
  int32_t int_j = 0;
  int32_t int_k = 0;
};

}  // namespace RPG
