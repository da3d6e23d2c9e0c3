#pragma once
// One skill slot of a class: its kind, whether it is open at the current class level, the class
// level that opens it, and the skill it holds.
#include <cstdint>

#include "util/ibinarizable.h"

class Game_Class_Slot : public IBinarizable {
 public:
  enum Type : int32_t { Active = 1, Passive = 2, Item = 3 };

  Game_Class_Slot() = default;
  Game_Class_Slot(Type slot_type, int32_t level) : type(slot_type), is_open(level == 1), open_level(level) {}
  explicit Game_Class_Slot(Common::BinaryReader& reader) { binary_read(reader); }

  // type, is_open (one byte), open_level, skill_id.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  Type type = Active;
  bool is_open = true;
  int32_t open_level = 1;
  // -1 when empty.
  int32_t skill_id = -1;
};
