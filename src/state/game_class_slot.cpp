/*
 * Reads and writes one slot field by field, and hands out the marks that tell whether slot lists
 * may have changed. A new mark is drawn from one shared counter when lists are created, assigned
 * from others, moved from or opened for change. Equal marks therefore mean the same lists, not
 * opened for change in between.
 */
#include "state/game_class_slot.h"

#include <atomic>
#include <utility>

#include "util/binary_reader.h"
#include "util/binary_writer.h"

void Game_Class_Slot::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(type);
  writer.WriteBoolean(is_open);
  writer.WriteInt32(open_level);
  writer.WriteInt32(skill_id);
}

void Game_Class_Slot::binary_read(Common::BinaryReader& reader) {
  type = static_cast<Type>(reader.ReadInt32());
  is_open = reader.ReadBoolean();
  open_level = reader.ReadInt32();
  skill_id = reader.ReadInt32();
}

uint64_t Game_Class_SlotLists::next_mark() {
  // Battles may run side by side on several threads, each with classes of its own.
  static std::atomic<uint64_t> last{0};
  // fetch_add gives the old value, so the first mark is 1. Relaxed order is enough because marks
  // only have to differ.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// mark_ is not listed here, so its default initializer draws a fresh one.
Game_Class_SlotLists::Game_Class_SlotLists(const Game_Class_SlotLists& other)
    : active_(other.active_), passive_(other.passive_), item_(other.item_) {}

Game_Class_SlotLists::Game_Class_SlotLists(Game_Class_SlotLists&& other) noexcept
    : active_(std::move(other.active_)), passive_(std::move(other.passive_)), item_(std::move(other.item_)) {
  other.mark_ = next_mark();
}

Game_Class_SlotLists& Game_Class_SlotLists::operator=(const Game_Class_SlotLists& other) {
  // Nothing changes, so the mark may stay.
  if (this == &other) return *this;
  active_ = other.active_;
  passive_ = other.passive_;
  item_ = other.item_;
  mark_ = next_mark();
  return *this;
}

Game_Class_SlotLists& Game_Class_SlotLists::operator=(Game_Class_SlotLists&& other) noexcept {
  if (this == &other) return *this;
  active_ = std::move(other.active_);
  passive_ = std::move(other.passive_);
  item_ = std::move(other.item_);
  mark_ = next_mark();
  other.mark_ = next_mark();
  return *this;
}

// The mark moves once per call, so later writes through a kept reference would go unnoticed.
std::vector<Game_Class_Slot>& Game_Class_SlotLists::change_active() {
  mark_ = next_mark();
  return active_;
}

std::vector<Game_Class_Slot>& Game_Class_SlotLists::change_passive() {
  mark_ = next_mark();
  return passive_;
}

std::vector<Game_Class_Slot>& Game_Class_SlotLists::change_item() {
  mark_ = next_mark();
  return item_;
}
