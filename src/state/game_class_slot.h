#pragma once
// One skill slot of a class: its kind, whether it is open at the current class level, the class
// level that opens it, and the skill it holds.
#include <cstdint>
#include <vector>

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

// The active, passive and item slots of a class, with a mark that is new after anything could have
// changed them. A list made from the slots (the passive skills a battle offers at every reaction
// check) stays right for as long as the mark it was made at: the slots are read where they are and
// changed only through the change_ calls, which move the mark on. Marks are drawn from one
// sequence, so no two slot lists ever share one: a copy, and what is left of a move, take marks of
// their own.
class Game_Class_SlotLists {
 public:
  Game_Class_SlotLists() = default;
  Game_Class_SlotLists(const Game_Class_SlotLists& other);
  Game_Class_SlotLists(Game_Class_SlotLists&& other) noexcept;
  Game_Class_SlotLists& operator=(const Game_Class_SlotLists& other);
  Game_Class_SlotLists& operator=(Game_Class_SlotLists&& other) noexcept;
  ~Game_Class_SlotLists() = default;

  const std::vector<Game_Class_Slot>& active() const { return active_; }
  const std::vector<Game_Class_Slot>& passive() const { return passive_; }
  const std::vector<Game_Class_Slot>& item() const { return item_; }
  // The slots of one type, to be changed at once: the mark has moved on before the change, so
  // nothing may be made from them in between.
  std::vector<Game_Class_Slot>& change_active();
  std::vector<Game_Class_Slot>& change_passive();
  std::vector<Game_Class_Slot>& change_item();
  // Never 0.
  uint64_t mark() const { return mark_; }

 private:
  static uint64_t next_mark();

  std::vector<Game_Class_Slot> active_;
  std::vector<Game_Class_Slot> passive_;
  std::vector<Game_Class_Slot> item_;
  uint64_t mark_ = next_mark();
};
