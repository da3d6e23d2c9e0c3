#pragma once
// One conditional action of an enemy, a skill or an auto-battle rule: what to do (a skill or a
// basic action), under which condition, and how heavily it weighs against the others.
#include <cstdint>
#include <string>

#include "util/ibinarizable.h"

namespace RPG {

class Enemy_Action : public IBinarizable {
 public:
  Enemy_Action() = default;
  explicit Enemy_Action(Common::BinaryReader& reader) { binary_read(reader); }

  // Whether the action is a skill (`skill_id`) rather than a basic action (`basic`).
  bool get_skill() const { return kind == 1; }
  Enemy_Action clone() const { return *this; }
  // A one-line description for logs and the rule editor.
  std::string ToString() const;

  // The ten int32 fields in the order of the table below.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t kind = 0;
  int32_t basic = 0;
  int32_t skill_id = 1;  // skills are indexed by id - 1
  // The battle rules evaluate kinds 1 to 14; any other kind is always met.
  int32_t condition_type = 0;
  int32_t condition_param1 = 0;
  int32_t condition_param2 = 100;
  // When not 0 the condition also restricts the possible targets.
  int32_t target_condition = 0;
  // Kept and written back; their meaning belongs to the battle rules.
  int32_t int_c = 0;
  int32_t int_d = 100;
  int32_t int_e = 5;
};

}  // namespace RPG
